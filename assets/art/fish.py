"""Nimo the fish (level 1) and the little fish that swim past."""

import common as c
import _nimo as n

BOOK = c.Book()

BODY_W, BODY_H = 350, 240
ORANGE = n.ORANGE
# The level fixes where his fins and tail hang on the 350 x 240 holder: the
# lower fin's top at (145, 15), the back fin's centre at (190, 230), the
# tail's root at (347, 121), the side fin's root at (190, 50); the holder is
# scaled as the layer is and its parts are not scaled. He is a small friend
# beside her: his body (126 x 104, a little smaller than her head) sits
# between those points, low and to the back, so the narrow root of his tail
# runs a short way up to the tail's root, his belly comes down near the
# lower fin's top and his side fin grows from its root on his lower front.
# The back fin's picture is wider and taller than its fin (the fin sits
# over his back, right of and below its centre); the lower fin's picture is
# wider than the fin's top, and the side fin's taller than the fin. The
# lower fin's root and the stalk to the tail's root are drawn in the body
# picture.
G = n.Geo(176, 302, 150, 48)
STALK = (351, 15, 119, (0.9, 0.42))  # the stalk's end on the tail's root: x, half height, centre (the tail's pivot)
EYE_C = G.eye()[:2]
MOUTH_C = G.mouth()

FISH = c.Rig(BODY_W, BODY_H)
FISH.add("wing2", "root", (145, 15), (0.5, 1), (110, 64))
FISH.add("wing3", "root", (190, 230), (0.5, 0.5), (190, 240))
FISH.add("tail", "root", (347, 121), (0, 0.45), (120, 160))
FISH.add("wing1", "root", (190, 50), (0, 0.6), (90, 80))
WING2_TOP = FISH.rects["wing2"][1]
# The body's copy of the lower fin fades out over this much below the fin
# picture's top, so no hard edge of it lies across the fin (a scaled window
# would show it as a dark line).
ROOT_FADE = (1, 9)

# each fin as one outline in the holder frame (SVG), with its rays
LOWER_FIN = ("M188,188 C178,200 158,210 142,216 C133,221 127,230 125,240 C135,246 146,244 153,238 "
             "C157,246 164,251 172,252 C173,242 178,232 187,225 C198,216 214,207 232,200 Z")
LOWER_RAYS = [((192, 200), (132, 240)), ((196, 202), (144, 241)), ((200, 202), (166, 246))]
BACK_FIN = ("M206,126 C202,98 206,82 218,70 C228,62 240,58 252,58 C247,68 245,80 246,92 "
            "C247,104 250,116 256,126 Z")
BACK_RAYS = [((216, 96), (226, 68)), ((230, 98), (240, 62)), ((242, 100), (249, 66))]
SIDE_FIN = ("M190,184 C198,176 212,172 226,172 C236,172 245,175 252,180 C247,185 245,189 246,194 "
            "C238,198 226,200 214,198 C203,196 194,192 190,188 Z")
SIDE_RAYS = [((194, 184), (246, 180)), ((194, 188), (242, 192)), ((196, 191), (232, 198))]
TAIL_FIN = ("M344,108 C353,99 362,89 371,80 C378,74 386,72 393,74 C388,90 386,105 388,119 "
            "C386,133 388,148 393,164 C386,166 378,164 371,158 C362,149 353,139 344,130 Z")
TAIL_RAYS = [((351, 113), (386, 80)), ((351, 119), (384, 119)), ((351, 125), (386, 158))]


def fin_svg(d, rays, color=n.ORANGE_DARK):
    out = c.path(d, color, stroke=c.OUTLINE, sw=3)
    for (ax, ay), (bx, by) in rays:
        out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
            ax, ay, (ax + bx) / 2 + (by - ay) * 0.06, (ay + by) / 2 - (bx - ax) * 0.06, bx, by)),
            "none", stroke=ORANGE, sw=2.5, opacity=0.8)
    return out


def body():
    # the lower fin's root, under the belly, fading out inside its own picture
    a, b = (WING2_TOP + d for d in ROOT_FADE)
    root = ('<defs><linearGradient id="rootfade" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#000000"/></linearGradient>'
            '<mask id="root" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="url(#rootfade)"/></mask></defs>'
            '<g mask="url(#root)">%s</g>') % (c.fmt(a), c.fmt(b), BODY_W, BODY_H, BODY_W, BODY_H,
                                              fin_svg(LOWER_FIN, LOWER_RAYS))
    return root + n.body(G, stalk=STALK)


def eyelid():
    return n.closed_eye(G)


def fish_lips(frame):
    return n.lips(G, frame)


fin = n.fin


def wing(d, rays):
    return lambda: fin_svg(d, rays)


BOOK.add("FS_Fish_Body.png", BODY_W, BODY_H, body)
BOOK.add("FS_Fish_Close.png", BODY_W, BODY_H, eyelid)
BOOK.add("FS_Fish_Lips_1.png", BODY_W, BODY_H, lambda: fish_lips(1))
BOOK.add("FS_Fish_Lips_2.png", BODY_W, BODY_H, lambda: fish_lips(2))
BOOK.part("FS_Fish_Wing_1.png", FISH, "wing1", wing(SIDE_FIN, SIDE_RAYS))
BOOK.part("FS_Fish_Wing_2.png", FISH, "wing2", wing(LOWER_FIN, LOWER_RAYS))
BOOK.part("FS_Fish_Wing_3.png", FISH, "wing3", wing(BACK_FIN, BACK_RAYS))
BOOK.part("FS_Fish_Tail.png", FISH, "tail", wing(TAIL_FIN, TAIL_RAYS))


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
