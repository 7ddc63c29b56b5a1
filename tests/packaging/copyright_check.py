#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""debian/copyright against what the build really put into each face library:
every card deck a library carries is named in its paragraph with the licence the
deck package gives it, the paragraph's licence covers it, and no deck is named
that the library does not carry.

    copyright_check.py DEBIAN_COPYRIGHT LIBGEN_BUILD_DIR DECKS_COPYRIGHT
"""
import os
import re
import sys


def paragraphs(path):
    """The fields of each paragraph of a machine-readable copyright file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    out = []
    for block in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in block.split("\n"):
            if line[:1] in (" ", "\t"):
                if key:
                    fields[key] += "\n" + line.strip()
                continue
            key, _, value = line.partition(":")
            fields[key] = value.strip()
        out.append(fields)
    return out


def deck_licences(path):
    """Deck folder -> licence, as the deck package's copyright file gives it."""
    own, default = {}, None
    for p in paragraphs(path):
        files = p.get("Files", "").split()
        licence = p.get("License", "").split("\n")[0].strip()
        if files == ["*"]:
            default = licence
        for f in files:
            m = re.fullmatch(r"carddecks/(svg-[a-z0-9-]+)/\*", f)
            if m:
                own[m.group(1)] = licence
    return own, default


def main(argv):
    ours, libgen, decks_copyright = argv[1:4]
    own, default = deck_licences(decks_copyright)
    entries = paragraphs(ours)
    stand_alone = {p["License"].split("\n")[0] for p in entries if "License" in p and "Files" not in p}
    problems = []
    checked = 0
    for library in sorted(os.listdir(libgen)):
        notice = os.path.join(libgen, library, "TEXT", "CardDecks")
        if not os.path.isfile(notice):
            continue
        checked += 1
        with open(notice, encoding="utf-8") as f:
            carried = set(re.findall(r"\((svg-[a-z0-9-]+)\)", f.read()))
        installed = f"usr/share/zarnet/{library}.dll"
        mine = [p for p in entries if installed in p.get("Files", "").split()]
        if len(mine) != 1:
            problems.append(f"{installed}: {len(mine)} paragraphs, not 1")
            continue
        p = mine[0]
        named = dict(re.findall(r"(svg-[a-z0-9-]+) \(([^)]+)\)", p.get("Comment", "")))
        terms = {t.strip() for t in p.get("License", "").split("\n")[0].split(" and ")}
        for deck in sorted(carried):
            licence = own.get(deck, default)
            if deck not in named:
                problems.append(f"{installed}: carries {deck} ({licence}), not named")
            elif named[deck] != licence:
                problems.append(f"{installed}: names {deck} as {named[deck]}, the deck package says {licence}")
            if licence not in terms:
                problems.append(f"{installed}: License lacks {licence} of {deck}")
        for deck in sorted(set(named) - carried):
            problems.append(f"{installed}: names {deck}, which it does not carry")
        for term in terms:
            if term not in stand_alone:
                problems.append(f"{installed}: no License paragraph for {term}")
    if checked == 0:
        problems.append(f"no face library notices under {libgen}: nothing was checked")
    for problem in problems:
        print("FAILED:", problem)
    print(f"copyright: {checked} libraries checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
