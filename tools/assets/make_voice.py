#!/usr/bin/env python3
"""Speaks one line of assets/audio/lines.tsv into an mp3 and its word timings.

The HTS voice says the exact text (tts.py) and reports when each word is
spoken. The silence around the line is trimmed, every pause between two
sentences is set to SENTENCE_PAUSE and every other pause is kept to at most
MAX_PAUSE, here in Python, so the word times follow every cut. Praat then
gives the speaker its own voice: the pitch moved to the speaker's median and
its range widened by PSOLA, with the formants shifted on their own (a girl's
shorter throat, a young man's longer one), so the voice keeps its band and
its vowels instead of the chipmunk sound of a plain pitch shift. sox adds a
little colour and a fade-out after the last word; the clip is then levelled
by integrated loudness (loudness.py) with a ceiling on its true peak.

The line is spoken at the speaker's rate, slowed where it goes faster than
PACE_GOAL words a second and its seconds leave room. A line that would not
end within its seconds first loses pause length (never below the minimums),
then is spoken a little faster, up to MAX_RATE; past that the build fails
and asks for shorter wording instead of hurrying the voice.

Writes <out> (mp3) and <words> (one line per caption word:
"<start>\t<end>\t<word>", seconds from the start of the clip)."""

import argparse
import array
import ast
import collections
import itertools
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402
import loudness  # noqa: E402
import soxlib  # noqa: E402
import tts  # noqa: E402

# Kept before the first word and after the last one; the fade-out covers
# the last FADE_SECONDS of the clip, which all lie after the last word.
LEAD_SECONDS = 0.02
TAIL_SECONDS = 0.07
FADE_SECONDS = 0.05
# Cuts inside a pause are faded out and in over this long so they never click.
SPLICE_SECONDS = 0.005
# The game mixes at this rate; a clip made at it plays exactly as long as
# it was made (a resampled mp3 may lose its last few milliseconds).
OUTPUT_RATE = 44100
# Silence put before the clip (mp3 decoders may drop the very first samples).
PAD_SECONDS = 0.02
# Pitch search range of the HTS voice for Praat's analysis, Hz.
PITCH_FLOOR, PITCH_CEILING = 75, 600


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SystemExit("make_voice: %s is not 16-bit mono" % path)
        rate = w.getframerate()
        pcm = array.array("h")
        pcm.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        pcm.byteswap()
    return rate, pcm


def write_wav(path, rate, pcm):
    out = array.array("h", pcm)
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(out.tobytes())


def ends_sentence(word):
    return word.rstrip("\"')”").endswith((".", "!", "?"))


