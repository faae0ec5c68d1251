#!/usr/bin/python3
"""How far each spoken clip stands over the rest of the game's own mix.

Reads a headless run's mix (--audio-out) and its trace: for every voice the
trace shows starting (praise, level announcements: the clips that start
with a sparkle), the built clip is found in the mix's left channel by
cross-correlation near its trace time, its level fitted by least squares
and taken out; what is left over the clip's length is the rest of the mix
(music, effects). Both are compared by integrated loudness (loudness.py)
over the span where the clip is heard: from its first to its last 10 ms
within SPAN_DB of its loudest (a clip's own lead-in of near silence is not
where the rest can cover it).

    marel --headless --start Level_Screen --seconds 27 --seed 7 \\
        --script tools/walkthroughs/level_map.txt --trace map.jsonl --audio-out map.wav
    /usr/bin/python3 tools/assets/voice_over_mix.py map.wav map.jsonl build/assets

usage: voice_over_mix.py MIX.wav TRACE.jsonl BUILT_ASSETS_DIR [FILE_REGEX]"""

import json
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE = 44100
SEARCH_SECONDS = 0.1  # the clip starts within this of its trace time
SPAN_SECONDS = 0.01
SPAN_DB = 40.0
DEFAULT_VOICES = r"Vocal_S_|Level_S"


def read(path, channels):
    raw = subprocess.run(["sox", path, "-r", str(RATE), "-c", str(channels), "-t", "raw", "-e", "floating-point",
                          "-b", "32", "-L", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, "<f4").astype(np.float64).reshape(-1, channels)


def lufs(x, tmp):
    raw, wav = os.path.join(tmp, "x.f32"), os.path.join(tmp, "x.wav")
    x.astype("<f4").tofile(raw)
    subprocess.run(["sox", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", str(RATE), raw, wav],
                   check=True)
    return loudness.lufs(wav)


def heard_span(voice):
    """First and last sample of the 10 ms windows within SPAN_DB of the loudest."""
    n = int(SPAN_SECONDS * RATE)
    windows = len(voice) // n
    if windows == 0:
        return 0, len(voice)
    power = (voice[:windows * n].reshape(windows, n) ** 2).mean(axis=1)
    loud = np.nonzero(power >= power.max() * 10 ** (-SPAN_DB / 10))[0]
    return int(loud[0]) * n, (int(loud[-1]) + 1) * n


def voices_over_mix(mix_path, trace_path, assets, pattern=DEFAULT_VOICES):
    """One dict per voice the trace shows starting that matches `pattern`:
    t, file, with (the other files started with it), voice and rest (LUFS), above (LU)."""
    pattern = re.compile(pattern)
    mix = read(mix_path, 2)[:, 0]
    events = [json.loads(line) for line in open(trace_path, encoding="utf-8") if line.strip()]
    started = [e for e in events if e.get("ev") == "effect"]
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for e in started:
            if not pattern.match(e.get("file", "")):
                continue
            voice = read(os.path.join(assets, e["file"]), 1)[:, 0]
            at = int(e["t"] * RATE)
            search = int(SEARCH_SECONDS * RATE)
            lo, hi = max(0, at - search), min(len(mix) - len(voice), at + search)
            if hi <= lo:
                continue
            scores = np.correlate(mix[lo:hi + len(voice)], voice, mode="valid")
            start = lo + int(np.argmax(scores))
            part = mix[start:start + len(voice)]
            scale = float(np.dot(part, voice) / np.dot(voice, voice))
            a, b = heard_span(voice)
            lv, lr = lufs(scale * voice[a:b], tmp), lufs(part[a:b] - scale * voice[a:b], tmp)
            rows.append(dict(t=e["t"], file=e["file"], voice=lv, rest=lr, above=lv - lr,
                             with_=[x["file"] for x in started if abs(x["t"] - e["t"]) < 0.02 and x is not e]))
    return rows


def main():
    mix_path, trace_path, assets = sys.argv[1:4]
    rows = voices_over_mix(mix_path, trace_path, assets, sys.argv[4] if len(sys.argv) > 4 else DEFAULT_VOICES)
    for r in rows:
        print("%6.2f %s (with %s): voice %.1f LUFS, rest %.1f LUFS, %.1f LU above" % (
            r["t"], r["file"], ", ".join(r["with_"]) or "nothing", r["voice"], r["rest"], r["above"]))
    if rows:
        above = [r["above"] for r in rows]
        print("least %.1f LU, median %.1f LU" % (min(above), float(np.median(above))))


if __name__ == "__main__":
    main()
