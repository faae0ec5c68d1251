"""The dinner table of level 7 and its eight variants of every decoration,
with the chooser thumbnails and the category buttons."""

import math

import common as c
import scenery as s

BOOK = c.Book()

TABLE_W, TABLE_H = 800, 300
TOP_Y, FRONT_Y = 8, 140  # SVG rows of the table's far edge and front edge


def table_top_path(inset=0):
    return "M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        70 + inset, TOP_Y + inset, 730 - inset, TOP_Y + inset, 800 - inset, TOP_Y, 790 - inset, FRONT_Y,
        10 + inset, FRONT_Y, 0 + inset, TOP_Y, 70 + inset, TOP_Y + inset))


def table():
    out = ""
    for x in (60, 720):
        out += c.rect(x, FRONT_Y, 26, 160, "#a86b3c", rx=8, stroke=c.OUTLINE, sw=3)
    out += c.rect(10, FRONT_Y, 780, 60, "#c98a52", rx=10, stroke=c.OUTLINE, sw=3)
    out += c.path(table_top_path(), "#e0a66a", stroke=c.OUTLINE, sw=3)
    return out


PATTERNS = [
    ("#ff9fc7", "#ffffff", "dots"), ("#7fc8ff", "#ffffff", "check"), ("#ffe066", "#ff9a4d", "dots"),
    ("#7fe0c0", "#ffffff", "stripes"), ("#c9a6ff", "#fff3a0", "stars"), ("#ff6f7a", "#ffffff", "hearts"),
    ("#ffffff", "#ffb3d0", "flowers"), ("#ffb36b", "#ffffff", "check"),
]


def pattern_fill(pid, base, accent, kind, scale=1.0):
    s = 40 * scale
    inner = c.rect(0, 0, s, s, base, sw=0)
    if kind == "dots":
        inner += c.circle(s / 4, s / 4, s / 9, accent, sw=0) + c.circle(3 * s / 4, 3 * s / 4, s / 9, accent, sw=0)
    elif kind == "check":
        inner += c.rect(0, 0, s / 2, s / 2, accent, sw=0, opacity=0.5) + c.rect(s / 2, s / 2, s / 2, s / 2, accent,
                                                                                sw=0, opacity=0.5)
    elif kind == "stripes":
        inner += c.rect(0, 0, s / 3, s, accent, sw=0, opacity=0.7)
    elif kind == "stars":
        inner += c.path(c.star_path(s / 2, s / 2, s / 4, s / 10), accent, sw=0)
    elif kind == "hearts":
        inner += c.path(c.heart_path(s / 2, s / 4, s / 2.2, s / 2.4), accent, sw=0, opacity=0.8)
    elif kind == "flowers":
        for k in range(5):
            a = math.radians(72 * k)
            inner += c.circle(s / 2 + s / 7 * math.cos(a), s / 2 + s / 7 * math.sin(a), s / 9, accent, sw=0)
        inner += c.circle(s / 2, s / 2, s / 10, "#ffd23f", sw=0)
    return ('<defs><pattern id="%s" width="%s" height="%s" patternUnits="userSpaceOnUse">%s</pattern></defs>'
            % (pid, c.fmt(s), c.fmt(s), inner))


def cloth(v):
    base, accent, kind = PATTERNS[v - 1]
    out = pattern_fill("pt", base, accent, kind)
    drape = "M0,%s L800,%s L796,%s " % (TOP_Y, TOP_Y, 250)
    for i in range(10):
        x1 = 796 - (i + 1) * 79.2
        drape += "Q%s,%s %s,%s " % (c.fmt(x1 + 39.6), c.fmt(274), c.fmt(x1), c.fmt(250))
    drape += "L0,%s Z" % TOP_Y
    out += c.path(drape, "url(#pt)", stroke=c.OUTLINE, sw=3)
    out += c.path(table_top_path(), "url(#pt)", stroke=c.OUTLINE, sw=3)
    out += c.path(table_top_path(), "#ffffff", sw=0, opacity=0.18)
    return out


