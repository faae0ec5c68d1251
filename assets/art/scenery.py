"""Full-screen backgrounds and the big scenery pieces (1024 x 768 design)."""

import math

import common as c

BOOK = c.Book()
W, H = 1024, 768


def sea_gradient(gid, top, mid, deep):
    return c.lin_grad(gid, [(0, top), (0.55, mid), (1, deep)]) + c.rect(0, 0, W, H, "url(#%s)" % gid, sw=0)


def light_rays(seed, alpha=0.16, count=6):
    rnd = c.Lcg(seed)
    out = c.lin_grad("ray", [(0, "#ffffff", alpha), (1, "#ffffff", 0)])
    for i in range(count):
        x = rnd.uniform(60, 960)
        w = rnd.uniform(40, 110)
        out += c.path("M%s,0 L%s,0 L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
            x, x + w, x + w * 2.2 + 120, 620, x + 120, 620)), "url(#ray)", sw=0)
    return out


def sand(top, seed, color=c.SAND, dark=c.SAND_DARK):
    rnd = c.Lcg(seed)
    d = "M0,%s " % c.fmt(top)
    for i in range(9):
        x0 = i * 128
        d += "Q%s,%s %s,%s " % (c.fmt(x0 + 64), c.fmt(top + rnd.uniform(-26, 18)), c.fmt(x0 + 128),
                                c.fmt(top + rnd.uniform(-10, 10)))
    d += "L%d,%d L0,%d Z" % (W, H, H)
    out = c.path(d, color, stroke=dark, sw=3)
    for _ in range(40):
        out += c.ellipse(rnd.uniform(0, W), rnd.uniform(top + 20, H - 4), rnd.uniform(2, 5), rnd.uniform(1, 3),
                         dark, sw=0, opacity=0.6)
    return out


def seaweed(x, base, height, color=c.WEED, dark=c.WEED_DARK, sway=1, width=22):
    segs = 5
    d = "M%s,%s " % (c.fmt(x - width / 2), c.fmt(base))
    pts = []
    for i in range(1, segs + 1):
        t = i / segs
        pts.append((x + sway * math.sin(t * 3.2) * 18, base - height * t, width * (1 - t * 0.8) / 2))
    for px, py, hw in pts:
        d += "L%s,%s " % (c.fmt(px - hw), c.fmt(py))
    d += "Q%s,%s %s,%s " % (c.fmt(pts[-1][0]), c.fmt(pts[-1][1] - 14), c.fmt(pts[-1][0] + pts[-1][2]), c.fmt(pts[-1][1]))
    for px, py, hw in reversed(pts):
        d += "L%s,%s " % (c.fmt(px + hw), c.fmt(py))
    d += "L%s,%s Z" % (c.fmt(x + width / 2), c.fmt(base))
    out = c.path(d, color, stroke=dark, sw=3)
    for px, py, hw in pts[:-1]:
        out += c.ellipse(px + hw + 8, py + 6, 10, 5, color, stroke=dark, sw=2,
                         transform="rotate(-30 %s %s)" % (c.fmt(px + hw + 8), c.fmt(py + 6)))
    return out


def coral(x, base, size, color, dark):
    out = ""
    branches = [(0, 1.0), (-0.45, 0.7), (0.45, 0.75), (-0.8, 0.45), (0.8, 0.5)]
    for dx, hf in branches:
        tx, ty = x + dx * size * 0.6, base - size * hf
        out += c.capsule(x + dx * size * 0.15, base, tx, ty, size * 0.16, color, stroke=dark)
        out += c.circle(tx, ty, size * 0.1, color, stroke=dark, sw=3)
    out += c.ellipse(x, base, size * 0.3, size * 0.08, dark, sw=0, opacity=0.5)
    return out


def rock(x, base, w, h, color="#8fa3b8", dark="#5f7389"):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x - w / 2, base, x - w / 2, base - h * 0.8, x - w * 0.1, base - h * 1.1, x + w * 0.15, base - h,
        x + w * 0.45, base - h * 0.9, x + w / 2, base - h * 0.4, x + w / 2, base))
    return c.path(d, color, stroke=dark, sw=3) + \
        c.ellipse(x - w * 0.15, base - h * 0.7, w * 0.12, h * 0.08, "#ffffff", sw=0, opacity=0.25)


def shell(x, y, s, color="#ffb3c7"):
    d = "M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % tuple(c.fmt(v) for v in (
        x, y, x - s, y - s * 0.6, s, s * 0.9, x + s, y - s * 0.6))
    out = c.path(d, color, stroke=c.OUTLINE, sw=2.5)
    for k in (-0.6, -0.2, 0.2, 0.6):
        out += c.line(x, y - 2, x + k * s, y - s * 1.2, c.OUTLINE, 1.5, opacity=0.4)
    return out


def starfish(x, y, r, color="#ff9a4d", rot=-90):
    return c.path(c.star_path(x, y, r, r * 0.45, rot=rot), color, stroke=c.OUTLINE, sw=2.5) + \
        c.circle(x, y, r * 0.12, "#ffffff", sw=0, opacity=0.6)


def bubbles(seed, n, area=(0, 0, W, 560)):
    rnd = c.Lcg(seed)
    out = ""
    for _ in range(n):
        x, y = rnd.uniform(area[0], area[2]), rnd.uniform(area[1], area[3])
        r = rnd.uniform(4, 14)
        out += c.circle(x, y, r, "#ffffff", stroke="#ffffff", sw=2, fill_opacity=0.15, stroke_opacity=0.7)
        out += c.circle(x - r * 0.35, y - r * 0.35, r * 0.25, "#ffffff", sw=0, opacity=0.8)
    return out


