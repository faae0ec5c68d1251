"""Title, splash bar, level-map boards and props, trees, and the heart meter."""

import common as c
import scenery as s

BOOK = c.Book()


# ---------------------------------------------------------------- splash loading bar (400 wide: a 400-point slide fills it)
def bar_frame():
    w, h = 420, 48
    out = c.rect(2, 4, w - 4, h - 6, "#000000", rx=22, sw=0, opacity=0.18)
    out += c.rect(2, 2, w - 4, h - 6, "#ffffff", rx=22, stroke=c.OUTLINE, sw=4)
    out += c.rect(10, 9, w - 20, h - 20, "#d8eef8", rx=15, sw=0)
    return out


def bar_fill():
    w, h = 400, 36
    out = c.lin_grad("f", [(0, "#ff8fc7"), (0.5, "#ffd23f"), (1, "#5ad1a0")], x2=1, y2=0)
    out += c.rect(0, 0, w, h, "url(#f)", sw=0)
    for i in range(12):
        out += c.path("M%d,0 L%d,0 L%d,%d L%d,%d Z" % (i * 36, i * 36 + 14, i * 36 - 4, h, i * 36 - 18, h),
                      "#ffffff", sw=0, opacity=0.3)
    return out


def bar_clip():
    return c.rect(0, 0, 396, 28, "#ffffff", rx=14, sw=0)


BOOK.add("Splash_Bar_1.png", 420, 48, bar_frame)
BOOK.add("Splash_Bar_2.png", 400, 36, bar_fill)
BOOK.add("Splash_Bar_Clip.png", 396, 28, bar_clip)


# ---------------------------------------------------------------- title
def title():
    w, h = 560, 260
    # the soft backing glow stays behind the letters, clear of her hair on
    # the right
    out = c.ellipse(262, 145, 240, 100, "#ffffff", sw=0, opacity=0.35)
    out += s.title_word(266, 170, 146)
    for x, y, r in ((52, 70, 18), (510, 64, 22), (480, 220, 14), (70, 214, 12)):
        out += c.path(c.star_path(x, y, r, r * 0.45), c.GOLD, stroke=c.OUTLINE, sw=3)
    out += s.shell(280, 250, 22)
    return out


BOOK.add("mainscreen_title.png", 560, 260, title)


# ---------------------------------------------------------------- trees (sea plants)
def kelp_tree(w, h, color=c.WEED, dark=c.WEED_DARK):
    out = ""
    for x, hh, sway in ((w * 0.3, h * 0.9, 1), (w * 0.55, h, -1), (w * 0.75, h * 0.75, 1), (w * 0.45, h * 0.6, -1)):
        out += s.seaweed(x, h - 2, hh - 20, color, dark, sway, width=w * 0.16)
    return out


def kelp_tree_narrow(w, h, color, dark):
    out = ""
    for x, hh, sway in ((w * 0.32, h * 0.9, 1), (w * 0.5, h, -1), (w * 0.62, h * 0.75, 1), (w * 0.42, h * 0.6, -1)):
        out += s.seaweed(x, h - 2, hh - 20, color, dark, sway, width=w * 0.14)
    return out


BOOK.add("Main_Tree.png", 300, 440, lambda: kelp_tree(300, 440) + s.coral(120, 430, 120, "#ff8fb0", "#d45a80"))
BOOK.add("Main_Tree2.png", 220, 200, lambda: s.coral(110, 196, 180, "#ffb347", "#d98a1f"))
# The map's trees are narrow: keep every stalk's leaves inside the picture.
BOOK.add("LS_Tree.png", 140, 260, lambda: kelp_tree_narrow(140, 260, "#5ad1a0", "#2f9a70"))


# ---------------------------------------------------------------- level boards
BOARD_COLORS = ["#ff8fb0", "#7fc8ff", "#ffd23f", "#b884ff", "#5ad1a0", "#ffa64d", "#ff6f91", "#58b7ff"]


def board(n):
    w, h = 130, 130
    col = BOARD_COLORS[n - 1]
    out = c.rect(60, 80, 12, 48, "#a86b3c", rx=4, stroke=c.OUTLINE, sw=3)  # post
    out += c.path(c.star_path(66, 62, 62, 34, points=5), "#000000", sw=0, opacity=0.15,
                  transform="translate(0,4)")
    out += c.path(c.star_path(66, 62, 62, 34, points=5), col, stroke=c.OUTLINE, sw=4)
    out += c.circle(66, 64, 30, "#ffffff", stroke=c.OUTLINE, sw=3)
    out += c.text(66, 80, str(n), 44, col, stroke=c.OUTLINE, sw=5)
    return out


for _n in range(1, 9):
    BOOK.add("LS_Board_%d.png" % _n, 130, 130, (lambda n=_n: board(n)))


def chest():
    out = c.rect(10, 50, 140, 80, "#c98a52", rx=10, stroke=c.OUTLINE, sw=3)
    out += c.path("M10,60 Q80,0 150,60 Z", "#e0a66a", stroke=c.OUTLINE, sw=3)
    out += c.rect(10, 58, 140, 12, c.GOLD, stroke=c.OUTLINE, sw=2.5)
    out += c.rect(68, 62, 24, 30, c.GOLD, rx=4, stroke=c.OUTLINE, sw=2.5)
    for x, y in ((40, 44), (110, 40), (80, 30)):
        out += c.circle(x, y, 8, "#ffe066", stroke=c.GOLD_DARK, sw=2)
    return out


BOOK.add("L_Item_1.png", 160, 134, chest)
BOOK.add("L_Item_2.png", 150, 110, lambda: s.shell(75, 104, 60, "#ffb3c7") + s.starfish(120, 80, 20, "#ffd23f"))
BOOK.add("L_Item_3.png", 260, 220, lambda: s.rock(150, 222, 220, 140, "#9aaec2") + s.coral(70, 220, 120, "#b884ff",
                                                                                          "#7c5cc0") +
         s.seaweed(220, 220, 150, sway=-1))


# ---------------------------------------------------------------- heart meter
# The fill rises 180 units from below the heart until it covers it, so the
# heart is at most 180 tall and the fill exactly 180.
def heart_back():
    return (c.path(c.heart_path(80, 8, 150, 140), "#ffffff", stroke=c.OUTLINE, sw=5, opacity=0.9) +
            c.path(c.heart_path(80, 20, 120, 112), "none", stroke="#ffb3d0", sw=4, stroke_dasharray="4 8"))


BOOK.add("MM_Heart_Back.png", 160, 150, heart_back)
BOOK.add("MM_Heart_Front.png", 160, 150, lambda: c.path(c.heart_path(80, 8, 150, 140), "#ffffff", sw=0))


def heart_fill():
    out = c.lin_grad("h", [(0, "#ff6f91"), (1, "#ff2f6a")])
    out += c.rect(0, 0, 160, 180, "url(#h)", sw=0)
    out += c.path("M0,12 Q40,0 80,12 T160,12 L160,0 L0,0 Z", "#ffb3d0", sw=0)
    for x, y in ((40, 60), (110, 100), (70, 140)):
        out += c.circle(x, y, 6, "#ffffff", sw=0, opacity=0.5)
    return out


BOOK.add("MM_Heart_Clip.png", 160, 180, heart_fill)
