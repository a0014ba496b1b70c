"""Title and tutorial pictures (PNG, with Korean and English text set in Nanum fonts)."""

import os

from PIL import ImageDraw, ImageFont

import raster
import scenes
import shapes as S
import skin

FONT_DIR = "/usr/share/fonts/truetype/nanum"
ROUND_B = os.path.join(FONT_DIR, "NanumSquareRoundB.ttf")
ROUND_R = os.path.join(FONT_DIR, "NanumSquareRoundR.ttf")

TITLE_LOOK = [("hair", "Strawberry Twin Tails"), ("dress", "Pink Stage Dress"), ("shoes", "Rose Heels"),
              ("socks", "White Ankle Socks"), ("hairacc", "Pink Ribbon Bow"), ("makeup", "Stage Makeup"),
              ("hand", "Silver Microphone"), ("earring", "Gold Star Earrings"), ("effect", "Twinkle")]

TEXT = {
    "kor": {
        "title": "스타일리스트", "sub": "나만의 코디를 완성해 봐!", "help": "코디 가이드",
        "steps": ["위쪽 탭에서 종류를 골라요", "아이템을 누르면 바로 입어 봐요",
                  "보석으로 사거나 영상을 보고 열어요", "코디를 저장하고 콘테스트에 나가요",
                  "알바로 보석을 모아요"],
    },
    "eng": {
        "title": "Stylist", "sub": "Dress up your very own look!", "help": "Styling Guide",
        "steps": ["Pick a category from the tabs", "Tap an item to try it on",
                  "Buy with jewels or unlock with a video", "Save your look and enter the contest",
                  "Earn jewels with part-time jobs"],
    },
}
STEP_ICONS = ["dress", "top", "video", "contest", "job"]


def _font(path, size):
    return ImageFont.truetype(path, size)


def _centered(d, y, text, font, fill, stroke=None, sw=0):
    w = d.textlength(text, font=font)
    d.text(((640 - w) / 2, y), text, font=font, fill=fill, stroke_width=sw, stroke_fill=stroke)


def _outfit(items, looks, body, look):
    by = {(it.cat, it.name): it.index for it in items}
    layers = list(body)
    for key in look:
        layers += looks[by[key]]
    return [s for _n, _o, sh in sorted(layers, key=lambda l: l[1]) for s in sh]


def title(path, lang, items, looks, body):
    t = TEXT[lang]
    bg = next(it for it in items if it.index == 853)
    c = raster.Canvas(640, 960)
    c.draw(scenes.background(bg))
    c.draw([S.rect(0, 0, 640, 960, 0, fill="#ffffff", opacity=0.25)])
    c.draw(_outfit(items, looks, body, TITLE_LOOK), dx=92, dy=250, scale=0.74)
    img = c.image()
    d = ImageDraw.Draw(img)
    size = 84 if lang == "kor" else 104
    _centered(d, 70, t["title"], _font(ROUND_B, size), "#ffffff", "#e0678f", 10)
    _centered(d, 70 + size + 24, t["sub"], _font(ROUND_B, 34), "#8a4a66", "#ffffff", 6)
    img.save(path, optimize=True)


def tutorial(path, lang):
    t = TEXT[lang]
    c = raster.Canvas(640, 960)
    c.draw([S.rect(0, 0, 640, 960, 0, fill="#fff4f8", grad=("#fff4f8", "#ffe6ef"))])
    for k in range(len(t["steps"])):
        y = 200 + k * 140
        c.draw([S.rect(40, y, 560, 116, 28, fill="#ffffff", stroke="#ffb6cc", width=4),
                S.circle(110, y + 58, 40, fill="#ffe3ec")])
        c.draw(skin._glyph(STEP_ICONS[k], 110, y + 58, 50, "#e0678f"))
    img = c.image()
    d = ImageDraw.Draw(img)
    _centered(d, 70, t["help"], _font(ROUND_B, 64), "#ffffff", "#e0678f", 8)
    f_num = _font(ROUND_B, 30)
    for k, text in enumerate(t["steps"]):
        y = 200 + k * 140
        d.text((166, y + 22), f"{k + 1}", font=f_num, fill="#e0678f")
        size = 30
        while size > 16 and d.textlength(text, font=_font(ROUND_B, size)) > 410:
            size -= 1
        d.text((166, y + 60), text, font=_font(ROUND_B, size), fill="#6a4458")
    img.save(path, optimize=True)


def write_all(sprites_dir, items, looks, body):
    for lang in ("kor", "eng"):
        title(os.path.join(sprites_dir, f"title_{lang}.png"), lang, items, looks, body)
        tutorial(os.path.join(sprites_dir, f"tutorial_{lang}.png"), lang)
