#!/usr/bin/python3
"""Writes client/GameTable/ErrorList and the code table of assets/text/README.md
from the readable source tools/texts/error_texts.txt.

Usage:
    make_error_list.py            rewrite both outputs
    make_error_list.py --check    exit 1 when an output is missing or out of date

The shipped table is read byte for byte by the client: UTF-8 without a byte
order mark, '|' between fields, every row (the last one too) ended by CR LF,
and a header row first. The loader turns CR LF into ';' before splitting, so
';' and '|' can appear in no text, and a stray LF would glue two rows together.
"""

import argparse
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(ROOT, "tools", "texts", "error_texts.txt")
TABLE = os.path.join(ROOT, "client", "GameTable", "ErrorList")
README = os.path.join(ROOT, "assets", "text", "README.md")

HEADER = "Code|Korean|English"
README_BEGIN = "<!-- codes:begin (written by tools/texts/make_error_list.py) -->"
README_END = "<!-- codes:end -->"

MESSAGE_RANGE = range(100, 300)
LABEL_RANGE = range(20000, 20701)

# Placeholders the client's formatter understands; anything else with a brace
# would show on screen as typed.
PLACEHOLDER = re.compile(r"\{(\d+)(?::(N0|00))?\}")

# Codes the client formats, with the placeholders it fills. Both languages must
# carry exactly these, or the player sees a raw "{0}" or loses the number.
REQUIRED_PLACEHOLDERS = {
    107: {"{0}"},  # saved picture's file name
    109: {"{0}"},  # price
    110: {"{0}", "{1}"},  # groups voted, number of groups
    112: {"{0}"},  # jewels paid by a job
    113: {"{0}"},  # saved costumes
    118: {"{0}"},  # jewels paid by a video
    124: {"{0}"},  # points that unlock a job
    126: {"{0}"},  # jewels of the video collection
    132: {"{0}"},  # mail sender / subject
    137: {"{0}"},
    138: {"{0}"},
    139: {"{0}"},  # own friend code
    152: {"{0}", "{1}"},  # jobs done today, daily limit
    153: {"{0}"},  # minutes of a job
    154: {"{0}"},  # seconds left of a rewarded video
    161: {"{0}"},  # time left of the vote lock
    162: {"{0}"},  # time until the video votes renew
    163: {"{0}"},  # time until the next video vote
    164: {"{0}"},  # time left of the entry lock
    165: {"{0}", "{1}"},  # contest season, time until it ends
    167: {"{0}", "{1}"},  # days, hours
    169: {"{0}"},  # contest season
    170: {"{0}"},  # contest season
    190: {"{0}"},  # items left out of a save (worn as a preview)
    191: {"{0}"},  # items left out of a contest entry
    211: {"{0}"},  # sender of an item gift
    230: {"{0}"},  # time left of a transfer code
    236: {"{0}"},  # transfer code
    237: {"{0}"},  # outfit code
    238: {"{0}"},  # outfit code
    239: {"{0}"},  # characters of an outfit code
    240: {"{0}", "{1}"},  # character, its place
    243: {"{0}"},  # item numbers
    244: {"{0}"},  # items worn as a preview
}

# Codes the client looks up; a missing one shows an empty box or label.
REQUIRED_CODES = (
    set(range(100, 114))
    | set(range(115, 120))
    | set(range(121, 145))
    | {152, 153, 154, 155}
    | {160, 161, 162, 163, 164, 165, 166, 167, 169, 170}
    | {20000, 20002, 20023, 20027, 20028}
    | set(range(210, 215))
    | set(range(20490, 20496))
    | set(range(230, 246))
)

FORBIDDEN = {";": "';' separates rows", "|": "'|' separates fields", "\t": "tab", "\r": "CR", "\n": "LF"}


class SourceError(Exception):
    pass


class Row:
    def __init__(self, code, where, korean, english, section, line):
        self.code = code
        self.where = where
        self.korean = korean
        self.english = english
        self.section = section
        self.line = line

    def placeholders(self):
        return sorted(set(m.group(0) for m in PLACEHOLDER.finditer(self.korean)))


def check_text(text, what, line):
    if not text:
        raise SourceError(f"line {line}: {what} text is empty")
    for char, name in FORBIDDEN.items():
        if char in text:
            raise SourceError(f"line {line}: {what} text contains {name}")
    if text != text.strip():
        raise SourceError(f"line {line}: {what} text has surrounding spaces")
    if "\ufeff" in text:
        raise SourceError(f"line {line}: {what} text contains a byte order mark")
    rest = PLACEHOLDER.sub("", text)
    if "{" in rest or "}" in rest:
        raise SourceError(f"line {line}: {what} text has a brace that is not a placeholder")


