"""The prince and the human mermaid of levels 6 to 8 (MM_, DS_, KS_) and the
title screen's group picture (Main_)."""

import common as c
import _people as p
import mermaids as m

BOOK = c.Book()

COAT, COAT_DARK = c.PRINCE_COAT, c.PRINCE_COAT_DARK
GOWN, GOWN_DARK = "#ff8fc7", "#d45a98"
TROUSERS = "#f4f0ff"
BOOT = "#8a5a32"


def prince_face(name_prefix, w, h, crown=False):
    g = p.FaceGeo(w, h, eye_r=0.075)
    # his eyes are part of the face: his blink is a lid picture laid over them
    BOOK.add(name_prefix + "Face.png", w, h, lambda: p.face(g, c.SKIN, neck=False) +
             p.eyes(g, iris="#6b4a2a", lashes=False, brow=c.PRINCE_HAIR_DARK) +
             p.short_hair(g, c.PRINCE_HAIR, c.PRINCE_HAIR_DARK) +
             (p.crown(g.head[0], g.head[1] - g.head[3] * 0.82, w * 0.4, h * 0.16) if crown else ""))
    BOOK.add(name_prefix + "Close.png", w, h, lambda: p.closed_eyes(g, c.SKIN))
    for f in (1, 2, 3):
        BOOK.add(name_prefix + "Lips_%d.png" % f, w, h, (lambda f=f: p.lips(g, f, color="#b0506a")))
    return g


def girl_face(name_prefix, w, h, hair=False, ear=False, eyes=True, extra_lips=(), geo=None):
    g = geo or p.FaceGeo(w, h)

    def face():
        out = p.face(g, c.SKIN, neck=False)
        if hair:
            cx, cy, rx, ry = g.head
            out += p.long_hair(cx, g.head[1] - ry - 6, rx, ry, h * 1.1, c.MERMAID_HAIR, c.MERMAID_HAIR_DARK,
                               g.head[1] - ry * 0.45)
            out += c.circle(cx + rx * 0.7, cy - ry * 0.8, 7, "#ff6fb0", stroke=c.OUTLINE, sw=2)
        return out
    BOOK.add(name_prefix + "Face.png", w, h, face)
    if eyes:
        BOOK.add(name_prefix + "Eyes.png", w, h, lambda: p.eyes(g, iris="#3aa0e0"))
    BOOK.add(name_prefix + "Close.png", w, h, lambda: p.closed_eyes(g, c.SKIN))
    for f in (1, 2, 3) + tuple(extra_lips):
        BOOK.add(name_prefix + "Lips_%d.png" % f, w, h, (lambda f=f: p.lips(g, f)))
    if ear:
        BOOK.add(name_prefix + "Ear.png", w, h, lambda: c.ellipse(g.head[0] + g.head[2] * 0.98, g.head[1] + 4, 7, 11,
                                                                  c.SKIN, stroke=c.OUTLINE, sw=2.5) +
                 c.circle(g.head[0] + g.head[2] * 0.98, g.head[1] + 16, 4, "#7fe0ff", stroke=c.OUTLINE, sw=1.5))
    return g


def coat_torso(x0, x1, top, bottom, neck_x, collar=True, buttons=True):
    pts = (x0, top + 24, x0, top, neck_x - 30, top, neck_x + 30, top, x1, top, x1, top + 24,
           x1 - 6, bottom, (x0 + x1) / 2, bottom + 10, x0 + 6, bottom)
    d = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in pts)
    out = c.path(d, COAT, stroke=c.OUTLINE, sw=3)
    if collar:
        out += c.path("M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
            neck_x - 26, top - 4, neck_x, top + 34, neck_x + 26, top - 4)), "#ffffff", stroke=c.OUTLINE, sw=3)
    if buttons:
        for k in range(4):
            out += c.circle(neck_x, top + 50 + k * 30, 5, c.GOLD, stroke=c.OUTLINE, sw=2)
    out += c.rect(x0 + 4, bottom - 34, x1 - x0 - 8, 14, c.GOLD, rx=6, stroke=c.OUTLINE, sw=2.5)
    return out


