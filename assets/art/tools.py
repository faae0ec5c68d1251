"""The tools on the trays of levels 2, 5 and 6 (the picture dragged under
the finger, its alternate pictures, and the tray desk that shows it)."""

import common as c

BOOK = c.Book()


def tweezers(w, h, holding=None):
    # handle at the lower right (where the finger holds it), tips at the upper left
    hx, hy = w * 0.86, h * 0.9
    tx, ty = w * 0.06, h * 0.16
    out = ""
    for off in (-5, 5):
        out += c.path("M%s,%s L%s,%s" % (c.fmt(hx), c.fmt(hy), c.fmt(tx + off * 0.6), c.fmt(ty + off)), "none",
                      stroke=c.OUTLINE, sw=11)
        out += c.path("M%s,%s L%s,%s" % (c.fmt(hx), c.fmt(hy), c.fmt(tx + off * 0.6), c.fmt(ty + off)), "none",
                      stroke="#c8d4e4", sw=6)
    out += c.circle(hx, hy, 8, "#ff6f91", stroke=c.OUTLINE, sw=2.5)
    out += c.rect(w * 0.45, h * 0.45, w * 0.22, h * 0.12, "#ff6f91", rx=4, stroke=c.OUTLINE, sw=2,
                  transform="rotate(%s %s %s)" % (c.fmt(37), c.fmt(w * 0.56), c.fmt(h * 0.51)))
    if holding:
        out += c.path(c.blob_path(tx, ty, 10, 9, 4, 0.3), holding, stroke="#7d6f5c", sw=2)
    return out


def sponge(w, h, color="#ffe066", dark="#d9b21f"):
    out = c.rect(w * 0.1, h * 0.15, w * 0.8, h * 0.7, color, rx=min(w, h) * 0.2, stroke=c.OUTLINE, sw=3)
    rnd = c.Lcg(int(w + h))
    for _ in range(9):
        out += c.circle(rnd.uniform(w * 0.2, w * 0.8), rnd.uniform(h * 0.25, h * 0.75), rnd.uniform(3, 6), dark,
                        sw=0, opacity=0.6)
    for x, y, r in ((w * 0.22, h * 0.12, 8), (w * 0.5, h * 0.06, 6), (w * 0.78, h * 0.13, 7)):
        out += c.circle(x, y, r, "#ffffff", stroke="#9ad8f0", sw=2)
    return out


def brush(w, h):
    # handle lower right, bristles upper left
    out = c.path("M%s,%s L%s,%s" % (c.fmt(w * 0.9), c.fmt(h * 0.9), c.fmt(w * 0.45), c.fmt(h * 0.38)), "none",
                 stroke=c.OUTLINE, sw=18)
    out += c.path("M%s,%s L%s,%s" % (c.fmt(w * 0.9), c.fmt(h * 0.9), c.fmt(w * 0.45), c.fmt(h * 0.38)), "none",
                  stroke="#5ad1a0", sw=12)
    out += c.rect(w * 0.1, h * 0.08, w * 0.55, h * 0.3, "#ffffff", rx=8, stroke=c.OUTLINE, sw=3,
                  transform="rotate(40 %s %s)" % (c.fmt(w * 0.38), c.fmt(h * 0.23)))
    for k in range(5):
        x = w * (0.16 + 0.1 * k)
        out += c.line(x, h * (0.02 + 0.08 * k), x - 6, h * (0.0 + 0.08 * k) - 4, "#8fb8e8", 4)
    return out


