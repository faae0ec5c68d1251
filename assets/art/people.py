"""The prince and the human mermaid of levels 6 to 8 (MM_, DS_, KS_) and the
title screen's group picture (Main_)."""

import math

import common as c
import _people as p
import _prince as pr
import _young_mermaid as ym
import _nimo as n
import fish as f
import mermaids as m

BOOK = c.Book()

COAT, COAT_DARK = c.PRINCE_COAT, c.PRINCE_COAT_DARK
GOWN, GOWN_DARK = "#ff8fc7", "#d45a98"
TROUSERS = "#f4f0ff"
BOOT = "#8a5a32"


def prince_face(name_prefix, w, h, crown=True):
    """His face, lids and lips at one picture size, from his sheet (he always
    wears his crown)."""
    del crown
    g = p.FaceGeo(w, h, eye_r=0.075)
    BOOK.add(name_prefix + "Face.png", w, h, lambda: pr.face(g))
    BOOK.add(name_prefix + "Close.png", w, h, lambda: pr.closed(g))
    for f in (1, 2, 3):
        BOOK.add(name_prefix + "Lips_%d.png" % f, w, h, (lambda f=f: pr.lips(g, f)))
    return g


def girl_face(name_prefix, w, h, hair_length=None, eyes=True, extra_lips=(), geo=None):
    """The heroine's face as a human girl at one picture size, from her
    sheet. With `hair_length` her hair (and clip) is part of the face picture,
    her ear under it, and so are her open eyes (eyes=False: no separate eyes
    picture)."""
    g = geo or p.FaceGeo(w, h)

    def under():
        out = ym.face(g)
        if hair_length:
            out += ym.human_ear(g, ym.hair_for(g, hair_length))
        return out

    def face():
        return under() + ("" if eyes else ym.eyes(g))
    BOOK.add(name_prefix + "Face.png", w, h, face)
    if eyes:
        BOOK.add(name_prefix + "Eyes.png", w, h, lambda: ym.eyes(g))
    BOOK.add(name_prefix + "Close.png", w, h, lambda: ym.closed(g, under()))
    for f in (1, 2, 3) + tuple(extra_lips):
        BOOK.add(name_prefix + "Lips_%d.png" % f, w, h, (lambda f=f: ym.lips(g, f)))
    return g


def gown_torso(w, g, neck_x, shoulder_y, shoulder_l, shoulder_r, waist_y, bottom, pivots=()):
    """Her neck, shoulders and bodice as one outlined figure: the skin above
    the neckline, the gown's bodice below it."""
    kw = dict(neck_top=shoulder_y - 50, shoulder_y=shoulder_y, shoulder_l=shoulder_l, shoulder_r=shoulder_r,
              waist_y=waist_y, hip_y=bottom - 20, bottom=bottom, navel=False)
    skin = ym.torso(w, g, neck_x, pivots=pivots, **kw)
    cx = w / 2
    neckline = "M-10,%s Q%s,%s %s,%s L%s,%s L-10,%s Z" % tuple(c.fmt(v) for v in (
        shoulder_y + 6, cx, shoulder_y + 40, w + 10, shoulder_y + 6, w + 10, bottom + 20, bottom + 20))
    bodice = p.torso(w, neck_x, ym.GOWN, neck_w=ym.head_width(g) * ym.NECK, **kw)
    out = skin + '<defs><clipPath id="bodice"><path d="%s"/></clipPath></defs>' % neckline
    out += '<g clip-path="url(#bodice)">%s</g>' % bodice
    out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        shoulder_l + 14, shoulder_y + 14, cx, shoulder_y + 44, shoulder_r - 14, shoulder_y + 14)),
        "none", stroke="#ffffff", sw=4)
    for x, y, width in pivots:
        out += p.joint_disc(x, y, width, ym.SKIN)
    return out


# ---------------------------------------------------------------- level 6: Meet_Man
MM1 = prince_face("MM_C1_", 120, 140)
MM_UPPER, MM_FORE, MM_HAND = (pr.head_width(MM1) * k for k in (pr.UPPER_ARM, pr.FOREARM, pr.HAND_R))
MM_LEG = pr.head_width(MM1) * pr.LEG


# his head in the body picture's frame: the face picture lies under the
# body's, its chin at the collar (the face's row: (112, 268), anchor (0.5, 0.1))
MM1_HEAD = (112, 290 - 268 + 14 - 140 + MM1.head[1], MM1.head[2], MM1.head[3])
MM1_CHIN = MM1_HEAD[1] + MM1_HEAD[3]


