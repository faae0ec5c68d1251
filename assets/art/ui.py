"""Buttons, panels, the hint hand, the popup and the small shared pictures."""

from common import *  # noqa: F401,F403
import common as c

BOOK = c.Book()


# ---------------------------------------------------------------- buttons
def disc_button(size, top, bottom, icon, gid="b"):
    """A round, glossy button: coloured disc, white rim, soft shadow, icon on top."""
    s = size
    r = s / 2 - 6
    cx = s / 2
    cy = s / 2 - 2
    out = c.lin_grad(gid, [(0, top), (1, bottom)])
    out += c.circle(cx, cy + 4, r, "#000000", sw=0, opacity=0.18)
    out += c.circle(cx, cy, r, "url(#%s)" % gid, stroke=c.OUTLINE, sw=3)
    out += c.circle(cx, cy, r - 6, "none", stroke="#ffffff", sw=4, stroke_opacity=0.85)
    out += c.ellipse(cx - r * 0.25, cy - r * 0.5, r * 0.45, r * 0.2, "#ffffff", sw=0, opacity=0.35)
    out += icon(cx, cy, r)
    return out


def icon_back(cx, cy, r):
    k = r / 40.0
    d = ("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        cx - 24 * k, cy, cx - 2 * k, cy - 20 * k, cx - 2 * k, cy - 9 * k, cx + 22 * k, cy - 9 * k,
        cx + 22 * k, cy + 9 * k, cx - 2 * k, cy + 9 * k, cx - 2 * k, cy + 20 * k)))
    return c.path(d, "#ffffff", stroke=c.OUTLINE, sw=3)


def icon_home(cx, cy, r):
    k = r / 40.0
    roof = "M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        cx - 26 * k, cy - 2 * k, cx, cy - 25 * k, cx + 26 * k, cy - 2 * k))
    out = c.rect(cx - 17 * k, cy - 6 * k, 34 * k, 28 * k, "#ffffff", rx=3 * k)
    out += c.path(roof, "#ffffff")
    out += c.rect(cx - 6 * k, cy + 6 * k, 12 * k, 16 * k, "#ff8a3d", rx=3 * k, sw=2)
    return out


def icon_replay(cx, cy, r):
    k = r / 40.0
    rr = 18 * k
    d = "M%s,%s A%s,%s 0 1 1 %s,%s" % tuple(c.fmt(v) for v in (
        cx + rr, cy, rr, rr, cx + rr * 0.2, cy - rr * 0.98))
    out = c.path(d, "none", stroke=c.OUTLINE, sw=13 * k)
    out += c.path(d, "none", stroke="#ffffff", sw=7 * k)
    tip = "M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        cx - 4 * k, cy - rr - 12 * k, cx + 12 * k, cy - rr + 1 * k, cx - 4 * k, cy - rr + 12 * k))
    out += c.path(tip, "#ffffff", stroke=c.OUTLINE, sw=3)
    return out


def icon_speaker(cx, cy, r, on):
    k = r / 40.0
    body = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        cx - 22 * k, cy - 8 * k, cx - 12 * k, cy - 8 * k, cx + 2 * k, cy - 20 * k,
        cx + 2 * k, cy + 20 * k, cx - 12 * k, cy + 8 * k, cx - 22 * k, cy + 8 * k))
    out = c.path(body, "#ffffff")
    if on:
        for i, rr in enumerate((10, 19)):
            d = "M%s,%s A%s,%s 0 0 1 %s,%s" % tuple(c.fmt(v) for v in (
                cx + 8 * k, cy - rr * k, rr * k, rr * k, cx + 8 * k, cy + rr * k))
            out += c.path(d, "none", stroke=c.OUTLINE, sw=9 * k)
            out += c.path(d, "none", stroke="#ffffff", sw=4.5 * k)
    else:
        x0, x1 = cx + 9 * k, cx + 25 * k
        for a, b in (((x0, cy - 8 * k), (x1, cy + 8 * k)), ((x0, cy + 8 * k), (x1, cy - 8 * k))):
            out += c.line(a[0], a[1], b[0], b[1], c.OUTLINE, 10 * k)
            out += c.line(a[0], a[1], b[0], b[1], "#ff5a5a", 5 * k)
    return out


def icon_star(cx, cy, r):
    return c.path(c.star_path(cx, cy + 2, r * 0.62, r * 0.27), c.GOLD, stroke=c.OUTLINE, sw=3)


