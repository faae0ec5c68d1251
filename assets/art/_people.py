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


def closed_eyes(g, under, lashes=True):
    """Closed eyes: the whole face picture drawn again without its eyes
    (`under`: its SVG, the same as the face's and whatever the face picture
    itself draws over it, such as hair), then a happy closed-eye arc. Laid
    over open eyes or shown in their place, not a pixel of them shows
    through, and its only edges are the face's own."""
    out = under
    for i, (x, y) in enumerate(g.eyes):
        rx, ry = g.eye_rx * 1.1, g.eye_ry
        out += c.path("M%s,%s Q%s,%s %s,%s" % (c.fmt(x - rx), c.fmt(y + ry * 0.05),
                                              c.fmt(x), c.fmt(y + ry * 0.75),
                                              c.fmt(x + rx), c.fmt(y + ry * 0.05)),
                      "none", stroke=c.OUTLINE, sw=3)
        if lashes:
            side = -1 if i == 0 else 1
            out += c.line(x + side * rx * 0.95, y + ry * 0.05, x + side * rx * 1.3, y - ry * 0.15, c.OUTLINE, 2.2)
            out += c.line(x + side * rx * 0.6, y + ry * 0.5, x + side * rx * 0.8, y + ry * 0.85, c.OUTLINE, 2)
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
LINE = 3  # outline weight of every jointed piece