def cloth_swatch(v, w=120, h=96):
    """A small round table under cloth v, its pattern large enough to read in a thumbnail."""
    base, accent, kind = PATTERNS[v - 1]
    out = pattern_fill("pt", base, accent, kind, scale=0.45)
    top_y, hem_y = 28, h - 14
    drape = "M6,%s L10,%s " % (top_y, hem_y)
    for i in range(5):
        x0 = 10 + i * 20
        drape += "Q%s,%s %s,%s " % (c.fmt(x0 + 10), c.fmt(hem_y + 12), c.fmt(x0 + 20), c.fmt(hem_y))
    drape += "L%s,%s Z" % (w - 6, top_y)
    out += c.path(drape, "url(#pt)", stroke=c.OUTLINE, sw=3)
    out += c.ellipse(w / 2, top_y, w / 2 - 6, 18, "url(#pt)", stroke=c.OUTLINE, sw=3)
    out += c.ellipse(w / 2, top_y, w / 2 - 6, 18, "#ffffff", sw=0, opacity=0.2)
    return out


def cloth_front():
    # a lace hem along the front of the cloth
    w, h = 720, 140
    out = ""
    for i in range(18):
        x = 20 + i * 40
        out += c.circle(x, 106, 12, "#ffffff", stroke="#e0c8d8", sw=2)
        out += c.circle(x, 106, 4, "#f0dce8", sw=0)
    out += c.rect(0, 86, w, 10, "#ffffff", rx=5, stroke="#e0c8d8", sw=2)
    return out


BOOK.add("DS_Table.png", TABLE_W, TABLE_H, table)
BOOK.add("DS_Table_Cloth_Up.png", 720, 140, cloth_front)

# ---------------------------------------------------------------- items (drawn in their own box)
PLATE_COLORS = ["#ffffff", "#cfe9ff", "#ffe3ec", "#fff3b0", "#d8f8e4", "#e8deff", "#ffd6b0", "#f0f0f0"]
PLATE_RIMS = ["#7fc8ff", "#3f8fd8", "#ff6f91", "#ffb347", "#3fb88a", "#8a5bd1", "#e0761f", "#ffd23f"]


def plate(v, w=144, h=50):
    out = c.ellipse(w / 2, h / 2 + 3, w / 2 - 3, h / 2 - 5, "#000000", sw=0, opacity=0.15)
    out += c.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 5, PLATE_COLORS[v - 1], stroke=c.OUTLINE, sw=3)
    out += c.ellipse(w / 2, h / 2, w / 2 - 12, h / 2 - 11, "none", stroke=PLATE_RIMS[v - 1], sw=3,
                     stroke_dasharray="5 6" if v % 2 else None)
    return out


