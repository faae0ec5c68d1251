#!/usr/bin/env python3
"""Draws one picture: its SVG from the art module, rasterised by rsvg-convert
to exactly the picture's size, then losslessly optimised by optipng (unless
only the atlas packer reads it: the 2x set, whose shipped copies are optimised
when they are copied).

The file appears in the output directory atomically (written under a
temporary name and renamed), so two build trees that share the asset
directory never see half a file."""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True, help="assets/art directory")
    ap.add_argument("--module", required=True)
    ap.add_argument("--name", required=True)
    ap.add_argument("--out", required=True, help="output PNG path")
    ap.add_argument("--svg", help="also keep the SVG here (for review)")
    ap.add_argument("--scale", type=int, default=1, help="pixels per design point (2: the set for big screens)")
    ap.add_argument("--no-optimise", action="store_true",
                    help="skip optipng (a picture only the atlas packer reads, which keeps its pixels)")
    a = ap.parse_args()

    book = artlib.load_module(a.art, a.module)
    if a.name not in book.items:
        sys.exit("render_picture: %s does not draw %s" % (a.module, a.name))
    w, h = book.items[a.name][0] * a.scale, book.items[a.name][1] * a.scale
    svg = book.svg(a.name)
    tmp_png = "%s.%d.tmp.png" % (a.out, os.getpid())
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-w", str(w), "-h", str(h), "-o", tmp_png],
                       input=svg.encode("utf-8"), check=True)
        if not a.no_optimise:
            subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", tmp_png], check=True)
        os.replace(tmp_png, a.out)
    finally:
        if os.path.exists(tmp_png):
            os.remove(tmp_png)
    if a.svg:
        with open(a.svg, "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
