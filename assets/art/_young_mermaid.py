"""Model sheet of the young mermaid, the heroine: her colours, her face and
hair, her clip, her fin-ears, her gold bands and the widths of her arms, as
fractions of her head so every scene's pieces of her, whatever their size,
agree. Every picture of her, mermaid or human, is drawn from here."""

import math

import common as c
import _people as p

SKIN = c.SKIN
HAIR, HAIR_DARK = "#ff6f61", "#d9483d"
IRIS = "#3aa0e0"
TAIL, TAIL_DARK = "#3fc7b4", "#21917f"
TOP = "#b884ff"  # her shell top, and her shorts when she has legs
WRAP, WRAP_DARK, WRAP_FLOWER = "#58c98a", "#2f8a66", "#ff8fc7"
GOWN, GOWN_DARK = "#ff8fc7", "#d45a98"  # as a human girl
FIN, FIN_DARK = "#7fe0d0", "#3fb3a2"
CLIP, CLIP_DARK = c.GOLD, c.GOLD_DARK

# widths as fractions of her head's width (2 rx of the face geometry)
UPPER_ARM = 0.25
FOREARM = 0.22
WRIST = 0.17
FIST_R = 0.11
NECK = 0.21


def head_width(g):
    return 2 * g.head[2]


def face(g):
    return p.face(g, SKIN, neck=False)


def eyes(g):
    return p.eyes(g, iris=IRIS)


def closed(g, under=None):
    """Lids over her open eyes; `under` is what the face picture draws
    beneath them (her face, by default)."""
    return p.closed_eyes(g, face(g) if under is None else under)


def lips(g, frame):
    return p.lips(g, frame)


def clip(cx, top, rx):
    """Her starfish hair clip, always on the crown's right as we see her."""
    r = rx * 0.23
    return c.path(c.star_path(cx + rx * 0.74, top + rx * 0.38, r, r * 0.42), CLIP, stroke=c.OUTLINE, sw=2)


def hair(cx, top, rx, ry, length, fringe_y):
    """Her long red hair with its clip; `top` is the crown's top."""
    return p.long_hair(cx, top, rx, ry, length, HAIR, HAIR_DARK, fringe_y) + clip(cx, top, rx)


def hair_for(g, length, top=None):
    cx, cy, rx, ry = g.head
    top = cy - ry - 6 if top is None else top
    return hair(cx, top, rx, ry, length, cy - ry * 0.45)


def fin_ear_in_face(g, tip_x, hair_svg, clip_box=None):
    """Her fin-ear on the face's left edge (in the face's frame), fanning
    out to `tip_x` from under her hair: the hair's own lock (`hair_svg`,
    as the face frame draws it) is drawn again over the ear's root, so it
    sits under the hair, and nothing of it reaches the eye. The sea's ear
    rule: wherever she is a mermaid she wears this ear."""
    cx, cy, rx, ry = g.head
    ey = g.eyes[0][1] + g.eye_ry * 0.6
    root = (cx - rx * 0.86, ey)
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        root[0], root[1] - 9,
        root[0] - 4, root[1] - 16, tip_x + 2, root[1] - 20, tip_x, root[1] - 15,
        tip_x + 4, root[1] - 6, tip_x + 1, root[1] + 2, tip_x + 2, root[1] + 9,
        tip_x + 7, root[1] + 12, root[0] - 3, root[1] + 10, root[0], root[1] + 6)))
    ear = c.path(d, FIN, stroke=c.OUTLINE, sw=2.5)
    for k in (-12, -3, 6):
        ear += c.line(root[0] - 2, root[1], tip_x + 4, root[1] + k, FIN_DARK, 1.8)
    bx, by, bw, bh = clip_box or (root[0] - 1, root[1] - 40, rx * 3, 80)
    cid = "root%08x" % p.hash_text("%s,%s" % (c.fmt(root[0]), c.fmt(tip_x)))
    lock = ('<defs><clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s"/></clipPath></defs>'
            '<g clip-path="url(#%s)">%s</g>') % (cid, c.fmt(root[0] - 1), c.fmt(by), c.fmt(bw), c.fmt(bh), cid,
                                                 hair_svg)
    return ear + lock


def fin_ear(g, box, hair_svg):
    """Her fin-ear as a picture of its own: `box` is the ear picture's
    rectangle in the face frame (x, y, w, h, SVG)."""
    bx, by, bw, bh = box
    return '<g transform="translate(%s,%s)">%s</g>' % (c.fmt(-bx), c.fmt(-by),
                                                      fin_ear_in_face(g, bx + 1.5, hair_svg, box))


