"""The game's catalogue: categories, sub-categories, items, jobs, sounds, stores, presets.

Everything here is plain data plus a deterministic builder. The art modules read the
same records (style, colour, pattern) to draw each item, so the tables and the pictures
can never drift apart.
"""

from dataclasses import dataclass, field

import palette as P

# --- categories -------------------------------------------------------------------------
# m_Index is the costume slot. m_CategoryIndex equals m_Index: the preset preview maps an
# item's Category straight to a slot and the stores list categories by m_Index, so keeping
# the two numbers equal makes every screen agree.


@dataclass
class Category:
    index: int
    key: str
    name: str
    show: int = 1


CATEGORIES = [
    Category(0, "body", "Body", show=0),
    Category(1, "makeup", "Makeup"),
    Category(2, "hair", "Hair"),
    Category(3, "top", "Tops"),
    Category(4, "bottom", "Bottoms"),
    Category(5, "dress", "Dresses"),
    Category(6, "outer", "Outerwear"),
    Category(7, "socks", "Socks"),
    Category(8, "shoes", "Shoes"),
    Category(9, "bag", "Bags"),
    Category(10, "necklace", "Necklaces"),
    Category(11, "earring", "Earrings"),
    Category(12, "hat", "Hats"),
    Category(13, "glasses", "Glasses"),
    Category(14, "hairacc", "Hair Accessories"),
    Category(15, "hand", "Hand Items"),
    Category(16, "wings", "Wings"),
    Category(17, "bg", "Backgrounds"),
    Category(18, "effect", "Effects"),
    Category(19, "pet", "Pets"),
]
CAT_BY_KEY = {c.key: c for c in CATEGORIES}


@dataclass
class SubCategory:
    index: int
    cat: str
    key: str
    name: str
    show: int = 1


HAIR_COLOURS = ["brown", "black", "blonde", "pink", "lilac"]

SUBCATEGORIES = [
    SubCategory(1, "hair", "brown", "Chocolate"),
    SubCategory(2, "hair", "black", "Ink"),
    SubCategory(3, "hair", "blonde", "Honey"),
    SubCategory(4, "hair", "pink", "Strawberry"),
    SubCategory(5, "hair", "lilac", "Lilac"),
    SubCategory(6, "top", "tee", "Tees"),
    SubCategory(7, "top", "blouse", "Blouses"),
    SubCategory(8, "top", "knit", "Knits"),
    SubCategory(9, "bottom", "skirt", "Skirts"),
    SubCategory(10, "bottom", "pants", "Pants"),
    SubCategory(11, "dress", "daily", "Daily"),
    SubCategory(12, "dress", "party", "Party"),
]
SUB_BY_KEY = {(s.cat, s.key): s for s in SUBCATEGORIES}

# --- items ------------------------------------------------------------------------------


@dataclass
class Item:
    index: int
    cat: str
    style: str
    colour: str
    name: str
    buy_type: int = 1
    show: int = 1
    price: int = 0
    point: int = 0
    sub: int = 0
    store: int = 0
    pattern: str = ""
    accent: str = ""
    show_arm: int = 1
    unlock_point: int = 0

    @property
    def res(self):
        parts = [self.cat, self.style, self.colour] + ([self.pattern] if self.pattern else [])
        return "_".join(parts)

    @property
    def icon(self):
        return "icon_" + self.res


# Prices step through a few ladders so the shop reads as curated, not random.
_PRICE_LADDER = {
    "makeup": (20, 45), "hair": (60, 140), "top": (30, 90), "bottom": (30, 90),
    "dress": (120, 320), "outer": (90, 220), "socks": (10, 35), "shoes": (40, 120),
    "bag": (40, 130), "necklace": (25, 90), "earring": (20, 70), "hat": (40, 110),
    "glasses": (30, 80), "hairacc": (25, 90), "hand": (30, 100), "wings": (200, 420),
    "bg": (80, 200), "effect": (150, 300), "pet": (180, 360),
}