def mm_body():
    out = pr.coat_torso(48, 172, 44, 236, 112, chin=MM1_CHIN, head=MM1_HEAD)
    # his left arm reaches down past the coat's edge, the hand on his knee
    out += pr.sleeve([(58, 62), (26, 112), (12, 146)], (MM_UPPER / 2, MM_FORE / 2, MM_FORE * 0.42), MM_HAND,
                     (12, 156))
    out += pr.epaulette(58, 52) + pr.epaulette(166, 52)
    return out


BOOK.add("MM_C1_Body.png", 200, 290, mm_body)
MM1_ARM = p.arm_placement((200, 290), False, [((130, 209), (0.6, 0.8)), ((23, 18), (0.8, 0.9))],
                          [(60, 110), (70, 80)], (18, 58), (MM_UPPER / 2, MM_FORE / 2, MM_FORE * 0.42))
BOOK.add("MM_C1_RSolder.png", 60, 110, lambda: pr.sleeve_piece(MM1_ARM, 0))
BOOK.add("MM_C1_RHand.png", 70, 80, lambda: pr.sleeve_piece(MM1_ARM, 1, MM_HAND, (16, 62)))


# His legs after he wakes: he sits on the sand beside her, a little behind
# her skirt, knees drawn up toward her and shins straight down to the sand,
# his near hand resting on his knee. The thighs and shins are one picture
# (the legs' row); each boot is the picture of its own row (the far boot
# stays, the near one taps: it sways about a pivot far to the left, so it
# slides up and down a little under the trouser hem). Where his legs pass
# behind her skirt they do not show.
MM_LEGS = c.Rig(200, 290)
MM_LEGS.add("lleg", "root", (-290, 65), (0.5, 0.8), (680, 110))
MM_LEGS.add("rleg", "root", (-290, 60), (0.5, 0.8), (680, 110))
MM_LEGS.add("leg", "root", (40, 65), (0.8, 0.5), (410, 160))
# hip, knee, ankle of each leg (holder frame, SVG)
FAR_LEG = p.Chain([(106, 226), (22, 166), (12, 270)], (MM_LEG * 0.66, MM_LEG * 0.56, MM_LEG * 0.46))
NEAR_LEG = p.Chain([(90, 234), (-6, 180), (-14, 282)], (MM_LEG * 0.68, MM_LEG * 0.58, MM_LEG * 0.48))
# her skirt (MM_C2_Dress.png) in his holder's frame: her holder's lower-left
# corner is 200 left of and 15 below his, the skirt 2 right of and 10 above hers
SKIRT = ("M60,4 Q95,-4 130,4 L184,196 Q95,218 6,196 Z", (2 - 200, 290 - 210 - (10 - 15)))


def behind_skirt(key, content):
    """`content` in part `key`'s rectangle, left out where her skirt is."""
    x0, y0, w, h = MM_LEGS.rects[key]
    d, (sx, sy) = SKIRT
    mid = "skirt_" + key
    mask = ('<defs><mask id="%s" maskUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">'
            '<rect x="%s" y="%s" width="%s" height="%s" fill="#ffffff"/>'
            '<path d="%s" transform="translate(%s,%s)" fill="#000000" stroke="#000000" stroke-width="4"/>'
            '</mask></defs>') % tuple(c.fmt(v) if not isinstance(v, str) else v for v in (
                mid, x0, y0, w, h, x0, y0, w, h, d, sx, sy))
    return mask + '<g mask="url(#%s)">%s</g>' % (mid, content)


def mm_legs():
    legs = ""
    for leg, colour, dark in ((FAR_LEG, pr.TROUSERS_DARK, "#1c2752"), (NEAR_LEG, pr.TROUSERS, pr.TROUSERS_DARK)):
        legs += pr.trouser_chain(leg, colour, dark)
    return behind_skirt("leg", legs)


def mm_boot(leg):
    return behind_skirt("lleg" if leg is FAR_LEG else "rleg",
                        pr.boot_on(leg.pts[2], leg.radii[2] * 2.1, toe=-1, shaft=28))


BOOK.part("MM_C1_Leg.png", MM_LEGS, "leg", mm_legs)
BOOK.part("MM_C1_LLeg.png", MM_LEGS, "lleg", lambda: mm_boot(FAR_LEG))
BOOK.part("MM_C1_RLeg.png", MM_LEGS, "rleg", lambda: mm_boot(NEAR_LEG))


# Where his mouth is on the sleeping picture (SVG): under the breathing mask
# that the child puts in place at design (692, 268) (the mask's cup is at the
# bottom of its picture).
SLEEP_MOUTH = (576, 80)


