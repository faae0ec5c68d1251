"""The young mermaid and her elder sister (levels 1, 3, 4: BP_), the close-up
mermaid of the cleaning and transformation levels (CS_, MH_Leg) and the dirt
that the child cleans off her."""

import common as c
import _people as p
import _young_mermaid as ym
import _elder_sister as es

BOOK = c.Book()

FACE_W, FACE_H = 117, 140
G = p.FaceGeo(FACE_W, FACE_H)


# ---------------------------------------------------------------- shared face of BP_
# The sisters share these face pictures (the same build on both sheets).
BOOK.add("BP_C1_Face.png", FACE_W, FACE_H, lambda: ym.face(G))
BOOK.add("BP_C1_Eyes.png", FACE_W, FACE_H, lambda: ym.eyes(G))
BOOK.add("BP_C1_Close.png", FACE_W, FACE_H, lambda: ym.closed(G))
for _f in (1, 2, 3):
    BOOK.add("BP_C1_Lips_%d.png" % _f, FACE_W, FACE_H, (lambda f=_f: ym.lips(G, f)))


def torso(sheet, w, neck_x, top_color, pivots, shoulder_y=74, shells=True, shell_size=1.0, **kw):
    """A mermaid's torso from her sheet, with her shell top."""
    out = sheet.torso(w, G, neck_x, shoulder_y=shoulder_y, pivots=pivots, **kw)
    if shells:
        out += p.shell_top(w / 2, shoulder_y + 50, top_color, shell_size)
    return out


def waist_wrap(w, h, color, dark, flower):
    """A sash around the hips where the tail begins, with a flower."""
    d = "M4,10 Q%s,0 %s,10 L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s 4,%s Z" % tuple(c.fmt(v) for v in (
        w / 2, w - 4, w - 8, h - 14, w * 0.8, h - 2, w * 0.62, h - 10, w * 0.5, h + 2, w * 0.36, h - 12,
        w * 0.18, h, h - 16))
    out = c.path(d, color, stroke=c.OUTLINE, sw=3)
    out += c.path("M10,18 Q%s,10 %s,18" % (c.fmt(w / 2), c.fmt(w - 10)), "none", stroke=dark, sw=2.5)
    fx, fy = w * 0.72, 18
    for i in range(5):
        import math
        a = math.radians(i * 72)
        out += c.circle(fx + 7 * math.cos(a), fy + 7 * math.sin(a), 6, flower, stroke=c.OUTLINE, sw=1.5)
    out += c.circle(fx, fy, 4.5, c.GOLD, stroke=c.OUTLINE, sw=1.5)
    return out


# ---------------------------------------------------------------- arms (BP_C1_ pictures)
UPPER, FORE, WRIST, FIST = ym.arm_widths(G)
RADII = (UPPER / 2, FORE / 2, WRIST / 2, FIST)
# The sisters wear the same arm pictures: the sister as they are, the young
# mermaid mirrored, each with her own placements (as the scenes give them).
# Each placement is (holder size, flip, [(part, parent, pos, anchor, size)]
# from the shoulder down to the fist's picture, fist centre in that picture).
L_SIZES = ((75, 88), (100, 64), (34, 34))
R_SIZES = ((45, 88), (60, 62), (34, 34))
L_FIST, R_FIST = (13, 21), (17, 19)  # in the fist pictures' own frame
ARMS = {
    "mermaid_left": ((119, 300), True, "root", [((105, 203), (0.25, 0.9)), ((63, 12), (0.27, 0.9)),
                                                ((80, 13), (0.25, 0.9))], L_SIZES, L_FIST),
    "mermaid_right": ((119, 300), True, "root", [((15, 205), (0.8, 0.9)), ((23, 16), (0.8, 0.9)),
                                                 ((11, 12), (0.9, 0.9))], R_SIZES, R_FIST),
    "sister_left": ((121, 300), False, "root", [((15, 205), (0.75, 0.9)), ((12, 0), (0.83, 0.9)),
                                                ((8, 13), (0.85, 0.9))], L_SIZES, L_FIST),
    "sister_right": ((121, 300), False, "root", [((100, 205), (0.2, 0.9)), ((36, 15), (0.2, 0.9)),
                                                 ((48, 12), (0.1, 0.9))], R_SIZES, R_FIST),
}