class _Builder:
    def __init__(self):
        self.items = []
        self.next_in_cat = {}
        self.used = set()

    def add(self, cat, style, colour, name, buy_type=1, *, index=None, show=1, price=None,
            point=None, sub_key=None, store=0, pattern="", accent=""):
        c = CAT_BY_KEY[cat]
        if index is None:
            k = self.next_in_cat.get(cat, 0)
            while c.index * 50 + k in self.used or (cat == "bg" and c.index * 50 + k == 853):
                k += 1
            index = c.index * 50 + k
            self.next_in_cat[cat] = k + 1
        assert index not in self.used, index
        self.used.add(index)
        lo, hi = _PRICE_LADDER.get(cat, (0, 0))
        n = len([i for i in self.items if i.cat == cat])
        if price is None:
            if buy_type == 1:
                steps = 5
                price = lo + (hi - lo) * ((n * 3) % steps) // (steps - 1)
                price = int(round(price / 5.0) * 5)
            else:
                price = 0
        if point is None:
            if buy_type in (0,) or buy_type >= 100:
                point = 2 + n % 3
            elif buy_type == 1:
                point = max(5, price // 4)
            elif buy_type == 2:
                point = 60
            elif buy_type == 3:
                point = 80
            else:
                point = 25
        sub = SUB_BY_KEY[(cat, sub_key)].index if sub_key else 0
        it = Item(index, cat, style, colour, name, buy_type, show, price, point, sub, store,
                  pattern, accent)
        self.items.append(it)
        return it


def _buy_cycle(i, cycle):
    return cycle[i % len(cycle)]


def build_items():
    b = _Builder()
    # Body: always worn, never listed.
    b.add("body", "base", "peach", "Heroine", 100, index=0, show=0, point=0)

    # Makeup overlays on the heroine's own face.
    makeup = [
        ("blush", "pink", "Peach Blush"), ("blush", "coral", "Coral Glow"),
        ("lips", "rose", "Rose Tint"), ("lips", "red", "Cherry Lip"),
        ("liner", "brown", "Soft Liner"), ("liner", "black", "Cat Wing"),
        ("shadow", "lilac", "Lilac Shadow"), ("shadow", "gold", "Gold Shimmer"),
        ("freckles", "brown", "Sun Freckles"), ("heart", "pink", "Heart Sticker"),
        ("star", "gold", "Star Sticker"), ("glitter", "sky", "Tear Glitter"),
        ("idol", "rose", "Stage Makeup"), ("tear", "sky", "Teardrop Gem"),
    ]
    for i, (s, c, n) in enumerate(makeup):
        b.add("makeup", s, c, n, _buy_cycle(i, [0, 1, 0, 1, 1, 4, 1, 1, 0, 1, 1, 4, 1, 1]))

    # Hair: six cuts in five colours, one sub-tab per colour.
    cuts = [("long", "Long Straight"), ("twin", "Twin Tails"), ("bob", "Bob"),
            ("pony", "High Ponytail"), ("wave", "Soft Waves"), ("bun", "Space Buns")]
    colour_names = {"brown": "Chocolate", "black": "Ink", "blonde": "Honey",
                    "pink": "Strawberry", "lilac": "Lilac"}
    for ci, col in enumerate(HAIR_COLOURS):
        for si, (s, n) in enumerate(cuts):
            bt = 0 if (ci == 0 and si in (0, 2)) or (ci == 1 and si == 2) else 1
            if (ci, si) in ((3, 1), (4, 5)):
                bt = 4
            b.add("hair", s, col, f"{colour_names[col]} {n}", bt, sub_key=col)

    # Tops: three cuts with colours and prints.
    tees = [("white", ""), ("pink", ""), ("sky", "stripe"), ("lemon", ""), ("mint", "dot"),
            ("navy", "star"), ("lilac", "heart"), ("black", "")]
    for i, (c, p) in enumerate(tees):
        b.add("top", "tee", c, f"{P.NAMES[c]} Tee" + (f" ({p})" if p else ""),
              [0, 1, 1, 0, 1, 1, 4, 1][i], sub_key="tee", pattern=p)
    blouses = [("white", ""), ("blush", ""), ("sky", ""), ("cream", "dot"), ("lavender", ""),
               ("mint", "check")]
    for i, (c, p) in enumerate(blouses):
        b.add("top", "blouse", c, f"{P.NAMES[c]} Puff Blouse", [0, 1, 1, 1, 1, 3][i],
              sub_key="blouse", pattern=p)
    for i, (c, p) in enumerate([("navy", ""), ("red", "")]):
        b.add("top", "sailor", c, f"{P.NAMES[c]} Sailor Top", 1, sub_key="blouse", pattern=p)
    knits = [("cream", ""), ("camel", ""), ("pink", "cable"), ("sky", "cable"), ("green", ""),
             ("grey", "heart")]
    for i, (c, p) in enumerate(knits):
        b.add("top", "knit", c, f"{P.NAMES[c]} Knit", [0, 1, 1, 1, 4, 1][i], sub_key="knit",
              pattern=p)
    for i, (c, p) in enumerate([("white", ""), ("lemon", "stripe")]):
        b.add("top", "crop", c, f"{P.NAMES[c]} Crop Top", 1, sub_key="tee", pattern=p)

    # Bottoms: skirts and pants.
    skirts = [("mini", "navy", ""), ("mini", "pink", "check"), ("pleat", "grey", ""),
              ("pleat", "red", "check"), ("flare", "cream", ""), ("flare", "sky", "dot"),
              ("mini", "denim", ""), ("pleat", "black", ""), ("flare", "lavender", "")]
    nm = {"mini": "A-line Mini", "pleat": "Pleated Skirt", "flare": "Long Flare Skirt"}
    for i, (s, c, p) in enumerate(skirts):
        b.add("bottom", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 0, 1, 1, 4, 1, 1, 1][i],
              sub_key="skirt", pattern=p)
    pants = [("jeans", "denim", ""), ("jeans", "black", ""), ("shorts", "denim", ""),
             ("shorts", "cream", ""), ("wide", "camel", ""), ("wide", "white", ""),
             ("wide", "navy", "stripe"), ("shorts", "pink", "dot")]
    nm = {"jeans": "Skinny Jeans", "shorts": "Shorts", "wide": "Wide Trousers"}
    for i, (s, c, p) in enumerate(pants):
        b.add("bottom", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 0, 1, 1, 1, 4, 1][i],
              sub_key="pants", pattern=p)

    # Dresses.
    daily = [("sun", "lemon", "dot"), ("sun", "mint", ""), ("sun", "white", "flower"),
             ("shirt", "sky", "stripe"), ("shirt", "camel", ""), ("pinafore", "denim", ""),
             ("pinafore", "pink", "check"), ("sun", "blush", "heart")]
    nm = {"sun": "Sundress", "shirt": "Shirt Dress", "pinafore": "Pinafore"}
    for i, (s, c, p) in enumerate(daily):
        b.add("dress", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 1, 0, 4, 1][i],
              sub_key="daily", pattern=p)
    party = [("gown", "rose", ""), ("gown", "sky", "sparkle"), ("gown", "lavender", ""),
             ("idol", "pink", ""), ("idol", "mint", ""), ("idol", "white", "sparkle"),
             ("cocktail", "black", ""), ("cocktail", "red", ""), ("cocktail", "gold", "sparkle")]
    nm = {"gown": "Ball Gown", "idol": "Stage Dress", "cocktail": "Cocktail Dress"}
    for i, (s, c, p) in enumerate(party):
        b.add("dress", s, c, f"{P.NAMES[c]} {nm[s]}", [1, 1, 4, 1, 1, 3, 1, 1, 1][i],
              sub_key="party", pattern=p)

    outer = [("cardigan", "cream"), ("cardigan", "pink"), ("jacket", "denim"),
             ("jacket", "black"), ("coat", "camel"), ("coat", "navy"), ("cape", "red"),
             ("cape", "lavender"), ("cardigan", "mint"), ("coat", "white")]
    nm = {"cardigan": "Cardigan", "jacket": "Jacket", "coat": "Long Coat", "cape": "Cape"}
    for i, (s, c) in enumerate(outer):
        b.add("outer", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 1, 1, 1, 4, 1, 3][i])

    socks = [("ankle", "white", ""), ("ankle", "pink", "dot"), ("knee", "white", ""),
             ("knee", "navy", "stripe"), ("knee", "black", ""), ("tights", "black", ""),
             ("tights", "blush", ""), ("knee", "lilac", "heart"), ("ankle", "lemon", "stripe")]
    nm = {"ankle": "Ankle Socks", "knee": "Knee Socks", "tights": "Tights"}
    for i, (s, c, p) in enumerate(socks):
        b.add("socks", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 0, 1, 1, 1, 1, 4, 1][i], pattern=p)

    shoes = [("sneaker", "white"), ("sneaker", "pink"), ("mary", "black"), ("mary", "red"),
             ("boots", "camel"), ("boots", "black"), ("heels", "rose"), ("heels", "gold"),
             ("sandal", "cream"), ("sneaker", "sky"), ("mary", "lavender")]
    nm = {"sneaker": "Sneakers", "mary": "Mary Janes", "boots": "Boots", "heels": "Heels",
          "sandal": "Sandals"}
    for i, (s, c) in enumerate(shoes):
        b.add("shoes", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 0, 1, 1, 1, 1, 3, 1, 4, 1][i])

    bags = [("shoulder", "camel"), ("shoulder", "black"), ("tote", "cream"), ("tote", "sky"),
            ("heart", "pink"), ("heart", "red"), ("star", "gold"), ("shoulder", "lavender")]
    nm = {"shoulder": "Shoulder Bag", "tote": "Tote", "heart": "Heart Purse", "star": "Star Clutch"}
    for i, (s, c) in enumerate(bags):
        b.add("bag", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 1, 1, 4, 1][i])

    necklaces = [("choker", "black"), ("choker", "pink"), ("pendant", "gold"), ("pendant", "silver"),
                 ("pearl", "white"), ("ribbon", "red"), ("ribbon", "navy")]
    nm = {"choker": "Choker", "pendant": "Heart Pendant", "pearl": "Pearls", "ribbon": "Ribbon Tie"}
    for i, (s, c) in enumerate(necklaces):
        b.add("necklace", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 1, 0, 1][i])

    earrings = [("stud", "gold"), ("stud", "silver"), ("hoop", "gold"), ("drop", "sky"),
                ("drop", "rose"), ("star", "gold"), ("heart", "pink")]
    nm = {"stud": "Studs", "hoop": "Hoops", "drop": "Drop Earrings", "star": "Star Earrings",
          "heart": "Heart Earrings"}
    for i, (s, c) in enumerate(earrings):
        b.add("earring", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 1, 4, 1][i])

    hats = [("beret", "red"), ("beret", "navy"), ("cap", "white"), ("cap", "pink"),
            ("straw", "cream"), ("beanie", "mint"), ("beanie", "grey"), ("witch", "black"),
            ("straw", "lemon")]
    nm = {"beret": "Beret", "cap": "Cap", "straw": "Straw Hat", "beanie": "Beanie",
          "witch": "Witch Hat"}
    for i, (s, c) in enumerate(hats):
        b.add("hat", s, c, f"{P.NAMES[c]} {nm[s]}", [1, 1, 0, 1, 1, 1, 1, 4, 1][i])

    glasses = [("round", "gold"), ("round", "black"), ("cat", "rose"), ("heart", "pink"),
               ("star", "lemon"), ("sun", "black")]
    nm = {"round": "Round Glasses", "cat": "Cat-eye Frames", "heart": "Heart Shades",
          "star": "Star Shades", "sun": "Sunglasses"}
    for i, (s, c) in enumerate(glasses):
        b.add("glasses", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 4, 1][i])

    hairacc = [("bow", "pink"), ("bow", "red"), ("bow", "navy"), ("clip", "gold"),
               ("tiara", "silver"), ("catears", "black"), ("bunny", "white"), ("flower", "rose"),
               ("clip", "mint")]
    nm = {"bow": "Ribbon Bow", "clip": "Hair Clips", "tiara": "Tiara", "catears": "Cat Ears",
          "bunny": "Bunny Ears", "flower": "Flower Pin"}
    for i, (s, c) in enumerate(hairacc):
        b.add("hairacc", s, c, f"{P.NAMES[c]} {nm[s]}", [0, 1, 1, 1, 3, 1, 4, 1, 1][i])

    hand = [("icecream", "pink"), ("balloon", "red"), ("balloon", "sky"), ("mic", "silver"),
            ("teddy", "camel"), ("lollipop", "rose"), ("phone", "lilac"), ("fan", "mint")]
    nm = {"icecream": "Ice Cream", "balloon": "Balloon", "mic": "Microphone", "teddy": "Teddy",
          "lollipop": "Lollipop", "phone": "Phone", "fan": "Paper Fan"}
    for i, (s, c) in enumerate(hand):
        b.add("hand", s, c, f"{P.NAMES[c]} {nm[s]}", [1, 0, 1, 1, 1, 4, 1, 1][i])

    wings = [("angel", "white"), ("fairy", "sky"), ("devil", "black"), ("butterfly", "pink"),
             ("fairy", "lemon")]
    nm = {"angel": "Angel Wings", "fairy": "Fairy Wings", "devil": "Little Devil Wings",
          "butterfly": "Butterfly Wings"}
    for i, (s, c) in enumerate(wings):
        b.add("wings", s, c, f"{P.NAMES[c]} {nm[s]}", [1, 1, 4, 1, 1][i])

    # Backgrounds: 853 is the default room, listed first.
    b.add("bg", "room", "pastel", "My Room", 0, index=853)
    bgs = [("street", "day", "Shopping Street"), ("park", "spring", "Cherry Park"),
           ("beach", "summer", "Seaside"), ("stage", "night", "Concert Stage"),
           ("cafe", "warm", "Corner Cafe"), ("castle", "dream", "Dream Castle"),
           ("night", "city", "City Night"), ("snow", "winter", "Snowy Hill"),
           ("classroom", "day", "Classroom"), ("runway", "gold", "Runway")]
    for i, (s, c, n) in enumerate(bgs):
        b.add("bg", s, c, n, [0, 1, 1, 1, 1, 4, 1, 1, 0, 1][i])

    effects = [("sparkle", "gold", "Twinkle"), ("hearts", "pink", "Love Hearts"),
               ("bubbles", "sky", "Bubbles"), ("petals", "blush", "Cherry Petals"),
               ("notes", "lilac", "Music Notes"), ("snow", "white", "Snowfall"),
               ("confetti", "rainbow", "Confetti")]
    for i, (s, c, n) in enumerate(effects):
        b.add("effect", s, c, n, [1, 1, 1, 4, 1, 1, 3][i])

    pets = [("kitten", "cream", "Kitten"), ("puppy", "camel", "Puppy"),
            ("bunny", "white", "Bunny"), ("chick", "lemon", "Chick"),
            ("kitten", "grey", "Grey Kitten")]
    for i, (s, c, n) in enumerate(pets):
        b.add("pet", s, c, n, [1, 1, 4, 1, 1][i])

    # Second-season colourways: the same cuts in new colours and prints.
    for i, (cat, s, c, p, sub) in enumerate(SEASON_TWO):
        label = SEASON_NAMES.get((cat, s), s.capitalize())
        print_name = f"{p.capitalize()} " if p else ""
        b.add(cat, s, c, f"{P.NAMES[c]} {print_name}{label}", [1, 1, 4, 1, 0, 1][i % 6],
              sub_key=sub, pattern=p)

    # Job rewards (buy type 2): one signature item per job.
    for cat, s, c, n, sub in JOB_REWARD_ITEMS:
        b.add(cat, s, c, n, 2, sub_key=sub)

    # Town-store exclusives (buy type 1, sold in one store each).
    for store, cat, s, c, n, sub, p in STORE_ITEMS:
        b.add(cat, s, c, n, 1, sub_key=sub, store=store, pattern=p)

    # Retired and event pieces: hidden from every list, still wearable when owned.
    for cat, s, c, n, bt in HIDDEN_ITEMS:
        b.add(cat, s, c, n, bt, show=0)

    # Starter kit: owned from the start through the 100+ buy types.
    for cat, s, c, n, sub, bt in STARTER_ITEMS:
        b.add(cat, s, c, n, bt, sub_key=sub)

    b.items.sort(key=lambda it: (CAT_BY_KEY[it.cat].index, it.index != 853, it.index))
    return b.items


