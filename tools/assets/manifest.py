#!/usr/bin/env python3
"""Says how each required asset name is made, for the build.

Reads assets/required.txt and prints one line per name:
    <kind> <name> <source>
kind is png (source: the art module that draws it), plist (the particle
file), ttf (the font recipe), voice or sound (the audio recipe files), words
(a voice clip's word timings, source: the clip that is made with them).
Then one line per art module: module <name> <art files it reads>, the
module itself and every art file it imports, directly or not.
Exits non-zero, naming them, if some required name has no recipe, or if a
recipe makes a file nobody requires (so the list and the sources agree)."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402
import audiolib  # noqa: E402


def read_required(path):
    names = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#"):
            names.append(line)
    return names


def art_imports(art_dir):
    """module -> the art files it is built from (itself and what it imports)."""
    local = {f[:-3] for f in os.listdir(art_dir) if f.endswith(".py")}
    direct = {}
    for m in local:
        src = open(os.path.join(art_dir, m + ".py"), encoding="utf-8").read()
        names = set(re.findall(r"^\s*import (\w+)", src, re.M)) | set(re.findall(r"^\s*from (\w+) import", src, re.M))
        direct[m] = names & local
    out = {}
    for m in local:
        seen, todo = set(), [m]
        while todo:
            x = todo.pop()
            if x not in seen:
                seen.add(x)
                todo.extend(direct[x])
        out[m] = sorted(x + ".py" for x in seen)
    return out


def main():
    root = sys.argv[1]  # assets/
    required = read_required(os.path.join(root, "required.txt"))
    pictures = {}
    for module, book in artlib.load_books(os.path.join(root, "art")).items():
        for name in book.items:
            pictures[name] = module
    voices = {l.file for l in audiolib.read_lines(os.path.join(root, "audio", "lines.tsv"))}
    words = {audiolib.words_file(v): v for v in voices}
    sounds = set(audiolib.load_sounds(os.path.join(root, "audio")).keys())
    plists = {f for f in os.listdir(os.path.join(root, "particles")) if f.endswith(".plist")}

    missing, out = [], []
    for name in required:
        if name in pictures:
            out.append("png %s %s" % (name, pictures[name]))
        elif name in plists:
            out.append("plist %s particles/%s" % (name, name))
        elif name == "arial.ttf":
            out.append("ttf %s font" % name)
        elif name in voices:
            out.append("voice %s audio/lines.tsv" % name)
        elif name in words:
            out.append("words %s %s" % (name, words[name]))
        elif name in sounds:
            out.append("sound %s audio/sounds.py" % name)
        else:
            missing.append(name)
    made = set(pictures) | voices | set(words) | sounds | plists | {"arial.ttf"}
    unused = sorted(made - set(required))
    if missing or unused:
        for n in missing:
            sys.stderr.write("manifest: no recipe makes %s\n" % n)
        for n in unused:
            sys.stderr.write("manifest: %s is made but not listed in required.txt\n" % n)
        sys.exit(1)
    for module, files in sorted(art_imports(os.path.join(root, "art")).items()):
        if not module.startswith("_") and module != "common":
            out.append("module %s %s" % (module, ",".join(files)))
    print("\n".join(out))


if __name__ == "__main__":
    main()
