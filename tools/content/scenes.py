"""Backgrounds (640 x 960), job and store pictures, companion faces and preset previews."""

import json
import math
import os
import random

import catalogue as C
import figure as F
import pictures
import shapes as S
import svgout

W, H = 640.0, 960.0
LINE = "#8a6474"


def _sky(top, bottom):
    return [S.rect(0, 0, W, H, 0, fill=top, grad=(top, bottom))]


def _cloud(x, y, s, col="#ffffff", op=0.9):
    return [S.ellipse(x, y, 50 * s, 24 * s, fill=col, opacity=op),
            S.circle(x - 22 * s, y - 12 * s, 22 * s, fill=col, opacity=op),
            S.circle(x + 16 * s, y - 18 * s, 28 * s, fill=col, opacity=op)]


def _floor(y, top, bottom):
    return [S.rect(0, y, W, H - y, 0, fill=top, grad=(top, bottom))]


def _tree(x, y, s, leaf, trunk="#b0825e", blossom=None):
    sh = [S.rect(x - 9 * s, y - 80 * s, 18 * s, 90 * s, 6 * s, fill=trunk)]
    for dx, dy, r in ((-34, -110, 44), (30, -116, 48), (0, -150, 52), (-10, -96, 40)):
        sh.append(S.circle(x + dx * s, y + dy * s, r * s, fill=leaf))
    if blossom:
        rnd = random.Random(int(x * 7 + y))
        for _ in range(14):
            sh.append(S.circle(x + rnd.uniform(-70, 70) * s, y + rnd.uniform(-190, -80) * s, 6 * s, fill=blossom))
    return sh


def _stars(n, seed, y1=600.0, col="#fff7c2"):
    rnd = random.Random(seed)
    return [S.path(S.poly(S.star_pts(rnd.uniform(10, 630), rnd.uniform(10, y1), r := rnd.uniform(3, 8), r * 0.4,
                                     n=4, rot=0)), fill=col, opacity=rnd.uniform(0.5, 1.0)) for _ in range(n)]


def _building(x, w, h, col, win="#fff3b0", seed=0):
    rnd = random.Random(seed)
    sh = [S.rect(x, 720 - h, w, h + 10, 6, fill=col)]
    for wy in range(int(720 - h + 20), 700, 34):
        for wx in range(int(x + 12), int(x + w - 20), 26):
            if rnd.random() < 0.7:
                sh.append(S.rect(wx, wy, 14, 18, 3, fill=win, opacity=0.9))
    return sh