def icon_more(cx, cy, r):
    k = r / 40.0
    out = ""
    cols = ["#ff6f91", "#ffd23f", "#5ad1a0", "#58b7ff"]
    i = 0
    for dy in (-11, 11):
        for dx in (-11, 11):
            out += c.rect(cx + dx * k - 9 * k, cy + dy * k - 9 * k, 18 * k, 18 * k, cols[i], rx=5 * k, sw=2.5)
            i += 1
    return out


def icon_play(cx, cy, r):
    k = r / 40.0
    d = "M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        cx - 12 * k, cy - 20 * k, cx + 22 * k, cy, cx - 12 * k, cy + 20 * k))
    return c.path(d, "#ffffff", stroke=c.OUTLINE, sw=4)


def icon_close(cx, cy, r):
    k = r / 40.0
    out = ""
    for a, b in (((-15, -15), (15, 15)), ((-15, 15), (15, -15))):
        out += c.line(cx + a[0] * k, cy + a[1] * k, cx + b[0] * k, cy + b[1] * k, c.OUTLINE, 16 * k)
        out += c.line(cx + a[0] * k, cy + a[1] * k, cx + b[0] * k, cy + b[1] * k, "#ffffff", 9 * k)
    return out


def icon_next(cx, cy, r):
    # two chevrons pointing on: the way to the next level
    k = r / 40.0
    out = ""
    for dx in (-11, 9):
        d = "M%s,%s L%s,%s L%s,%s" % tuple(c.fmt(v) for v in (
            cx + (dx - 8) * k, cy - 17 * k, cx + (dx + 9) * k, cy, cx + (dx - 8) * k, cy + 17 * k))
        out += c.path(d, "none", stroke=c.OUTLINE, sw=15 * k)
        out += c.path(d, "none", stroke="#ffffff", sw=8 * k)
    return out


def _button(name, size, top, bottom, icon):
    BOOK.add(name, size, size, lambda: disc_button(size, top, bottom, icon))


_button("Back_BTN.png", 100, "#7fe0ff", "#2f9fe0", icon_back)
_button("Home_BTN.png", 120, "#9cf08a", "#3fb85a", icon_home)
_button("Replay_BTN.png", 120, "#ffd36b", "#ff9a2f", icon_replay)
_button("Sound_On_BTN.png", 110, "#b9a4ff", "#7c5cf0", lambda x, y, r: icon_speaker(x, y, r, True))
_button("Sound_Off_BTN.png", 110, "#d0c8e0", "#9088a8", lambda x, y, r: icon_speaker(x, y, r, False))
_button("Star_BTN.png", 110, "#ff9ccf", "#f0559e", icon_star)
_button("More_BTN.png", 110, "#8ff0e0", "#2fbfb0", icon_more)
_button("Close_BTN.png", 72, "#ff8a8a", "#e8403f", icon_close)
_button("Next_BTN.png", 110, "#9fd0ff", "#5a7cf0", icon_next)
# A finished level's mark on its board of the map.
_button("LS_Badge.png", 52, "#9cf08a", "#3fb85a", icon_star)
_button("mainscreen_play_btn.png", 190, "#a8f57a", "#33b84a", icon_play)


# ---------------------------------------------------------------- hint hand
def hint_hand():
    # Pointing hand, fingertip at 10 % from the left and 10 % from the top.
    tip = (11, 13)
    out = c.group(
        c.path("M22,26 C30,18 40,22 40,32 L56,62 C62,58 72,60 74,66 C80,62 90,66 90,72 "
               "C96,70 104,76 102,86 L100,104 C98,118 86,126 72,126 L62,126 C50,126 42,120 36,110 "
               "L22,86 C18,80 22,72 30,74 L40,80 L20,40 C16,32 16,30 22,26 Z",
               c.SKIN, stroke=c.OUTLINE, sw=4) +
        c.path("M56,62 L64,80 M74,66 L80,82 M90,72 L94,86", "none", stroke=c.SKIN_LINE, sw=3) +
        c.ellipse(26, 30, 5, 3.5, "#ffffff", sw=0, opacity=0.6),
        transform="translate(%s,%s) rotate(-8 %s %s)" % (tip[0] - 17, tip[1] - 24, 17, 24))
    ring = c.circle(tip[0], tip[1], 9, "none", stroke="#ffffff", sw=3, opacity=0.9)
    return out + ring


BOOK.add("Hint_Hand.png", 110, 130, hint_hand)


# ---------------------------------------------------------------- hit dot
def dott():
    # Never seen (it lies under the background); only its box counts.
    return c.circle(24, 24, 22, "#ffffff", sw=0, opacity=0.9)


BOOK.add("dott_sprite.png", 48, 48, dott)


