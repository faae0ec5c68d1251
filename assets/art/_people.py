"""Faces, hair, limbs and tails shared by the game's characters.

All functions return SVG content in the coordinates of the picture they
belong to (y down, as in SVG); sizes are the picture's size."""

import math

import common as c


# ---------------------------------------------------------------- faces
class FaceGeo:
    """Where the features sit on a face picture of w x h pixels."""

    def __init__(self, w, h, eye_dx=0.17, eye_y=0.57, eye_r=0.085, mouth_y=0.8, head_ry=0.41,
                 head_cy=0.53, head_rx=0.43, cx=0.5, cheek_y=0.73, mouth_w=0.2):
        self.w, self.h = w, h
        self.cx = cx * w
        self.head = (self.cx, head_cy * h, head_rx * w, head_ry * h)
        self.eyes = [(self.cx - eye_dx * w, eye_y * h), (self.cx + eye_dx * w, eye_y * h)]
        self.eye_rx = eye_r * w
        self.eye_ry = eye_r * w * 1.2
        self.mouth = (self.cx, mouth_y * h)
        self.mouth_w = mouth_w * w
        self.cheeks = [(self.cx - 0.27 * w, cheek_y * h), (self.cx + 0.27 * w, cheek_y * h)]


def face(g, skin, line=c.SKIN_LINE, neck=True):
    cx, cy, rx, ry = g.head
    out = ""
    if neck:
        out += c.rect(cx - rx * 0.28, cy + ry * 0.6, rx * 0.56, ry * 0.5, skin, stroke=c.OUTLINE, sw=3)
    out += c.ellipse(cx, cy, rx, ry, skin, stroke=c.OUTLINE, sw=3)
    for x, y in g.cheeks:
        out += c.ellipse(x, y, g.w * 0.07, g.w * 0.045, c.CHEEK, sw=0, opacity=0.55)
    nx, ny = cx, (g.eyes[0][1] + g.mouth[1]) / 2 + 2
    out += c.path("M%s,%s q3,3 6,0" % (c.fmt(nx - 3), c.fmt(ny)), "none", stroke=line, sw=2.5)
    return out


def eyes(g, iris="#3b7bd9", lashes=True, brow=None):
    out = ""
    for i, (x, y) in enumerate(g.eyes):
        rx, ry = g.eye_rx, g.eye_ry
        out += c.ellipse(x, y, rx, ry, "#ffffff", stroke=c.OUTLINE, sw=2.5)
        out += c.ellipse(x, y + ry * 0.12, rx * 0.72, ry * 0.76, iris, sw=0)
        out += c.ellipse(x, y + ry * 0.15, rx * 0.42, ry * 0.46, c.EYE, sw=0)
        out += c.circle(x + rx * 0.3, y - ry * 0.25, rx * 0.28, "#ffffff", sw=0)
        out += c.circle(x - rx * 0.25, y + ry * 0.35, rx * 0.13, "#ffffff", sw=0)
        if lashes:
            side = -1 if i == 0 else 1
            out += c.path("M%s,%s q%s,%s %s,%s" % (c.fmt(x + side * rx * 0.7), c.fmt(y - ry * 0.75),
                                                  c.fmt(side * rx * 0.3), c.fmt(-ry * 0.2),
                                                  c.fmt(side * rx * 0.55), c.fmt(-ry * 0.35)),
                          "none", stroke=c.OUTLINE, sw=2.5)
        if brow:
            out += c.path("M%s,%s q%s,%s %s,0" % (c.fmt(x - rx * 0.8), c.fmt(y - ry * 1.45),
                                                 c.fmt(rx * 0.8), c.fmt(-ry * 0.35), c.fmt(rx * 1.6)),
                          "none", stroke=brow, sw=3)
    return out


def closed_eyes(g, skin):
    """Lids that cover the open eyes entirely, with a happy closed-eye arc."""
    out = ""
    for x, y in g.eyes:
        rx, ry = g.eye_rx * 1.18, g.eye_ry * 1.15
        out += c.ellipse(x, y, rx, ry, skin, sw=0)
        out += c.path("M%s,%s Q%s,%s %s,%s" % (c.fmt(x - rx * 0.85), c.fmt(y + ry * 0.05),
                                              c.fmt(x), c.fmt(y + ry * 0.65),
                                              c.fmt(x + rx * 0.85), c.fmt(y + ry * 0.05)),
                      "none", stroke=c.OUTLINE, sw=3)
        for k in (-0.5, 0, 0.5):
            out += c.line(x + k * rx, y + ry * 0.42, x + k * rx * 1.3, y + ry * 0.75, c.OUTLINE, 2)
    return out


