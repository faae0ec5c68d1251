#!/usr/bin/env python3
"""Says which atlas each picture is packed into, for the build.

    atlas_groups.py ROOT PICTURE...   (picture names, e.g. Play_BG_2.png)

Prints one line per picture: <group> <name> <width> <height>. Big pictures
(full-screen backgrounds, the water) are not packed with others: their group
is "single", they stay files of their own, and the packer gives each set's
copy a page of its own where it can store it smaller (shrunk or trimmed).

A scene loads every page any of its pictures is on, so a page should hold
only pictures that the same scenes use. assets/atlas_scenes.txt says which
scenes hold each picture while they run (recorded by replaying every
walkthrough): a picture one scene holds goes to that scene's group, one that
two to four scenes hold to the group of exactly those scenes (named by them,
joined with "-"), one that more hold to "shared" (the kit's buttons, popup and
signs: loaded from the start). Pictures the record does not list fall back to
the sources: a picture only one scene's screens/ or levels/ .cpp and .h name
(string literals such as "Play_BG_2.png" or patterns such as
"LS_Board_%d.png") goes to that scene; pictures named by the kit, the app, a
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
SHARED_DIRS = ("kit", "kit/tools", "app")
# A picture this big (at 1x) is a page of its own: packing it would mostly
# drag other scenes' pictures along into memory, at 2x the biggest would not
# fit a 2048 page with its padding, and a lone picture of a scene being
# faded in goes up in the middle of the fade, after the outgoing scene's
# pictures have left (a table, the popup's frame), rather than beside them.
SINGLE_MIN_PIXELS = 200 * 1000
SINGLE_MIN_SIDE = 1000
# Pictures held by more scenes than this are the kit's: one shared group.
MAX_SCENES_OF_A_GROUP = 4
# A picture this big that scenes only take later (a table cloth chosen) is
# a file of its own, loaded when it is shown: on its scene's page it would be
# in memory from the start, chosen or not.
LATE_SINGLE_MIN_PIXELS = 100 * 1000
# Pictures of several scenes that together cover less than this go shared.
SMALL_GROUP_PIXELS = 64 * 1024
SCENES_RECORD = os.path.join("assets", "atlas_scenes.txt")


def recorded_scenes(root):
    """Picture -> sorted (scene, taken later) pairs, from the record."""
    out = {}
    path = os.path.join(root, SCENES_RECORD)
    if not os.path.exists(path):
        return out
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if parts and not parts[0].startswith("#"):
            out[parts[0]] = sorted((t.split(":")[0], t.endswith(":later")) for t in parts[1:])
    return out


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
            user = "shared" if d in SHARED_DIRS else f.rsplit(".", 1)[0]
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
    held = recorded_scenes(root)
    groups = {}
    for p in pictures:
        u = users[p]
        w, h = sizes[p]
        scenes = held.get(p)
        if w * h >= SINGLE_MIN_PIXELS or max(w, h) >= SINGLE_MIN_SIDE:
            group = "single"
        elif w * h >= LATE_SINGLE_MIN_PIXELS and (not scenes or all(later for _, later in scenes)):
            group = "single"
        elif scenes:
            names = sorted(scene for scene, _ in scenes)
            group = "shared" if len(names) > MAX_SCENES_OF_A_GROUP else "-".join(names)
        else:
            group = "other" if not u else (next(iter(u)) if len(u) == 1 else "shared")
        groups[p] = group
    # A page of a few small pictures costs a draw call wherever it is used
    # and saves next to nothing: such pictures of several scenes go shared.
    area = {}
    for p, g in groups.items():
        area[g] = area.get(g, 0) + sizes[p][0] * sizes[p][1]
    for p, g in groups.items():
        if "-" in g and area[g] < SMALL_GROUP_PIXELS:
            groups[p] = "shared"
    for p in pictures:
        print(groups[p], p, sizes[p][0], sizes[p][1])


if __name__ == "__main__":
    main()
