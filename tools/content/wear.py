"""Clothes: tops, bottoms, dresses, outerwear, socks and shoes, fitted to the heroine."""

import math

import figure as F
import palette as P
import shapes as S

CX = F.CX


def colours(name):
    base, shade, light = P.fabric(name)
    return base, shade, light, S.darker(shade, 0.4)


def piece(pts, fill, line, grad=None, outline=None):
    """A filled outline; outline (a point list) strokes only part of the edge."""
    sh = [F.filled(S.smooth(pts), fill, None if outline else line, grad=grad)]
    if outline:
        for o in outline:
            sh.append(F.stroke(S.smooth(o, closed=False), line))
    return sh


# --- patterns ---------------------------------------------------------------------------


def pattern(poly_pts, kind, base, seed=0):
    """Motifs laid inside an outline (no clipping: motifs near the edge are left out)."""
    if not kind:
        return []
    poly = S.flatten(S.smooth(poly_pts))[0]
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    accent = S.darker(base, 0.25) if kind not in ("sparkle", "dot") else S.lighter(base, 0.7)
    out = []
    if kind in ("stripe", "check"):
        step = 22.0
        y = y0 + 12
        while y < y1 - 6:
            xs_ = S.span_at(y, poly)
            xs2 = S.span_at(y + 7, poly)
            for i in range(0, min(len(xs_), len(xs2)) - 1, 2):
                a = max(xs_[i], xs2[i]) + 4
                b = min(xs_[i + 1], xs2[i + 1]) - 4
                if b - a > 6:
                    out.append(S.rect(a, y, b - a, 7, fill=accent, opacity=0.55))
            y += step
        if kind == "check":
            x = x0 + 14
            while x < x1 - 6:
                ok = [t for t in range(int(y0), int(y1), 4) if S.inside((x, t), poly) and
                      S.inside((x + 7, t), poly) and S.dist_to_edge((x + 3.5, t), poly) > 4]
                if ok:
                    runs = _runs(ok, 4)
                    for r0, r1 in runs:
                        if r1 - r0 > 8:
                            out.append(S.rect(x, r0, 7, r1 - r0, fill=accent, opacity=0.4))
                x += 22.0
        return out
    step = {"dot": 20.0, "heart": 30.0, "star": 32.0, "flower": 34.0, "cable": 26.0,
            "sparkle": 30.0, "ribbon": 40.0}.get(kind, 28.0)
    row = 0
    y = y0 + step / 2
    while y < y1:
        x = x0 + step / 2 + (step / 2 if row % 2 else 0)
        while x < x1:
            if S.inside((x, y), poly) and S.dist_to_edge((x, y), poly) > step * 0.32:
                out.extend(_motif(kind, x, y, accent, base))
            x += step
        y += step * 0.85
        row += 1
    return out


def _runs(vals, gap):
    runs = []
    start = prev = vals[0]
    for v in vals[1:]:
        if v - prev > gap:
            runs.append((start, prev))
            start = v
        prev = v
    runs.append((start, prev))
    return runs


def _motif(kind, x, y, accent, base):
    if kind == "dot":
        return [S.circle(x, y, 4.5, fill=accent, opacity=0.9)]
    if kind == "heart":
        return [S.path(S.heart_cmds(x, y, 6), fill=S.mix(accent, "#ff6f91", 0.4), opacity=0.85)]
    if kind == "star":
        return [S.path(S.poly(S.star_pts(x, y, 7, 3)), fill="#ffe27a", opacity=0.95)]
    if kind == "flower":
        sh = [S.circle(x + 5 * math.cos(a), y + 5 * math.sin(a), 4, fill="#ffffff", opacity=0.9)
              for a in [i * 2 * math.pi / 5 for i in range(5)]]
        return sh + [S.circle(x, y, 3, fill="#ffd166")]
    if kind == "cable":
        return [F.stroke(S.smooth([(x - 4, y - 9), (x + 4, y), (x - 4, y + 9)], closed=False),
                         S.darker(base, 0.18), width=3)]
    if kind == "sparkle":
        return [S.path(S.poly(S.star_pts(x, y, 5, 1.6, n=4, rot=0)), fill="#ffffff", opacity=0.9)]
    if kind == "ribbon":
        return [S.path(S.poly([(x - 8, y - 5), (x, y), (x - 8, y + 5)]), fill=accent),
                S.path(S.poly([(x + 8, y - 5), (x, y), (x + 8, y + 5)]), fill=accent)]
    return []


