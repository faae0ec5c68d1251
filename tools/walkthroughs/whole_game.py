#!/usr/bin/env python3
"""Writes whole_game.txt: the whole game in one run, from the splash to the
title again, built from the level walkthroughs beside this file.

Each level script starts at its scene's first frame; entered from the level
map, a level's first frame is the tap on its board, so its lines are shifted
by that tap's time. A level script's last line is its tap on the popup; here
it is always home, and the next board follows once the map is back.

Run: python3 tools/walkthroughs/whole_game.py  (rewrites whole_game.txt)
     python3 tools/walkthroughs/whole_game.py --check  (exit 1 when it is stale)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The title comes 8 s after launch; its play button has slid in 3 s later.
PLAY_AT = 11.5
PLAY = (400, 230)
# The map is running 1.5 s after play (0.5 s fade); a board is tapped then.
FIRST_BOARD_AFTER = 1.5
# Home leaves a popup through a 1 s fade; the next board 2.5 s after home.
NEXT_BOARD_AFTER = 2.5
HOME = (377, 274)
MAP_BACK = (74, 74)
END_AFTER = 4

# Level n: its board on the map (a little above its bottom centre), its script.
LEVELS = [
    ((237, 86), "level1.txt"),
    ((644, 70), "cleanup_screen.txt"),
    ((422, 260), "birthday_party.txt"),
    ((115, 345), "witch_talk.txt"),
    ((290, 548), "make_human.txt"),
    ((558, 467), "meet_man.txt"),
    ((847, 555), "dinner_screen.txt"),
    ((935, 280), "kiss_screen.txt"),
]


def script_lines(name):
    out = []
    with open(os.path.join(HERE, name)) as f:
        for raw in f:
            line = raw.strip()
            if line and not line.startswith("#"):
                t, rest = line.split(None, 1)
                out.append((float(t), rest))
    return out


def fmt(t):
    return ("%.3f" % t).rstrip("0").rstrip(".")


def main():
    out = [
        "# The whole game in one run: splash, title, map, every level 1-8 played by",
        "# touch to its popup, home, the next board; after level 8 the map's back",
        "# button returns to the title. Made by whole_game.py from the level",
        "# walkthroughs (each shifted to its board's tap; its popup tap made home).",
        "# Run: marel --headless --seconds %s --script whole_game.txt",
    ]
    body = ["# Title: play.", "%s tap %d %d" % (fmt(PLAY_AT), *PLAY)]
    board_at = PLAY_AT + FIRST_BOARD_AFTER
    for n, (board, name) in enumerate(LEVELS, start=1):
        lines = script_lines(name)
        body.append("# Level %d (%s) from %s s." % (n, name, fmt(board_at)))
        body.append("%s tap %d %d" % (fmt(board_at), *board))
        for t, rest in lines[:-1]:
            body.append("%s %s" % (fmt(board_at + t), rest))
        home_at = board_at + lines[-1][0]
        body.append("%s tap %d %d" % (fmt(home_at), *HOME))
        board_at = home_at + NEXT_BOARD_AFTER
    back_at = board_at
    body.append("# The map's back button: the title again.")
    body.append("%s tap %d %d" % (fmt(back_at), *MAP_BACK))
    out[-1] = out[-1] % fmt(back_at + END_AFTER)
    text = "\n".join(out + body) + "\n"
    path = os.path.join(HERE, "whole_game.txt")
    if "--check" in sys.argv[1:]:
        with open(path) as f:
            if f.read() != text:
                print("whole_game.txt is older than the level walkthroughs: run whole_game.py")
                return 1
        return 0
    with open(path, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