def pic_pivot(key, k):
    """Where piece k of placement `key` turns, in its picture's own frame."""
    size, flip, _, steps, sizes, _ = ARMS[key]
    (ax, ay), (w, h) = steps[k][1], sizes[k]
    return ((1 - ax) * w if flip else ax * w, (1 - ay) * h)


def arm_parts(prefix):
    """The arm pictures both sisters wear. Their joints lie 10-15 apart on
    the shared pictures (the young mermaid's left elbow 12 above the
    sister's on the upper arm, 10 beside it on the forearm; her right elbow
    14 beside the sister's; her left wrist 15 beside the sister's), so each
    picture draws one limb of its own, between where the two sisters'
    joints fall and wholly inside the picture, and every child piece (drawn
    over its parent) wears a gold band at its top that covers the parent's
    end wherever either sister wears it."""
    for name, (w, h) in (("LSolder", L_SIZES[0]), ("LHand", L_SIZES[1]), ("LFinger", L_SIZES[2]),
                         ("RSolder", R_SIZES[0]), ("RHand", R_SIZES[1]), ("RFinger", R_SIZES[2])):
        BOOK.add(prefix + name + ".png", w, h, (lambda name=name: banded_piece(*BANDED[name])))


def banded_piece(pts, radii, band=None, hand_side=None, extra=()):
    """One arm piece: a capsule through `pts` (its radii there), the fist's
    thumb and creases on a hand (`hand_side`), then its band over the joint
    it hangs from."""
    ch = p.Chain(pts, radii)
    own = list(extra)
    for j in range(len(pts) - 1):
        own += ch.segment(j)
    if hand_side is not None:
        own.append(p.thumb(ch, hand_side))
    out = p.union_svg([(own, None)], c.SKIN)
    if hand_side is not None:
        out += p.fist_creases(ch, hand_side)
    if band:
        out += ym.band(*band)
    return out


# Each picture's limb (points and radii in the picture's own frame) and the
# band over the joint it hangs from (corners, stripe, beads). Each limb runs
# from where the parent's band lies over both sisters' joints to where its
# own band does; each band spans the parent's end as both sisters place
# it (the left elbow's is long: there the sisters' elbows lie 15 apart
# along the forearm) and stays 1.5 inside its picture, so its outline
# is whole.
BANDED = {
    # the upper arm ends on the sister's elbow, at the picture's corner
    "LSolder": ([pic_pivot("sister_left", 0), (14, 84)], [RADII[0], RADII[1]]),
    "LHand": ([(80, 12), (14, 51)], [RADII[1], RADII[2]],
              ([(58, 13), (69, 1.5), (98.5, 1.5), (98.5, 9), (90, 21.5), (58, 21.5)], (75, 4.5, 84.5, 19), 2)),
    # the left fist sits low in its picture: on the young mermaid it closes
    # over the neck of the bottle that hangs from her hand
    "LFinger": ([(24, 8), L_FIST], [RADII[2], RADII[3]],
                ([(7, 1.5), (32.5, 1.5), (32.5, 17), (7, 17)], (16.5, 3.5, 23.5, 15), 1), 1,
                [("ellipse", (11, 27.5), 7.5, 4)]),
    # the right shoulder's round top inside the picture (its pivot is 9
    # below the picture's top edge)
    "RSolder": ([(pic_pivot("sister_right", 0)[0], 15.8), (30, 72.5)], [RADII[0], RADII[1]]),
    "RHand": ([(14, 12), (47.5, 49.5)], [RADII[1], RADII[2]],
              ([(1.5, 1.5), (35, 1.5), (36, 14), (26, 24), (4, 22)], (10, 20, 30, 4), 2)),
    "RFinger": ([(6, 6), R_FIST], [RADII[2], RADII[3]],
                ([(1.5, 1.5), (16, 1.5), (17, 9), (9, 17), (1.5, 16)], (3.5, 12.5, 12.5, 3.5), 1), -1),
}


