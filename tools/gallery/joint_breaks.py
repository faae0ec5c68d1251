#!/usr/bin/python3
"""Counts broken outlines on the jointed arms of the shared-arm characters,
put together from the built pictures by preview.py on a plain green ground:
a break is a skin pixel beside the ground (a light block where an outline
is cut), an inner line an outline pixel with skin a few pixels away on both
sides (a line across the arm; counted on the arms alone, whose shoulder
ends and fist creases give a few of their own). The hands are also turned a few degrees, as
the idle actions turn them.

    /usr/bin/python3 tools/gallery/joint_breaks.py build/assets

Needs python3-numpy and python3-pil. Both sisters (level 3) and the
close-up (levels 2 and 5) are counted, and the human girl's arms of
level 6 and the title; the fist creases give the close-up a few
inner-line pixels of its own on each side."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402
import preview as pv  # noqa: E402

GROUND = "#00ff00"


def _shift(a, dy, dx):
    return np.roll(np.roll(a, dy, 0), dx, 1)


def faults(png):
    im = np.asarray(Image.open(png).convert("RGB")).astype(int)
    skin = (im[:, :, 0] > 150) & (im[:, :, 2] > 100)
    ground = np.abs(im - np.array([0, 255, 0])).sum(2) < 200
    dark = (im[:, :, 0] < 140) & (im[:, :, 1] < 140)
    near = np.zeros_like(ground)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            near |= _shift(ground, dy, dx)
    inner = np.zeros_like(ground)
    for d in range(2, 5):
        for uy, ux in ((0, 1), (1, 0), (1, 1), (1, -1)):
            inner |= dark & _shift(skin, d * uy, d * ux) & _shift(skin, -d * uy, -d * ux)
    return skin & near, inner


def arms(node):
    out = []
    if node.pic and any(k in node.pic for k in ("Solder", "Sholder", "Hand", "Finger")):
        out.append(node)
    for k in node.children:
        out += arms(k)
    return out


def _arms_alone(node):
    node.hidden = node.hidden or node not in arms(node) and not any(
        k in (node.pic or "") for k in ("Solder", "Sholder", "Hand", "Finger"))
    for k in node.children:
        _arms_alone(k)


def sisters(rot, alone):
    sis, mer = pv.sister(700, 384), pv.young_mermaid(250, 384)
    if alone:
        _arms_alone(sis)
        _arms_alone(mer)
    for n in arms(sis) + arms(mer):
        if n.pic.endswith("LHand.png"):
            n.rot = -rot
        elif n.pic.endswith("RHand.png"):
            n.rot = rot
    return [sis, mer], (("young mermaid", 0, 475), ("sister", 475, 1024))


def close_up(rot, alone):
    root = pv.cs_mermaid(512, 384)
    root.children = root.children[:2]  # the two arms alone
    root.children[0].children[0].rot = rot
    root.children[1].children[0].rot = -rot
    return [root], (("close-up left", 0, 512), ("close-up right", 512, 1024))


def girl(rot, alone):
    """The heroine's arms as a human girl: level 6 and the title's group
    wear the same pictures."""
    meet = pv.scene_meet()[1]
    meet.pos = (200, 384)
    title = pv.scene_title()[4]
    title.pos = (700, 10)
    if alone:
        _arms_alone(meet)
        _arms_alone(title)
    for n in arms(meet) + arms(title):
        if n.pic.endswith("LHand.png"):
            n.rot = -rot
        elif n.pic.endswith("RHand.png"):
            n.rot = rot
    return [meet, title], (("level 6 girl", 0, 380), ("title girl", 380, 1024))


def main():
    assets = sys.argv[1]
    out = "/tmp/joint_breaks.png"
    for scene in (sisters, close_up, girl):
        for rot in (0, -2, 2):
            # breaks on the whole characters (the body hides the arms'
            # shoulder ends), inner lines on the arms alone (faces and
            # shells have lines of their own)
            nodes, sides = scene(rot, False)
            pv.render(assets, nodes, out, bg=GROUND)
            brk, _ = faults(out)
            nodes, sides = scene(rot, True)
            pv.render(assets, nodes, out, bg=GROUND)
            _, inner = faults(out)
            for name, lo, hi in sides:
                print("%-15s turned %+d: %4d break, %4d inner-line pixels" % (
                    name, rot, brk[:, lo:hi].sum(), inner[:, lo:hi].sum()))


if __name__ == "__main__":
    main()