def epaulette(x, y):
    return c.ellipse(x, y, 22, 10, c.GOLD, stroke=c.OUTLINE, sw=2.5)


# ---------------------------------------------------------------- level 6: Meet_Man
MM1 = prince_face("MM_C1_", 120, 140)
BOOK.add("MM_C1_Body.png", 200, 290, lambda: (
    c.capsule(60, 60, 34, 200, 26, COAT) + c.circle(34, 204, 12, c.SKIN, stroke=c.OUTLINE, sw=2.5) +
    coat_torso(48, 172, 28, 236, 112) + epaulette(58, 36) + epaulette(166, 36)))
BOOK.add("MM_C1_RSolder.png", 60, 110, lambda: p.limb(60, 110, (0.6, 0.8), (23, 18), 26, COAT, shoulder=True))
BOOK.add("MM_C1_RHand.png", 70, 80, lambda: p.limb(70, 80, (0.8, 0.9), (18, 20), 22, COAT) +
         c.circle(16, 62, 12, c.SKIN, stroke=c.OUTLINE, sw=2.5))
def trouser_legs(w, h):
    # two legs stretched out to the left, the far one a little higher, knees bent a touch
    out = ""
    for dy, col in ((-6, "#e4defa"), (8, TROUSERS)):
        y = h / 2 + dy
        d = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
            w - 10, y - 22, w * 0.6, y - 26, w * 0.42, y - 20, 14, y - 12, 4, y - 2, 14, y + 12,
            w * 0.42, y + 16, w * 0.6, y + 18, w - 10, y + 20, w + 2, y, w - 10, y - 22))
        out += c.path(d, col, stroke=c.OUTLINE, sw=3)
        out += c.path("M%s,%s q6,-6 14,0" % (c.fmt(w * 0.42), c.fmt(y - 18)), "none", stroke="#b8b0d8", sw=2.5)
    return out


BOOK.add("MM_C1_Leg.png", 410, 70, lambda: trouser_legs(410, 70))


def boot(w, h, anchor, color=BOOT):
    ax, ay = anchor[0] * w, (1 - anchor[1]) * h
    out = c.rect(ax - 16, ay - 12, 32, h - ay - 10, TROUSERS, rx=10, stroke=c.OUTLINE, sw=3)
    out += c.path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        ax - 17, ay + 40, ax + 17, ay + 40, ax + 20, h - 20, ax + 16, h - 4, ax - 30, h - 4, ax - 34, h - 14,
        ax - 17, h - 24)), color, stroke=c.OUTLINE, sw=3)
    return out


BOOK.add("MM_C1_LLeg.png", 70, 150, lambda: boot(70, 150, (0.5, 0.8), "#6b4222"))
BOOK.add("MM_C1_RLeg.png", 70, 150, lambda: boot(70, 150, (0.5, 0.8)))


