"""Nimo the fish (level 1) and the little fish that swim past."""

import common as c
import _nimo as n

BOOK = c.Book()

BODY_W, BODY_H = 350, 240
ORANGE = n.ORANGE
# his body on the 350 x 240 picture: the fins' and the tail's places (fixed
# by the level) are on its edge
G = n.Geo(20, 350, 121, 100)
EYE_C = G.eye()[:2]
MOUTH_C = G.mouth()

FISH = c.Rig(BODY_W, BODY_H)
FISH.add("wing2", "root", (145, 15), (0.5, 1), (80, 64))
FISH.add("wing3", "root", (190, 230), (0.5, 0.5), (150, 100))
FISH.add("tail", "root", (347, 121), (0, 0.45), (120, 160))
FISH.add("wing1", "root", (190, 50), (0, 0.6), (90, 62))


def body():
    return n.body(G)


def eyelid():
    return n.closed_eye(G)


def fish_lips(frame):
    return n.lips(G, frame)


fin = n.fin


def wing(key, pts, lines):
    def draw():
        x, y, w, h = FISH.rects[key]
        out = fin([(x + px * w, y + py * h) for px, py in pts])
        for (ax, ay), (bx, by) in lines:
            out += c.line(x + ax * w, y + ay * h, x + bx * w, y + by * h, ORANGE, 2.5)
        return out
    return draw


BOOK.add("FS_Fish_Body.png", BODY_W, BODY_H, body)
BOOK.add("FS_Fish_Close.png", BODY_W, BODY_H, eyelid)
BOOK.add("FS_Fish_Lips_1.png", BODY_W, BODY_H, lambda: fish_lips(1))
BOOK.add("FS_Fish_Lips_2.png", BODY_W, BODY_H, lambda: fish_lips(2))
BOOK.part("FS_Fish_Wing_1.png", FISH, "wing1",
          wing("wing1", [(0.03, 0.6), (0.5, 0.05), (0.95, 0.2), (0.75, 0.6), (0.9, 0.95)],
               [((0.1, 0.6), (0.8, 0.3)), ((0.1, 0.6), (0.75, 0.8))]))
BOOK.part("FS_Fish_Wing_2.png", FISH, "wing2",
          wing("wing2", [(0.2, 0.02), (0.0, 0.6), (0.35, 0.95), (0.6, 0.7), (0.9, 0.02)],
               [((0.4, 0.1), (0.35, 0.8)), ((0.6, 0.1), (0.6, 0.6))]))
BOOK.part("FS_Fish_Wing_3.png", FISH, "wing3",
          wing("wing3", [(0.1, 0.95), (0.2, 0.05), (0.55, 0.08), (0.95, 0.3), (0.95, 0.95)],
               [((0.3, 0.8), (0.35, 0.2)), ((0.55, 0.85), (0.6, 0.25)), ((0.8, 0.9), (0.85, 0.45))]))
BOOK.part("FS_Fish_Tail.png", FISH, "tail",
          wing("tail", [(0.0, 0.42), (0.5, 0.0), (0.98, 0.05), (0.7, 0.5), (0.98, 0.95), (0.5, 1.0)],
               [((0.05, 0.45), (0.85, 0.15)), ((0.05, 0.45), (0.7, 0.5)), ((0.05, 0.45), (0.85, 0.85))]))


# ---------------------------------------------------------------- swimmers (facing left)
SWIMMERS = [
    ((120, 80), "#ffd23f", "#d9a21f", "stripes"),
    ((100, 64), "#58b7ff", "#2a7fd0", "dots"),
    ((140, 90), "#ff6f91", "#d43f66", "plain"),
    ((90, 60), "#5ad1a0", "#2f9a70", "stripes"),
    ((130, 110), "#b884ff", "#7c5cc0", "round"),
    ((110, 70), "#ff9a4d", "#d96a1f", "dots"),
    ((150, 70), "#7fe0ff", "#2fa9d0", "long"),
    ((96, 80), "#ffb3c7", "#e07a98", "round"),
]


def swimmer(i):
    (w, h), col, dark, kind = SWIMMERS[i]
    bx1 = w * 0.74
    ry = h * (0.42 if kind == "round" else 0.34 if kind != "long" else 0.26)
    cy = h / 2
    out = c.path("M%s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        bx1 - 6, cy, w - 3, cy - h * 0.38, w - 14, cy, w - 3, cy + h * 0.38)), dark, stroke=c.OUTLINE, sw=2.5)
    out += c.path("M%s,%s q%s,%s %s,%s" % tuple(c.fmt(v) for v in (w * 0.35, cy - ry * 0.9, w * 0.1, -h * 0.25,
                                                                     w * 0.25, 0)), dark, stroke=c.OUTLINE, sw=2.5)
    out += c.ellipse(w * 0.4, cy, bx1 / 2 + 2, ry, col, stroke=c.OUTLINE, sw=3)
    if kind == "stripes":
        for x in (w * 0.38, w * 0.55):
            out += c.path("M%s,%s q-6,%s 0,%s" % (c.fmt(x), c.fmt(cy - ry * 0.9), c.fmt(ry * 0.9), c.fmt(ry * 1.8)),
                          "none", stroke="#ffffff", sw=5)
    elif kind == "dots":
        for dx, dy in ((0.45, -0.3), (0.58, 0.2), (0.4, 0.35)):
            out += c.circle(w * dx, cy + ry * dy * 2, 4, "#ffffff", sw=0, opacity=0.8)
    out += c.circle(w * 0.2, cy - ry * 0.2, ry * 0.32, "#ffffff", stroke=c.OUTLINE, sw=2)
    out += c.circle(w * 0.19, cy - ry * 0.18, ry * 0.17, c.EYE, sw=0)
    out += c.path("M%s,%s q4,4 8,0" % (c.fmt(w * 0.06), c.fmt(cy + ry * 0.35)), "none", stroke=c.MOUTH, sw=2.5)
    return out


for _i in range(8):
    BOOK.add("Fish_%d.png" % (_i + 1), SWIMMERS[_i][0][0], SWIMMERS[_i][0][1], (lambda i=_i: swimmer(i)))