def castle(x, base, s, color="#ffc2e0", dark="#d97aa8"):
    out = ""
    for dx, h, w in ((-0.55, 0.7, 0.3), (0.55, 0.7, 0.3), (0, 1.0, 0.42)):
        tx = x + dx * s
        out += c.rect(tx - w * s / 2, base - h * s, w * s, h * s, color, stroke=dark, sw=3)
        out += c.path("M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
            tx - w * s * 0.62, base - h * s, tx, base - h * s - w * s * 0.9, tx + w * s * 0.62, base - h * s)),
            "#b884ff", stroke=dark, sw=3)
        out += c.rect(tx - w * s * 0.15, base - h * s * 0.6, w * s * 0.3, w * s * 0.4, "#7fd6ec", rx=w * s * 0.15,
                      stroke=dark, sw=2)
    out += c.rect(x - s * 0.12, base - s * 0.3, s * 0.24, s * 0.3, "#b884ff", rx=s * 0.12, stroke=dark, sw=3)
    return out


def underwater(seed, top="#9be7f5", mid="#4db8dc", deep="#2a86b8", floor=590):
    out = sea_gradient("sea", top, mid, deep)
    out += light_rays(seed)
    out += bubbles(seed + 1, 14)
    return out, floor


# ---------------------------------------------------------------- sea levels
def play_bg_7():  # level 1: a bright morning on the reef
    out, floor = underwater(7)
    out += rock(880, floor + 10, 230, 150) + rock(130, floor + 20, 180, 110, "#9aaec2")
    out += castle(840, floor - 110, 110)
    out += sand(floor, 70)
    for x, h, s in ((60, 230, 1), (110, 170, -1), (960, 200, 1), (1000, 150, -1), (420, 120, 1)):
        out += seaweed(x, floor + 30, h, sway=s)
    out += coral(300, floor + 40, 110, "#ff8fb0", "#d45a80") + coral(690, floor + 50, 90, "#ffb347", "#d98a1f")
    out += shell(520, 700, 22) + starfish(600, 720, 22) + shell(180, 730, 18, "#fff0a8") + starfish(930, 700, 18, "#ff6f91")
    return out


def play_bg_4():  # level 2: a quiet lagoon with a big clam
    out, floor = underwater(4, top="#a8f0e8", mid="#52c4c8", deep="#2b8fb0")
    out += rock(170, floor + 20, 260, 170, "#9fb0c4") + rock(900, floor + 10, 200, 120)
    out += sand(floor, 40)
    # the big open clam on the left
    out += c.path("M40,700 Q150,560 270,700 Z", "#ffc2d6", stroke=c.OUTLINE, sw=3)
    out += c.path("M40,700 Q150,760 270,700 Z", "#ff9fbf", stroke=c.OUTLINE, sw=3)
    out += c.circle(155, 680, 22, "#ffffff", stroke="#d8d8f0", sw=3)
    for x, h, s in ((330, 160, 1), (720, 220, -1), (770, 150, 1), (990, 240, 1)):
        out += seaweed(x, floor + 30, h, sway=s)
    out += coral(860, floor + 50, 100, "#b884ff", "#7c5cc0")
    out += starfish(620, 712, 20) + shell(460, 735, 18, "#fff0a8")
    return out


def bunting(y, x0, x1, colors):
    out = c.path("M%s,%s Q%s,%s %s,%s" % (c.fmt(x0), c.fmt(y), c.fmt((x0 + x1) / 2), c.fmt(y + 50), c.fmt(x1), c.fmt(y)),
                 "none", stroke="#ffffff", sw=3)
    n = 10
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = y + 50 * 4 * t * (1 - t)
        out += c.path("M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
            x - 18, yy, x + 18, yy, x, yy + 38)), colors[i % len(colors)], stroke=c.OUTLINE, sw=2.5)
    return out


def play_bg_2():  # levels 3 and 4: the birthday grotto
    out = sea_gradient("sea", "#8fdcf0", "#48a9d6", "#2a74b0")
    out += light_rays(2, 0.12, 4)
    # coral arch
    out += c.path("M-20,768 L-20,160 Q512,-80 1044,160 L1044,768 L930,768 L930,250 Q512,40 94,250 L94,768 Z",
                  "#ff9fbf", stroke="#d45a80", sw=4)
    for i in range(12):
        a = math.pi * (0.08 + 0.84 * i / 11)
        out += c.circle(512 - 470 * math.cos(a), 250 - 170 * math.sin(a) + 40, 16, "#ffd6e4", stroke="#d45a80", sw=3)
    out += bunting(120, 120, 904, ["#ff6f91", "#ffd23f", "#5ad1a0", "#58b7ff", "#b884ff"])
    out += bubbles(3, 10, (120, 200, 900, 520))
    out += sand(600, 20, "#f6e2b0")
    # birthday cake of coral and shells in the middle at the back
    out += c.rect(452, 520, 120, 70, "#ffd6e4", rx=14, stroke=c.OUTLINE, sw=3)
    out += c.rect(472, 470, 80, 56, "#fff0a8", rx=12, stroke=c.OUTLINE, sw=3)
    for x in (492, 512, 532):
        out += c.rect(x - 4, 440, 8, 30, "#58b7ff", rx=3, stroke=c.OUTLINE, sw=2)
        out += c.ellipse(x, 432, 5, 9, "#ffd23f", stroke="#ff8a3d", sw=2)
    out += starfish(300, 690, 22, "#ffd23f") + shell(740, 700, 22) + starfish(640, 730, 16) + shell(380, 735, 16, "#b3e5ff")
    for x, s in ((150, 1), (880, -1)):
        out += seaweed(x, 700, 200, sway=s)
    return out