SEASON_TWO = [
    ("top", "tee", "coral", "", "tee"), ("top", "tee", "green", "stripe", "tee"),
    ("top", "tee", "rose", "heart", "tee"), ("top", "crop", "sky", "", "tee"),
    ("top", "blouse", "lemon", "", "blouse"), ("top", "sailor", "white", "", "blouse"),
    ("top", "knit", "lavender", "", "knit"), ("top", "knit", "red", "cable", "knit"),
    ("bottom", "mini", "lemon", "", "skirt"), ("bottom", "pleat", "navy", "check", "skirt"),
    ("bottom", "flare", "mint", "flower", "skirt"), ("bottom", "jeans", "sky", "", "pants"),
    ("bottom", "wide", "lavender", "", "pants"),
    ("dress", "sun", "coral", "flower", "daily"), ("dress", "shirt", "white", "", "daily"),
    ("dress", "pinafore", "navy", "", "daily"), ("dress", "gown", "mint", "", "party"),
    ("dress", "idol", "sky", "sparkle", "party"), ("dress", "cocktail", "lavender", "", "party"),
    ("outer", "cardigan", "lemon", "", None), ("outer", "jacket", "pink", "", None),
    ("outer", "coat", "grey", "check", None), ("outer", "cape", "navy", "", None),
    ("shoes", "boots", "pink", "", None), ("shoes", "sandal", "gold", "", None),
    ("shoes", "heels", "black", "", None),
    ("bag", "tote", "pink", "stripe", None), ("bag", "heart", "lavender", "", None),
    ("bag", "shoulder", "red", "", None),
    ("hat", "beret", "cream", "", None), ("hat", "cap", "navy", "", None),
    ("hat", "beanie", "pink", "", None),
    ("makeup", "blush", "rose", "", None), ("makeup", "shadow", "sky", "", None),
    ("hairacc", "bow", "sky", "dot", None), ("hairacc", "flower", "lemon", "", None),
    ("hand", "icecream", "mint", "", None), ("hand", "lollipop", "sky", "", None),
    ("hand", "teddy", "pink", "", None),
    ("wings", "angel", "gold", "", None), ("wings", "butterfly", "sky", "", None),
    ("effect", "hearts", "red", "", None), ("effect", "sparkle", "sky", "", None),
    ("pet", "bunny", "pink", "", None), ("pet", "chick", "white", "", None),
    ("necklace", "choker", "lavender", "", None), ("necklace", "pearl", "gold", "", None),
    ("earring", "hoop", "rose", "", None), ("earring", "star", "silver", "", None),
    ("socks", "ankle", "mint", "heart", None), ("glasses", "cat", "black", "", None),
]
SEASON_NAMES = {
    ("top", "tee"): "Tee", ("top", "crop"): "Crop Top", ("top", "blouse"): "Puff Blouse",
    ("top", "sailor"): "Sailor Top", ("top", "knit"): "Knit", ("bottom", "mini"): "A-line Mini",
    ("bottom", "pleat"): "Pleated Skirt", ("bottom", "flare"): "Long Flare Skirt",
    ("bottom", "jeans"): "Skinny Jeans", ("bottom", "wide"): "Wide Trousers",
    ("dress", "sun"): "Sundress", ("dress", "shirt"): "Shirt Dress",
    ("dress", "pinafore"): "Pinafore", ("dress", "gown"): "Ball Gown",
    ("dress", "idol"): "Stage Dress", ("dress", "cocktail"): "Cocktail Dress",
    ("outer", "cardigan"): "Cardigan", ("outer", "jacket"): "Jacket", ("outer", "coat"): "Long Coat",
    ("outer", "cape"): "Cape", ("shoes", "boots"): "Boots", ("shoes", "sandal"): "Sandals",
    ("shoes", "heels"): "Heels", ("bag", "tote"): "Tote", ("bag", "heart"): "Heart Purse",
    ("bag", "shoulder"): "Shoulder Bag", ("hat", "beret"): "Beret", ("hat", "cap"): "Cap",
    ("hat", "beanie"): "Beanie", ("makeup", "blush"): "Blush", ("makeup", "shadow"): "Eyeshadow",
    ("hairacc", "bow"): "Ribbon Bow", ("hairacc", "flower"): "Flower Pin",
    ("hand", "icecream"): "Ice Cream", ("hand", "lollipop"): "Lollipop", ("hand", "teddy"): "Teddy",
    ("wings", "angel"): "Angel Wings", ("wings", "butterfly"): "Butterfly Wings",
    ("effect", "hearts"): "Hearts", ("effect", "sparkle"): "Sparkles", ("pet", "bunny"): "Bunny",
    ("pet", "chick"): "Chick", ("necklace", "choker"): "Choker", ("necklace", "pearl"): "Pearls",
    ("earring", "hoop"): "Hoops", ("earring", "star"): "Star Earrings",
    ("socks", "ankle"): "Ankle Socks", ("glasses", "cat"): "Cat-eye Frames",
}