def sleeping_prince():
    """The prince asleep on his back on the sand, head on the right, face up."""
    out = ""
    # legs to the left, boots toes up
    for y, col in ((112, pr.TROUSERS_DARK), (134, pr.TROUSERS)):
        leg = pr.trouser_leg((330, y), (70, y + 4), 34, 30)
        out += leg if col == pr.TROUSERS else leg.replace(pr.TROUSERS, pr.TROUSERS_DARK)
        out += p.shapes_svg([("path", "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (56, y - 14, 82, y - 14, 82, y + 20, 56,
                                                                           y + 20)),
                             ("ellipse", (50, y - 12), 14, 26)], pr.BOOT)
        out += c.rect(78, y - 17, 10, 40, pr.BOOT_DARK, rx=3, stroke=c.OUTLINE, sw=2.5)
    # coat, sash, buttons
    out += c.path("M300,84 Q440,60 560,74 Q590,120 566,172 Q440,186 300,170 Z", pr.COAT, stroke=c.OUTLINE, sw=3)
    out += c.path("M330,166 L540,82", "none", stroke=pr.SASH, sw=10, opacity=0.9)
    out += c.rect(320, 84, 18, 86, pr.GOLD, rx=6, stroke=c.OUTLINE, sw=2.5)
    for k in range(4):
        out += c.circle(380 + k * 40, 96, 5, pr.GOLD, stroke=c.OUTLINE, sw=2)
    out += pr.epaulette(548, 84, 0.8)
    # his arm along his side, hand on the sand
    out += p.shapes_svg(p.capsule_shapes((520, 150), 13, (420, 162), 11), pr.COAT)
    out += pr.hand(410, 163, 11)
    out += c.path("M552,66 L582,98 L552,120 Z", "#ffffff", stroke=c.OUTLINE, sw=3)
    # head, face up, eyes closed, crown slipped to the back of his head
    hx, hy, hr = 594, 60, 42
    mx, my = SLEEP_MOUTH
    out += p.crown(hx + 34, hy - 8, 34, 18).replace("<path", '<path transform="rotate(62 %d %d)"' % (hx + 34, hy - 8), 1)
    out += c.circle(hx, hy, hr, pr.SKIN, stroke=c.OUTLINE, sw=3)
    out += c.path("M%d,%d C%d,%d %d,%d %d,%d C%d,%d %d,%d %d,%d Z" % (
        hx - 8, hy - hr + 2, hx + 30, hy - hr - 4, hx + hr + 10, hy, hx + hr - 4, hy + 30,
        hx + 26, hy + 10, hx + 20, hy - 20, hx - 8, hy - hr + 2), pr.HAIR, stroke=c.OUTLINE, sw=3)
    for ex, ey in ((mx - 14, my - 30), (mx + 14, my - 36)):
        out += c.path("M%d,%d q8,8 16,0" % (ex - 8, ey), "none", stroke=c.OUTLINE, sw=3)
        out += c.path("M%d,%d q8,-6 16,-2" % (ex - 8, ey - 12), "none", stroke=pr.HAIR_DARK, sw=3)
    out += c.path("M%d,%d q3,3 6,0" % (mx + 2, my - 14), "none", stroke=c.SKIN_LINE, sw=2.5)
    out += c.path("M%d,%d q8,5 16,-2" % (mx - 8, my), "none", stroke=pr.LIPS, sw=3)
    out += c.ellipse(mx - 22, my - 12, 8, 5, c.CHEEK, sw=0, opacity=0.6)
    # sleep bubbles
    out += c.text(520, 40, "z", 22, "#ffffff", stroke=c.OUTLINE, sw=4) + c.text(500, 22, "z", 16, "#ffffff",
                                                                               stroke=c.OUTLINE, sw=3)
    return out


BOOK.add("MM_C1_Sleep_Body.png", 660, 200, sleeping_prince)

MM2 = girl_face("MM_C2_", 92, 120)


def mm2_body():
    out = gown_torso(200, MM2, 99, 80, 58, 144, 150, 214)
    out += c.ellipse(78, 412, 22, 10, c.SKIN, stroke=c.OUTLINE, sw=2.5)
    out += c.ellipse(124, 412, 22, 10, c.SKIN, stroke=c.OUTLINE, sw=2.5)
    return out


BOOK.add("MM_C2_Body.png", 200, 420, mm2_body)
BOOK.add("MM_C2_Dress.png", 190, 210, lambda: (
    c.path("M60,4 Q95,-4 130,4 L184,196 Q95,218 6,196 Z", GOWN, stroke=c.OUTLINE, sw=3) +
    c.path("M30,150 Q95,175 160,150", "none", stroke="#ffffff", sw=3, opacity=0.8) +
    c.path("M62,8 L40,190 M128,8 L150,190", "none", stroke=GOWN_DARK, sw=2.5) +
    "".join(c.circle(40 + k * 28, 196, 5, "#ffffff", sw=0) for k in range(5))))