# --- body-following outlines ------------------------------------------------------------


def torso_pts(top_y, hem_y, grow=5.0, flare=0.0, neck="round", hem_curve=6.0):
    ys = [y for y in (372, 392, 430, 470, F.WAIST_Y, 540, F.HIP_Y, 600, 640) if top_y < y < hem_y]
    left = [(CX - F.torso_hw(y) - grow, y) for y in ys]
    hem_hw = F.torso_hw(min(hem_y, F.CROTCH_Y)) + grow + flare
    left.append((CX - hem_hw, hem_y))
    if neck == "v":
        collar = [(296.0, F.NECK_BASE - 4), (CX, top_y + 40), (344.0, F.NECK_BASE - 4)]
    elif neck == "square":
        collar = [(286.0, F.NECK_BASE + 8), (288.0, top_y + 24), (352.0, top_y + 24),
                  (354.0, F.NECK_BASE + 8)]
    elif neck == "high":
        collar = [(300.0, F.NECK_BASE - 14), (CX, F.NECK_BASE - 8), (340.0, F.NECK_BASE - 14)]
    else:
        collar = [(294.0, F.NECK_BASE - 4), (CX, F.NECK_BASE + 12), (346.0, F.NECK_BASE - 4)]
    shoulder_l = [(262.0, 360.0), (F.SHOULDER[0] - grow + 2, F.SHOULDER[1] - 2)]
    pts = [shoulder_l[1]] + left + [(CX, hem_y + hem_curve)] + S.mirror_x(left)[::-1] + \
        [S.mirror_x([shoulder_l[1]])[0], S.mirror_x([shoulder_l[0]])[0]] + collar[::-1] + [shoulder_l[0]]
    return pts


def sleeve_pts(t_end, grow=5.0, puff=0.0):
    out, inn = F.arm_edges(0.0, t_end, grow)
    if puff:
        k = len(out) // 2
        ox, oy = out[k]
        out[k] = (ox - puff, oy)
        ix, iy = inn[k]
        inn[k] = (ix + puff * 0.4, iy)
    top = [(F.SHOULDER[0] + 16, F.SHOULDER[1] - 14)]
    return top + out + inn[::-1][:-1], out, inn


def sleeves(t_end, fill, line, grow=5.0, puff=0.0, cuff=None, pat="", base=None):
    sh = []
    for side in (1, -1):
        pts, out, inn = sleeve_pts(t_end, grow, puff)
        part = [F.filled(S.smooth(pts), fill)]
        part.append(F.stroke(S.smooth(out, closed=False), line))
        part.append(F.stroke(S.smooth([out[-1], inn[-1]], closed=False), line))
        part.append(F.stroke(S.smooth(inn[2:], closed=False), line))
        part += pattern(pts, pat, base or fill)
        if cuff:
            (ax, ay), (bx, by) = out[-1], inn[-1]
            part.append(F.filled(S.poly([(ax, ay - 10), (bx, by - 10), (bx, by), (ax, ay)]), cuff, line,
                                 width=2.4))
        if side == -1:
            part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
        sh += part
    return sh


def skirt_pts(top_y, hem_y, hem_hw, waves=0):
    top_hw = F.torso_hw(top_y) + 5
    mid_y = (top_y + hem_y) / 2
    hip = F.torso_hw(min(F.HIP_Y, hem_y)) + 8
    left = [(CX - top_hw, top_y), (CX - max(hip, (top_hw + hem_hw) / 2), mid_y), (CX - hem_hw, hem_y)]
    hem = []
    if waves:
        for i in range(1, waves * 2):
            x = CX - hem_hw + 2 * hem_hw * i / (waves * 2)
            hem.append((x, hem_y + (8 if i % 2 else 0)))
    else:
        hem = [(CX, hem_y + 10)]
    return left + hem + S.mirror_x(left)[::-1]


