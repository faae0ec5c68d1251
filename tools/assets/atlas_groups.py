#!/usr/bin/env python3
"""Says which atlas each picture is packed into, for the build.

    atlas_groups.py ROOT PICTURE...   (picture names, e.g. Play_BG_2.png)

Prints one line per picture: <group> <name> <width> <height>. Big pictures
(full-screen backgrounds, the water) are not packed: their group is
"single", they stay files of their own. A scene's group holds the
pictures that only that scene names (its screens/ or levels/ .cpp and .h,
string literals such as "Play_BG_2.png" or patterns such as "LS_Board_%d.png");
pictures named by the kit, the app, a helper shared by several levels, a
particle description or more than one scene go to "shared"; pictures nobody
names go to "other". Sorted, so the output (and the packing) is the same on
every run."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

LITERAL = re.compile(r'"([A-Za-z0-9_%.]*\.png)"')
PRINTF = re.compile(r"%[-+ 0#]*\d*[diu]")
# Sources that several scenes share: their pictures are shared.
SHARED_DIRS = ("kit", "app")
SHARED_FILES = {"levels/ToolTasks"}
# A picture this big (at 1x) is a page of its own: packing it would mostly
# drag other scenes' pictures along into memory, and at 2x it would not fit
# a 2048 page with its padding.
SINGLE_MIN_PIXELS = 400 * 1000
SINGLE_MIN_SIDE = 1000


def patterns(text):
    out = []
    for lit in LITERAL.findall(text):
        parts = PRINTF.split(lit)
        out.append(re.compile(r"\d+".join(re.escape(p) for p in parts) + r"\Z"))
    return out


def sources(root):
    """(user, text) for every source file: user is a scene's stem or "shared"."""
    for d in ("screens", "levels") + SHARED_DIRS:
        base = os.path.join(root, d)
        if not os.path.isdir(base):
            continue
        for f in sorted(os.listdir(base)):
            if not f.endswith((".cpp", ".h")):
                continue
            stem = d + "/" + f.rsplit(".", 1)[0]
            user = "shared" if d in SHARED_DIRS or stem in SHARED_FILES else f.rsplit(".", 1)[0]
            yield user, open(os.path.join(base, f), encoding="utf-8").read()
    pdir = os.path.join(root, "assets", "particles")
    for f in sorted(os.listdir(pdir)):
        if f.endswith(".plist"):
            text = open(os.path.join(pdir, f), encoding="utf-8").read()
            yield "shared", " ".join('"%s"' % n for n in re.findall(r"[A-Za-z0-9_]+\.png", text))


def main():
    root, pictures = sys.argv[1], sorted(sys.argv[2:])
    users = {p: set() for p in pictures}
    for user, text in sources(root):
        for pat in patterns(text):
            for p in pictures:
                if pat.match(p):
                    users[p].add(user)
    sizes = {}
    for book in artlib.load_books(os.path.join(root, "assets", "art")).values():
        for name, item in book.items.items():
            sizes[name] = (item[0], item[1])
    for p in pictures:
        u = users[p]
        w, h = sizes[p]
        if w * h >= SINGLE_MIN_PIXELS or max(w, h) >= SINGLE_MIN_SIDE:
            group = "single"
        else:
            group = "other" if not u else (next(iter(u)) if len(u) == 1 else "shared")
        print(group, p, w, h)


if __name__ == "__main__":
    main()