def _hull(a, r0, b, r1):
    """The straight part between two discs: the quad joining their outer
    tangent points (with the two discs it makes a tapered capsule)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dy)
    if d <= abs(r0 - r1) + 0.01:
        return None
    th = math.atan2(dy, dx)
    ph = math.acos((r0 - r1) / d)
    pts = []
    for sgn in (1, -1):
        ang = th + sgn * ph
        pts.append((a[0] + r0 * math.cos(ang), a[1] + r0 * math.sin(ang)))
        pts.append((b[0] + r1 * math.cos(ang), b[1] + r1 * math.sin(ang)))
    p0, p1, p2, p3 = pts
    return "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(c.fmt(v) for v in (
        p0[0], p0[1], p1[0], p1[1], p3[0], p3[1], p2[0], p2[1]))


def shapes_svg(shapes, fill, line=LINE, stroke=None):
    """Discs and polygons (("disc", (x, y), r) or ("path", d)) drawn as one
    outlined shape: every outline first, then every fill, so no outline is
    left inside the union."""
    stroke = stroke or c.OUTLINE
    out = ""
    for pass_fill, grow in ((stroke, line), (fill, 0)):
        for sh in shapes:
            if sh[0] == "disc":
                out += c.circle(sh[1][0], sh[1][1], sh[2] + grow, pass_fill, sw=0)
            elif sh[0] == "ellipse":
                out += c.ellipse(sh[1][0], sh[1][1], sh[2] + grow, sh[3] + grow, pass_fill, sw=0,
                                 transform=sh[4] if len(sh) > 4 else None)
            elif grow:
                out += c.path(sh[1], pass_fill, stroke=pass_fill, sw=2 * grow)
            else:
                out += c.path(sh[1], pass_fill, sw=0)
    return out


def capsule_shapes(a, r0, b, r1):
    out = [("disc", a, r0), ("disc", b, r1)]
    q = _hull(a, r0, b, r1)
    if q:
        out.append(("path", q))
    return out


def joint_disc(x, y, width, fill):
    """The body's copy of a limb's pivot disc (an arm turning over the torso)."""
    return shapes_svg([("disc", (x, y), width / 2.0)], fill)


# ---------------------------------------------------------------- torso
def torso(w, neck_x, skin, neck_w=22, neck_top=28, shoulder_y=74, shoulder_l=18, shoulder_r=None, waist_y=170,
          hip_y=232, bottom=262, pivots=(), navel=True):
    """A mermaid's bare torso with its neck as one outlined shape (no seam
    across the chest), and a copy of each arm's pivot disc: `pivots` lists
    (x, y, width) in SVG units of this picture."""
    shoulder_r = w - shoulder_l if shoulder_r is None else shoulder_r
    cx = w / 2
    nl, nr = neck_x - neck_w / 2, neck_x + neck_w / 2
    pts = (nl, neck_top, nl, shoulder_y - 16,
           nl, shoulder_y - 6, shoulder_l + 14, shoulder_y - 10, shoulder_l + 2, shoulder_y + 8,
           shoulder_l - 2, shoulder_y + 16, shoulder_l + 2, shoulder_y + 30, shoulder_l + 6, shoulder_y + 40,
           shoulder_l + 10, shoulder_y + 60, cx - 26, waist_y - 30, cx - 24, waist_y,
           cx - 26, waist_y + 30, cx - 34, hip_y - 20, cx - 30, bottom,
           cx - 10, bottom + 6, cx + 10, bottom + 6, cx + 30, bottom,
           cx + 34, hip_y - 20, cx + 26, waist_y + 30, cx + 24, waist_y,
           cx + 26, waist_y - 30, shoulder_r - 10, shoulder_y + 60, shoulder_r - 6, shoulder_y + 40,
           shoulder_r - 2, shoulder_y + 30, shoulder_r + 2, shoulder_y + 16, shoulder_r - 2, shoulder_y + 8,
           shoulder_r - 14, shoulder_y - 10, nr, shoulder_y - 6, nr, shoulder_y - 16,
           nr, neck_top)
    curves = (len(pts) // 2 - 3) // 3
    d = ("M%s,%s L%s,%s " + "C%s,%s %s,%s %s,%s " * curves + "L%s,%s Z") % tuple(c.fmt(v) for v in pts)
    out = c.path(d, skin, stroke=c.OUTLINE, sw=LINE)
    # the chin's shadow on the neck and the collarbones, soft
    out += c.path("M%s,%s q%s,%s %s,0" % (c.fmt(nl + 2), c.fmt(neck_top + 20), c.fmt(neck_w / 2 - 2), c.fmt(6),
                                         c.fmt(neck_w - 4)), "none", stroke=c.SKIN_DARK, sw=2, opacity=0.5)
    if navel:
        out += c.path("M%s,%s q2,3 0,5" % (c.fmt(cx), c.fmt(waist_y + 22)), "none", stroke=c.SKIN_LINE, sw=2)
    for x, y, width in pivots:
        out += joint_disc(x, y, width, skin)
    return out


def shell_top(cx, y, color, size=1.0):
    """Two shells on a band, the mermaids' top; y is the shells' lower tip."""
    out = c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        cx - 32 * size, y - 14 * size, cx, y - 30 * size, cx + 32 * size, y - 14 * size)),
        "none", stroke=color, sw=3)
    for sx in (cx - 15 * size, cx + 15 * size):
        out += c.path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % tuple(c.fmt(v) for v in (
            sx, y, sx - 17 * size, y - 12 * size, 17 * size, 15 * size, sx + 17 * size, y - 12 * size)),
            color, stroke=c.OUTLINE, sw=2.5)
        for k in (-9, 0, 9):
            out += c.line(sx, y - 2 * size, sx + k * size, y - 22 * size, c.OUTLINE, 1.5, opacity=0.5)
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
    # scales: little arcs, kept inside the tail (near its narrow end an arc
    # would reach past the outline)
    scales = ""
    for i in range(1, 7):
        t = i / 7.0
        sx = x0 + (midx - x0) * min(1, t * 2) if t < 0.5 else midx + (x1 - midx) * (t - 0.5) * 2
        sy = y0 + (y1 - y0) * t
        ww = hw * (1 - t * 0.75)
        for k in (-1, 0, 1):
            px = sx + k * ww * 0.5
            scales += c.path("M%s,%s q%s,%s %s,0" % (c.fmt(px - ww * 0.22), c.fmt(sy), c.fmt(ww * 0.22),
                                                    c.fmt(ww * 0.22), c.fmt(ww * 0.44)),
                             "none", stroke=dark, sw=2, opacity=0.7)
    cid = "t%08x" % hash_text(d)
    out += '<defs><clipPath id="%s"><path d="%s"/></clipPath></defs><g clip-path="url(#%s)">%s</g>' % (
        cid, d, cid, scales)
    # fin
    fw = width * 1.25
    fin = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x1, y1 - 10, x1 - fw * 0.3, y1, x1 - fw * 0.7, y1 + fw * 0.1, x1 - fw * 0.62, y1 + fw * 0.45,
        x1 - fw * 0.35, y1 + fw * 0.25, x1 - fw * 0.1, y1 + fw * 0.22, x1, y1 + fw * 0.12,
        x1 + fw * 0.1, y1 + fw * 0.22, x1 + fw * 0.35, y1 + fw * 0.25, x1 + fw * 0.62, y1 + fw * 0.45)))
    fin = fin[:-1] + ("C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        x1 + fw * 0.7, y1 + fw * 0.1, x1 + fw * 0.3, y1, x1, y1 - 10)))
    out += c.path(fin, color, stroke=c.OUTLINE, sw=3)
    ribs = ""
    for k in (-0.4, -0.2, 0.2, 0.4):
        ribs += c.line(x1 + k * fw * 0.3, y1 + 4, x1 + k * fw, y1 + fw * 0.3, dark, 2, opacity=0.7)
    cid = "f%08x" % hash_text(fin)
    out += '<defs><clipPath id="%s"><path d="%s"/></clipPath></defs><g clip-path="url(#%s)">%s</g>' % (
        cid, fin, cid, ribs)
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


# ---------------------------------------------------------------- jointed limbs as one drawing
def _clip_id(cx, cy, r):
    return "j%08x" % (hash_text("%.2f,%.2f,%.2f" % (cx, cy, r)))


def hash_text(s):
    """A small stable hash (Python's own is salted per run)."""
    h = 2166136261
    for ch in s.encode("utf-8"):
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


def union_svg(groups, fill, line=LINE, stroke=None):
    """Shape lists drawn as one outlined figure, each list clipped to a disc
    (cx, cy, r) or not at all (None): every outline first, then every fill,
    so no outline is left inside the union and a disc's clip edge leaves no
    line across the figure."""
    stroke = stroke or c.OUTLINE
    defs, parts = "", []
    for group in groups:
        shapes, clip = group[0], group[1]
        own_fill = group[2] if len(group) > 2 else fill  # a group of another colour (a sleeve)
        if clip is None:
            parts.append((shapes, None, own_fill))
            continue
        cid = _clip_id(*clip)
        defs += '<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (
            cid, c.fmt(clip[0]), c.fmt(clip[1]), c.fmt(clip[2]))
        parts.append((shapes, cid, own_fill))
    out = "<defs>%s</defs>" % defs if defs else ""
    for grow in (line, 0):
        for shapes, cid, colour in parts:
            body = _outlines(shapes, stroke, line) if grow else _fills(shapes, colour)
            out += ('<g clip-path="url(#%s)">%s</g>' % (cid, body)) if cid else body
    return out