def food(v, w=100, h=80):
    cx = w / 2
    b = h - 4  # sits on its bottom edge
    if v == 1:  # strawberry cake slice
        out = c.path("M10,%s L90,%s L90,36 L10,20 Z" % (b, b), "#fff0c8", stroke=c.OUTLINE, sw=3)
        out += c.path("M10,20 L90,36 L90,46 L10,30 Z", "#ff8fb0", sw=0)
        out += c.circle(48, 20, 10, "#ff4f6a", stroke=c.OUTLINE, sw=2.5)
    elif v == 2:  # spaghetti
        out = c.ellipse(cx, b - 18, 40, 20, "#ffd86b", stroke=c.OUTLINE, sw=3)
        for k in range(5):
            out += c.path("M%d,%d q10,-8 20,0" % (20 + k * 12, b - 26 + (k % 2) * 8), "none", stroke="#e0b03f", sw=2.5)
        out += c.circle(cx, b - 30, 12, "#e8503a", stroke=c.OUTLINE, sw=2.5)
    elif v == 3:  # pizza slice
        out = c.path("M14,%s L86,%s L50,8 Z" % (b - 6, b - 6), "#ffd86b", stroke=c.OUTLINE, sw=3)
        out += c.rect(10, b - 14, 80, 12, "#e0a04a", rx=6, stroke=c.OUTLINE, sw=3)
        for x, y in ((40, 48), (58, 40), (50, 60)):
            out += c.circle(x, y, 6, "#e8503a", sw=0)
    elif v == 4:  # burger
        out = c.path("M12,44 Q50,0 88,44 Z", "#f0a850", stroke=c.OUTLINE, sw=3)
        out += c.rect(10, 44, 80, 8, "#5ad16a", rx=4, stroke=c.OUTLINE, sw=2)
        out += c.rect(12, 52, 76, 12, "#8a4a2a", rx=6, stroke=c.OUTLINE, sw=2.5)
        out += c.rect(12, 64, 76, 12, "#f0a850", rx=6, stroke=c.OUTLINE, sw=2.5)
        for x in (34, 50, 66):
            out += c.ellipse(x, 24, 2.5, 1.5, "#ffffff", sw=0)
    elif v == 5:  # salad bowl
        out = ""
        for x, y, col in ((30, 40, "#5ad16a"), (50, 32, "#3fb84a"), (70, 40, "#5ad16a"), (42, 30, "#ff6f5a"),
                          (62, 30, "#ffd23f")):
            out += c.circle(x, y, 14, col, stroke=c.OUTLINE, sw=2)
        out += c.path("M8,44 L92,44 Q88,%s 50,%s Q12,%s 8,44 Z" % (b, b, b), "#7fc8ff", stroke=c.OUTLINE, sw=3)
    elif v == 6:  # sushi-ish rice rolls
        out = ""
        for x in (28, 50, 72):
            out += c.rect(x - 12, b - 36, 24, 32, "#2f4a3a", rx=8, stroke=c.OUTLINE, sw=2.5)
            out += c.circle(x, b - 30, 8, "#ffffff", sw=0) + c.circle(x, b - 30, 4, "#ff8a5a", sw=0)
    elif v == 7:  # fruit
        out = c.circle(34, b - 22, 18, "#ff4f5a", stroke=c.OUTLINE, sw=3)
        out += c.circle(64, b - 20, 17, "#ffa64d", stroke=c.OUTLINE, sw=3)
        out += c.circle(50, b - 42, 14, "#9be05a", stroke=c.OUTLINE, sw=3)
        out += c.path("M34,%s q2,-10 8,-12" % (b - 40), "none", stroke="#5a3a1a", sw=3)
    else:  # cupcake
        out = c.path("M24,40 L76,40 L68,%s L32,%s Z" % (b, b), "#ff8fc7", stroke=c.OUTLINE, sw=3)
        out += c.path("M18,42 Q20,14 50,12 Q80,14 82,42 Z", "#fff6e8", stroke=c.OUTLINE, sw=3)
        out += c.circle(50, 10, 8, "#ff4f6a", stroke=c.OUTLINE, sw=2.5)
        for x, y, col in ((32, 30, "#58b7ff"), (56, 24, "#ffd23f"), (68, 34, "#5ad1a0")):
            out += c.rect(x, y, 8, 3, col, rx=1.5, sw=0)
    return out


DRINKS = [("#ffa64d", "glass"), ("#ff8fc7", "shake"), ("#fff07a", "glass"), ("#bfe8ff", "water"),
          ("#8a5a32", "mug"), ("#8fe07a", "shake"), ("#58b7ff", "glass"), ("#ffcf8a", "cup")]