def sleeping_prince():
    out = ""
    # legs to the left, boots up
    out += c.rect(30, 100, 300, 34, TROUSERS, rx=16, stroke=c.OUTLINE, sw=3)
    out += c.rect(30, 130, 300, 34, "#e4defa", rx=16, stroke=c.OUTLINE, sw=3)
    for x, y in ((24, 96), (30, 126)):
        out += c.path("M%s,%s l-4,-40 q10,-10 22,0 l4,44 Z" % (x + 6, y + 36), BOOT, stroke=c.OUTLINE, sw=3)
    # coat
    out += c.path("M300,84 Q440,60 570,78 Q590,120 570,172 Q440,186 300,170 Z", COAT, stroke=c.OUTLINE, sw=3)
    out += c.rect(320, 84, 18, 86, c.GOLD, rx=6, stroke=c.OUTLINE, sw=2.5)
    for k in range(4):
        out += c.circle(380 + k * 40, 90, 5, c.GOLD, stroke=c.OUTLINE, sw=2)
    out += c.capsule(400, 150, 500, 160, 24, COAT) + c.circle(506, 160, 12, c.SKIN, stroke=c.OUTLINE, sw=2.5)
    out += c.path("M560,70 L590,96 L560,120 Z", "#ffffff", stroke=c.OUTLINE, sw=3)
    # head, face up, eyes closed
    out += c.circle(605, 78, 46, c.SKIN, stroke=c.OUTLINE, sw=3)
    out += c.path("M600,34 C640,30 660,60 652,100 C640,84 632,60 600,34 Z", c.PRINCE_HAIR, stroke=c.OUTLINE, sw=3)
    out += c.path("M572,60 q8,8 16,0", "none", stroke=c.OUTLINE, sw=3)
    out += c.path("M602,50 q8,8 16,0", "none", stroke=c.OUTLINE, sw=3)
    out += c.path("M584,96 q10,6 18,-2", "none", stroke="#b0506a", sw=3)
    out += c.ellipse(570, 82, 8, 5, c.CHEEK, sw=0, opacity=0.6)
    # sleep bubbles
    out += c.text(540, 28, "z", 22, "#ffffff", stroke=c.OUTLINE, sw=4) + c.text(520, 12, "z", 16, "#ffffff",
                                                                               stroke=c.OUTLINE, sw=3)
    return out


BOOK.add("MM_C1_Sleep_Body.png", 660, 200, sleeping_prince)

MM2 = girl_face("MM_C2_", 92, 120, ear=True)
BOOK.add("MM_C2_Body.png", 200, 420, lambda: (
    c.rect(88, 40, 22, 44, c.SKIN, stroke=c.OUTLINE, sw=3) +
    c.path("M56,80 Q100,62 146,80 Q150,96 140,112 L136,212 Q100,224 66,212 L62,112 Q52,96 56,80 Z", GOWN,
           stroke=c.OUTLINE, sw=3) +
    c.path("M78,76 Q100,100 124,76", "none", stroke="#ffffff", sw=4) +
    c.path("M70,200 Q100,210 132,200", "none", stroke=GOWN_DARK, sw=3) +
    c.ellipse(78, 412, 22, 10, c.SKIN, stroke=c.OUTLINE, sw=2.5) + c.ellipse(124, 412, 22, 10, c.SKIN,
                                                                             stroke=c.OUTLINE, sw=2.5)))
BOOK.add("MM_C2_Dress.png", 190, 210, lambda: (
    c.path("M60,4 Q95,-4 130,4 L184,196 Q95,218 6,196 Z", GOWN, stroke=c.OUTLINE, sw=3) +
    c.path("M30,150 Q95,175 160,150", "none", stroke="#ffffff", sw=3, opacity=0.8) +
    c.path("M62,8 L40,190 M128,8 L150,190", "none", stroke=GOWN_DARK, sw=2.5) +
    "".join(c.circle(40 + k * 28, 196, 5, "#ffffff", sw=0) for k in range(5))))
_mmh = c.Rig(92, 120)
_mmh.add("hair", "root", (46, 121), (0.5, 0.9), (130, 230))
BOOK.part("MM_C2_Hair.png", _mmh, "hair",
          lambda: p.long_hair(MM2.head[0], 4, MM2.head[2], MM2.head[3], 200, c.MERMAID_HAIR, c.MERMAID_HAIR_DARK, 38))
BOOK.add("MM_C2_LSolder.png", 84, 100, lambda: p.limb(84, 100, (0.25, 0.9), (63, 12), 19, c.SKIN, shoulder=True))
BOOK.add("MM_C2_LHand.png", 90, 80, lambda: p.limb(90, 80, (0.27, 0.9), (70, 13), 17, c.SKIN))
BOOK.add("MM_C2_LFinger.png", 36, 36, lambda: p.mitten(36, 36, (0.25, 0.9), (0.6, 1), 10, c.SKIN))
BOOK.add("MM_C2_RSolder.png", 80, 100, lambda: p.limb(80, 100, (0.8, 0.9), (22, 16), 19, c.SKIN, shoulder=True))
BOOK.add("MM_C2_RHand.png", 70, 80, lambda: p.limb(70, 80, (0.8, 0.9), (11, 12), 17, c.SKIN))
BOOK.add("MM_C2_RFinger.png", 36, 36, lambda: p.mitten(36, 36, (0.9, 0.9), (-0.6, 1), 10, c.SKIN))