_mmh = c.Rig(92, 120)
_mmh.add("hair", "root", (46, 121), (0.5, 0.9), (130, 230))
def mm2_hair():
    return ym.hair(MM2.head[0], 4, MM2.head[2], MM2.head[3], 200, 38)


BOOK.part("MM_C2_Hair.png", _mmh, "hair", mm2_hair)
# her ear lies over the face's hair picture: it draws the hair again over itself
BOOK.add("MM_C2_Ear.png", 92, 120, lambda: ym.human_ear(MM2, mm2_hair()))
# Her arms as a human girl (level 6; the title's group wears the same
# pictures with the same joints). Their widths are her sheet's, for a head
# between level 6's and the title's (the two scenes share the pictures).
MM2_ARM_HEAD = 90.0
MM2_RADII = ym.arm_radii(MM2_ARM_HEAD)
MM2_LEFT = p.arm_placement((200, 420), False, [((140, 330), (0.25, 0.9)), ((63, 12), (0.27, 0.9)),
                                               ((70, 13), (0.25, 0.9))], [(84, 100), (90, 80), (36, 36)], (19, 20),
                           MM2_RADII)
MM2_RIGHT = p.arm_placement((200, 420), False, [((63, 333), (0.8, 0.9)), ((22, 16), (0.8, 0.9)),
                                                ((11, 12), (0.9, 0.9))], [(80, 100), (70, 80), (36, 36)], (17, 20),
                            MM2_RADII, nudge={0: (0, 4)})  # its shoulder's round top fits under the picture's top
# She keeps her gold bands as a girl: each lies round its joint where both
# pictures of the joint draw it, the child's copy over the parent's, so
# wherever one picture's edge cuts the band the other's copy goes on.
JOINT_NAMES = (None, "elbow", "wrist")
BAND_MARGIN = 2.75  # its outline's half width and a little more, kept inside the pictures


def _inside(rect, q):
    x0, y0, w, h = rect
    return x0 + BAND_MARGIN <= q[0] <= x0 + w - BAND_MARGIN and y0 + BAND_MARGIN <= q[1] <= y0 + h - BAND_MARGIN


def band_fit(pts, radii, j, hw, rects):
    """Where the band at joint j of a limb through `pts` (radii `radii`)
    lies and how wide it is: on the joint, or slid along the limb just as
    far as it takes for the whole band to lie on the pictures `rects` (in
    the same frame), and as wide as her sheet makes it or, where they leave
    less room, narrower. None where no band fits."""
    (x, y), (tx, ty) = pts[j], pts[j + 1]
    n = math.hypot(tx - x, ty - y)
    r = radii[j]
    half_len, half_w = ym.joint_band_size(hw, r)
    for narrower in range(10):
        hw_ = r + (half_w - r) * (1 - narrower * 0.1)
        for step in range(25):
            s = (step + 1) // 2 * 0.25 * (1 if step % 2 else -1)
            centre = (x + (tx - x) * s / n, y + (ty - y) * s / n)
            a, b, cc, d = ym.round_corners(centre, (tx, ty), half_len, hw_)
            edge = [(p0[0] + (p1[0] - p0[0]) * t / 8, p0[1] + (p1[1] - p0[1]) * t / 8)
                    for p0, p1 in ((a, b), (b, cc), (cc, d), (d, a)) for t in range(8)]
            if all(any(_inside(rect, q) for rect in rects) for q in edge):
                return centre, hw_
    return None


def fitted_band(pts, radii, j, hw, rects, which, to_pic=lambda q: q):
    """Her band at joint j (her `which`) where band_fit puts it, drawn in
    the frame `to_pic` maps to; nothing where no band fits."""
    fit = band_fit(pts, radii, j, hw, rects)
    if fit is None:
        return ""
    centre, half_w = fit
    return ym.band_round(to_pic(centre), to_pic(pts[j + 1]), ym.joint_band_size(hw, 0)[0], half_w, ym.BEADS[which])


def joint_bands(pl, k, hw):
    """The bands at the joints piece k shares: the one it hangs from (at
    its top) and the one its child hangs from, in picture k's frame. Each
    has room on the joint's two pictures."""
    out = ""
    for j in (k, k + 1):
        if 1 <= j < len(pl.chain.pts) - 1:
            band = fitted_band(pl.chain.pts, pl.chain.radii, j, hw, [pl.rects[j], pl.rects[j - 1]], JOINT_NAMES[j],
                               lambda q: pl.to_pic(k, q))
            assert band, "no room for her band at joint %d" % j
            out += band
    return out