JOB_REWARD_ITEMS = [
    ("top", "apron", "camel", "Barista Apron", "blouse"),
    ("hand", "coffee", "white", "Latte To Go", None),
    ("hairacc", "wreath", "mint", "Flower Wreath", None),
    ("hand", "baguette", "camel", "Fresh Baguette", None),
    ("glasses", "round", "navy", "Library Glasses", None),
    ("pet", "puppy", "white", "Fluffy Puppy", None),
    ("outer", "blazer", "black", "Staff Blazer", None),
    ("dress", "cocktail", "silver", "Cover Star Dress", "party"),
    ("dress", "idol", "lilac", "Debut Stage Dress", "party"),
    ("effect", "spot", "gold", "Spotlight", None),
]

STORE_ITEMS = [
    (1, "dress", "gown", "blush", "Boutique Ribbon Gown", "party", "ribbon"),
    (1, "dress", "sun", "sky", "Boutique Picnic Dress", "daily", "check"),
    (1, "dress", "shirt", "lavender", "Boutique Shirt Dress", "daily", ""),
    (1, "top", "blouse", "rose", "Boutique Silk Blouse", "blouse", "ribbon"),
    (1, "top", "knit", "lemon", "Boutique Cloud Knit", "knit", ""),
    (1, "outer", "coat", "pink", "Boutique Pink Coat", None, ""),
    (1, "outer", "cape", "cream", "Boutique Lace Cape", None, ""),
    (1, "outer", "jacket", "rose", "Boutique Tweed Jacket", None, "check"),
    (2, "necklace", "pearl", "blush", "Twinkle Pearl Strand", None, ""),
    (2, "necklace", "pendant", "rose", "Twinkle Moon Pendant", None, ""),
    (2, "earring", "drop", "gold", "Twinkle Chandelier", None, ""),
    (2, "earring", "hoop", "silver", "Twinkle Silver Hoops", None, ""),
    (2, "hairacc", "tiara", "gold", "Twinkle Crown", None, ""),
    (2, "hairacc", "bow", "lavender", "Twinkle Velvet Bow", None, ""),
    (2, "bag", "heart", "gold", "Twinkle Heart Purse", None, ""),
    (2, "bag", "star", "silver", "Twinkle Star Clutch", None, ""),
    (3, "shoes", "heels", "sky", "Cloud Glass Heels", None, ""),
    (3, "shoes", "boots", "white", "Cloud Snow Boots", None, ""),
    (3, "shoes", "sneaker", "lavender", "Cloud Runners", None, ""),
    (3, "socks", "knee", "pink", "Cloud Frill Socks", None, "heart"),
    (3, "socks", "tights", "lilac", "Cloud Tights", None, ""),
    (3, "hat", "beret", "pink", "Cloud Beret", None, ""),
    (3, "hat", "straw", "white", "Cloud Sun Hat", None, ""),
    (3, "hat", "cap", "lavender", "Cloud Cap", None, ""),
]

