#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layers of the tree: a folder includes and links only its own layer and
the ones below it. Fails, naming file and line, on every edge that goes up.

    check_layers.py SOURCE_ROOT     check the tree
    check_layers.py --self-test     check that a planted upward edge is caught
"""
import os
import re
import sys
import tempfile

# Bottom first. resources/ (the pictures and sounds compiled in) uses none of
# ours and serves table/ and above. tools/ and services/ sit on top side by
# side and use neither each other; tests/ and bench/ may use anything.
LAYERS = ["base", "engine", "i18n", "records", "resources", "table", "web", "net", "app",
          ("tools", "services"), ("tests", "bench")]
RANK = {}
for rank, layer in enumerate(LAYERS):
    for folder in layer if isinstance(layer, tuple) else (layer,):
        RANK[folder] = rank
CHECKED = [f for f in RANK if RANK[f] < RANK["tests"]]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TARGET_DEF = re.compile(r"\b(?:add_library|add_executable)\s*\(\s*([A-Za-z0-9_.+-]+)")
LINK = re.compile(r"\btarget_link_libraries\s*\(")


def allowed(own, used):
    """Whether folder `own` may use folder `used`."""
    if own == used:
        return True
    return RANK[used] < RANK[own]


def why(own, used):
    if RANK[used] == RANK[own]:
        return f"{own}/ and {used}/ stand side by side and use neither each other"
    return f"{used}/ is above {own}/"


def walk(root, folder):
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for name in sorted(files):
            yield os.path.join(base, name)


def include_problems(root):
    for folder in CHECKED:
        for path in walk(root, folder):
            if not path.endswith(SOURCE_SUFFIXES):
                continue
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    used = m.group(1).split("/")[0]
                    if "/" not in m.group(1):
                        yield f"{rel}:{number}: include \"{m.group(1)}\" names no folder"
                    elif used in RANK and not allowed(folder, used):
                        yield f"{rel}:{number}: {folder}/ includes \"{m.group(1)}\": {why(folder, used)}"


def cmake_files(root):
    for folder in RANK:
        for path in walk(root, folder):
            if os.path.basename(path) == "CMakeLists.txt" or path.endswith(".cmake"):
                yield folder, path


def without_comments(text):
    # Keeps the line count: a comment runs from '#' to the end of its line.
    return re.sub(r"#[^\n]*", "", text)


def link_problems(root):
    owner = {}   # target -> folder that defines it
    links = []   # (folder, file, line, target, used target)
    for folder, path in cmake_files(root):
        with open(path, encoding="utf-8") as f:
            text = without_comments(f.read())
        for m in TARGET_DEF.finditer(text):
            owner.setdefault(m.group(1), folder)
        for m in LINK.finditer(text):
            depth, end = 1, m.end()
            while end < len(text) and depth:
                depth += {"(": 1, ")": -1}.get(text[end], 0)
                end += 1
            words = list(re.finditer(r"[^\s()]+", text[m.end():end - 1]))
            if not words:
                continue
            target = words[0].group(0)
            for w in words[1:]:
                line = text.count("\n", 0, m.end() + w.start()) + 1
                links.append((folder, os.path.relpath(path, root), line, target, w.group(0)))
    for folder, rel, line, target, used in links:
        if folder not in CHECKED or used not in owner:
            continue  # a system library or a keyword
        used_folder = owner[used]
        if not allowed(folder, used_folder):
            yield f"{rel}:{line}: {target} ({folder}/) links {used} ({used_folder}/): {why(folder, used_folder)}"


def check(root):
    return list(include_problems(root)) + list(link_problems(root))


def self_test():
    """A tree with one upward include and one upward link must fail on both."""
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        write("engine/cards.h", '#pragma once\n#include "base/codec.h"\n#include "app/form.h"\n')
        write("engine/CMakeLists.txt", "add_library(eng STATIC cards.cpp)\n"
              "# target_link_libraries(eng PUBLIC appl)\n"
              "target_link_libraries(eng PUBLIC\n  low appl)\n")
        write("base/CMakeLists.txt", "add_library(low STATIC codec.cpp)\n")
        write("app/CMakeLists.txt", "add_library(appl STATIC form.cpp)\ntarget_link_libraries(appl eng)\n")
        write("tests/CMakeLists.txt", "add_executable(t t.cpp)\ntarget_link_libraries(t appl)\n")
        found = check(root)
        expected = ["engine/cards.h:3: engine/ includes \"app/form.h\"",
                    "engine/CMakeLists.txt:4: eng (engine/) links appl (app/)"]
        for e in expected:
            if not any(p.startswith(e) for p in found):
                print(f"self-test: missed {e!r}; found {found}")
                return False
        if len(found) != len(expected):
            print(f"self-test: expected only {expected}; found {found}")
            return False
    return True


def main(argv):
    if argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    if len(argv) != 2:
        print(__doc__)
        return 2
    if not self_test():
        return 1
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} edge(s) go up the layers: " + " < ".join(
            "/".join(l) if isinstance(l, tuple) else l for l in LAYERS))
        return 1
    print("layers: every include and link goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
