#!/usr/bin/python3
"""Rewrites the shipped game content: tables, item parts, sprites, pictures and sounds.

Run from anywhere: /usr/bin/python3 tools/content/generate.py [tables|art|effects|ads|sounds|all]
("effects" rewrites only the effect items' parts and icons, "ads" only the rewarded video's pictures.)
The output is committed, so every step is deterministic (fixed seeds, sorted output).
"""

import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue as C  # noqa: E402
import tables  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def validate(items):
    seen = set()
    res = set()
    for it in items:
        assert it.index not in seen, f"duplicate item {it.index}"
        seen.add(it.index)
        assert it.res not in res, f"duplicate resource {it.res}"
        res.add(it.res)
    names = collections.Counter((it.cat, it.name) for it in items)
    dup = [k for k, n in names.items() if n > 1]
    assert not dup, f"duplicate item names {dup}"
    assert 0 in seen and 853 in seen
    assert len(items) >= 300, len(items)
    subs = {s.index for s in C.SUBCATEGORIES}
    cats_with_subs = {s.cat for s in C.SUBCATEGORIES}
    for it in items:
        if it.cat in cats_with_subs and it.show:
            assert it.sub in subs, f"{it.name} needs a sub-category"
    for _n, title, idx in C.preset_indices(items):
        assert 1 <= len(idx) <= 9, title
    stores = {s[0]: set(s[3]) for s in C.STORES}
    for it in items:
        if it.store:
            assert C.CAT_BY_KEY[it.cat].index in stores[it.store], it.name
            assert it.buy_type == 1, it.name


def summary(items):
    by_type = collections.Counter(it.buy_type for it in items)
    by_cat = collections.Counter(it.cat for it in items)
    print(f"items: {len(items)}; by buy type: {dict(sorted(by_type.items()))}")
    print("per category: " + ", ".join(f"{k} {by_cat[k]}" for k in C.CAT_BY_KEY))
    print(f"hidden: {sum(1 for it in items if not it.show)}; "
          f"store items: {sum(1 for it in items if it.store)}")
    free = sum(it.point for it in items if it.buy_type == 0 or it.buy_type >= 100)
    print(f"starting style points: {free}")


def main(argv):
    what = argv[1] if len(argv) > 1 else "all"
    items = C.build_items()
    validate(items)
    if what in ("tables", "all"):
        tables.write_all(ROOT, items)
        summary(items)
    if what in ("art", "all"):
        import art
        art.write_all(ROOT, items)
    if what == "effects":
        import art
        art.write_effects(ROOT, items)
    if what == "ads":
        import adart
        adart.main()
    if what in ("sounds", "all"):
        import sounds
        sounds.write_all(ROOT)


if __name__ == "__main__":
    main(sys.argv)
