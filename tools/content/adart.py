"""The pictures of the rewarded video: a short advertisement of the game itself.

The video plays four scenes (see engine/backends/sdl/SdlRewardedAds.cpp): the
heroine wondering what to wear, a dress-up montage of three looks with
sparkles, the contest stage with hearts and a crown, and an end card on the
game's title picture. The heroines are the shipped presets' looks on a transparent
canvas, so the advertisement shows the game as it is.

Run alone (python3 tools/content/adart.py) to rewrite only these sprites;
art.write_all writes them too.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue as C  # noqa: E402
import figure as F  # noqa: E402
import scenes  # noqa: E402
import shapes as S  # noqa: E402
import svgout  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Presets whose looks the montage shows, in order.
MONTAGE_PRESETS = (1, 4, 7)
PINK, PINK_D, GOLD, GOLD_D, NIGHT = "#ff9fbd", "#e0678f", "#ffd86b", "#e0a83a", "#2a1f45"


def _heroine(layers, sprites_dir, name):
    flat = [s for _n, _o, sh in sorted(layers, key=lambda l: l[1]) for s in sh]
    # The whole figure on the shared canvas, drawn at half size.
    svgout.write(os.path.join(sprites_dir, name + ".svg"), flat, (0, 0, 640, 960))
    scenes._resize_svg(os.path.join(sprites_dir, name + ".svg"), 320, 480)


def _star(cx, cy, r, fill, edge):
    return S.path(S.poly(S.star_pts(cx, cy, r, r * 0.45)), fill=fill, stroke=edge, width=3)


def _backdrop():
    """A night stage: curtains, a spotlight and a runway."""
    sh = [S.rect(0, 0, 640, 960, 0, fill=NIGHT, grad=("#3b2a63", "#140f26"))]
    # spotlight cone
    sh.append(S.path(S.poly([(250, 0), (390, 0), (560, 820), (80, 820)]), fill="#fff6d8", opacity=0.16))
    sh.append(S.ellipse(320, 820, 250, 54, fill="#fff6d8", opacity=0.28))
    # runway
    sh.append(S.path(S.poly([(240, 760), (400, 760), (520, 960), (120, 960)]), fill="#8a4c8e",
                     grad=("#b0659f", "#5b2f67")))
    for i in range(6):
        y = 790 + i * 30
        sh.append(S.circle(240 - (y - 760) * 0.6, y, 5, fill=GOLD))
        sh.append(S.circle(400 + (y - 760) * 0.6, y, 5, fill=GOLD))
    # curtains
    for side in (-1, 1):
        x0 = 0 if side < 0 else 640
        pts = [(x0, 0), (x0 - side * -170, 0), (x0 - side * -120, 260), (x0 - side * -150, 520),
               (x0 - side * -90, 960), (x0, 960)]
        sh.append(S.path(S.smooth(pts, tension=0.6), fill="#c0395f", grad=("#e0587a", "#7a1f3d")))
    sh.append(S.rect(0, 0, 640, 70, 0, fill="#a02a4c", grad=("#d24a6d", "#7a1f3d")))
    for i in range(9):
        sh.append(S.circle(40 + i * 70, 70, 22, fill="#a02a4c"))
    return sh


def _crown():
    pts = [(20, 110), (10, 30), (60, 75), (100, 10), (140, 75), (190, 30), (180, 110)]
    sh = [S.path(S.poly(pts), fill=GOLD, grad=(GOLD, GOLD_D), stroke=GOLD_D, width=5),
          S.rect(18, 104, 164, 26, 8, fill=GOLD_D)]
    for x, c in ((60, "#ff6f9a"), (100, "#7fd3ff"), (140, "#9fe0c8")):
        sh.append(S.circle(x, 117, 9, fill=c, stroke="#ffffff", width=2))
    for x, y in ((10, 30), (100, 10), (190, 30)):
        sh.append(S.circle(x, y, 10, fill="#fff3b0", stroke=GOLD_D, width=3))
    return sh


def _heart():
    return [S.path(S.heart_cmds(60, 22, 44), fill=PINK, grad=("#ffb6cc", PINK_D), stroke="#c85078", width=4),
            S.ellipse(42, 40, 12, 8, fill="#ffffff", opacity=0.55)]


def _sparkle():
    sh = [_star(50, 50, 46, "#fff3b0", GOLD_D)]
    sh.append(S.circle(50, 50, 10, fill="#ffffff"))
    return sh


def _thought():
    """A thought bubble with a question mark drawn in strokes."""
    sh = [S.ellipse(120, 90, 110, 80, fill="#ffffff", stroke=PINK, width=5),
          S.circle(40, 190, 18, fill="#ffffff", stroke=PINK, width=4),
          S.circle(16, 226, 10, fill="#ffffff", stroke=PINK, width=3)]
    q = [(95, 70), (100, 45), (125, 38), (148, 52), (145, 78), (122, 92), (120, 112)]
    sh.append(S.path(S.smooth(q, closed=False, tension=0.5), stroke=PINK_D, width=12))
    sh.append(S.circle(120, 138, 8, fill=PINK_D))
    return sh


def _ok_button(pressed=False):
    dy = 4 if pressed else 0
    top, bottom, edge = ("#ffe38a", GOLD_D, "#c08a20") if not pressed else (GOLD_D, "#c08a20", "#a07010")
    sh = []
    if not pressed:
        sh.append(S.rect(2, 8, 236, 80, 40, fill=edge))
    sh.append(S.rect(2, 2 + dy, 236, 80, 40, fill=top, grad=(top, bottom), stroke=edge, width=4))
    sh.append(S.rect(30, 10 + dy, 180, 22, 11, fill="#ffffff", opacity=0.45))
    return sh


def write_all(sprites_dir, items, looks, body):
    os.makedirs(sprites_dir, exist_ok=True)
    _heroine(list(body), sprites_dir, "ad_heroine_plain")
    presets = {n: idx for n, _title, idx in C.preset_indices(items)}
    for k, n in enumerate(MONTAGE_PRESETS, start=1):
        layers = list(body)
        for i in presets[n]:
            if looks[i][0][1] != -100:  # backgrounds stay out: the stage is the video's own
                layers += looks[i]
        _heroine(layers, sprites_dir, f"ad_heroine_{k}")
    svgout.write(os.path.join(sprites_dir, "ad_stage.svg"), _backdrop(), (0, 0, 640, 960))
    scenes._resize_svg(os.path.join(sprites_dir, "ad_stage.svg"), 320, 480)
    svgout.write(os.path.join(sprites_dir, "ad_crown.svg"), _crown(), (0, 0, 200, 140))
    svgout.write(os.path.join(sprites_dir, "ad_heart.svg"), _heart(), (0, 0, 120, 110))
    svgout.write(os.path.join(sprites_dir, "ad_sparkle.svg"), _sparkle(), (0, 0, 100, 100))
    svgout.write(os.path.join(sprites_dir, "ad_thought.svg"), _thought(), (0, 0, 240, 240))
    svgout.write(os.path.join(sprites_dir, "ad_ok.svg"), _ok_button(), (0, 0, 240, 90))
    svgout.write(os.path.join(sprites_dir, "ad_ok_pressed.svg"), _ok_button(True), (0, 0, 240, 90))


def main():
    import art
    items = C.build_items()
    wanted = {i for n, _t, idx in C.preset_indices(items) if n in MONTAGE_PRESETS for i in idx}
    looks = {it.index: art.item_layers(it) for it in items if it.index in wanted and it.cat != "bg"}
    for it in items:
        if it.index in wanted and it.cat == "bg":
            looks[it.index] = [("bg", -100, [])]
    write_all(os.path.join(ROOT, "assets", "sprites"), items, looks, F.body_layers())
    print("ad art written")


if __name__ == "__main__":
    main()