# ---------------------------------------------------------------- level 7: Dinner_Screen
DS1 = prince_face("DS_C1_", 120, 150)
def resting_arms(shoulders, elbows, hands, width, sleeve, hand_r):
    """Arms bent at the elbow with the hands resting on the table."""
    out = ""
    for s_, e, h in zip(shoulders, elbows, hands):
        out += c.capsule(s_[0], s_[1], e[0], e[1], width, sleeve)
        out += c.capsule(e[0], e[1], h[0], h[1], width * 0.9, sleeve)
        out += c.circle(e[0], e[1], width / 2, sleeve, sw=0)
        out += c.circle(h[0], h[1], hand_r, c.SKIN, stroke=c.OUTLINE, sw=2.5)
    return out


BOOK.add("DS_C1_Body.png", 412, 450, lambda: (
    coat_torso(140, 276, 74, 420, 208) +
    resting_arms(((150, 110), (266, 110)), ((104, 232), (312, 232)), ((176, 292), (240, 292)), 30, COAT, 15) +
    epaulette(150, 82) + epaulette(266, 82)))
DS2 = girl_face("DS_C2_", 108, 150, ear=True)
BOOK.add("DS_C2_Body.png", 316, 418, lambda: (
    c.rect(129, 66, 22, 40, c.SKIN, stroke=c.OUTLINE, sw=3) +
    c.path("M98,110 Q140,94 182,110 L176,410 Q140,424 104,410 Z", GOWN, stroke=c.OUTLINE, sw=3) +
    c.path("M116,110 Q140,134 164,110", "none", stroke="#ffffff", sw=4) +
    c.ellipse(98, 116, 18, 12, "#ffffff", stroke=GOWN_DARK, sw=2) + c.ellipse(182, 116, 18, 12, "#ffffff",
                                                                          stroke=GOWN_DARK, sw=2) +
    resting_arms(((104, 124), (176, 124)), ((74, 226), (206, 226)), ((122, 290), (158, 290)), 18, c.SKIN, 12)))
_dsh = c.Rig(108, 150)
_dsh.add("hair", "root", (54, 140), (0.5, 0.9), (150, 260))
BOOK.part("DS_C2_Hair.png", _dsh, "hair",
          lambda: p.long_hair(DS2.head[0], 8, DS2.head[2], DS2.head[3], 235, c.MERMAID_HAIR, c.MERMAID_HAIR_DARK, 48)
          + c.circle(DS2.head[0] - DS2.head[2] * 0.7, 30, 8, "#ff6fb0", stroke=c.OUTLINE, sw=2))


# ---------------------------------------------------------------- level 8: Kiss_Screen
KS1 = prince_face("KS_C1_", 130, 150, crown=True)


def ks_prince():
    out = ""
    for x in (62, 112):  # legs
        out += c.rect(x - 20, 290, 40, 280, TROUSERS, rx=14, stroke=c.OUTLINE, sw=3)
        out += c.path("M%s,560 L%s,560 L%s,604 L%s,604 Q%s,590 %s,580 Z" % tuple(c.fmt(v) for v in (
            x - 22, x + 22, x + 22, x - 40, x - 44, x - 22)), BOOT, stroke=c.OUTLINE, sw=3)
    out += c.capsule(40, 80, 30, 270, 28, COAT) + c.circle(30, 276, 13, c.SKIN, stroke=c.OUTLINE, sw=2.5)
    out += coat_torso(26, 156, 36, 320, 80)
    out += epaulette(36, 44) + epaulette(150, 44)
    out += c.path("M148,60 L40,250", "none", stroke="#ff4f7a", sw=10, opacity=0.9)
    return out