for _name, _pl, _k, _side in (("LSolder", MM2_LEFT, 0, None), ("LHand", MM2_LEFT, 1, None),
                              ("LFinger", MM2_LEFT, 2, 1), ("RSolder", MM2_RIGHT, 0, None),
                              ("RHand", MM2_RIGHT, 1, None), ("RFinger", MM2_RIGHT, 2, -1)):
    _w, _h = (int(round(v)) for v in _pl.rects[_k][2:])
    BOOK.add("MM_C2_%s.png" % _name, _w, _h,
             (lambda pl=_pl, k=_k, side=_side: p.shared_limb_piece([pl], k, c.SKIN, hand_side=side) +
              joint_bands(pl, k, MM2_ARM_HEAD)))


# ---------------------------------------------------------------- level 7: Dinner_Screen
DS1 = prince_face("DS_C1_", 120, 150)
def resting_arms(shoulders, elbows, hands, width, sleeve, hand_r, thumbs=False):
    """Arms bent at the elbow with the hands resting on the table (`thumbs`:
    his hands, from his sheet, each with its thumb up)."""
    out = ""
    for i, (s_, e, h) in enumerate(zip(shoulders, elbows, hands)):
        # one outlined figure from shoulder to wrist (no seam at the elbow), the hand over its end
        out += p.whole_limb([s_, e, h], (width / 2, width * 0.46, width * 0.4), sleeve)
        if thumbs:
            out += pr.hand(h[0], h[1], hand_r, (h[0] - e[0], h[1] - e[1]), 1 if i == 0 else -1)
        else:
            out += c.circle(h[0], h[1], hand_r, c.SKIN, stroke=c.OUTLINE, sw=2.5)
    return out


DS1_CHIN = 450 - 390 + 15 - 150 + DS1.head[1] + DS1.head[3]  # the face's row: (208, 390), anchor (0.5, 0.1)
BOOK.add("DS_C1_Body.png", 412, 450, lambda: (
    pr.coat_torso(140, 276, 88, 420, 208, chin=DS1_CHIN, neck_w=17) +
    resting_arms(((150, 110), (266, 110)), ((104, 232), (312, 232)), ((176, 292), (240, 292)), 30, COAT, 15, thumbs=True) +
    pr.epaulette(150, 96) + pr.epaulette(266, 96)))
DS2 = girl_face("DS_C2_", 108, 150)
# her arms resting on the table: shoulders, elbows, hands; the arm's width
# at the shoulder and the hand's radius
DS2_ARMS = (((104, 124), (176, 124)), ((74, 226), (206, 226)), ((122, 290), (158, 290)))
DS2_ARM_W, DS2_HAND_R = 22, 12
DS2_SIZE = (316, 418)


def ds2_bands():
    """Her bands at the elbows and, just above the hands, the wrists."""
    out = ""
    for s_, e, h in zip(*DS2_ARMS):
        d = math.hypot(h[0] - e[0], h[1] - e[1])
        back = DS2_HAND_R + 2  # the wrist: just above where the hand covers the forearm
        wrist = (h[0] + (e[0] - h[0]) * back / d, h[1] + (e[1] - h[1]) * back / d)
        pts = [s_, e, wrist, h]
        radii = (DS2_ARM_W / 2, DS2_ARM_W * 0.46, DS2_ARM_W * 0.4, DS2_ARM_W * 0.4)
        for j in (1, 2):
            out += fitted_band(pts, radii, j, ym.head_width(DS2), [(0, 0) + DS2_SIZE], JOINT_NAMES[j])
    return out


BOOK.add("DS_C2_Body.png", *DS2_SIZE, lambda: (
    c.rect(129, 66, 22, 40, c.SKIN, stroke=c.OUTLINE, sw=3) +
    c.path("M98,110 Q140,94 182,110 L176,410 Q140,424 104,410 Z", GOWN, stroke=c.OUTLINE, sw=3) +
    c.path("M116,110 Q140,134 164,110", "none", stroke="#ffffff", sw=4) +
    c.ellipse(98, 116, 18, 12, "#ffffff", stroke=GOWN_DARK, sw=2) + c.ellipse(182, 116, 18, 12, "#ffffff",
                                                                          stroke=GOWN_DARK, sw=2) +
    resting_arms(*DS2_ARMS, DS2_ARM_W, c.SKIN, DS2_HAND_R) + ds2_bands()))
_dsh = c.Rig(108, 150)
_dsh.add("hair", "root", (54, 140), (0.5, 0.9), (150, 260))
def ds2_hair():
    return ym.hair(DS2.head[0], 8, DS2.head[2], DS2.head[3], 235, 48)


BOOK.part("DS_C2_Hair.png", _dsh, "hair", ds2_hair)
BOOK.add("DS_C2_Ear.png", 108, 150, lambda: ym.human_ear(DS2, ds2_hair()))


# ---------------------------------------------------------------- level 8: Kiss_Screen
KS1 = prince_face("KS_C1_", 130, 150)


