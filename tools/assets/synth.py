"""A very small additive synthesiser for the game's effects and music.

Sounds are float buffers (mono, -1..1) mixed by adding notes, noise bursts
and sweeps into them; write_wav() stores one as 16-bit PCM. Randomness is a
fixed-seed generator, so every build makes the same bytes."""

import math
import random
import struct
import wave

TAU = 2 * math.pi


class Buffer:
    def __init__(self, seconds, rate=44100, seed=1):
        self.rate = rate
        self.data = [0.0] * int(round(seconds * rate))
        self.rnd = random.Random(seed)

    def _span(self, t, dur):
        i0 = max(0, int(t * self.rate))
        i1 = min(len(self.data), int((t + dur) * self.rate))
        return i0, i1

    def tone(self, t, freq, dur, amp=0.5, attack=0.005, decay=None, partials=((1, 1.0),),
             vibrato=0.0, vib_rate=5.0, freq_end=None, release=0.02):
        """A note: sum of partials (ratio, gain), exponential decay (seconds to
        -60 dB) or a flat sustain with a short release, optional glide."""
        rate = self.rate
        i0, i1 = self._span(t, dur)
        n = i1 - i0
        if n <= 0:
            return
        phases = [0.0] * len(partials)
        k_decay = (6.9 / decay) if decay else 0.0
        for j in range(n):
            tt = j / rate
            f = freq if freq_end is None else freq * (freq_end / freq) ** (tt / dur)
            if vibrato:
                f *= 1 + vibrato * math.sin(TAU * vib_rate * tt)
            env = min(1.0, tt / attack) if attack > 0 else 1.0
            if k_decay:
                env *= math.exp(-k_decay * tt)
            rem = dur - tt
            if rem < release:
                env *= rem / release
            s = 0.0
            for p, (ratio, g) in enumerate(partials):
                phases[p] += TAU * f * ratio / rate
                s += g * math.sin(phases[p])
            self.data[i0 + j] += amp * env * s

    def noise(self, t, dur, amp=0.5, attack=0.005, decay=None, lowpass=None, highpass=None,
              shape=None):
        """Filtered white noise. lowpass/highpass: cut-off in Hz (one-pole) or
        a (start, end) pair to sweep. shape(tt) multiplies the envelope."""
        rate = self.rate
        i0, i1 = self._span(t, dur)
        lp = hp_prev_in = hp_prev_out = 0.0
        k_decay = (6.9 / decay) if decay else 0.0
        for j in range(i1 - i0):
            tt = j / rate
            x = self.rnd.uniform(-1.0, 1.0)
            if lowpass:
                fc = lowpass if not isinstance(lowpass, tuple) else \
                    lowpass[0] * (lowpass[1] / lowpass[0]) ** (tt / dur)
                a = 1 - math.exp(-TAU * fc / rate)
                lp += a * (x - lp)
                x = lp
            if highpass:
                fc = highpass if not isinstance(highpass, tuple) else \
                    highpass[0] * (highpass[1] / highpass[0]) ** (tt / dur)
                rc = 1 / (TAU * fc)
                al = rc / (rc + 1 / rate)
                y = al * (hp_prev_out + x - hp_prev_in)
                hp_prev_in, hp_prev_out = x, y
                x = y
            env = min(1.0, tt / attack) if attack > 0 else 1.0
            if k_decay:
                env *= math.exp(-k_decay * tt)
            rem = dur - tt
            if rem < 0.01:
                env *= rem / 0.01
            if shape:
                env *= shape(tt)
            self.data[i0 + j] += amp * env * x

    def wrap_tail(self, loop_seconds):
        """Folds everything after loop_seconds back onto the start, so the
        buffer repeats with no seam: notes ringing over the end sound on at
        the beginning of the next pass."""
        n = int(round(loop_seconds * self.rate))
        tail = self.data[n:]
        self.data = self.data[:n]
        for i, v in enumerate(tail):
            self.data[i % n] += v

    def write_wav(self, path):
        peak = max(1e-9, max(abs(v) for v in self.data))
        scale = 0.89 / peak if peak > 0.89 else 1.0
        frames = bytearray()
        for v in self.data:
            frames += struct.pack("<h", int(max(-1.0, min(1.0, v * scale)) * 32767))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(bytes(frames))


NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    """'A4' -> 440.0, 'C#5', 'Bb3' ..."""
    letter = name[0]
    rest = name[1:]
    semi = NOTE[letter]
    while rest and rest[0] in "#b":
        semi += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semi + 12 * (octave - 4)) / 12.0)


BELL = ((1, 1.0), (2.0, 0.25), (2.76, 0.18), (5.4, 0.06))
MUSIC_BOX = ((1, 1.0), (2, 0.3), (3, 0.08), (4.2, 0.05))
SOFT = ((1, 1.0), (2, 0.12))
BRASS = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.1))
