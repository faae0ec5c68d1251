"""One contact sheet per character: the character as each scene assembles
it, at rest, from the built pictures (put together by preview.py, which
follows the engine's placement rules on its own), then every picture of the
character on its own, with its name and size."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
import preview as pv  # noqa: E402

CANVAS = (720, 820)
GROUND = "#9fd3e6"  # light sea: dark outlines and white notches both show
FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"


def _at(node, anchor_bottom=False):
    """The node moved to the middle of the canvas (or standing on its floor)."""
    w, h = CANVAS
    node.pos = (w / 2, 60) if anchor_bottom else (w / 2, h / 2)
    node.z = 1
    return node


def _together(nodes):
    """Nodes of one scene moved together so the first stands in the middle
    of the canvas (a character with the one whose picture it is drawn
    against, e.g. the prince's legs behind her skirt)."""
    w, h = CANVAS
    dx, dy = w / 2 - nodes[0].pos[0], h / 2 - nodes[0].pos[1]
    for n in nodes:
        n.pos = (n.pos[0] + dx, n.pos[1] + dy)
        n.z = 1 if n is nodes[0] else 2
    return nodes


def _young_mermaid():
    meet = pv.scene_meet()
    dinner = pv.scene_dinner()
    kiss = pv.scene_kiss()
    title = pv.scene_title()
    return [
        ("levels 1, 3: with tail", [_at(pv.young_mermaid(0, 0, 138))]),
        ("level 4: holding the bottle", [_at(pv.young_mermaid(0, 0, bottle=True))]),
        ("level 2: close-up, tail", [_at(pv.cs_mermaid(0, 0))]),
        ("level 5: close-up, legs", [_at(pv.cs_mermaid(0, 0, legs=True))]),
        ("level 6: human", [_at(meet[1])]),
        ("level 7: at the table", [_at(dinner[4])]),
        ("level 8: human", [_at(kiss[3], True)]),
        ("title: with Nimo", [_at(title[4], True)]),
    ], ("BP_C2_", "BP_C1_L", "BP_C1_R", "BP_C1_Face", "BP_C1_Eyes", "BP_C1_Close", "BP_C1_Lips", "CS_", "MH_Leg",
        "MM_C2_", "DS_C2_", "KS_C2_", "Main_")


def _sister():
    return [("level 3", [_at(pv.sister(0, 0))])], ("BP_C1_",)


def _nimo():
    title = pv.scene_title()
    return [("level 1", [_at(pv.fish(0, 0))]), ("title", [_at(title[4], True)])], ("FS_Fish_", "Main_")


def _witch():
    return [("level 4: at rest", [_at(pv.witch(0, 0))]),
            ("level 4: giving the bottle", [_at(pv.witch(0, 0, raised=True))])], ("Witch_", "MH_Liquid")


def _prince():
    meet = pv.scene_meet()
    sleep = [n for n in pv.scene_sleep() if n.pic == "MM_C1_Sleep_Body.png"]
    dinner = pv.scene_dinner()
    kiss = pv.scene_kiss()
    # awake, he sits behind her: his legs pass behind her skirt
    return [("level 6: asleep", [_at(sleep[0])]), ("level 6: awake, behind her", _together([meet[1], meet[2]])),
            ("level 7: at the table", [_at(dinner[3])]), ("level 8", [_at(kiss[2], True)])], \
        ("MM_C1_", "DS_C1_", "KS_C1_")


CHARACTERS = [("young_mermaid", _young_mermaid), ("sister", _sister), ("nimo", _nimo), ("witch", _witch),
              ("prince", _prince)]


def _montage(out, files, labels, tile, geometry):
    args = ["montage", "-background", GROUND, "-fill", "#10243a", "-font", FONT, "-pointsize", "14"]
    for f, label in zip(files, labels):
        args += ["-label", label, f]
    args += ["-tile", tile, "-geometry", geometry, "-depth", "8", out]
    subprocess.run(args, check=True)


def write_sheets(asset_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    sheets = []
    for name, build in CHARACTERS:
        poses, prefixes = build()
        work = os.path.join(out_dir, "." + name)
        os.makedirs(work, exist_ok=True)
        files, labels = [], []
        for i, (label, nodes) in enumerate(poses):
            f = os.path.join(work, "pose_%d.png" % i)
            pv.render(asset_dir, nodes, f, H=CANVAS[1], W=CANVAS[0], bg=GROUND)
            files.append(f)
            labels.append(label)
        posed = os.path.join(work, "posed.png")
        _montage(posed, files, labels, "4x", "%dx%d+8+8" % (CANVAS[0] // 2, CANVAS[1] // 2))
        pieces = sorted(fn for fn in os.listdir(asset_dir)
                        if fn.endswith(".png") and fn.startswith(prefixes) and "Dust" not in fn)
        if name == "nimo":
            pieces = [p for p in pieces if p.startswith("FS_Fish_") or p == "Main_Char.png"]
        piece_sheet = os.path.join(work, "pieces.png")
        _montage(piece_sheet, [os.path.join(asset_dir, p) for p in pieces], ["%s" % p for p in pieces], "10x",
                 "150x150+6+6")
        out = os.path.join(out_dir, name + ".png")
        subprocess.run(["convert", posed, piece_sheet, "-background", GROUND, "-gravity", "center", "-append",
                        "+repage", out], check=True)
        sheets.append(out)
    return sheets
