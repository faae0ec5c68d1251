#!/usr/bin/env python3
"""Writes the game's caption table (C++) from assets/audio/lines.tsv, so the
texts the voices speak and the captions the scenes show are written once.

usage: make_caption_table.py LINES_TSV OUT_CPP"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audiolib  # noqa: E402


def cpp_string(s):
    out = []
    for ch in s:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            out.extend("\\x%02x" % b for b in ch.encode("utf-8"))
    return '"' + "".join(out) + '"'


def main():
    lines_tsv, out_path = sys.argv[1:3]
    rows = sorted(audiolib.read_lines(lines_tsv), key=lambda l: l.file)
    files = [l.file for l in rows]
    if len(set(files)) != len(files):
        sys.exit("make_caption_table: a file is listed twice in %s" % lines_tsv)
    body = ["// Made by the build from assets/audio/lines.tsv (tools/assets/make_caption_table.py).",
            '#include "kit/Captions.h"', "", "#include <algorithm>", "", "namespace kit {", "",
            "namespace {", "// sorted by file name", "const Caption kCaptions[] = {"]
    for l in rows:
        body.append("    {%s, %s, %.3ff}," % (cpp_string(l.file), cpp_string(l.text), l.seconds))
    body += ["};", "} // namespace", "",
             "std::span<const Caption> allCaptions()", "{", "    return kCaptions;", "}", "",
             "const Caption* findCaption(std::string_view voice)", "{",
             "    auto it = std::lower_bound(std::begin(kCaptions), std::end(kCaptions), voice,",
             "                               [](const Caption& c, std::string_view v) { return c.voice < v; });",
             "    return it != std::end(kCaptions) && it->voice == voice ? &*it : nullptr;", "}", "",
             "} // namespace kit", ""]
    tmp = "%s.%d.tmp" % (out_path, os.getpid())
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(body))
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