HIDDEN_ITEMS = [
    ("dress", "gown", "red", "Holiday Gown", 3),
    ("hat", "beanie", "red", "Holiday Beanie", 3),
    ("hand", "balloon", "gold", "Anniversary Balloon", 3),
    ("effect", "sparkle", "pink", "Anniversary Sparkle", 1),
    ("top", "tee", "red", "Launch Tee", 1),
    ("bg", "stage", "gold", "Launch Party", 3),
]

STARTER_ITEMS = [
    ("top", "tee", "grey", "Grey Tee", "tee", 100),
    ("bottom", "shorts", "grey", "Grey Shorts", "pants", 100),
    ("shoes", "sneaker", "grey", "Grey Sneakers", None, 100),
    ("socks", "ankle", "grey", "Grey Socks", None, 101),
    ("hairacc", "clip", "silver", "Silver Clips", None, 101),
    ("bag", "tote", "white", "Canvas Tote", None, 102),
]


def items_by_index(items):
    return {it.index: it for it in items}


# --- jobs -------------------------------------------------------------------------------


@dataclass
class Job:
    index: int
    name_ko: str
    name_en: str
    key: str
    minutes: float
    reward: int
    open_point: int
    boy_ko: str
    boy_en: str
    max_love: int
    talk_ko: str
    talk_en: str
    reward_item_name: str
    boy_key: str = field(default="")


