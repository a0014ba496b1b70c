"""Writes shapes as small SVG files (no text, filters, masks, clips or styles)."""

import math
import os


def _f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _d(cmds):
    out = []
    for c in cmds:
        out.append(c[0] + " ".join(_f(v) for v in c[1:]))
    return " ".join(out)


def _paint(s, gid):
    attrs = []
    if s.grad:
        attrs.append(f'fill="url(#{gid})"')
    elif s.fill:
        attrs.append(f'fill="{s.fill}"')
    else:
        attrs.append('fill="none"')
    if s.stroke and s.width > 0:
        attrs.append(f'stroke="{s.stroke}" stroke-width="{_f(s.width)}" '
                     'stroke-linecap="round" stroke-linejoin="round"')
    if s.opacity < 1.0:
        attrs.append(f'opacity="{_f(s.opacity)}"')
    return " ".join(attrs)


def render(shapes, window):
    """SVG text for the shapes seen through window (x, y, w, h) in canvas coordinates."""
    x, y, w, h = window
    defs = []
    body = []
    for i, s in enumerate(shapes):
        gid = f"g{i}"
        if s.grad:
            top, bottom = s.grad
            defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                        f'<stop offset="0" stop-color="{top}"/>'
                        f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
        paint = _paint(s, gid)
        if s.kind == "path":
            body.append(f'<path d="{_d(s.data)}" {paint}/>')
        elif s.kind == "ellipse":
            cx, cy, rx, ry = s.data
            body.append(f'<ellipse cx="{_f(cx)}" cy="{_f(cy)}" rx="{_f(rx)}" ry="{_f(ry)}" {paint}/>')
        else:
            rx, ry, rw, rh, r = s.data
            rr = f' rx="{_f(r)}"' if r else ""
            body.append(f'<rect x="{_f(rx)}" y="{_f(ry)}" width="{_f(rw)}" height="{_f(rh)}"{rr} {paint}/>')
    d = f"<defs>{''.join(defs)}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}<g transform="translate({_f(-x)} {_f(-y)})">'
            + "".join(body) + "</g></svg>\n")


def trimmed_window(shapes, canvas=(640, 960)):
    from shapes import bounds_of
    x0, y0, x1, y1 = bounds_of(shapes)
    x0 = max(0, int(math.floor(x0)))
    y0 = max(0, int(math.floor(y0)))
    x1 = min(canvas[0], int(math.ceil(x1)))
    y1 = min(canvas[1], int(math.ceil(y1)))
    return x0, y0, max(1, x1 - x0), max(1, y1 - y0)


def write(path, shapes, window):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(render(shapes, window))