KS_UPPER, KS_FORE, KS_HAND = (pr.head_width(KS1) * k for k in (pr.UPPER_ARM, pr.FOREARM, pr.HAND_R))
KS_LEG = pr.head_width(KS1) * pr.LEG


# his head in the body picture's frame (the face's row: (80, 595), anchor (0.5, 0.1))
KS1_HEAD = (80, 610 - 595 + 15 - 150 + KS1.head[1], KS1.head[2], KS1.head[3])


def ks_prince():
    out = ""
    for x in (62, 112):  # legs, standing, boots at the bottom of the picture
        out += pr.trouser_leg((x, 300), (x, 540), KS_LEG * 1.1, KS_LEG)
        out += pr.boot((x, 540), (x, 584), KS_LEG, toe=-1)
    out += pr.coat_torso(26, 156, 50, 320, 80, chin=KS1_HEAD[1] + KS1_HEAD[3], head=KS1_HEAD)
    # his left arm hangs at his side, in front of the coat's edge
    out += pr.sleeve([(34, 74), (18, 178), (24, 284)], (KS_UPPER / 2, KS_FORE / 2, KS_FORE * 0.42), KS_HAND,
                     (25, 296))
    out += pr.epaulette(36, 58) + pr.epaulette(150, 58)
    return out


BOOK.add("KS_C1_Body.png", 180, 610, ks_prince)
KS1_ARM = p.arm_placement((180, 610), False, [((135, 530), (0.5, 0.9)), ((58, 45), (0.8, 0.9))],
                          [(60, 170), (70, 120)], (20, 96), (KS_UPPER / 2, KS_FORE / 2, KS_FORE * 0.42),
                          nudge={1: (-9, 8)})  # the elbow's pivot is on the upper arm's edge
BOOK.add("KS_C1_Sholder.png", 60, 170, lambda: pr.sleeve_piece(KS1_ARM, 0))
BOOK.add("KS_C1_Hand.png", 70, 120, lambda: pr.sleeve_piece(KS1_ARM, 1, KS_HAND, (18, 100)))

# Her face picture is taller than her head so her long hair can fall over
# her shoulders; the head sits in its upper part, the chin at the anchor.
KS2_SIZE = (150, 260)
KS2 = girl_face("KS_C2_", KS2_SIZE[0], KS2_SIZE[1], hair_length=205, eyes=False, extra_lips=(4, 5),
                geo=p.FaceGeo(KS2_SIZE[0], KS2_SIZE[1], eye_dx=0.15, eye_y=0.49, eye_r=0.075, mouth_y=0.595,
                              head_ry=0.215, head_cy=0.46, head_rx=0.37, cx=0.53, cheek_y=0.56, mouth_w=0.17))


KS2_UPPER = ym.arm_widths(KS2)[0]
KS2_RADII = ym.arm_radii(ym.head_width(KS2))
# her arms, whole, each in its own picture's frame: shoulder, elbow, wrist,
# fist (the left hanging by her side in the body picture, its top under the
# shoulder; the right hanging or reaching out to him, its shoulder drawn a
# little inside the pictures' corner at the pivot, so its round top lies in
# her shoulder and not beside it)
KS2_LEFT_ARM = [(188, 98), (204, 250), (192, 334), (190, 346)]
KS2_HAND_1 = [(18, 24), (44, 104), (60, 166), (64, 176)]
KS2_HAND_2 = [(18, 40), (80, 40), (148, 32), (160, 30)]


def ks2_arm(pts, size, hand_side):
    """One of her arms drawn whole, with her bands at its elbow and wrist
    (where the picture has room for them)."""
    out = p.whole_limb(pts, KS2_RADII, c.SKIN, hand_side=hand_side)
    for j in (1, 2):
        out += fitted_band(pts, KS2_RADII, j, ym.head_width(KS2), [(0, 0) + size], JOINT_NAMES[j])
    return out


def ks_mermaid():
    # her left arm (on our right) hangs by her side, behind the skirt's edge
    out = ks2_arm(KS2_LEFT_ARM, (220, 580), 1)
    out += c.path("M126,196 Q158,186 190,196 C200,300 214,450 214,560 Q120,590 20,560 C40,450 100,300 126,196 Z",
                  GOWN, stroke=c.OUTLINE, sw=3)
    out += gown_torso(316, KS2, 158, 86, 102, 214, 170, 214, pivots=[])
    out += c.path("M40,470 Q120,500 206,470", "none", stroke="#ffffff", sw=4, opacity=0.8)
    for k in range(7):
        out += c.circle(40 + k * 28, 560, 6, "#ffffff", sw=0)
    # a soft fold down the skirt, inside its edge
    out += c.path("M140,236 Q126,380 110,540", "none", stroke=GOWN_DARK, sw=2.5, opacity=0.6)
    return out