def _fills(shapes, fill):
    out = ""
    for sh in shapes:
        if sh[0] == "disc":
            out += c.circle(sh[1][0], sh[1][1], sh[2], fill, sw=0)
        elif sh[0] == "ellipse":
            out += c.ellipse(sh[1][0], sh[1][1], sh[2], sh[3], fill, sw=0, transform=sh[4] if len(sh) > 4 else None)
        else:
            out += c.path(sh[1], fill, sw=0)
    return out


def _outlines(shapes, stroke, line):
    out = ""
    for sh in shapes:
        if sh[0] == "disc":
            out += c.circle(sh[1][0], sh[1][1], sh[2] + line, stroke, sw=0)
        elif sh[0] == "ellipse":
            out += c.ellipse(sh[1][0], sh[1][1], sh[2] + line, sh[3] + line, stroke, sw=0,
                             transform=sh[4] if len(sh) > 4 else None)
        else:
            out += c.path(sh[1], stroke, stroke=stroke, sw=2 * line)
    return out


class Chain:
    """One jointed limb at rest, in one frame: its pivots from the root's
    (the shoulder) to the last piece's end (the fist's centre) with the
    limb's radius at each. Segment k runs from point k to point k + 1 and is
    one piece's own part; a piece also draws the ends of its neighbours
    about the joints it shares with them (clipped to a disc a little wider
    than the limb there), so parent and child each show the whole joint
    exactly as the unbroken limb would look: the outline runs on across the
    joint, no cap or pivot shows inside the limb, and wherever one piece's
    picture edge cuts the joint the other piece's copy fills it in."""

    def __init__(self, pts, radii, stub=1.9, fills=None):
        self.pts = [tuple(p_) for p_ in pts]
        self.radii = list(radii)
        self.stub = stub
        self.fills = fills  # a fill per segment, where they differ (a sleeve over the upper arm)

    def segment(self, k):
        return capsule_shapes(self.pts[k], self.radii[k], self.pts[k + 1], self.radii[k + 1])

    def joint_disc(self, j):
        x, y = self.pts[j]
        return (x, y, self.radii[j] * self.stub + LINE + 1)

    def groups(self, k, extra=()):
        """The shape groups piece k draws (its own segment, its neighbours'
        ends); `extra` adds more of its own shapes (a thumb, a cuff). A
        picture that holds several segments (a forearm with its fist) gives
        k as a tuple of them."""
        ks = k if isinstance(k, tuple) else (k,)
        own = list(extra)
        for j in ks:
            own += self.segment(j)
        if self.fills:
            out = [(self.segment(j), None, self.fills[j]) for j in ks]
            out[0] = (out[0][0] + list(extra), None, self.fills[ks[0]])
        else:
            out = [(own, None)]
        def stub(j, joint):
            return (self.segment(j), self.joint_disc(joint)) + ((self.fills[j],) if self.fills else ())
        # the child's end under this piece's own fill, the parent's over it
        # (where their colours differ: a sleeve ends over the forearm)
        if ks[-1] + 2 < len(self.pts):
            out.insert(0, stub(ks[-1] + 1, ks[-1] + 1))
        if ks[0] > 0:
            out.append(stub(ks[0] - 1, ks[0]))
        return out

    def mapped(self, fn):
        """The same limb with every point moved by fn (into a picture's frame)."""
        return Chain([fn(p_) for p_ in self.pts], self.radii, self.stub, self.fills)


