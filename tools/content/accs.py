"""Makeup, accessories, hats, hand items, wings, effects and pets."""

import math
import random

import figure as F
import hair as H
import palette as P
import shapes as S
import wear as W

CX = F.CX
EY = F.EYE_Y


def _c(name):
    return W.colours(name)


def makeup(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    for side in (-1, 1):
        ex = CX + side * F.EYE_DX
        if st == "blush":
            sh.append(S.ellipse(CX + side * 60, 280.0, 20, 11, fill=base, opacity=0.55))
            for k in range(3):
                sh.append(F.stroke(S.poly([(CX + side * (50 + k * 8), 276.0), (CX + side * (46 + k * 8), 284.0)],
                                          closed=False), shade, width=2, opacity=0.7))
        elif st == "lips" and side == 1:
            sh.append(F.filled(S.smooth([(306.0, 287.0), (CX, 300.0), (334.0, 287.0), (CX, 290.0)]), base,
                               shade, width=2))
        elif st in ("liner", "idol"):
            col = "#2b2030" if it.colour == "black" else S.darker(base, 0.2)
            sh.append(F.filled(S.poly([(ex + side * 20, EY - 20), (ex + side * 38, EY - 30),
                                       (ex + side * 26, EY - 10)]), col))
            if st == "idol":
                sh.append(S.ellipse(ex, EY - 30, 22, 7, fill=P.fabric("pink")[0], opacity=0.5))
                sh.append(S.path(S.poly(S.star_pts(CX + side * 66, 262.0, 7, 3)), fill="#ffe27a",
                                 stroke="#e0b040", width=1.2))
        elif st == "shadow":
            sh.append(S.ellipse(ex, EY - 26, 24, 8, fill=base, opacity=0.6))
        elif st == "freckles":
            for dx, dy in ((-8, 0), (0, 6), (8, -2), (4, -8)):
                sh.append(S.circle(CX + side * 58 + dx, 272.0 + dy, 2.2, fill="#c98b6b", opacity=0.8))
        elif st == "heart" and side == 1:
            sh.append(S.path(S.heart_cmds(CX + 66, 272.0, 9), fill=base, stroke=shade, width=1.5))
        elif st == "star" and side == -1:
            sh.append(S.path(S.poly(S.star_pts(CX - 64, 270.0, 11, 5)), fill=base, stroke=shade, width=1.5))
        elif st in ("glitter", "tear"):
            if st == "tear" and side == 1:
                continue
            sh.append(S.path(S.poly(S.star_pts(ex + side * 14, EY + 34, 5, 2, n=4, rot=0)), fill="#ffffff"))
            sh.append(S.ellipse(ex + side * 6, EY + 36, 5, 7, fill=base, stroke=shade, width=1.4, opacity=0.9))
            sh.append(S.circle(ex - side * 2, EY + 44, 3, fill=light))
    return [("main", F.ORDER["makeup"], sh)]


def necklace(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    if st == "choker":
        sh.append(F.filled(S.smooth([(300.0, 336.0), (CX, 342.0), (340.0, 336.0), (340.0, 346.0), (CX, 352.0),
                                     (300.0, 346.0)], tension=0.5), base, line, width=2))
        sh.append(S.path(S.heart_cmds(CX, 356.0, 6), fill=P.fabric("gold")[0], stroke=line, width=1.4))
    elif st == "ribbon":
        sh += W.bow(CX, 360.0, 14, base, line)
    else:
        chain = [(296.0, 344.0), (302.0, 380.0), (CX, 398.0), (338.0, 380.0), (344.0, 344.0)]
        if st == "pearl":
            for i in range(15):
                t = i / 14.0
                x = 294 + 52 * t
                y = 346 + 54 * math.sin(math.pi * t)
                sh.append(S.circle(x, y, 4.6, fill=base, stroke=shade, width=1.2))
        else:
            sh.append(F.stroke(S.smooth(chain, closed=False), shade, width=2))
            if it.colour in ("rose",):
                sh.append(S.circle(CX, 408.0, 10, fill=P.fabric("gold")[0], stroke=line, width=1.6))
                sh.append(S.circle(CX + 4, 405.0, 8, fill=P.fabric("rose")[0]))
            else:
                sh.append(S.path(S.heart_cmds(CX, 408.0, 10), fill=base, stroke=line, width=1.8))
                sh.append(S.circle(CX - 3, 404.0, 2.4, fill="#ffffff"))
    return [("main", F.ORDER["necklace"], sh)]


def earring(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    for ex in (228.0, 412.0):
        y = 258.0
        if st == "stud":
            sh.append(S.circle(ex, y, 5, fill=base, stroke=line, width=1.6))
        elif st == "hoop":
            sh.append(S.ellipse(ex, y + 14, 11, 14, stroke=base, width=3.5))
        elif st == "drop":
            sh.append(F.stroke(S.poly([(ex, y), (ex, y + 14)], closed=False), P.fabric("gold")[1], width=2))
            sh.append(F.filled(S.smooth([(ex, y + 12), (ex + 7, y + 26), (ex, y + 34), (ex - 7, y + 26)]), base,
                               line, width=1.6))
        elif st == "star":
            sh.append(F.stroke(S.poly([(ex, y), (ex, y + 10)], closed=False), shade, width=2))
            sh.append(S.path(S.poly(S.star_pts(ex, y + 18, 9, 4)), fill=base, stroke=line, width=1.4))
        else:
            sh.append(S.path(S.heart_cmds(ex, y + 14, 8), fill=base, stroke=line, width=1.4))
    return [("main", F.ORDER["earring"], sh)]


def glasses(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    frame = base if st not in ("sun",) else "#2b2631"
    tint = {"sun": ("#2b2631", 0.75), "heart": ("#ff7fa6", 0.45), "star": ("#ffd54a", 0.45)}.get(st)
    for side in (-1, 1):
        ex = CX + side * F.EYE_DX
        if st == "heart":
            shape = S.path(S.heart_cmds(ex, EY + 2, 28), fill=tint[0], opacity=tint[1])
            sh += [shape, S.path(S.heart_cmds(ex, EY + 2, 28), stroke=frame, width=4.5)]
        elif st == "star":
            pts = S.star_pts(ex, EY + 2, 34, 18)
            sh += [S.path(S.poly(pts), fill=tint[0], opacity=tint[1]), S.path(S.poly(pts), stroke=shade, width=4)]
        elif st == "cat":
            pts = [(ex - side * 26, EY - 6), (ex + side * 34, EY - 22), (ex + side * 26, EY + 16),
                   (ex - side * 10, EY + 22)]
            sh.append(S.path(S.smooth(pts), fill="#ffffff", opacity=0.18))
            sh.append(S.path(S.smooth(pts), stroke=frame, width=4.5))
        else:
            if tint:
                sh.append(S.ellipse(ex, EY + 2, 30, 27, fill=tint[0], opacity=tint[1]))
            sh.append(S.ellipse(ex, EY + 2, 30, 27, stroke=frame, width=4))
            sh.append(F.stroke(S.smooth([(ex - 14, EY - 12), (ex - 4, EY - 18)], closed=False), "#ffffff",
                               width=3, opacity=0.8))
    sh.append(F.stroke(S.smooth([(CX - 12, EY - 4), (CX, EY - 10), (CX + 12, EY - 4)], closed=False), frame,
                       width=3.5))
    return [("main", F.ORDER["glasses"], sh)]


def hat(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    if st == "beret":
        sh.append(F.filled(S.smooth([(212.0, 170.0), (250.0, 100.0), (340.0, 76.0), (420.0, 110.0),
                                     (436.0, 160.0), (CX, 158.0)]), base, line))
        sh.append(F.stroke(S.smooth([(232.0, 160.0), (CX, 150.0), (420.0, 152.0)], closed=False), shade, width=3))
        sh.append(F.filled(S.poly([(336.0, 78.0), (342.0, 62.0), (348.0, 78.0)]), shade, line, width=2))
    elif st == "cap":
        sh.append(F.filled(S.smooth([(222.0, 176.0), (230.0, 110.0), (CX, 76.0), (410.0, 110.0),
                                     (418.0, 176.0)], tension=0.9), base, line))
        sh.append(F.filled(S.smooth([(218.0, 168.0), (CX, 160.0), (430.0, 172.0), (452.0, 200.0), (CX, 194.0),
                                     (214.0, 190.0)], tension=0.7), shade, line))
        sh.append(S.circle(CX, 80.0, 7, fill=shade, stroke=line, width=2))
        sh.append(S.path(S.poly(S.star_pts(CX, 130.0, 16, 7)), fill=light, stroke=line, width=1.8))
    elif st == "straw":
        sh.append(F.filled(S.smooth([(140.0, 176.0), (CX, 136.0), (500.0, 176.0), (470.0, 196.0), (CX, 182.0),
                                     (170.0, 196.0)]), base, line))
        sh.append(F.filled(S.smooth([(238.0, 170.0), (244.0, 100.0), (CX, 82.0), (396.0, 100.0),
                                     (402.0, 170.0)], tension=0.8), base, line))
        sh.append(F.filled(S.poly([(240.0, 140.0), (400.0, 140.0), (402.0, 164.0), (238.0, 164.0)]),
                           P.fabric("rose")[0] if it.colour != "lemon" else P.fabric("sky")[0], line, width=2))
        for x in range(250, 400, 22):
            sh.append(F.stroke(S.poly([(x, 100.0), (x + 6, 136.0)], closed=False), shade, width=1.6, opacity=0.6))
    elif st == "beanie":
        sh.append(F.filled(S.smooth([(216.0, 180.0), (224.0, 108.0), (CX, 72.0), (416.0, 108.0),
                                     (424.0, 180.0)], tension=0.9), base, line))
        sh.append(F.filled(S.poly([(212.0, 160.0), (428.0, 160.0), (430.0, 192.0), (210.0, 192.0)]), shade,
                           line))
        for x in range(224, 420, 16):
            sh.append(F.stroke(S.poly([(x, 164.0), (x, 188.0)], closed=False), S.darker(shade, 0.1), width=2))
        sh.append(S.circle(CX, 68.0, 18, fill=light, stroke=line, width=2.4))
    else:  # witch
        sh.append(F.filled(S.smooth([(150.0, 178.0), (CX, 150.0), (490.0, 178.0), (460.0, 198.0), (CX, 186.0),
                                     (180.0, 198.0)]), base, line))
        sh.append(F.filled(S.smooth([(244.0, 170.0), (300.0, 60.0), (370.0, -10.0), (350.0, 70.0),
                                     (396.0, 170.0)], tension=0.5), base, line))
        sh.append(F.filled(S.poly([(246.0, 150.0), (394.0, 150.0), (396.0, 170.0), (244.0, 170.0)]),
                           P.fabric("lilac")[0], line, width=2))
        sh.append(S.path(S.poly(S.star_pts(CX + 10, 110.0, 14, 6)), fill="#ffe27a", stroke=line, width=1.6))
    return [("main", F.ORDER["hat"], sh)]


def hairacc(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    if st == "bow":
        sh += W.bow(392.0, 138.0, 24, base, line)
        if it.pattern:
            sh += [S.circle(374.0, 130.0, 3, fill="#ffffff"), S.circle(410.0, 132.0, 3, fill="#ffffff")]
    elif st == "clip":
        for i, (x, y) in enumerate(((262.0, 172.0), (276.0, 158.0))):
            sh.append(F.filled(S.poly([(x - 16, y + 6), (x + 16, y - 6), (x + 18, y), (x - 14, y + 12)]), base,
                               line, width=2))
        sh.append(S.path(S.poly(S.star_pts(380.0, 160.0, 12, 5)), fill=base, stroke=line, width=1.6))
    elif st == "tiara":
        pts = [(262.0, 138.0), (276.0, 104.0), (292.0, 126.0), (CX, 84.0), (348.0, 126.0), (364.0, 104.0),
               (378.0, 138.0), (CX, 128.0)]
        sh.append(F.filled(S.poly(pts), base, line, width=2.4))
        sh.append(S.circle(CX, 108.0, 7, fill=P.fabric("sky")[0], stroke=line, width=1.6))
        sh.append(S.circle(276.0, 118.0, 4, fill=P.fabric("pink")[0]))
        sh.append(S.circle(364.0, 118.0, 4, fill=P.fabric("pink")[0]))
    elif st in ("catears", "bunny"):
        for side in (-1, 1):
            if st == "catears":
                outer = [(CX + side * 50, 116.0), (CX + side * 86, 40.0), (CX + side * 98, 136.0)]
                inner = [(CX + side * 60, 116.0), (CX + side * 84, 62.0), (CX + side * 90, 126.0)]
            else:
                outer = [(CX + side * 30, 110.0), (CX + side * 40, -10.0), (CX + side * 70, -4.0),
                         (CX + side * 62, 112.0)]
                inner = [(CX + side * 40, 100.0), (CX + side * 46, 10.0), (CX + side * 60, 12.0),
                         (CX + side * 54, 100.0)]
            sh.append(F.filled(S.smooth(outer, tension=0.6), base, line))
            sh.append(F.filled(S.smooth(inner, tension=0.6), P.fabric("pink")[0]))
        sh.append(F.stroke(S.smooth([(234.0, 150.0), (CX, 100.0), (406.0, 150.0)], closed=False), base, width=8))
    elif st == "wreath":
        for i in range(9):
            a = math.pi * (0.1 + 0.8 * i / 8)
            x, y = CX - 100 * math.cos(a), 170 - 80 * math.sin(a)
            sh.append(S.ellipse(x, y, 12, 8, fill=P.fabric("green")[0], stroke=line, width=1.4))
            cols = ["pink", "lemon", "white", "lilac"]
            sh.append(S.circle(x, y - 6, 8, fill=P.fabric(cols[i % 4])[0], stroke=line, width=1.4))
            sh.append(S.circle(x, y - 6, 3, fill="#ffd166"))
    else:  # flower
        for k in range(5):
            a = 2 * math.pi * k / 5
            sh.append(S.circle(392 + 13 * math.cos(a), 150 + 13 * math.sin(a), 11, fill=base, stroke=line,
                               width=1.6))
        sh.append(S.circle(392.0, 150.0, 8, fill="#ffd166", stroke=line, width=1.6))
    return [("main", F.ORDER["hairacc"], sh)]


def hand(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    hx, hy = F.HAND
    sh = []
    if st == "balloon":
        sh.append(F.stroke(S.smooth([(hx, hy - 6), (hx - 20, 520.0), (hx - 50, 420.0), (150.0, 350.0)],
                                    closed=False), S.darker(base, 0.3), width=1.8))
        sh.append(F.filled(S.smooth([(150.0, 350.0), (110.0, 300.0), (112.0, 240.0), (150.0, 214.0),
                                     (190.0, 240.0), (190.0, 300.0)]), base, line))
        sh.append(S.ellipse(136.0, 250.0, 10, 18, fill="#ffffff", opacity=0.5))
    elif st == "icecream":
        sh.append(F.filled(S.poly([(hx - 16, hy - 14), (hx + 16, hy - 14), (hx, hy + 24)]), "#e8b26e", line))
        sh.append(S.circle(hx, hy - 26, 18, fill=base, stroke=line, width=2.4))
        sh.append(S.circle(hx + 2, hy - 50, 14, fill=P.fabric("cream")[0], stroke=line, width=2.4))
        sh.append(S.circle(hx + 4, hy - 66, 5, fill=P.fabric("red")[0]))
    elif st == "mic":
        sh.append(F.filled(S.poly([(hx - 6, hy - 30), (hx + 6, hy - 30), (hx + 4, hy + 20), (hx - 4, hy + 20)]),
                           "#4a4452", line, width=2))
        sh.append(S.circle(hx, hy - 42, 16, fill=base, stroke=line, width=2.4))
        sh.append(F.stroke(S.poly([(hx - 12, hy - 42), (hx + 12, hy - 42)], closed=False), shade, width=1.6))
    elif st == "teddy":
        bx, by = hx - 6, hy - 6
        sh.append(S.circle(bx - 20, by - 46, 11, fill=base, stroke=line, width=2.4))
        sh.append(S.circle(bx + 20, by - 46, 11, fill=base, stroke=line, width=2.4))
        sh.append(S.ellipse(bx, by + 16, 28, 30, fill=base, stroke=line, width=2.4))
        sh.append(S.circle(bx, by - 24, 26, fill=base, stroke=line, width=2.4))
        sh.append(S.ellipse(bx, by - 16, 10, 7, fill=light))
        sh += [S.circle(bx - 9, by - 28, 3, fill="#3a2a36"), S.circle(bx + 9, by - 28, 3, fill="#3a2a36")]
        sh += W.bow(bx, by, 8, P.fabric("pink")[0], line)
    elif st == "lollipop":
        sh.append(F.stroke(S.poly([(hx, hy + 10), (hx, hy - 60)], closed=False), "#ffffff", width=5))
        sh.append(S.circle(hx, hy - 82, 26, fill=base, stroke=line, width=2.4))
        sh.append(F.stroke(S.smooth([(hx, hy - 82), (hx + 10, hy - 90), (hx + 4, hy - 100), (hx - 14, hy - 92),
                                     (hx - 16, hy - 72), (hx + 4, hy - 62)], closed=False), "#ffffff", width=4))
    elif st == "phone":
        sh.append(S.rect(hx - 14, hy - 40, 28, 48, 6, fill=base, stroke=line, width=2.4))
        sh.append(S.rect(hx - 10, hy - 34, 20, 34, 3, fill="#ffffff", opacity=0.7))
    elif st == "fan":
        for k in range(7):
            a = math.radians(-150 + k * 20)
            sh.append(F.filled(S.poly([(hx, hy), (hx + 60 * math.cos(a - 0.17), hy + 60 * math.sin(a - 0.17)),
                                       (hx + 60 * math.cos(a + 0.17), hy + 60 * math.sin(a + 0.17))]),
                               base if k % 2 else light, line, width=1.6))
    elif st == "coffee":
        sh.append(F.filled(S.poly([(hx - 16, hy - 36), (hx + 16, hy - 36), (hx + 12, hy + 14), (hx - 12, hy + 14)]),
                           base, line))
        sh.append(F.filled(S.poly([(hx - 18, hy - 44), (hx + 18, hy - 44), (hx + 18, hy - 36), (hx - 18, hy - 36)]),
                           P.fabric("brown")[0], line, width=2))
        sh.append(S.rect(hx - 14, hy - 18, 28, 14, 2, fill=P.fabric("camel")[0]))
    else:  # baguette
        sh.append(F.filled(S.smooth([(hx - 40, hy + 30), (hx + 30, hy - 70), (hx + 44, hy - 60),
                                     (hx - 26, hy + 40)], tension=0.5), "#e3a55c", S.darker("#c4843c", 0.3)))
        for k in range(3):
            x0, y0 = hx - 12 + k * 16, hy - 4 - k * 22
            sh.append(F.stroke(S.poly([(x0, y0), (x0 + 12, y0 + 4)], closed=False), "#fbe0a8", width=3))
    return [("main", F.ORDER["hand"], sh)]


def bag(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    bx, by = 428.0, 560.0
    sh.append(F.stroke(S.smooth([(380.0, 370.0), (CX, 450.0), (268.0, 520.0)], closed=False) if st == "shoulder"
                       else S.smooth([(392.0, 372.0), (410.0, 460.0), (bx - 10, by - 30)], closed=False),
                       shade, width=6))
    if st == "shoulder":
        sh.append(F.stroke(S.smooth([(268.0, 520.0), (246.0, 540.0)], closed=False), shade, width=6))
        bx, by = 236.0, 560.0
        sh.append(S.rect(bx - 34, by - 22, 68, 50, 12, fill=base, stroke=line, width=F.LINE))
        sh.append(F.filled(S.smooth([(bx - 34, by - 14), (bx + 34, by - 14), (bx, by + 10)], tension=0.5), shade,
                           line, width=2))
        sh.append(S.circle(bx, by + 4, 5, fill=P.fabric("gold")[0], stroke=line, width=1.6))
    elif st == "tote":
        sh.append(S.rect(bx - 36, by - 30, 72, 76, 8, fill=base, stroke=line, width=F.LINE))
        sh += W.pattern([(bx - 32, by - 26), (bx + 32, by - 26), (bx + 32, by + 42), (bx - 32, by + 42)],
                        it.pattern, base)
        sh.append(S.path(S.heart_cmds(bx, by + 8, 10), fill=P.fabric("pink")[0]))
    elif st == "heart":
        sh.append(S.path(S.heart_cmds(bx, by + 6, 34), fill=base, stroke=line, width=F.LINE))
        sh.append(S.circle(bx - 12, by - 12, 5, fill="#ffffff", opacity=0.7))
    else:  # star
        sh.append(S.path(S.poly(S.star_pts(bx, by + 6, 40, 20)), fill=base, stroke=line, width=F.LINE))
        sh.append(S.circle(bx, by + 6, 6, fill=light))
    return [("main", F.ORDER["bag"], sh)]


def wings(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    sh = []
    for side in (1, -1):
        if st == "angel":
            feathers = []
            for k in range(5):
                y = 340 + k * 28
                feathers.append(F.filled(S.smooth([(300.0, 390.0), (170.0 - k * 6, y - 40), (130.0 + k * 8, y),
                                                   (180.0, y + 20)], tension=0.7), base if k % 2 else light, line,
                                         width=2.4))
            part = feathers
        elif st == "devil":
            part = [F.filled(S.poly([(300.0, 400.0), (200.0, 300.0), (150.0, 330.0), (170.0, 370.0), (130.0, 400.0),
                                     (180.0, 430.0), (160.0, 470.0)]), base, line)]
        else:  # fairy, butterfly
            upper = [(300.0, 410.0), (190.0, 290.0), (120.0, 300.0), (140.0, 390.0)]
            lower = [(300.0, 430.0), (170.0, 470.0), (160.0, 540.0), (230.0, 520.0)]
            op = 0.7 if st == "fairy" else 1.0
            part = [F.filled(S.smooth(upper), base, line, opacity=op), F.filled(S.smooth(lower), light, line,
                                                                               opacity=op)]
            if st == "butterfly":
                part += [S.circle(170.0, 330.0, 12, fill=light, stroke=line, width=1.6),
                         S.circle(200.0, 490.0, 9, fill=base, stroke=line, width=1.6)]
            else:
                part.append(F.stroke(S.smooth([(290.0, 412.0), (180.0, 320.0)], closed=False), "#ffffff", width=2))
        if side == -1:
            part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
        sh += part
    return [("main", F.ORDER["wings"], sh)]


# How each effect's particles move: (motion, seconds per cycle, canvas units travelled).
EFFECT_MOTION = {
    "sparkle": ("twinkle", 1.6, 0), "spot": ("twinkle", 1.8, 0), "hearts": ("rise", 4.0, 200),
    "bubbles": ("rise", 4.5, 200), "notes": ("rise", 4.0, 200), "petals": ("fall", 5.0, 220),
    "snow": ("fall", 5.5, 220), "confetti": ("fall", 4.0, 220),
}
CONFETTI = ["#ff8fb1", "#ffd54a", "#8fd3ff", "#a7e8b0", "#c9a7ff"]
CONFETTI_ANGLES = [0.3, 1.1, 1.9, 2.5, 0.7]


def effect_variants(st):
    """How many different motif pictures an effect of style st draws."""
    return {"sparkle": 3, "spot": 3, "hearts": 3, "petals": 2, "confetti": 5}.get(st, 1)


def effect_motif(it, variant, x, y, s):
    """The shapes of one motif of the effect, centred at (x, y), at size s."""
    st = it.style
    base, shade, light, _line = _c(it.colour if it.colour in P.FABRIC else "pink")
    if st in ("sparkle", "spot"):
        col = ["#ffffff", light, base][variant]
        return [S.path(S.poly(S.star_pts(x, y, 14 * s, 4 * s, n=4, rot=0)), fill=col, opacity=0.9)]
    if st == "hearts":
        return [S.path(S.heart_cmds(x, y, 12 * s), fill=[base, light, shade][variant], opacity=0.85)]
    if st == "bubbles":
        return [S.circle(x, y, 14 * s, fill=light, stroke="#ffffff", width=2, opacity=0.55),
                S.circle(x - 5 * s, y - 5 * s, 4 * s, fill="#ffffff", opacity=0.8)]
    if st == "petals":
        return [S.ellipse(x, y, 10 * s, 6 * s, fill=[base, light][variant], stroke=shade, width=1, opacity=0.9)]
    if st == "notes":
        return [S.ellipse(x, y, 9 * s, 7 * s, fill=shade),
                F.stroke(S.poly([(x + 8 * s, y), (x + 8 * s, y - 30 * s), (x + 20 * s, y - 24 * s)], closed=False),
                         shade, width=3)]
    if st == "snow":
        return [S.circle(x, y, 6 * s, fill="#ffffff", stroke="#dfe9f5", width=1.5, opacity=0.95)]
    a = CONFETTI_ANGLES[variant]
    dx, dy = 9 * s * math.cos(a), 9 * s * math.sin(a)
    return [S.path(S.poly([(x - dx, y - dy), (x + dx, y + dy), (x + dx + 4 * s, y + dy + 5 * s),
                           (x - dx + 4 * s, y - dy + 5 * s)]), fill=CONFETTI[variant])]


def effect_particles(it):
    """Each particle of the effect as placed on the canvas: (x, y, size, in front, motif variant)."""
    rnd = random.Random(it.index)
    st = it.style
    out = []
    for i in range(26):
        x = rnd.uniform(40, 600)
        y = rnd.uniform(60, 900)
        if 200 < x < 440 and 100 < y < 900 and i % 3:
            x = x - 180 if x < CX else x + 180
        x = min(620.0, max(20.0, x))
        s = rnd.uniform(0.6, 1.4)
        if st == "confetti":
            rnd.uniform(0, math.pi)  # keeps the draws of the placements that follow
        variant = {"sparkle": i % 3, "spot": i % 3, "hearts": i % 3, "petals": i % 2, "confetti": i % 5}.get(st, 0)
        out.append((x, y, s, bool(i % 2), variant))
    return out


def effect_beam(it):
    """The still shapes behind the particles (the spotlight's beam), or none."""
    if it.style != "spot":
        return []
    return [F.filled(S.poly([(270.0, -10.0), (370.0, -10.0), (560.0, 940.0), (80.0, 940.0)]), "#fff6c8",
                     opacity=0.35),
            S.ellipse(CX, 912.0, 220, 34, fill="#fff2a8", opacity=0.5)]


def effect_icon(it):
    """The icon's drawing in a 280 x 280 window: the effect's motifs large, the beam behind them."""
    sh = []
    if it.style == "spot":
        sh.append(F.filled(S.poly([(112.0, 8.0), (168.0, 8.0), (252.0, 262.0), (28.0, 262.0)]), "#fff6c8",
                           opacity=0.45))
        sh.append(S.ellipse(140.0, 244.0, 100, 16, fill="#fff2a8", opacity=0.6))
    n = effect_variants(it.style)
    spots = [(140.0, 138.0, 3.4), (68.0, 74.0, 1.9), (214.0, 66.0, 2.1), (58.0, 206.0, 1.7),
             (222.0, 204.0, 2.3), (144.0, 240.0, 1.3), (112.0, 40.0, 1.2)]
    for k, (x, y, s) in enumerate(spots):
        sh += effect_motif(it, (k + 1) % n, x, y, s)
    return sh


def effect(it):
    back, front = list(effect_beam(it)), []
    for x, y, s, in_front, variant in effect_particles(it):
        (front if in_front else back).extend(effect_motif(it, variant, x, y, s))
    return [("back", F.ORDER["effect_back"], back), ("front", F.ORDER["effect_front"], front)]


def pet(it):
    base, shade, light, line = _c(it.colour)
    st = it.style
    px, py = 508.0, 860.0
    sh = [S.ellipse(px, py + 50, 60, 10, fill="#000000", opacity=0.08)]
    if st == "chick":
        sh.append(S.ellipse(px, py + 6, 46, 42, fill=base, stroke=line, width=F.LINE))
        sh.append(F.filled(S.poly([(px - 6, py - 2), (px + 6, py - 2), (px, py + 8)]), "#ff9f43", line, width=1.6))
        sh += [S.circle(px - 14, py - 12, 4, fill="#3a2a36"), S.circle(px + 14, py - 12, 4, fill="#3a2a36")]
        sh.append(F.filled(S.smooth([(px - 40, py + 10), (px - 60, py - 4), (px - 44, py + 24)]), shade, line, width=2))
        return [("main", F.ORDER["pet"], sh)]
    body = S.ellipse(px, py + 18, 44, 34, fill=base, stroke=line, width=F.LINE)
    head = S.circle(px, py - 30, 36, fill=base, stroke=line, width=F.LINE)
    ears = []
    for side in (-1, 1):
        if st == "kitten":
            ears.append(F.filled(S.poly([(px + side * 12, py - 60), (px + side * 34, py - 80), (px + side * 34, py - 40)]),
                                 base, line))
        elif st == "bunny":
            ears.append(F.filled(S.smooth([(px + side * 8, py - 60), (px + side * 16, py - 128), (px + side * 30, py - 120),
                                           (px + side * 24, py - 56)], tension=0.6), base, line))
            ears.append(F.filled(S.smooth([(px + side * 14, py - 64), (px + side * 19, py - 116), (px + side * 25, py - 110),
                                           (px + side * 22, py - 64)], tension=0.6), P.fabric("pink")[0]))
        else:  # puppy
            ears.append(F.filled(S.smooth([(px + side * 26, py - 56), (px + side * 50, py - 30), (px + side * 40, py - 4),
                                           (px + side * 28, py - 26)]), shade, line))
    tail = F.stroke(S.smooth([(px + 40, py + 26), (px + 66, py), (px + 62, py - 24)], closed=False), line, width=11)
    tail2 = F.stroke(S.smooth([(px + 40, py + 26), (px + 66, py), (px + 62, py - 24)], closed=False), base, width=6)
    sh += [tail, tail2, body] + ears + [head]
    if st == "puppy":
        sh = [x for x in sh if x is not head] + [head] + ears
    sh += [S.circle(px - 13, py - 32, 4.5, fill="#3a2a36"), S.circle(px + 13, py - 32, 4.5, fill="#3a2a36"),
           S.circle(px - 11, py - 34, 1.6, fill="#ffffff"), S.circle(px + 15, py - 34, 1.6, fill="#ffffff"),
           S.ellipse(px, py - 20, 5, 3.5, fill="#e47a93"),
           S.ellipse(px - 24, py - 18, 7, 4, fill=P.SKIN_BLUSH, opacity=0.5),
           S.ellipse(px + 24, py - 18, 7, 4, fill=P.SKIN_BLUSH, opacity=0.5)]
    sh += W.bow(px, py + 2, 9, P.fabric("red")[0] if it.colour != "pink" else P.fabric("sky")[0], line)
    return [("main", F.ORDER["pet"], sh)]


FUNCS = {
    "hair": H.hair, "makeup": makeup, "necklace": necklace, "earring": earring, "glasses": glasses,
    "hat": hat, "hairacc": hairacc, "hand": hand, "bag": bag, "wings": wings, "effect": effect, "pet": pet,
    "top": W.top, "bottom": W.bottom, "dress": W.dress, "outer": W.outer, "socks": W.socks, "shoes": W.shoes,
}
