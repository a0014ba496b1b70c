"""The heroine: anatomy shared by every garment, and the body item (item 0).

Drawing orders used by every part (the display adds its panel's order + 10):
   1 effect (behind)      2 wings           3 base hair (back)    4 hair (back)
   6 outerwear (back)    10 body            12 makeup             13 base hair (front)
  14 socks               16 shoes           20 bottoms            22 tops
  24 dresses             28 outerwear       30 necklaces          32 bags
  36 hair (front)        37 earrings        38 glasses            40 hair accessories
  42 hats                44 hand items      46 effect (front)     48 pets
"""

import shapes as S
import palette as P

CX = 320.0
LINE = 3.0

ORDER = {
    "effect_back": 1, "wings": 2, "basehair_back": 3, "hair_back": 4, "outer_back": 6,
    "body": 10, "makeup": 12, "basehair_front": 13, "socks": 14, "shoes": 16, "bottom": 20,
    "top": 22, "dress": 24, "outer": 28, "necklace": 30, "bag": 32, "hair_front": 36,
    "earring": 37, "glasses": 38, "hairacc": 40, "hat": 42, "hand": 44, "effect_front": 46,
    "pet": 48,
}

# Key points (viewer's left side; the right side mirrors around CX).
HEAD_TOP = 108.0
CHIN = 322.0
EYE_Y = 244.0
EYE_DX = 40.0
MOUTH_Y = 288.0
NECK_TOP, NECK_BASE = 300.0, 354.0
SHOULDER = (244.0, 378.0)
WAIST_Y, HIP_Y, CROTCH_Y = 500.0, 578.0, 618.0
KNEE_Y, ANKLE_Y, SOLE_Y = 728.0, 866.0, 906.0

# Arm centre line and half widths: shoulder, elbow, wrist.
ARM = [(252.0, 386.0), (234.0, 492.0), (224.0, 584.0)]
ARM_HW = [19.0, 15.5, 12.0]
HAND = (222.0, 604.0)

# Leg outline, viewer's left leg: outer then inner edge, top to bottom.
LEG_OUT = [(256.0, 575.0), (262.0, 650.0), (273.0, KNEE_Y), (280.0, 800.0), (287.0, ANKLE_Y)]
LEG_IN = [(318.0, 612.0), (312.0, 660.0), (308.0, KNEE_Y), (306.0, 800.0), (305.0, ANKLE_Y)]


def torso_hw(y):
    """Half width of the torso at height y (skin)."""
    table = [(NECK_BASE, 24.0), (372.0, 66.0), (392.0, 66.0), (430.0, 58.0), (470.0, 50.0),
             (WAIST_Y, 46.0), (540.0, 56.0), (HIP_Y, 66.0), (CROTCH_Y, 64.0)]
    if y <= table[0][0]:
        return table[0][1]
    for (y0, w0), (y1, w1) in zip(table, table[1:]):
        if y <= y1:
            return w0 + (w1 - w0) * (y - y0) / (y1 - y0)
    return table[-1][1]


def arm_edges(t0=0.0, t1=1.0, grow=0.0):
    """Outer and inner edge points of the left arm between fractions t0..t1 of its length."""
    import math
    out, inn = [], []
    n = 6
    for i in range(n + 1):
        t = t0 + (t1 - t0) * i / n
        seg = 0 if t < 0.5 else 1
        u = (t - 0.5 * seg) / 0.5
        (x0, y0), (x1, y1) = ARM[seg], ARM[seg + 1]
        x, y = x0 + (x1 - x0) * u, y0 + (y1 - y0) * u
        hw = ARM_HW[seg] + (ARM_HW[seg + 1] - ARM_HW[seg]) * u + grow
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy)
        nx, ny = -dy / L, dx / L  # points to the viewer's right (inner side)
        out.append((x - nx * hw, y - ny * hw))
        inn.append((x + nx * hw, y + ny * hw))
    return out, inn


def arm_point(t):
    seg = 0 if t < 0.5 else 1
    u = (t - 0.5 * seg) / 0.5
    (x0, y0), (x1, y1) = ARM[seg], ARM[seg + 1]
    return x0 + (x1 - x0) * u, y0 + (y1 - y0) * u


def both(shape_fn):
    """Shapes for the left side and their mirror images."""
    left = shape_fn()
    return left + [s.mapped(lambda x, y: (2 * CX - x, y)) for s in left]


def filled(cmds, fill, line=None, grad=None, width=LINE, opacity=1.0):
    return S.path(cmds, fill=fill, stroke=line, width=width if line else 0, grad=grad,
                  opacity=opacity)


def stroke(cmds, colour, width=LINE, opacity=1.0):
    return S.path(cmds, stroke=colour, width=width, opacity=opacity)