def picture_frame(rect, flip=False):
    """The map from a holder-frame point to a picture's own (plain) frame:
    `rect` is the picture's rectangle in the holder frame (x, y, w, h, SVG);
    `flip` for a picture the scene shows mirrored."""
    x0, y0, w, h = rect
    if flip:
        return lambda p_: (x0 + w - p_[0], p_[1] - y0)
    return lambda p_: (p_[0] - x0, p_[1] - y0)


def holder_point(rect, flip, q):
    """The holder-frame point of point `q` of a picture's own frame (the
    inverse of picture_frame)."""
    x0, y0, w, h = rect
    return (x0 + w - q[0] if flip else x0 + q[0], y0 + q[1])


def thumb(chain, side=1):
    """A thumb on the fist at the chain's end, on the side `side` of its
    direction (+1: to the left of the way the hand points, in SVG)."""
    (ax, ay), (cx, cy) = chain.pts[-2], chain.pts[-1]
    r = chain.radii[-1]
    n = math.hypot(cx - ax, cy - ay) or 1
    ux, uy = (cx - ax) / n, (cy - ay) / n
    tx, ty = cx + side * uy * r * 0.8 - ux * r * 0.1, cy - side * ux * r * 0.8 - uy * r * 0.1
    rot = "rotate(%s %s %s)" % (c.fmt(math.degrees(math.atan2(uy, ux))), c.fmt(tx), c.fmt(ty))
    return ("ellipse", (tx, ty), r * 0.5, r * 0.34, rot)


