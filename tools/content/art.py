"""Writes every picture: item parts and icons, backgrounds, the interface skin, job and store
pictures, preset previews and the title and tutorial pictures."""

import glob
import json
import os

import accs
import adart
import figure as F
import scenes
import shapes as S
import skin
import svgout

HEAD_AREA = {"hair", "makeup", "glasses", "earring", "hat", "hairacc"}
ICON_PX = 128
EFFECT_TILE = "#4a3f6b"
# Moving particles are drawn larger than the still look's motifs: the heroine is shown small.
EFFECT_PARTICLE_SCALE = 1.5

TILE = {
    "makeup": "#ffe4ec", "hair": "#fbe9dc", "top": "#e6f2ff", "bottom": "#eae6ff", "dress": "#ffe6f0",
    "outer": "#f3eadf", "socks": "#eef7f1", "shoes": "#fff1dc", "bag": "#fbe7f3", "necklace": "#fff6d9",
    "earring": "#fff6d9", "hat": "#e9f5ff", "glasses": "#eeeafc", "hairacc": "#ffe9ef", "hand": "#fff0e0",
    "wings": "#eaf4ff", "bg": "#f1f1f6", "effect": "#fff3fb", "pet": "#f1f8e8", "body": "#fff1ea",
}


def item_layers(it):
    if it.cat == "body":
        return F.body_layers()
    return accs.FUNCS[it.cat](it)


def _clean(folder, patterns):
    for p in patterns:
        for f in glob.glob(os.path.join(folder, p)):
            os.remove(f)