def head_outline():
    r = [(CX, HEAD_TOP), (372.0, 116.0), (406.0, 160.0), (413.0, 222.0), (404.0, 270.0),
         (376.0, 306.0), (CX, CHIN)]
    left = S.mirror_x(r[1:-1])[::-1]
    return r + left


# --- the body item ----------------------------------------------------------------------


def _skin_shapes():
    line = S.darker(P.SKIN_SHADE, 0.45)
    sh = []
    # legs
    for side in (1, -1):
        out = LEG_OUT if side == 1 else S.mirror_x(LEG_OUT)
        inn = LEG_IN if side == 1 else S.mirror_x(LEG_IN)
        foot = [(284.0, 862.0), (279.0, 888.0), (282.0, 904.0), (300.0, 906.0), (309.0, 896.0),
                (306.0, 866.0)]
        if side == -1:
            foot = S.mirror_x(foot)
        pts = out + foot + inn[::-1]
        sh.append(filled(S.smooth(pts), P.SKIN))
        sh.append(stroke(S.smooth(out + foot + inn[::-1][:-1], closed=False), line))
    # torso
    ys = [NECK_BASE - 6, 372, 392, 430, 470, WAIST_Y, 540, HIP_Y, CROTCH_Y]
    left = [(CX - torso_hw(y), y) for y in ys]
    right = S.mirror_x(left)[::-1]
    torso = left + [(CX, CROTCH_Y + 8)] + right
    sh.append(filled(S.smooth(torso), P.SKIN))
    sh.append(stroke(S.smooth(left[1:], closed=False), line))
    sh.append(stroke(S.smooth(S.mirror_x(left[1:]), closed=False), line))
    # neck with the chin's soft shade
    neck = [(302.0, NECK_TOP), (338.0, NECK_TOP), (342.0, NECK_BASE), (CX, NECK_BASE + 6),
            (298.0, NECK_BASE)]
    sh.append(filled(S.smooth(neck), P.SKIN))
    sh.append(filled(S.smooth([(300.0, 308.0), (340.0, 308.0), (338.0, 332.0), (CX, 338.0),
                               (302.0, 332.0)]), P.SKIN_SHADE, opacity=0.7))
    # arms and hands
    for side in (1, -1):
        def arm():
            out, inn = arm_edges()
            hx, hy = HAND
            hand = [(hx - 12, hy - 10), (hx - 13, hy + 6), (hx - 5, hy + 19), (hx + 7, hy + 17),
                    (hx + 12, hy + 3), (hx + 11, hy - 12)]
            top = [(SHOULDER[0] + 10, SHOULDER[1] - 6)]
            pts = top + out[1:] + hand + inn[::-1][:-1]
            return [filled(S.smooth(pts), P.SKIN),
                    stroke(S.smooth(out + hand + inn[::-1][:-2], closed=False), line)]
        parts = arm()
        if side == -1:
            parts = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in parts]
        sh.extend(parts)
    # shoulders drawn over the arm tops so the joint reads as one line
    sh.append(stroke(S.smooth([(298.0, NECK_BASE - 2), (270.0, 362.0), (246.0, 372.0),
                               (234.0, 384.0)], closed=False), line))
    sh.append(stroke(S.smooth(S.mirror_x([(298.0, NECK_BASE - 2), (270.0, 362.0), (246.0, 372.0),
                                          (234.0, 384.0)]), closed=False), line))
    # ears
    for ex in (231.0, 409.0):
        sh.append(S.ellipse(ex, 240.0, 13, 19, fill=P.SKIN, stroke=line, width=LINE))
        sh.append(S.ellipse(ex + (3 if ex < CX else -3), 242.0, 5, 9, fill=P.SKIN_SHADE))
    # head
    sh.append(filled(S.smooth(head_outline()), P.SKIN, line))
    return sh


def _inner_shapes():
    """Plain innerwear so the default figure reads as dressed."""
    c, shade = "#fdf3f6", "#efd3de"
    sh = []
    ys = [386, 420, 460, WAIST_Y + 6]
    left = [(CX - torso_hw(y) - 1, y) for y in ys]
    cami = [(270.0, 384.0), (CX, 396.0), (370.0, 384.0)] + S.mirror_x(left)[1:] + left[::-1][:-1]
    sh.append(filled(S.smooth(cami), c, S.darker(shade, 0.3)))
    for x0 in (266.0, 374.0):
        sh.append(stroke(S.poly([(x0, 388.0), (x0 + (8 if x0 < CX else -8), 358.0)], closed=False),
                         shade, width=4))
    sh.append(S.path(S.heart_cmds(CX, 408.0, 5), fill="#f7a8bf"))
    shorts = [(CX - torso_hw(560) - 1, 556.0), (CX - torso_hw(HIP_Y) - 2, HIP_Y),
              (255.0, 628.0), (312.0, 634.0), (CX, 620.0), (328.0, 634.0), (385.0, 628.0),
              (CX + torso_hw(HIP_Y) + 2, HIP_Y), (CX + torso_hw(560) + 1, 556.0)]
    sh.append(filled(S.smooth(shorts), c, S.darker(shade, 0.3)))
    return sh