def lips(g, frame, color=c.MOUTH):
    """frame 1: closed smile; 2: a little open; 3: open wide; 4: round 'o';
    5: big smile open."""
    x, y = g.mouth
    w = g.mouth_w
    if frame == 1:
        return c.path("M%s,%s Q%s,%s %s,%s" % (c.fmt(x - w / 2), c.fmt(y - 1), c.fmt(x), c.fmt(y + w * 0.35),
                                              c.fmt(x + w / 2), c.fmt(y - 1)),
                      "none", stroke=color, sw=3.5)
    if frame == 2:
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
            x - w * 0.42, y - 2, x, y + w * 0.5, x + w * 0.42, y - 2, x, y + w * 0.05, x - w * 0.42, y - 2))
        return c.path(d, c.MOUTH_IN, stroke=color, sw=3)
    if frame == 3:
        out = c.ellipse(x, y + w * 0.12, w * 0.36, w * 0.34, c.MOUTH_IN, stroke=color, sw=3)
        out += c.ellipse(x, y + w * 0.3, w * 0.22, w * 0.12, c.TONGUE, sw=0)
        return out
    if frame == 4:
        return c.ellipse(x, y + w * 0.1, w * 0.2, w * 0.25, c.MOUTH_IN, stroke=color, sw=3)
    d = "M%s,%s Q%s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x - w * 0.5, y - 3, x, y + w * 0.75, x + w * 0.5, y - 3))
    return c.path(d, c.MOUTH_IN, stroke=color, sw=3) + \
        c.ellipse(x, y + w * 0.38, w * 0.2, w * 0.1, c.TONGUE, sw=0)


# ---------------------------------------------------------------- limbs
def joint_points(w, h, anchor, child):
    """Local SVG points of a limb picture: its anchor and its child's place."""
    a = (anchor[0] * w, (1 - anchor[1]) * h)
    b = (child[0], h - child[1])
    return a, b


def _segment(a, b, width, fill, part="both"):
    """A limb segment that starts flat at the joint a (where it tucks into
    its parent part) and ends round at b: no outline crosses the joint, so
    the seam between two parts does not show. part: "outline", "fill" or
    "both", so several segments can share one outline."""
    out = ""
    if part in ("outline", "both"):
        out += c.line(a[0], a[1], b[0], b[1], c.OUTLINE, width + 6, stroke_linecap_override="butt")
        out += c.circle(b[0], b[1], width / 2 + 3, c.OUTLINE, sw=0)
    if part in ("fill", "both"):
        out += c.line(a[0], a[1], b[0], b[1], fill, width, stroke_linecap_override="butt")
        out += c.circle(b[0], b[1], width / 2, fill, sw=0)
    return out


def limb(w, h, anchor, child, width, fill, sleeve=None, sleeve_to=0.0, also=(), shoulder=False):
    """An arm part from its joint (the anchor) to where its child hangs.
    `also` lists more (anchor, child) pairs to cover, for a picture that is
    also shown mirrored with other placements. A shoulder gets a rounded,
    outlined top at its joint (squashed to stay inside the picture)."""
    pairs = [joint_points(w, h, anchor, child)]
    for an, ch in also:
        pairs.append(joint_points(w, h, an, ch))

    def layer(width, color):
        out = ""
        if shoulder:
            for a, _ in pairs:
                ry = max(3.0, min(width / 2 + 3, a[1] - 1.5))
                out += c.ellipse(a[0], a[1], width / 2 + 3, ry, c.OUTLINE, sw=0)
        for a, b in pairs:
            out += _segment(a, b, width, color, "outline")
        for a, b in pairs:
            out += _segment(a, b, width, color, "fill")
        for a, _ in pairs:
            if shoulder:
                ry = max(1.5, min(width / 2, a[1] - 4.5))
                out += c.ellipse(a[0], a[1], width / 2, ry, color, sw=0)
            else:
                out += c.circle(a[0], a[1], width / 2, color, sw=0)
        return out

    out = layer(width, fill)
    if sleeve:
        pairs = [(a, (a[0] + (b[0] - a[0]) * sleeve_to, a[1] + (b[1] - a[1]) * sleeve_to)) for a, b in pairs]
        out += layer(width + 6, sleeve)
    return out


