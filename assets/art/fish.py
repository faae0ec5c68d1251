"""Nimo the fish (level 1) and the little fish that swim past."""

import common as c
import _nimo as n

BOOK = c.Book()

BODY_W, BODY_H = 350, 240
ORANGE = n.ORANGE
# The level fixes where his fins and tail hang on the 350 x 240 holder: the
# lower fin's top at (145, 15), the back fin's centre at (190, 230), the
# tail's root at (347, 121), the side fin's root at (190, 50). He is a small
# round friend beside her, his body about the size of her head: it sits in
# the middle of those points and each fin is drawn out to its own. The back
# fin's picture is tall enough to reach down into his back (its lower edge,
# which swings as the fin sways, lies inside the body); the lower fin's root
# and the narrow stalk to the tail's root are drawn in the body picture.
G = n.Geo(174, 318, 136, 60)
STALK = (351, 15, 119, (0.9, 0.42))  # the stalk's end on the tail's root: x, half height, centre (the tail's pivot)
EYE_C = G.eye()[:2]
MOUTH_C = G.mouth()

FISH = c.Rig(BODY_W, BODY_H)
FISH.add("wing2", "root", (145, 15), (0.5, 1), (80, 64))
FISH.add("wing3", "root", (190, 230), (0.5, 0.5), (150, 200))
FISH.add("tail", "root", (347, 121), (0, 0.45), (120, 160))
FISH.add("wing1", "root", (190, 50), (0, 0.6), (90, 62))
WING2_TOP = FISH.rects["wing2"][1]

# each fin as one outline in the holder frame (SVG), with its rays
LOWER_FIN = ("M178,180 C170,202 148,216 132,226 C124,232 120,242 118,252 C130,256 142,252 152,244 "
             "C156,252 162,258 170,262 C172,248 178,236 188,226 C198,216 212,206 224,198 Z")
LOWER_RAYS = [((184, 206), (132, 248)), ((194, 210), (162, 252)), ((204, 206), (172, 254))]
BACK_FIN = ("M206,104 C200,76 206,52 224,38 C234,30 248,26 260,26 C254,38 252,50 254,62 "
            "C256,76 258,90 262,104 Z")
BACK_RAYS = [((218, 80), (230, 40)), ((232, 82), (246, 32)), ((246, 84), (256, 36))]
SIDE_FIN = ("M210,170 C218,164 232,162 244,164 C254,166 262,170 268,176 C262,182 260,188 262,194 "
            "C254,200 242,204 230,202 C220,200 212,194 210,186 C208,180 208,174 210,170 Z")
SIDE_RAYS = [((214, 176), (260, 174)), ((214, 182), (256, 190)), ((216, 188), (244, 200))]
TAIL_FIN = ("M344,106 C356,96 368,82 380,70 C388,64 398,62 406,64 C400,82 398,100 400,119 "
            "C398,138 400,156 406,174 C398,176 388,174 380,168 C368,156 356,142 344,132 Z")
TAIL_RAYS = [((352, 113), (398, 74)), ((352, 119), (396, 119)), ((352, 125), (398, 164))]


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