def write_part(parts_dir, res, layers):
    entries = []
    k = 0
    for _name, order, shapes in sorted(layers, key=lambda l: l[1]):
        if not shapes:
            continue
        win = svgout.trimmed_window(shapes)
        image = f"{res}_{k}.svg"
        svgout.write(os.path.join(parts_dir, image), shapes, win)
        entries.append({"image": image, "x": win[0], "y": win[1], "width": win[2], "height": win[3],
                        "order": order})
        k += 1
    with open(os.path.join(parts_dir, res + ".json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump({"layers": entries}, f, indent=1)
        f.write("\n")


def write_effect_part(parts_dir, it):
    """An effect's part: the still beam (if any) as a layer, and the particles of its effect,
    each a motif picture placed and sized on the canvas, that the game moves."""
    motion, period, travel = accs.EFFECT_MOTION[it.style]
    layers = []
    beam = accs.effect_beam(it)
    if beam:
        win = svgout.trimmed_window(beam)
        image = f"{it.res}_0.svg"
        svgout.write(os.path.join(parts_dir, image), beam, win)
        layers.append({"image": image, "x": win[0], "y": win[1], "width": win[2], "height": win[3],
                       "order": F.ORDER["effect_back"]})
    motifs = []
    for v in range(accs.effect_variants(it.style)):
        shapes = accs.effect_motif(it, v, 100.0, 100.0, 1.0)
        win = svgout.trimmed_window(shapes)
        image = f"{it.res}_m{v}.svg"
        svgout.write(os.path.join(parts_dir, image), shapes, win)
        motifs.append((image, win))
    particles = []
    for i, (x, y, size, in_front, v) in enumerate(accs.effect_particles(it)):
        if travel:  # a travelling particle stays on the canvas over its whole way
            y = min(max(y, 30 + travel / 2), 930 - travel / 2)
        size *= EFFECT_PARTICLE_SCALE
        image, (wx, wy, ww, wh) = motifs[v]
        w, h = max(1, round(ww * size)), max(1, round(wh * size))
        px = min(max(round(x + (wx - 100) * size), 0), 640 - w)
        py = min(max(round(y + (wy - 100) * size), 0), 960 - h)
        particles.append({"image": image, "x": px, "y": py, "width": w, "height": h,
                          "order": F.ORDER["effect_front" if in_front else "effect_back"],
                          "phase": round((i * 0.618034) % 1.0, 3)})
    part = {"layers": layers, "effect": {"name": it.style, "motion": motion, "period": period, "travel": travel,
                                         "particles": particles}}
    with open(os.path.join(parts_dir, it.res + ".json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(part, f, indent=1)
        f.write("\n")


def write_effects(root, items):
    """Rewrites only the effect items' parts and icons."""
    parts_dir = os.path.join(root, "assets", "parts")
    sprites_dir = os.path.join(root, "assets", "sprites")
    for it in items:
        if it.cat != "effect":
            continue
        _clean(parts_dir, [it.res + ".json", it.res + "_*.svg"])
        write_effect_part(parts_dir, it)
        shapes, window = icon_shapes(it, [], [])
        write_icon(sprites_dir, it.icon, shapes, window)


def _square(x0, y0, x1, y1, pad=14):
    w, h = x1 - x0, y1 - y0
    side = max(w, h) + 2 * pad
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return cx - side / 2, cy - side / 2, side


def icon_shapes(it, layers, body):
    if it.cat in HEAD_AREA:
        x, y, side = 160.0, 30.0 if it.cat in ("hat", "hairacc") else 60.0, 320.0
        if it.cat in ("makeup", "glasses", "earring"):
            x, y, side = 200.0, 150.0, 240.0
        # the item on the heroine's head; a hairstyle replaces her own cut
        keep = [l for l in body if it.cat != "hair" or l[1] == F.ORDER["body"]]
        content = sorted(layers + keep, key=lambda l: l[1])
    elif it.cat == "effect":
        # the effect's own motifs, large, on a dusk tile that pale ones show against
        tile = [S.rect(5.6, 5.6, 268.8, 268.8, 39.2, fill=EFFECT_TILE)]
        return tile + accs.effect_icon(it), (0, 0, 280)
    else:
        content = sorted(layers, key=lambda l: l[1])
        flat = [s for _n, _o, sh in content for s in sh]
        if it.cat == "bag":
            flat = flat[2:] if it.style == "shoulder" else flat[1:]  # frame the bag, not its strap
        x0, y0, x1, y1 = S.bounds_of(flat)
        x, y, side = _square(x0, y0, x1, y1)
    flat = [s for _n, _o, sh in content for s in sh]
    tile = [S.rect(x + side * 0.02, y + side * 0.02, side * 0.96, side * 0.96, side * 0.14,
                   fill=TILE.get(it.cat, "#f6f0f4"))]
    return tile + flat, (x, y, side)


def write_icon(sprites_dir, name, shapes, window):
    x, y, side = window
    text = svgout.render(shapes, (x, y, side, side))
    text = text.replace(f'width="{svgout._f(side)}" height="{svgout._f(side)}"',
                        f'width="{ICON_PX}" height="{ICON_PX}"', 1)
    with open(os.path.join(sprites_dir, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_all(root, items):
    parts_dir = os.path.join(root, "assets", "parts")
    sprites_dir = os.path.join(root, "assets", "sprites")
    os.makedirs(parts_dir, exist_ok=True)
    os.makedirs(sprites_dir, exist_ok=True)
    _clean(parts_dir, ["*.json", "*.svg"])
    _clean(sprites_dir, ["*.svg", "*.png"])
    body = F.body_layers()
    looks = {}
    for it in items:
        if it.cat == "bg":
            shapes = scenes.background(it)
            svgout.write(os.path.join(sprites_dir, it.res + ".svg"), shapes, (0, 0, 640, 960))
            icon = [S.rect(0, 0, 640, 960, 0, fill="#ffffff")] + shapes
            write_icon(sprites_dir, it.icon, icon, (0.0, 160.0, 640.0))
            looks[it.index] = [("bg", -100, shapes)]
            continue
        layers = item_layers(it)
        if it.cat == "effect":
            write_effect_part(parts_dir, it)
        else:
            write_part(parts_dir, it.res, layers)
        looks[it.index] = layers
        shapes, window = icon_shapes(it, layers, body)
        write_icon(sprites_dir, it.icon, shapes, window)
    skin.write_all(sprites_dir, items)
    scenes.write_extras(root, sprites_dir, parts_dir, items, looks)
    adart.write_all(sprites_dir, items, looks, body)
    print(f"art: {len(glob.glob(os.path.join(parts_dir, '*.json')))} parts, "
          f"{len(glob.glob(os.path.join(sprites_dir, '*')))} sprites")