BOOK.add("KS_C2_Body.png", 220, 580, ks_mermaid)
# her right arm, whole: hanging (anchor (0, 1)) and reaching out to him (anchor (0, 0.8))
def ks_hanging():
    """Her arm hanging by her side, its top going in under her shoulder: the
    body as its picture draws it (the pivot at (95, 80) there, (0, 0) here)
    laid over the arm's round top."""
    x, y = KS2_HAND_1[0]
    r = KS2_RADII[0] + p.LINE + 2
    return ks2_arm(KS2_HAND_1, (90, 200), -1) + (
        '<defs><clipPath id="kshoulder"><circle cx="%s" cy="%s" r="%s"/></clipPath></defs>'
        '<g clip-path="url(#kshoulder)"><g transform="translate(-95,-80)">%s</g></g>') % (
        c.fmt(x), c.fmt(y), c.fmt(r), ks_mermaid())


BOOK.add("KS_C2_Hand_1.png", 90, 200, ks_hanging)
def ks_reach():
    """Her arm reaching out to him: it goes behind her, so the picture lays
    her own body (as the body picture draws it, the pivot at (95, 80) there
    and (0, 16) here) over the arm, and only the forearm and the hand on his
    collar show beyond her side."""
    return ks2_arm(KS2_HAND_2, (180, 80), 1) + '<g transform="translate(-95,-64)">%s</g>' % ks_mermaid()


BOOK.add("KS_C2_Hand_2.png", 180, 80, ks_reach)


# ---------------------------------------------------------------- title screen group
MC_W, MC_H = 640, 520
HEAD = (265, 92, 52)  # the mermaid's head on the group picture (SVG)


# Nimo beside her: level 1's fish at 0.78 of his size there (his nose by
# her hand, his tail inside the picture), drawn from the same fins
NIMO_K = 0.78
NIMO_AT = (452, 250)  # where level 1's nose and centre line (174, 136) fall


def nimo_pt(q):
    return (NIMO_AT[0] + (q[0] - f.G.x0) * NIMO_K, NIMO_AT[1] + (q[1] - f.G.cy) * NIMO_K)


NIMO = n.Geo(NIMO_AT[0], nimo_pt((f.G.x1, 0))[0], NIMO_AT[1], f.G.ry * NIMO_K)
FISH_EYE = NIMO.eye()[:2]


def nimo_fins(*fins):
    """Level 1's fins (outline and rays, in his holder's frame) where they
    sit on the title's Nimo."""
    x, y = nimo_pt((0, 0))
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (
        c.fmt(x), c.fmt(y), c.fmt(NIMO_K), "".join(f.fin_svg(d, rays) for d, rays in fins))


def title_rock():
    """The rock they sit on, with its peak where the second tree grows, in
    the group picture's frame. It is drawn in the title's background, not in
    the group picture, so the arm behind her (between the picture's two
    copies) is not hidden by it."""
    out = c.path("M110,520 C100,360 180,200 260,120 C290,40 300,8 320,6 C350,8 380,60 420,150 "
                 "C520,220 620,330 630,520 Z", "#8fb0c8", stroke="#5f7f99", sw=4)
    out += c.ellipse(230, 300, 60, 24, "#ffffff", sw=0, opacity=0.2)
    out += c.path("M120,470 Q330,420 620,470 L630,520 L110,520 Z", "#7a9ab4", stroke="#5f7f99", sw=3)
    return out


def main_torso(g):
    return ym.torso(530, g, 265, neck_top=118, shoulder_y=166, shoulder_l=226, shoulder_r=304, waist_y=238,
                    hip_y=280, bottom=300)


def main_char():
    out = ""
    # mermaid: tail curling along the rock, torso, head and hair
    out += p.fish_tail((262, 300), (420, 470), 70, ym.TAIL, ym.TAIL_DARK, curl=-1)
    hx, hy, hr = HEAD
    g = p.FaceGeo(hr * 2.3, hr * 2.75)
    off = (hx - g.head[0], hy - g.head[1])
    out += main_torso(g)
    out += p.shell_top(265, 216, ym.TOP, 0.9)
    out += c.group(m.waist_wrap(96, 50, ym.WRAP, ym.WRAP_DARK, ym.WRAP_FLOWER), transform="translate(216,276)")
    out += '<g transform="translate(%s,%s)">' % (c.fmt(off[0]), c.fmt(off[1]))
    out += ym.face(g)
    out += ym.hair_for(g, 200)
    out += ym.fin_ear_in_face(g, g.head[0] - g.head[2] * 1.1, ym.hair_for(g, 200))
    out += ym.lips(g, 5)
    out += "</g>"
    # Nimo beside her: back fin and tail behind his body, side fin over it
    x_end, half, y_end, root = f.STALK
    out += nimo_fins((f.BACK_FIN, f.BACK_RAYS), (f.TAIL_FIN, f.TAIL_RAYS))
    out += n.body(NIMO, eye=False, stalk=(nimo_pt((x_end, 0))[0], half * NIMO_K, nimo_pt((0, y_end))[1], root))
    out += nimo_fins((f.SIDE_FIN, f.SIDE_RAYS))
    x, y = NIMO.mouth()
    out += c.path("M%s,%s q8,8 16,0" % (c.fmt(x), c.fmt(y)), "none", stroke=c.MOUTH, sw=3)
    return out, g, off


