#!/usr/bin/env python3
"""How many of the town's other avatars a screenshot shows.

  count_avatars.py EMPTY.png CROWD.png PLACES

EMPTY is the town before anyone else stands in it and CROWD the same view
with the crowd; PLACES holds stylist-load's "avatar N at X Y" lines (town
coordinates). The town scrolls to keep the player's avatar in the middle of
the 640 x 960 screen; the player comes in somewhere in the start area (x
within START_SPREAD of 0), so a place (x, y) is the screen point
(320 + x - px, 480 - y) for the player's x px, which is found first: the
offset at which the feet of most places differ from the empty town. An
avatar counts as drawn when the picture differs from the empty town at its
feet, where its shadow and name label are.
Prints the count, then "missing N M ..." for the places that showed nothing.
"""

import re
import struct
import sys
import zlib

DESIGN_WIDTH = 640
DESIGN_HEIGHT = 960
# The feet's box in design pixels: the shadow around them, the name below.
BOX_HALF_WIDTH = 35
BOX_ABOVE = 10
BOX_BELOW = 32
CHANNEL_STEP = 24  # a pixel whose channel moved more than this changed
DRAWN_SHARE = 0.03  # of the box's pixels
START_SPREAD = 120  # how far from x = 0 the player may come in, in design pixels


def read_png(path):
    """(width, height, rows of RGB triples flattened) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at = 8
    header = None
    compressed = bytearray()
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        raise ValueError(f"{path} has no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNG without interlacing is read "
                         f"(depth {depth}, colour type {colour}, interlace {interlace})")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(bytes(compressed))
    stride = width * step
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: the picture data has {len(raw)} bytes, not {height * (stride + 1)}")
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: row {y} has filter {kind}")
        previous = line
        rgb = bytearray(line)
        if step == 4:
            del rgb[3::4]
        pixels.append(bytes(rgb))
    return width, height, pixels


def read_places(path):
    places = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            found = re.search(r"avatar (\d+) at (-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)", line)
            if found:
                places.append((int(found.group(1)), float(found.group(2)), float(found.group(3))))
    return places


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: count_avatars.py EMPTY.png CROWD.png PLACES")
    width, height, empty = read_png(sys.argv[1])
    crowd_width, crowd_height, crowd = read_png(sys.argv[2])
    if (width, height) != (crowd_width, crowd_height):
        sys.exit(f"count_avatars: the pictures differ in size ({width}x{height}, {crowd_width}x{crowd_height})")
    places = read_places(sys.argv[3])
    if not places:
        sys.exit(f"count_avatars: no 'avatar N at X Y' line in {sys.argv[3]}")
    scale_x = width / DESIGN_WIDTH
    scale_y = height / DESIGN_HEIGHT

    def differs(row, column):
        a, b = empty[row], crowd[row]
        i = column * 3
        return (abs(a[i] - b[i]) > CHANNEL_STEP or abs(a[i + 1] - b[i + 1]) > CHANNEL_STEP
                or abs(a[i + 2] - b[i + 2]) > CHANNEL_STEP)

    # The player's x: along one row through the shadows, the offset that
    # finds the most changed pixels under the places.
    def score(px):
        found = 0
        for _number, x, y in places:
            row = int((DESIGN_HEIGHT / 2 - y) * scale_y)
            if not 0 <= row < height:
                continue
            cx = (DESIGN_WIDTH / 2 + x - px) * scale_x
            for column in range(max(0, int(cx - BOX_HALF_WIDTH * scale_x)),
                                min(width, int(cx + BOX_HALF_WIDTH * scale_x))):
                found += differs(row, column)
        return found

    player_x = max(range(-START_SPREAD, START_SPREAD + 1, 2), key=lambda px: (score(px), -abs(px)))
    drawn = 0
    missing = []
    for number, x, y in places:
        cx = (DESIGN_WIDTH / 2 + x - player_x) * scale_x
        cy = (DESIGN_HEIGHT / 2 - y) * scale_y
        left = max(0, int(cx - BOX_HALF_WIDTH * scale_x))
        right = min(width, int(cx + BOX_HALF_WIDTH * scale_x))
        top = max(0, int(cy - BOX_ABOVE * scale_y))
        bottom = min(height, int(cy + BOX_BELOW * scale_y))
        changed = 0
        total = 0
        for row in range(top, bottom):
            a = empty[row]
            b = crowd[row]
            for column in range(left, right):
                i = column * 3
                total += 1
                if (abs(a[i] - b[i]) > CHANNEL_STEP or abs(a[i + 1] - b[i + 1]) > CHANNEL_STEP
                        or abs(a[i + 2] - b[i + 2]) > CHANNEL_STEP):
                    changed += 1
        if total > 0 and changed > DRAWN_SHARE * total:
            drawn += 1
        else:
            missing.append(str(number))
    print(drawn)
    if missing:
        print("missing " + " ".join(missing))


if __name__ == "__main__":
    main()