def drink(v, w=70, h=120):
    col, kind = DRINKS[v - 1]
    out = ""
    if kind == "mug":
        out += c.path("M54,60 q20,4 0,30", "none", stroke=c.OUTLINE, sw=7)
        out += c.rect(10, 46, 46, 70, "#ffffff", rx=8, stroke=c.OUTLINE, sw=3)
        out += c.rect(14, 52, 38, 14, col, rx=5, sw=0)
        out += c.path("M24,40 q-6,-10 0,-18 M36,40 q6,-10 0,-18", "none", stroke="#ffffff", sw=3, opacity=0.8)
        return out
    if kind == "cup":
        out += c.path("M50,70 q18,2 2,24", "none", stroke=c.OUTLINE, sw=6)
        out += c.path("M8,64 L58,64 Q56,112 33,112 Q10,112 8,64 Z", "#ffffff", stroke=c.OUTLINE, sw=3)
        out += c.ellipse(33, 66, 24, 5, col, sw=0)
        out += c.ellipse(33, 114, 30, 5, "#ffffff", stroke=c.OUTLINE, sw=2.5)
        return out
    top = 30 if kind != "shake" else 40
    out += c.path("M10,%d L60,%d L54,116 L16,116 Z" % (top, top), "#ffffff", stroke=c.OUTLINE, sw=3, fill_opacity=0.8)
    out += c.path("M13,%d L57,%d L54,112 L16,112 Z" % (top + 16, top + 16), col, sw=0)
    if kind == "shake":
        out += c.path("M10,%d Q35,10 60,%d Z" % (top, top), "#ffffff", stroke=c.OUTLINE, sw=3)
        out += c.circle(35, 16, 7, "#ff4f6a", stroke=c.OUTLINE, sw=2)
    out += c.line(40, top + 40, 52, 4, "#ff6f91", 5)
    if kind == "water":
        out += c.circle(20, top + 4, 10, "#fff07a", stroke=c.OUTLINE, sw=2)
    out += c.rect(20, top + 24, 6, 50, "#ffffff", rx=3, sw=0, opacity=0.6)
    return out


FLOWERS = ["#ff6f91", "#ffd23f", "#b884ff", "#ff8a3d", "#58b7ff", "#ffffff", "#ff4f5a", "#ffb3d0"]
VASES = ["#7fc8ff", "#ffb3d0", "#5ad1a0", "#fff0a8", "#c9a6ff", "#ffa64d", "#e8f4ff", "#8fe0c0"]


def flower(v, w=110, h=170):
    out = ""
    rnd = c.Lcg(v * 7)
    heads = [(55, 30), (28, 52), (82, 50), (44, 74), (70, 76)]
    for x, y in heads:
        out += c.path("M55,120 Q%s,%s %s,%s" % (c.fmt((55 + x) / 2), c.fmt(100), c.fmt(x), c.fmt(y)), "none",
                      stroke="#3fb84a", sw=4)
    for i, (x, y) in enumerate(heads):
        col = FLOWERS[(v - 1 + i * (v % 3)) % 8]
        if v % 2:
            for k in range(6):
                a = math.radians(60 * k)
                out += c.circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7, col, stroke=c.OUTLINE, sw=1.8)
        else:
            out += c.path(c.star_path(x, y, 15, 8, points=6 + v % 3), col, stroke=c.OUTLINE, sw=2)
        out += c.circle(x, y, 5, "#ffd23f" if col != "#ffd23f" else "#ff8a3d", stroke=c.OUTLINE, sw=1.5)
    out += c.path("M30,112 L80,112 Q92,160 70,166 L40,166 Q18,160 30,112 Z", VASES[v - 1], stroke=c.OUTLINE, sw=3)
    out += c.ellipse(55, 112, 26, 6, VASES[v - 1], stroke=c.OUTLINE, sw=2.5)
    return out


CANDLES = ["#ffffff", "#ffb3d0", "#bfe8ff", "#fff07a", "#c9a6ff", "#9be0c0", "#ffcf8a", "#ff8f8f"]


