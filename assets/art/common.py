"""Shared drawing kit for the game's pictures.

Every picture is an SVG document written by a small Python function and
rasterised by the build. Characters are drawn once in the coordinate frame
of their holder picture; each body part is then cut out of that drawing with
a viewBox equal to the part's rectangle, so that the parts line up again when
the game places them (engine rules: origin lower-left, y up, a child's
position is measured from its parent's lower-left corner, default anchor in
the middle).
"""

import math

# ---------------------------------------------------------------- palette
SKIN = "#ffd9c2"
SKIN_DARK = "#e9a88a"
SKIN_LINE = "#c77c62"
CHEEK = "#ff9fb0"
OUTLINE = "#4a3a6a"
WHITE = "#ffffff"
EYE = "#3b2a5a"
MOUTH = "#c2406b"
MOUTH_IN = "#7a1f3d"
TONGUE = "#ff8fa6"

SEA_TOP = "#7fd6ec"
SEA_MID = "#3ea8cf"
SEA_DEEP = "#1d6f9f"
SAND = "#f3dca0"
SAND_DARK = "#dcbf7c"
WEED = "#4fb88a"
WEED_DARK = "#2f8a66"

MERMAID_HAIR = "#ff6f61"
MERMAID_HAIR_DARK = "#d9483d"
MERMAID_TAIL = "#3fc7b4"
MERMAID_TAIL_DARK = "#21917f"
MERMAID_TOP = "#b884ff"
SISTER_HAIR = "#ffcf4a"
SISTER_HAIR_DARK = "#d9a21f"
SISTER_TAIL = "#ff8fc7"
SISTER_TAIL_DARK = "#d45a98"
WITCH_SKIN = "#c9b6f2"
WITCH_SKIN_DARK = "#9f86d6"
WITCH_TAIL = "#8a5bd1"
WITCH_TAIL_DARK = "#5f3a9e"
WITCH_HAIR = "#f4f1ff"
PRINCE_HAIR = "#7a4a2a"
PRINCE_HAIR_DARK = "#55311a"
PRINCE_COAT = "#3f6fd8"
PRINCE_COAT_DARK = "#2a4ea3"
GOLD = "#ffc93c"
GOLD_DARK = "#d99a14"


# ---------------------------------------------------------------- svg text
def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fmt(v)))
    return " ".join(out)


def document(w, h, content, origin=(0, 0), flip=False):
    """A complete SVG document of w x h pixels showing the area of the
    drawing that starts at `origin`. `flip` mirrors the content inside that
    area, for pictures that the game shows mirrored."""
    ox, oy = origin
    if flip:
        content = '<g transform="translate(%s,0) scale(-1,1)">%s</g>' % (fmt(2 * ox + w), content)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="%s %s %d %d">%s</svg>\n' % (w, h, fmt(ox), fmt(oy), w, h, content))


def circle(cx, cy, r, fill, stroke=OUTLINE, sw=3, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke if sw else None,
                                  stroke_width=sw if sw else None, **kw)


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, sw=3, **kw):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill,
                                   stroke=stroke if sw else None, stroke_width=sw if sw else None, **kw)


def rect(x, y, w, h, fill, rx=0, stroke=OUTLINE, sw=3, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=rx, fill=fill,
                                stroke=stroke if sw else None, stroke_width=sw if sw else None, **kw)


def path(d, fill, stroke=OUTLINE, sw=3, **kw):
    return "<path %s/>" % attrs(d=d, fill=fill, stroke=stroke if sw else None,
                                stroke_width=sw if sw else None, stroke_linejoin="round",
                                stroke_linecap="round", **kw)


def line(x1, y1, x2, y2, stroke, sw, stroke_linecap_override=None, **kw):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw,
                                stroke_linecap=stroke_linecap_override or "round", **kw)


def group(content, transform=None, **kw):
    return "<g %s>%s</g>" % (attrs(transform=transform, **kw), content)


def text(x, y, s, size, fill, stroke=None, sw=0, weight="bold", family="Liberation Sans",
         anchor="middle", **kw):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    paint = ""
    if stroke:
        paint = 'stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, fmt(sw))
    return '<text %s %s>%s</text>' % (
        attrs(x=x, y=y, font_size=size, font_family=family, font_weight=weight, fill=fill,
              text_anchor=anchor, **kw), paint, s)


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        fmt(o), c, (' stop-opacity="%s"' % fmt(a)) if a is not None else "")
        for o, c, a in [(s + (None,))[:3] for s in stops])
    return ('<defs><linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient></defs>'
            % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), st))


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        fmt(o), c, (' stop-opacity="%s"' % fmt(a)) if a is not None else "")
        for o, c, a in [(s + (None,))[:3] for s in stops])
    return ('<defs><radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient></defs>'
            % (gid, fmt(cx), fmt(cy), fmt(r), st))


def blur_filter(fid, sd):
    return ('<defs><filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter></defs>' % (fid, fmt(sd)))


