#!/usr/bin/python3
"""Checks the make-up of assets/text/BadWords.txt.

Usage: check_badwords.py [FILE]     (exit 0 when the list is sound, 1 otherwise)

The nickname filter matches every line as a substring, so a blank line or a
stray space would refuse every nickname, and a CR would make a word unmatchable.
"""

import collections
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT = os.path.join(ROOT, "assets", "text", "BadWords.txt")

SYLLABLES = "\uac00-\ud7a3"  # Hangul syllables
JAMO = "\u3131-\u318e"  # Hangul compatibility jamo

KINDS = [
    ("words of Hangul syllables", re.compile(f"[{SYLLABLES}]+"), 344),
    ("digits followed by Hangul syllables", re.compile(f"[0-9]+[{SYLLABLES}]+"), 22),
    ("lower-case English words", re.compile("[a-z]+"), 15),
    ("strings of Hangul compatibility jamo", re.compile(f"[{JAMO}]+"), 8),
    (
        "words mixing Latin letters and Hangul",
        re.compile(f"(?=.*[A-Za-z])(?=.*[{SYLLABLES}])[A-Za-z{SYLLABLES}]+"),
        2,
    ),
]
TOTAL = 391
DISTINCT = 388
REPEATED = 3  # words that occur exactly twice
SINGLE_SYLLABLES = 2
MAX_LENGTH = 7


def check(data):
    """Returns a list of faults; empty when the list is sound."""
    faults = []
    if data.startswith(b"\xef\xbb\xbf"):
        faults.append("starts with a byte order mark")
        data = data[3:]
    if b"\r" in data:
        faults.append("contains CR: line ends must be LF alone")
    if not data.endswith(b"\n"):
        faults.append("does not end with LF")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        return faults + [f"not UTF-8: {e}"]

    words = text.split("\n")
    if words and words[-1] == "":
        words.pop()
    counts = collections.Counter()
    for number, word in enumerate(words, start=1):
        word = word.rstrip("\r")
        if not word:
            faults.append(f"line {number}: blank (would refuse every nickname)")
            continue
        if word != word.strip():
            faults.append(f"line {number}: {word!r} has surrounding spaces")
        if not 1 <= len(word) <= MAX_LENGTH:
            faults.append(f"line {number}: {word!r} is {len(word)} characters long")
        kinds = [name for name, pattern, _ in KINDS if pattern.fullmatch(word)]
        if len(kinds) != 1:
            faults.append(f"line {number}: {word!r} fits {len(kinds)} kinds")
        else:
            counts[kinds[0]] += 1

    if len(words) != TOTAL:
        faults.append(f"{len(words)} entries, expected {TOTAL}")
    for name, _, wanted in KINDS:
        if counts[name] != wanted:
            faults.append(f"{counts[name]} {name}, expected {wanted}")

    singles = [w for w in words if len(w) == 1]
    if len(singles) != SINGLE_SYLLABLES or not all(re.fullmatch(f"[{SYLLABLES}]", w) for w in singles):
        faults.append(f"single-character entries {singles}, expected {SINGLE_SYLLABLES} Hangul syllables")

    occurrences = collections.Counter(words)
    repeated = sorted(w for w, n in occurrences.items() if n == 2)
    more = sorted(w for w, n in occurrences.items() if n > 2)
    if len(repeated) != REPEATED or more:
        faults.append(f"words occurring twice {repeated}, more often {more}; expected {REPEATED} twice")
    if len(occurrences) != DISTINCT:
        faults.append(f"{len(occurrences)} distinct words, expected {DISTINCT}")
    return faults


def main(argv):
    path = argv[0] if argv else DEFAULT
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    faults = check(data)
    for fault in faults:
        print(f"{os.path.relpath(path, ROOT)}: {fault}", file=sys.stderr)
    if not faults:
        print(f"{os.path.relpath(path, ROOT)}: {TOTAL} entries, {DISTINCT} distinct, make-up as required")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
