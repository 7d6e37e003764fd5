#!/usr/bin/env python3
"""Reads every #include of the source tree and fails on one that the layering forbids.

The table (layers.txt) names, for each folder, the folders whose headers it may include:

    editor: framework/core framework/views windows dialogs
    editor (tests): framework/testing editor/testing

A file belongs to the longest folder (or file) of the table that holds it, an included
header likewise; a file may include the headers of its own folder and of the folders its
line lists (an indented line goes on with the line before). A "(tests)" line lists what
only test sources may include: *_test.cpp, *_fuzz.cpp, *_bench.cpp and the files of
bench/ and of testing/ folders. A source file, or a header it includes, that belongs to no folder of
the table is an error too, so that a new folder gets its line before it gets its first
include, and so are two entries of the table that may include each other. A system header (#include <...>) is checked only when the table names it, as
"<term.h>": then only the folders that list it may include it.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")


def read_table(path):
    """{folder: (allowed, allowed for tests only)} from the table file."""
    table = {}
    last = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if raw[0] in " \t" and last is not None:  # a line of its own for more folders
                last.update(p.strip("/") for p in line.split())
                continue
            head, sep, rest = line.partition(":")
            if not sep:
                raise SystemExit(f"{path}:{number}: expected 'folder: folders...'")
            head = head.split()
            folder = head[0].strip("/")
            tests_only = head[1:] == ["(tests)"]
            if len(head) > 1 and not tests_only:
                raise SystemExit(f"{path}:{number}: only '(tests)' may follow the folder")
            allowed, test_allowed = table.setdefault(folder, (set(), set()))
            last = test_allowed if tests_only else allowed
            last.update(p.strip("/") for p in rest.split())
    return table


def owner(path, table):
    """The longest folder (or file) of the table that holds path, or None. A testing/
    folder is a room of its own: one the table does not name belongs to no folder."""
    parts = path.split("/")
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in table:
            return None if "testing" in parts[n:-1] else candidate
    return None


def is_test_source(path):
    name = os.path.basename(path)
    parts = path.split("/")
    return (name.endswith(("_test.cpp", "_fuzz.cpp", "_bench.cpp")) or parts[0] == "bench"
            or "testing" in parts[:-1])


def source_files(root):
    """Every source file below root, as a path relative to it; hidden folders and build
    trees (build*, or any folder with a CMakeCache.txt) are skipped."""
    def skipped(directory, name):
        return name.startswith((".", "build")) or os.path.exists(os.path.join(directory, name, "CMakeCache.txt"))

    for directory, subdirs, files in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if not skipped(directory, d))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def violations(root, table):
    """(file, line number, message) of every include the table forbids."""
    found = []
    for path in source_files(root):
        folder = owner(path, table)
        if folder is None:
            found.append((path, 0, "belongs to no folder of the table"))
            continue
        allowed, test_allowed = table[folder]
        if is_test_source(path):
            allowed = allowed | test_allowed
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                if match.group(2) is not None:
                    system = f"<{match.group(2)}>"
                    if system in table and system not in allowed:
                        found.append((path, number, f"includes {system}: {folder} may not include it"))
                    continue
                included = match.group(1)
                # A bare name is a file beside the includer.
                beside = os.path.normpath(os.path.join(os.path.dirname(path), included)).replace(os.sep, "/")
                if os.path.exists(os.path.join(root, beside)):
                    included = beside
                target = owner(included, table)
                if target is None:
                    found.append((path, number, f'includes "{match.group(1)}", which belongs to no folder of the table'))
                elif target != folder and target not in allowed:
                    found.append((path, number, f'includes "{match.group(1)}": {folder} may not include {target}'))
    return found


def inside(inner, outer):
    return inner.startswith(outer + "/")


def circles(table):
    """(a, b) of every two entries of the table that may include each other outside tests:
    the floors must form an order. A folder and a file or folder inside it are one room."""
    found = []
    for a in sorted(table):
        for b in sorted(table[a][0]):
            if a < b and b in table and a in table[b][0] and not inside(a, b) and not inside(b, a):
                found.append((a, b))
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--table", default=os.path.join(here, "layers.txt"))
    args = parser.parse_args()
    table = read_table(args.table)
    found = violations(args.root, table)
    for a, b in circles(table):
        found.append((args.table, 0, f"{a} and {b} may include each other"))
    for path, number, message in found:
        print(f"{path}:{number}: {message}")
    checked = sum(1 for _ in source_files(args.root))
    print(f"check_includes: {checked} files read, {len(found)} forbidden include(s)")
    return 1 if found or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
