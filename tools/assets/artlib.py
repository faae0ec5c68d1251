"""Finds the picture books under assets/art and the module that draws a name."""

import importlib
import os
import sys


def load_books(art_dir):
    sys.path.insert(0, os.path.abspath(art_dir))
    books = {}
    for fn in sorted(os.listdir(art_dir)):
        if not fn.endswith(".py") or fn == "common.py" or fn.startswith("_"):
            continue
        mod = importlib.import_module(fn[:-3])
        books[fn[:-3]] = mod.BOOK
    return books


def load_module(art_dir, module):
    sys.path.insert(0, os.path.abspath(art_dir))
    return importlib.import_module(module).BOOK