def mitten(w, h, anchor, direction, r, fill, also_anchor=None):
    """A round little hand hanging from the anchor point toward `direction`
    (dx, dy in SVG units), with a thumb."""
    ax, ay = anchor[0] * w, (1 - anchor[1]) * h
    dx, dy = direction
    n = math.hypot(dx, dy) or 1
    ux, uy = dx / n, dy / n
    cx, cy = ax + ux * r * 0.9, ay + uy * r * 0.9
    out = _segment((ax, ay), (cx, cy), r * 1.1, fill)
    if also_anchor:
        bx, by = also_anchor[0] * w, (1 - also_anchor[1]) * h
        out += _segment((bx, by), (cx, cy), r * 1.1, fill)
    out += c.circle(cx, cy, r, fill, stroke=c.OUTLINE, sw=2.5)
    # thumb on the side facing away from the body (perpendicular)
    tx, ty = cx - uy * r * 0.9, cy + ux * r * 0.9
    out += c.ellipse(tx, ty, r * 0.42, r * 0.3, fill, stroke=c.OUTLINE, sw=2.5,
                     transform="rotate(%s %s %s)" % (c.fmt(math.degrees(math.atan2(uy, ux))), c.fmt(tx), c.fmt(ty)))
    out += c.circle(cx, cy, r - 1.5, fill, sw=0)
    out += c.circle(ax, ay, r * 0.55, fill, sw=0)
    return out