JOBS = [
    Job(1, "편의점 알바", "Convenience Store", "store", 0.5, 2, 0, "민준", "Minjun", 100,
        "어서 와! 오늘도 삼각김밥 정리부터 할까?", "Hey, you made it! Shall we start with the rice balls?",
        "Latte To Go"),
    Job(2, "카페 바리스타", "Cafe Barista", "cafe", 5, 5, 0, "서준", "Seojun", 100,
        "라테 아트는 하트부터 연습하는 거야.", "Latte art starts with a heart. Try one!",
        "Barista Apron"),
    Job(3, "꽃집 도우미", "Flower Shop Helper", "flower", 15, 10, 40, "도윤", "Doyoon", 100,
        "이 장미, 너한테 제일 잘 어울리겠다.", "This rose would suit you best of all.",
        "Flower Wreath"),
    Job(4, "베이커리 보조", "Bakery Assistant", "bakery", 30, 18, 100, "하준", "Hajun", 100,
        "갓 구운 빵 냄새 좋지? 하나 먼저 맛볼래?", "Smells great, right? Want to taste the first loaf?",
        "Fresh Baguette"),
    Job(5, "도서관 사서 보조", "Library Assistant", "library", 60, 30, 200, "지호", "Jiho", 100,
        "쉿, 여기선 작게 말해야 해. 그래도 반가워.", "Shh, quiet voices here. But I am glad you came.",
        "Library Glasses"),
    Job(6, "펫시터", "Pet Sitter", "pet", 90, 42, 350, "은우", "Eunwoo", 100,
        "얘가 너를 벌써 좋아하나 봐!", "Looks like this little one likes you already!",
        "Fluffy Puppy"),
    Job(7, "패션쇼 스태프", "Fashion Show Staff", "show", 120, 55, 550, "시우", "Siwoo", 100,
        "무대 뒤가 제일 바쁜 거 알지? 같이 힘내자.", "Backstage is the busiest place. Let us do this together.",
        "Staff Blazer"),
    Job(8, "잡지 모델", "Magazine Model", "model", 180, 80, 800, "태오", "Taeo", 100,
        "조명 좋고, 표정 좋고. 딱 한 컷만 더!", "Great light, great smile. Just one more shot!",
        "Cover Star Dress"),
    Job(9, "아이돌 연습생", "Idol Trainee", "idol", 240, 110, 1100, "유찬", "Yuchan", 100,
        "오늘 안무 끝까지 맞춰 보자. 넌 할 수 있어.", "Let us nail the whole routine today. You can do it.",
        "Debut Stage Dress"),
    Job(10, "뮤직비디오 촬영", "Music Video Shoot", "mv", 240, 130, 1500, "로운", "Rowoon", 100,
        "카메라 돌아간다. 주인공은 너야!", "Cameras rolling. You are the star!",
        "Spotlight"),
]

