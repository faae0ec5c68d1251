"""Reading the voice lines file and the sound recipes."""

import collections
import importlib.util
import os

Line = collections.namedtuple("Line", "file speaker seconds text")


def read_lines(path):
    """assets/audio/lines.tsv: file <TAB> speaker <TAB> seconds <TAB> text.
    The text runs to the end of the line exactly as written (spaces kept)."""
    out = []
    for raw in open(path, encoding="utf-8"):
        raw = raw.rstrip("\n")
        if not raw or raw.startswith("#"):
            continue
        f, speaker, seconds, text = raw.split("\t", 3)
        out.append(Line(f, speaker, float(seconds), text))
    return out


def words_file(voice_file):
    """The word timings that go with a voice clip: Vocal_L1_1.mp3 -> Vocal_L1_1.words."""
    return os.path.splitext(voice_file)[0] + ".words"


def load_sounds(audio_dir):
    return load_sound_recipes(audio_dir).SOUNDS


def load_sound_recipes(audio_dir):
    module_info = importlib.util.spec_from_file_location("sounds", os.path.join(audio_dir, "sounds.py"))
    mod = importlib.util.module_from_spec(module_info)
    module_info.loader.exec_module(mod)
    return mod


def load_speakers(audio_dir):
    module_info = importlib.util.spec_from_file_location("speakers", os.path.join(audio_dir, "speakers.py"))
    mod = importlib.util.module_from_spec(module_info)
    module_info.loader.exec_module(mod)
    return mod