BOOK.add("KS_C1_Body.png", 180, 610, ks_prince)
BOOK.add("KS_C1_Sholder.png", 60, 170, lambda: p.limb(60, 170, (0.5, 0.9), (58, 45), 28, COAT, shoulder=True))
BOOK.add("KS_C1_Hand.png", 70, 120, lambda: p.limb(70, 120, (0.8, 0.9), (20, 22), 24, COAT) +
         c.circle(18, 100, 13, c.SKIN, stroke=c.OUTLINE, sw=2.5))

# Her face picture is taller than her head so her long hair can fall over
# her shoulders; the head sits in its upper part, the chin at the anchor.
KS2_SIZE = (150, 260)
KS2 = girl_face("KS_C2_", KS2_SIZE[0], KS2_SIZE[1], hair=True, eyes=False, extra_lips=(4, 5),
                geo=p.FaceGeo(KS2_SIZE[0], KS2_SIZE[1], eye_dx=0.15, eye_y=0.49, eye_r=0.075, mouth_y=0.595,
                              head_ry=0.215, head_cy=0.46, head_rx=0.37, cx=0.53, cheek_y=0.56, mouth_w=0.17))


def ks_mermaid():
    out = c.rect(146, 26, 24, 56, c.SKIN, stroke=c.OUTLINE, sw=3)
    out += c.path("M92,80 Q158,62 200,84 L214,560 Q120,590 20,560 Z", GOWN, stroke=c.OUTLINE, sw=3)
    out += c.path("M120,78 Q152,106 182,80", "none", stroke="#ffffff", sw=4)
    out += c.path("M40,470 Q120,500 206,470", "none", stroke="#ffffff", sw=4, opacity=0.8)
    for k in range(7):
        out += c.circle(40 + k * 28, 560, 6, "#ffffff", sw=0)
    out += c.path("M104,150 Q80,200 92,240", "none", stroke=GOWN_DARK, sw=3)
    return out


BOOK.add("KS_C2_Body.png", 220, 580, ks_mermaid)
BOOK.add("KS_C2_Hand_1.png", 90, 200, lambda: p.limb(90, 200, (0, 1), (60, 30), 20, c.SKIN).replace(
    'x1="0"', 'x1="10"') + c.circle(62, 172, 12, c.SKIN, stroke=c.OUTLINE, sw=2.5))
BOOK.add("KS_C2_Hand_2.png", 180, 80, lambda: p.limb(180, 80, (0.06, 0.8), (150, 50), 20, c.SKIN) +
         c.circle(156, 30, 12, c.SKIN, stroke=c.OUTLINE, sw=2.5))


def ks_face():
    # no separate eyes picture here: the open eyes are part of the face
    g = KS2
    cx, cy, rx, ry = g.head
    out = p.face(g, c.SKIN, neck=False) + p.eyes(g, iris="#3aa0e0")
    out += p.long_hair(cx, cy - ry - 6, rx, ry, 205, c.MERMAID_HAIR, c.MERMAID_HAIR_DARK, cy - ry * 0.45)
    out += c.circle(cx + rx * 0.7, cy - ry * 0.8, 7, "#ff6fb0", stroke=c.OUTLINE, sw=2)
    return out


BOOK.items.pop("KS_C2_Face.png")
BOOK.add("KS_C2_Face.png", KS2_SIZE[0], KS2_SIZE[1], ks_face)


# ---------------------------------------------------------------- title screen group
MC_W, MC_H = 640, 520
HEAD = (265, 92, 52)  # the mermaid's head on the group picture (SVG)
FISH_EYE = (474, 224)


