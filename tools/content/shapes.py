"""A tiny vector vocabulary shared by the SVG writer and the PIL rasteriser.

Shapes keep absolute canvas coordinates so their bounds are known exactly, which lets
every layer image be trimmed to what it draws. Only paths, ellipses and rectangles with
solid or two-stop linear gradient fills are used: SDL_image's SVG reader draws them all.
"""

import math


class Shape:
    __slots__ = ("kind", "data", "fill", "stroke", "width", "opacity", "grad")

    def __init__(self, kind, data, fill=None, stroke=None, width=0.0, opacity=1.0, grad=None):
        self.kind = kind          # "path" | "ellipse" | "rect"
        self.data = data
        self.fill = fill
        self.stroke = stroke
        self.width = width
        self.opacity = opacity
        self.grad = grad          # (top colour, bottom colour) vertical gradient, or None

    def points(self):
        if self.kind == "path":
            for cmd in self.data:
                for i in range(1, len(cmd), 2):
                    yield cmd[i], cmd[i + 1]
        elif self.kind == "ellipse":
            cx, cy, rx, ry = self.data
            yield cx - rx, cy - ry
            yield cx + rx, cy + ry
        else:
            x, y, w, h, _r = self.data
            yield x, y
            yield x + w, y + h

    def bounds(self):
        pts = list(self.points())
        pad = self.width / 2.0 + 1.5
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad

    def mapped(self, f):
        """A copy with every coordinate passed through f(x, y) -> (x, y) (affine only)."""
        if self.kind == "path":
            data = []
            for cmd in self.data:
                c = [cmd[0]]
                for i in range(1, len(cmd), 2):
                    c.extend(f(cmd[i], cmd[i + 1]))
                data.append(tuple(c))
        elif self.kind == "ellipse":
            cx, cy, rx, ry = self.data
            x0, y0 = f(cx - rx, cy - ry)
            x1, y1 = f(cx + rx, cy + ry)
            data = ((x0 + x1) / 2, (y0 + y1) / 2, abs(x1 - x0) / 2, abs(y1 - y0) / 2)
        else:
            x, y, w, h, r = self.data
            x0, y0 = f(x, y)
            x1, y1 = f(x + w, y + h)
            s = abs(x1 - x0) / w if w else 1
            data = (min(x0, x1), min(y0, y1), abs(x1 - x0), abs(y1 - y0), r * s)
        return Shape(self.kind, data, self.fill, self.stroke, self.width, self.opacity, self.grad)


def bounds_of(shapes):
    bs = [s.bounds() for s in shapes]
    return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs),
            max(b[3] for b in bs))


# --- builders ---------------------------------------------------------------------------


def path(cmds, fill=None, stroke=None, width=0.0, opacity=1.0, grad=None):
    return Shape("path", [tuple(c) for c in cmds], fill, stroke, width, opacity, grad)


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, width=0.0, opacity=1.0, grad=None):
    return Shape("ellipse", (cx, cy, rx, ry), fill, stroke, width, opacity, grad)


def circle(cx, cy, r, **kw):
    return ellipse(cx, cy, r, r, **kw)


def rect(x, y, w, h, r=0.0, fill=None, stroke=None, width=0.0, opacity=1.0, grad=None):
    return Shape("rect", (x, y, w, h, r), fill, stroke, width, opacity, grad)


def smooth(pts, closed=True, tension=1.0):
    """Catmull-Rom through the points, as cubic Bezier commands."""
    n = len(pts)
    cmds = [("M", pts[0][0], pts[0][1])]
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        cmds.append(("C", c1[0], c1[1], c2[0], c2[1], p2[0], p2[1]))
    if closed:
        cmds.append(("Z",))
    return cmds


def poly(pts, closed=True):
    cmds = [("M", pts[0][0], pts[0][1])] + [("L", x, y) for x, y in pts[1:]]
    if closed:
        cmds.append(("Z",))
    return cmds


def mirror_x(pts, cx=320.0):
    return [(2 * cx - x, y) for x, y in pts]


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_cmds(cx, cy, s):
    """A heart of width ~2s centred on (cx, cy)."""
    return [("M", cx, cy + s * 0.9),
            ("C", cx - s * 1.2, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35),
            ("C", cx + s * 0.9, cy - s * 0.9, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9),
            ("Z",)]


def flatten(cmds, steps=12):
    """Polylines (one per sub-path) approximating a path, for hit tests and rasterising."""
    polys = []
    cur = []
    x = y = 0.0
    start = (0.0, 0.0)
    for c in cmds:
        op = c[0]
        if op == "M":
            if len(cur) > 1:
                polys.append(cur)
            x, y = c[1], c[2]
            start = (x, y)
            cur = [(x, y)]
        elif op == "L":
            x, y = c[1], c[2]
            cur.append((x, y))
        elif op == "Q":
            x1, y1, x2, y2 = c[1:]
            for i in range(1, steps + 1):
                t = i / steps
                mt = 1 - t
                cur.append((mt * mt * x + 2 * mt * t * x1 + t * t * x2,
                            mt * mt * y + 2 * mt * t * y1 + t * t * y2))
            x, y = x2, y2
        elif op == "C":
            x1, y1, x2, y2, x3, y3 = c[1:]
            for i in range(1, steps + 1):
                t = i / steps
                mt = 1 - t
                cur.append((mt ** 3 * x + 3 * mt * mt * t * x1 + 3 * mt * t * t * x2 + t ** 3 * x3,
                            mt ** 3 * y + 3 * mt * mt * t * y1 + 3 * mt * t * t * y2 + t ** 3 * y3))
            x, y = x3, y3
        elif op == "Z":
            cur.append(start)
    if len(cur) > 1:
        polys.append(cur)
    return polys


def inside(pt, polygon):
    x, y = pt
    hit = False
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xi > x:
                hit = not hit
    return hit


def dist_to_edge(pt, polygon):
    best = 1e9
    px, py = pt
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        dx, dy = x2 - x1, y2 - y1
        L = dx * dx + dy * dy
        t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / L))
        qx, qy = x1 + t * dx, y1 + t * dy
        best = min(best, math.hypot(px - qx, py - qy))
    return best


def span_at(y, polygon):
    """Sorted x crossings of a horizontal line with the polygon."""
    xs = []
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
    return sorted(xs)


# --- colour -----------------------------------------------------------------------------


def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def darker(c, t=0.3):
    return mix(c, "#4a2f40", t)


def lighter(c, t=0.4):
    return mix(c, "#ffffff", t)


def rgb(c):
    return _rgb(c)
