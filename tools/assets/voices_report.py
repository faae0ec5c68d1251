#!/usr/bin/env python3
"""Measures the built voice clips and writes the voices report (markdown).

Per speaker: the median pitch (F0) over all its voiced frames and the range
it should sit in, the median of its lines' pitch ranges, how far its median
lies from the other young voices, and the upper edge of its band. Per clip:
its length against its line's seconds, its loudness and true peak, words per
second while speaking and the pauses between its sentences (both from the
clip's word timings), its pitch range and the level of its last 10 ms (a
clip that ends faded is far below the speech level there).

Pitch is Praat's (autocorrelation, 10 ms steps, voiced frames only); a
line's pitch range is the distance in semitones from its 10th to its 90th
percentile of F0, which leaves out the odd octave slip. The band's upper
edge is the highest 100 Hz band of the speaker's long-term average spectrum
that comes within 60 dB of its strongest band. Loudness is integrated
loudness after EBU R 128 (loudness.py).

With --marel and --walkthroughs it also plays every level walkthrough in
the headless program with its mix written out (--audio-out) and measures how
far each praise line and level announcement stands over the rest of that mix
(voice_over_mix.py): the music, the sparkle started with it, a tool's taps
or loop still sounding.

Exits non-zero when a goal below is missed, so the report is also a check.

usage: voices_report.py ASSETS_AUDIO_DIR BUILT_ASSETS_DIR OUT.md [--marel PROGRAM --walkthroughs DIR]"""

import math
import multiprocessing
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402
import loudness  # noqa: E402
import soxlib  # noqa: E402

END_SECONDS = 0.01
# a clip "ends faded" when its last 10 ms are this far below full scale
FADED_DB = -45.0

# median F0 each speaker should have, Hz (None: no bound)
RANGES = {
    "mermaid": (180, None),
    "sister": (180, None),
    "fish": (180, None),
    "witch": (None, None),
    "prince": (100, 150),
    "cheer": (None, None),
}
# Praat's pitch search range per speaker, Hz (a floor far under a high voice
# invites octave slips)
PITCH_SEARCH = {"prince": (60, 300), "witch": (70, 400)}
DEFAULT_PITCH_SEARCH = (100, 700)

# Goals
PACE_GOAL = 3.2  # words a second, wherever the line's seconds allow
PACE_MOST = 4.0  # words a second, every line
SENTENCE_PAUSE = 0.3  # seconds between two sentences, at least
LOUDNESS_SPREAD = 2.0  # LU, from the quietest clip to the loudest
TRUE_PEAK = -3.0  # dBTP, at most
HEROINE = "mermaid"
HEROINE_RANGE = 6.0  # semitones, median over her lines
APART = ("mermaid", "sister", "fish")  # the young voices a child must tell apart
APART_SEMITONES = 2.5
BAND_EDGE = 11000.0  # Hz: every voice full-band
BAND_DB = 60.0
# A line "allows" the goal pace when its words at that pace, plus the clip's
# own lead and tail, end this long before its seconds (the decoded mp3's
# padding and the builder's margin).
ROOM_SLACK = 0.1
DIALOGUE_PREFIX = ("Vocal_L", "Vocal_End_")  # the conversations and the ending's closing line
OVER_MIX = 10.0  # LU: every praise line and level announcement over the rest of the game's mix
MIX_SEED = "7"
# A walkthrough says how it is run in its comment.
WALKTHROUGH_RUN = re.compile(r"--start (\w+) --seconds ([0-9.]+) --script ([\w.]+)")

_PRAAT = """form m
  sentence in
  real floor
  real ceiling
endform
s = Read from file: in$
p = To Pitch: 0.01, floor, ceiling
writeInfoLine: "pitch"
frames = Get number of frames
for i to frames
  f = Get value in frame: i, "Hertz"
  if f <> undefined
    appendInfoLine: "f0 ", f
  endif
endfor
selectObject: s
sp = To Spectrum: "yes"
lt = To Ltas: 100
bins = Get number of bins
for i to bins
  v = Get value in bin: i
  appendInfoLine: "ltas ", v
endfor
"""


