#!/usr/bin/env python3
"""Measures the built voice clips and writes the voices report (markdown).

Per speaker: the median pitch (F0) over all its voiced frames and the range
it should sit in. Per clip: its length against its line's seconds, words per
second while speaking (from the clip's word timings) and the level of its
last 10 ms (a clip that ends faded is far below the speech level there).

F0 is found by normalised autocorrelation on 40 ms frames of the clip
resampled to 8 kHz; frames that are quiet or not clearly periodic are left
out. Exits non-zero when a speaker is out of its range, a clip runs past its
line or ends loud, so the report is also a check.

usage: voices_report.py ASSETS_AUDIO_DIR BUILT_ASSETS_DIR OUT.md"""

import array
import math
import multiprocessing
import operator
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402
import soxlib  # noqa: E402

ANALYSIS_RATE = 8000
FRAME_SECONDS, HOP_SECONDS = 0.04, 0.01
F0_LOW, F0_HIGH = 60, 500
MIN_CORRELATION = 0.75
# a frame counts as speech above this fraction of the clip's peak (RMS)
VOICED_LEVEL = 0.05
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


def pcm(path, rate=None, lowpass=None):
    cmd = ["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-L"]
    if rate:
        cmd += ["-r", str(rate)]
    cmd.append("-")
    if lowpass:
        cmd += ["lowpass", str(lowpass)]
    out = array.array("h")
    out.frombytes(subprocess.run(cmd, capture_output=True, check=True).stdout)
    if sys.byteorder == "big":
        out.byteswap()
    return [v / 32768.0 for v in out]


def f0_frames(path):
    x = pcm(path, ANALYSIS_RATE, lowpass=1200)
    win, hop = int(FRAME_SECONDS * ANALYSIS_RATE), int(HOP_SECONDS * ANALYSIS_RATE)
    lag_min, lag_max = ANALYSIS_RATE // F0_HIGH, ANALYSIS_RATE // F0_LOW
    peak = max((abs(v) for v in x), default=0) or 1.0
    floor = (VOICED_LEVEL * peak) ** 2 * win
    out = []
    for s in range(0, len(x) - win - lag_max, hop):
        frame = x[s:s + win]
        e0 = sum(map(operator.mul, frame, frame))
        if e0 < floor:
            continue
        best, best_lag = 0.0, 0
        for lag in range(lag_min, lag_max):
            other = x[s + lag:s + lag + win]
            c = sum(map(operator.mul, frame, other)) / ((e0 * sum(map(operator.mul, other, other))) ** 0.5 + 1e-12)
            if c > best:
                best, best_lag = c, lag
        if best >= MIN_CORRELATION:
            out.append(ANALYSIS_RATE / best_lag)
    return out


def end_level_db(path):
    rate = int(subprocess.run(["soxi", "-r", path], capture_output=True, text=True, check=True).stdout)
    x = pcm(path)
    tail = x[-max(1, int(END_SECONDS * rate)):]
    rms = (sum(v * v for v in tail) / len(tail)) ** 0.5
    return -120.0 if rms <= 1e-6 else 20 * math.log10(rms)


def words_per_second(words_path):
    rows = [l.split("\t") for l in open(words_path, encoding="utf-8").read().splitlines() if l]
    span = float(rows[-1][1]) - float(rows[0][0])
    return len(rows) / span if span > 0 else 0.0


def measure(job):
    line, assets = job
    clip = os.path.join(assets, line.file)
    words = os.path.join(assets, line.file[:-4] + ".words")
    return dict(line=line, seconds=soxlib.duration(clip), f0=f0_frames(clip), end=end_level_db(clip),
                wps=words_per_second(words))


def main():
    audio_dir, assets, out_path = sys.argv[1:4]
    lines = audiolib.read_lines(os.path.join(audio_dir, "lines.tsv"))
    speakers = audiolib.load_speakers(audio_dir).SPEAKERS
    with multiprocessing.Pool() as pool:
        rows = pool.map(measure, [(l, assets) for l in lines])

    faults = []
    md = ["# Voices report", "",
          "Made by `make voices-report` from the built clips; do not edit by hand.", "",
          "## Speakers", "",
          "| speaker | voice | clips | median F0 (Hz) | wanted |", "|---|---|---|---|---|"]
    for name, sp in speakers.items():
        mine = [r for r in rows if r["line"].speaker == name]
        frames = [f for r in mine for f in r["f0"]]
        median = statistics.median(frames) if frames else 0.0
        lo, hi = RANGES.get(name, (None, None))
        wanted = ("≥ %d" % lo if lo and not hi else "%d–%d" % (lo, hi) if lo and hi else "–")
        ok = (lo is None or median >= lo) and (hi is None or median <= hi)
        if not ok:
            faults.append("%s: median F0 %.0f Hz, wanted %s" % (name, median, wanted))
        md.append("| %s | %s | %d | %.0f%s | %s |" % (name, sp["voice"], len(mine), median, "" if ok else " ✗", wanted))
    md += ["", "## Clips", "",
           "End level: RMS of the last 10 ms (faded below %.0f dBFS)." % FADED_DB, "",
           "| clip | speaker | length (s) | line (s) | words/s | end level (dBFS) | text |",
           "|---|---|---|---|---|---|---|"]
    for r in rows:
        l = r["line"]
        marks = ""
        if r["seconds"] > l.seconds:
            faults.append("%s runs %.2f s, past its line's %.2f s" % (l.file, r["seconds"], l.seconds))
            marks += " ✗"
        if r["end"] > FADED_DB:
            faults.append("%s ends at %.1f dBFS, not faded" % (l.file, r["end"]))
            marks += " ✗"
        md.append("| %s | %s | %.2f | %.2f | %.1f | %.1f%s | %s |" % (
            l.file[:-4], l.speaker, r["seconds"], l.seconds, r["wps"], r["end"], marks, l.text))
    md += ["", "Faults: %s" % ("none" if not faults else "; ".join(faults)), ""]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(md))
    for fault in faults:
        sys.stderr.write("voices-report: %s\n" % fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