def background(it):
    st = it.style
    sh = []
    if st == "room":
        sh += _sky("#fde8ef", "#f7d9e6")
        sh.append(S.rect(0, 0, W, 700, 0, fill="#fdeef3"))
        for x in range(0, 640, 64):
            sh.append(S.rect(x + 28, 0, 8, 700, 0, fill="#f9dde8"))
        sh += [S.rect(80, 150, 220, 250, 18, fill="#dff1ff", stroke="#ffffff", width=14),
               S.rect(186, 150, 8, 250, 0, fill="#ffffff"), S.rect(80, 270, 220, 8, 0, fill="#ffffff")]
        sh += _cloud(150, 220, 0.6) + _cloud(250, 320, 0.4)
        sh += [S.rect(60, 130, 260, 30, 12, fill="#f6a9c0"), S.rect(430, 200, 140, 170, 12, fill="#fff7e8",
                                                                    stroke="#f1cfa8", width=6)]
        sh += [S.circle(500, 285, 44, fill="#ffd6e2"), S.path(S.heart_cmds(500, 285, 22), fill="#f58fb0")]
        sh += _floor(700, "#f3d4b4", "#e6bf99")
        sh += [S.ellipse(320, 860, 250, 60, fill="#ffc9d9", opacity=0.8),
               S.ellipse(320, 860, 200, 44, fill="#ffe0ea", opacity=0.8)]
        sh += [S.rect(470, 560, 110, 140, 10, fill="#fff1dc", stroke="#e9c9a0", width=5),
               S.rect(500, 500, 50, 60, 8, fill="#b8e4c9"), S.circle(525, 490, 30, fill="#8fd0a6")]
    elif st == "street":
        sh += _sky("#bfe6ff", "#eaf7ff") + _cloud(120, 140, 1.0) + _cloud(480, 90, 0.8)
        cols = ["#ffc9d6", "#ffe4a8", "#c9e8d6", "#d6ccff", "#ffd3b5"]
        for i, x in enumerate(range(-20, 660, 130)):
            sh += _building(x, 124, 300 + (i % 3) * 60, cols[i % 5], seed=i)
            sh.append(S.path(S.poly([(x, 730.0 - 300 - (i % 3) * 60), (x + 62, 690.0 - 300 - (i % 3) * 60),
                                     (x + 124, 730.0 - 300 - (i % 3) * 60)]), fill=S.darker(cols[i % 5], 0.15)))
        sh += _floor(720, "#e9e2dc", "#d8cfc7")
        for y in range(740, 960, 40):
            sh.append(S.rect(0, y, W, 3, 0, fill="#cfc5bb"))
    elif st == "park":
        sh += _sky("#ffe3ef", "#e9f7ff") + _cloud(480, 130, 0.8)
        sh += [S.ellipse(150, 720, 320, 120, fill="#bfe8b8"), S.ellipse(520, 730, 320, 110, fill="#aee0a8")]
        sh += _tree(110, 690, 1.3, "#ffd1e0", blossom="#ff9fbf") + _tree(540, 700, 1.1, "#ffc1d6", blossom="#ff8fb1")
        sh += _floor(720, "#b6e3a8", "#8fcf86")
        sh.append(S.path(S.smooth([(260.0, 960.0), (300.0, 800.0), (340.0, 720.0), (380.0, 720.0), (420.0, 800.0),
                                   (470.0, 960.0)]), fill="#f2e2c4"))
        rnd = random.Random(7)
        for _ in range(30):
            sh.append(S.ellipse(rnd.uniform(0, 640), rnd.uniform(100, 900), 6, 4, fill="#ffb3c9", opacity=0.8))
    elif st == "beach":
        sh += _sky("#8fd3ff", "#dff4ff") + _cloud(140, 150, 0.9) + [S.circle(520, 150, 56, fill="#fff2a8")]
        sh += [S.rect(0, 560, W, 160, 0, fill="#6cc3ea", grad=("#79cdf0", "#4fb2e0"))]
        for y in (600, 640, 680):
            sh.append(S.path(S.smooth([(0.0, y), (160.0, y - 8), (320.0, y), (480.0, y - 8), (640.0, y)],
                                      closed=False), stroke="#ffffff", width=3, opacity=0.7))
        sh += _floor(710, "#ffe9bf", "#f4d39a")
        sh += [S.path(S.poly([(520.0, 700.0), (530.0, 560.0), (540.0, 700.0)]), fill="#c79a6b")]
        sh += [S.path(S.smooth([(530.0, 560.0), (470.0, 580.0), (440.0, 620.0)], closed=False), stroke="#5db36f",
                      width=18), S.path(S.smooth([(530.0, 560.0), (590.0, 575.0), (620.0, 620.0)], closed=False),
                                         stroke="#5db36f", width=18)]
        sh += [S.path(S.poly(S.star_pts(110, 860, 26, 12)), fill="#ff9f80")]
    elif st in ("stage", "runway"):
        gold = it.colour == "gold"
        sh += _sky("#2a1f4a" if not gold else "#3a2430", "#5b3f86" if not gold else "#7a4a52")
        sh += _stars(40, 11 if not gold else 5, col="#fff3c4")
        for x in (120.0, 320.0, 520.0):
            sh.append(S.path(S.poly([(x - 20, 0.0), (x + 20, 0.0), (x + 140, 760.0), (x - 140, 760.0)]),
                             fill="#fff6c8", opacity=0.16))
        sh += [S.rect(0, 0, 120, 760, 0, fill="#c8405d", grad=("#d85070", "#9c2c48")),
               S.rect(520, 0, 120, 760, 0, fill="#c8405d", grad=("#d85070", "#9c2c48"))]
        sh += _floor(740, "#6a4a9a" if not gold else "#c89b5a", "#3a2a5a" if not gold else "#8a6034")
        if st == "runway":
            sh.append(S.path(S.poly([(250.0, 740.0), (390.0, 740.0), (470.0, 960.0), (170.0, 960.0)]),
                             fill="#fff1f4", opacity=0.9))
        sh.append(S.ellipse(320, 800, 220, 40, fill="#fff6c8", opacity=0.25))
    elif st == "cafe":
        sh += _sky("#fff1dc", "#f7dfc0")
        sh += [S.rect(60, 120, 520, 300, 20, fill="#cfeaf7", stroke="#b07a52", width=14)]
        sh += _cloud(200, 230, 0.6) + _tree(460, 420, 0.8, "#a6d9a0")
        sh.append(S.rect(60, 120, 520, 300, 20, stroke="#b07a52", width=14))
        for x in range(40, 640, 70):
            sh.append(S.path(S.poly([(x, 60.0), (x + 70, 60.0), (x + 35, 100.0)]),
                             fill="#f28da8" if (x // 70) % 2 else "#ffffff"))
        sh.append(S.rect(0, 40, W, 24, 0, fill="#b07a52"))
        sh += _floor(640, "#c99468", "#a8734c")
        sh += [S.rect(40, 560, 180, 24, 8, fill="#8a5a3c"), S.rect(120, 584, 20, 120, 4, fill="#8a5a3c"),
               S.rect(420, 560, 180, 24, 8, fill="#8a5a3c"), S.rect(500, 584, 20, 120, 4, fill="#8a5a3c"),
               S.rect(80, 520, 36, 40, 8, fill="#ffffff", stroke="#e0c6aa", width=3),
               S.path(S.heart_cmds(98, 538, 8), fill="#d49a6a")]
    elif st == "castle":
        sh += _sky("#cdb8ff", "#ffd9ec") + _stars(20, 3, 400, "#ffffff")
        for x, w, h in ((170.0, 90.0, 360.0), (380.0, 90.0, 360.0), (250.0, 140.0, 420.0)):
            sh.append(S.rect(x, 700 - h, w, h, 0, fill="#fff4fb"))
            sh.append(S.path(S.poly([(x - 10, 700 - h), (x + w / 2, 620 - h), (x + w + 10, 700 - h)]),
                             fill="#f7a8c6"))
            sh.append(S.rect(x + w / 2 - 14, 760 - h, 28, 44, 14, fill="#c9b6f0"))
        sh.append(S.rect(292, 600, 56, 100, 28, fill="#c9b6f0"))
        sh += _cloud(120, 640, 1.2, op=0.95) + _cloud(540, 650, 1.1, op=0.95)
        sh += _floor(700, "#fbe3f2", "#e9c6f0")
    elif st == "night":
        sh += _sky("#1f2650", "#52407a") + _stars(50, 9) + [S.circle(500, 130, 46, fill="#fff3c4"),
                                                          S.circle(520, 118, 40, fill="#2a2f5e")]
        cols = ["#3b3a6e", "#45427a", "#34335f", "#4a3f7a", "#3d4775"]
        for i, x in enumerate(range(-30, 660, 110)):
            sh += _building(x, 104, 360 + ((i * 37) % 180), cols[i % 5], win="#ffd98a", seed=i + 20)
        sh += _floor(720, "#2e2b4f", "#1d1b36")
        sh.append(S.rect(0, 720, W, 6, 0, fill="#ffd98a", opacity=0.5))
    elif st == "snow":
        sh += _sky("#cfe6ff", "#f4f9ff")
        sh += [S.ellipse(160, 700, 360, 180, fill="#ffffff"), S.ellipse(520, 720, 320, 160, fill="#f3f8ff")]
        for x, s in ((100.0, 1.0), (540.0, 1.2)):
            sh.append(S.path(S.poly([(x, 440 - 140 * s), (x + 70 * s, 640.0), (x - 70 * s, 640.0)]),
                             fill="#7fbf9a"))
            sh.append(S.path(S.poly([(x, 440 - 140 * s), (x + 40 * s, 480.0), (x - 40 * s, 480.0)]),
                             fill="#ffffff"))
        sh += _floor(720, "#ffffff", "#e3eefc")
        rnd = random.Random(4)
        for _ in range(60):
            sh.append(S.circle(rnd.uniform(0, 640), rnd.uniform(0, 900), rnd.uniform(2, 6), fill="#ffffff",
                               opacity=0.9))
    else:  # classroom
        sh += _sky("#fff8e8", "#fdf0d8")
        sh += [S.rect(70, 140, 500, 240, 10, fill="#3f6b5a", stroke="#b8875e", width=12)]
        sh.append(S.path(S.smooth([(110.0, 220.0), (150.0, 200.0), (190.0, 230.0)], closed=False), stroke="#ffffff",
                         width=4))
        sh.append(S.path(S.heart_cmds(470, 230, 20), stroke="#ffd1df", width=4))
        sh.append(S.rect(70, 380, 500, 14, 4, fill="#b8875e"))
        sh += [S.circle(560, 90, 30, fill="#ffffff", stroke="#b8875e", width=6)]
        sh += _floor(680, "#e2b98c", "#c99d6e")
        for x in (60.0, 440.0):
            sh += [S.rect(x, 620, 150, 22, 6, fill="#d19a66"), S.rect(x + 10, 642, 12, 110, 3, fill="#8a6a4a"),
                   S.rect(x + 128, 642, 12, 110, 3, fill="#8a6a4a")]
    return sh


# --- companions, jobs and stores -------------------------------------------------------

BOY_HAIR = ["#3a3344", "#6a4132", "#2f3b5a", "#8a5a44", "#4a3a2a", "#c9a06a", "#3a3344", "#5a4a6a",
            "#26212c", "#7a4a3a"]


def boy_face(n):
    hair = BOY_HAIR[(n - 1) % len(BOY_HAIR)]
    sh = [S.rect(0, 0, 200, 200, 40, fill="#eaf3ff" if n % 2 else "#fff0f5")]
    sh.append(S.path(S.smooth([(50.0, 200.0), (60.0, 168.0), (100.0, 158.0), (140.0, 168.0), (150.0, 200.0)]),
                     fill=["#8fb8e8", "#f2b56b", "#9ad1b4", "#c9a7ff", "#f58fb0"][n % 5]))
    sh.append(S.rect(88, 136, 24, 30, 8, fill="#ffe3d3"))
    sh.append(S.path(S.smooth([(100.0, 40.0), (146.0, 64.0), (150.0, 110.0), (132.0, 146.0), (100.0, 158.0),
                               (68.0, 146.0), (50.0, 110.0), (54.0, 64.0)]), fill="#ffe3d3", stroke=LINE, width=2.5))
    sh.append(S.path(S.smooth([(46.0, 110.0), (44.0, 60.0), (80.0, 28.0), (130.0, 30.0), (158.0, 64.0),
                               (154.0, 108.0), (140.0, 80.0), (112.0, 88.0), (96.0, 70.0), (72.0, 90.0)]),
                     fill=hair, stroke=S.darker(hair, 0.3), width=2.5))
    for ex in (80.0, 120.0):
        sh.append(S.ellipse(ex, 114, 8, 10, fill="#4a3158"))
        sh.append(S.circle(ex - 3, 110, 3, fill="#ffffff"))
        sh.append(S.path(S.poly([(ex - 10, 98.0), (ex + 10, 96.0)], closed=False), stroke=S.darker(hair, 0.1),
                         width=3))
    sh.append(S.path(S.smooth([(90.0, 136.0), (100.0, 142.0), (110.0, 136.0)], closed=False), stroke="#b2485f",
                     width=2.5))
    sh += [S.ellipse(70, 130, 8, 5, fill="#ff9fb0", opacity=0.45), S.ellipse(130, 130, 8, 5, fill="#ff9fb0",
                                                                             opacity=0.45)]
    return sh


JOB_PROPS = {
    "store": ("#d8f0ff", "#7fb8e3"), "cafe": ("#fff0dc", "#b07a52"), "flower": ("#ffe8f0", "#f07a9b"),
    "bakery": ("#fff3d6", "#d9a73a"), "library": ("#efe9ff", "#8a74c8"), "pet": ("#eaf8ee", "#6bb37a"),
    "show": ("#ffe6ee", "#d25a7d"), "model": ("#f1f1f6", "#7a7a8a"), "idol": ("#f3e6ff", "#bd86d1"),
    "mv": ("#e6ecff", "#4a5a8f"),
}


def job_picture(key, w=240.0, h=160.0):
    bg, accent = JOB_PROPS[key]
    sh = [S.rect(0, 0, w, h, 20, fill=bg)]
    sh.append(S.rect(0, h * 0.7, w, h * 0.3, 0, fill=accent, opacity=0.25))
    cx, cy = w / 2, h * 0.55
    if key == "store":
        sh += [S.rect(cx - 70, cy - 50, 140, 90, 8, fill="#ffffff", stroke=accent, width=3)]
        for i in range(3):
            sh.append(S.path(S.poly([(cx - 50 + i * 40, cy + 10), (cx - 30 + i * 40, cy - 20),
                                     (cx - 10 + i * 40, cy + 10)]), fill=["#a7e8b0", "#ffd54a", "#ff8fb1"][i]))
    elif key == "cafe":
        sh += [S.rect(cx - 36, cy - 30, 72, 64, 14, fill="#ffffff", stroke=accent, width=3),
               S.ellipse(cx + 44, cy, 14, 18, stroke=accent, width=6), S.path(S.heart_cmds(cx, cy - 4, 14), fill=accent)]
    elif key == "flower":
        for i, col in enumerate(("#ff8fb1", "#ffd54a", "#c9a7ff", "#ffffff", "#ff9f80")):
            x = cx - 60 + i * 30
            sh.append(S.path(S.poly([(x, cy + 40), (x, cy - 10)], closed=False), stroke="#6bb37a", width=4))
            sh += [S.circle(x + 8 * math.cos(a), cy - 14 + 8 * math.sin(a), 8, fill=col) for a in
                   [k * 2 * math.pi / 5 for k in range(5)]] + [S.circle(x, cy - 14, 5, fill="#ffd166")]
    elif key == "bakery":
        sh += [S.ellipse(cx - 30, cy + 10, 40, 24, fill="#e8b26e", stroke="#b07a40", width=3),
               S.ellipse(cx + 36, cy + 14, 30, 20, fill="#d9964e", stroke="#b07a40", width=3),
               S.path(S.smooth([(cx - 30, cy - 60), (cx - 24, cy - 40), (cx - 30, cy - 20)], closed=False),
                      stroke="#ffffff", width=4, opacity=0.8)]
    elif key == "library":
        for i, col in enumerate(("#f58fb0", "#8fb8e8", "#ffd54a", "#a7e8b0", "#c9a7ff", "#ff9f80")):
            sh.append(S.rect(cx - 72 + i * 24, cy - 40 + (i % 2) * 8, 20, 80 - (i % 2) * 8, 3, fill=col,
                             stroke=accent, width=2))
    elif key == "pet":
        sh += [S.circle(cx, cy, 36, fill="#f3d2a8", stroke="#b07a52", width=3),
               S.circle(cx - 12, cy - 6, 4, fill="#3a2a36"), S.circle(cx + 12, cy - 6, 4, fill="#3a2a36"),
               S.ellipse(cx, cy + 8, 6, 4, fill="#e47a93"),
               S.ellipse(cx - 34, cy - 10, 12, 22, fill="#c99468"), S.ellipse(cx + 34, cy - 10, 12, 22, fill="#c99468")]
    elif key in ("show", "model"):
        sh += [S.path(S.poly([(cx - 20, 0.0), (cx + 20, 0.0), (cx + 70, h), (cx - 70, h)]), fill="#ffffff",
                      opacity=0.6)]
        sh += [S.rect(cx - 50, cy - 34, 100, 70, 10, fill="#3d3845"), S.circle(cx, cy, 22, fill="#8fb8e8",
                                                                              stroke="#ffffff", width=4)]
    else:  # idol, mv
        sh += [S.path(S.poly(S.star_pts(cx, cy - 6, 44, 20)), fill="#ffd54a", stroke=accent, width=3)]
        sh += [S.path(S.poly(S.star_pts(cx - 70, cy - 30, 12, 5)), fill="#ffffff"),
               S.path(S.poly(S.star_pts(cx + 70, cy - 40, 10, 4)), fill="#ffffff")]
    return sh


def shop_background(n):
    col = {1: ("#ffe3ee", "#f7c6d9", "#f07a9b"), 2: ("#efe6ff", "#dccbff", "#a894da"),
           3: ("#e3f3ff", "#c6e3f7", "#7fb8e3")}[n]
    sh = _sky(col[0], col[1])
    for x in range(0, 640, 80):
        sh.append(S.rect(x, 0, 40, 640, 0, fill="#ffffff", opacity=0.25))
    sh.append(S.rect(0, 600, W, 360, 0, fill=S.lighter(col[1], 0.3), grad=(S.lighter(col[1], 0.3), col[1])))
    for x in (40.0, 460.0):
        sh += [S.rect(x, 160, 140, 380, 14, fill="#ffffff", stroke=col[2], width=6),
               S.rect(x, 290, 140, 8, 0, fill=col[2]), S.rect(x, 410, 140, 8, 0, fill=col[2])]
        for k in range(3):
            y = 230.0 + 120 * k
            if n == 1:
                sh.append(S.path(S.poly([(x + 70, y - 40), (x + 100, y + 40), (x + 40, y + 40)]),
                                 fill=["#ffb3c9", "#c9b6f0", "#a8d6f5"][k]))
            elif n == 2:
                sh.append(S.path(S.heart_cmds(x + 70, y, 20), fill=["#f4c95d", "#ffb3c9", "#dfe3ec"][k]))
            else:
                sh.append(S.rect(x + 36, y - 10, 68, 34, 14, fill=["#ffb3c9", "#fbfaf7", "#c9b6f0"][k]))
    sh += [S.path(S.smooth([(120.0, 80.0), (320.0, 40.0), (520.0, 80.0)], closed=False), stroke=col[2], width=8)]
    for x in range(140, 520, 60):
        sh.append(S.path(S.poly(S.star_pts(x, 70 - 12 * math.sin((x - 120) / 400 * math.pi), 8, 3, n=4, rot=0)),
                         fill="#ffffff"))
    return sh


def write_extras(root, sprites_dir, parts_dir, items, looks):
    for job in C.JOBS:
        svgout.write(os.path.join(sprites_dir, f"alba_{job.key}.svg"), job_picture(job.key), (0, 0, 240, 160))
        svgout.write(os.path.join(sprites_dir, f"boyface_{job.index}.svg"), boy_face(job.index), (0, 0, 200, 200))
        # the job pop-up's little scene: the workplace with the companion in front
        scene = job_picture(job.key, 400.0, 260.0)
        face = [s.mapped(lambda x, y: (x * 0.8 + 220, y * 0.8 + 90)) for s in boy_face(job.index)[1:]]
        layers = [(scene, 0), (face, 1)]
        entries = []
        for k, (shp, order) in enumerate(layers):
            win = svgout.trimmed_window(shp, canvas=(400, 260))
            image = f"albaani_{job.key}_{k}.svg"
            svgout.write(os.path.join(parts_dir, image), shp, win)
            entries.append({"image": image, "x": win[0], "y": win[1], "width": win[2], "height": win[3],
                            "order": order})
        with open(os.path.join(parts_dir, f"albaani_{job.key}.json"), "w", encoding="utf-8", newline="\n") as f:
            json.dump({"layers": entries}, f, indent=1)
            f.write("\n")
    for n, _ko, _en, _cats in C.STORES:
        svgout.write(os.path.join(sprites_dir, f"shopbg{n}.svg"), shop_background(n), (0, 0, 640, 960))
    body = F.body_layers()
    for n, _title, idx in C.preset_indices(items):
        layers = list(body)
        bg = None
        for i in idx:
            if looks[i][0][1] == -100:
                bg = looks[i][0][2]
            else:
                layers += looks[i]
        flat = [s for _n, _o, sh in sorted(layers, key=lambda l: l[1]) for s in sh]
        frame = [S.rect(0, 0, 640, 960, 0, fill="#fff4f8")] + (bg or [])
        svgout.write(os.path.join(sprites_dir, f"preset_{n}.svg"), frame + flat, (0, 0, 640, 960))
        _resize_svg(os.path.join(sprites_dir, f"preset_{n}.svg"), 200, 300)
    pictures.write_all(sprites_dir, items, looks, body)


def _resize_svg(path, w, h):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace('width="640" height="960"', f'width="{w}" height="{h}"', 1)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
