"""Nimo the fish (level 1) and the little fish that swim past."""

import common as c
import _nimo as n

BOOK = c.Book()

BODY_W, BODY_H = 350, 240
ORANGE = n.ORANGE
# The level fixes where his fins and tail hang on the 350 x 240 holder: the
# lower fin's top at (145, 15), the back fin's centre at (190, 230), the
# tail's root at (347, 121), the side fin's root at (190, 50). His round
# body is kept small, near her torso's size, as a clownfish beside a child
# should be: just tall enough that its back covers the foot of the back
# fin's picture (the fin sways; its picture's edge must stay under the
# body) and its belly holds the side fin's root. The lower fin's root,
# drawn in the body picture, reaches down to where that fin's own picture
# begins, and a stalk tapers to the tail's root. Fins and tail, drawn
# small too, make up the rest of his outline.
G = n.Geo(118, 300, 125, 70)
STALK = (351, 16, 119)  # the stalk's end on the tail's root: x, half height, centre (the tail's pivot)
EYE_C = G.eye()[:2]
MOUTH_C = G.mouth()

FISH = c.Rig(BODY_W, BODY_H)
FISH.add("wing2", "root", (145, 15), (0.5, 1), (80, 64))
FISH.add("wing3", "root", (190, 230), (0.5, 0.5), (150, 100))
FISH.add("tail", "root", (347, 121), (0, 0.45), (120, 160))
FISH.add("wing1", "root", (190, 50), (0, 0.6), (90, 62))
WING2_TOP = FISH.rects["wing2"][1]

# each fin as one outline in the holder frame (SVG), with its rays
LOWER_FIN = ("M140,176 C140,200 136,224 126,240 C120,250 118,258 116,268 C128,266 138,260 146,250 "
             "C152,258 158,264 166,268 C164,250 166,230 170,212 C172,198 172,186 168,176 Z")
LOWER_RAYS = [((148, 205), (122, 262)), ((154, 208), (144, 258)), ((160, 210), (164, 262))]
BACK_FIN = ("M162,74 C156,46 166,22 190,8 C204,0 224,-6 246,-4 C238,8 232,22 228,36 "
            "C222,50 216,62 212,74 Z")
BACK_RAYS = [((178, 56), (196, 14)), ((192, 58), (218, 4)), ((204, 60), (238, 2))]
SIDE_FIN = ("M196,178 C204,172 218,168 234,168 C246,168 256,171 264,176 C258,184 256,190 260,198 "
            "C252,206 238,212 224,212 C212,212 202,206 198,198 C195,192 194,184 196,178 Z")
SIDE_RAYS = [((202, 184), (256, 177)), ((202, 189), (252, 196)), ((202, 194), (238, 208))]
TAIL_FIN = ("M344,102 C364,90 380,74 396,60 C406,54 420,54 430,56 C422,80 418,100 422,120 "
            "C418,140 422,160 430,180 C420,184 406,184 396,178 C380,164 364,150 344,136 Z")
TAIL_RAYS = [((352, 112), (418, 64)), ((352, 119), (414, 119)), ((352, 126), (418, 172))]


def fin_svg(d, rays, color=n.ORANGE_DARK):
    out = c.path(d, color, stroke=c.OUTLINE, sw=3)
    for (ax, ay), (bx, by) in rays:
        out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
            ax, ay, (ax + bx) / 2 + (by - ay) * 0.06, (ay + by) / 2 - (bx - ax) * 0.06, bx, by)),
            "none", stroke=ORANGE, sw=2.5, opacity=0.8)
    return out


def body():
    # the lower fin's root, under the belly, down into its own picture
    root = ('<defs><clipPath id="root"><rect x="0" y="0" width="%d" height="%s"/></clipPath></defs>'
            '<g clip-path="url(#root)">%s</g>') % (BODY_W, c.fmt(WING2_TOP + 7), fin_svg(LOWER_FIN, LOWER_RAYS))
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
