"""Model sheet of the prince: brown short hair and always his golden crown
(as on his speaker sign), brown eyes with brows, a blue coat with gold
epaulettes and buttons, a pink sash, navy trousers and brown boots; arm and
leg widths as fractions of his head's width, so every scene's pieces of him
agree."""

import math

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
GOLD, GOLD_DARK = c.GOLD, c.GOLD_DARK

UPPER_ARM = 0.25
FOREARM = 0.22
HAND_R = 0.115
LEG = 0.36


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


def hand(x, y, r, toward=(0, 1), side=1):
    """His hand: a rounded palm with a thumb on the side `side` of the way
    it points (`toward`, from the wrist), as one outlined figure."""
    ux, uy = toward
    n = math.hypot(ux, uy) or 1
    ux, uy = ux / n, uy / n
    tx, ty = x + side * uy * r * 0.85 - ux * r * 0.15, y - side * ux * r * 0.85 - uy * r * 0.15
    rot = "rotate(%s %s %s)" % (c.fmt(math.degrees(math.atan2(uy, ux)) - side * 35), c.fmt(tx), c.fmt(ty))
    palm = ("ellipse", (x, y), r * 0.92, r * 1.08, "rotate(%s %s %s)" % (
        c.fmt(math.degrees(math.atan2(uy, ux)) - 90), c.fmt(x), c.fmt(y)))
    out = p.shapes_svg([palm, ("ellipse", (tx, ty), r * 0.55, r * 0.3, rot)], SKIN, line=2.5)
    for k in (-0.3, 0.15):  # two finger creases
        px, py = x + ux * r * 0.55 - side * uy * r * k, y + uy * r * 0.55 + side * ux * r * k
        out += c.line(px - ux * r * 0.3, py - uy * r * 0.3, px, py, c.OUTLINE, 1.6, opacity=0.5)
    return out


def epaulette(x, y, s=1.0):
    return c.ellipse(x, y, 22 * s, 10 * s, GOLD, stroke=c.OUTLINE, sw=2.5)


def neck(neck_x, half_w, chin_y, collar_y, head=None):
    """His neck from under his chin down into the collar. Where the face
    picture lies under the body picture, `head` (cx, cy, rx, ry) leaves the
    head out, so the neck meets the chin's own outline."""
    out = c.rect(neck_x - half_w, chin_y - 12, half_w * 2, collar_y - chin_y + 18, SKIN, stroke=c.OUTLINE, sw=3)
    out += c.path("M%s,%s q%s,%s %s,0" % tuple(c.fmt(v) for v in (
        neck_x - half_w * 0.6, chin_y + 4, half_w * 0.6, 5, half_w * 1.2)), "none", stroke=c.SKIN_LINE, sw=2,
        opacity=0.5)
    if head is None:
        return out
    cx, cy, rx, ry = head
    mid = "neck%08x" % p.hash_text("%s,%s,%s" % (neck_x, chin_y, collar_y))
    return ('<defs><mask id="%s" maskUnits="userSpaceOnUse" x="-1000" y="-1000" width="3000" height="3000">'
            '<rect x="-1000" y="-1000" width="3000" height="3000" fill="#ffffff"/>%s</mask></defs>'
            '<g mask="url(#%s)">%s</g>') % (mid, c.ellipse(cx, cy, rx + 1.5, ry + 1.5, "#000000", sw=0), mid, out)