# --- sounds -----------------------------------------------------------------------------

# (index, name, is_bgm, volume). "DM-CGS-01" is the title sting (an effect: the theme that
# follows it takes the music channel at once, so as music it would never be heard).
SOUNDS = [
    (1, "DM-CGS-01", 0, 0.8),
    (2, "Casual Theme #5", 1, 0.5),
    (3, "Battle01", 0, 0.7),
    (4, "Battle02", 0, 0.7),
    (5, "Battle03", 0, 0.7),
    (6, "Battle04", 0, 0.7),
    (7, "Battle05", 0, 0.7),
    (8, "Button", 0, 0.6),
    (9, "Tab", 0, 0.6),
    (10, "Equip", 0, 0.6),
    (11, "Purchase", 0, 0.7),
    (12, "Reward", 0, 0.7),
    (13, "Popup", 0, 0.6),
    (14, "Shutter", 0, 0.7),
    (15, "Vote", 0, 0.6),
    (16, "Error", 0, 0.6),
    (17, "Contest Theme", 1, 0.5),
    (18, "Town Theme", 1, 0.5),
]

# --- stores -----------------------------------------------------------------------------

STORES = [
    (1, "리본 부티크", "Ribbon Boutique", [5, 3, 6]),
    (2, "반짝 액세서리", "Twinkle Accessories", [10, 11, 14, 9]),
    (3, "구름 슈즈", "Cloud Shoes & Hats", [8, 7, 12]),
]

