"""The sea witch of level 4: friendly, lilac, with an octopus tail, and the
magic bottle she gives away."""

import math

import common as c
import _people as p
import _witch as wt
import mermaids as m

BOOK = c.Book()

FACE_W, FACE_H = m.FACE_W, m.FACE_H  # she wears the mermaid's eyes picture, so the same face size
G = m.G
ROBE, ROBE_DARK = wt.ROBE, wt.ROBE_DARK
UPPER, FORE, WRIST, FIST = wt.arm_widths(G)

WR = c.Rig(121, 300)
WR.add("face", "root", (65, 260), (0.6, 0.1), (FACE_W, FACE_H))
WR.add("dress", "root", (60, 233), (0.5, 0.9), (150, 240))
WR.add("tail", "root", (56, 60), (0.3, 0.9), (200, 250))

BOOK.add("Witch_Face.png", FACE_W, FACE_H, lambda: wt.face(G))
BOOK.add("Witch_Close.png", FACE_W, FACE_H, lambda: wt.closed(G))
for _f, _shape in ((1, 1), (2, 2), (3, 3), (4, 4)):
    BOOK.add("Witch_Lips_%d.png" % _f, FACE_W, FACE_H, (lambda s=_shape: wt.lips(G, s)))


def body():
    # her right arm (body child, at (100, 205)) turns in front of the robe
    out = m.torso(wt, 121, WR.frac("face", 0.5, 0)[0], ROBE, [], shoulder_l=14, shoulder_r=104, shells=False)
    # a robe bodice with a golden shell brooch
    # a robe bodice with a golden shell brooch; on her right its shoulder is
    # rounded over the sleeve's top, so the sleeve comes out of it
    out += c.path("M24,96 Q60,84 96,90 C112,92 119,104 117,118 C115,128 106,132 100,134 L92,236 Q60,252 30,236 Z",
                  ROBE, stroke=c.OUTLINE, sw=3)
    out += c.path("M60,100 L60,236", "none", stroke=ROBE_DARK, sw=2.5)
    out += c.circle(60, 118, 9, c.GOLD, stroke=c.OUTLINE, sw=2.5)
    return out


BOOK.add("Witch_Body.png", 121, 300, body)


def cape():
    x, y, w, h = WR.rects["dress"]
    cx = x + w / 2
    d = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        cx - 40, y + 10, cx, y - 2, cx + 40, y + 10, x + w - 2, y + h - 6, cx, y + h + 8, x + 2, y + h - 6))
    out = c.path(d, wt.CAPE, stroke=c.OUTLINE, sw=3)
    for k in (-0.3, 0, 0.3):
        out += c.line(cx + k * 30, y + 20, cx + k * 120, y + h - 10, wt.CAPE_DARK, 3)
    for i in range(6):
        rnd = c.Lcg(300 + i)
        out += c.path(c.star_path(rnd.uniform(x + 20, x + w - 20), rnd.uniform(y + 60, y + h - 30), 6, 2.5), c.GOLD,
                      sw=0, opacity=0.9)
    return out


BOOK.part("Witch_Dress.png", WR, "dress", cape)


def tentacles():
    x, y, w, h = WR.rects["tail"]
    ax, ay = WR.pt("root", (56, 60))
    out = ""
    ends = [(ax + 112, ay + 165), (ax + 80, ay + 200), (ax + 30, ay + 205), (ax + 124, ay + 110), (ax - 30, ay + 185)]
    for i, (ex, ey) in enumerate(ends):
        d = "M%s,%s C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for v in (
            ax + (i - 2) * 8, ay - 10, ax + (i - 2) * 10, ay + 80, ex - 40, ey - 20, ex, ey))
        out += c.path(d, "none", stroke=c.OUTLINE, sw=30)
        out += c.path(d, "none", stroke=wt.TAIL, sw=24)
        out += c.circle(ex, ey, 12, wt.TAIL, stroke=c.OUTLINE, sw=3)
        out += c.circle(ex, ey, 10, wt.TAIL, sw=0)
        for k in (0.45, 0.7):
            mx = ax + (ex - ax) * k
            my = ay + (ey - ay) * k + 10
            out += c.circle(mx, my, 4, wt.TAIL_SPOT, sw=0)
    out += c.ellipse(ax, ay, 46, 26, wt.TAIL, stroke=c.OUTLINE, sw=3)
    out += c.ellipse(ax, ay - 4, 44, 20, wt.TAIL, sw=0)
    return out


