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
    # town
    town = [S.rect(0, 0, 640, 960, 0, fill="#bfe6ff", grad=("#bfe6ff", "#eaf7ff")),
            S.rect(0, 520, 640, 440, 0, fill="#bfe8b8", grad=("#c6ecc0", "#9fd99a")),
            S.path(S.smooth([(240.0, 960.0), (290.0, 700.0), (320.0, 520.0), (350.0, 700.0), (400.0, 960.0)]),
                   fill="#f2e2c4")]
    for x, y, r in ((100.0, 120.0, 1.0), (480.0, 90.0, 0.8)):
        town += [S.ellipse(x, y, 60 * r, 26 * r, fill="#ffffff"), S.circle(x - 20 * r, y - 14 * r, 26 * r, fill="#ffffff"),
                 S.circle(x + 20 * r, y - 18 * r, 30 * r, fill="#ffffff")]
    _w(d, "town_bg", town, 640, 960, "town square background")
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
