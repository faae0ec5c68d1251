#!/usr/bin/env python3
"""Draws the program's icon (assets/art/_icon.py) as a PNG of SIZE x SIZE
pixels, rasterised by rsvg-convert straight from the vector drawing at that
size (never a scaled bitmap), written atomically."""

import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
import artlib  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    book = artlib.load_module(os.path.join(ROOT, "assets", "art"), "_icon")
    tmp = "%s.%d.tmp.png" % (a.out, os.getpid())
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-w", str(a.size), "-h", str(a.size), "-o", tmp],
                       input=book.svg("marel.png").encode("utf-8"), check=True)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", tmp], check=True)
        os.replace(tmp, a.out)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


if __name__ == "__main__":
    main()
