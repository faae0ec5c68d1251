"""Model sheet of the young mermaid's elder sister: golden hair with a pink
crown, pink tail, the same mermaid build as her sister (same face geometry,
arm widths, outline and jewellery), so the two read as sisters."""

import common as c
import _people as p
import _young_mermaid as ym

SKIN = c.SKIN
HAIR, HAIR_DARK = "#ffcf4a", "#d9a21f"
IRIS = "#3aa0e0"
TAIL, TAIL_DARK = "#ff8fc7", "#d45a98"
TOP = "#ff6fb0"
WRAP, WRAP_DARK, WRAP_FLOWER = "#ffd23f", "#d9a21f", "#ffffff"
CROWN = "#ff8fc7"

UPPER_ARM, FOREARM, WRIST, FIST_R, NECK = ym.UPPER_ARM, ym.FOREARM, ym.WRIST, ym.FIST_R, ym.NECK
head_width = ym.head_width
arm_widths = ym.arm_widths
# the same gold bands at her elbows and wrists as her sister's (the two
# wear the same arm pictures)
BAND, BAND_DARK, BEAD = ym.BAND, ym.BAND_DARK, ym.BEAD
band, band_round = ym.band, ym.band_round


def face(g):
    return p.face(g, SKIN, neck=False)


def eyes(g):
    return p.eyes(g, iris=IRIS)


def closed(g):
    return p.closed_eyes(g, face(g))


def lips(g, frame):
    return p.lips(g, frame)


def hair(g):
    """Her bun, long hair and crown, in the face frame."""
    cx, cy, rx, ry = g.head
    out = c.circle(cx, 2, 27, HAIR, stroke=c.OUTLINE, sw=3)
    out += c.path("M%s,-10 q10,4 14,16" % c.fmt(cx - 14), "none", stroke=HAIR_DARK, sw=2.5)
    out += p.long_hair(cx, 10, rx, ry, 165, HAIR, HAIR_DARK, 44)
    out += p.crown(cx, 22, 44, 20).replace(c.GOLD, CROWN)
    return out


def torso(w, g, neck_x, **kw):
    return p.torso(w, neck_x, SKIN, neck_w=head_width(g) * NECK, **kw)