def play_bg_6():  # level 5: sunlit water near the surface, a little magic in it
    out = sea_gradient("sea", "#c8f6ff", "#6fd0ea", "#3498c8")
    out += c.path("M0,40 Q128,20 256,40 T512,40 T768,40 T1024,40 L1024,0 L0,0 Z", "#ffffff", sw=0, opacity=0.5)
    out += light_rays(6, 0.22, 8)
    out += bubbles(61, 22)
    for i in range(14):
        rnd = c.Lcg(600 + i)
        out += c.path(c.star_path(rnd.uniform(40, 980), rnd.uniform(60, 520), 7, 2.5, points=4), "#ffffff", sw=0,
                      opacity=0.8)
    out += sand(640, 66, "#f8e6b8")
    for x, h, s in ((70, 200, 1), (130, 140, -1), (900, 180, -1), (970, 240, 1)):
        out += seaweed(x, 690, h, sway=s)
    out += coral(240, 700, 90, "#ff8fb0", "#d45a80") + coral(790, 710, 80, "#5ad1a0", "#2f8a66")
    return out


# ---------------------------------------------------------------- land levels
def sky(gid, top, bottom):
    return c.lin_grad(gid, [(0, top), (1, bottom)]) + c.rect(0, 0, W, H, "url(#%s)" % gid, sw=0)


def glow(x, y, r, gid, inner=0.5):
    """A warm light round something bright, fading out to nothing at `r`
    (a flat see-through disc of its colour turns grey-green over a blue or
    pink sky)."""
    stops = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % v for v in (
        (inner, "#fff6cf", 0.95), ((1 + inner) / 2, "#ffe9a8", 0.5), (1, "#ffe0a0", 0)))
    return ('<defs><radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">%s'
            '</radialGradient></defs>' % (gid, c.fmt(x), c.fmt(y), c.fmt(r), stops) +
            c.circle(x, y, r, "url(#%s)" % gid, sw=0))


def sun(x, y, r, color="#ffe066"):
    out = glow(x, y, r * 1.6, "sunglow", inner=0.6)
    out += c.circle(x, y, r, color, stroke="#ffb347", sw=4)
    return out


def palm(x, base, h, lean=1):
    out = ""
    tx, ty = x + lean * h * 0.25, base - h
    out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (x, base, x + lean * h * 0.05, base - h * 0.5, tx, ty)),
                  "none", stroke="#8a5a32", sw=30)
    for k in range(7):
        out += c.line(x + lean * h * (0.02 + 0.035 * k), base - h * (0.1 + 0.13 * k),
                      x + lean * h * (0.02 + 0.035 * k) + 14, base - h * (0.1 + 0.13 * k) + 4, "#6b4222", 3)
    for ang in (-160, -120, -60, -20, 20, 200):
        a = math.radians(ang)
        ex, ey = tx + 130 * math.cos(a), ty + 60 * math.sin(a) + 50
        out += c.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
            tx, ty, (tx + ex) / 2, ty - 40, ex, ey, (tx + ex) / 2, ty - 5, tx, ty)), "#4fb86a", stroke="#2f8a46", sw=3)
    out += c.circle(tx - 8, ty + 10, 12, "#8a5a32", stroke=c.OUTLINE, sw=2)
    out += c.circle(tx + 12, ty + 12, 12, "#8a5a32", stroke=c.OUTLINE, sw=2)
    return out


def play_bg_9():  # levels 6 and 8: the beach, warm afternoon
    out = sky("sky", "#7cc8ff", "#ffe0b8")
    out += sun(820, 130, 60)
    out += c.rect(0, 360, W, 140, "#3fb0d8", sw=0)
    out += c.path("M0,360 L1024,360", "none", stroke="#ffffff", sw=3, opacity=0.8)
    for i in range(8):
        out += c.path("M%d,%d q20,-8 40,0" % (60 + i * 120, 400 + (i % 3) * 25), "none", stroke="#ffffff", sw=3,
                      opacity=0.7)
    out += c.path("M0,470 Q256,440 512,470 T1024,460 L1024,768 L0,768 Z", "#f6d99a", stroke="#e0b970", sw=3)
    out += c.path("M0,470 Q256,440 512,470 T1024,460 L1024,490 Q768,500 512,490 T0,500 Z", "#ffffff", sw=0, opacity=0.6)
    out += palm(90, 560, 330, 1) + palm(960, 540, 300, -1)
    out += shell(300, 700, 20) + starfish(720, 720, 22) + shell(560, 740, 16, "#fff0a8") + starfish(180, 680, 16, "#ff6f91")
    return out