def praat_measure(path, speaker, tmp):
    wav = os.path.join(tmp, os.path.basename(path) + ".wav")
    subprocess.run(["sox", path, wav], check=True)
    script = os.path.join(tmp, "measure.praat")
    with open(script, "w", encoding="utf-8") as f:
        f.write(_PRAAT)
    lo, hi = PITCH_SEARCH.get(speaker, DEFAULT_PITCH_SEARCH)
    r = subprocess.run(["praat", "--run", script, wav, str(lo), str(hi)], capture_output=True, text=True, check=True)
    f0, ltas = [], []
    for line in r.stdout.splitlines():
        key, _, value = line.partition(" ")
        if key == "f0":
            f0.append(float(value))
        elif key == "ltas":
            ltas.append(-300.0 if "undefined" in value else float(value))
    return f0, ltas


def quantile(xs, q):
    xs = sorted(xs)
    if not xs:
        return 0.0
    k = (len(xs) - 1) * q
    a = int(math.floor(k))
    b = min(a + 1, len(xs) - 1)
    return xs[a] + (xs[b] - xs[a]) * (k - a)


def semitones(a, b):
    return 12 * math.log2(b / a) if a > 0 and b > 0 else 0.0


def end_level_db(path):
    rate = loudness.rate_of(path)
    x = loudness.samples(path)
    tail = x[-max(1, int(END_SECONDS * rate)):]
    rms = (sum(v * v for v in tail) / len(tail)) ** 0.5 if len(tail) else 0.0
    return -120.0 if rms <= 1e-6 else 20 * math.log10(rms)


def read_words(path):
    rows = [l.split("\t") for l in open(path, encoding="utf-8").read().splitlines() if l]
    return [(float(s), float(e), w) for s, e, w in rows]


def sentence_pauses(words):
    return [b[0] - a[1] for a, b in zip(words, words[1:]) if a[2].rstrip("\"')").endswith((".", "!", "?"))]


def measure(job):
    line, assets = job
    clip = os.path.join(assets, line.file)
    words = read_words(os.path.join(assets, audiolib.words_file(line.file)))
    with tempfile.TemporaryDirectory() as tmp:
        f0, ltas = praat_measure(clip, line.speaker, tmp)
    span = words[-1][1] - words[0][0]
    return dict(line=line, seconds=soxlib.duration(clip), f0=f0, ltas=ltas, end=end_level_db(clip),
                words=len(words), span=span, wps=len(words) / span if span > 0 else 0.0,
                pauses=sentence_pauses(words), lufs=loudness.lufs(clip), peak=loudness.true_peak(clip),
                range=semitones(quantile(f0, 0.1), quantile(f0, 0.9)) if f0 else 0.0)


def band_edge(rows):
    """Upper edge of the long-term spectrum of these clips together, Hz."""
    bins = max((len(r["ltas"]) for r in rows), default=0)
    power = [0.0] * bins
    for r in rows:
        for i, v in enumerate(r["ltas"]):
            power[i] += 10 ** (v / 10)
    db = [10 * math.log10(p) if p > 0 else -300.0 for p in power]
    if not db:
        return 0.0
    top = max(db)
    return (max(i for i, v in enumerate(db) if v >= top - BAND_DB) + 0.5) * 100