# ---------------------------------------------------------------- panels
def talk_panel(w, h, tint="p"):
    out = c.lin_grad(tint, [(0, "#fff7e8"), (1, "#ffe3b8")])
    out += c.rect(6, 10, w - 12, h - 14, "#000000", rx=34, sw=0, opacity=0.15)
    out += c.rect(6, 6, w - 12, h - 14, "url(#%s)" % tint, rx=34, stroke=c.OUTLINE, sw=4)
    out += c.rect(16, 16, w - 32, h - 34, "none", rx=26, stroke="#ffb86b", sw=3, stroke_dasharray="2 9")
    # caption backing so white text with its purple outline reads on it
    out += c.rect(34, 28, w - 68, h - 62, "#5e3bb5", rx=24, sw=0, opacity=0.88)
    return out


BOOK.add("Talk_Panel_2.png", 754, 180, lambda: talk_panel(754, 180))


def tool_tray(w, h):
    out = c.lin_grad("t", [(0, "#fff3d6"), (1, "#ffd79a")])
    out += c.rect(4, 8, w - 8, h - 10, "#000000", rx=28, sw=0, opacity=0.15)
    out += c.rect(4, 4, w - 8, h - 10, "url(#t)", rx=28, stroke=c.OUTLINE, sw=4)
    out += c.rect(14, 14, w - 28, h - 30, "none", rx=20, stroke="#ffb86b", sw=3, stroke_dasharray="2 9")
    return out


BOOK.add("Talk_Panel_1.png", 500, 110, lambda: tool_tray(500, 110))


def side_tray():
    w, h = 104, 520
    out = c.lin_grad("t", [(0, "#fff3d6"), (1, "#ffd79a")], x2=1, y2=0)
    out += c.rect(6, 6, w + 30, h - 12, "#000000", rx=30, sw=0, opacity=0.15)
    out += c.rect(4, 4, w + 30, h - 10, "url(#t)", rx=30, stroke=c.OUTLINE, sw=4)
    out += c.rect(14, 14, w + 30, h - 30, "none", rx=22, stroke="#ffb86b", sw=3, stroke_dasharray="2 9")
    return out


BOOK.add("Tool_Panel.png", 104, 520, side_tray)


def scroll_panel():
    w, h = 600, 160
    out = c.lin_grad("s", [(0, "#fff7e8"), (1, "#ffd9a8")])
    out += c.rect(4, 8, w - 8, h + 20, "#000000", rx=36, sw=0, opacity=0.15)
    out += c.rect(4, 4, w - 8, h + 20, "url(#s)", rx=36, stroke=c.OUTLINE, sw=4)
    out += c.rect(34, 28, w - 68, 104, "#ffffff", rx=22, stroke="#ffb86b", sw=3, opacity=0.8)
    return out


BOOK.add("Scroll_Panel.png", 600, 160, scroll_panel)


def plate():
    w, h = 220, 140
    out = c.ellipse(110, 82, 104, 52, "#000000", sw=0, opacity=0.15)
    out += c.ellipse(110, 74, 104, 54, "#ffffff", stroke=c.OUTLINE, sw=4)
    out += c.ellipse(110, 76, 74, 36, "#eef6ff", stroke="#9cc4e8", sw=3)
    out += c.ellipse(110, 74, 104, 54, "none", stroke="#7fc8ff", sw=3, stroke_dasharray="6 10")
    return out


BOOK.add("Plate.png", 220, 140, plate)


def popup_bg():
    out = c.rad_grad("g", [(0, "#2a2a6a", 0.35), (1, "#0b0b2a", 0.7)])
    return out + c.rect(0, 0, 1024, 768, "url(#g)", sw=0)


BOOK.add("Popup_BG.png", 1024, 768, popup_bg)


def popup_bg_side():
    # Beyond the middle the shade is the gradient's outer colour all over
    # (the middle's own edges are already past its last stop).
    return c.rect(0, 0, 384, 768, "#0b0b2a", sw=0, opacity=0.7)


# The shade goes on to 21:9 on wider screens (see scenery.py's side pictures).
BOOK.add("Popup_BG_L.png", 384, 768, popup_bg_side)
BOOK.add("Popup_BG_R.png", 384, 768, popup_bg_side)