# --- categories -------------------------------------------------------------------------


def top(it):
    base, shade, light, line = colours(it.colour)
    L = []
    if it.style == "tee":
        body = torso_pts(F.NECK_BASE, 540, neck="round")
        sh = piece(body, base, line) + pattern(body, it.pattern, base)
        sh += sleeves(0.26, base, line, pat=it.pattern, base=base)
        sh.append(F.stroke(S.smooth([(298.0, 354.0), (CX, 368.0), (342.0, 354.0)], closed=False),
                           shade, width=4))
    elif it.style == "crop":
        body = torso_pts(F.NECK_BASE + 10, 470, neck="square", hem_curve=2)
        sh = piece(body, base, line) + pattern(body, it.pattern, base)
        sh += sleeves(0.16, base, line, pat="")
    elif it.style in ("blouse", "sailor", "apron"):
        body = torso_pts(F.NECK_BASE - 4, 548, flare=6, neck="round" if it.style != "sailor" else "v")
        sh = piece(body, base, line) + pattern(body, it.pattern, base)
        sh += sleeves(0.3 if it.style != "apron" else 0.26, base, line, puff=10, cuff=light,
                      pat=it.pattern, base=base)
        if it.style == "sailor":
            col = P.fabric("white")[0] if it.colour != "white" else P.fabric("navy")[0]
            sh += piece([(276.0, 356.0), (CX, 420.0), (364.0, 356.0), (388.0, 380.0), (CX, 446.0),
                         (252.0, 380.0)], col, line)
            sh += piece([(CX, 420.0), (306.0, 446.0), (CX, 440.0), (334.0, 446.0)], P.fabric("red")[0], line)
        elif it.style == "apron":
            ap = P.fabric("cream")[0]
            sh += piece([(286.0, 404.0), (354.0, 404.0), (360.0, 470.0), (372.0, 600.0), (268.0, 600.0),
                         (280.0, 470.0)], ap, S.darker(P.fabric("cream")[1], 0.4))
            sh += piece([(300.0, 520.0), (340.0, 520.0), (338.0, 552.0), (302.0, 552.0)],
                        P.fabric("camel")[1], line)
        else:
            sh += piece([(292.0, 350.0), (CX, 370.0), (298.0, 384.0), (280.0, 362.0)], light, line)
            sh += piece(S.mirror_x([(292.0, 350.0), (CX, 370.0), (298.0, 384.0), (280.0, 362.0)]), light, line)
            for y in (404.0, 440.0, 476.0, 512.0):
                sh.append(S.circle(CX, y, 4, fill=light, stroke=line, width=1.8))
    else:  # knit
        body = torso_pts(F.NECK_BASE - 8, 560, grow=11, flare=4, neck="high")
        sh = piece(body, base, line) + pattern(body, it.pattern, base)
        sh += sleeves(0.93, base, line, grow=7, cuff=shade, pat=it.pattern, base=base)
        sh += piece([(CX - F.torso_hw(555) - 10, 548.0), (CX + F.torso_hw(555) + 10, 548.0),
                     (CX + F.torso_hw(560) + 12, 566.0), (CX - F.torso_hw(560) - 12, 566.0)], shade, line)
        sh.append(F.filled(S.smooth([(300.0, 338.0), (340.0, 338.0), (344.0, 356.0), (CX, 364.0),
                                     (296.0, 356.0)]), shade, line))
    L.append(("main", F.ORDER["top"], sh))
    return L