def face_shapes():
    sh = []
    lash = "#4b2f45"
    for side in (-1, 1):
        ex = CX + side * EYE_DX
        sh.append(S.ellipse(ex, EYE_Y, 23, 27, fill="#ffffff"))
        sh.append(S.ellipse(ex + side * 1.5, EYE_Y + 3, 18, 23, fill=P.EYE, grad=("#4d3160", P.EYE_LIGHT)))
        sh.append(S.ellipse(ex + side * 1.5, EYE_Y + 5, 9, 12, fill="#3a2248"))
        sh.append(S.ellipse(ex - 6, EYE_Y - 6, 7, 8, fill="#ffffff"))
        sh.append(S.ellipse(ex + 7, EYE_Y + 12, 3.5, 3.5, fill="#ffffff"))
        # upper lash line with a small flick at the outer corner
        lx = [(ex - side * 23, EYE_Y - 12), (ex - side * 4, EYE_Y - 28), (ex + side * 20, EYE_Y - 21),
              (ex + side * 29, EYE_Y - 10)]
        sh.append(stroke(S.smooth(lx, closed=False), lash, width=5.5))
        sh.append(stroke(S.smooth([(ex - side * 14, EYE_Y + 27), (ex + side * 10, EYE_Y + 27)],
                                  closed=False), S.darker(P.SKIN_SHADE, 0.3), width=2))
        # brows
        sh.append(stroke(S.smooth([(ex - side * 15, 201.0), (ex + side * 2, 194.0),
                                   (ex + side * 19, 199.0)], closed=False), "#9a6a5e", width=3.0))
        sh.append(S.ellipse(CX + side * 62, 280.0, 17, 9, fill=P.SKIN_BLUSH, opacity=0.45))
    sh.append(stroke(S.smooth([(317.0, 266.0), (320.0, 270.0)], closed=False), S.darker(P.SKIN_SHADE, 0.35),
                     width=2.5))
    mouth = [(308.0, MOUTH_Y), (CX, MOUTH_Y + 9), (332.0, MOUTH_Y)]
    sh.append(filled(S.smooth(mouth + [(CX, MOUTH_Y + 2)]), "#e9728c", "#b2485f", width=2.4))
    return sh


# The base hair: a neat short cut that every hairstyle covers completely.
CROWN = [(223.0, 262.0), (218.0, 200.0), (232.0, 142.0), (272.0, 104.0), (CX, 94.0)]


def crown_pts(grow=0.0):
    pts = [(x - grow, y - grow * 0.8) for x, y in CROWN]
    return pts + S.mirror_x(pts[:-1])[::-1]


def base_hair(colour="brown"):
    base, shade, shine = P.HAIR[colour]
    line = S.darker(shade, 0.35)
    back = [(226.0, 200.0), (220.0, 290.0), (236.0, 332.0), (CX, 330.0), (404.0, 332.0),
            (420.0, 290.0), (414.0, 200.0), (CX, 120.0)]
    back_sh = [filled(S.smooth(back), shade, line)]
    cap = crown_pts()  # (223, 262) over the top to (417, 262)
    fringe = [(404.0, 178.0), (384.0, 188.0), (362.0, 176.0), (342.0, 190.0), (CX, 180.0),
              (298.0, 190.0), (276.0, 176.0), (256.0, 188.0), (236.0, 180.0)]
    # side pieces stop above the jaw so any style hides them
    right_lock = [(410.0, 288.0), (398.0, 284.0), (400.0, 212.0)]
    left_lock = [(240.0, 212.0), (242.0, 284.0), (230.0, 288.0)]
    pts = cap + right_lock + fringe + left_lock
    front_sh = [filled(S.smooth(pts), base, line),
                stroke(S.smooth([(262.0, 130.0), (290.0, 112.0), (316.0, 108.0)], closed=False),
                       shine, width=7, opacity=0.8)]
    return back_sh, front_sh


def body_layers():
    """(name, order, shapes) for item 0."""
    back, front = base_hair("brown")
    skin = _skin_shapes() + _inner_shapes() + face_shapes()
    return [("hairback", ORDER["basehair_back"], back), ("skin", ORDER["body"], skin),
            ("hairfront", ORDER["basehair_front"], front)]
