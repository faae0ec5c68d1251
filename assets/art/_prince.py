"""Model sheet of the prince: brown short hair and always his golden crown
(as on his speaker sign), brown eyes with brows, a blue coat with gold
epaulettes and buttons, a pink sash, navy trousers and brown boots; arm and
leg widths as fractions of his head's width, so every scene's pieces of him
agree."""

import common as c
import _people as p

SKIN = c.SKIN
HAIR, HAIR_DARK = "#7a4a2a", "#55311a"
IRIS = "#6b4a2a"
LIPS = "#b0506a"
COAT, COAT_DARK = "#3f6fd8", "#2a4ea3"
TROUSERS, TROUSERS_DARK = "#34468f", "#26336b"
BOOT, BOOT_DARK = "#8a5a32", "#5e3a1c"
SASH = "#ff4f7a"
GOLD = c.GOLD

UPPER_ARM = 0.25
FOREARM = 0.22
HAND_R = 0.115
LEG = 0.3


def head_width(g):
    return 2 * g.head[2]


def crown(g):
    cx, cy, rx, ry = g.head
    return p.crown(cx, cy - ry * 0.8, rx * 0.9, ry * 0.36)


def face_under_eyes(g):
    """Everything his face picture draws except the eyes themselves."""
    return p.face(g, SKIN, neck=False) + p.short_hair(g, HAIR, HAIR_DARK) + crown(g)


def brows(g):
    out = ""
    for x, y in g.eyes:
        rx, ry = g.eye_rx, g.eye_ry
        out += c.path("M%s,%s q%s,%s %s,0" % (c.fmt(x - rx * 0.8), c.fmt(y - ry * 1.45), c.fmt(rx * 0.8),
                                             c.fmt(-ry * 0.35), c.fmt(rx * 1.6)), "none", stroke=HAIR_DARK, sw=3)
    return out


def face(g):
    """His face picture: the open eyes are part of it (his blink is a lid
    picture laid over them)."""
    return (p.face(g, SKIN, neck=False) + p.eyes(g, iris=IRIS, lashes=False) + brows(g) +
            p.short_hair(g, HAIR, HAIR_DARK) + crown(g))


def closed(g):
    return p.closed_eyes(g, face_under_eyes(g), lashes=False) + brows(g)


def lips(g, frame):
    return p.lips(g, frame, color=LIPS)


def hand(x, y, r):
    return p.shapes_svg([("disc", (x, y), r)], SKIN, line=2.5)


def epaulette(x, y, s=1.0):
    return c.ellipse(x, y, 22 * s, 10 * s, GOLD, stroke=c.OUTLINE, sw=2.5)


def coat_torso(x0, x1, top, bottom, neck_x, collar=True, buttons=True, sash=True):
    pts = (x0, top + 24, x0, top, neck_x - 30, top, neck_x + 30, top, x1, top, x1, top + 24,
           x1 - 6, bottom, (x0 + x1) / 2, bottom + 10, x0 + 6, bottom)
    d = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in pts)
    out = c.path(d, COAT, stroke=c.OUTLINE, sw=3)
    out += c.path("M%s,%s L%s,%s" % (c.fmt(neck_x), c.fmt(top + 30), c.fmt(neck_x), c.fmt(bottom - 34)), "none",
                  stroke=COAT_DARK, sw=2.5)
    if sash:
        out += c.path("M%s,%s L%s,%s" % (c.fmt(x1 - 8), c.fmt(top + 20), c.fmt(x0 + 12), c.fmt(bottom - 40)),
                      "none", stroke=SASH, sw=10, opacity=0.9)
    if collar:
        out += c.path("M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
            neck_x - 26, top - 4, neck_x, top + 34, neck_x + 26, top - 4)), "#ffffff", stroke=c.OUTLINE, sw=3)
    if buttons:
        for k in range(4):
            out += c.circle(neck_x, top + 50 + k * 30, 5, GOLD, stroke=c.OUTLINE, sw=2)
    out += c.rect(x0 + 4, bottom - 34, x1 - x0 - 8, 14, GOLD, rx=6, stroke=c.OUTLINE, sw=2.5)
    return out