def sprayer(w, h, nozzle, color="#58b7ff", spraying=False):
    nx, ny = nozzle
    bx0, bx1 = w * 0.3, w * 0.9
    out = c.rect(bx0, h * 0.42, bx1 - bx0, h * 0.55, color, rx=16, stroke=c.OUTLINE, sw=3)
    out += c.rect(bx0 + 8, h * 0.55, 16, h * 0.3, "#ffffff", rx=6, sw=0, opacity=0.45)
    out += c.rect(w * 0.45, h * 0.3, w * 0.3, h * 0.14, "#ffffff", stroke=c.OUTLINE, sw=3)
    head = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        nx, ny - 8, w * 0.8, ny - 12, w * 0.8, h * 0.31, nx + 10, ny + 10))
    out += c.path(head, "#ff6f91", stroke=c.OUTLINE, sw=3)
    trig_y = ny + (18 if not spraying else 10)
    out += c.path("M%s,%s q-14,10 -6,%s" % (c.fmt(w * 0.55), c.fmt(trig_y), c.fmt(22)), "none", stroke=c.OUTLINE,
                  sw=7)
    out += c.path("M%s,%s q-14,10 -6,%s" % (c.fmt(w * 0.55), c.fmt(trig_y), c.fmt(22)), "none", stroke="#ffd23f",
                  sw=4)
    if spraying:
        for i in range(6):
            rnd = c.Lcg(90 + i)
            out += c.circle(nx - rnd.uniform(2, 14), ny - rnd.uniform(-8, 12), rnd.uniform(2, 4.5), "#bfe8ff",
                            stroke="#5fb0e0", sw=1.5)
    return out


def towel(w, h, color="#7fd6ec", stripe="#ffffff"):
    out = c.rect(w * 0.08, h * 0.2, w * 0.84, h * 0.62, color, rx=14, stroke=c.OUTLINE, sw=3)
    for k in (0.38, 0.62):
        out += c.line(w * 0.12, h * k, w * 0.88, h * k, stripe, 5)
    out += c.path("M%s,%s q10,%s 0,%s" % (c.fmt(w * 0.08), c.fmt(h * 0.3), c.fmt(h * 0.2), c.fmt(h * 0.4)), "none",
                  stroke=c.OUTLINE, sw=2)
    return out


# The pour turns the bottle a quarter turn about the point (0.2, 0.7) of its
# picture (y up) and lets the potion run from that point: the bottle's mouth
# is drawn there, at the end of a spout curving up and out of its round
# body, so the stream leaves the mouth.
POTION_MOUTH = (0.2, 0.3)  # in the picture's own frame (y down), as fractions


def potion(w, h, color="#ff6fcf", sparkle=False):
    bx, by, r = w * 0.56, h * 0.7, w * 0.4
    mx, my = w * POTION_MOUTH[0], h * POTION_MOUTH[1]
    out = ""
    if not sparkle:
        # the spout: from the body's upper left, curving up to the open mouth
        spout = "M%s,%s C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for v in (
            bx - r * 0.45, by - r * 0.8, bx - r * 0.7, by - r * 1.3, mx + 12, my + 22, mx + 3, my + 4))
        out += c.path(spout, "none", stroke=c.OUTLINE, sw=17)
        out += c.path(spout, "none", stroke="#e8f4ff", sw=11)
        # the mouth's rim, open toward the upper left
        out += c.ellipse(mx + 2, my + 2, 8, 5, "#c08a4a", stroke=c.OUTLINE, sw=2.5,
                         transform="rotate(-40 %s %s)" % (c.fmt(mx + 2), c.fmt(my + 2)))
        out += c.ellipse(mx + 1, my + 1, 4, 2.2, "#7a1f5a", sw=0,
                         transform="rotate(-40 %s %s)" % (c.fmt(mx + 1), c.fmt(my + 1)))
        out += c.circle(bx, by, r, color, stroke=c.OUTLINE, sw=3)
        out += c.path(c.heart_path(bx, by + r * 0.05, r * 0.75, h * 0.16), "#ffffff", sw=0, opacity=0.7)
        out += c.ellipse(bx - r * 0.55, by - r * 0.2, 4.5, 10, "#ffffff", sw=0, opacity=0.5,
                         transform="rotate(20 %s %s)" % (c.fmt(bx - r * 0.55), c.fmt(by - r * 0.2)))
    else:
        # a shimmer that lies over the bottle while it pours
        for i in range(6):
            rnd = c.Lcg(200 + i)
            out += c.path(c.star_path(rnd.uniform(bx - r * 0.7, bx + r * 0.7), rnd.uniform(by - r * 0.6, by + r * 0.7),
                                      6, 2.2, points=4), "#ffffff", sw=0, opacity=0.9)
    return out


