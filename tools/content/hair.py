"""Hairstyles: a back layer behind the body and a front layer above the clothes.

Every front layer covers the base cut of the body item completely: the crown cap is the
base crown grown outward, fringes reach below the base fringe and side locks cover the
base side pieces.
"""

import figure as F
import palette as P
import shapes as S

CX = F.CX


def _front(cap_fringe, side_l, side_r, base, shade, shine, line):
    cap = F.crown_pts(grow=5)
    pts = cap + side_r + cap_fringe + side_l
    sh = [F.filled(S.smooth(pts, tension=0.8), base, line)]
    # strand lines and a glossy band give the cut its volume
    sh.append(F.stroke(S.smooth([(258.0, 140.0), (290.0, 112.0), (322.0, 104.0), (352.0, 110.0)],
                                closed=False), shine, width=9, opacity=0.75))
    sh.append(F.stroke(S.smooth([(CX, 100.0), (306.0, 150.0), (296.0, 196.0)], closed=False), shade,
                       width=2.4, opacity=0.8))
    sh.append(F.stroke(S.smooth([(CX, 100.0), (348.0, 150.0), (356.0, 194.0)], closed=False), shade,
                       width=2.4, opacity=0.8))
    return sh


def _zig(x0, x1, y_hi, y_lo, n):
    pts = []
    for i in range(n + 1):
        x = x1 + (x0 - x1) * i / n
        pts.append((x, y_lo if i % 2 else y_hi))
    return pts


def hair(it):
    base, shade, shine = P.HAIR[it.colour]
    line = S.darker(shade, 0.35)
    st = it.style
    back = []
    fringe = _zig(238.0, 402.0, 184.0, 206.0, 8)
    side_l = [(244.0, 214.0), (250.0, 318.0), (226.0, 336.0), (214.0, 262.0)]
    side_r = S.mirror_x(side_l)[::-1]
    extra = []
    if st == "long":
        back.append(F.filled(S.smooth([(CX, 112.0), (404.0, 136.0), (432.0, 240.0), (444.0, 420.0),
                                       (440.0, 560.0), (CX, 548.0), (200.0, 560.0), (196.0, 420.0),
                                       (208.0, 240.0), (236.0, 136.0)], tension=0.8), shade, line))
        side_l = [(246.0, 214.0), (256.0, 330.0), (262.0, 420.0), (244.0, 470.0), (222.0, 420.0),
                  (214.0, 300.0), (214.0, 240.0)]
        side_r = S.mirror_x(side_l)[::-1]
    elif st == "twin":
        for side in (1, -1):
            tail = [(216.0, 168.0), (176.0, 210.0), (158.0, 330.0), (170.0, 450.0), (196.0, 530.0),
                    (204.0, 440.0), (196.0, 330.0), (212.0, 226.0)]
            s = [F.filled(S.smooth(tail), shade, line)]
            s.append(F.stroke(S.smooth([(196.0, 220.0), (178.0, 330.0), (186.0, 460.0)], closed=False),
                              shine, width=5, opacity=0.6))
            if side == -1:
                s = [x.mapped(lambda x, y: (2 * CX - x, y)) for x in s]
            back += s
            tie = [S.circle(218.0 if side == 1 else 422.0, 172.0, 11, fill="#ff7fa6", stroke=line, width=2.4)]
            extra += tie
        back.append(F.filled(S.smooth([(CX, 112.0), (404.0, 140.0), (424.0, 260.0), (410.0, 340.0),
                                       (CX, 346.0), (230.0, 340.0), (216.0, 260.0), (236.0, 140.0)]),
                             shade, line))
    elif st == "bob":
        back.append(F.filled(S.smooth([(CX, 110.0), (410.0, 140.0), (436.0, 250.0), (434.0, 348.0),
                                       (CX, 350.0), (206.0, 348.0), (204.0, 250.0), (230.0, 140.0)],
                                      tension=0.8), shade, line))
        fringe = [(404.0, 200.0), (CX, 204.0), (236.0, 200.0)]
        side_l = [(244.0, 208.0), (248.0, 330.0), (236.0, 350.0), (210.0, 344.0), (208.0, 250.0)]
        side_r = S.mirror_x(side_l)[::-1]
    elif st == "pony":
        back.append(F.filled(S.smooth([(CX, 112.0), (400.0, 140.0), (420.0, 250.0), (410.0, 330.0),
                                       (CX, 330.0), (230.0, 330.0), (220.0, 250.0), (240.0, 140.0)]),
                             shade, line))
        back.append(F.filled(S.smooth([(372.0, 104.0), (444.0, 120.0), (470.0, 230.0), (462.0, 380.0),
                                       (436.0, 480.0), (438.0, 360.0), (424.0, 220.0), (392.0, 150.0)]),
                             base, line))
        back.append(F.stroke(S.smooth([(430.0, 150.0), (452.0, 260.0), (446.0, 400.0)], closed=False), shine,
                             width=6, opacity=0.6))
        extra.append(S.ellipse(388.0, 116.0, 14, 10, fill="#8fd3ff", stroke=line, width=2.4))
        fringe = [(404.0, 208.0), (372.0, 200.0), (334.0, 194.0), (300.0, 204.0), (268.0, 210.0),
                  (236.0, 204.0)]
        side_l = [(244.0, 212.0), (248.0, 300.0), (232.0, 324.0), (214.0, 270.0)]
        side_r = S.mirror_x(side_l)[::-1]
    elif st == "wave":
        back.append(F.filled(S.smooth([(CX, 112.0), (404.0, 136.0), (440.0, 250.0), (456.0, 350.0),
                                       (438.0, 440.0), (458.0, 530.0), (420.0, 600.0), (CX, 570.0),
                                       (220.0, 600.0), (182.0, 530.0), (202.0, 440.0), (184.0, 350.0),
                                       (200.0, 250.0), (236.0, 136.0)]), shade, line))
        fringe = [(404.0, 206.0), (380.0, 200.0), (352.0, 194.0), (330.0, 196.0), (306.0, 200.0),
                  (280.0, 206.0), (236.0, 208.0)]
        side_l = [(246.0, 212.0), (256.0, 300.0), (236.0, 370.0), (252.0, 440.0), (226.0, 470.0),
                  (214.0, 380.0), (226.0, 320.0), (210.0, 260.0)]
        side_r = S.mirror_x(side_l)[::-1]
    else:  # bun
        back.append(F.filled(S.smooth([(CX, 112.0), (404.0, 140.0), (424.0, 250.0), (414.0, 320.0),
                                       (CX, 326.0), (226.0, 320.0), (216.0, 250.0), (236.0, 140.0)]),
                             shade, line))
        for bx in (246.0, 394.0):
            extra.append(S.circle(bx, 104.0, 38, fill=base, stroke=line, width=F.LINE))
            extra.append(F.stroke(S.smooth([(bx - 20, 96.0), (bx, 80.0), (bx + 20, 92.0)], closed=False),
                                  shine, width=6, opacity=0.7))
            extra.append(F.stroke(S.smooth([(bx - 18, 120.0), (bx, 132.0), (bx + 18, 120.0)], closed=False),
                                  shade, width=2.4))
    front = _front(fringe, side_l, side_r, base, shade, shine, line)
    # buns sit on top of the crown, ties at the tails' roots
    if st == "bun":
        front = extra + front
    else:
        front = front + extra
    return [("back", F.ORDER["hair_back"], back), ("front", F.ORDER["hair_front"], front)]