def coat_torso(x0, x1, top, bottom, neck_x, collar=True, buttons=True, sash=True, chin=None, head=None,
               neck_w=16):
    """His jacket from the shoulders to its hem: sloping shoulders, drawn in
    at the waist under a gold belt and flaring a little below it, a white
    shirt collar and, above it, his neck (from `chin`, where given)."""
    w, h = x1 - x0, bottom - top
    waist = top + h * 0.7
    out = neck(neck_x, neck_w, chin, top + 4, head) if chin is not None else ""
    left = [(neck_x - neck_w - 4, top - 2), (neck_x - neck_w - 20, top), (x0 + 22, top + 2), (x0 + 8, top + 12),
            (x0 - 2, top + 22), (x0 - 2, top + 44), (x0 + 3, top + 62),
            (x0 + w * 0.06, top + h * 0.4), (x0 + w * 0.12, waist - 30), (x0 + w * 0.12, waist),
            (x0 + w * 0.11, waist + 24), (x0 + 2, bottom - 16), (x0, bottom)]
    right = [(2 * neck_x - x, y) for x, y in left] if abs(neck_x - (x0 + x1) / 2) < 1 else [
        (x0 + x1 - x, y) for x, y in left]
    d = "M%s,%s" % (c.fmt(left[0][0]), c.fmt(left[0][1]))
    for i in range(1, len(left) - 1, 3):
        d += " C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for q in left[i:i + 3] for v in q)
    d += " Q%s,%s %s,%s" % tuple(c.fmt(v) for v in ((x0 + x1) / 2, bottom + 14, right[-1][0], right[-1][1]))
    rr = right[::-1]
    for i in range(1, len(rr) - 1, 3):
        d += " C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for q in rr[i:i + 3] for v in q)
    d += " Z"
    out += c.path(d, COAT, stroke=c.OUTLINE, sw=3)
    clip = "coat%08x" % p.hash_text(d)
    inner = ""
    # the jacket's front edge and a shadow down each side
    inner += c.path("M%s,%s L%s,%s" % (c.fmt(neck_x), c.fmt(top + 30), c.fmt(neck_x), c.fmt(bottom + 8)), "none",
                    stroke=COAT_DARK, sw=2.5)
    inner += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        x1 - w * 0.08, top + 70, x1 - w * 0.15, waist - 20, x1 - w * 0.1, bottom)), "none", stroke=COAT_DARK, sw=8,
        opacity=0.45)
    if sash:
        inner += c.path("M%s,%s L%s,%s" % (c.fmt(x1 - 10), c.fmt(top + 16), c.fmt(x0 + w * 0.16), c.fmt(waist - 8)),
                        "none", stroke=SASH, sw=10, opacity=0.9)
    out += '<defs><clipPath id="%s"><path d="%s"/></clipPath></defs><g clip-path="url(#%s)">%s</g>' % (
        clip, d, clip, inner)
    if buttons:
        for k in range(3):
            out += c.circle(neck_x, top + 52 + k * (waist - top - 70) / 2, 5, GOLD, stroke=c.OUTLINE, sw=2)
    bx0, bx1 = x0 + w * 0.12 - 1, x1 - w * 0.12 + 1
    out += c.rect(bx0, waist - 7, bx1 - bx0, 14, GOLD, rx=6, stroke=c.OUTLINE, sw=2.5)
    out += c.rect(neck_x - 9, waist - 9, 18, 18, GOLD_DARK, rx=3, stroke=c.OUTLINE, sw=2.5)
    if collar:
        # the white shirt's collar points, open at the throat
        out += c.path("M%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
            neck_x - neck_w - 6, top - 4, neck_x, top + 30, neck_x + neck_w + 6, top - 4)), "#ffffff",
            stroke=c.OUTLINE, sw=3)
        out += c.path("M%s,%s L%s,%s" % tuple(c.fmt(v) for v in (neck_x, top + 8, neck_x, top + 26)), "none",
                      stroke="#d8d8e8", sw=2)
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


def boot_on(ankle, width, toe=1, shaft=None):
    """A boot round the ankle point: its shaft up the shin with a dark cuff
    (`shaft` high, or as high as the boot is wide and a quarter more), the
    foot pointing `toe` (+1 right)."""
    kx, ky = ankle
    top = ky - (shaft if shaft is not None else width * 1.25)
    bw = width * 1.05
    shaft = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        kx - bw / 2, top, kx + bw / 2, top, kx + bw / 2, ky + width * 0.2, kx - bw / 2, ky + width * 0.2))
    foot = ("ellipse", (kx + toe * width * 0.3, ky + width * 0.3), width * 0.82, width * 0.36)
    out = p.shapes_svg([("path", shaft), foot], BOOT)
    out += c.rect(kx - bw / 2 - 2, top - 2, bw + 4, width * 0.3, BOOT_DARK, rx=3, stroke=c.OUTLINE, sw=2.5)
    out += c.line(kx - width * 0.5 * toe, ky + width * 0.56, kx + width * 1.0 * toe, ky + width * 0.56, BOOT_DARK, 3)
    return out


def sleeve(pts, radii, hand_r, hand_at=None, side=1):
    """His arm in its coat sleeve from the shoulder down to the wrist as one
    outlined figure, a gold-edged cuff and his hand beyond it."""
    out = p.whole_limb(pts, radii, COAT)
    (ax, ay), (bx, by) = pts[-2], pts[-1]
    hx, hy = hand_at or (bx, by)
    out += hand(hx, hy, hand_r, (hx - ax, hy - ay), side)
    return out


def sleeve_piece(pl, k, hand_r=None, hand_at=None, side=1):
    """Piece k of his sleeve as one scene places it (an exact joint, see
    _people.Chain); the last piece ends in his hand."""
    out = p.shared_limb_piece([pl], k, COAT)
    if hand_r:
        hx, hy = hand_at or pl.to_pic(k, pl.chain.pts[-1])
        ax, ay = pl.to_pic(k, pl.chain.pts[-2])
        out += hand(hx, hy, hand_r, (hx - ax, hy - ay), side)
    return out


def trouser_chain(chain, colour, dark):
    """A bent trouser leg (hip, knee, ankle) as one outlined figure, with a
    shadow fold behind the knee and the crease of the shin."""
    out = p.union_svg(chain.groups((0, 1)), colour)
    (hx, hy), (kx, ky), (ax, ay) = chain.pts
    r = chain.radii[1]
    out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        kx + r * 0.9, ky + r * 0.5, kx + r * 0.5, ky + r * 0.9, kx + r * 0.7, ky + r * 1.6)), "none",
        stroke=dark, sw=2.5)
    out += c.line(kx - r * 0.2, ky + r * 1.2, ax - r * 0.1, ay - r * 1.4, dark, 2, opacity=0.6)
    return out