def bottom(it):
    base, shade, light, line = colours(it.colour)
    sh = []
    if it.style in ("mini", "pleat", "flare"):
        hem_y = {"mini": 640.0, "pleat": 668.0, "flare": 790.0}[it.style]
        hem_hw = {"mini": 96.0, "pleat": 100.0, "flare": 118.0}[it.style]
        pts = skirt_pts(F.WAIST_Y - 4, hem_y, hem_hw, waves=5 if it.style == "flare" else 0)
        sh += piece(pts, base, line) + pattern(pts, it.pattern, base)
        if it.style == "pleat":
            for k in range(-3, 4):
                sh.append(F.stroke(S.poly([(CX + k * 13, 530.0), (CX + k * 25, hem_y + 4)], closed=False),
                                   shade, width=2.4))
        sh += piece([(CX - F.torso_hw(F.WAIST_Y) - 6, F.WAIST_Y - 8), (CX + F.torso_hw(F.WAIST_Y) + 6,
                     F.WAIST_Y - 8), (CX + F.torso_hw(518) + 6, 518.0), (CX - F.torso_hw(518) - 6, 518.0)],
                    shade, line)
    else:
        hem = {"jeans": F.ANKLE_Y - 10, "wide": F.ANKLE_Y + 8, "shorts": 662.0}[it.style]
        wide = 16.0 if it.style == "wide" else 4.0
        for side in (1, -1):
            def leg():
                outer = [(CX - F.torso_hw(F.WAIST_Y) - 6, F.WAIST_Y - 6), (CX - F.torso_hw(F.HIP_Y) - 6, F.HIP_Y)]
                lo = [(x - 5 - wide * (y - 600) / 300, y) for x, y in F.LEG_OUT if F.HIP_Y < y < hem]
                li = [(x + 4 + wide * (y - 600) / 500, y) for x, y in F.LEG_IN if y < hem]
                t = (hem - 575) / (F.ANKLE_Y - 575)
                ox = F.LEG_OUT[0][0] + (F.LEG_OUT[-1][0] - F.LEG_OUT[0][0]) * t - 6 - wide * 1.2
                ix = F.LEG_IN[0][0] + (F.LEG_IN[-1][0] - F.LEG_IN[0][0]) * t + 5 + wide * 0.5
                if it.style == "shorts":
                    ox -= 10
                pts = outer + lo + [(ox, hem), (ix, hem + 2)] + li[::-1] + [(CX + 2, 600.0), (CX + 2, F.WAIST_Y - 6)]
                return [F.filled(S.smooth(pts, tension=0.6), base),
                        F.stroke(S.smooth(outer + lo + [(ox, hem)], closed=False, tension=0.6), line),
                        F.stroke(S.poly([(ox, hem), (ix, hem + 2)], closed=False), line),
                        F.stroke(S.smooth([(ix, hem + 2)] + li[::-1] + [(CX, 606.0)], closed=False, tension=0.6),
                                 line)] + pattern(pts, it.pattern, base)
            part = leg()
            if side == -1:
                part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
            sh += part
        sh += piece([(CX - F.torso_hw(F.WAIST_Y) - 7, F.WAIST_Y - 8), (CX + F.torso_hw(F.WAIST_Y) + 7,
                     F.WAIST_Y - 8), (CX + F.torso_hw(516) + 7, 516.0), (CX - F.torso_hw(516) - 7, 516.0)],
                    shade, line)
        sh.append(F.stroke(S.poly([(CX, 518.0), (CX, 566.0)], closed=False), shade, width=2.4))
        if it.colour == "denim" or it.style == "jeans":
            sh.append(F.stroke(S.smooth([(278.0, 530.0), (292.0, 546.0), (300.0, 528.0)], closed=False),
                               light, width=2.2))
    return [("main", F.ORDER["bottom"], sh)]