# --- presets ----------------------------------------------------------------------------

# Each look by (category, name) so the indices follow the item list.
PRESETS = [
    ("Picnic Day", [("hair", "Honey Twin Tails"), ("dress", "Lemon Sundress"),
                    ("socks", "White Ankle Socks"), ("shoes", "White Sneakers"),
                    ("hat", "Cream Straw Hat"), ("bag", "Cream Tote"), ("bg", "Cherry Park"),
                    ("makeup", "Peach Blush")]),
    ("Stage Debut", [("hair", "Strawberry High Ponytail"), ("dress", "Pink Stage Dress"),
                     ("shoes", "Rose Heels"), ("hairacc", "Pink Ribbon Bow"),
                     ("hand", "Silver Microphone"), ("earring", "Gold Star Earrings"),
                     ("effect", "Twinkle"), ("bg", "Concert Stage"), ("makeup", "Stage Makeup")]),
    ("Campus Casual", [("hair", "Chocolate Bob"), ("top", "Cream Knit"),
                       ("bottom", "Grey Pleated Skirt"),
                       ("socks", "White Knee Socks"), ("shoes", "Black Mary Janes"),
                       ("glasses", "Gold Round Glasses"), ("bg", "Classroom")]),
    ("City Night", [("hair", "Ink Long Straight"), ("dress", "Black Cocktail Dress"),
                    ("outer", "Pink Jacket"), ("shoes", "Black Boots"),
                    ("necklace", "Gold Heart Pendant"), ("bag", "Black Shoulder Bag"),
                    ("bg", "City Night"), ("makeup", "Cat Wing")]),
    ("Seaside Breeze", [("hair", "Honey Soft Waves"), ("top", "Sky Tee (stripe)"),
                        ("bottom", "Denim Shorts"), ("shoes", "Cream Sandals"),
                        ("glasses", "Black Sunglasses"), ("hand", "Pink Ice Cream"),
                        ("bg", "Seaside")]),
    ("Winter Cocoa", [("hair", "Chocolate Space Buns"), ("top", "Pink Knit"),
                      ("bottom", "Cream Long Flare Skirt"), ("outer", "Camel Long Coat"),
                      ("socks", "Black Tights"), ("shoes", "Camel Boots"),
                      ("hat", "Mint Beanie"), ("effect", "Snowfall"), ("bg", "Snowy Hill")]),
    ("Fairy Tale", [("hair", "Lilac Long Straight"), ("dress", "Lavender Ball Gown"),
                    ("wings", "Sky Fairy Wings"), ("hairacc", "Silver Tiara"),
                    ("shoes", "Lavender Mary Janes"), ("effect", "Bubbles"),
                    ("bg", "Dream Castle")]),
    ("Cafe Date", [("hair", "Chocolate Soft Waves"), ("top", "Blush Puff Blouse"),
                   ("bottom", "Navy A-line Mini"), ("outer", "Cream Cardigan"),
                   ("shoes", "Red Mary Janes"), ("bag", "Pink Heart Purse"),
                   ("hairacc", "Red Ribbon Bow"), ("bg", "Corner Cafe")]),
    ("Runway Star", [("hair", "Ink High Ponytail"), ("dress", "Gold Cocktail Dress"),
                     ("shoes", "Gold Heels"), ("earring", "Gold Hoops"),
                     ("necklace", "White Pearls"), ("glasses", "Pink Heart Shades"),
                     ("bg", "Runway"), ("effect", "Twinkle")]),
    ("Little Witch", [("hair", "Ink Twin Tails"), ("dress", "Black Cocktail Dress"),
                      ("hat", "Black Witch Hat"), ("outer", "Red Cape"),
                      ("socks", "Navy Knee Socks"),
                      ("shoes", "Black Mary Janes"), ("pet", "Grey Kitten"),
                      ("bg", "City Night")]),
]


def preset_indices(items):
    by_name = {(it.cat, it.name): it.index for it in items}
    out = []
    for n, (title, looks) in enumerate(PRESETS, start=1):
        idx = []
        for cat, name in looks:
            key = (cat, name)
            if key not in by_name:
                raise KeyError(f"preset {title}: no item {key}")
            idx.append(by_name[key])
        out.append((n, title, idx))
    return out