# ---------------------------------------------------------------- tails
def fish_tail(top, bottom_fin, width, color, dark, curl=1):
    """A mermaid tail from the hips at `top` (x, y) down to a fin centred at
    `bottom_fin` (x, y); `width` at the hips; curl bends it (+1 right, -1 left)."""
    x0, y0 = top
    x1, y1 = bottom_fin
    midx = (x0 + x1) / 2 + curl * width * 0.35
    midy = (y0 + y1) / 2
    hw = width / 2
    d = ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x0 - hw, y0, x0 - hw, y0 + (y1 - y0) * 0.4, midx - hw * 0.55, midy, x1 - 6, y1 - 8,
        x1 + 6, y1 - 8, midx + hw * 0.55, midy + 4, x0 + hw, y0 + (y1 - y0) * 0.35, x0 + hw, y0)))
    out = c.path(d, color, stroke=c.OUTLINE, sw=3)
    # scales: little arcs
    for i in range(1, 7):
        t = i / 7.0
        sx = x0 + (midx - x0) * min(1, t * 2) if t < 0.5 else midx + (x1 - midx) * (t - 0.5) * 2
        sy = y0 + (y1 - y0) * t
        ww = hw * (1 - t * 0.75)
        for k in (-1, 0, 1):
            px = sx + k * ww * 0.5
            out += c.path("M%s,%s q%s,%s %s,0" % (c.fmt(px - ww * 0.22), c.fmt(sy), c.fmt(ww * 0.22),
                                                 c.fmt(ww * 0.22), c.fmt(ww * 0.44)),
                          "none", stroke=dark, sw=2, opacity=0.7)
    # fin
    fw = width * 1.25
    fin = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x1, y1 - 10, x1 - fw * 0.3, y1, x1 - fw * 0.7, y1 + fw * 0.1, x1 - fw * 0.62, y1 + fw * 0.45,
        x1 - fw * 0.35, y1 + fw * 0.25, x1 - fw * 0.1, y1 + fw * 0.22, x1, y1 + fw * 0.12,
        x1 + fw * 0.1, y1 + fw * 0.22, x1 + fw * 0.35, y1 + fw * 0.25, x1 + fw * 0.62, y1 + fw * 0.45)))
    fin = fin[:-1] + ("C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x1 + fw * 0.7, y1 + fw * 0.1, x1 + fw * 0.3, y1, x1, y1 - 10)))
    out += c.path(fin, color, stroke=c.OUTLINE, sw=3)
    for k in (-0.4, -0.2, 0.2, 0.4):
        out += c.line(x1 + k * fw * 0.3, y1 + 4, x1 + k * fw, y1 + fw * 0.3, dark, 2, opacity=0.7)
    return out


# ---------------------------------------------------------------- hair
def long_hair(cx, top, head_rx, head_ry, length, color, dark, fringe_y):
    """Long flowing hair framing a face: crown over the head, side locks down
    to `length` below the top, a fringe ending at `fringe_y`."""
    rx, ry = head_rx, head_ry
    l = cx - rx * 1.12
    r = cx + rx * 1.12
    bottom = top + length
    segs = [
        ("M", (cx, top)),
        ("C", (cx + 0.9 * rx, top), (r + 4, top + 0.5 * ry), (r, top + 1.1 * ry)),
        ("C", (r + 0.25 * rx, top + 0.6 * length), (r + 0.1 * rx, bottom - 20), (r - 0.25 * rx, bottom)),
        ("C", (r - 0.45 * rx, bottom - 10), (r - 0.35 * rx, top + 0.55 * length), (r - 0.42 * rx, top + 1.2 * ry)),
        ("L", (r - 0.4 * rx, top + 0.8 * ry)),
        ("C", (cx + 0.6 * rx, fringe_y), (cx + 0.2 * rx, fringe_y + 4), (cx, fringe_y - 8)),
        ("C", (cx - 0.2 * rx, fringe_y + 4), (cx - 0.6 * rx, fringe_y), (l + 0.4 * rx, top + 0.8 * ry)),
        ("L", (l + 0.42 * rx, top + 1.2 * ry)),
        ("C", (l + 0.35 * rx, top + 0.55 * length), (l + 0.45 * rx, bottom - 10), (l + 0.25 * rx, bottom)),
        ("C", (l - 0.1 * rx, bottom - 20), (l - 0.25 * rx, top + 0.6 * length), (l, top + 1.1 * ry)),
        ("C", (l - 4, top + 0.5 * ry), (cx - 0.9 * rx, top), (cx, top)),
    ]
    d = " ".join(op + " ".join("%s,%s" % (c.fmt(x), c.fmt(y)) for x, y in pts) for op, *pts in segs) + " Z"
    out = c.path(d, color, stroke=c.OUTLINE, sw=3)
    # strands
    for k in (-0.8, 0.8):
        x = cx + k * rx * 1.0
        out += c.path("M%s,%s q%s,%s 0,%s" % (c.fmt(x), c.fmt(top + ry * 1.3), c.fmt(k * 8),
                                             c.fmt(length * 0.25), c.fmt(length * 0.5)),
                      "none", stroke=dark, sw=2.5, opacity=0.8)
    out += c.path("M%s,%s q%s,%s %s,%s" % (c.fmt(cx - rx * 0.2), c.fmt(top + 8), c.fmt(-rx * 0.3),
                                          c.fmt(ry * 0.2), c.fmt(-rx * 0.45), c.fmt(ry * 0.55)),
                  "none", stroke="#ffffff", sw=3, opacity=0.35)
    return out


def short_hair(g, color, dark, top=None):
    """A boy's short hair cap drawn onto the face picture."""
    cx, cy, rx, ry = g.head
    t = cy - ry - 4 if top is None else top
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
         "C%s,%s %s,%s %s,%s Z") % tuple(c.fmt(v) for v in (
        cx - rx * 1.02, cy - ry * 0.05,
        cx - rx * 1.1, t - 6, cx + rx * 1.1, t - 6, cx + rx * 1.02, cy - ry * 0.05,
        cx + rx * 0.8, cy - ry * 0.45, cx + rx * 0.3, cy - ry * 0.55, cx - rx * 0.1, cy - ry * 0.42,
        cx - rx * 0.3, cy - ry * 0.6, cx - rx * 0.7, cy - ry * 0.45, cx - rx * 0.85, cy - ry * 0.25,
        cx - rx * 0.9, cy - ry * 0.15, cx - rx * 0.95, cy - ry * 0.1, cx - rx * 1.02, cy - ry * 0.05))
    out = c.path(d, color, stroke=c.OUTLINE, sw=3)
    out += c.path("M%s,%s q%s,%s %s,%s" % (c.fmt(cx - rx * 0.4), c.fmt(t + 8), c.fmt(rx * 0.3), c.fmt(-4),
                                          c.fmt(rx * 0.7), c.fmt(4)), "none", stroke=dark, sw=2.5)
    return out


def crown(cx, base_y, w, h):
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        cx - w / 2, base_y, cx - w / 2, base_y - h, cx - w / 4, base_y - h * 0.55, cx, base_y - h * 1.1,
        cx + w / 4, base_y - h * 0.55, cx + w / 2, base_y - h, cx + w / 2, base_y))
    out = c.path(d, c.GOLD, stroke=c.OUTLINE, sw=3)
    out += c.circle(cx, base_y - h * 0.35, h * 0.14, "#ff4f7a", sw=2)
    return out
