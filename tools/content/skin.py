"""The interface skin: frames, buttons, tabs, marks, switches, bars and the town."""

import math
import os

import catalogue as C
import palette as P
import shapes as S
import svgout

PINK, PINK_D, PINK_L = "#ff9fbd", "#e0678f", "#ffd3e1"
MINT, MINT_D = "#9fe0c8", "#5fb596"
CREAM, INK = "#fffaf3", "#8a6474"

SKIN_NAMES = {}


def _w(sprites_dir, name, shapes, w, h, note):
    svgout.write(os.path.join(sprites_dir, name + ".svg"), shapes, (0, 0, w, h))
    SKIN_NAMES[name] = (w, h, note)


def _pill(w, h, top, bottom, edge, pressed=False):
    r = h / 2
    dy = 4 if pressed else 0
    sh = []
    if not pressed:
        sh.append(S.rect(2, 6, w - 4, h - 8, r - 2, fill=edge))
    sh.append(S.rect(2, 2 + dy, w - 4, h - 10, r - 4, fill=top, grad=(top, bottom), stroke=edge, width=3))
    sh.append(S.rect(r * 0.6, 8 + dy, w - r * 1.2, (h - 10) * 0.28, (h - 10) * 0.14, fill="#ffffff", opacity=0.45))
    return sh


