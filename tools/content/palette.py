"""One palette for the whole game: soft pastels with a warm ink line."""

INK = "#5b3f4e"          # outline colour of every drawing
INK_SOFT = "#8a6474"
SKIN = "#ffe3d3"
SKIN_SHADE = "#f6c6b3"
SKIN_BLUSH = "#ff9fb0"

# name -> (base, shade, light)
FABRIC = {
    "white": ("#fbfaf7", "#e3dde4", "#ffffff"),
    "cream": ("#fff1d6", "#ecd6ae", "#fffaf0"),
    "pink": ("#ffb3c9", "#ef8eab", "#ffd6e2"),
    "blush": ("#ffd0d8", "#f2aab8", "#ffe7eb"),
    "rose": ("#f07a9b", "#d25a7d", "#ffa3bc"),
    "red": ("#e8566a", "#c43b50", "#ff8595"),
    "coral": ("#ff9a80", "#eb7a60", "#ffbba8"),
    "lemon": ("#ffe591", "#f0c95e", "#fff3c4"),
    "gold": ("#f4c95d", "#d9a73a", "#ffe49a"),
    "mint": ("#aee8cf", "#84cfb0", "#d3f6e7"),
    "green": ("#8fcf9a", "#6bb37a", "#b9e6c1"),
    "sky": ("#a8d6f5", "#7fb8e3", "#d0ebfc"),
    "denim": ("#6f93c9", "#5677ad", "#93b2dd"),
    "navy": ("#4a5a8f", "#364474", "#6b7cb0"),
    "lavender": ("#c9b6f0", "#a894da", "#e2d7fa"),
    "lilac": ("#d9a8e8", "#bd86d1", "#ecccf4"),
    "camel": ("#d8a878", "#bb8a5c", "#eac59e"),
    "brown": ("#9a6a52", "#7c513d", "#b88a70"),
    "grey": ("#c9c6d1", "#a9a5b5", "#e3e1e8"),
    "silver": ("#dfe3ec", "#b7bdcc", "#f5f7fb"),
    "black": ("#3d3845", "#2a2631", "#5b5566"),
    "peach": ("#ffe3d3", "#f6c6b3", "#fff0e7"),
}

NAMES = {k: k.capitalize() for k in FABRIC}

# hair colour -> (base, shade, shine)
HAIR = {
    "brown": ("#8a5a44", "#6a4132", "#b98a70"),
    "black": ("#3a3344", "#27212f", "#6a6180"),
    "blonde": ("#f2cf86", "#d9ad5e", "#fff0c4"),
    "pink": ("#f7a1bf", "#e07c9f", "#ffd0e0"),
    "lilac": ("#bca3ea", "#9a80d2", "#e2d6fb"),
}

EYE = "#6b4a7a"
EYE_LIGHT = "#b58fd0"


def fabric(name):
    return FABRIC.get(name, FABRIC["white"])