def cream_tube(w, h, squeezing=False):
    # tube body lower right, nozzle tip at the upper left (about (0.29, 0.03))
    out = '<g transform="rotate(-22 %s %s)">' % (c.fmt(w / 2), c.fmt(h / 2))
    out += c.rect(w * 0.22, h * 0.3, w * 0.56, h * 0.62, "#ffffff", rx=10, stroke=c.OUTLINE, sw=3)
    out += c.rect(w * 0.22, h * 0.82, w * 0.56, h * 0.1, "#58b7ff", rx=4, stroke=c.OUTLINE, sw=2.5)
    out += c.rect(w * 0.3, h * 0.48, w * 0.4, h * 0.2, "#ff8fc7", rx=6, sw=0)
    out += c.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        w * 0.3, h * 0.3, w * 0.42, h * 0.12, w * 0.58, h * 0.12, w * 0.7, h * 0.3)), "#58b7ff", stroke=c.OUTLINE,
        sw=3)
    if squeezing:
        out += c.path("M%s,%s q-10,-10 0,-16 q10,-6 4,-14" % (c.fmt(w * 0.5), c.fmt(h * 0.12)), "none",
                      stroke="#ffffff", sw=9)
        out += c.path("M%s,%s q-10,-10 0,-16 q10,-6 4,-14" % (c.fmt(w * 0.5), c.fmt(h * 0.12)), "none",
                      stroke="#e8eef8", sw=5)
    out += "</g>"
    return out


def stethoscope(w, h):
    # chest piece at the anchor (80 %, 10 % from the bottom), tube up to the ear pieces
    px, py = w * 0.8, h * 0.9
    out = c.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for v in (
        px, py - 10, px - 10, h * 0.4, w * 0.2, h * 0.7, w * 0.3, h * 0.3)), "none", stroke=c.OUTLINE, sw=10)
    out += c.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for v in (
        px, py - 10, px - 10, h * 0.4, w * 0.2, h * 0.7, w * 0.3, h * 0.3)), "none", stroke="#ff6f91", sw=5)
    out += c.path("M%s,%s q-20,-26 -6,-40 M%s,%s q20,-26 30,-30" % tuple(c.fmt(v) for v in (
        w * 0.3, h * 0.3, w * 0.3, h * 0.3)), "none", stroke=c.OUTLINE, sw=6)
    out += c.circle(w * 0.22, h * 0.06, 6, "#ffd23f", stroke=c.OUTLINE, sw=2)
    out += c.circle(w * 0.54, h * 0.07, 6, "#ffd23f", stroke=c.OUTLINE, sw=2)
    out += c.circle(px, py - 6, 14, "#c8d4e4", stroke=c.OUTLINE, sw=3)
    out += c.path(c.heart_path(px, py - 14, 14, 13), "#ff6f91", sw=0)
    return out


def breathing_mask(w, h, squeeze=0):
    """A breathing mask with its squeeze bulb. The cup is at the bottom of
    the picture: put in place over the sleeping prince it covers his mouth
    and nose. `squeeze` 1 or 2: the bulb pressed or let go (its animation)."""
    cx, cup_y = w * 0.54, h * 0.84
    bulb_r = (16, 12, 18)[squeeze]
    bx, by = w * 0.5, h * 0.2
    out = c.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for v in (
        cx, cup_y - 12, cx + 18, h * 0.55, bx + 22, h * 0.45, bx, by + bulb_r)), "none", stroke=c.OUTLINE, sw=9)
    out += c.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for v in (
        cx, cup_y - 12, cx + 18, h * 0.55, bx + 22, h * 0.45, bx, by + bulb_r)), "none", stroke="#bfe6ff", sw=4)
    out += c.ellipse(bx, by, bulb_r * 0.9, bulb_r, "#58b7ff", stroke=c.OUTLINE, sw=3)
    out += c.ellipse(bx - bulb_r * 0.3, by - bulb_r * 0.35, bulb_r * 0.25, bulb_r * 0.3, "#ffffff", sw=0,
                     opacity=0.6)
    # elastic strap and the clear cup
    out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        cx - 26, cup_y, cx, cup_y + 18, cx + 26, cup_y)), "none", stroke="#ff6f91", sw=4)
    out += c.ellipse(cx, cup_y, 22, 15, "#e8f6ff", stroke=c.OUTLINE, sw=3, opacity=0.95)
    out += c.ellipse(cx, cup_y, 14, 9, "#bfe6ff", sw=0)
    out += c.ellipse(cx - 7, cup_y - 5, 5, 3, "#ffffff", sw=0, opacity=0.8)
    return out