def fist_creases(chain, side=1):
    (ax, ay), (cx, cy) = chain.pts[-2], chain.pts[-1]
    r = chain.radii[-1]
    n = math.hypot(cx - ax, cy - ay) or 1
    ux, uy = (cx - ax) / n, (cy - ay) / n
    out = ""
    for k in (-0.3, 0.15):
        px, py = cx + ux * r * 0.6 - side * uy * r * k, cy + uy * r * 0.6 + side * ux * r * k
        out += c.line(px - ux * r * 0.28, py - uy * r * 0.28, px, py, c.OUTLINE, 1.6, opacity=0.55)
    return out


def limb_piece(chains, k, fill, hand_side=None, extra=()):
    """Piece k of one or more placements of a limb (each a Chain already in
    the picture's frame), drawn as one outlined figure. `hand_side` marks
    the piece as the hand: a thumb on that side and two finger creases."""
    groups = []
    for ch in chains:
        own = list(extra)
        if hand_side is not None:
            own.append(thumb(ch, hand_side))
        groups += ch.groups(k, own)
    out = union_svg(groups, fill)
    if hand_side is not None:
        out += fist_creases(chains[0], hand_side)
    return out


class Placement:
    """One scene's placement of a jointed limb: the Chain in its holder's
    frame, each piece's rectangle there (c.Rig rects) and whether the scene
    shows the pictures mirrored."""

    def __init__(self, chain, rects, flip):
        self.chain, self.rects, self.flip = chain, rects, flip

    def to_pic(self, k, q):
        return picture_frame(self.rects[k], self.flip)(q)

    def from_pic(self, k, q):
        return holder_point(self.rects[k], self.flip, q)


def _segment_in(pl, j, k, via):
    """Segment j of placement `pl`, as picture j draws it, seen from picture
    k when scene `via` places both pictures."""
    ch = pl.chain
    fn = lambda q: via.to_pic(k, via.from_pic(j, pl.to_pic(j, q)))  # noqa: E731
    return capsule_shapes(fn(ch.pts[j]), ch.radii[j], fn(ch.pts[j + 1]), ch.radii[j + 1])


def shared_limb_piece(placements, k, fill, hand_side=None, extra=(), keep_inside=True):
    """Piece k of a limb whose pictures several scenes wear with their own
    placements (a picture shared by two characters, or mirrored on the other
    side with other child positions). The first placement's limb is drawn
    exactly (limb_piece); each other placement adds its own segment into
    the same outlined figure, so that scene's joints are covered too, its
    round ends kept inside the picture (`keep_inside`: where the scenes'
    joints lie far apart, so no picture edge cuts the other scene's joint
    straight beside the limb)."""
    first = placements[0]
    ks = k if isinstance(k, tuple) else (k,)
    w, h = first.rects[ks[0]][2], first.rects[ks[0]][3]
    main = first.chain.mapped(lambda q: first.to_pic(ks[0], q))
    own = list(extra)
    if hand_side is not None:
        own.append(thumb(main, hand_side))
    groups = main.groups(k, own)
    for pl in placements[1:]:
        ch = pl.chain.mapped(lambda q, pl=pl: pl.to_pic(ks[0], q))
        radii, pts = list(ch.radii), list(ch.pts)
        for e in range(ks[0], ks[-1] + 2) if keep_inside else ():
            x, y = pts[e]
            room = min(x, w - x, y, h - y) - LINE - 0.5
            least = ch.radii[e] * 0.8
            radii[e] = max(min(radii[e], room), least)
            if room < least:
                # a joint on the picture's edge: the end moves in along the
                # limb until its (slightly thinner) round end fits
                o = pts[e + 1] if e == ks[0] else pts[e - 1]
                n = math.hypot(o[0] - x, o[1] - y) or 1
                pts[e] = (x + (o[0] - x) * (least - room) / n, y + (o[1] - y) * (least - room) / n)
        more = []
        for j in ks:
            more += Chain(pts, radii, ch.stub).segment(j)
        if hand_side is not None:
            more.append(thumb(ch, hand_side))
        groups.append((more, None))
    for pl in placements if not keep_inside else ():
        # each scene's ends of the neighbours, as the neighbour pictures
        # draw them (every scene's segment there)
        n = len(pl.chain.pts) - 1
        for j, joint in ((ks[0] - 1, ks[0]), (ks[-1] + 1, ks[-1] + 1)):
            if 0 <= j < n:
                shapes = []
                for other in placements:
                    shapes += _segment_in(other, j, ks[0], pl)
                groups.append((shapes, pl.chain.mapped(lambda q, pl=pl: pl.to_pic(ks[0], q)).joint_disc(joint)))
    out = union_svg(groups, fill)
    if len(placements) > 1 and ks[0] > 0:
        # the parent's end where it lies in every scene, as fill over this
        # piece's own round end: no scene sees its outline inside the parent
        j = ks[0] - 1
        body = c.circle(*first.chain.mapped(lambda q: first.to_pic(ks[0], q)).joint_disc(ks[0]), fill=fill, sw=0)
        defs = ""
        for via in placements:
            shapes = []
            for pl in placements:
                shapes += _segment_in(pl, j, ks[0], via)
            cid = "s%08x" % hash_text(repr((ks, j, shapes)))
            defs += '<clipPath id="%s">%s</clipPath>' % (cid, _fills(shapes, "#000"))
            body = '<g clip-path="url(#%s)">%s</g>' % (cid, body)
        out += "<defs>%s</defs>%s" % (defs, body)
    if hand_side is not None:
        out += fist_creases(main, hand_side)
    return out