arm_parts("BP_C1_")
SIS_PIVOTS = []
MER_PIVOTS = []

# ---------------------------------------------------------------- sister (BP_C1)
SIS = c.Rig(121, 300)
SIS.add("face", "root", (65, 260), (0.6, 0.1), (FACE_W, FACE_H))
SIS.add("tail", "root", (54, 54), (0.26, 0.9), (170, 290))
SIS.add("dress", "root", (50, 85), (0.5, 1), (92, 52))

BOOK.add("BP_C1_Body.png", 121, 300,
         # her shells a little smaller than her sister's, clear of her arm on the right
         lambda: torso(es, 121, SIS.frac("face", 0.5, 0)[0], es.TOP, SIS_PIVOTS, shoulder_l=14, shoulder_r=104,
                       shell_size=0.86))


def sister_tail():
    x, y = SIS.origin("tail")
    ax, ay = SIS.pt("root", (54, 54))
    return p.fish_tail((ax + 6, ay - 18), (ax + 62, y + 228), 60, es.TAIL, es.TAIL_DARK, curl=1)


BOOK.part("BP_C1_Tail.png", SIS, "tail", sister_tail)
BOOK.add("BP_C1_Dress.png", 92, 52, lambda: waist_wrap(92, 52, es.WRAP, es.WRAP_DARK, es.WRAP_FLOWER))


def sister_hair():
    return es.hair(G)


_hr = c.Rig(FACE_W, FACE_H)
_hr.add("hair", "root", (63, 136), (0.5, 0.9), (170, 230))
BOOK.part("BP_C1_Hair.png", _hr, "hair", sister_hair)

# ---------------------------------------------------------------- young mermaid (BP_C2)
MER = c.Rig(119, 300)
MER.add("face", "root", (54, 260), (0.4, 0.1), (FACE_W, FACE_H))
MER.add("tail", "root", (63, 54), (0.73, 0.9), (170, 290))
MER.add("dress", "root", (58, 85), (0.5, 1), (92, 52))

BOOK.add("BP_C2_Body.png", 119, 300,
         lambda: torso(ym, 119, MER.frac("face", 0.5, 0)[0], ym.TOP, MER_PIVOTS, shoulder_l=16, shoulder_r=104))


def mermaid_tail():
    x, y = MER.origin("tail")
    ax, ay = MER.pt("root", (63, 54))
    return p.fish_tail((ax - 6, ay - 18), (ax - 64, y + 228), 60, ym.TAIL, ym.TAIL_DARK, curl=-1)


BOOK.part("BP_C2_Tail.png", MER, "tail", mermaid_tail)
BOOK.add("BP_C2_Dress.png", 92, 52, lambda: waist_wrap(92, 52, ym.WRAP, ym.WRAP_DARK, ym.WRAP_FLOWER))


def mermaid_hair():
    cx, cy, rx, ry = G.head
    return ym.hair(cx, 8, rx, ry, 232, 46)


_mh = c.Rig(FACE_W, FACE_H)
_mh.add("hair", "root", (54, 138), (0.5, 0.9), (160, 270))
_mh.add("ear", "root", (23, 53), (0.5, 0.5), (40, 44))
BOOK.part("BP_C2_Hair.png", _mh, "hair", mermaid_hair)
BOOK.add("BP_C2_Ear.png", 40, 44, lambda: ym.fin_ear(G, _mh.rects["ear"], mermaid_hair()))