def parse_source(text):
    """Returns (sections in order, rows in order); raises SourceError."""
    rows = []
    sections = []
    seen = {}
    section = None
    for number, raw in enumerate(text.split("\n"), start=1):
        line = raw.rstrip("\r")
        stripped = line.strip()
        if not stripped or (stripped.startswith("#") and not stripped.startswith("##")):
            continue
        if stripped.startswith("##"):
            section = stripped[2:].strip()
            if not section:
                raise SourceError(f"line {number}: empty section title")
            sections.append(section)
            continue
        if section is None:
            raise SourceError(f"line {number}: row before the first '##' section")
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 4:
            raise SourceError(f"line {number}: expected 'code | where | Korean | English', got {len(fields)} fields")
        code_text, where, korean, english = fields
        if not re.fullmatch(r"\d+", code_text):
            raise SourceError(f"line {number}: code '{code_text}' is not a number")
        code = int(code_text)
        if code not in MESSAGE_RANGE and code not in LABEL_RANGE:
            raise SourceError(f"line {number}: code {code} is outside 100-199 and 20000-20700")
        if code in seen:
            raise SourceError(f"line {number}: code {code} already defined on line {seen[code]}")
        seen[code] = number
        if not where:
            raise SourceError(f"line {number}: code {code} says nowhere where it appears")
        check_text(korean, f"code {code} Korean", number)
        check_text(english, f"code {code} English", number)
        ko = sorted(set(m.group(0) for m in PLACEHOLDER.finditer(korean)))
        en = sorted(set(m.group(0) for m in PLACEHOLDER.finditer(english)))
        if ko != en:
            raise SourceError(f"line {number}: code {code} placeholders differ: Korean {ko}, English {en}")
        wanted = REQUIRED_PLACEHOLDERS.get(code)
        if wanted is not None and set(ko) != wanted:
            raise SourceError(f"line {number}: code {code} needs placeholders {sorted(wanted)}, has {ko}")
        if wanted is None and ko:
            # Labels and plain messages are shown as they stand.
            raise SourceError(f"line {number}: code {code} is shown unformatted but has placeholders {ko}")
        rows.append(Row(code, where, korean, english, section, number))
    missing = sorted(REQUIRED_CODES - set(seen))
    if missing:
        raise SourceError(f"codes the client uses are missing: {missing}")
    return sections, rows


def build_table(rows):
    lines = [HEADER] + [f"{r.code}|{r.korean}|{r.english}" for r in rows]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def read_back(table):
    """Splits the table as the client's loader does: CR LF to ';', split at ';',
    rows 1 to n - 2, fields at '|'. Returns {code: (Korean, English)}."""
    rows = table.decode("utf-8").replace("\r\n", ";").split(";")
    out = {}
    for row in rows[1:-1]:
        fields = row.split("|")
        if len(fields) != 3 or not fields[0] or not fields[1]:
            raise SourceError(f"written row {row!r} does not read back as code|Korean|English")
        out.setdefault(int(fields[0]), (fields[1], fields[2]))
    return out


def build_readme_block(sections, rows):
    out = [README_BEGIN, ""]
    for section in sections:
        members = [r for r in rows if r.section == section]
        if not members:
            continue
        out.append(f"### {section}")
        out.append("")
        out.append("| Code | Where | Placeholders | English text |")
        out.append("| --- | --- | --- | --- |")
        for r in members:
            holders = " ".join(f"`{p}`" for p in r.placeholders()) or "none"
            out.append(f"| {r.code} | {r.where} | {holders} | {r.english} |")
        out.append("")
    out.append(README_END)
    return "\n".join(out)


def merge_readme(current, block):
    begin = current.find(README_BEGIN)
    end = current.find(README_END)
    if begin < 0 or end < begin:
        raise SourceError(f"{README} lacks the markers {README_BEGIN!r} ... {README_END!r}")
    return current[:begin] + block + current[end + len(README_END) :]


def read(path, binary=False):
    try:
        with open(path, "rb" if binary else "r", **({} if binary else {"encoding": "utf-8", "newline": ""})) as f:
            return f.read()
    except FileNotFoundError:
        return None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only verify that the outputs are current")
    args = parser.parse_args(argv)

    source = read(SOURCE)
    if source is None:
        print(f"error: {SOURCE} not found", file=sys.stderr)
        return 2
    try:
        sections, rows = parse_source(source)
        table = build_table(rows)
        if read_back(table) != {r.code: (r.korean, r.english) for r in rows}:
            raise SourceError("the written table does not read back as its source")
        readme_now = read(README)
        if readme_now is None:
            raise SourceError(f"{README} not found")
        readme = merge_readme(readme_now, build_readme_block(sections, rows))
    except SourceError as e:
        print(f"error: {e}", file=sys.stderr)
        return 2

    if args.check:
        stale = []
        if read(TABLE, binary=True) != table:
            stale.append(TABLE)
        if readme_now != readme:
            stale.append(README)
        for path in stale:
            print(f"out of date: {os.path.relpath(path, ROOT)} (run tools/texts/make_error_list.py)", file=sys.stderr)
        if not stale:
            print(f"ErrorList current: {len(rows)} texts")
        return 1 if stale else 0

    os.makedirs(os.path.dirname(TABLE), exist_ok=True)
    with open(TABLE, "wb") as f:
        f.write(table)
    with open(README, "w", encoding="utf-8", newline="") as f:
        f.write(readme)
    print(f"wrote {os.path.relpath(TABLE, ROOT)} ({len(rows)} texts) and {os.path.relpath(README, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