def desk(w, h, tool, tw, th, bg="#ffffff"):
    s = min((w - 18) / tw, (h - 18) / th)
    ox, oy = (w - tw * s) / 2, (h - th * s) / 2
    out = c.rect(4, 6, w - 8, h - 8, "#000000", rx=18, sw=0, opacity=0.15)
    out += c.rect(4, 3, w - 8, h - 8, bg, rx=18, stroke=c.OUTLINE, sw=3)
    out += c.rect(9, 8, w - 18, h - 18, "none", rx=14, stroke="#ffffff", sw=3, opacity=0.8)
    out += '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (c.fmt(ox), c.fmt(oy), c.fmt(s), tool(tw, th))
    return out


def tool(name, w, h, draw, desk_name=None, desk_size=(88, 88), bg="#dff4ff"):
    BOOK.add(name, w, h, lambda: draw(w, h))
    if desk_name:
        BOOK.add(desk_name, desk_size[0], desk_size[1], lambda: desk(desk_size[0], desk_size[1], draw, w, h, bg))


FLAKE = "#b8ab98"

# level 2 (CleanUp_Screen)
tool("CS_Tool_Up_1.png", 140, 100, tweezers, "CS_Tool_Desk_1.png", bg="#ffe3ec")
BOOK.add("CS_Tool_Up_1x.png", 140, 100, lambda: tweezers(140, 100, holding=FLAKE))
tool("CS_Tool_Up_2.png", 110, 90, sponge, "CS_Tool_Desk_2.png", bg="#fff6d0")
tool("CS_Tool_Up_3.png", 80, 120, brush, "CS_Tool_Desk_3.png", bg="#dff8ec")
tool("CS_Tool_Up_4.png", 110, 130, lambda w, h: sprayer(w, h, (30, 35)), "CS_Tool_Desk_4.png", bg="#dff0ff")
BOOK.add("CS_Tool_Up_4x.png", 110, 130, lambda: sprayer(110, 130, (30, 35), spraying=True))
tool("CS_Tool_Up_5.png", 110, 90, towel, "CS_Tool_Desk_5.png", bg="#e8e0ff")

# level 5 (Make_Human)
tool("MH_Tool_Up_1.png", 80, 130, potion, "MH_Tool_Desk_1.png", bg="#ffe3f4")
BOOK.add("MH_Tool_Up_1x.png", 80, 130, lambda: potion(80, 130, sparkle=True))
tool("MH_Tool_Up_2.png", 110, 80, tweezers, "MH_Tool_Desk_2.png", bg="#ffe3ec")
BOOK.add("MH_Tool_Up_2x.png", 110, 80, lambda: tweezers(110, 80, holding="#e8d3a0"))
tool("MH_Tool_Up_3.png", 110, 90, lambda w, h: sponge(w, h, "#ff9fc7", "#d45a80"), "MH_Tool_Desk_3.png",
     bg="#fff0f6")
tool("MH_Tool_Up_4.png", 80, 130, cream_tube, "MH_Tool_Desk_4.png", bg="#e6f4ff")
BOOK.add("MH_Tool_Up_4x.png", 80, 130, lambda: cream_tube(80, 130, squeezing=True))
tool("MH_Tool_Up_5.png", 100, 140, lambda w, h: sprayer(w, h, (25, 20), "#b884ff"), "MH_Tool_Desk_5.png",
     bg="#efe6ff")
BOOK.add("MH_Tool_Up_5x.png", 100, 140, lambda: sprayer(100, 140, (25, 20), "#b884ff", spraying=True))

# level 6 (Meet_Man)
tool("MM_Tool_Up_1.png", 130, 130, stethoscope, "MM_Tool_Desk_1.png", (120, 90), bg="#ffe3ec")
tool("MM_Tool_Up_2.png", 100, 60, towel, "MM_Tool_Desk_2.png", (120, 90), bg="#dff4ff")
tool("MM_Tool_Up_3.png", 100, 110, breathing_mask, "MM_Tool_Desk_3.png", (120, 90), bg="#e6fff0")
BOOK.add("MM_Tool_Up_3_1.png", 100, 110, lambda: breathing_mask(100, 110, 1))
BOOK.add("MM_Tool_Up_3_2.png", 100, 110, lambda: breathing_mask(100, 110, 2))