# ---------------------------------------------------------------- close-up mermaid (CS_)
CS_FACE = (166, 190)
CG = p.FaceGeo(*CS_FACE)
CS = c.Rig(169, 310)
CS.add("face", "root", (85, 310), (0.5, 0.1), CS_FACE)
CS.add("tail", "root", (86, 65), (0.75, 0.9), (150, 320))
CS.add("legs", "root", (85, 70), (0.5, 1), (150, 470))
CS.add("dress", "root", (80, 115), (0.5, 1), (130, 60))

BOOK.add("CS_Face.png", CS_FACE[0], CS_FACE[1], lambda: ym.face(CG))
BOOK.add("CS_Eyes.png", CS_FACE[0], CS_FACE[1], lambda: ym.eyes(CG))
BOOK.add("CS_Close.png", CS_FACE[0], CS_FACE[1], lambda: ym.closed(CG))
BOOK.add("CS_Lips_1.png", CS_FACE[0], CS_FACE[1], lambda: ym.lips(CG, 1))
# The close-up's arms: both sides wear the same two pictures, the left
# mirrored with its hand on the upper arm's edge (at (0, 12)), the right
# plain (at (63, 16)), so on the upper arm picture the two elbows lie 12
# apart. Her arm radii are her sheet's, capped to what the narrow pictures
# hold.
CS_RADII = tuple(min(v, cap) for v, cap in zip(ym.arm_radii(ym.head_width(CG)), (13, 8.5, 8, 11.5)))
CS_SHOULDER = (15, 18)  # both sides' shoulder pivot, in the upper arm picture
CS_WRIST, CS_FIST = (41, 33), (51, 44)  # in the hand picture's own frame


def cs_body():
    # her face sits on the picture's top edge (chin 8 below it): the neck
    # starts there; both arms turn behind the body
    return torso(ym, 169, 85, ym.TOP, [], neck_top=0, shoulder_y=58, shoulder_l=18, shoulder_r=150, waist_y=190,
                 hip_y=236, bottom=262)


BOOK.add("CS_Body.png", 169, 310, cs_body)
# The upper arm runs to between the two elbows, its round end inside the
# picture but for a sliver under the band (the left elbow's pivot is on
# the picture's right edge); the hand picture wears the sisters' band at
# its top over both sides' elbows, as the BP_ arms do.
BOOK.add("CS_Sholder.png", 75, 90, lambda: banded_piece([CS_SHOULDER, (65, 78)], CS_RADII[:2]))
# Her wrist's band is in the same picture, over the wrist.
BOOK.add("CS_Hand.png", 70, 64, lambda: banded_piece(
    [(10, 8), CS_WRIST, CS_FIST], CS_RADII[1:],
    ([(1.5, 1.5), (24, 1.5), (30, 10), (22, 22), (8, 22), (1.5, 14)], (8, 18, 22, 4), 1), -1) +
    ym.band_round(CS_WRIST, CS_FIST, 5, CS_RADII[2] + 4.5))


def cs_tail():
    x, y = CS.origin("tail")
    ax, ay = CS.pt("root", (86, 65))
    return p.fish_tail((ax - 8, ay - 22), (ax - 40, y + 250), 84, ym.TAIL, ym.TAIL_DARK, curl=-1)


BOOK.part("CS_Tail.png", CS, "tail", cs_tail)
BOOK.add("CS_Dress.png", 130, 60, lambda: waist_wrap(130, 60, ym.WRAP, ym.WRAP_DARK, ym.WRAP_FLOWER))


def cs_hair():
    # the locks end in their round tips just over her waistband (the picture
    # reaches far enough down to hold them whole); her fin-ear comes out
    # from under the hair as in every scene under the sea
    cx, cy, rx, ry = CG.head
    hair = ym.hair(cx, 12, rx, ry, 372, 62)
    return hair + ym.fin_ear_in_face(CG, cx - rx * 1.07, hair)


_ch = c.Rig(*CS_FACE)
_ch.add("hair", "root", (85, 185), (0.5, 0.9), (230, 430))
BOOK.part("CS_Hair.png", _ch, "hair", cs_hair)