def lantern_string():
    """Level 7's lanterns on their string across the sky (also the picture
    of their own the level lays over the clouds drifting behind them)."""
    out = c.path("M0,80 Q512,200 1024,80", "none", stroke=c.OUTLINE, sw=2)
    for i in range(9):
        t = (i + 0.5) / 9
        x = 1024 * t
        y = 80 + 480 * t * (1 - t) * 0.5
        col = ["#ffd23f", "#ff6f91", "#5ad1a0"][i % 3]
        out += glow(x, y + 22, 30, "lanternglow%d" % i)
        out += c.ellipse(x, y + 22, 16, 20, col, stroke=c.OUTLINE, sw=2.5)
    return out


def play_bg_8():  # level 7: a terrace by the sea at sunset
    out = sky("sky", "#ff9ecb", "#ffd8a0")
    out += sun(512, 330, 70, "#ffd36b")
    out += c.rect(0, 330, W, 130, "#6b8fe0", sw=0)
    out += c.rect(0, 330, W, 130, "#ff9ecb", sw=0, opacity=0.25)
    for i in range(6):
        out += c.path("M%d,%d h%d" % (420 + (i % 2) * 30, 350 + i * 16, 120 - i * 12), "none", stroke="#ffe9a8", sw=4,
                      opacity=0.8)
    out += c.rect(0, 440, W, 328, "#f3c88f", sw=0)
    # railing
    out += c.rect(0, 420, W, 16, "#ffffff", stroke=c.OUTLINE, sw=3)
    for x in range(20, W, 60):
        out += c.rect(x, 436, 12, 60, "#ffffff", stroke=c.OUTLINE, sw=2)
    out += c.rect(0, 492, W, 12, "#ffffff", stroke=c.OUTLINE, sw=3)
    # tiles
    for y in range(520, H, 60):
        out += c.line(0, y, W, y, "#e0aa6a", 2)
    out += lantern_string()
    out += palm(60, 470, 260, 1) + palm(990, 470, 240, -1)
    return out


# ---------------------------------------------------------------- front screens
# Advance widths of DejaVu Sans Bold (in ems) for the logo's letters: each
# letter is set after the one before by its own width, so the gaps between
# them are even (a narrow "l" no longer stands apart).
LOGO_ADVANCE = {"M": 0.995, "a": 0.675, "r": 0.493, "e": 0.678, "l": 0.343}
LOGO_TRACK = 0.02  # ems between letters, for their thick outlines


def title_word(x, y, size, word="Marel"):
    out = ""
    colors = ["#ff6f91", "#ffd23f", "#5ad1a0", "#58b7ff", "#b884ff"]
    widths = [LOGO_ADVANCE.get(ch, 0.6) * size for ch in word]
    left = x - (sum(widths) + LOGO_TRACK * size * (len(word) - 1)) / 2
    for i, ch in enumerate(word):
        cx = left + widths[i] / 2
        left += widths[i] + LOGO_TRACK * size
        out += c.text(cx, y + (6 if i % 2 else -6), ch, size, colors[i % len(colors)], stroke=c.OUTLINE,
                      sw=size * 0.14, family="DejaVu Sans")
        out += c.text(cx, y + (6 if i % 2 else -6), ch, size, "none", stroke="#ffffff", sw=size * 0.03,
                      family="DejaVu Sans", opacity=0.5)
    return out


def splash_bg():
    out, floor = underwater(11, top="#a8ecff", mid="#58bfe0", deep="#2c84b8")
    out += sand(660, 8)
    for x, h, s in ((70, 220, 1), (140, 160, -1), (900, 200, -1), (970, 260, 1)):
        out += seaweed(x, 710, h, sway=s)
    out += c.ellipse(512, 300, 330, 150, "#ffffff", sw=0, opacity=0.25)
    out += title_word(512, 340, 150)
    out += c.text(512, 440, "a little mermaid's big wish", 34, "#ffffff", stroke=c.OUTLINE, sw=6)
    out += starfish(250, 720, 26) + shell(780, 724, 24)
    return out


def mainscreen_bg():
    import people  # the title group's rock, in the group picture's frame
    out, floor = underwater(21, top="#b8f0ff", mid="#5cc6e6", deep="#2f8fc4")
    out += rock(700, 640, 520, 200, "#8fb0c8", "#5f7f99")
    out += sand(630, 30)

    out += coral(520, 700, 100, "#ff8fb0", "#d45a80") + coral(960, 690, 110, "#ffb347", "#d98a1f")
    out += starfish(420, 730, 22) + shell(880, 740, 20)
    # the group picture stands at design (660, 10) on its bottom centre, 640 x 520
    out += '<g transform="translate(340,238)">%s</g>' % people.title_rock()
    return out


def level_bg():
    out = sea_gradient("sea", "#9fe6f8", "#52b6dc", "#2f86bc")
    out += light_rays(31, 0.12, 5)
    out += sand(560, 90, "#f6e2ae")
    # a dotted sandy path from board to board (design points, y flipped)
    pts = [(237, 66), (644, 50), (422, 240), (115, 325), (290, 528), (558, 447), (847, 535), (935, 260)]
    d = "M%s,%s " % (pts[0][0], H - pts[0][1] - 40)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += "Q%s,%s %s,%s " % (c.fmt((x0 + x1) / 2 + 40), c.fmt(H - (y0 + y1) / 2 - 80), x1, H - y1 - 40)
    out += c.path(d, "none", stroke="#fff3c4", sw=26, opacity=0.7)
    out += c.path(d, "none", stroke="#ffffff", sw=6, stroke_dasharray="2 22", opacity=0.9)
    out += bubbles(32, 12)
    return out


