#!/usr/bin/env python3
"""How far the game's spoken clips stand over the rest of the mix at the
moments they share with effects: a level announcement with the map's
sparkle, a praise line with the transformation level's sparkle, both over
the music. The clips are mixed here as the game's audio engine plays them
(music and the effect lowered under the voice by the engine's dB, the effect
and the voice started together) and compared by integrated loudness over
the voice's length.

usage: voice_over_mix.py BUILT_ASSETS_DIR [MUSIC_DB EFFECT_DB]"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
import soxlib  # noqa: E402

MUSIC_OFFSET = 20.0  # seconds into the music loop


def rest_of_mix(assets, voice, effect, music_db, effect_db, tmp):
    """The music and the effect as they sound over `voice`, as one file."""
    seconds = soxlib.duration(os.path.join(assets, voice))
    music = os.path.join(tmp, "music.wav")
    subprocess.run(["sox", os.path.join(assets, "BG.mp3"), "-r", "44100", "-c", "1", music, "trim",
                    str(MUSIC_OFFSET), "%.3f" % seconds, "gain", "%.2f" % music_db], check=True)
    fx = os.path.join(tmp, "effect.wav")
    subprocess.run(["sox", "-V1", os.path.join(assets, effect), "-r", "44100", "-c", "1", fx, "gain", "%.2f" % effect_db,
                    "pad", "0", "%.3f" % seconds, "trim", "0", "%.3f" % seconds], check=True)
    out = os.path.join(tmp, "rest.wav")
    subprocess.run(["sox", "-m", "-v", "1", music, "-v", "1", fx, out], check=True)
    return out


def main():
    assets = sys.argv[1]
    music_db = float(sys.argv[2]) if len(sys.argv) > 2 else -8.0
    effect_db = float(sys.argv[3]) if len(sys.argv) > 3 else -8.0
    moments = [("Level_S%d.mp3" % n, "Sparkle_S_7.mp3") for n in range(1, 9)]
    moments += [("Vocal_S_%d.mp3" % n, "Sparkle_S_1.mp3") for n in range(1, 10)]
    worst = None
    with tempfile.TemporaryDirectory() as tmp:
        for voice, effect in moments:
            v = loudness.lufs(os.path.join(assets, voice))
            r = loudness.lufs(rest_of_mix(assets, voice, effect, music_db, effect_db, tmp))
            print("%s over %s and the music: voice %.1f LUFS, rest %.1f LUFS, %.1f LU above" % (
                voice, effect, v, r, v - r))
            worst = v - r if worst is None else min(worst, v - r)
    print("least: %.1f LU" % worst)


if __name__ == "__main__":
    main()
