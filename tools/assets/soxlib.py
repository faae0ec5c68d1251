"""Small helpers around sox: measuring a clip and matching loudness."""

import re
import subprocess


def stats(path):
    """(seconds, rms_db, peak_db) of a sound file."""
    r = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True)
    rms = re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", r.stderr)
    pk = re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", r.stderr)
    ln = re.search(r"Length s\s+([\d.]+)", r.stderr)
    def val(m):
        return -120.0 if (m is None or m.group(1) == "-inf") else float(m.group(1))
    return (float(ln.group(1)) if ln else 0.0, val(rms), val(pk))


def duration(path):
    r = subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True)
    return float(r.stdout.strip())


def samples(path):
    r = subprocess.run(["soxi", "-s", path], capture_output=True, text=True, check=True)
    return int(r.stdout.strip())


def match_loudness(src, dst, target_rms_db, ceiling_db=-1.0):
    """Copies src to dst with one gain so its RMS is target_rms_db, but never
    lets a peak rise above ceiling_db (percussive clips end up a bit quieter,
    which is what keeps them from startling)."""
    _, rms, pk = stats(src)
    gain = min(target_rms_db - rms, ceiling_db - pk)
    subprocess.run(["sox", "-R", src, dst, "gain", "%.2f" % gain], check=True)


def encode_mp3(wav, mp3, quality="5"):
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", quality, wav, mp3], check=True)