def main_char_picture():
    return main_char()[0]


# Her right arm (the level-6 girl's pictures) hangs from (230, 341) on the
# group picture, as from (63, 333) on her level-6 body: its shoulder's round
# top in the group's frame (SVG).
TITLE_ARM_TOP = (MM2_RIGHT.chain.pts[0][0] + (230 - 63), MM2_RIGHT.chain.pts[0][1] + (520 - 341) - (420 - 333))


def shoulder_cover(g, off):
    """What the group picture shows round her right shoulder's pivot (her
    torso and the lock over it), laid over the arm's round top so it goes
    in under her hair and shoulder and does not stand out beside them."""
    x, y = TITLE_ARM_TOP
    r = MM2_RADII[0] + p.LINE + 1.5
    body = main_torso(g) + p.shell_top(265, 216, ym.TOP, 0.9) + '<g transform="translate(%s,%s)">%s</g>' % (c.fmt(off[0]), c.fmt(off[1]),
                                                                       ym.hair_for(g, 200))
    return ('<defs><clipPath id="rshoulder"><circle cx="%s" cy="%s" r="%s"/></clipPath></defs>'
            '<g clip-path="url(#rshoulder)">%s</g>') % (c.fmt(x), c.fmt(y), c.fmt(r), body)


def main_eyes(close_fish=False):
    _, g, off = main_char()
    out = shoulder_cover(g, off)
    out += '<g transform="translate(%s,%s)">%s</g>' % (c.fmt(off[0]), c.fmt(off[1]), ym.eyes(g))
    out += n.closed_eye(NIMO) if close_fish else n.open_eye(NIMO)
    return out


def main_lids():
    # the group picture draws her hair and smile over her face: so does the lid
    _, g, off = main_char()
    return '<g transform="translate(%s,%s)">%s</g>' % (
        c.fmt(off[0]), c.fmt(off[1]), ym.closed(g, ym.face(g) + ym.hair_for(g, 200) + ym.fin_ear_in_face(
            g, g.head[0] - g.head[2] * 1.1, ym.hair_for(g, 200))) + ym.lips(g, 5))


BOOK.add("Main_Char.png", MC_W, MC_H, main_char_picture)
BOOK.add("Main_Eyes.png", MC_W, MC_H, lambda: main_eyes(False))
BOOK.add("Main_Close1.png", MC_W, MC_H, lambda: main_eyes(True))
BOOK.add("Main_Close2.png", MC_W, MC_H, main_lids)
# Nimo's lower fin on the group picture: two pieces that sway, from its root
# up under his belly (the second shoulder's pivot) to its two round tips. Both
# pictures draw the whole fin in the group's frame, each showing what falls
# inside it, so wherever the tip's picture ends the root's shows the same
# fin under it; the fin goes under his belly's outline.
_fin = c.Rig(MC_W, MC_H)
_fin.add("sholder", "root", (505, 230), (0.7, 0.8), (60, 60))
_fin.add("hand", "sholder", (28, 26), (0.8, 0.9), (40, 40))
TITLE_FIN = ("M472,280 C474,300 470,320 463,334 C470,340 478,340 484,333 C487,340 491,344 497,345 "
             "C496,330 502,310 516,280 Z")
TITLE_FIN_RAYS = [((482, 300), (468, 333)), ((490, 302), (486, 332)), ((500, 300), (494, 340))]


def title_fin():
    body = n._outline_path(NIMO)
    mask = ('<defs><mask id="belly" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="#ffffff"/><path d="%s" fill="#000000" stroke="#000000" '
            'stroke-width="%s"/></mask></defs>') % (MC_W, MC_H, MC_W, MC_H, body, n.LINE)
    return mask + '<g mask="url(#belly)">%s</g>' % f.fin_svg(TITLE_FIN, TITLE_FIN_RAYS)


BOOK.part("Main_Sholder2.png", _fin, "sholder", title_fin)
BOOK.part("Main_Hand2.png", _fin, "hand", title_fin)
