#!/usr/bin/env python3
"""Speaks one line of assets/audio/lines.tsv into an mp3.

espeak-ng says the exact text in the speaker's voice; sox trims the silence
around it, shortens long pauses inside it, colours the voice and matches
its loudness. If the clip would not end within its line's seconds, the line
is spoken again faster (up to a rate that stays clear), and only past that
gently time-stretched."""

import argparse
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402
import soxlib  # noqa: E402


def speak(sp, text, rate, wav):
    subprocess.run(["espeak-ng", "-v", sp["voice"], "-p", str(sp["pitch"]), "-s", str(rate),
                    "-a", "160", "--stdin", "-w", wav], input=text.encode("utf-8"), check=True)


def tidy(src, dst, sp, max_pause, tempo=1.0):
    # trim the start, squeeze pauses, trim the end (by trimming the reversed
    # clip); the edge threshold is low so soft onsets like the "h" of "happy"
    # are kept
    fx = ["silence", "-l", "1", "0.01", "0.3%", "-1", str(max_pause), "0.8%",
          "reverse", "silence", "1", "0.01", "0.3%", "reverse"]
    if tempo != 1.0:
        fx += ["tempo", "-s", "%.3f" % tempo]
    fx += list(sp["post"])
    mid = dst + ".mid.wav"
    subprocess.run(["sox", src, mid] + fx, check=True)
    # soft edges, now that the length is known
    subprocess.run(["sox", mid, dst, "fade", "t", "0.01", "0", "0.03", "pad", "0.02", "0"], check=True)
    os.remove(mid)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--audio", required=True, help="assets/audio directory")
    ap.add_argument("--name", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    lines = {l.file: l for l in audiolib.read_lines(os.path.join(a.audio, "lines.tsv"))}
    cfg = audiolib.load_speakers(a.audio)

    line = lines[a.name]
    sp = cfg.SPEAKERS[line.speaker]
    limit = line.seconds - cfg.MARGIN_SECONDS
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        clean = os.path.join(tmp, "clean.wav")
        rate = sp["rate"]
        pause = cfg.MAX_PAUSE
        for _ in range(8):
            speak(sp, line.text, rate, raw)
            # a line that is too long first loses its pauses, then is spoken faster
            for pause in (cfg.MAX_PAUSE, cfg.MIN_PAUSE):
                tidy(raw, clean, sp, pause)
                dur = soxlib.duration(clean)
                if dur <= limit:
                    break
            if dur <= limit or rate >= cfg.MAX_RATE:
                break
            rate = min(cfg.MAX_RATE, int(math.ceil(rate * dur / limit * 1.03)))
        if dur > limit:
            tidy(raw, clean, sp, pause, tempo=dur / limit * 1.02)
            dur = soxlib.duration(clean)
        if dur > limit:
            sys.exit("make_voice: %s is %.2f s, longer than %.2f s" % (a.name, dur, limit))
        level = os.path.join(tmp, "level.wav")
        soxlib.match_loudness(clean, level, cfg.TARGET_RMS_DB)
        tmp_mp3 = "%s.%d.tmp" % (a.out, os.getpid())
        soxlib.encode_mp3(level, tmp_mp3, "5")
        os.replace(tmp_mp3, a.out)
    print("%s: %s, %d wpm, %.2f s of %.2f s" % (a.name, line.speaker, rate, dur, line.seconds))


if __name__ == "__main__":
    main()
