#!/usr/bin/env python3
"""Refuses product code that tells commands apart by their names.

Commands are typed ids (text/commands/VXCommand.h); a name that comes in
from outside (an input method's selector, a menu item's stored action) is
turned into its id once, where it comes in, by the window's command table.
So no product file compares a selector or action string with a literal
("action == QLatin1String("copy:")"). Tests, their helpers and the window
tests may: they play the outside.

Usage: check-command-names.py ROOT
Prints one line per comparison found and exits 1 when there is any.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp")
# Folders that are not product code, at any depth, and trees that are not
# sources at all.
SKIPPED_FOLDERS = {"tests", "testing", "tests-window", "build", ".git"}
# At the root: the build's helpers and the fixtures of its checks.
SKIPPED_TOP_FOLDERS = {"cmake"}

_NAME = r"\b\w*(?:selector|action|Selector|Action)\w*"
_LITERAL = r"(?:QLatin1String|QStringLiteral|QLatin1StringView|QStringView)\s*\(\s*\""
COMPARISONS = [
    re.compile(_NAME + r"\s*[!=]=\s*" + _LITERAL),
    re.compile(_LITERAL + r"[^\"]*\"\s*\)\s*[!=]=\s*" + _NAME),
]


def product_files(root):
    for folder, subfolders, files in os.walk(root):
        skipped = SKIPPED_FOLDERS | (SKIPPED_TOP_FOLDERS if folder == root else set())
        subfolders[:] = sorted(d for d in subfolders if d not in skipped and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def comparisons_in(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            code = line.split("//", 1)[0]
            if any(pattern.search(code) for pattern in COMPARISONS):
                yield number, line.strip()


def main(argv):
    if len(argv) != 2:
        print("usage: check-command-names.py ROOT", file=sys.stderr)
        return 2
    root = argv[1]
    found = 0
    for path in product_files(root):
        for number, line in comparisons_in(path):
            found += 1
            print(f"{os.path.relpath(path, root)}:{number}: compares a command's name with a literal, "
                  f"not its id: {line}")
    if found:
        print(f"{found} comparison(s) of command names; name the command by its VXCommand id")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