def trouser_leg(a, b, width, end_width=None):
    """A trouser leg from `a` to `b` (SVG points) with round knees, a fold and
    a shadow along its lower side, so it reads as a leg, not a plank."""
    end_width = end_width or width
    out = p.shapes_svg(p.capsule_shapes(a, width / 2, b, end_width / 2), TROUSERS)
    # shadow along the lower edge
    out += c.line(a[0], a[1] + width * 0.28, b[0], b[1] + end_width * 0.28, TROUSERS_DARK, width * 0.2, opacity=0.7)
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    out += c.path("M%s,%s q6,-5 12,0" % (c.fmt(mx - 6), c.fmt(my - width * 0.2)), "none", stroke=TROUSERS_DARK, sw=2)
    return out


def boot(knee, ankle, width, toe=1):
    """A shin from the knee down to a boot; `toe` +1 points the toe right."""
    out = p.shapes_svg(p.capsule_shapes(knee, width / 2, ankle, width * 0.45), TROUSERS)
    kx, ky = ankle
    top = ky - width * 1.3
    bw = width * 1.05
    shaft = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        kx - bw / 2, top, kx + bw / 2, top, kx + bw / 2, ky + width * 0.25, kx - bw / 2, ky + width * 0.25))
    foot = ("ellipse", (kx + toe * width * 0.35, ky + width * 0.28), width * 0.85, width * 0.36)
    out += p.shapes_svg([("path", shaft), foot], BOOT)
    out += c.rect(kx - bw / 2 - 2, top - 2, bw + 4, width * 0.32, BOOT_DARK, rx=3, stroke=c.OUTLINE, sw=2.5)
    out += c.line(kx - width * 0.6 * toe, ky + width * 0.6, kx + width * 1.1 * toe, ky + width * 0.6, BOOT_DARK,
                  3)
    return out


def boot_on(ankle, width, toe=1):
    """A boot round the ankle point: its shaft up the shin with a dark cuff,
    the foot pointing `toe` (+1 right)."""
    kx, ky = ankle
    top = ky - width * 1.25
    bw = width * 1.05
    shaft = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        kx - bw / 2, top, kx + bw / 2, top, kx + bw / 2, ky + width * 0.2, kx - bw / 2, ky + width * 0.2))
    foot = ("ellipse", (kx + toe * width * 0.3, ky + width * 0.3), width * 0.82, width * 0.36)
    out = p.shapes_svg([("path", shaft), foot], BOOT)
    out += c.rect(kx - bw / 2 - 2, top - 2, bw + 4, width * 0.3, BOOT_DARK, rx=3, stroke=c.OUTLINE, sw=2.5)
    out += c.line(kx - width * 0.5 * toe, ky + width * 0.56, kx + width * 1.0 * toe, ky + width * 0.56, BOOT_DARK, 3)
    return out


def sleeve(pts, radii, hand_r, hand_at=None):
    """His arm in its coat sleeve from the shoulder down to the wrist as one
    outlined figure, a gold-edged cuff and his hand beyond it."""
    out = p.whole_limb(pts, radii, COAT)
    (ax, ay), (bx, by) = pts[-2], pts[-1]
    hx, hy = hand_at or (bx + (bx - ax) * 0.0, by)
    out += hand(hx, hy, hand_r)
    return out


def sleeve_piece(pl, k, hand_r=None, hand_at=None):
    """Piece k of his sleeve as one scene places it (an exact joint, see
    _people.Chain); the last piece ends in his hand."""
    out = p.shared_limb_piece([pl], k, COAT)
    if hand_r:
        hx, hy = hand_at or pl.to_pic(k, pl.chain.pts[-1])
        out += hand(hx, hy, hand_r)
    return out
