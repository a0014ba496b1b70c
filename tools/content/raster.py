"""Rasterises the same shapes with PIL, for pictures that also carry text."""

from PIL import Image, ImageDraw

import shapes as S

SUPER = 3  # supersampling factor for smooth edges


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SUPER, h * SUPER), bg)

    def _polys(self, s, dx, dy, k):
        if s.kind == "path":
            polys = S.flatten(s.data)
        elif s.kind == "ellipse":
            cx, cy, rx, ry = s.data
            polys = [[(cx + rx * c, cy + ry * sn) for c, sn in _circle(48)]]
        else:
            x, y, w, h, r = s.data
            polys = S.flatten(_round_rect(x, y, w, h, r))
        return [[((px + dx) * k * SUPER, (py + dy) * k * SUPER) for px, py in p] for p in polys]

    def draw(self, shapes, dx=0.0, dy=0.0, scale=1.0):
        for s in shapes:
            polys = self._polys(s, dx, dy, scale)
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            d = ImageDraw.Draw(layer)
            fill = None
            if s.grad:
                fill = S.mix(s.grad[0], s.grad[1], 0.5)
            elif s.fill:
                fill = s.fill
            if fill:
                for p in polys:
                    if len(p) >= 3:
                        d.polygon(p, fill=S.rgb(fill) + (255,))
                if s.grad:
                    self._gradient(layer, polys, s.grad)
            if s.stroke and s.width > 0:
                wpx = max(1, int(round(s.width * scale * SUPER)))
                for p in polys:
                    d.line(p, fill=S.rgb(s.stroke) + (255,), width=wpx, joint="curve")
                    r = wpx / 2.0
                    for end in (p[0], p[-1]):
                        d.ellipse([end[0] - r, end[1] - r, end[0] + r, end[1] + r],
                                  fill=S.rgb(s.stroke) + (255,))
            if s.opacity < 1.0:
                a = layer.getchannel("A").point(lambda v, o=s.opacity: int(v * o))
                layer.putalpha(a)
            self.img.alpha_composite(layer)

    def _gradient(self, layer, polys, grad):
        ys = [pt[1] for p in polys for pt in p]
        y0, y1 = int(min(ys)), int(max(ys)) + 1
        mask = layer.getchannel("A")
        grad_img = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        gd = ImageDraw.Draw(grad_img)
        span = max(1, y1 - y0)
        for y in range(max(0, y0), min(layer.size[1], y1)):
            c = S.rgb(S.mix(grad[0], grad[1], (y - y0) / span))
            gd.line([(0, y), (layer.size[0], y)], fill=c + (255,))
        grad_img.putalpha(mask)
        layer.paste(grad_img, (0, 0))

    def image(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def _circle(n):
    import math
    return [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]


def _round_rect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return S.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
    k = 0.5523 * r
    return [("M", x + r, y), ("L", x + w - r, y), ("C", x + w - r + k, y, x + w, y + r - k, x + w, y + r),
            ("L", x + w, y + h - r), ("C", x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h),
            ("L", x + r, y + h), ("C", x + r - k, y + h, x, y + h - r + k, x, y + h - r),
            ("L", x, y + r), ("C", x, y + r - k, x + r - k, y, x + r, y), ("Z",)]