def dress(it):
    base, shade, light, line = colours(it.colour)
    sh = []
    st = it.style
    hem_y, hem_hw, waves = {
        "sun": (700.0, 112.0, 0), "shirt": (690.0, 96.0, 0), "pinafore": (680.0, 104.0, 0),
        "gown": (880.0, 190.0, 6), "idol": (660.0, 130.0, 7), "cocktail": (670.0, 92.0, 0)}[st]
    neck = {"sun": "square", "shirt": "v", "pinafore": "square", "gown": "square", "idol": "round",
            "cocktail": "v"}[st]
    top_y = F.NECK_BASE + (16 if neck == "square" else 0)
    bod = torso_pts(top_y, F.WAIST_Y + 10, grow=4, neck=neck, hem_curve=0)
    skirt = skirt_pts(F.WAIST_Y, hem_y, hem_hw, waves=waves)
    sh += piece(skirt, base, line, grad=(base, shade) if st == "gown" else None)
    sh += pattern(skirt, it.pattern, base)
    if st == "idol":
        tier = skirt_pts(F.WAIST_Y + 4, hem_y - 40, hem_hw - 22, waves=6)
        sh += piece(tier, light, line) + pattern(tier, it.pattern, light)
        sh += piece(skirt_pts(F.WAIST_Y + 4, 590.0, 88.0, waves=5), base, line)
    if st == "pinafore":
        shirt = P.fabric("white")
        sh += sleeves(0.28, shirt[0], S.darker(shirt[1], 0.4), puff=8)
        bib = [(290.0, 410.0), (350.0, 410.0), (356.0, F.WAIST_Y + 10), (284.0, F.WAIST_Y + 10)]
        under = torso_pts(F.NECK_BASE - 4, F.WAIST_Y + 10, grow=4, neck="round", hem_curve=0)
        sh = piece(under, shirt[0], S.darker(shirt[1], 0.4)) + sh
        sh += piece(bib, base, line) + pattern(bib, it.pattern, base)
        for x0 in (296.0, 344.0):
            sh.append(F.stroke(S.poly([(x0, 412.0), (x0 + (-20 if x0 < CX else 20), 362.0)], closed=False),
                               base, width=9))
        sh.append(S.circle(296.0, 418.0, 4, fill=light, stroke=line, width=1.6))
        sh.append(S.circle(344.0, 418.0, 4, fill=light, stroke=line, width=1.6))
    else:
        sh += piece(bod, base, line) + pattern(bod, it.pattern, base)
        if st in ("sun", "gown", "cocktail"):
            for x0 in (288.0, 352.0):
                sh.append(F.stroke(S.poly([(x0, top_y + 8), (x0 + (-14 if x0 < CX else 14), 360.0)],
                                          closed=False), base, width=6))
        if st == "shirt":
            sh += sleeves(0.42, base, line, cuff=light, pat=it.pattern, base=base)
            sh += piece([(294.0, 350.0), (CX, 394.0), (300.0, 398.0), (278.0, 362.0)], light, line)
            sh += piece(S.mirror_x([(294.0, 350.0), (CX, 394.0), (300.0, 398.0), (278.0, 362.0)]), light, line)
        if st == "idol":
            sh += sleeves(0.22, light, line, puff=14)
            sh.append(S.path(S.heart_cmds(CX, 430.0, 12), fill=light, stroke=line, width=2))
        if st == "gown":
            sh += piece([(236.0, 400.0), (262.0, 396.0), (258.0, 424.0)], light, line)
            sh += piece(S.mirror_x([(236.0, 400.0), (262.0, 396.0), (258.0, 424.0)]), light, line)
    # waist band and bow
    band = [(CX - F.torso_hw(F.WAIST_Y) - 6, F.WAIST_Y - 6), (CX + F.torso_hw(F.WAIST_Y) + 6, F.WAIST_Y - 6),
            (CX + F.torso_hw(F.WAIST_Y + 10) + 6, F.WAIST_Y + 10), (CX - F.torso_hw(F.WAIST_Y + 10) - 6,
                                                                    F.WAIST_Y + 10)]
    band_c = shade if st != "cocktail" else light
    sh += piece(band, band_c, line)
    if st in ("sun", "gown", "idol"):
        sh += bow(CX + (30 if st == "sun" else 0), F.WAIST_Y + 2, 16, light if st != "sun" else shade, line)
    layers = [("main", F.ORDER["dress"], sh)]
    return layers


def bow(x, y, s, fill, line):
    return [F.filled(S.smooth([(x, y), (x - s * 1.5, y - s * 0.9), (x - s * 1.6, y + s * 0.8)]), fill, line,
                     width=2.4),
            F.filled(S.smooth([(x, y), (x + s * 1.5, y - s * 0.9), (x + s * 1.6, y + s * 0.8)]), fill, line,
                     width=2.4),
            F.filled(S.smooth([(x - 3, y + 2), (x - s * 0.6, y + s * 1.8), (x - s * 0.1, y + s * 1.6)]), fill,
                     line, width=2.2),
            F.filled(S.smooth([(x + 3, y + 2), (x + s * 0.6, y + s * 1.8), (x + s * 0.1, y + s * 1.6)]), fill,
                     line, width=2.2),
            S.circle(x, y, s * 0.42, fill=S.darker(fill, 0.12), stroke=line, width=2.2)]


