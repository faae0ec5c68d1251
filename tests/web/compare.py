#!/usr/bin/env python3
"""Compares pairs of screenshots of the same moment: the native headless
program's and the browser's. Prints one JSON object per pair:
{"name", "mean": mean absolute difference per channel (0..255),
 "far": share of pixels where some channel differs by more than FAR}.

    compare.py NATIVE.png WEB.png [NATIVE.png WEB.png ...]

The two renderers (Mesa's llvmpipe, Chromium's software WebGL) round
blending and texture filtering differently by a step or two, and draw edges
of scaled pictures a pixel apart; a wrong scene, a missing picture or a
shifted layout moves whole regions by far more."""
import json
import sys

import numpy as np
from PIL import Image

FAR = 48


def load(path):
    return np.asarray(Image.open(path).convert('RGB'), dtype=np.int16)


def compare(native, web):
    a, b = load(native), load(web)
    if a.shape != b.shape:
        return {'mean': 255.0, 'far': 1.0, 'error': f'sizes differ: {a.shape} vs {b.shape}'}
    d = np.abs(a - b)
    return {'mean': round(float(d.mean()), 3), 'far': round(float((d.max(axis=2) > FAR).mean()), 5)}


def main(args):
    if len(args) % 2 or not args:
        print(__doc__, file=sys.stderr)
        return 2
    for native, web in zip(args[0::2], args[1::2]):
        print(json.dumps({'name': web, **compare(native, web)}))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
