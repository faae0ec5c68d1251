"""Model sheet of the sea witch: lilac skin, white hair with violet streaks,
a violet robe and hat, an octopus tail; a mermaid's build (the face geometry
and arm widths of the young mermaid's sheet) so she can wear the same eyes
picture."""

import common as c
import _people as p
import _young_mermaid as ym

SKIN, SKIN_DARK = "#c9b6f2", "#9f86d6"
HAIR, HAIR_DARK, STREAK = "#f4f1ff", "#c9c0e8", "#b884ff"
ROBE, ROBE_DARK, CAPE, CAPE_DARK = "#7c4fd0", "#55309e", "#4a2a8a", "#3a1f70"
TAIL, TAIL_SPOT = "#8a5bd1", "#c9a6ff"
LIPS = "#8a2a8a"

UPPER_ARM, FOREARM, WRIST, FIST_R, NECK = ym.UPPER_ARM, ym.FOREARM, ym.WRIST, ym.FIST_R, ym.NECK
head_width = ym.head_width
arm_widths = ym.arm_widths


def face(g):
    return (p.face(g, SKIN, line=SKIN_DARK, neck=False) +
            c.circle(g.head[0] + 30, g.head[1] + 24, 3, SKIN_DARK, sw=0))


def closed(g):
    return p.closed_eyes(g, face(g))


def lips(g, frame):
    return p.lips(g, frame, color=LIPS)


def torso(w, g, neck_x, **kw):
    return p.torso(w, neck_x, SKIN, neck_w=head_width(g) * NECK, navel=False, **kw)
