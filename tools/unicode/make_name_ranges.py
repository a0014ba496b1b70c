#!/usr/bin/python3
"""Writes base/NameCharRanges.inc: the code points a player's name may not hold,
as sorted [first, last] ranges, from the Unicode Character Database that
Debian's unicode-data package installs (/usr/share/unicode/UnicodeData.txt).

Refused: general categories Cc (controls), Cf (format: bidi overrides,
zero-width characters, the byte order mark), Cs (surrogates), Co (private use),
Zl and Zp (line and paragraph separators) and Cn (unassigned), so a name shows
exactly the characters it holds, on every device.

Usage: make_name_ranges.py [UnicodeData.txt]
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "base", "NameCharRanges.inc")
REFUSED = {"Cc", "Cf", "Cs", "Co", "Zl", "Zp"}


def categories(path):
    """The category of every code point; the file lists big blocks by their ends."""
    cats = ["Cn"] * 0x110000
    first = None
    with open(path, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            code, name, cat = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = code
                continue
            start = first if name.endswith(", Last>") else code
            first = None
            for cp in range(start, code + 1):
                cats[cp] = cat
    return cats


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/UnicodeData.txt"
    version = "unknown"
    readme = os.path.join(os.path.dirname(source), "ReadMe.txt")
    if os.path.exists(readme):
        for line in open(readme, encoding="utf-8", errors="replace"):
            found = re.search(r"Version (\d+\.\d+\.\d+)", line)
            if found:
                version = "Unicode " + found.group(1)
                break
    cats = categories(source)
    ranges = []
    for cp, cat in enumerate(cats):
        refused = cat in REFUSED or cat == "Cn"
        if not refused:
            continue
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    with open(OUTPUT, "w", encoding="utf-8") as out:
        out.write("// Written by tools/unicode/make_name_ranges.py from " + os.path.basename(source) +
                  " (" + version + "); do not edit.\n")
        out.write("// Code points of categories Cc, Cf, Cs, Co, Zl, Zp and Cn, as [first, last].\n")
        for i in range(0, len(ranges), 4):
            row = ", ".join("{0x%X, 0x%X}" % (a, b) for a, b in ranges[i:i + 4])
            out.write("    " + row + ",\n")
    print("wrote %s (%d ranges)" % (OUTPUT, len(ranges)))


if __name__ == "__main__":
    main()
