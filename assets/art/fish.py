"""Nimo the fish (level 1) and the little fish that swim past."""

import common as c
import _nimo as n

BOOK = c.Book()

BODY_W, BODY_H = 350, 240
ORANGE = n.ORANGE
# The level fixes where his fins and tail hang on the 350 x 240 holder: the
# lower fin's top at (145, 15), the back fin's centre at (190, 230), the
# tail's root at (347, 121), the side fin's root at (190, 50). His round
# body is only as big as those places need (its back under the back fin,
# its belly under the side fin's root); a narrow stalk carries it on to the
# tail's root, and the lower fin's root, drawn in the body picture, reaches
# down to where that fin's own picture begins. Big fins and tail make up
# the rest of his outline, so he reads as a small round fish.
G = n.Geo(72, 300, 127, 78)
STALK = (351, 21)  # the stalk's end (on the tail picture's root) and half height
EYE_C = G.eye()[:2]
MOUTH_C = G.mouth()

FISH = c.Rig(BODY_W, BODY_H)
FISH.add("wing2", "root", (145, 15), (0.5, 1), (80, 64))
FISH.add("wing3", "root", (190, 230), (0.5, 0.5), (150, 100))
FISH.add("tail", "root", (347, 121), (0, 0.45), (120, 160))
FISH.add("wing1", "root", (190, 50), (0, 0.6), (90, 62))
WING2_TOP = FISH.rects["wing2"][1]

# each fin as one outline in the holder frame (SVG), with its rays
LOWER_FIN = ("M136,190 C136,214 132,236 118,256 C112,266 110,276 108,286 C122,284 136,276 146,262 "
             "C152,270 160,278 170,282 C166,262 168,238 172,214 C174,204 172,192 166,186 Z")
LOWER_RAYS = [((146, 205), (114, 278)), ((154, 208), (142, 268)), ((162, 210), (164, 274))]
BACK_FIN = ("M146,62 C144,28 160,-2 190,-20 C206,-30 230,-36 258,-34 C246,-22 240,-6 238,8 "
            "C236,26 232,44 226,62 Z")
BACK_RAYS = [((170, 50), (196, -12)), ((190, 52), (222, -22)), ((210, 54), (240, -26))]
SIDE_FIN = ("M196,184 C204,176 220,170 240,169 C254,168 266,171 276,176 C268,186 266,194 272,204 "
            "C262,214 244,222 224,223 C210,224 200,216 196,206 C193,198 193,190 196,184 Z")
SIDE_RAYS = [((202, 190), (266, 177)), ((202, 195), (262, 200)), ((202, 200), (246, 216))]
TAIL_FIN = ("M344,100 C372,86 394,62 416,42 C430,34 450,34 462,38 C450,64 444,92 450,118 "
            "C444,144 450,166 462,184 C450,190 432,190 418,184 C394,170 372,150 344,138 Z")
TAIL_RAYS = [((352, 112), (444, 48)), ((352, 119), (438, 118)), ((352, 126), (444, 178))]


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