BOOK.part("Witch_Tail.png", WR, "tail", tentacles)


# Her arms: a robe sleeve down to the elbow, then her lilac forearm and fist.
# The left arm lifts the bottle (its pieces turn 40, -10 and 20 degrees), so
# its pieces draw only a short stretch of their neighbours at the joints.
RADII = (UPPER / 2 + 3, FORE / 2 + 1.5, WRIST / 2, FIST)
FILLS = (wt.ROBE, wt.SKIN, wt.SKIN)
LEFT_STEPS = [((20, 203), (0.75, 0.9)), ((12, 13), (0.83, 0.9)), ((10, 15), (0.85, 0.9))]
LEFT_SIZES = [(75, 88), (80, 64), (40, 44)]
LEFT = p.arm_placement((121, 300), False, LEFT_STEPS, LEFT_SIZES, (24, 22), RADII, stub=1.3, fills=FILLS)
LEFT_GRIP = p.arm_placement((121, 300), False, LEFT_STEPS, LEFT_SIZES, (24, 20), RADII[:3] + (FIST + 1,),
                            stub=1.3, fills=FILLS)
RIGHT = p.arm_placement((121, 300), False, [((100, 205), (0.2, 0.9)), ((36, 20), (0.2, 0.9)),
                                            ((40, 12), (0.1, 0.9))], [(45, 88), (60, 62), (34, 34)], (17, 19), RADII,
                        # that elbow's pivot is near the sleeve picture's edge; the shoulder's
                        # round top is drawn 10.5 below its pivot (9 below the picture's top),
                        # so the whole cap and its outline lie inside the picture
                        fills=FILLS, nudge={0: (0, 10.5), 1: (-5, 4)})


def cuff(pl, k):
    """The sleeve's edge where the forearm comes out of it."""
    ch = pl.chain.mapped(lambda q: pl.to_pic(k, q))
    (ex, ey), r = ch.pts[1], ch.radii[1]
    (wx, wy) = ch.pts[2]
    n = math.hypot(wx - ex, wy - ey) or 1
    ux, uy = (wx - ex) / n, (wy - ey) / n
    # the half of the sleeve's round end that faces the wrist
    big = 4 * r
    half = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        ex - uy * big, ey + ux * big, ex + uy * big, ey - ux * big,
        ex + uy * big + ux * big, ey - ux * big + uy * big, ex - uy * big + ux * big, ey + ux * big + uy * big))
    cid = "cuff%d" % k
    return ('<defs><clipPath id="%s"><path d="%s"/></clipPath></defs><g clip-path="url(#%s)">%s</g>' % (
        cid, half, cid, c.circle(ex, ey, r, "none", stroke=c.OUTLINE, sw=2.5)))


def arm_piece(pl, k, hand_side=None):
    out = p.shared_limb_piece([pl], k, wt.SKIN, hand_side=hand_side)
    return out + cuff(pl, k) if k < 2 else out


BOOK.add("Witch_LSolder.png", 75, 88, lambda: arm_piece(LEFT, 0))
BOOK.add("Witch_LHand.png", 80, 64, lambda: arm_piece(LEFT, 1))
BOOK.add("Witch_LFinger.png", 40, 44, lambda: arm_piece(LEFT, 2, hand_side=1))


def grip():
    # the hand closed round the bottle's foot: fist with curled finger lines
    out = arm_piece(LEFT_GRIP, 2, hand_side=1)
    for k in range(3):
        out += c.path("M%s,%s q4,-3 8,0" % (c.fmt(17 + k * 1.5), c.fmt(15 + k * 5)), "none",
                      stroke=wt.SKIN_DARK, sw=2)
    return out