def candle(v, w=70, h=150):
    col = CANDLES[v - 1]
    out = c.ellipse(35, 140, 32, 8, "#ffd23f" if v % 2 else "#c8d4e4", stroke=c.OUTLINE, sw=3)
    tall = 70 + (v % 3) * 12
    top = 136 - tall
    out += c.rect(20, top, 30, tall, col, rx=6, stroke=c.OUTLINE, sw=3)
    if v % 2 == 0:
        for k in range(3):
            out += c.line(20, top + 16 + k * 20, 50, top + 10 + k * 20, "#ff6f91", 3)
    out += c.ellipse(35, top - 16, 14, 20, "#fff3a0", sw=0, opacity=0.5)
    out += c.path("M35,%s Q44,%s 35,%s Q26,%s 35,%s Z" % (top - 30, top - 10, top - 2, top - 10, top - 30), "#ffb347",
                  stroke="#ff6f1f", sw=2)
    out += c.line(35, top, 35, top - 5, c.OUTLINE, 2)
    return out


KINDS = [("Cloth", None, None), ("Plate", plate, (144, 50)), ("Food", food, (100, 80)),
         ("Drink", drink, (70, 120)), ("Flower", flower, (110, 170)), ("Candle", candle, (70, 150))]
THUMB = (110, 90)

for v in range(1, 9):
    BOOK.add("DS_Table_Cloth_%d.png" % v, TABLE_W, TABLE_H, (lambda v=v: cloth(v)))
    BOOK.add("DS_Table_Cloth_T%d.png" % v, THUMB[0], THUMB[1],
             (lambda v=v: c.tile(THUMB[0], THUMB[1], lambda w, h: cloth_swatch(v, w, h), 120, 96, pad=10)))
    for kind, fn, size in KINDS[1:]:
        BOOK.add("DS_Table_%s_%d.png" % (kind, v), size[0], size[1], (lambda fn=fn, v=v, s=size: fn(v, *s)))
        BOOK.add("DS_Table_%s_T%d.png" % (kind, v), THUMB[0], THUMB[1],
                 (lambda fn=fn, v=v, s=size: c.tile(THUMB[0], THUMB[1], lambda w, h: fn(v, w, h), s[0], s[1],
                                                    bg="#fff8ee")))

# category buttons: cloth, flower, candle, plate, drink, food
_cats = [(lambda w, h: cloth_swatch(2, w, h), 120, 96), (lambda w, h: flower(1, w, h), 110, 170),
         (lambda w, h: candle(2, w, h), 70, 150), (lambda w, h: plate(3, w, h), 144, 50),
         (lambda w, h: drink(2, w, h), 70, 120), (lambda w, h: food(8, w, h), 100, 80)]
for k, (fn, tw, th) in enumerate(_cats, start=1):
    BOOK.add("DS_Desk_%d.png" % k, 92, 92, (lambda fn=fn, tw=tw, th=th: c.tile(92, 92, fn, tw, th, bg="#dff4ff", pad=12)))


def chair():
    w, h = 260, 420
    out = c.rect(30, 250, 200, 40, "#ff8fb0", rx=18, stroke=c.OUTLINE, sw=3)
    out += c.path("M40,260 L40,40 Q130,-10 220,40 L220,260 Z", "#ffffff", stroke=c.OUTLINE, sw=4)
    out += c.path("M62,250 L62,60 Q130,24 198,60 L198,250 Z", "#ffd6e4", stroke=c.OUTLINE, sw=3)
    out += c.path(c.heart_path(130, 90, 70, 62), "#ff8fb0", stroke=c.OUTLINE, sw=3)
    for x in (44, 200):
        out += c.rect(x, 280, 18, 136, "#ffffff", rx=8, stroke=c.OUTLINE, sw=3)
    return out


BOOK.add("DS_Chair.png", 260, 420, chair)


# The lanterns on their string, as the terrace's background draws them, in
# a picture of their own (its top on the background's top) that the level
# lays over the clouds drifting across the sky behind them.
BOOK.add("DS_Lanterns.png", s.W, 195, s.lantern_string)