def human_ear(g, hair_svg=""):
    """Her ear as a girl, under her hair (the land's ear rule): the lock
    over it is drawn again on top (`hair_svg`, in the face's frame), so of
    the ear only the little pearl drop hanging from its lobe shows, beside
    her jaw at the lock's inner edge."""
    cx, cy, rx, ry = g.head
    x, y = cx - rx * 0.97, cy + ry * 0.08
    out = c.ellipse(x, y, rx * 0.15, rx * 0.23, SKIN, stroke=c.OUTLINE, sw=2.5)
    lobe = (x + rx * 0.04, y + rx * 0.2)
    drop = (cx - rx * 0.68, cy + ry * 0.9)
    out += c.line(lobe[0], lobe[1], drop[0], drop[1] - rx * 0.08, CLIP_DARK, 1.8)
    out += c.ellipse(drop[0], drop[1], rx * 0.075, rx * 0.1, "#f4f1ff", stroke=c.OUTLINE, sw=1.5)
    out += c.circle(drop[0] - rx * 0.02, drop[1] - rx * 0.03, rx * 0.025, "#ffffff", sw=0)
    return out + hair_svg


def arm_widths(g):
    hw = head_width(g)
    return hw * UPPER_ARM, hw * FOREARM, hw * WRIST, hw * FIST_R


def arm_radii(hw):
    """Her arm's radius at the shoulder, elbow and wrist and her fist's, for
    a head `hw` wide."""
    return hw * UPPER_ARM / 2, hw * FOREARM / 2, hw * WRIST / 2, hw * FIST_R


def torso(w, g, neck_x, **kw):
    return p.torso(w, neck_x, SKIN, neck_w=head_width(g) * NECK, **kw)


# her gold bands at the elbows and wrists (her sister wears the same), each
# with a darker stripe round it and sea-green beads on the stripe
BAND, BAND_DARK, BEAD = c.GOLD, c.GOLD_DARK, FIN


def band(corners, stripe, beads=2):
    """A band drawn over a limb's joint: its outline through `corners`
    (rounded), `stripe` the line (x1, y1, x2, y2) round the limb along
    which its `beads` sit, evenly spaced."""
    out = c.path(p.rounded_polygon(corners, 5), BAND, stroke=c.OUTLINE, sw=2.5)
    x1, y1, x2, y2 = stripe
    out += c.line(x1, y1, x2, y2, BAND_DARK, 2.5)
    for i in range(beads):
        t = (i + 1) / (beads + 1)
        out += c.circle(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 2.4, BEAD, stroke=c.OUTLINE, sw=1.2)
    return out


def round_corners(centre, toward, half_len, half_w):
    """The corners of a band round a limb at `centre`, the limb running
    toward `toward`: `half_len` along the limb, `half_w` across it."""
    (x, y), (tx, ty) = centre, toward
    n = math.hypot(tx - x, ty - y) or 1
    ux, uy = (tx - x) / n, (ty - y) / n
    vx, vy = -uy, ux
    return [(x + su * half_len * ux + sv * half_w * vx, y + su * half_len * uy + sv * half_w * vy)
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


def band_round(centre, toward, half_len, half_w, beads=1):
    """A band round a limb at `centre`, the limb running toward `toward`:
    `half_len` along the limb, `half_w` across it."""
    (x, y), (tx, ty) = centre, toward
    n = math.hypot(tx - x, ty - y) or 1
    vx, vy = -(ty - y) / n, (tx - x) / n
    stripe = (x - half_w * 0.8 * vx, y - half_w * 0.8 * vy, x + half_w * 0.8 * vx, y + half_w * 0.8 * vy)
    return band(round_corners(centre, toward, half_len, half_w), stripe, beads)


# Her bands at her elbows and wrists wherever her arms are drawn as limbs of
# her own: their length along the limb and how far they stand out of it on
# each side, as fractions of her head's width. The elbow's band has two
# beads, the wrist's one (as on her mermaid arms).
BAND_LEN = 0.1
BAND_RISE = 0.045
BEADS = {"elbow": 2, "wrist": 1}


def joint_band_size(hw, r):
    """(half length, half width) of her band round a limb of radius `r`,
    for a head `hw` wide."""
    return hw * BAND_LEN / 2, r + hw * BAND_RISE


def joint_band(hw, joint, toward, r, which):
    """Her band at her `which` ("elbow" or "wrist") at `joint`, the limb
    (radius `r` there) running on toward `toward`."""
    half_len, half_w = joint_band_size(hw, r)
    return band_round(joint, toward, half_len, half_w, BEADS[which])