def level_bg_1():
    # foreground frame: rocks, corals and weed along the bottom and the sides
    out = rock(60, 780, 200, 120) + rock(980, 790, 220, 150, "#9aaec2")
    out += seaweed(20, 780, 260, sway=1) + seaweed(1010, 780, 220, sway=-1)
    out += coral(150, 780, 70, "#ff8fb0", "#d45a80") + coral(880, 785, 80, "#b884ff", "#7c5cc0")
    out += starfish(460, 752, 16) + shell(600, 760, 14)
    return out


def main_water():
    # light ripples and caustics over the title scene; waved by the game
    w, h = 1024, 568
    out = c.lin_grad("w", [(0, "#ffffff", 0.35), (0.25, "#ffffff", 0.08), (1, "#ffffff", 0)])
    out += c.rect(0, 0, w, h, "url(#w)", sw=0)
    rnd = c.Lcg(5)
    for i in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(10, 300)
        out += c.path("M%s,%s q20,-10 40,0 t40,0" % (c.fmt(x), c.fmt(y)), "none", stroke="#ffffff", sw=3,
                      opacity=0.35)
    return out


def lvl_water_up():
    # Shimmer on the water, strongest in a band that lies on the sea of the
    # beach scene (centred there) and in open water on the level map.
    w, h = 1024, 468
    out = c.lin_grad("w", [(0, "#ffffff", 0), (0.42, "#ffffff", 0.05), (0.56, "#ffffff", 0.16),
                           (0.72, "#ffffff", 0.05), (1, "#ffffff", 0)])
    out += c.rect(0, 0, w, h, "url(#w)", sw=0)
    rnd = c.Lcg(9)
    for i in range(46):
        x, y = rnd.uniform(0, w), rnd.uniform(205, 330)
        out += c.path("M%s,%s q16,-8 32,0 t32,0" % (c.fmt(x), c.fmt(y)), "none", stroke="#ffffff", sw=2.5,
                      opacity=0.45)
    return out


for _name, _fn in (("Play_BG_7.png", play_bg_7), ("Play_BG_4.png", play_bg_4), ("Play_BG_2.png", play_bg_2),
                   ("Play_BG_6.png", play_bg_6), ("Play_BG_9.png", play_bg_9), ("Play_BG_8.png", play_bg_8),
                   ("Splash_BG.png", splash_bg), ("mainscreen_bg.png", mainscreen_bg), ("Level_BG.png", level_bg),
                   ("Level_BG_1.png", level_bg_1)):
    BOOK.add(_name, W, H, _fn)
BOOK.add("Mian_Water.png", 1024, 568, main_water)
BOOK.add("Lvl_Water_Up.png", 1024, 468, lvl_water_up)


# ---------------------------------------------------------------- side pictures
# On a screen wider than 4:3 each full-screen picture is continued to 21:9 by
# two side pictures, NAME_L.png and NAME_R.png, SIDE wide. They are cut out of
# a wider drawing of the same scene: its base (water, sky, sand, railing)
# runs across the whole width, the picture's own drawing goes on where it
# crosses its edges, and a little scenery of their own fills the sides. The
# 1024-wide middle stays the picture it always was.
SIDE = 384
X0, X1 = -SIDE, W + SIDE
# An opaque picture's side reaches LAP into the middle, so that it covers the
# outline the middle's sand or railing draws along its own edge; see-through
# overlays meet the middle edge to edge (an overlap would show twice as
# strong).
LAP = 4