def _glyph(name, cx, cy, s, col):
    """Simple pictograms for tabs and icon buttons."""
    if name in ("body",):
        return [S.circle(cx, cy - s * 0.4, s * 0.3, fill=col), S.rect(cx - s * 0.35, cy - s * 0.05, s * 0.7, s * 0.6,
                                                                      s * 0.3, fill=col)]
    if name == "makeup":
        return [S.rect(cx - s * 0.14, cy - s * 0.1, s * 0.28, s * 0.6, s * 0.06, fill=col),
                S.path(S.poly([(cx - s * 0.14, cy - s * 0.1), (cx - s * 0.1, cy - s * 0.55), (cx + s * 0.14, cy - s * 0.35),
                               (cx + s * 0.14, cy - s * 0.1)]), fill=PINK_D)]
    if name == "hair":
        return [S.path(S.smooth([(cx - s * 0.5, cy + s * 0.5), (cx - s * 0.5, cy - s * 0.2), (cx, cy - s * 0.55),
                                 (cx + s * 0.5, cy - s * 0.2), (cx + s * 0.5, cy + s * 0.5), (cx + s * 0.25, cy),
                                 (cx - s * 0.25, cy)]), fill=col)]
    if name in ("top", "tee"):
        return [S.path(S.poly([(cx - s * 0.2, cy - s * 0.45), (cx - s * 0.55, cy - s * 0.2), (cx - s * 0.4, cy + s * 0.02),
                               (cx - s * 0.28, cy - s * 0.06), (cx - s * 0.28, cy + s * 0.5), (cx + s * 0.28, cy + s * 0.5),
                               (cx + s * 0.28, cy - s * 0.06), (cx + s * 0.4, cy + s * 0.02), (cx + s * 0.55, cy - s * 0.2),
                               (cx + s * 0.2, cy - s * 0.45), (cx, cy - s * 0.32)]), fill=col)]
    if name == "blouse":
        # puffed sleeves and a round white collar
        return [S.circle(cx - s * 0.36, cy - s * 0.2, s * 0.2, fill=col), S.circle(cx + s * 0.36, cy - s * 0.2, s * 0.2, fill=col),
                S.path(S.poly([(cx - s * 0.22, cy - s * 0.42), (cx + s * 0.22, cy - s * 0.42), (cx + s * 0.3, cy + s * 0.5),
                               (cx - s * 0.3, cy + s * 0.5)]), fill=col),
                S.circle(cx - s * 0.1, cy - s * 0.36, s * 0.12, fill="#ffffff"),
                S.circle(cx + s * 0.1, cy - s * 0.36, s * 0.12, fill="#ffffff")]
    if name == "knit":
        # long sleeves and a ribbed hem
        return [S.path(S.poly([(cx - s * 0.22, cy - s * 0.45), (cx - s * 0.46, cy - s * 0.34), (cx - s * 0.58, cy + s * 0.44),
                               (cx - s * 0.42, cy + s * 0.46), (cx - s * 0.3, cy - s * 0.02), (cx - s * 0.3, cy + s * 0.5),
                               (cx + s * 0.3, cy + s * 0.5), (cx + s * 0.3, cy - s * 0.02), (cx + s * 0.42, cy + s * 0.46),
                               (cx + s * 0.58, cy + s * 0.44), (cx + s * 0.46, cy - s * 0.34), (cx + s * 0.22, cy - s * 0.45),
                               (cx, cy - s * 0.36)]), fill=col)] + [
                S.rect(cx + s * (x - 0.03), cy + s * 0.3, s * 0.06, s * 0.18, s * 0.03, fill="#ffffff")
                for x in (-0.18, -0.06, 0.06, 0.18)]
    if name in ("bottom", "skirt"):
        return [S.path(S.poly([(cx - s * 0.28, cy - s * 0.4), (cx + s * 0.28, cy - s * 0.4), (cx + s * 0.5, cy + s * 0.42),
                               (cx - s * 0.5, cy + s * 0.42)]), fill=col)]
    if name == "pants":
        return [S.path(S.poly([(cx - s * 0.3, cy - s * 0.45), (cx + s * 0.3, cy - s * 0.45), (cx + s * 0.36, cy + s * 0.5),
                               (cx + s * 0.08, cy + s * 0.5), (cx, cy - s * 0.05), (cx - s * 0.08, cy + s * 0.5),
                               (cx - s * 0.36, cy + s * 0.5)]), fill=col)]
    if name in ("dress", "daily", "party"):
        return [S.path(S.poly([(cx - s * 0.16, cy - s * 0.5), (cx + s * 0.16, cy - s * 0.5), (cx + s * 0.2, cy - s * 0.1),
                               (cx + s * 0.5, cy + s * 0.5), (cx - s * 0.5, cy + s * 0.5), (cx - s * 0.2, cy - s * 0.1)]),
                        fill=col)] + ([S.path(S.poly(S.star_pts(cx, cy + s * 0.18, s * 0.16, s * 0.07)), fill="#ffffff")]
                                      if name == "party" else [])
    if name == "outer":
        return [S.path(S.poly([(cx - s * 0.2, cy - s * 0.5), (cx - s * 0.55, cy - s * 0.25), (cx - s * 0.5, cy + s * 0.5),
                               (cx - s * 0.04, cy + s * 0.5), (cx, cy - s * 0.2), (cx + s * 0.04, cy + s * 0.5),
                               (cx + s * 0.5, cy + s * 0.5), (cx + s * 0.55, cy - s * 0.25), (cx + s * 0.2, cy - s * 0.5),
                               (cx, cy - s * 0.3)]), fill=col)]
    if name == "socks":
        return [S.path(S.poly([(cx - s * 0.15, cy - s * 0.5), (cx + s * 0.15, cy - s * 0.5), (cx + s * 0.15, cy + s * 0.1),
                               (cx + s * 0.45, cy + s * 0.3), (cx + s * 0.35, cy + s * 0.5), (cx - s * 0.15, cy + s * 0.4)]),
                        fill=col)]
    if name == "shoes":
        return [S.path(S.smooth([(cx - s * 0.5, cy + s * 0.3), (cx - s * 0.45, cy - s * 0.2), (cx - s * 0.1, cy - s * 0.1),
                                 (cx + s * 0.5, cy + s * 0.15), (cx + s * 0.5, cy + s * 0.35)], tension=0.6), fill=col)]
    if name == "bag":
        return [S.rect(cx - s * 0.45, cy - s * 0.15, s * 0.9, s * 0.6, s * 0.12, fill=col),
                S.ellipse(cx, cy - s * 0.2, s * 0.25, s * 0.25, stroke=col, width=s * 0.09)]
    if name == "necklace":
        return [S.path(S.smooth([(cx - s * 0.4, cy - s * 0.45), (cx, cy + s * 0.1), (cx + s * 0.4, cy - s * 0.45)],
                                closed=False), stroke=col, width=s * 0.08),
                S.path(S.heart_cmds(cx, cy + s * 0.25, s * 0.2), fill=col)]
    if name == "earring":
        return [S.circle(cx, cy - s * 0.35, s * 0.1, fill=col), S.ellipse(cx, cy + s * 0.1, s * 0.25, s * 0.32,
                                                                           stroke=col, width=s * 0.09)]
    if name == "hat":
        return [S.ellipse(cx, cy + s * 0.22, s * 0.55, s * 0.14, fill=col),
                S.rect(cx - s * 0.3, cy - s * 0.4, s * 0.6, s * 0.6, s * 0.2, fill=col)]
    if name == "glasses":
        return [S.circle(cx - s * 0.26, cy, s * 0.2, stroke=col, width=s * 0.09),
                S.circle(cx + s * 0.26, cy, s * 0.2, stroke=col, width=s * 0.09),
                S.path(S.poly([(cx - s * 0.06, cy - s * 0.02), (cx + s * 0.06, cy - s * 0.02)], closed=False), stroke=col,
                       width=s * 0.07)]
    if name == "hairacc":
        return [S.path(S.poly([(cx, cy), (cx - s * 0.5, cy - s * 0.3), (cx - s * 0.5, cy + s * 0.3)]), fill=col),
                S.path(S.poly([(cx, cy), (cx + s * 0.5, cy - s * 0.3), (cx + s * 0.5, cy + s * 0.3)]), fill=col),
                S.circle(cx, cy, s * 0.13, fill=PINK_D)]
    if name == "hand":
        return [S.circle(cx, cy - s * 0.15, s * 0.32, fill=col),
                S.path(S.poly([(cx, cy + s * 0.17), (cx, cy + s * 0.5)], closed=False), stroke=col, width=s * 0.06)]
    if name == "wings":
        return [S.path(S.smooth([(cx, cy), (cx - s * 0.55, cy - s * 0.45), (cx - s * 0.45, cy + s * 0.35)]), fill=col),
                S.path(S.smooth([(cx, cy), (cx + s * 0.55, cy - s * 0.45), (cx + s * 0.45, cy + s * 0.35)]), fill=col)]
    if name == "bg":
        return [S.rect(cx - s * 0.5, cy - s * 0.4, s, s * 0.8, s * 0.1, fill=col),
                S.path(S.poly([(cx - s * 0.4, cy + s * 0.3), (cx - s * 0.1, cy - s * 0.1), (cx + s * 0.1, cy + s * 0.1),
                               (cx + s * 0.25, cy - s * 0.05), (cx + s * 0.42, cy + s * 0.3)]), fill="#ffffff"),
                S.circle(cx + s * 0.25, cy - s * 0.2, s * 0.08, fill="#ffffff")]
    if name in ("effect", "preset"):
        return [S.path(S.poly(S.star_pts(cx, cy, s * 0.5, s * 0.2, n=4, rot=0)), fill=col),
                S.path(S.poly(S.star_pts(cx + s * 0.35, cy - s * 0.35, s * 0.18, s * 0.07, n=4, rot=0)), fill=col)]
    if name == "pet":
        return [S.circle(cx, cy + s * 0.1, s * 0.35, fill=col),
                S.path(S.poly([(cx - s * 0.32, cy - s * 0.05), (cx - s * 0.3, cy - s * 0.5), (cx - s * 0.05, cy - s * 0.2)]),
                       fill=col),
                S.path(S.poly([(cx + s * 0.32, cy - s * 0.05), (cx + s * 0.3, cy - s * 0.5), (cx + s * 0.05, cy - s * 0.2)]),
                       fill=col)]
    if name == "save":
        return [S.path(S.heart_cmds(cx, cy, s * 0.5), fill=col)]
    if name == "costume":
        return [S.rect(cx - s * 0.45, cy - s * 0.45, s * 0.9, s * 0.9, s * 0.12, stroke=col, width=s * 0.1),
                S.path(S.poly([(cx - s * 0.45, cy - s * 0.1), (cx + s * 0.45, cy - s * 0.1)], closed=False), stroke=col,
                       width=s * 0.08), S.circle(cx, cy + s * 0.15, s * 0.07, fill=col)]
    if name == "contest":
        return [S.path(S.poly([(cx - s * 0.4, cy - s * 0.45), (cx + s * 0.4, cy - s * 0.45), (cx + s * 0.3, cy),
                               (cx + s * 0.1, cy + s * 0.1), (cx + s * 0.1, cy + s * 0.3), (cx + s * 0.3, cy + s * 0.45),
                               (cx - s * 0.3, cy + s * 0.45), (cx - s * 0.1, cy + s * 0.3), (cx - s * 0.1, cy + s * 0.1),
                               (cx - s * 0.3, cy)]), fill=col)]
    if name == "ranking":
        return [S.rect(cx - s * 0.5, cy, s * 0.3, s * 0.45, 3, fill=col), S.rect(cx - s * 0.15, cy - s * 0.4, s * 0.3,
                                                                              s * 0.85, 3, fill=col),
                S.rect(cx + s * 0.2, cy + s * 0.12, s * 0.3, s * 0.33, 3, fill=col)]
    if name == "camera":
        return [S.rect(cx - s * 0.5, cy - s * 0.3, s, s * 0.7, s * 0.14, fill=col),
                S.circle(cx, cy + s * 0.05, s * 0.22, fill="#ffffff"), S.circle(cx, cy + s * 0.05, s * 0.12, fill=col),
                S.rect(cx - s * 0.2, cy - s * 0.45, s * 0.4, s * 0.2, s * 0.05, fill=col)]
    if name == "job":
        return [S.rect(cx - s * 0.5, cy - s * 0.2, s, s * 0.65, s * 0.1, fill=col),
                S.rect(cx - s * 0.2, cy - s * 0.42, s * 0.4, s * 0.28, s * 0.08, stroke=col, width=s * 0.08)]
    if name == "town":
        return [S.path(S.poly([(cx - s * 0.5, cy - s * 0.05), (cx, cy - s * 0.5), (cx + s * 0.5, cy - s * 0.05)]), fill=col),
                S.rect(cx - s * 0.38, cy - s * 0.05, s * 0.76, s * 0.5, 2, fill=col),
                S.rect(cx - s * 0.1, cy + s * 0.15, s * 0.2, s * 0.3, 2, fill="#ffffff")]
    if name == "mail":
        return [S.rect(cx - s * 0.5, cy - s * 0.33, s, s * 0.66, s * 0.08, fill=col),
                S.path(S.poly([(cx - s * 0.45, cy - s * 0.28), (cx, cy + s * 0.05), (cx + s * 0.45, cy - s * 0.28)],
                              closed=False), stroke="#ffffff", width=s * 0.07)]
    if name == "option":
        sh = [S.circle(cx, cy, s * 0.34, fill=col)]
        for k in range(8):
            a = k * math.pi / 4
            sh.append(S.circle(cx + s * 0.38 * math.cos(a), cy + s * 0.38 * math.sin(a), s * 0.11, fill=col))
        return sh + [S.circle(cx, cy, s * 0.13, fill="#ffffff")]
    if name == "help":
        return [S.circle(cx, cy, s * 0.48, fill=col),
                S.path(S.smooth([(cx - s * 0.16, cy - s * 0.12), (cx, cy - s * 0.28), (cx + s * 0.16, cy - s * 0.12),
                                 (cx, cy + s * 0.08)], closed=False), stroke="#ffffff", width=s * 0.1),
                S.circle(cx, cy + s * 0.26, s * 0.06, fill="#ffffff")]
    if name == "video":
        return [S.rect(cx - s * 0.5, cy - s * 0.32, s, s * 0.64, s * 0.16, fill=col),
                S.path(S.poly([(cx - s * 0.12, cy - s * 0.18), (cx + s * 0.2, cy), (cx - s * 0.12, cy + s * 0.18)]),
                       fill="#ffffff")]
    if name == "reset":
        return [S.path(S.smooth([(cx + s * 0.35, cy - s * 0.25), (cx, cy - s * 0.42), (cx - s * 0.4, cy),
                                 (cx, cy + s * 0.42), (cx + s * 0.4, cy + s * 0.1)], closed=False), stroke=col,
                       width=s * 0.12),
                S.path(S.poly([(cx + s * 0.45, cy - s * 0.45), (cx + s * 0.45, cy - s * 0.1), (cx + s * 0.12, cy - s * 0.2)]),
                       fill=col)]
    if name == "back":
        return [S.path(S.poly([(cx + s * 0.3, cy - s * 0.42), (cx - s * 0.3, cy), (cx + s * 0.3, cy + s * 0.42)],
                              closed=False), stroke=col, width=s * 0.16)]
    return [S.circle(cx, cy, s * 0.4, fill=col)]


