#!/usr/bin/env python3
"""The voice build's own measuring and cutting: loudness against the
reference tones of EBU R 128, pauses set between sentences with the word
times following the cut, and the peak limiter touching only the peaks."""

import array
import math
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assets"))
import loudness  # noqa: E402
import make_voice  # noqa: E402


def sox_tone(path, rate, seconds, db, freq=997):
    effects = ["synth", str(seconds), "sine", str(freq), "gain", str(db)]
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", "1", "-b", "32", "-e", "floating-point", path] + effects,
                   check=True)


class Loudness(unittest.TestCase):
    def test_reference_tones(self):
        # a 1 kHz sine peaking at X dBFS in one channel reads X - 3.01 LUFS,
        # whatever the sample rate (the filters follow it)
        with tempfile.TemporaryDirectory() as tmp:
            for rate, db in ((44100, -20), (48000, -20), (32000, -10)):
                with self.subTest(rate=rate, db=db):
                    path = os.path.join(tmp, "tone.wav")
                    sox_tone(path, rate, 2.0, db)
                    self.assertAlmostEqual(loudness.lufs(path), db - 3.01, delta=0.1)

    def test_gating(self):
        # what lies more than 10 LU under the rest counts no more than
        # silence; what lies within 10 LU counts
        with tempfile.TemporaryDirectory() as tmp:
            def joined(second_db):
                loud, other, both = (os.path.join(tmp, n) for n in ("a.wav", "b.wav", "ab.wav"))
                sox_tone(loud, 44100, 2.0, -20)
                if second_db is None:
                    subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "32", "-e", "floating-point", other,
                                    "trim", "0", "3"], check=True)
                else:
                    sox_tone(other, 44100, 3.0, second_db)
                subprocess.run(["sox", loud, other, both], check=True)
                return loudness.lufs(both)
            after_silence = joined(None)
            self.assertAlmostEqual(joined(-45), after_silence, delta=0.05)
            self.assertLess(joined(-26), after_silence - 1.0)
            silent = os.path.join(tmp, "s.wav")
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", silent, "trim", "0", "1"], check=True)
            self.assertEqual(loudness.lufs(silent), -120.0)

    def test_true_peak_sees_between_the_samples(self):
        # a quarter-rate sine sampled 45 degrees off its crests: every sample
        # is at 0.707 of the peak, the wave itself reaches it
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "quarter.wav")
            rate, amp = 44100, 0.5
            x = array.array("f", (amp * math.sin(math.pi / 2 * n + math.pi / 4) for n in range(rate)))
            raw = path + ".f32"
            if sys.byteorder == "big":
                x.byteswap()
            with open(raw, "wb") as f:
                x.tofile(f)
            subprocess.run(["sox", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", str(rate), raw,
                            path], check=True)
            self.assertAlmostEqual(loudness.true_peak(path), 20 * math.log10(amp), delta=0.3)
            self.assertLess(max(abs(v) for v in loudness.samples(path)), amp * 0.72)


RATE = 16000


def bursts(spans, seconds):
    """Full-scale-ish tone where the words are, silence between them."""
    pcm = array.array("h", bytes(2 * int(seconds * RATE)))
    for s, e in spans:
        for n in range(int(s * RATE), int(e * RATE)):
            pcm[n] = int(12000 * math.sin(2 * math.pi * 200 * n / RATE))
    return pcm


class Pauses(unittest.TestCase):
    def check(self, spans, words, want_gaps):
        pcm = bursts(spans, spans[-1][1] + 0.3)
        out, times = make_voice.tidy(pcm, RATE, spans, words, 0.36, 0.22)
        gaps = [b[0] - a[1] for a, b in zip(times, times[1:])]
        for got, want in zip(gaps, want_gaps):
            self.assertAlmostEqual(got, want, delta=0.002)
        for (s, e), (s0, e0) in zip(times, spans):
            self.assertAlmostEqual(e - s, e0 - s0, delta=0.002, msg="a word keeps its length")
            # the word's sound is where its times say
            mid = int((s + e) / 2 * RATE)
            self.assertGreater(max(abs(v) for v in out[mid - 20:mid + 20]), 5000)
        before = int(times[0][0] * RATE) - 1
        self.assertLess(max((abs(v) for v in out[:max(0, before)]), default=0), 100, "silence before stays silent")

    def test_sentence_pauses_are_set_and_other_pauses_capped(self):
        # a sentence end with no gap at all, one with a short gap, a long
        # one, a comma pause that is too long and one that is kept
        cases = [
            ([(0.1, 0.4), (0.4, 0.7)], ["Oh!", "Who"], [0.36]),
            ([(0.1, 0.4), (0.5, 0.8)], ["Yes.", "Go"], [0.36]),
            ([(0.1, 0.4), (1.4, 1.7)], ["Yes?", "Go"], [0.36]),
            ([(0.1, 0.4), (1.0, 1.3), (1.4, 1.6)], ["Well,", "my", "dear"], [0.22, 0.1]),
        ]
        for spans, words, gaps in cases:
            with self.subTest(words=words):
                self.check(spans, words, gaps)


class Limiter(unittest.TestCase):
    def test_only_the_peaks_come_down(self):
        rate = make_voice.OUTPUT_RATE
        x = array.array("f", (0.2 * math.sin(2 * math.pi * 300 * n / rate) for n in range(rate // 2)))
        for n in range(10000, 10040):
            x[n] = 0.9 if n % 2 else -0.9
        y = make_voice.limit_peaks(x, 0.5)
        self.assertLessEqual(max(abs(v) for v in y), 0.5 + 1e-6)
        around = int((make_voice.LIMIT_AHEAD + make_voice.LIMIT_RELEASE) * rate) + 100
        far = [n for n in range(len(x)) if abs(n - 10020) > around]
        self.assertTrue(all(abs(x[n] - y[n]) < 1e-6 for n in far), "away from the peak nothing changes")


if __name__ == "__main__":
    unittest.main()
