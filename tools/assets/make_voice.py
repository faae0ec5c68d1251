#!/usr/bin/env python3
"""Speaks one line of assets/audio/lines.tsv into an mp3 and its word timings.

The speaker's text-to-speech voice says the exact text (tts.py) and reports
when each word is spoken. The silence around the line is trimmed and long
pauses inside it are shortened, here in Python, so the word times follow
every cut. sox then gives the speaker its colour (pitch, tone, wobble) and
a fade-out after the last word, and matches the loudness.

If the clip would not end within its line's seconds, its pauses are
squeezed first, then the line is spoken again faster (up to a rate that
stays clear), and only past that it is gently time-stretched.

Writes <out> (mp3) and <words> (one line per caption word:
"<start>\t<end>\t<word>", seconds from the start of the clip)."""

import argparse
import array
import math
import os
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402
import soxlib  # noqa: E402
import tts  # noqa: E402

# Kept before the first word and after the last one; the fade-out covers
# the last FADE_SECONDS of the clip, which all lie after the last word.
LEAD_SECONDS = 0.03
TAIL_SECONDS = 0.09
FADE_SECONDS = 0.05
# Cuts inside a pause are cross-faded over this long so they never click.
SPLICE_SECONDS = 0.005
# The game mixes at this rate; a clip made at it plays exactly as long as
# it was made (a resampled mp3 may lose its last few milliseconds).
OUTPUT_RATE = 44100
# Silence put before the clip (mp3 decoders may drop the very first samples).
PAD_SECONDS = 0.02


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


def tidy(pcm, rate, spans, max_pause):
    """Keeps LEAD before the first word to TAIL after the last and shortens
    every pause longer than max_pause to max_pause (its middle is cut out).
    Returns the new samples and the word spans in the new clip's time."""
    first = max(0, int((spans[0][0] - LEAD_SECONDS) * rate))
    last = int(math.ceil((spans[-1][1] + TAIL_SECONDS) * rate))
    if last > len(pcm):
        # the voice stops right after its last word: room for the fade
        pcm = pcm + array.array("h", bytes(2 * (last - len(pcm))))
    # spans of the source to keep, in samples
    keep = []
    at = first
    for (_, end), (start, _) in zip(spans, spans[1:]):
        gap = start - end
        if gap > max_pause:
            cut_from = int((end + max_pause / 2) * rate)
            cut_to = int((start - max_pause / 2) * rate)
            if cut_to > cut_from:
                keep.append((at, cut_from))
                at = cut_to
    keep.append((at, last))

    splice = max(1, int(SPLICE_SECONDS * rate))
    out = array.array("h")
    for a, b in keep:
        piece = pcm[a:b]
        if out and len(piece) > splice and len(out) > splice:
            # cross-fade the last samples kept with the first of the next piece
            for k in range(splice):
                w = (k + 1) / (splice + 1)
                i = len(out) - splice + k
                out[i] = int(round(out[i] * (1 - w) + piece[k] * w))
            piece = piece[splice:]
        out.extend(piece)

    def moved(t):
        """Source time t (seconds) in the tidied clip."""
        s = t * rate
        removed = first
        prev_end = None
        for idx, (a, b) in enumerate(keep):
            if idx:
                removed += a - prev_end + splice
            if s <= b or idx == len(keep) - 1:
                return max(0.0, (max(s, a) - removed) / rate)
            prev_end = b
        return 0.0

    return out, [(moved(s), moved(e)) for s, e in spans]


def finish(src, dst, sp, tempo, tmp):
    """The speaker's colour, an optional gentle stretch and the fade-out."""
    fx = []
    if tempo != 1.0:
        fx += ["tempo", "-s", "%.4f" % tempo]
    fx += list(sp.get("post", []))
    mid = os.path.join(tmp, "post.wav")
    subprocess.run(["sox", "-R", src, mid] + fx, check=True)
    samples = soxlib.samples(mid)
    subprocess.run(["sox", "-R", mid, dst, "fade", "t", "0.005", "%ds" % samples, "%.4f" % FADE_SECONDS,
                    "pad", "%.3f" % PAD_SECONDS, "0", "rate", "-v", str(OUTPUT_RATE)], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--audio", required=True, help="assets/audio directory")
    ap.add_argument("--name", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--words", required=True, help="where the word timings go")
    a = ap.parse_args()

    lines = {l.file: l for l in audiolib.read_lines(os.path.join(a.audio, "lines.tsv"))}
    cfg = audiolib.load_speakers(a.audio)

    line = lines[a.name]
    sp = cfg.SPEAKERS[line.speaker]
    limit = line.seconds - cfg.MARGIN_SECONDS
    words = tts.caption_words(line.text)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        clean = os.path.join(tmp, "clean.wav")
        rate = sp["rate"]
        tempo = 1.0
        while True:
            try:
                spans = tts.speak(sp["voice"], line.text, rate, raw)
            except tts.SpeechError as e:
                sys.exit("make_voice: %s: %s" % (a.name, e))
            sr, pcm = read_wav(raw)
            # a line that is too long first loses its pauses, then is spoken faster
            for pause in (cfg.MAX_PAUSE, cfg.MIN_PAUSE):
                tidied, times = tidy(pcm, sr, spans, pause)
                dur = len(tidied) / sr + PAD_SECONDS
                if dur <= limit:
                    break
            if dur <= limit or rate >= cfg.MAX_RATE:
                break
            rate = min(cfg.MAX_RATE, rate * dur / limit * 1.02)
        write_wav(clean, sr, tidied)
        coloured = os.path.join(tmp, "coloured.wav")
        # the last resort, a gentle stretch; the speaker's colour may add a
        # little tail (an echo), so it is measured on the finished clip
        for _ in range(4):
            finish(clean, coloured, sp, tempo, tmp)
            dur = soxlib.duration(coloured)
            if dur <= limit:
                break
            tempo *= dur / limit * 1.01
        if dur > limit:
            sys.exit("make_voice: %s is %.2f s, longer than %.2f s" % (a.name, dur, limit))
        level = os.path.join(tmp, "level.wav")
        soxlib.match_loudness(coloured, level, cfg.TARGET_RMS_DB, cfg.PEAK_DB)
        tmp_mp3 = "%s.%d.tmp" % (a.out, os.getpid())
        soxlib.encode_mp3(level, tmp_mp3, "5")
        tmp_words = "%s.%d.tmp" % (a.words, os.getpid())
        with open(tmp_words, "w", encoding="utf-8") as f:
            for w, (s, e) in zip(words, times):
                f.write("%.3f\t%.3f\t%s\n" % (s / tempo + PAD_SECONDS, e / tempo + PAD_SECONDS, w))
        os.replace(tmp_mp3, a.out)
        os.replace(tmp_words, a.words)
    print("%s: %s, rate %.2f, tempo %.2f, %.2f s of %.2f s" % (a.name, line.speaker, rate, tempo, dur, line.seconds))


if __name__ == "__main__":
    main()
