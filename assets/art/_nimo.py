"""Model sheet of Nimo the fish: an orange clownfish body with one white
stripe behind his eye, a big friendly eye, a pink cheek and darker orange
fins, in the same proportions wherever he swims (the level's close-up or the
small Nimo beside her on the title)."""

import common as c

ORANGE, ORANGE_DARK, ORANGE_LIGHT, STRIPE = "#ffa64d", "#e0761f", "#ffd9a8", "#ffffff"
CHEEK = "#ff8fb0"
LINE = 4  # his body outline, a little heavier: he is round and simple

# The body outline in unit coordinates: u 0 at the nose to 1 at the tail's
# root, v -1 at the top to +1 at the belly.
_OUTLINE = ((0, 0.09), (0, -0.79), (0.30, -1.08), (0.55, -0.96), (0.79, -0.85), (0.97, -0.30), (1.0, -0.02),
            (0.97, 0.28), (0.79, 0.86), (0.55, 0.96), (0.27, 1.08), (0, 0.86), (0, 0.09))
EYE = (0.22, -0.28, 0.27)  # u, v, radius / ry
MOUTH = (0.07, 0.28)
STRIPE_U = (0.50, 0.58)


class Geo:
    """Where Nimo's body sits on a picture: nose x0, tail root x1, centre
    line cy, half height ry (SVG)."""

    def __init__(self, x0, x1, cy, ry):
        self.x0, self.x1, self.cy, self.ry = x0, x1, cy, ry

    def pt(self, u, v):
        return (self.x0 + u * (self.x1 - self.x0), self.cy + v * self.ry)

    def eye(self):
        x, y = self.pt(EYE[0], EYE[1])
        return x, y, EYE[2] * self.ry

    def mouth(self):
        return self.pt(*MOUTH)


def _outline_path(g):
    pts = [g.pt(u, v) for u, v in _OUTLINE]
    d = "M%s,%s" % (c.fmt(pts[0][0]), c.fmt(pts[0][1]))
    for i in range(1, len(pts) - 1, 3):
        d += " C%s,%s %s,%s %s,%s" % tuple(c.fmt(v) for p in pts[i:i + 3] for v in p)
    return d + " Z"


def stalk_path(g, x_end, half, y_end=None, root=(0.78, 0.62)):
    """The narrow root of his tail from the back of his body to `x_end`,
    `half` high on each side of `y_end` there (his centre line's height
    by default); it leaves the body at `root` (u, and v on either side)."""
    y_end = g.cy if y_end is None else y_end
    (ax, ay), (bx, by) = g.pt(root[0], -root[1]), g.pt(root[0], root[1])
    return ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        ax, ay, ax + (x_end - ax) * 0.45, y_end - half * 1.1, x_end - 12, y_end - half, x_end, y_end - half,
        x_end, y_end + half, x_end - 12, y_end + half, ax + (x_end - ax) * 0.45, y_end + half * 1.1, bx, by)))


def body(g, eye=True, stalk=None):
    """His body; `stalk` (x_end, half[, y_end[, root]]) adds the narrow root of a tail that
    is a picture of its own, as one outlined shape with the body."""
    d = _outline_path(g)
    out = ""
    if stalk:
        sd = stalk_path(g, *stalk)
        out += c.path(sd, c.OUTLINE, stroke=c.OUTLINE, sw=LINE * 2)
        out += c.path(d, c.OUTLINE, stroke=c.OUTLINE, sw=LINE * 2)
        out += c.path(sd, ORANGE, sw=0)
        out += c.path(d, ORANGE, sw=0)
    else:
        out += c.path(d, ORANGE, stroke=c.OUTLINE, sw=LINE)
    # one white stripe, clipped to the body, with its own outline
    u0, u1 = STRIPE_U
    (ax, ay), (bx, _) = g.pt(u0, -1.3), g.pt(u1, -1.3)
    bend = (g.x1 - g.x0) * 0.05
    stripe = "M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % tuple(c.fmt(v) for v in (
        ax, ay, ax - bend, g.cy - g.ry * 0.4, ax - bend, g.cy + g.ry * 0.4, ax, g.cy + g.ry * 1.3,
        bx, g.cy + g.ry * 1.3, bx - bend, g.cy + g.ry * 0.4, bx - bend, g.cy - g.ry * 0.4, bx, ay))
    out += '<defs><clipPath id="nimo"><path d="%s"/></clipPath></defs>' % d
    out += '<g clip-path="url(#nimo)">%s</g>' % c.path(stripe, STRIPE, stroke=c.OUTLINE, sw=LINE - 1)
    if not stalk:
        out += c.path(d, "none", stroke=c.OUTLINE, sw=LINE)
    bx2, by2 = g.pt(0.4, 0.55)
    out += c.ellipse(bx2, by2, (g.x1 - g.x0) * 0.2, g.ry * 0.26, ORANGE_LIGHT, sw=0, opacity=0.6)
    hx, hy = g.pt(0.3, -0.6)
    out += c.ellipse(hx, hy, (g.x1 - g.x0) * 0.12, g.ry * 0.14, "#ffffff", sw=0, opacity=0.35)
    if eye:
        out += open_eye(g)
    cx, cy = g.pt(0.13, 0.18)
    out += c.ellipse(cx, cy, g.ry * 0.12, g.ry * 0.08, CHEEK, sw=0, opacity=0.6)
    return out


def open_eye(g):
    x, y, r = g.eye()
    out = c.circle(x, y, r, "#ffffff", stroke=c.OUTLINE, sw=3)
    out += c.circle(x - r * 0.14, y + r * 0.07, r * 0.6, c.EYE, sw=0)
    out += c.circle(x + r * 0.07, y - r * 0.18, r * 0.21, "#ffffff", sw=0)
    out += c.circle(x - r * 0.32, y + r * 0.28, r * 0.1, "#ffffff", sw=0)
    return out


def closed_eye(g):
    x, y, r = g.eye()
    out = c.circle(x, y, r + 2.5, ORANGE, stroke=c.OUTLINE, sw=3)
    out += c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
        x - r * 0.78, y + r * 0.07, x, y + r * 0.64, x + r * 0.78, y + r * 0.07)), "none", stroke=c.OUTLINE, sw=3.5)
    return out


def lips(g, frame):
    x, y = g.mouth()
    k = g.ry / 103.0
    if frame == 1:
        return c.path("M%s,%s Q%s,%s %s,%s" % tuple(c.fmt(v) for v in (
            x - 4 * k, y - 10 * k, x + 10 * k, y, x - 2 * k, y + 10 * k)), "none", stroke=c.MOUTH, sw=4)
    return (c.ellipse(x + 2 * k, y, 11 * k, 13 * k, c.MOUTH_IN, stroke=c.MOUTH, sw=3.5) +
            c.ellipse(x + 4 * k, y + 6 * k, 6 * k, 4 * k, c.TONGUE, sw=0))


def fin(points, color=ORANGE_DARK):
    d = "M" + " ".join("%s,%s" % (c.fmt(x), c.fmt(y)) for x, y in points[:1])
    rest = points[1:]
    for i in range(0, len(rest) - 1, 2):
        d += " Q%s,%s %s,%s" % (c.fmt(rest[i][0]), c.fmt(rest[i][1]), c.fmt(rest[i + 1][0]), c.fmt(rest[i + 1][1]))
    return c.path(d + " Z", color, stroke=c.OUTLINE, sw=3)