ICON_BUTTONS = ["save", "costume", "contest", "ranking", "camera", "job", "town", "mail", "option", "help",
                "preset", "video", "reset", "back"]


def write_all(d, items):
    SKIN_NAMES.clear()
    # category and sub-category tabs
    _w(d, "tab_back", [S.rect(3, 3, 90, 90, 22, fill="#ffffff", stroke=PINK_L, width=4)], 96, 96,
       "category tab background (the tab button's normal sprite)")
    _w(d, "tab_selected", [S.rect(3, 3, 90, 90, 22, fill=PINK_L, stroke=PINK_D, width=4)], 96, 96,
       "category tab, selected state")
    for c in C.CATEGORIES:
        svgout.write(os.path.join(d, f"tab_{c.key}.svg"), _glyph(c.key, 48, 48, 60, PINK_D), (0, 0, 96, 96))
    _w(d, "subtab_back", [S.rect(3, 3, 114, 50, 25, fill="#ffffff", stroke=MINT, width=3)], 120, 56,
       "sub-category tab background")
    _w(d, "subtab_selected", [S.rect(3, 3, 114, 50, 25, fill=MINT, stroke=MINT_D, width=3)], 120, 56,
       "sub-category tab, selected state")
    for s in C.SUBCATEGORIES:
        if s.cat == "hair":
            base, shade, shine = P.HAIR[s.key]
            g = [S.circle(60, 28, 17, fill=base, stroke=shade, width=3), S.circle(54, 22, 5, fill=shine)]
        else:
            g = _glyph(s.key, 60, 28, 36, MINT_D)
        svgout.write(os.path.join(d, f"subtab_{s.cat}_{s.key}.svg"), g, (0, 0, 120, 56))
    # panels and message box
    _w(d, "panel_frame", [S.rect(4, 8, 232, 228, 34, fill="#f3c6d6"),
                          S.rect(4, 4, 232, 226, 34, fill=CREAM, stroke=PINK, width=5),
                          S.rect(18, 18, 204, 198, 24, stroke=PINK_L, width=2)], 240, 240,
       "window panel (stretch the centre; corners radius 34)")
    _w(d, "panel_header", [S.rect(4, 4, 312, 64, 32, fill=PINK, grad=(PINK, PINK_D), stroke=PINK_D, width=3),
                           S.rect(30, 12, 260, 14, 7, fill="#ffffff", opacity=0.4)], 320, 72, "window title ribbon")
    _w(d, "msgbox_frame", [S.rect(6, 12, 468, 300, 36, fill="#e9b3c6"),
                           S.rect(6, 6, 468, 300, 36, fill="#ffffff", stroke=PINK, width=6),
                           S.path(S.heart_cmds(240, 30, 12), fill=PINK)], 480, 320, "message box frame")
    _w(d, "caption_plate", [S.rect(1, 1, 118, 26, 13, fill="#ffffff", stroke=PINK_L, width=2, opacity=0.92)], 120, 28,
       "backing plate of a caption over a picture (stretched to the caption)")
    _w(d, "talkbox", [S.path(S.smooth([(20.0, 20.0), (340.0, 20.0), (340.0, 120.0), (90.0, 120.0), (60.0, 150.0),
                                       (64.0, 120.0), (20.0, 120.0)], tension=0.3), fill="#ffffff", stroke=PINK,
                              width=4)], 360, 160, "companion's speech bubble")
    _w(d, "dim", [S.rect(0, 0, 16, 16, 0, fill="#3a2a40", opacity=0.55)], 16, 16, "screen dimmer behind pop-ups")
    # buttons
    _w(d, "btn_normal", _pill(220, 80, "#ffb6cc", PINK_D, "#c85078"), 220, 80, "main button")
    _w(d, "btn_pressed", _pill(220, 80, PINK_D, "#c85078", "#b04068", pressed=True), 220, 80, "main button, pressed")
    _w(d, "btn_disabled", _pill(220, 80, "#e4dde0", "#b9aeb3", "#9c9095"), 220, 80,
       "main button, disabled (its label greys too)")
    _w(d, "btn_sub_normal", _pill(220, 80, "#bff0dc", MINT_D, "#4a9a7e"), 220, 80, "second button (No, Cancel)")
    _w(d, "btn_sub_pressed", _pill(220, 80, MINT_D, "#4a9a7e", "#3f8a70", pressed=True), 220, 80,
       "second button, pressed")
    for pressed in (False, True):
        sh = [S.circle(36, 38 if not pressed else 40, 32, fill=PINK_D if pressed else PINK, stroke="#c85078", width=3)]
        for a, b in (((24, 26), (48, 50)), ((48, 26), (24, 50))):
            dy = 2 if pressed else 0
            sh.append(S.path(S.poly([(a[0], a[1] + dy), (b[0], b[1] + dy)], closed=False), stroke="#ffffff", width=7))
        _w(d, "btn_close_pressed" if pressed else "btn_close", sh, 72, 76,
           "close button" + (", pressed" if pressed else ""))
    for name in ICON_BUTTONS:
        for pressed in (False, True):
            bg = [S.circle(48, 50, 44, fill="#f3c6d6"),
                  S.circle(48, 46 + (4 if pressed else 0), 44, fill=PINK_L if pressed else "#ffffff", stroke=PINK,
                           width=4)]
            g = _glyph(name, 48, 46 + (4 if pressed else 0), 52, PINK_D)
            _w(d, f"btn_{name}" + ("_pressed" if pressed else ""), bg + g, 96, 96,
               f"round icon button: {name}" + (", pressed" if pressed else ""))
    # item slot
    _w(d, "slot_back", [S.rect(3, 3, 138, 138, 24, fill="#ffffff", stroke="#f3d0dc", width=4)], 144, 144,
       "item slot frame")
    _w(d, "slot_empty", [S.rect(3, 3, 138, 138, 24, fill="#fff5f8", stroke="#f3d0dc", width=4),
                         S.circle(72, 72, 30, stroke=PINK, width=6),
                         S.path(S.poly([(52.0, 92.0), (92.0, 52.0)], closed=False), stroke=PINK, width=6)], 144, 144,
       "take-off button (empty slot)")
    _w(d, "price_tag", [S.rect(2, 2, 116, 36, 18, fill="#ffffff", stroke=PINK, width=3)], 120, 40,
       "price label background")
    # marks
    _w(d, "mark_jewel", [S.path(S.poly([(8.0, 16.0), (18.0, 4.0), (38.0, 4.0), (48.0, 16.0), (28.0, 44.0)]),
                                fill="#7fd6ff", stroke="#3f8fc0", width=2.5),
                         S.path(S.poly([(8.0, 16.0), (48.0, 16.0)], closed=False), stroke="#3f8fc0", width=2),
                         S.path(S.poly([(20.0, 8.0), (26.0, 14.0)], closed=False), stroke="#ffffff", width=3)], 56, 48,
       "jewel mark (currency)")
    _w(d, "mark_video", [S.rect(2, 6, 52, 36, 10, fill="#ff8f6b", stroke="#d9603e", width=2.5),
                         S.path(S.poly([(22.0, 14.0), (36.0, 24.0), (22.0, 34.0)]), fill="#ffffff")], 56, 48,
       "video mark (unlock by watching)")
    _w(d, "mark_check", [S.circle(24, 24, 21, fill="#7fd6a8", stroke="#3f9a6e", width=3),
                         S.path(S.poly([(13.0, 24.0), (21.0, 32.0), (35.0, 16.0)], closed=False), stroke="#ffffff",
                                width=5)], 48, 48, "check mark (worn item)")
    _w(d, "mark_point", [S.path(S.poly(S.star_pts(20, 21, 18, 8)), fill="#ffd54a", stroke="#d9a73a", width=2)],
       40, 40, "style point star")
    _w(d, "lock_overlay", [S.rect(0, 0, 144, 144, 24, fill="#3a2a40", opacity=0.55),
                           S.rect(50, 64, 44, 36, 8, fill="#ffffff"),
                           S.path(S.smooth([(58.0, 66.0), (58.0, 48.0), (72.0, 40.0), (86.0, 48.0), (86.0, 66.0)],
                                           closed=False), stroke="#ffffff", width=6),
                           S.circle(72, 80, 5, fill="#3a2a40")], 144, 144, "lock overlay (locked job or item)")
    _w(d, "mark_lock", [S.circle(24, 24, 22, fill=PINK_D, stroke="#ffffff", width=3),
                        S.rect(14, 22, 20, 15, 4, fill="#ffffff"),
                        S.path(S.smooth([(17.0, 23.0), (17.0, 15.0), (24.0, 10.0), (31.0, 15.0), (31.0, 23.0)],
                                        closed=False), stroke="#ffffff", width=4),
                        S.circle(24, 29, 2.5, fill=PINK_D)], 48, 48, "slot lock, locked (kept by a random look)")
    _w(d, "mark_unlock", [S.circle(24, 24, 22, fill="#ffffff", stroke="#b9afbd", width=3),
                          S.rect(14, 22, 20, 15, 4, fill="#b9afbd"),
                          S.path(S.smooth([(17.0, 23.0), (17.0, 15.0), (24.0, 10.0), (31.0, 13.0)],
                                          closed=False), stroke="#b9afbd", width=4),
                          S.circle(24, 29, 2.5, fill="#ffffff")], 48, 48, "slot lock, open")
    # toggles and bars
    _w(d, "toggle_on", [S.rect(2, 2, 108, 52, 26, fill=MINT, stroke=MINT_D, width=3),
                        S.circle(84, 28, 20, fill="#ffffff", stroke=MINT_D, width=2)], 112, 56, "switch, on")
    _w(d, "toggle_off", [S.rect(2, 2, 108, 52, 26, fill="#e4dfe6", stroke="#b9afbd", width=3),
                         S.circle(28, 28, 20, fill="#ffffff", stroke="#b9afbd", width=2)], 112, 56, "switch, off")
    _w(d, "slider_track", [S.rect(2, 4, 316, 16, 8, fill="#f4e4ea", stroke="#e4c4d0", width=2)], 320, 24,
       "slider track")
    _w(d, "slider_fill", [S.rect(2, 4, 316, 16, 8, fill=PINK, grad=(PINK_L, PINK))], 320, 24, "slider fill")
    _w(d, "slider_thumb", [S.path(S.heart_cmds(22, 22, 17), fill=PINK_D, stroke="#ffffff", width=3)], 44, 44,
       "slider thumb (heart)")
    _w(d, "progress_back", [S.rect(2, 2, 316, 28, 14, fill="#f4e4ea", stroke="#e4c4d0", width=2)], 320, 32,
       "progress bar background")
    _w(d, "progress_fill", [S.rect(2, 2, 316, 28, 14, fill="#ffc35a", grad=("#ffe08a", "#ffb03a")),
                            S.rect(12, 6, 296, 6, 3, fill="#ffffff", opacity=0.5)], 320, 32, "progress bar fill")
    _w(d, "scroll_track", [S.rect(2, 2, 12, 316, 6, fill="#f4e4ea")], 16, 320, "scroll bar track")
    _w(d, "scroll_thumb", [S.rect(2, 2, 12, 76, 6, fill=PINK)], 16, 80, "scroll bar thumb")
    sp = []
    for k in range(8):
        a = k * math.pi / 4
        sp.append(S.circle(32 + 22 * math.cos(a), 32 + 22 * math.sin(a), 4 + k * 0.6, fill=PINK_D,
                           opacity=0.3 + k * 0.09))
    _w(d, "spinner", sp, 64, 64, "loading spinner (rotate it)")
    write_town(d)