def arm_placement(holder, flip, steps, sizes, end, radii, nudge=None, stub=1.9, fills=None):
    """One scene's placement of a jointed arm (or leg): `steps` are the
    pieces' (position, anchor) from the first piece (placed on the holder or
    on the body copy at its centre: the same frame) down to the last, each on
    its parent as the scene places it, `sizes` their picture sizes, `end` the
    last piece's far point (the fist's centre) in that picture's own frame,
    `radii` the limb's radius at each pivot and at the end. `nudge` moves
    drawn joints off their pivots ({index: (dx, dy)}, a few units): a joint
    that sits on two pictures' edges is drawn where those pictures can hold
    it (the pieces still turn about the pivot; their sway is a few degrees)."""
    rig = c.Rig(*holder)
    parent, pts, rects = "root", [], []
    for i, ((pos, anchor), sz) in enumerate(zip(steps, sizes)):
        name = "p%d" % i
        pts.append(rig.add(name, parent, pos, anchor, sz))
        rects.append(rig.rects[name])
        parent = name
    pts.append(holder_point(rects[-1], flip, end))
    for i, (dx, dy) in (nudge or {}).items():
        pts[i] = (pts[i][0] + dx, pts[i][1] + dy)
    return Placement(Chain(pts, radii, stub, fills), rects, flip)


def whole_limb(pts, radii, fill, hand_side=None):
    """A limb drawn whole in one picture (shoulder to fist): one outlined
    figure, no seam at its elbow."""
    ch = Chain(pts, radii)
    own = [thumb(ch, hand_side)] if hand_side is not None else []
    out = union_svg(ch.groups(tuple(range(len(pts) - 1)), own), fill)
    if hand_side is not None:
        out += fist_creases(ch, hand_side)
    return out


def rounded_polygon(pts, r):
    """A closed path through the corners `pts`, each corner rounded off
    (a quadratic curve starting and ending up to `r` from it)."""
    n = len(pts)
    d = ""
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        cut = []
        for q in (p0, p2):
            dx, dy = q[0] - p1[0], q[1] - p1[1]
            ln = math.hypot(dx, dy) or 1
            t = min(r, ln / 2) / ln
            cut.append((p1[0] + dx * t, p1[1] + dy * t))
        a, b = cut
        d += ("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s " % tuple(c.fmt(v) for v in (
            a[0], a[1], p1[0], p1[1], b[0], b[1]))
    return d + "Z"