# Her legs as a girl, under the shorts: about as long as her torso (hip to
# sole), round thighs narrowing to the knees, shaped calves, slim ankles and
# feet in pink shoes with a strap, toes turned out a little. They take the
# upper part of the picture; the rest of it (the size the level's hidden
# target keeps) stays clear.
LEG_XS = (52, 98)
HIP_Y, KNEE_Y, CALF_Y, ANKLE_Y = 40, 120, 152, 208


def leg_path(lx, side):
    """One leg's outline from under the shorts to the ankle; `side` -1 for
    her right leg (on our left: its outer edge on the left), +1 the other."""
    def x(dx):
        return c.fmt(lx + side * dx)
    # outer edge down, inner edge back up (dx > 0: outward)
    return ("M%s,0 C%s,20 %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
            "L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,0 Z") % (
        x(25), x(26), x(26), HIP_Y - 8, x(24), HIP_Y + 6,
        x(19), KNEE_Y - 36, x(14), KNEE_Y - 10, x(14), KNEE_Y + 4,
        x(19), CALF_Y - 8, x(17), CALF_Y + 22, x(9), ANKLE_Y,
        x(-8), ANKLE_Y, x(-10), CALF_Y + 20, x(-14), CALF_Y - 6, x(-11), KNEE_Y + 2,
        x(-10), KNEE_Y - 12, x(-20), HIP_Y + 10, x(-21), HIP_Y - 10, x(-21), HIP_Y - 24, x(-22), 10, x(-22))


def shoe(lx, side):
    """A pink shoe round her foot, seen from the front: the heel cup at the
    ankle, the rounded toe a little outward, a white strap with a button."""
    tx, ty = lx + side * 4, ANKLE_Y + 22
    out = p.shapes_svg([("path", "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        lx - 11, ANKLE_Y - 4, lx + 11, ANKLE_Y - 4, lx + 13, ty, lx - 13, ty))),
        ("ellipse", (tx, ty), 15, 10)], "#ff7fb0")
    # her instep shows between the heel cup and the strap
    out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        lx - 8, ANKLE_Y - 3, lx, ANKLE_Y + 4, lx + 8, ANKLE_Y - 3)), c.SKIN, stroke=c.OUTLINE, sw=2)
    out += c.line(lx - 12, ANKLE_Y + 8, lx + 12, ANKLE_Y + 8, "#ffffff", 3.5)
    out += c.circle(lx + side * 8, ANKLE_Y + 8, 3, "#ffffff", stroke=c.OUTLINE, sw=1.5)
    out += c.ellipse(tx - side * 3, ty - 3, 6, 3, "#ffffff", sw=0, opacity=0.5)
    return out


def legs():
    out = ""
    for lx, side in zip(LEG_XS, (-1, 1)):
        out += shoe(lx, side)
        out += c.path(leg_path(lx, side), c.SKIN, stroke=c.OUTLINE, sw=3)
        # the knee and the calf's shading on its outer side
        out += c.path("M%s,%s q%s,%s %s,0" % tuple(c.fmt(v) for v in (
            lx - 7, KNEE_Y + 2, 7, 5, 14)), "none", stroke=c.SKIN_LINE, sw=2)
        out += c.path("M%s,%s q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
            lx + side * 11, CALF_Y - 2, side * 3, 18, side * -3, 38)), "none", stroke=c.SKIN_DARK, sw=2.5,
            opacity=0.6)
    # shorts so she is dressed where the tail was
    out += c.path("M18,0 L132,0 L130,70 L80,70 L75,40 L70,70 L20,70 Z", "#b884ff", stroke=c.OUTLINE, sw=3)
    return out


BOOK.add("MH_Leg.png", 150, 470, legs)


# ---------------------------------------------------------------- dirt
DIRT = "#8b7355"
DIRT_DARK = "#6b5640"