def _quad_y_at(x, p0, p1, p2):
    """y of the quadratic Bezier p0 p1 p2 where it passes x (x monotonic)."""
    lo, hi = 0.0, 1.0
    for _ in range(40):
        t = (lo + hi) / 2
        xt = (1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * p1[0] + t * t * p2[0]
        if (xt < x) == (p0[0] < p2[0]):
            lo = t
        else:
            hi = t
    t = (lo + hi) / 2
    return (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * p1[1] + t * t * p2[1]


def _sand_curve(top, seed):
    """The nine bumps sand(top, seed) draws: [(start, control, end)]."""
    rnd = c.Lcg(seed)
    out, y = [], top
    for i in range(9):
        x0 = i * 128
        ctrl = (x0 + 64, top + rnd.uniform(-26, 18))
        end = (x0 + 128, top + rnd.uniform(-10, 10))
        out.append(((x0, y), ctrl, end))
        y = end[1]
    return out


def side_sand(top, seed, color=c.SAND, dark=c.SAND_DARK):
    """Sand on both sides, meeting sand(top, seed) at the middle's edges."""
    rnd = c.Lcg(seed + 500)
    out = ""
    bumps = _sand_curve(top, seed)
    first, last = bumps[0], bumps[-1]
    edges = ((0, first[0][1], -1, LAP, _quad_y_at(LAP, *first)),
             (W, last[2][1], 1, W - LAP, _quad_y_at(W - LAP, *last)))
    for edge_x, edge_y, step, lap_x, lap_y in edges:
        d = "M%s,%s L%s,%s " % (c.fmt(lap_x), c.fmt(lap_y), c.fmt(edge_x), c.fmt(edge_y))
        x = edge_x
        for i in range(3):
            nx = x + step * 128
            d += "Q%s,%s %s,%s " % (c.fmt(x + step * 64), c.fmt(top + rnd.uniform(-26, 18)), c.fmt(nx),
                                    c.fmt(top + rnd.uniform(-10, 10)))
            x = nx
        d += "L%s,%s L%s,%s Z" % (c.fmt(x), c.fmt(H), c.fmt(lap_x), c.fmt(H))
        out += c.path(d, color, sw=0)
        # the top line only, so no edge of the sand shows where it meets the middle
        out += c.path(d.split(" L")[0], "none", stroke=dark, sw=3)
        # and the bottom line the middle's sand is outlined with, carried on to the screen's edge
        out += c.path("M%s,%s L%s,%s" % (c.fmt(lap_x), c.fmt(H), c.fmt(x), c.fmt(H)), "none", stroke=dark, sw=3)
        lo, hi = (x, edge_x) if step < 0 else (edge_x, x)
        for _ in range(14):
            out += c.ellipse(rnd.uniform(lo + 4, hi - 4), rnd.uniform(top + 24, H - 4), rnd.uniform(2, 5),
                             rnd.uniform(1, 3), dark, sw=0, opacity=0.6)
    return out


def side_bubbles(seed, n, top=40, bottom=540):
    out = ""
    for lo, hi in ((X0 + 10, -20), (W + 20, X1 - 10)):
        out += bubbles(seed, n, (lo, top, hi, bottom))
    return out


def side_sea(seed, top, mid, deep, floor, sand_seed, sand_color=c.SAND, weed=(), extras=""):
    """An underwater scene's sides: water, a few rays, sand and weed."""
    out = c.lin_grad("sidesea", [(0, top), (0.55, mid), (1, deep)]) + c.rect(X0, 0, X1 - X0, H, "url(#sidesea)", sw=0)
    out += side_bubbles(seed + 900, 5)
    return out, side_sand(floor, sand_seed, sand_color) + "".join(
        seaweed(x, floor + 30, h, sway=s) for x, h, s in weed) + extras


def _sea_sides(draw, seed, top, mid, deep, floor, sand_seed, sand_color=c.SAND, weed=(), extras=""):
    def wide():
        base, over = side_sea(seed, top, mid, deep, floor, sand_seed, sand_color, weed, extras)
        return base + draw() + over
    return wide


_WEED_L = ((-90, 210, 1), (-150, 150, -1), (-300, 240, 1))
_WEED_R = ((1110, 190, -1), (1180, 240, 1), (1330, 160, -1))


def play_bg_7_wide():
    extras = rock(-230, 600, 200, 130, "#9aaec2") + coral(1240, 630, 100, "#b884ff", "#7c5cc0")
    extras += starfish(-120, 715, 20) + shell(1180, 728, 18, "#fff0a8") + shell(-300, 735, 16)
    return _sea_sides(play_bg_7, 7, "#9be7f5", "#4db8dc", "#2a86b8", 590, 70, weed=_WEED_L + _WEED_R,
                      extras=extras)()


def play_bg_4_wide():
    extras = rock(1250, 600, 230, 140) + coral(-220, 640, 90, "#ff8fb0", "#d45a80")
    extras += starfish(1130, 720, 18, "#ff6f91") + shell(-110, 730, 18)
    return _sea_sides(play_bg_4, 4, "#a8f0e8", "#52c4c8", "#2b8fb0", 590, 40, weed=_WEED_L + _WEED_R,
                      extras=extras)()


def play_bg_2_wide():
    # beyond the arch's pillars: open water, weed and shells on the sand
    extras = starfish(-160, 700, 20, "#ffd23f") + shell(1200, 712, 20) + shell(-300, 735, 16, "#b3e5ff")
    extras += coral(1300, 650, 90, "#ffb347", "#d98a1f") + coral(-260, 650, 90, "#5ad1a0", "#2f8a66")
    weed = ((-110, 200, 1), (1140, 210, -1))

    def wide():
        base = c.lin_grad("sidesea", [(0, "#8fdcf0"), (0.55, "#48a9d6"), (1, "#2a74b0")])
        base += c.rect(X0, 0, X1 - X0, H, "url(#sidesea)", sw=0) + side_bubbles(902, 4, 200, 520)
        over = side_sand(600, 20, "#f6e2b0") + "".join(seaweed(x, 700, h, sway=s) for x, h, s in weed) + extras
        return base + play_bg_2() + over
    return wide()


def play_bg_6_wide():
    extras = coral(-200, 700, 80, "#5ad1a0", "#2f8a66") + coral(1230, 705, 90, "#ff8fb0", "#d45a80")
    surface = ""
    for x in (X0, W):
        surface += c.path("M%d,40 Q%d,20 %d,40 T%d,40 T%d,40 L%d,0 L%d,0 Z" % (
            x, x + 64, x + 128, x + 256, x + 384, x + 384, x), "#ffffff", sw=0, opacity=0.5)
    sparkles = ""
    for i in range(6):
        rnd = c.Lcg(650 + i)
        sx = rnd.uniform(X0 + 20, -20) if i % 2 else rnd.uniform(W + 20, X1 - 20)
        sparkles += c.path(c.star_path(sx, rnd.uniform(60, 520), 7, 2.5, points=4), "#ffffff", sw=0, opacity=0.8)

    def wide():
        base, over = side_sea(6, "#c8f6ff", "#6fd0ea", "#3498c8", 640, 66, "#f8e6b8",
                              weed=((-110, 190, 1), (-260, 150, -1), (1120, 200, -1), (1300, 160, 1)), extras=extras)
        return base + surface + sparkles + play_bg_6() + over
    return wide()


def play_bg_9_wide():
    def wide():
        out = sky("sidesky", "#7cc8ff", "#ffe0b8").replace('x="0" y="0" width="1024"',
                                                            'x="%d" y="0" width="%d"' % (X0, X1 - X0))
        out += c.rect(X0, 360, X1 - X0, 140, "#3fb0d8", sw=0)
        out += c.path("M%d,360 L%d,360" % (X0, X1), "none", stroke="#ffffff", sw=3, opacity=0.8)
        for x, y in ((-320, 425), (-170, 400), (1090, 450), (1250, 405)):
            out += c.path("M%d,%d q20,-8 40,0" % (x, y), "none", stroke="#ffffff", sw=3, opacity=0.7)
        out += play_bg_9()
        # the beach goes on: it meets the middle at y 470 on the left, 460 on the right
        ly = _quad_y_at(LAP, (0, 470), (256, 440), (512, 470))
        ry = _quad_y_at(W - LAP, (512, 470), (768, 500), (1024, 460))
        left = "M%s,%s L0,470 Q-192,500 -384,470" % (c.fmt(LAP), c.fmt(ly))
        right = "M%s,%s L1024,460 Q1216,430 1408,465" % (c.fmt(W - LAP), c.fmt(ry))
        out += c.path(left + " L-384,768 L%d,768 Z" % LAP, "#f6d99a", sw=0)
        out += c.path(left, "none", stroke="#e0b970", sw=3)
        out += c.path(right + " L1408,768 L%d,768 Z" % (W - LAP), "#f6d99a", sw=0)
        out += c.path(right, "none", stroke="#e0b970", sw=3)
        # the bottom line the middle's beach is outlined with, on to the screen's edges
        out += c.path("M-384,768 L%d,768 M%d,768 L1408,768" % (LAP, W - LAP), "none", stroke="#e0b970", sw=3)
        # the foam along the water's edge, from where the sides' sand starts to cover the middle's
        lby = _quad_y_at(LAP, (0, 500), (256, 480), (512, 490))
        rby = _quad_y_at(W - LAP, (512, 490), (768, 500), (1024, 490))
        out += c.path("M%s,%s L0,470 Q-192,500 -384,470 L-384,500 Q-192,530 0,500 L%s,%s Z"
                      % (c.fmt(LAP), c.fmt(ly), c.fmt(LAP), c.fmt(lby)), "#ffffff", sw=0, opacity=0.6)
        out += c.path("M%s,%s L1024,460 Q1216,430 1408,465 L1408,495 Q1216,460 1024,490 L%s,%s Z"
                      % (c.fmt(W - LAP), c.fmt(ry), c.fmt(W - LAP), c.fmt(rby)), "#ffffff", sw=0, opacity=0.6)
        out += palm(-230, 560, 280, 1) + palm(1260, 550, 300, -1)
        out += shell(-120, 700, 18) + starfish(1150, 700, 20) + shell(1330, 740, 16, "#fff0a8")
        out += starfish(-320, 730, 16, "#ff6f91")
        return out
    return wide()


def side_lanterns():
    """The lantern string hanging on between poles beyond the middle, its
    lanterns lit as the middle's are (on the background's sides and on the
    sides of the picture of their own that hangs over the clouds)."""
    out = c.path("M0,80 Q-192,35 -384,30", "none", stroke=c.OUTLINE, sw=2)
    out += c.path("M1024,80 Q1216,35 1408,30", "none", stroke=c.OUTLINE, sw=2)
    for i, (x, y) in enumerate(((-110, 52), (-280, 36), (1134, 52), (1304, 36))):
        col = ["#5ad1a0", "#ffd23f", "#ff6f91", "#ffd23f"][i]
        out += glow(x, y + 22, 30, "sidelanternglow%d" % i)
        out += c.ellipse(x, y + 22, 16, 20, col, stroke=c.OUTLINE, sw=2.5)
    return out


def play_bg_8_wide():
    def wide():
        out = sky("sidesky", "#ff9ecb", "#ffd8a0").replace('x="0" y="0" width="1024"',
                                                           'x="%d" y="0" width="%d"' % (X0, X1 - X0))
        out += c.rect(X0, 330, X1 - X0, 130, "#6b8fe0", sw=0)
        out += c.rect(X0, 330, X1 - X0, 130, "#ff9ecb", sw=0, opacity=0.25)
        out += c.rect(X0, 440, X1 - X0, 328, "#f3c88f", sw=0)
        for x in list(range(20 - 7 * 60, 0, 60)) + list(range(20 + 17 * 60, X1, 60)):
            out += c.rect(x, 436, 12, 60, "#ffffff", stroke=c.OUTLINE, sw=2)
        for y in range(520, H, 60):
            out += c.line(X0, y, 0, y, "#e0aa6a", 2) + c.line(W, y, X1, y, "#e0aa6a", 2)
        out += side_lanterns()
        out += play_bg_8()
        # the rails run on; drawn over the lap, they hide the middle's rail ends
        for lo, hi in ((X0, LAP), (W - LAP, X1)):
            for y, h in ((420, 16), (492, 12)):
                out += c.rect(lo, y, hi - lo, h, "#ffffff", sw=0)
                out += c.line(lo, y, hi, y, c.OUTLINE, 3) + c.line(lo, y + h, hi, y + h, c.OUTLINE, 3)
        out += palm(-250, 470, 250, 1) + palm(1290, 470, 250, -1)
        return out
    return wide()


def splash_bg_wide():
    extras = starfish(-200, 720, 22, "#ffd23f") + shell(1230, 724, 20, "#fff0a8")
    return _sea_sides(splash_bg, 11, "#a8ecff", "#58bfe0", "#2c84b8", 660, 8,
                      weed=((-100, 200, -1), (-280, 170, 1), (1120, 220, 1), (1290, 180, -1)), extras=extras)()


def mainscreen_bg_wide():
    extras = coral(-180, 700, 100, "#b884ff", "#7c5cc0") + coral(1250, 700, 90, "#5ad1a0", "#2f8a66")
    extras += rock(1150, 650, 200, 110, "#8fb0c8", "#5f7f99") + starfish(-300, 725, 20) + shell(1340, 735, 18)
    return _sea_sides(mainscreen_bg, 21, "#b8f0ff", "#5cc6e6", "#2f8fc4", 630, 30,
                      weed=((-90, 200, 1), (-260, 240, -1), (1320, 200, 1)), extras=extras)()


def level_bg_wide():
    return _sea_sides(level_bg, 31, "#9fe6f8", "#52b6dc", "#2f86bc", 560, 90, "#f6e2ae",
                      extras=shell(-150, 700, 18) + starfish(1200, 690, 20))()


def level_bg_1_wide():
    out = level_bg_1()
    out += rock(-200, 785, 230, 140, "#9aaec2") + rock(1230, 780, 210, 130)
    out += seaweed(-90, 780, 240, sway=-1) + seaweed(-300, 780, 200, sway=1)
    out += seaweed(1110, 780, 250, sway=1) + seaweed(1320, 780, 210, sway=-1)
    out += coral(-330, 785, 80, "#ffb347", "#d98a1f") + coral(1190, 785, 70, "#ff8fb0", "#d45a80")
    return out


def _ripples(w, h, seed, count, y0, y1, q, sw, opacity):
    out = ""
    rnd = c.Lcg(seed)
    for lo, hi in ((X0, 0), (w, w + SIDE)):
        for _ in range(count):
            x, y = rnd.uniform(lo, hi - 40), rnd.uniform(y0, y1)
            out += c.path("M%s,%s q%d,-%d %d,0 t%d,0" % (c.fmt(x), c.fmt(y), q, q // 2, 2 * q, 2 * q), "none",
                          stroke="#ffffff", sw=sw, opacity=opacity)
    return out


def main_water_wide():
    w, h = 1024, 568
    out = c.lin_grad("sidew", [(0, "#ffffff", 0.35), (0.25, "#ffffff", 0.08), (1, "#ffffff", 0)])
    out += c.rect(X0, 0, w + 2 * SIDE, h, "url(#sidew)", sw=0)
    out += _ripples(w, h, 55, 15, 10, 300, 20, 3, 0.35)
    # The game waves this overlay, which draws its outer edges in by tens of
    # units: they fade out, so no hard edge of light sways at the screen's sides.
    fade = 128 / (w + 2 * SIDE)
    mask = c.lin_grad("sidefade", [(0, "#000000"), (fade, "#ffffff"), (1 - fade, "#ffffff"), (1, "#000000")],
                      x2=1, y2=0)
    mask = ('<defs>%s<mask id="sidemask" maskUnits="userSpaceOnUse" x="%d" y="0" width="%d" height="%d">'
            '<rect x="%d" y="0" width="%d" height="%d" fill="url(#sidefade)"/></mask></defs>'
            % (mask, X0, w + 2 * SIDE, h, X0, w + 2 * SIDE, h))
    return mask + '<g mask="url(#sidemask)">%s</g>' % out


def lvl_water_up_wide():
    w, h = 1024, 468
    out = c.lin_grad("sidew", [(0, "#ffffff", 0), (0.42, "#ffffff", 0.05), (0.56, "#ffffff", 0.16),
                               (0.72, "#ffffff", 0.05), (1, "#ffffff", 0)])
    out += c.rect(X0, 0, w + 2 * SIDE, h, "url(#sidew)", sw=0)
    return out + _ripples(w, h, 99, 17, 205, 330, 16, 2.5, 0.45)


for _stem, _w, _h, _lap, _fn in (
        ("Play_BG_7", W, H, LAP, play_bg_7_wide), ("Play_BG_4", W, H, LAP, play_bg_4_wide),
        ("Play_BG_2", W, H, LAP, play_bg_2_wide), ("Play_BG_6", W, H, LAP, play_bg_6_wide),
        ("Play_BG_9", W, H, LAP, play_bg_9_wide), ("Play_BG_8", W, H, LAP, play_bg_8_wide),
        ("Splash_BG", W, H, LAP, splash_bg_wide), ("mainscreen_bg", W, H, LAP, mainscreen_bg_wide),
        ("Level_BG", W, H, LAP, level_bg_wide), ("Level_BG_1", W, H, 0, level_bg_1_wide),
        ("Mian_Water", 1024, 568, 0, main_water_wide), ("Lvl_Water_Up", 1024, 468, 0, lvl_water_up_wide),
        ("DS_Lanterns", W, 195, 0, side_lanterns)):
    BOOK.add(_stem + "_L.png", SIDE + _lap, _h, _fn, origin=(-SIDE, 0))
    BOOK.add(_stem + "_R.png", SIDE + _lap, _h, _fn, origin=(_w - _lap, 0))