def capsule(x1, y1, x2, y2, width, fill, stroke=OUTLINE, sw=3):
    """A limb: a thick rounded stroke with an outline."""
    out = ""
    if sw:
        out += line(x1, y1, x2, y2, stroke, width + 2 * sw)
    out += line(x1, y1, x2, y2, fill, width)
    return out


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append("%s,%s" % (fmt(cx + r * math.cos(a)), fmt(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, w, h):
    """Heart centred horizontally on cx, top at cy, w wide and h tall."""
    x0 = cx - w / 2
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
            "C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(fmt(v) for v in (
                cx, cy + h * 0.28,
                cx, cy + h * 0.05, x0 + w * 0.08, cy - h * 0.02, x0 + w * 0.02, cy + h * 0.3,
                x0 - w * 0.04, cy + h * 0.58, cx - w * 0.12, cy + h * 0.78, cx, cy + h,
                cx + w * 0.12, cy + h * 0.78, x0 + w * 1.04, cy + h * 0.58, x0 + w * 0.98, cy + h * 0.3,
                x0 + w * 0.92, cy - h * 0.02, cx, cy + h * 0.05, cx, cy + h * 0.28)))


def blob_path(cx, cy, r, bumps, seed, jitter=0.25):
    """A soft irregular closed blob (smudges, flakes, clouds)."""
    rnd = Lcg(seed)
    n = bumps
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 - jitter + 2 * jitter * rnd.next())
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M%s,%s " % (fmt((pts[0][0] + pts[-1][0]) / 2), fmt((pts[0][1] + pts[-1][1]) / 2))
    for i in range(n):
        p = pts[i]
        q = pts[(i + 1) % n]
        d += "Q%s,%s %s,%s " % (fmt(p[0]), fmt(p[1]), fmt((p[0] + q[0]) / 2), fmt((p[1] + q[1]) / 2))
    return d + "Z"


class Lcg:
    """Tiny deterministic random source, so every build draws the same art."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()


# ---------------------------------------------------------------- rig
class Rig:
    """Part rectangles of one character, in the SVG frame of its holder.

    add() follows the engine's placement rule: a child's anchor point sits at
    `pos`, measured from the parent's lower-left corner with y up."""

    def __init__(self, w, h):
        self.rects = {"root": (0.0, 0.0, float(w), float(h))}

    def add(self, key, parent, pos, anchor, size):
        px, py, pw, ph = self.rects[parent]
        ax = px + pos[0]
        ay = py + ph - pos[1]
        w, h = size
        self.rects[key] = (ax - anchor[0] * w, ay - (1 - anchor[1]) * h, float(w), float(h))
        return (ax, ay)

    def same(self, key, parent):
        """A child at (0, 0) with anchor (0, 0) and its parent's size."""
        self.rects[key] = self.rects[parent]

    def pt(self, key, pos):
        """The holder-frame point of engine position `pos` inside part `key`."""
        x, y, w, h = self.rects[key]
        return (x + pos[0], y + h - pos[1])

    def frac(self, key, fx, fy):
        """The holder-frame point at fractions (fx, fy) of part `key`, engine style
        (fy = 0 is the bottom)."""
        x, y, w, h = self.rects[key]
        return (x + fx * w, y + (1 - fy) * h)

    def size(self, key):
        x, y, w, h = self.rects[key]
        return (int(round(w)), int(round(h)))

    def origin(self, key):
        x, y, w, h = self.rects[key]
        return (x, y)


# ---------------------------------------------------------------- registry
class Book:
    """The pictures one module can draw: name -> (width, height, origin, flip, draw)."""

    def __init__(self):
        self.items = {}

    def add(self, name, w, h, draw, origin=(0, 0), flip=False):
        if name in self.items:
            raise ValueError("picture drawn twice: " + name)
        self.items[name] = (int(w), int(h), origin, flip, draw)

    def part(self, name, rig, key, draw, flip=False):
        w, h = rig.size(key)
        self.add(name, w, h, draw, origin=rig.origin(key), flip=flip)

    def svg(self, name):
        w, h, origin, flip, draw = self.items[name]
        return document(w, h, draw(), origin=origin, flip=flip)


def tile(w, h, draw, tw, th, bg="#ffffff", pad=9):
    """A rounded button tile showing a picture drawn by draw(tw, th), scaled to fit."""
    s = min((w - 2 * pad) / tw, (h - 2 * pad) / th)
    ox, oy = (w - tw * s) / 2, (h - th * s) / 2
    out = rect(4, 6, w - 8, h - 8, "#000000", rx=18, sw=0, opacity=0.15)
    out += rect(4, 3, w - 8, h - 8, bg, rx=18, stroke=OUTLINE, sw=3)
    out += rect(9, 8, w - 18, h - 18, "none", rx=14, stroke="#ffffff", sw=3, opacity=0.8)
    out += '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (fmt(ox), fmt(oy), fmt(s), draw(tw, th))
    return out
