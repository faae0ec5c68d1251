"""Nimo the fish (level 1) and the little fish that swim past."""

import common as c
import _people as p

BOOK = c.Book()

BODY_W, BODY_H = 350, 240
ORANGE, ORANGE_DARK, STRIPE = "#ffa64d", "#e0761f", "#ffffff"
EYE_C = (92, 92)  # SVG coordinates on the body picture
MOUTH_C = (34, 150)

FISH = c.Rig(BODY_W, BODY_H)
FISH.add("wing2", "root", (145, 15), (0.5, 1), (80, 64))
FISH.add("wing3", "root", (190, 230), (0.5, 0.5), (150, 100))
FISH.add("tail", "root", (347, 121), (0, 0.45), (120, 160))
FISH.add("wing1", "root", (190, 50), (0, 0.6), (90, 62))


def body():
    d = "M20,130 C20,40 120,10 200,22 C280,34 340,90 350,119 C340,150 280,210 200,220 C110,232 20,210 20,130 Z"
    out = c.path(d, ORANGE, stroke=c.OUTLINE, sw=4)
    for x, w in ((150, 26), (240, 22)):
        out += c.path("M%d,28 C%d,90 %d,160 %d,214 L%d,212 C%d,160 %d,90 %d,30 Z" % (
            x, x - 20, x - 20, x, x + w, x + w - 20, x + w - 20, x + w), STRIPE, stroke=c.OUTLINE, sw=3)
    out += c.ellipse(140, 175, 70, 28, "#ffd9a8", sw=0, opacity=0.6)
    out += c.ellipse(120, 60, 40, 14, "#ffffff", sw=0, opacity=0.35)
    # the big friendly eye
    out += c.circle(EYE_C[0], EYE_C[1], 28, "#ffffff", stroke=c.OUTLINE, sw=3)
    out += c.circle(EYE_C[0] - 4, EYE_C[1] + 2, 17, "#3b2a5a", sw=0)
    out += c.circle(EYE_C[0] + 2, EYE_C[1] - 5, 6, "#ffffff", sw=0)
    out += c.circle(EYE_C[0] - 9, EYE_C[1] + 8, 3, "#ffffff", sw=0)
    out += c.ellipse(62, 140, 12, 8, "#ff8fb0", sw=0, opacity=0.6)
    return out


def eyelid():
    x, y = EYE_C
    out = c.circle(x, y, 30, ORANGE, stroke=c.OUTLINE, sw=3)
    out += c.path("M%d,%d Q%d,%d %d,%d" % (x - 22, y + 2, x, y + 18, x + 22, y + 2), "none", stroke=c.OUTLINE, sw=3.5)
    return out


def fish_lips(frame):
    x, y = MOUTH_C
    if frame == 1:
        return c.path("M%d,%d Q%d,%d %d,%d" % (x - 4, y - 10, x + 10, y, x - 2, y + 10), "none", stroke=c.MOUTH, sw=4)
    return c.ellipse(x + 2, y, 11, 13, c.MOUTH_IN, stroke=c.MOUTH, sw=3.5) + c.ellipse(x + 4, y + 6, 6, 4, c.TONGUE, sw=0)


def fin(points, color=ORANGE_DARK):
    d = "M" + " ".join("%s,%s" % (c.fmt(x), c.fmt(y)) for x, y in points[:1])
    rest = points[1:]
    for i in range(0, len(rest) - 1, 2):
        d += " Q%s,%s %s,%s" % (c.fmt(rest[i][0]), c.fmt(rest[i][1]), c.fmt(rest[i + 1][0]), c.fmt(rest[i + 1][1]))
    return c.path(d + " Z", color, stroke=c.OUTLINE, sw=3)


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