def lc_frame():
    w, h = 570, 420
    out = c.lin_grad("f", [(0, "#fff8e6"), (1, "#ffe0a8")])
    out += c.rect(24, 64, w - 48, h - 76, "#000000", rx=46, sw=0, opacity=0.2)
    out += c.rect(20, 56, w - 40, h - 72, "url(#f)", rx=46, stroke=c.OUTLINE, sw=5)
    out += c.rect(36, 72, w - 72, h - 104, "none", rx=34, stroke="#ffb347", sw=4, stroke_dasharray="3 12")
    # ribbon with the words
    rib = "M40,40 L530,40 L510,80 L530,120 L40,120 L60,80 Z"
    out += c.path(rib, "#ff6f91", stroke=c.OUTLINE, sw=4)
    out += c.text(285, 98, "Well Done!", 50, "#ffffff", stroke=c.OUTLINE, sw=6)
    # three stars
    for x, y, r in ((175, 205, 46), (285, 185, 58), (395, 205, 46)):
        out += c.path(c.star_path(x, y, r, r * 0.45), c.GOLD, stroke=c.OUTLINE, sw=4)
        out += c.path(c.star_path(x - r * 0.15, y - r * 0.2, r * 0.25, r * 0.12), "#ffffff", sw=0, opacity=0.6)
    # little sparkles
    for x, y in ((90, 160), (480, 160), (110, 270), (460, 270)):
        out += c.path(c.star_path(x, y, 12, 4, points=4), "#ffffff", stroke=c.GOLD_DARK, sw=2)
    return out


BOOK.add("LC_Frame.png", 570, 420, lc_frame)


def ls_glow():
    # a soft warm light behind the board of the next level to play
    out = c.rad_grad("g", [(0, "#fffbe0", 0.95), (0.45, "#ffe27a", 0.55), (1, "#ffe27a", 0)])
    return out + c.circle(100, 100, 100, "url(#g)", sw=0)


BOOK.add("LS_Glow.png", 200, 200, ls_glow)


def gate_panel():
    # the grown-ups' panel: a plain card with a band for its short text and
    # a marked spot for two fingers below it
    w, h = 480, 300
    out = c.rect(10, 16, w - 20, h - 22, "#000000", rx=30, sw=0, opacity=0.2)
    out += c.rect(6, 8, w - 12, h - 20, "#f4f7ff", rx=30, stroke=c.OUTLINE, sw=4)
    out += c.rect(24, 26, w - 48, 84, "#dfe7fb", rx=18, sw=0)
    return out


BOOK.add("Gate_Panel.png", 480, 300, gate_panel)


def gate_spot():
    # where the two fingers go: a ring with two fingertip marks
    out = c.circle(60, 60, 54, "#ffffff", stroke=c.OUTLINE, sw=4)
    out += c.circle(60, 60, 44, "none", stroke="#8aa0e0", sw=3, stroke_dasharray="6 7")
    for x in (44, 76):
        out += c.ellipse(x, 60, 11, 15, "#c8d4f6", stroke="#6a7cc0", sw=3)
    return out


BOOK.add("Gate_Spot.png", 120, 120, gate_spot)


def gate_fill():
    # the spot filling while it is held
    return c.circle(60, 60, 54, "#7fd08a", sw=0, opacity=0.85)


BOOK.add("Gate_Fill.png", 120, 120, gate_fill)


def gate_shade():
    # a small plain picture stretched over the screen behind the panel
    return c.rect(0, 0, 16, 16, "#0b0b2a", sw=0, opacity=0.7)


BOOK.add("Gate_Shade.png", 16, 16, gate_shade)


def cloud():
    out = ""
    # Lobes and their shadow stay inside the picture, outline included.
    parts = [(70, 76, 40), (120, 58, 52), (175, 74, 40), (205, 88, 26), (40, 92, 24)]
    for x, y, r in parts:
        out += c.circle(x, y + 4, r, "#9ec9e8", sw=0, opacity=0.35)
    # The flat base carries the outline along the bottom too.
    out += c.rect(38, 86, 174, 30, "#ffffff", rx=15, stroke="#b9dcf2", sw=3)
    for x, y, r in parts:
        out += c.circle(x, y, r, "#ffffff", stroke="#b9dcf2", sw=3)
    for x, y, r in parts:
        out += c.circle(x, y, r - 2, "#ffffff", sw=0)
    out += c.rect(40, 86, 170, 28, "#ffffff", rx=13, sw=0)
    return out


BOOK.add("Cloud.png", 240, 130, cloud)


