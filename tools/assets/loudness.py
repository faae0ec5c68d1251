"""Loudness as a listener hears it: integrated loudness (LUFS) and true peak
(dBTP) of a sound file, after ITU-R BS.1770 / EBU R 128.

The signal is K-weighted (a high shelf of +4 dB above 1.7 kHz and a high
pass at 38 Hz, the two filters applied by sox at the file's own rate), cut
into 400 ms blocks every 100 ms, and the blocks above -70 LUFS and above
10 LU under their own mean are averaged. A clip shorter than one block is
measured as one block of its whole length. True peak is the highest sample
of the file upsampled four times.

Used by the voice build (to level every clip) and the voices report."""

import array
import itertools
import math
import subprocess
import sys

BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0
TRUE_PEAK_OVERSAMPLE = 4


def _k_weighting(rate):
    """The two biquads of the K-weighting at `rate`, as sox biquad arguments."""
    # high shelf
    g, f0, q = 3.999843853973347, 1681.974450955533, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (g / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    # high pass
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high_pass = [1.0, -2.0, 1.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return shelf, high_pass


def rate_of(path):
    r = subprocess.run(["soxi", "-r", path], capture_output=True, text=True, check=True)
    return int(float(r.stdout.strip()))


def samples(path, effects=(), rate=None):
    """The file as float mono samples (channels averaged), through sox effects."""
    cmd = ["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-L"]
    if rate:
        cmd += ["-r", str(rate)]
    cmd += ["-"] + list(effects)
    x = array.array("f")
    x.frombytes(subprocess.run(cmd, capture_output=True, check=True).stdout)
    if sys.byteorder == "big":
        x.byteswap()
    return x


def integrated(x, rate):
    """LUFS of K-weighted samples `x`; -120 for silence."""
    block = int(round(BLOCK_SECONDS * rate))
    step = int(round(STEP_SECONDS * rate))
    if len(x) == 0:
        return -120.0
    sq = [0.0] + list(itertools.accumulate(v * v for v in x))
    if len(x) < block:
        powers = [sq[-1] / len(x)]
    else:
        powers = [(sq[s + block] - sq[s]) / block for s in range(0, len(x) - block + 1, step)]

    def loudness(p):
        return -120.0 if p <= 1e-15 else -0.691 + 10 * math.log10(p)

    kept = [p for p in powers if loudness(p) > ABSOLUTE_GATE]
    if not kept:
        return -120.0
    gate = loudness(sum(kept) / len(kept)) + RELATIVE_GATE
    kept = [p for p in kept if loudness(p) > gate]
    return loudness(sum(kept) / len(kept))


def lufs(path):
    """Integrated loudness of a sound file, LUFS."""
    rate = rate_of(path)
    shelf, high_pass = _k_weighting(rate)
    fx = ["biquad"] + ["%.17g" % c for c in shelf] + ["biquad"] + ["%.17g" % c for c in high_pass]
    return integrated(samples(path, fx), rate)


def true_peak(path):
    """Highest level of the file between its samples too, dBTP."""
    x = samples(path, rate=rate_of(path) * TRUE_PEAK_OVERSAMPLE)
    pk = max(max(x, default=0.0), -min(x, default=0.0))
    return -120.0 if pk <= 1e-9 else 20 * math.log10(pk)


if __name__ == "__main__":
    for p in sys.argv[1:]:
        print("%s\t%.2f LUFS\t%.2f dBTP" % (p, lufs(p), true_peak(p)))