def outer(it):
    base, shade, light, line = colours(it.colour)
    st = it.style
    hem = {"cardigan": 560.0, "jacket": 548.0, "coat": 770.0, "blazer": 560.0, "cape": 520.0}[st]
    back = []
    front = []
    if st == "cape":
        back += piece([(CX, 340.0), (404.0, 380.0), (452.0, 700.0), (CX, 730.0), (188.0, 700.0),
                       (236.0, 380.0)], shade, line)
        front += piece([(248.0, 360.0), (292.0, 352.0), (300.0, 500.0), (256.0, hem), (194.0, hem),
                        (204.0, 470.0)], base, line)
        front += piece(S.mirror_x([(248.0, 360.0), (292.0, 352.0), (300.0, 500.0), (256.0, hem),
                                   (194.0, hem), (204.0, 470.0)]), base, line)
        front += bow(CX, 362.0, 13, light, line)
    else:
        long = st in ("cardigan", "coat", "blazer", "jacket")
        front += sleeves(0.95 if long else 0.5, base, line, grow=9, cuff=shade if st != "coat" else base)
        for side in (1, -1):
            lap = 300.0 if st in ("cardigan",) else 308.0
            pts = [(292.0, F.NECK_BASE - 8), (F.SHOULDER[0] - 8, F.SHOULDER[1] - 4)]
            pts += [(CX - F.torso_hw(y) - 10, y) for y in (410, 460, F.WAIST_Y, 540) if y < hem]
            if hem > 600:
                pts += [(CX - 84.0, 640.0), (CX - 94.0, hem)]
            else:
                pts += [(CX - F.torso_hw(hem) - 10, hem)]
            pts += [(lap + 4, hem + 4), (lap, 470.0), (lap - 4, 400.0)]
            part = [F.filled(S.smooth(pts, tension=0.45), base, line)]
            if st in ("jacket", "blazer", "coat"):
                part += piece([(292.0, F.NECK_BASE - 8), (lap - 4, 400.0), (290.0, 430.0), (272.0, 372.0)],
                              shade, line)
            if st == "coat":
                part += [S.circle(lap - 10, y, 4.5, fill=shade, stroke=line, width=1.8) for y in (470.0, 540.0, 610.0)]
                part += piece([(262.0, 560.0), (296.0, 560.0), (296.0, 566.0), (262.0, 566.0)], shade, line)
            if st == "cardigan":
                part += [S.circle(lap - 7, y, 4, fill=light, stroke=line, width=1.6) for y in (420.0, 460.0, 500.0)]
                part += piece([(CX - F.torso_hw(hem) - 10, hem - 14), (lap + 4, hem - 10), (lap + 4, hem + 4),
                               (CX - F.torso_hw(hem) - 10, hem)], shade, line)
            if st == "jacket" and it.colour == "denim":
                part.append(F.stroke(S.poly([(262.0, 430.0), (296.0, 430.0)], closed=False), light, width=2))
            part += pattern(pts, it.pattern, base)
            if side == -1:
                part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
            front += part
        if hem > 600:
            back.append(F.filled(S.poly([(CX - 80.0, 560.0), (CX + 80.0, 560.0), (CX + 92.0, hem - 2),
                                         (CX - 92.0, hem - 2)]), shade, line))
    layers = [("front", F.ORDER["outer"], front)]
    if back:
        layers.insert(0, ("back", F.ORDER["outer_back"], back))
    return layers