def play_walkthrough(job):
    """Runs one walkthrough headless with its mix written out; its voices over the mix."""
    marel, folder, script, scene, seconds, assets = job
    import voice_over_mix  # numpy, only for this part of the report

    with tempfile.TemporaryDirectory() as tmp:
        mix, trace = os.path.join(tmp, "mix.wav"), os.path.join(tmp, "trace.jsonl")
        r = subprocess.run([marel, "--headless", "--start", scene, "--seconds", seconds, "--seed", MIX_SEED,
                            "--script", os.path.join(folder, script), "--data-dir", os.path.join(tmp, "data"),
                            "--trace", trace, "--audio-out", mix],
                           capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        if r.returncode != 0:
            return script, None, "exit %d: %s" % (r.returncode, r.stderr.strip()[-300:])
        return script, voice_over_mix.voices_over_mix(mix, trace, assets), ""


def mix_section(marel, folder, assets, pool, faults):
    jobs = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            m = WALKTHROUGH_RUN.search(open(os.path.join(folder, name), encoding="utf-8").read())
            if m and m.group(3) == name:
                jobs.append((marel, folder, name, m.group(1), m.group(2), assets))
    md = ["## Voices over the game's mix", "",
          "Each walkthrough played headless (seed %s) with its mix written out; each praise line and level "
          "announcement found in the mix and taken out, the rest (music, sparkle, a tool's taps or loop) "
          "measured over the span where the voice is heard. Goal: %.0f LU above, every one." % (MIX_SEED, OVER_MIX),
          "", "| walkthrough | at (s) | voice | started with | voice (LUFS) | rest (LUFS) | above (LU) |",
          "|---|---|---|---|---|---|---|"]
    above = []
    for script, rows, error in pool.map(play_walkthrough, jobs):
        if rows is None:
            faults.append("walkthrough %s did not play (%s)" % (script, error))
            continue
        for r in rows:
            mark = ""
            if r["above"] < OVER_MIX:
                faults.append("%s at %.2f s in %s stands %.1f LU over the mix, under %.0f" % (
                    r["file"], r["t"], script, r["above"], OVER_MIX))
                mark = " ✗"
            above.append(r["above"])
            md.append("| %s | %.2f | %s | %s | %.1f | %.1f | %.1f%s |" % (
                script, r["t"], r["file"][:-4], ", ".join(w[:-4] for w in r["with_"]) or "–", r["voice"], r["rest"],
                r["above"], mark))
    if not above:
        faults.append("no praise line or announcement was heard in the walkthroughs")
    else:
        md += ["", "Least %.1f LU, median %.1f LU over %d voices." % (min(above), statistics.median(above),
                                                                     len(above))]
    return md + [""]


def main():
    audio_dir, assets, out_path = sys.argv[1:4]
    extra = sys.argv[4:]
    options = dict(zip(extra[::2], extra[1::2]))
    if len(extra) % 2 or set(options) - {"--marel", "--walkthroughs"} or len(options) == 1:
        sys.exit("usage: voices_report.py ASSETS_AUDIO_DIR BUILT_ASSETS_DIR OUT.md [--marel PROGRAM --walkthroughs DIR]")
    lines = audiolib.read_lines(os.path.join(audio_dir, "lines.tsv"))
    speakers = audiolib.load_speakers(audio_dir).SPEAKERS
    faults = []
    with multiprocessing.Pool(3) as pool:
        rows = pool.map(measure, [(l, assets) for l in lines])
        mix_md = mix_section(options["--marel"], options["--walkthroughs"], assets, pool, faults) if options else []

    medians = {}
    md = ["# Voices report", "",
          "Made by `make voices-report` from the built clips; do not edit by hand.", "",
          "## Speakers", "",
          "Pitch range: median over the speaker's lines of the 10th to 90th percentile of F0, in "
          "semitones. Band edge: highest frequency within %.0f dB of the strongest band of the "
          "speaker's long-term spectrum." % BAND_DB, "",
          "| speaker | voice | clips | median F0 (Hz) | wanted | pitch range (st) | band edge (kHz) |",
          "|---|---|---|---|---|---|---|"]
    for name, sp in speakers.items():
        mine = [r for r in rows if r["line"].speaker == name]
        if not mine:
            continue
        frames = [f for r in mine for f in r["f0"]]
        median = statistics.median(frames) if frames else 0.0
        medians[name] = median
        lo, hi = RANGES.get(name, (None, None))
        wanted = ("≥ %d" % lo if lo and not hi else "%d–%d" % (lo, hi) if lo and hi else "–")
        ok = (lo is None or median >= lo) and (hi is None or median <= hi)
        if not ok:
            faults.append("%s: median F0 %.0f Hz, wanted %s" % (name, median, wanted))
        spread = statistics.median(r["range"] for r in mine)
        range_mark = ""
        if name == HEROINE and spread < HEROINE_RANGE:
            faults.append("%s: median pitch range %.1f st, under %.1f st" % (name, spread, HEROINE_RANGE))
            range_mark = " ✗"
        edge = band_edge(mine)
        edge_mark = ""
        if edge < BAND_EDGE:
            faults.append("%s: band ends at %.1f kHz, under %.1f kHz" % (name, edge / 1000, BAND_EDGE / 1000))
            edge_mark = " ✗"
        md.append("| %s | %s | %d | %.0f%s | %s | %.1f%s | %.1f%s |" % (
            name, sp["voice"], len(mine), median, "" if ok else " ✗", wanted, spread, range_mark, edge / 1000,
            edge_mark))
    md += ["", "Young voices apart (median F0, semitones):", ""]
    for i, a in enumerate(APART):
        for b in APART[i + 1:]:
            if a in medians and b in medians:
                d = abs(semitones(medians[a], medians[b]))
                mark = ""
                if d < APART_SEMITONES:
                    faults.append("%s and %s are %.1f st apart, under %.1f st" % (a, b, d, APART_SEMITONES))
                    mark = " ✗"
                md.append("- %s – %s: %.1f st%s" % (a, b, d, mark))

    louds = [r["lufs"] for r in rows]
    spread = max(louds) - min(louds)
    dialogue = [r for r in rows if r["line"].file.startswith(DIALOGUE_PREFIX)]
    all_pauses = [p for r in dialogue for p in r["pauses"]]
    md += ["", "## Loudness and pace", "",
           "- loudness: %.1f to %.1f LUFS, spread %.1f LU (at most %.1f); highest true peak %.1f dBTP (at most %.1f)" % (
               min(louds), max(louds), spread, LOUDNESS_SPREAD, max(r["peak"] for r in rows), TRUE_PEAK),
           "- dialogue pace: median %.2f, fastest %.2f words/s; %d of %d lines over %.1f" % (
               statistics.median(r["wps"] for r in dialogue), max(r["wps"] for r in dialogue),
               sum(r["wps"] > PACE_GOAL for r in dialogue), len(dialogue), PACE_GOAL),
           "- pauses between sentences: %s" % (
               "median %.0f ms, shortest %.0f ms" % (1000 * statistics.median(all_pauses), 1000 * min(all_pauses))
               if all_pauses else "none"), ""]
    if spread > LOUDNESS_SPREAD:
        faults.append("loudness spreads %.1f LU over the clips, more than %.1f" % (spread, LOUDNESS_SPREAD))

    md += ["## Clips", "",
           "End level: RMS of the last 10 ms (faded below %.0f dBFS). Pace: words over the span from the "
           "first word's start to the last word's end; a line over %.1f words/s is marked where its "
           "seconds would have allowed %.1f." % (FADED_DB, PACE_GOAL, PACE_GOAL), "",
           "| clip | speaker | length (s) | line (s) | LUFS | dBTP | words/s | pauses (ms) | pitch range (st) "
           "| end level (dBFS) | text |",
           "|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        l = r["line"]
        marks = ""
        if r["seconds"] > l.seconds:
            faults.append("%s runs %.2f s, past its line's %.2f s" % (l.file, r["seconds"], l.seconds))
            marks += " ✗"
        if r["end"] > FADED_DB:
            faults.append("%s ends at %.1f dBFS, not faded" % (l.file, r["end"]))
            marks += " ✗"
        peak_mark = ""
        if r["peak"] > TRUE_PEAK:
            faults.append("%s peaks at %.1f dBTP" % (l.file, r["peak"]))
            peak_mark = " ✗"
        pace_mark = ""
        if l.file.startswith(DIALOGUE_PREFIX):
            room = l.seconds - ROOM_SLACK - (r["seconds"] - r["span"])
            if r["wps"] > PACE_MOST:
                faults.append("%s goes %.2f words/s, over %.1f" % (l.file, r["wps"], PACE_MOST))
                pace_mark = " ✗"
            elif r["wps"] > PACE_GOAL + 0.02 and r["words"] / PACE_GOAL <= room:
                faults.append("%s goes %.2f words/s where its seconds allow %.1f" % (l.file, r["wps"], PACE_GOAL))
                pace_mark = " ✗"
            if any(p < SENTENCE_PAUSE - 0.005 for p in r["pauses"]):
                faults.append("%s pauses only %.0f ms between sentences" % (l.file, 1000 * min(r["pauses"])))
                pace_mark += " ✗"
        md.append("| %s | %s | %.2f | %.2f | %.1f | %.1f%s | %.2f%s | %s | %.1f | %.1f%s | %s |" % (
            l.file[:-4], l.speaker, r["seconds"], l.seconds, r["lufs"], r["peak"], peak_mark, r["wps"], pace_mark,
            ", ".join("%.0f" % (1000 * p) for p in r["pauses"]) or "–", r["range"], r["end"], marks, l.text))
    md += [""] + mix_md
    md += ["Faults: %s" % ("none" if not faults else "; ".join(faults)), ""]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(md))
    for fault in faults:
        sys.stderr.write("voices-report: %s\n" % fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