def main_char():
    out = ""
    # the rock they sit on, with its peak where the second tree grows
    out += c.path("M110,520 C100,360 180,200 260,120 C290,40 300,8 320,6 C350,8 380,60 420,150 "
                  "C520,220 620,330 630,520 Z", "#8fb0c8", stroke="#5f7f99", sw=4)
    out += c.ellipse(230, 300, 60, 24, "#ffffff", sw=0, opacity=0.2)
    out += c.path("M120,470 Q330,420 620,470 L630,520 L110,520 Z", "#7a9ab4", stroke="#5f7f99", sw=3)
    # mermaid: tail curling along the rock, torso, head and hair
    out += p.fish_tail((262, 300), (420, 470), 70, c.MERMAID_TAIL, c.MERMAID_TAIL_DARK, curl=-1)
    out += m.waist_wrap(96, 50, "#58c98a", "#2f8a66", "#ff8fc7").replace("<path", "<path transform=\"translate(216,276)\"", 1)
    out += c.path("M228,170 Q265,156 302,170 L294,290 Q265,300 236,290 Z", c.SKIN, stroke=c.OUTLINE, sw=3)
    for sx in (250, 280):
        out += c.path("M%d,222 L%d,208 A16,14 0 0 1 %d,208 Z" % (sx, sx - 16, sx + 16), c.MERMAID_TOP,
                      stroke=c.OUTLINE, sw=2.5)
    out += c.rect(255, 130, 20, 46, c.SKIN, stroke=c.OUTLINE, sw=3)
    hx, hy, hr = HEAD
    g = p.FaceGeo(hr * 2.3, hr * 2.75)
    off = (hx - g.head[0], hy - g.head[1])
    out += '<g transform="translate(%s,%s)">' % (c.fmt(off[0]), c.fmt(off[1]))
    out += p.face(g, c.SKIN, neck=False)
    out += p.long_hair(g.head[0], g.head[1] - g.head[3] - 6, g.head[2], g.head[3], 200, c.MERMAID_HAIR,
                       c.MERMAID_HAIR_DARK, g.head[1] - g.head[3] * 0.45)
    out += p.lips(g, 5)
    out += "</g>"
    # Nimo beside her
    out += c.path("M570,250 L616,214 Q606,250 616,286 Z", "#e0761f", stroke=c.OUTLINE, sw=3)
    out += c.ellipse(520, 250, 68, 54, "#ffa64d", stroke=c.OUTLINE, sw=4)
    out += c.path("M536,198 C546,230 546,270 536,302 L556,296 C564,268 564,230 556,204 Z", "#ffffff",
                  stroke=c.OUTLINE, sw=3)
    out += c.path("M458,268 q10,10 22,0", "none", stroke=c.MOUTH, sw=3)
    return out, g, off


def main_char_picture():
    return main_char()[0]


def main_eyes(close_fish=False):
    _, g, off = main_char()
    out = '<g transform="translate(%s,%s)">%s</g>' % (c.fmt(off[0]), c.fmt(off[1]), p.eyes(g, iris="#3aa0e0"))
    x, y = FISH_EYE
    if close_fish:
        out += c.circle(x, y, 18, "#ffa64d", stroke=c.OUTLINE, sw=3)
        out += c.path("M%d,%d q14,12 28,0" % (x - 14, y), "none", stroke=c.OUTLINE, sw=3)
    else:
        out += c.circle(x, y, 17, "#ffffff", stroke=c.OUTLINE, sw=3)
        out += c.circle(x - 3, y + 2, 10, c.EYE, sw=0)
        out += c.circle(x + 1, y - 3, 4, "#ffffff", sw=0)
    return out


def main_lids():
    _, g, off = main_char()
    return '<g transform="translate(%s,%s)">%s</g>' % (c.fmt(off[0]), c.fmt(off[1]), p.closed_eyes(g, c.SKIN))


BOOK.add("Main_Char.png", MC_W, MC_H, main_char_picture)
BOOK.add("Main_Eyes.png", MC_W, MC_H, lambda: main_eyes(False))
BOOK.add("Main_Close1.png", MC_W, MC_H, lambda: main_eyes(True))
BOOK.add("Main_Close2.png", MC_W, MC_H, main_lids)
BOOK.add("Main_Sholder2.png", 60, 60, lambda: c.path("M42,12 Q10,20 6,50 Q30,44 48,28 Z", "#e0761f",
                                                     stroke=c.OUTLINE, sw=3))
BOOK.add("Main_Hand2.png", 40, 40, lambda: c.path("M32,4 Q6,10 4,34 Q22,30 34,12 Z", "#ff8a3d",
                                                  stroke=c.OUTLINE, sw=3))