def socks(it):
    base, shade, light, line = colours(it.colour)
    top = {"ankle": 828.0, "knee": 700.0, "tights": None}[it.style]
    sh = []
    if it.style == "tights":
        for side in (1, -1):
            def leg():
                pts = [(CX - F.torso_hw(560) - 2, 556.0)] + [(x - 1.5, y) for x, y in F.LEG_OUT[1:]] + \
                    [(287.0, 890.0), (300.0, 904.0), (308.0, 892.0)] + [(x + 1.5, y) for x, y in F.LEG_IN[::-1]] + \
                    [(CX + 2, 600.0), (CX + 2, 556.0)]
                return [F.filled(S.smooth(pts, tension=0.7), base, opacity=0.82)]
            part = leg()
            if side == -1:
                part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
            sh += part
        return [("main", F.ORDER["socks"], sh)]
    for side in (1, -1):
        def sock():
            def at(edge, y):
                for (x0, y0), (x1, y1) in zip(edge, edge[1:]):
                    if y0 <= y <= y1:
                        return x0 + (x1 - x0) * (y - y0) / (y1 - y0)
                return edge[-1][0]
            ox, ix = at(F.LEG_OUT, top) - 3, at(F.LEG_IN, top) + 3
            pts = [(ox, top)] + [(x - 3, y) for x, y in F.LEG_OUT if top < y] + \
                [(279.0, 888.0), (282.0, 905.0), (300.0, 907.0), (310.0, 896.0)] + \
                [(x + 3, y) for x, y in F.LEG_IN[::-1] if top < y] + [(ix, top)]
            part = piece(pts, base, line) + pattern(pts, it.pattern, base)
            part += piece([(ox - 1, top - 2), (ix + 1, top - 2), (ix + 1, top + 12), (ox - 1, top + 12)],
                          shade, line)
            return part
        part = sock()
        if side == -1:
            part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
        sh += part
    return [("main", F.ORDER["socks"], sh)]


def shoes(it):
    base, shade, light, line = colours(it.colour)
    st = it.style
    sh = []
    for side in (1, -1):
        def shoe():
            p = []
            if st == "boots":
                p += piece([(272.0, 760.0), (308.0, 760.0), (310.0, 880.0), (314.0, 900.0), (308.0, 914.0),
                            (274.0, 914.0), (268.0, 896.0), (276.0, 860.0)], base, line)
                p += piece([(270.0, 756.0), (310.0, 756.0), (311.0, 774.0), (270.0, 774.0)], shade, line)
            elif st == "heels":
                p += piece([(280.0, 872.0), (308.0, 872.0), (312.0, 900.0), (304.0, 912.0), (282.0, 912.0),
                            (276.0, 898.0)], base, line)
                p.append(F.filled(S.poly([(300.0, 906.0), (306.0, 906.0), (305.0, 922.0), (301.0, 922.0)]),
                                  shade, line, width=2))
                p.append(F.stroke(S.smooth([(283.0, 868.0), (296.0, 876.0), (307.0, 868.0)], closed=False),
                                  base, width=4))
            elif st == "sandal":
                p += piece([(276.0, 900.0), (312.0, 900.0), (312.0, 912.0), (276.0, 912.0)], shade, line)
                for y in (872.0, 888.0):
                    p.append(F.stroke(S.poly([(281.0, y), (308.0, y + 2)], closed=False), base, width=5))
            else:  # sneaker, mary
                p += piece([(278.0, 866.0), (308.0, 864.0), (314.0, 892.0), (312.0, 910.0), (276.0, 912.0),
                            (270.0, 896.0)], base, line)
                if st == "sneaker":
                    p += piece([(270.0, 900.0), (314.0, 900.0), (313.0, 912.0), (272.0, 913.0)],
                               light if it.colour != "white" else P.fabric("pink")[0], line)
                    for y in (876.0, 886.0):
                        p.append(F.stroke(S.poly([(286.0, y), (304.0, y)], closed=False), light, width=2.4))
                else:
                    p.append(F.stroke(S.poly([(279.0, 876.0), (309.0, 874.0)], closed=False), shade, width=5))
                    p.append(S.circle(304.0, 875.0, 3.5, fill=light, stroke=line, width=1.5))
            return p
        part = shoe()
        if side == -1:
            part = [s.mapped(lambda x, y: (2 * CX - x, y)) for s in part]
        sh += part
    return [("main", F.ORDER["shoes"], sh)]