# ---------------------------------------------------------------- speaker signs
def portrait(kind):
    s = 96
    cx, cy = 48, 50
    bg = {"mermaid": "#b884ff", "fish": "#ffb347", "sister": "#ff8fc7",
          "witch": "#8a5bd1", "prince": "#3f6fd8"}[kind]
    out = c.circle(cx, cy + 3, 44, "#000000", sw=0, opacity=0.18)
    out += c.circle(cx, cy, 44, bg, stroke=c.OUTLINE, sw=4)
    out += c.circle(cx, cy, 38, "#ffffff", sw=0, opacity=0.25)
    if kind == "fish":
        out += c.path("M70,50 L88,36 L86,64 Z", "#ff8a3d")
        out += c.ellipse(46, 50, 30, 24, "#ffa64d")
        out += c.path("M40,28 Q50,16 60,28", "#ff8a3d", sw=3)
        out += c.circle(34, 44, 8, "#ffffff", sw=2)
        out += c.circle(32, 44, 4, c.EYE, sw=0)
        out += c.path("M22,58 Q28,64 34,58", "none", stroke=c.MOUTH, sw=3)
        return out
    skin = c.WITCH_SKIN if kind == "witch" else c.SKIN
    hair = {"mermaid": c.MERMAID_HAIR, "sister": c.SISTER_HAIR, "witch": c.WITCH_HAIR,
            "prince": c.PRINCE_HAIR}[kind]
    if kind in ("mermaid", "sister", "witch"):
        out += c.path("M18,50 Q14,86 30,88 L66,88 Q82,86 78,50 Z", hair, sw=3)
    out += c.circle(cx, cy + 2, 25, skin, sw=3)
    out += c.path("M22,46 Q24,20 48,20 Q72,20 74,46 Q62,32 48,36 Q34,32 22,46 Z", hair, sw=3)
    for ex in (39, 57):
        out += c.ellipse(ex, 52, 4, 5, c.EYE, sw=0)
        out += c.circle(ex + 1.5, 50, 1.5, "#ffffff", sw=0)
    out += c.path("M41,62 Q48,68 55,62", "none", stroke=c.MOUTH, sw=3)
    out += c.circle(32, 60, 4, c.CHEEK, sw=0, opacity=0.7)
    out += c.circle(64, 60, 4, c.CHEEK, sw=0, opacity=0.7)
    if kind == "prince":
        out += c.path("M34,24 L36,10 L42,18 L48,8 L54,18 L60,10 L62,24 Z", c.GOLD, sw=3)
    if kind == "witch":
        out += c.path("M26,26 Q48,-6 70,26 Z", "#5f3a9e", sw=3)
        out += c.circle(48, 12, 4, c.GOLD, sw=2)
    if kind == "sister":
        out += c.path("M38,22 L42,12 L48,20 L54,12 L58,22 Z", "#ff6fb0", sw=2.5)
    if kind == "mermaid":
        out += c.circle(66, 30, 6, "#ffd23f", sw=2)
    return out


for i, kind in enumerate(("mermaid", "fish", "sister", "witch", "prince"), start=1):
    BOOK.add("Talk_Sign_%d.png" % i, 96, 96, (lambda k=kind: portrait(k)))


# ---------------------------------------------------------------- particle textures
def tex_bubble():
    return (c.circle(16, 16, 13, "#ffffff", sw=0, opacity=0.25) +
            c.circle(16, 16, 13, "none", stroke="#ffffff", sw=2.5) +
            c.ellipse(11, 10, 4, 2.5, "#ffffff", sw=0, transform="rotate(-35 11 10)"))


def tex_heart():
    return c.path(c.heart_path(16, 4, 28, 25), "#ffffff", sw=0)


def tex_star():
    return c.path(c.star_path(16, 17, 15, 6.5), "#ffffff", sw=0)


def tex_spark():
    return c.rad_grad("g", [(0, "#ffffff", 1), (0.35, "#ffffff", 0.8), (1, "#ffffff", 0)]) + \
        c.circle(16, 16, 16, "url(#g)", sw=0)


def tex_drop():
    return c.path("M12,1 C16,8 21,13 21,17 A9,9 0 0 1 3,17 C3,13 8,8 12,1 Z", "#ffffff", sw=0)


def tex_puff():
    return c.rad_grad("g", [(0, "#ffffff", 0.9), (0.6, "#ffffff", 0.5), (1, "#ffffff", 0)]) + \
        c.circle(16, 16, 16, "url(#g)", sw=0)


BOOK.add("Particle_Bubble.png", 32, 32, tex_bubble)
BOOK.add("Particle_Heart.png", 32, 32, tex_heart)
BOOK.add("Particle_Star.png", 32, 32, tex_star)
BOOK.add("Particle_Spark.png", 32, 32, tex_spark)
BOOK.add("Particle_Drop.png", 24, 24, tex_drop)
BOOK.add("Particle_Puff.png", 32, 32, tex_puff)