def _periodic(x, terms):
    """A height at x that repeats every 640 pixels: sums of whole waves across a tile."""
    return sum(a * math.sin(2 * math.pi * k * x / 640.0 + ph) for a, k, ph in terms)


def _cloud(x, y, r):
    return [S.ellipse(x, y, 60 * r, 24 * r, fill="#ffffff", opacity=0.95),
            S.circle(x - 22 * r, y - 14 * r, 24 * r, fill="#ffffff", opacity=0.95),
            S.circle(x + 18 * r, y - 20 * r, 30 * r, fill="#ffffff", opacity=0.95)]


def write_town(d):
    """The town: tiles that repeat along the street (sky, ground), what stands on it, the
    shops, the edges of the walkable ground, the stick and the hint's arrows. A tile's left
    and right edges meet, so that any number of them side by side make one street."""
    hills = [(14.0, 1, 0.4), (9.0, 3, 1.3), (5.0, 5, 2.2)]
    for name, clouds in (("town_sky", ((130.0, 110.0, 1.0), (470.0, 70.0, 0.75), (360.0, 210.0, 0.55))),
                         ("town_sky2", ((220.0, 80.0, 0.85), (520.0, 170.0, 1.0), (90.0, 230.0, 0.5)))):
        sky = [S.rect(0, 0, 640, 420, 0, fill="#bfe6ff", grad=("#aedcff", "#eef8ff"))]
        for x, y, r in clouds:
            sky += _cloud(x, y, r)
        far = [(float(x), 352.0 - _periodic(x, hills)) for x in range(0, 641, 16)]
        sky.append(S.path(S.poly(far + [(640.0, 420.0), (0.0, 420.0)]), fill="#cfe9d6"))
        near = [(float(x), 392.0 - 0.6 * _periodic(x + 200, hills)) for x in range(0, 641, 16)]
        sky.append(S.path(S.poly(near + [(640.0, 420.0), (0.0, 420.0)]), fill="#b4dfc0"))
        _w(d, name, sky, 640, 420, "town sky tile (repeats along the street; the two alternate)")
    # Ground, top to bottom: the pavement before the shops, the plaza, the road, the verge.
    g = [S.rect(0, 0, 640, 540, 0, fill="#efe3d3")]
    for x in range(0, 640, 80):
        g.append(S.rect(x, 0, 2, 68, 0, fill="#dccbb6"))
    g.append(S.rect(0, 68, 640, 6, 0, fill="#d8c4ab"))
    g.append(S.rect(0, 74, 640, 176, 0, fill="#f6ead6"))
    for row, y in enumerate(range(84, 244, 32)):
        off = 0 if row % 2 == 0 else 32
        for x in range(-32 + off, 640, 64):
            g.append(S.rect(x + 4, y, 56, 24, 10, fill="#efdfc6"))
    g.append(S.rect(0, 250, 640, 8, 0, fill="#d9cbe0"))
    g.append(S.rect(0, 258, 640, 112, 0, fill="#e3dcec"))
    for x in range(16, 640, 80):
        g.append(S.rect(x, 310, 48, 8, 4, fill="#ffffff", opacity=0.9))
    g.append(S.rect(0, 370, 640, 8, 0, fill="#d9cbe0"))
    g.append(S.rect(0, 378, 640, 162, 0, fill="#bfe8b8", grad=("#c8edc1", "#a6dca0")))
    for k, x in enumerate(range(40, 640, 80)):
        y = 420.0 + (k % 3) * 26
        col = ("#ff9fbd", "#ffd36e", "#b9a4ff")[k % 3]
        g += [S.circle(x + dx, y + dy, 6, fill=col) for dx, dy in ((0, 0), (10, 4), (-8, 6))]
        g.append(S.circle(x + 1, y + 3, 3, fill="#ffffff"))
    _w(d, "town_ground", g, 640, 540, "town ground tile: pavement, plaza, road and verge (repeats along the street)")
    # The ends of the walkable ground: a hedge with a fence before it.
    e = []
    for cx, cy, r in ((100.0, 60.0, 60.0), (50.0, 120.0, 55.0), (150.0, 120.0, 55.0), (100.0, 170.0, 62.0),
                      (45.0, 240.0, 52.0), (155.0, 240.0, 52.0), (100.0, 290.0, 60.0), (60.0, 350.0, 56.0),
                      (145.0, 355.0, 54.0)):
        e.append(S.circle(cx, cy, r, fill="#7fc98b", stroke="#5fae6e", width=3))
    for cx, cy in ((70.0, 90.0), (130.0, 200.0), (80.0, 300.0), (140.0, 330.0)):
        e.append(S.circle(cx, cy, 7, fill="#ff9fbd"))
    for x in range(14, 200, 34):
        e.append(S.path(S.poly([(x, 420.0), (x, 330.0), (x + 10, 318.0), (x + 20, 330.0), (x + 20, 420.0)]),
                        fill="#ffffff", stroke=INK, width=2))
    e.append(S.rect(4, 350, 192, 12, 4, fill="#ffffff", stroke=INK, width=2))
    e.append(S.rect(4, 390, 192, 12, 4, fill="#ffffff", stroke=INK, width=2))
    _w(d, "town_edge", e, 200, 420, "hedge and fence at each end of the town's street")
    t = [S.rect(75, 140, 20, 88, 6, fill="#b98a66", stroke="#8a6450", width=2),
         S.circle(85, 80, 66, fill="#8fd19a", stroke="#62ad70", width=3),
         S.circle(50, 110, 36, fill="#9fdaa8"), S.circle(120, 104, 40, fill="#9fdaa8"),
         S.circle(70, 60, 10, fill="#ffb3c8"), S.circle(110, 84, 9, fill="#ffb3c8"),
         S.circle(60, 120, 8, fill="#ffb3c8")]
    _w(d, "town_tree", t, 170, 230, "tree on the town's pavement")
    lamp = [S.rect(16, 30, 8, 146, 3, fill="#8a6474"), S.rect(8, 168, 24, 10, 4, fill="#8a6474"),
            S.rect(6, 8, 28, 28, 10, fill="#fff3b0", stroke="#8a6474", width=3),
            S.path(S.poly([(4.0, 10.0), (20.0, 0.0), (36.0, 10.0)]), fill="#8a6474")]
    _w(d, "town_lamp", lamp, 40, 180, "street lamp")
    bench = [S.rect(6, 10, 108, 12, 5, fill="#e3a67a", stroke="#a9714f", width=2),
             S.rect(6, 28, 108, 12, 5, fill="#e3a67a", stroke="#a9714f", width=2),
             S.rect(14, 38, 8, 22, 2, fill="#8a6474"), S.rect(98, 38, 8, 22, 2, fill="#8a6474")]
    _w(d, "town_bench", bench, 120, 60, "bench on the town's pavement")
    f = [S.ellipse(110, 150, 104, 26, fill="#b7dcf5", stroke="#7fb8e3", width=4),
         S.rect(10, 122, 200, 30, 12, fill="#f4efe9", stroke=INK, width=3),
         S.rect(96, 60, 28, 66, 8, fill="#f4efe9", stroke=INK, width=3),
         S.ellipse(110, 60, 44, 12, fill="#f4efe9", stroke=INK, width=3)]
    for dx in (-30.0, 0.0, 30.0):
        f.append(S.path(S.smooth([(110.0, 52.0), (110.0 + dx * 0.6, 10.0), (110.0 + dx, 40.0), (110.0 + dx * 1.1, 118.0)],
                                 closed=False), stroke="#8fcdf2", width=5))
    _w(d, "town_fountain", f, 220, 180, "fountain on the town's square")
    roofs = {1: "#f07a9b", 2: "#a894da", 3: "#7fb8e3"}
    for n, col in roofs.items():
        b = [S.rect(20, 90, 200, 150, 10, fill="#fff8ee", stroke=INK, width=3),
             S.path(S.poly([(6.0, 100.0), (120.0, 20.0), (234.0, 100.0)]), fill=col, stroke=S.darker(col, 0.3), width=3),
             S.rect(92, 160, 56, 80, 10, fill=S.lighter(col, 0.4), stroke=INK, width=3),
             S.rect(36, 130, 44, 40, 6, fill="#dff1ff", stroke=INK, width=2.5),
             S.rect(160, 130, 44, 40, 6, fill="#dff1ff", stroke=INK, width=2.5)]
        for x in range(24, 220, 28):
            b.append(S.path(S.poly([(x, 96.0), (x + 28, 96.0), (x + 14, 116.0)]), fill=col if (x // 28) % 2 else "#ffffff"))
        _w(d, f"town_store{n}", b, 240, 250, f"town building of store {n}")
    _w(d, "stick_base", [S.circle(80, 80, 76, fill="#ffffff", opacity=0.5, stroke=PINK, width=4)], 160, 160,
       "on-screen stick base")
    _w(d, "stick_knob", [S.circle(36, 36, 32, fill=PINK, stroke="#ffffff", width=4)], 72, 72, "on-screen stick knob")
    _w(d, "avatar_shadow", [S.ellipse(60, 16, 56, 12, fill="#000000", opacity=0.15)], 120, 32,
       "shadow under a town avatar")
    down = [(16.0, 4.0), (40.0, 4.0), (40.0, 32.0), (54.0, 32.0), (28.0, 62.0), (2.0, 32.0), (16.0, 32.0)]
    _w(d, "hint_arrow_down", [S.path(S.poly(down), fill=PINK_D, stroke="#ffffff", width=4)], 56, 64,
       "the town hint's arrow over a shop's door")
    side = [(y, x) for x, y in down]
    _w(d, "hint_arrow_side", [S.path(S.poly(side), fill=PINK_D, stroke="#ffffff", width=4)], 64, 56,
       "the town hint's arrow at the screen's edge, pointing right (mirrored for left)")
