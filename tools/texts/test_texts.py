#!/usr/bin/python3
"""Tests of the text tools: the ErrorList generator refuses sources the client
would misread, and the bad-word check refuses lists of the wrong make-up."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_badwords  # noqa: E402
import make_error_list  # noqa: E402


def shipped_source():
    with open(make_error_list.SOURCE, encoding="utf-8") as f:
        return f.read()


def replace_row(source, code, new_row):
    lines = source.split("\n")
    hits = [i for i, line in enumerate(lines) if line.startswith(f"{code} |")]
    assert len(hits) == 1, code
    if new_row is None:
        del lines[hits[0]]
    else:
        lines[hits[0]] = new_row
    return "\n".join(lines)


class ErrorListSourceTest(unittest.TestCase):
    def test_shipped_source_reads_back_exactly(self):
        sections, rows = make_error_list.parse_source(shipped_source())
        table = make_error_list.build_table(rows)
        self.assertTrue(table.endswith(b"\r\n"))
        self.assertFalse(table.startswith(b"\xef\xbb\xbf"))
        self.assertNotIn(b"\n", table.replace(b"\r\n", b""))
        back = make_error_list.read_back(table)
        self.assertEqual(back, {r.code: (r.korean, r.english) for r in rows})
        self.assertEqual(back[109][1], "Buy this item for {0} jewels?")

    def test_faulty_sources_are_refused(self):
        src = shipped_source()
        cases = [
            ("semicolon", src + "\n20600 | spare | 가;나 | a\n", "';' separates rows"),
            ("pipe", src + "\n20600 | spare | 가 | a | b\n", "expected 'code | where"),
            ("duplicate code", src + "\n100 | again | 가 | a\n", "already defined"),
            ("out of range", src + "\n20701 | spare | 가 | a\n", "outside"),
            ("empty English", src + "\n20600 | spare | 가 | \n", "English text is empty"),
            ("stray brace", src + "\n20600 | spare | 가 {x} | a {x}\n", "brace"),
            ("label with placeholder", src + "\n20600 | spare | {0} | {0}\n", "unformatted"),
            ("missing code", replace_row(src, 109, None), "missing: [109]"),
            (
                "languages differ",
                replace_row(src, 109, "109 | buy | 보석 {0}개로 살까요? | Buy this item?"),
                "placeholders differ",
            ),
            (
                "placeholder the client does not fill",
                replace_row(src, 110, "110 | progress | 투표 {0} | Voted {0}"),
                "needs placeholders",
            ),
        ]
        for name, source, message in cases:
            with self.subTest(name):
                with self.assertRaises(make_error_list.SourceError) as caught:
                    make_error_list.parse_source(source)
                self.assertIn(message, str(caught.exception))


def word_list(hangul=344, digits=22, english=15, jamo=8, mixed=2, tail=b"\n"):
    """A list of the required make-up (two single syllables, three repeats)."""
    base = 0xAC00 + 100
    words = ["가", "나", "다라", "다라", "마바", "마바", "사아", "사아"]
    n = 0
    while len(words) < hangul:
        words.append(chr(base + n // 50) + chr(base + n % 50) + "자")
        n += 1
    words = words[:hangul]
    words += [f"{i}놈" for i in range(digits)]
    words += [f"q{chr(ord('a') + i)}" for i in range(english)]
    words += [chr(0x3131 + i) + chr(0x3131 + i + 1) for i in range(jamo)]
    words += [f"{chr(ord('a') + i)}자" for i in range(mixed)]
    return "\n".join(words).encode("utf-8") + tail


class BadWordsTest(unittest.TestCase):
    def test_shipped_list_is_sound(self):
        with open(check_badwords.DEFAULT, "rb") as f:
            self.assertEqual(check_badwords.check(f.read()), [])

    def test_fixture_of_the_required_make_up_passes(self):
        self.assertEqual(check_badwords.check(word_list()), [])

    def test_faulty_lists_are_refused(self):
        good = word_list()
        cases = [
            ("CR LF line ends", good.replace(b"\n", b"\r\n"), "CR"),
            ("no final LF", good[:-1], "does not end with LF"),
            ("byte order mark", b"\xef\xbb\xbf" + good, "byte order mark"),
            ("blank line", b"\n" + good, "blank"),
            ("one English word short", word_list(english=14), "14 lower-case English words"),
            ("capital English word", good.replace(b"\nqa\n", b"\nQa\n"), "fits 0 kinds"),
            ("word too long", good.replace("\n나\n".encode(), "\n가나다라마바사아\n".encode()), "8 characters"),
        ]
        for name, data, message in cases:
            with self.subTest(name):
                faults = check_badwords.check(data)
                self.assertTrue(any(message in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
