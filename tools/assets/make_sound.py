#!/usr/bin/env python3
"""Makes one effect or music clip from assets/audio/sounds.py: synthesise,
sox post-processing and loudness match, lame to mp3 (atomic rename)."""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402
import soxlib  # noqa: E402
import synth  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--audio", required=True)
    ap.add_argument("--name", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    recipes = audiolib.load_sound_recipes(a.audio)
    recipe = recipes.SOUNDS[a.name]
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        recipe["render"](synth).write_wav(raw)
        src = raw
        if recipe.get("sox"):
            post = os.path.join(tmp, "post.wav")
            subprocess.run(["sox", "-R", raw, post] + recipe["sox"], check=True)
            src = post
        level = os.path.join(tmp, "level.wav")
        soxlib.match_loudness(src, level, recipe["rms"], recipes.PEAK_DB)
        if recipe.get("loop"):
            # The loop is continuous inside; the mp3 frame padding at both ends
            # is silence, so ease into and out of it to keep the seam from clicking.
            eased = os.path.join(tmp, "eased.wav")
            subprocess.run(["sox", "-R", level, eased, "fade", "t", "0.006", "0", "0.006"], check=True)
            level = eased
        tmp_mp3 = "%s.%d.tmp" % (a.out, os.getpid())
        soxlib.encode_mp3(level, tmp_mp3, "4" if recipe.get("loop") else "5")
        os.replace(tmp_mp3, a.out)


if __name__ == "__main__":
    main()