def smudge(cx, cy, r, seed, color=DIRT, opacity=0.88):
    return (c.path(c.blob_path(cx, cy, r, 9, seed, 0.28), color, sw=0, opacity=opacity) +
            c.path(c.blob_path(cx + r * 0.15, cy - r * 0.1, r * 0.55, 7, seed + 3, 0.3), DIRT_DARK, sw=0,
                   opacity=0.5))


def face_dust():
    # smudges on cheeks, forehead and chin; the eyes stay clear
    out = ""
    for (x, y, r, s) in ((30, 104, 17, 1), (101, 104, 17, 2), (66, 28, 18, 3), (66, 138, 11, 4),
                         (18, 60, 8, 5), (116, 50, 9, 6)):
        out += smudge(x, y, r, s)
    return out


_fd = c.Rig(*CS_FACE)
_fd.add("dust", "root", (82, 0), (0.5, 0), (130, 154))
BOOK.add("CS_Face_Dust.png", 130, 154, face_dust)


def tail_dust():
    x0, y0 = CS.origin("tail")
    ax, ay = CS.pt("root", (86, 65))
    out = ""
    spots = [(ax - 12, ay + 20, 16), (ax - 30, ay + 70, 14), (ax - 10, ay + 110, 18), (ax - 45, ay + 150, 12),
             (ax - 36, ay + 190, 15), (ax - 60, ay + 236, 12), (ax - 20, ay + 240, 10)]
    for i, (x, y, r) in enumerate(spots):
        out += smudge(x, y, r, 20 + i)
    return out


BOOK.part("CS_Tail_Dust.png", CS, "tail", tail_dust)


def leg_dust():
    out = ""
    for i, (x, y, r) in enumerate([(52, 90, 14), (98, 104, 13), (54, 154, 12), (100, 170, 13), (50, 188, 9),
                                   (96, 76, 10)]):
        out += smudge(x, y, r, 40 + i, color="#9a7b52")
    return out


BOOK.add("MH_T3_Dust.png", 150, 470, leg_dust)


def flake(seed, color, dark, size=50):
    # a fluffy dust bunny with a few specks
    h = size / 2
    # its bumps (up to 1.3 times the radius) and outline stay inside the picture
    out = c.path(c.blob_path(h, h, h * 0.72, 12, seed, 0.3), color, stroke=dark, sw=2)
    rnd = c.Lcg(seed)
    for _ in range(5):
        out += c.circle(rnd.uniform(h * 0.62, h * 1.38), rnd.uniform(h * 0.62, h * 1.38), rnd.uniform(1.5, 3.2),
                        dark, sw=0)
    return out


for _i in range(1, 6):
    BOOK.add("CS_T1_Dust_%d.png" % _i, 50, 50, (lambda i=_i: flake(i, "#b8ab98", "#7d6f5c")))
    BOOK.add("CS_T3_Dust_%d.png" % _i, 64, 54,
             (lambda i=_i: smudge(32, 27, 20, 60 + i)))  # its bumps stay inside the picture
    BOOK.add("MH_T2_Dust_%d.png" % _i, 46, 46, (lambda i=_i: flake(80 + i, "#e8d3a0", "#b89a5c", 46)))


def spot(i):
    # a red itchy spot
    out = c.circle(20, 20, 15, "#ff8c8c", sw=0, opacity=0.6)
    out += c.circle(20, 20, 9, "#e8505a", sw=0, opacity=0.9)
    out += c.circle(17, 17, 3, "#ffffff", sw=0, opacity=0.5)
    return out


for _i in range(1, 6):
    BOOK.add("MH_T4_Dust_%d.png" % _i, 40, 40, (lambda i=_i: spot(i)))


def cream():
    d = "M6,38 C2,28 12,22 18,24 C16,12 30,6 36,14 C42,6 54,14 50,24 C56,24 58,34 52,40 Z"
    out = c.path(d, "#ffffff", stroke="#c8d8ee", sw=2.5)
    out += c.path("M22,22 q6,-8 12,0", "none", stroke="#dde8f6", sw=2)
    return out


BOOK.add("MH_Cream.png", 58, 44, cream)
