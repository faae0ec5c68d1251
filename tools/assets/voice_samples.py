#!/usr/bin/env python3
"""A sample sheet of candidate voices: each speaker's line said with three
settings (the one in speakers.py first), one wav per take and one per
speaker with its three takes in a row, and a table of what each take
measures: median pitch, pitch range (10th to 90th percentile, semitones),
mean second formant of the voiced frames (how small the throat sounds),
harmonics-to-noise ratio (a PSOLA change pushed too far turns buzzy and
rough, and this drops) and the band's upper edge.

usage: voice_samples.py ASSETS_AUDIO_DIR OUT_DIR"""

import math
import multiprocessing
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# speaker: (line it says, [alternatives to its speakers.py setting])
CANDIDATES = {
    "mermaid": ("Vocal_L1_5.mp3", [dict(pitch=270, range=2.2, formant=1.15), dict(pitch=235, range=1.6, formant=1.05)]),
    "fish": ("Vocal_L1_3.mp3", [dict(pitch=340, range=2.0, formant=1.25), dict(pitch=295, range=1.6, formant=1.12)]),
    "sister": ("Vocal_L3_6.mp3", [dict(pitch=190, range=1.4, formant=1.0), dict(pitch=215, range=1.8, formant=1.08)]),
    "witch": ("Vocal_L4_6.mp3", [dict(pitch=150, range=1.4, formant=0.9), dict(pitch=175, range=1.6, formant=1.0)]),
    "prince": ("Vocal_L6_3.mp3", [dict(pitch=110, range=1.3, formant=0.8), dict(pitch=128, range=1.7, formant=0.88)]),
    "cheer": ("Vocal_S_5.mp3", [dict(pitch=255, range=2.0, formant=1.1), dict(pitch=225, range=1.5, formant=1.0)]),
}

_PRAAT = """form m
  sentence in
  real floor
  real ceiling
endform
s = Read from file: in$
p = To Pitch: 0.01, floor, ceiling
med = Get quantile: 0, 0, 0.5, "Hertz"
lo = Get quantile: 0, 0, 0.1, "Hertz"
hi = Get quantile: 0, 0, 0.9, "Hertz"
selectObject: s
h = To Harmonicity (cc): 0.01, floor, 0.1, 1.0
hnr = Get mean: 0, 0
selectObject: s
f = To Formant (burg): 0, 5, 5500 * 1.2, 0.025, 50
n = Get number of frames
sum = 0
count = 0
for i to n
  t = Get time from frame number: i
  selectObject: p
  f0 = Get value at time: t, "Hertz", "linear"
  selectObject: f
  f2 = Get value at time: 2, t, "hertz", "linear"
  if f0 <> undefined and f2 <> undefined
    sum = sum + f2
    count = count + 1
  endif
endfor
writeInfoLine: med, " ", lo, " ", hi, " ", sum / count, " ", hnr
"""


def measure(wav, speaker, tmp):
    script = os.path.join(tmp, "m.praat")
    with open(script, "w", encoding="utf-8") as f:
        f.write(_PRAAT)
    lo, hi = (60, 300) if speaker == "prince" else (70, 400) if speaker == "witch" else (100, 700)
    out = subprocess.run(["praat", "--run", script, wav, str(lo), str(hi)], capture_output=True, text=True,
                         check=True).stdout.split()
    med, q10, q90, f2, hnr = (float(v) for v in out[:5])
    return med, 12 * math.log2(q90 / q10), f2, hnr


def band_edge(wav):
    sys.path.insert(0, HERE)
    import voices_report  # noqa: E402
    with tempfile.TemporaryDirectory() as tmp:
        _, ltas = voices_report.praat_measure(wav, "", tmp)
    return voices_report.band_edge([dict(ltas=ltas)])


def take(job):
    audio_dir, out_dir, speaker, line, k, setting = job
    base = os.path.join(out_dir, "%s_%d" % (speaker, k))
    args = [sys.executable, os.path.join(HERE, "make_voice.py"), "--audio", audio_dir, "--name", line,
            "--out", base + ".wav", "--words", base + ".words"]
    if setting:
        args += ["--speaker", repr(setting)]
    subprocess.run(args, check=True, capture_output=True)
    with tempfile.TemporaryDirectory() as tmp:
        med, rng, f2, hnr = measure(base + ".wav", speaker, tmp)
    return speaker, k, setting, base + ".wav", med, rng, f2, hnr, band_edge(base + ".wav")


def main():
    # absolute: Praat reads a relative path from its script's folder
    audio_dir, out_dir = (os.path.abspath(p) for p in sys.argv[1:3])
    os.makedirs(out_dir, exist_ok=True)
    speakers = audiolib.load_speakers(audio_dir).SPEAKERS
    jobs = []
    for speaker, (line, others) in CANDIDATES.items():
        for k, setting in enumerate([None] + others):
            jobs.append((audio_dir, out_dir, speaker, line, k, setting))
    with multiprocessing.Pool(4) as pool:
        rows = pool.map(take, jobs)
    md = ["# Voice samples", "", "Take 0 is the setting in speakers.py. HNR: harmonics-to-noise ratio, dB.", "",
          "| speaker | take | line | pitch (Hz) | range × | formant × | median F0 (Hz) | range (st) | F2 (Hz) "
          "| HNR (dB) | band edge (kHz) |", "|---|---|---|---|---|---|---|---|---|---|---|"]
    for speaker, k, setting, wav, med, rng, f2, hnr, edge in rows:
        s = setting or {k2: speakers[speaker][k2] for k2 in ("pitch", "range", "formant")}
        md.append("| %s | %d | %s | %d | %.1f | %.2f | %.0f | %.1f | %.0f | %.1f | %.1f |" % (
            speaker, k, CANDIDATES[speaker][0][:-4], s["pitch"], s["range"], s["formant"], med, rng, f2, hnr,
            edge / 1000))
    for speaker in CANDIDATES:
        takes = [r[3] for r in rows if r[0] == speaker]
        # the three takes in a row, half a second of silence after each
        padded = []
        for t in takes:
            p = t[:-4] + "_padded.wav"
            subprocess.run(["sox", t, p, "pad", "0", "0.5"], check=True)
            padded.append(p)
        subprocess.run(["sox"] + padded + [os.path.join(out_dir, speaker + "_sheet.wav")], check=True)
    with open(os.path.join(out_dir, "samples.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(md) + "\n")
    print("\n".join(md))


if __name__ == "__main__":
    main()