BOOK.add("Witch_LFinger2.png", 40, 44, grip)
BOOK.add("Witch_RSolder.png", 45, 88, lambda: arm_piece(RIGHT, 0))
BOOK.add("Witch_RHand.png", 60, 62, lambda: arm_piece(RIGHT, 1))
BOOK.add("Witch_RFinger.png", 34, 34, lambda: arm_piece(RIGHT, 2, hand_side=-1))

HAIR = c.Rig(FACE_W, FACE_H)
HAIR.add("hair", "root", (55, 136), (0.5, 0.9), (170, 250))
HAIR.add("cap", "root", (55, 136), (0.5, 0.3), (140, 130))


def hair():
    cx, cy, rx, ry = G.head
    return p.long_hair(cx, 10, rx, ry, 210, wt.HAIR, wt.HAIR_DARK, 40)


def hair_streaks():
    cx, cy, rx, ry = G.head
    out = ""
    for k in (-1, 1):
        x = cx + k * rx * 0.95
        out += c.path("M%s,%s q%s,%s 0,%s" % (c.fmt(x), c.fmt(60), c.fmt(k * 10), c.fmt(50), c.fmt(140)), "none",
                      stroke=wt.STREAK, sw=6, opacity=0.8)
    out += c.path("M%s,18 q%s,10 %s,34" % (c.fmt(cx + 10), c.fmt(rx * 0.4), c.fmt(rx * 0.55)), "none",
                  stroke=wt.STREAK, sw=6, opacity=0.8)
    return out


def cap():
    x, y, w, h = HAIR.rects["cap"]
    cx = x + w / 2
    base = y + h * 0.72
    out = c.ellipse(cx, base, w * 0.5, 14, ROBE_DARK, stroke=c.OUTLINE, sw=3)
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        cx - w * 0.32, base - 4, cx - w * 0.1, y + h * 0.2, cx + w * 0.28, y + 6, cx + w * 0.12, y + h * 0.35,
        cx + w * 0.32, base - 4))
    out += c.path(d, ROBE, stroke=c.OUTLINE, sw=3)
    out += c.rect(cx - w * 0.3, base - 16, w * 0.6, 12, c.GOLD, rx=5, stroke=c.OUTLINE, sw=2.5)
    out += c.path(c.star_path(cx + w * 0.28, y + 10, 11, 4.5), c.GOLD, stroke=c.OUTLINE, sw=2)
    return out


BOOK.part("Witch_Hair.png", HAIR, "hair", hair)
BOOK.part("Witch_Hair2.png", HAIR, "hair", hair_streaks)
BOOK.part("Witch_Cap.png", HAIR, "cap", cap)


def bottle(w=44, h=72):
    """The magic bottle. Its neck starts at the very top of the picture, so
    a fist holding it by the top closes over the neck (the young mermaid's
    bottle hangs from her hand by its top edge)."""
    cx = w / 2
    out = c.rect(cx - 6, -4, 12, 30, "#e8f4ff", rx=2, stroke=c.OUTLINE, sw=2.5)
    out += c.rect(cx - 8, 8, 16, 6, "#c08a4a", rx=2, stroke=c.OUTLINE, sw=2)
    out += c.path("M%s,24 C%s,30 2,36 2,50 A%s,%s 0 0 0 %s,50 C%s,36 %s,30 %s,24 Z" % tuple(c.fmt(v) for v in (
        cx - 6, cx - 6, cx - 2, 20, w - 2, w - 2, cx + 6, cx + 6)), "#ff6fcf", stroke=c.OUTLINE, sw=3)
    out += c.ellipse(cx - 8, 46, 4, 8, "#ffffff", sw=0, opacity=0.6)
    out += c.path(c.star_path(cx + 4, 54, 7, 3), "#fff3a0", sw=0)
    return out


BOOK.add("MH_Liquid.png", 44, 72, bottle)