def tidy(pcm, rate, spans, words, sentence_pause, max_pause):
    """Keeps LEAD before the first word to TAIL after the last, makes every
    pause after a sentence exactly sentence_pause long (silence put in its
    middle, or its middle cut out) and shortens any other pause longer than
    max_pause. Returns the new samples and the word spans in the new clip's
    time."""
    first = max(0, int((spans[0][0] - LEAD_SECONDS) * rate))
    last = int(math.ceil((spans[-1][1] + TAIL_SECONDS) * rate))
    if last > len(pcm):
        # the voice stops right after its last word: room for the fade
        pcm = pcm + array.array("h", bytes(2 * (last - len(pcm))))
    # pieces of the result: (source start, source end) in samples, or
    # (None, n) for n samples of silence
    pieces = []
    at = first
    for i, ((_, end), (start, _)) in enumerate(zip(spans, spans[1:])):
        gap = start - end
        want = sentence_pause if ends_sentence(words[i]) else min(gap, max_pause)
        mid = int((end + start) / 2 * rate)
        if gap > want:
            cut_from = int((end + want / 2) * rate)
            cut_to = int((start - want / 2) * rate)
            if cut_to > cut_from:
                pieces.append((at, cut_from))
                at = cut_to
        elif gap < want:
            pieces.append((at, mid))
            pieces.append((None, int(round((want - gap) * rate))))
            at = mid
    pieces.append((at, last))

    splice = max(1, int(SPLICE_SECONDS * rate))
    out = array.array("h")
    for k, (a, b) in enumerate(pieces):
        if a is None:
            out.extend(array.array("h", bytes(2 * b)))
            continue
        piece = pcm[a:b]
        # every join lies in a pause: a few ms of fade on each side keep it
        # from clicking without moving any sample in time
        n = min(splice, len(piece) // 2)
        if k > 0:
            for j in range(n):
                piece[j] = int(piece[j] * (j + 1) / (n + 1))
        if k < len(pieces) - 1:
            for j in range(n):
                piece[len(piece) - 1 - j] = int(piece[len(piece) - 1 - j] * (j + 1) / (n + 1))
        out.extend(piece)

    def moved(t, start):
        """Source time t (seconds) in the tidied clip; a word's start on a
        join goes after the silence put in there, its end before it."""
        s = t * rate
        done = 0
        for a, b in pieces:
            if a is None:
                done += b
                continue
            if s < a:
                return done / rate  # inside a cut: where the cut was made
            if s < b or (not start and s <= b + 1):
                return (done + s - a) / rate
            done += b - a
        return done / rate

    return out, [(moved(s, True), moved(e, False)) for s, e in spans]


def pace(times):
    """Words a second from the first word's start to the last word's end."""
    span = times[-1][1] - times[0][0]
    return len(times) / span if span > 0 else 0.0


# Praat: PSOLA pitch change with its own formant shift. Arguments: in, out,
# pitch floor and ceiling (Hz) of the analysis, formant ratio, new median
# pitch (Hz), pitch range factor.
_PRAAT_SCRIPT = """form voice
  sentence in
  sentence out
  real floor
  real ceiling
  real formant
  real median
  real range
endform
# the resynthesis draws random numbers: a fixed seed keeps the build repeatable
random_initializeWithSeedUnsafelyButPredictably: 1
s = Read from file: in$
v = Change gender: floor, ceiling, formant, median, range, 1.0
Save as WAV file: out$
"""


def character(src, dst, sp, tmp):
    """The speaker's own voice from the HTS voice: pitch, range and formants."""
    script = os.path.join(tmp, "voice.praat")
    with open(script, "w", encoding="utf-8") as f:
        f.write(_PRAAT_SCRIPT)
    r = subprocess.run(["praat", "--run", script, src, dst, str(PITCH_FLOOR), str(PITCH_CEILING),
                        "%.4f" % sp["formant"], "%.2f" % sp["pitch"], "%.3f" % sp["range"]],
                       capture_output=True, text=True)
    if r.returncode != 0 or not os.path.exists(dst):
        raise SystemExit("make_voice: praat failed on %s: %s" % (src, (r.stderr or r.stdout).strip()))


def finish(src, dst, sp, tmp):
    """The speaker's colour and the fade-out, at the game's rate."""
    # headroom first: the levelling after this sets the loudness anyway
    fx = ["gain", "-n", "-6"] + list(sp.get("post", []))
    mid = os.path.join(tmp, "post.wav")
    subprocess.run(["sox", "-R", src, mid] + fx, check=True)
    samples = soxlib.samples(mid)
    subprocess.run(["sox", "-R", mid, dst, "fade", "t", "0.005", "%ds" % samples, "%.4f" % FADE_SECONDS,
                    "pad", "%.3f" % PAD_SECONDS, "0", "rate", "-v", str(OUTPUT_RATE)], check=True)


# The peak limiter: how far ahead of a peak its gain starts down, and how
# long it takes to come back up after it, seconds.
LIMIT_AHEAD = 0.002
LIMIT_RELEASE = 0.04


def limit_peaks(x, ceiling):
    """x (floats) with every sample under `ceiling` (linear). The gain each
    peak needs is held over LIMIT_AHEAD on both sides and smoothed over that
    length, so it is down before the peak arrives; after it the gain climbs
    back over LIMIT_RELEASE, slowly enough not to ripple the waveform.
    Samples away from the peaks are not touched."""
    n = len(x)
    need = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in x]
    w = max(1, int(LIMIT_AHEAD * OUTPUT_RATE))
    # sliding minimum over [i - w, i + w]
    held = [1.0] * n
    window = collections.deque()
    for i in range(n + w):
        if i < n:
            while window and need[window[-1]] >= need[i]:
                window.pop()
            window.append(i)
        j = i - w
        if j >= 0:
            while window[0] < j - w:
                window.popleft()
            held[j] = need[window[0]]
    # moving average over w + 1 samples (never above the held minimum at a
    # peak), then the slow climb back
    sums = [0.0] + list(itertools.accumulate(held))
    step = 1.0 / max(1, int(LIMIT_RELEASE * OUTPUT_RATE))
    out = array.array("f", x)
    g = 1.0
    for i in range(n):
        lo, hi = max(0, i - w // 2), min(n, i + w - w // 2 + 1)
        g = min((sums[hi] - sums[lo]) / (hi - lo), g + step, 1.0)
        out[i] = x[i] * g
    return out


def level(src, dst, target_lufs, ceiling_dbtp, tmp):
    """One gain to target_lufs. Where that would lift the true peak over the
    ceiling, the few loudest peaks are brought down by a look-ahead limiter
    first (a voice's peaks are its plosives and the tops of its vowels: a few
    dB off them is not heard), instead of leaving the whole clip quieter
    than the others."""
    gain = target_lufs - loudness.lufs(src)
    peak = loudness.true_peak(src)
    if peak + gain <= ceiling_dbtp:
        subprocess.run(["sox", "-R", src, dst, "gain", "%.2f" % gain], check=True)
        return
    source = loudness.samples(src)
    raw = os.path.join(tmp, "limited.f32")
    limited = os.path.join(tmp, "limited.wav")
    ceiling = ceiling_dbtp - 0.3  # samples; the peaks between them come out a little higher
    for _ in range(8):
        scale = 10 ** (gain / 20)
        y = limit_peaks(array.array("f", (v * scale for v in source)), 10 ** (ceiling / 20))
        if sys.byteorder == "big":
            y.byteswap()
        with open(raw, "wb") as f:
            y.tofile(f)
        subprocess.run(["sox", "-R", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r",
                        str(OUTPUT_RATE), raw, "-b", "16", limited], check=True)
        peak = loudness.true_peak(limited)
        short = target_lufs - loudness.lufs(limited)
        if peak > ceiling_dbtp:
            ceiling -= peak - ceiling_dbtp + 0.1
        elif short > 0.2:
            gain += short  # the limiter took some loudness with the peaks
        else:
            break
    trim = min(0.0, short, ceiling_dbtp - peak)
    subprocess.run(["sox", "-R", limited, dst, "gain", "%.2f" % trim], check=True)


def speak_fitted(line, sp, cfg, limit, tmp):
    """Speaks the line at the speaker's rate, slowed toward PACE_GOAL where
    the seconds allow, faster only where it must end in time. Returns
    (rate, pcm, sample rate, word times) of the chosen take.

    Speech time scales with 1/rate while the pauses stay as set, so each
    next rate is worked out from the last take; a few takes settle it."""
    words = tts.caption_words(line.text)
    raw = os.path.join(tmp, "raw.wav")

    def take(rate):
        try:
            spans = tts.speak(sp["voice"], line.text, rate, raw)
        except tts.SpeechError as e:
            raise SystemExit("make_voice: %s: %s" % (line.file, e))
        sr, pcm = read_wav(raw)
        # a line that is too long first loses pause length
        for pauses in ((cfg.SENTENCE_PAUSE, cfg.MAX_PAUSE), (cfg.MIN_SENTENCE_PAUSE, cfg.MIN_PAUSE)):
            tidied, times = tidy(pcm, sr, spans, words, *pauses)
            dur = len(tidied) / sr + PAD_SECONDS
            if dur <= limit:
                break
        return dict(rate=rate, pcm=tidied, sr=sr, times=times, dur=dur, fits=dur <= limit, wps=pace(times))

    def settled(t):
        full = t["dur"] >= limit - 0.03
        slow_enough = t["wps"] <= cfg.PACE_GOAL or t["rate"] <= cfg.MIN_RATE or full
        no_faster_than_needed = t["rate"] <= sp["rate"] or full
        return t["fits"] and slow_enough and no_faster_than_needed

    t = take(sp["rate"])
    best = t if t["fits"] else None
    for _ in range(5):
        if settled(t):
            break
        span = t["times"][-1][1] - t["times"][0][0]
        gaps = sum(b[0] - a[1] for a, b in zip(t["times"], t["times"][1:]))
        speech = span - gaps
        room = limit - 0.005 - (t["dur"] - span)  # the longest span that still ends in time
        want = room if not t["fits"] or t["rate"] > sp["rate"] else min(len(words) / cfg.PACE_GOAL, room)
        if want - gaps <= 0.05:
            rate = cfg.MAX_RATE
        else:
            rate = t["rate"] * speech / (want - gaps)
        rate = round(min(cfg.MAX_RATE, max(cfg.MIN_RATE, rate)), 3)
        if rate == t["rate"]:
            break
        t = take(rate)
        if t["fits"] and (best is None or t["rate"] < best["rate"]):
            best = t
    if best is None:
        raise SystemExit("make_voice: %s: \"%s\" takes %.2f s even at rate %.2f, longer than its %.2f s: "
                         "shorten its wording in lines.tsv" % (line.file, line.text, t["dur"], t["rate"], limit))
    return best["rate"], best["pcm"], best["sr"], best["times"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--audio", required=True, help="assets/audio directory")
    ap.add_argument("--name", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--words", required=True, help="where the word timings go")
    ap.add_argument("--speaker", help="speak the line with this speakers.py entry (name=dict literal) "
                    "instead of its own: for trying out a voice")
    a = ap.parse_args()

    lines = {l.file: l for l in audiolib.read_lines(os.path.join(a.audio, "lines.tsv"))}
    cfg = audiolib.load_speakers(a.audio)

    if a.name not in lines:
        sys.exit("make_voice: %s is not in lines.tsv" % a.name)
    line = lines[a.name]
    sp = cfg.SPEAKERS[line.speaker]
    if a.speaker:
        sp = dict(sp, **ast.literal_eval(a.speaker))
    limit = line.seconds - cfg.MARGIN_SECONDS
    words = tts.caption_words(line.text)
    with tempfile.TemporaryDirectory() as tmp:
        # the speaker's colour may add a little tail (an echo): measured on
        # the finished clip, and the line fitted into what is left
        room = limit
        for _ in range(5):
            rate, tidied, sr, times = speak_fitted(line, sp, cfg, room, tmp)
            clean = os.path.join(tmp, "clean.wav")
            write_wav(clean, sr, tidied)
            voiced = os.path.join(tmp, "voiced.wav")
            character(clean, voiced, sp, tmp)
            coloured = os.path.join(tmp, "coloured.wav")
            finish(voiced, coloured, sp, tmp)
            dur = soxlib.duration(coloured)
            if dur <= limit:
                break
            room -= dur - limit + 0.02
        if dur > limit:
            sys.exit("make_voice: %s is %.2f s, longer than %.2f s" % (a.name, dur, limit))
        levelled = os.path.join(tmp, "level.wav")
        level(coloured, levelled, sp.get("lufs", cfg.TARGET_LUFS), cfg.TRUE_PEAK_DBTP, tmp)
        tmp_out = "%s.%d.tmp" % (a.out, os.getpid())
        if a.out.endswith(".wav"):
            shutil.copyfile(levelled, tmp_out)
        else:
            soxlib.encode_mp3(levelled, tmp_out, "5")
        tmp_words = "%s.%d.tmp" % (a.words, os.getpid())
        with open(tmp_words, "w", encoding="utf-8") as f:
            for w, (s, e) in zip(words, times):
                f.write("%.3f\t%.3f\t%s\n" % (s + PAD_SECONDS, e + PAD_SECONDS, w))
        os.replace(tmp_out, a.out)
        os.replace(tmp_words, a.words)
    print("%s: %s, rate %.2f, %.2f words/s, %.2f s of %.2f s" % (a.name, line.speaker, rate, pace(times), dur,
                                                             line.seconds))


if __name__ == "__main__":
    main()
