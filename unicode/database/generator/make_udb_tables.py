#!/usr/bin/env python3
"""Builds the compiled-in tables of the character database (VXUDBTables.cpp).

Inputs:
  character-classes.txt (beside this script): our own class fields and flags;
  UnicodeData.txt, CaseFolding.txt, SpecialCasing.txt and DerivedAge.txt from
  the Unicode Character Database (Debian's unicode-data, /usr/share/unicode).

The mappings (case folding, uppercase, decomposition) are those of Unicode
5.1.0: the UCD files on the machine are newer, so a mapping is kept only when
its character and every character it maps to were assigned by 5.1 according
to DerivedAge.txt. That drops mappings added later to old characters (Georgian
capitals, Latin letters whose capitals came after 5.1) as well as new ones.

Usage:
  make_udb_tables.py [--ucd DIR] [--output FILE]   write the tables
  make_udb_tables.py [--ucd DIR] --check FILE      exit 1 when FILE differs
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
UNICODE_VERSION = (5, 1)

FIELDS = ["script", "direction", "linebreak", "joining", "wordbreak", "justification"]
FIELD_DEFAULTS = {"script": 0, "direction": 0, "linebreak": 0, "joining": 4,
                  "wordbreak": 15, "justification": 0}
FLAG_BITS = {"paragraph-break": 0, "add-space-after": 1, "add-space-before": 2,
             "squeeze-at-line-end": 3, "open-quote-after": 4, "digit": 5,
             "whitespace": 6, "letter": 7}
DEFAULT_FLAGS = (1 << 1) | (1 << 2) | (1 << 7)
DIGIT = 1 << FLAG_BITS["digit"]
LETTER = 1 << FLAG_BITS["letter"]
POOL_BIT = 0x80000000

# What the finished tables must come to; a change to the class list or to the
# mapping rules that moves one of these is a mistake until proven otherwise.
EXPECTED_RECORDS = 5298
EXPECTED_RANGES = 6766
EXPECTED_PAGES = 186
# The class lists cover U+FD40..U+FD4F inside the Arabic presentation forms
# (U+FB50..U+FDFF), which makes 16 more code points than the 38,073 first
# counted; the records, ranges and pages are the same either way.
EXPECTED_CODE_POINTS = 38089
EXPECTED_LAST_CODE_POINT = 0x2FA1D


class GeneratorError(Exception):
    pass


def code_points(token):
    """'0041' or '0041..005A' -> range of code points."""
    if ".." in token:
        first, last = token.split("..")
        first, last = int(first, 16), int(last, 16)
        if last < first:
            raise GeneratorError("bad range " + token)
        return range(first, last + 1)
    return range(int(token, 16), int(token, 16) + 1)


def data_lines(path):
    """Fields of each data line of a UCD-style file, comments stripped."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [part.strip() for part in line.split(";")]


def read_classes(path):
    fields = {}          # code point -> {field: value}
    set_flags = {}       # code point -> bits to set
    clear_flags = {}     # code point -> bits to clear
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            where = "%s:%d" % (os.path.basename(path), number)
            if words[0] in ("set", "clear"):
                if len(words) < 3 or words[1] not in FLAG_BITS:
                    raise GeneratorError(where + ": bad flag line")
                bit = 1 << FLAG_BITS[words[1]]
                target = set_flags if words[0] == "set" else clear_flags
                for token in words[2:]:
                    for c in code_points(token):
                        target[c] = target.get(c, 0) | bit
            elif words[0] in FIELDS:
                field, value = words[0], int(words[1])
                for token in words[2:]:
                    for c in code_points(token):
                        slot = fields.setdefault(c, {})
                        if field in slot:
                            raise GeneratorError("%s: U+%04X already has %s %d"
                                                 % (where, c, field, slot[field]))
                        slot[field] = value
            else:
                raise GeneratorError(where + ": unknown field " + words[0])
    return fields, set_flags, clear_flags


def read_ages(ucd):
    ages = {}
    for parts in data_lines(os.path.join(ucd, "DerivedAge.txt")):
        major, minor = (int(x) for x in parts[1].split("."))
        for c in code_points(parts[0]):
            ages[c] = (major, minor)
    return ages


def read_mappings(ucd, ages):
    """Case folding, uppercase and decomposition of the 5.1 repertoire."""
    def known(c):
        return ages.get(c, (99, 0)) <= UNICODE_VERSION

    def sequence(text):
        return tuple(int(x, 16) for x in text.split() if not x.startswith("<"))

    def keep(c, mapped):
        return known(c) and mapped and all(known(x) for x in mapped)

    uppercase, decomposition, folding = {}, {}, {}
    for parts in data_lines(os.path.join(ucd, "UnicodeData.txt")):
        c = int(parts[0], 16)
        mapped = sequence(parts[5])          # one level, tag dropped
        if keep(c, mapped):
            decomposition[c] = mapped
        mapped = sequence(parts[12])
        if keep(c, mapped) and mapped != (c,):
            uppercase[c] = mapped
    for parts in data_lines(os.path.join(ucd, "SpecialCasing.txt")):
        if len(parts) > 4 and parts[4]:
            continue                         # conditional: language or context
        c = int(parts[0], 16)
        mapped = sequence(parts[3])
        if keep(c, mapped):
            if mapped == (c,):
                uppercase.pop(c, None)
            else:
                uppercase[c] = mapped
    for parts in data_lines(os.path.join(ucd, "CaseFolding.txt")):
        if parts[1] not in ("C", "F"):
            continue                         # full folding, no Turkic entries
        c = int(parts[0], 16)
        mapped = sequence(parts[2])
        if keep(c, mapped):
            folding[c] = mapped
    return folding, decomposition, uppercase


class Pool:
    """Multi-character mappings, each a 0-terminated run of code points."""

    def __init__(self):
        self.units = []

    def mapped_value(self, mapping):
        if not mapping:
            return 0
        if len(mapping) == 1:
            return mapping[0]
        offset = len(self.units)
        self.units.extend(mapping)
        self.units.append(0)
        return POOL_BIT | offset


def build(ucd):
    fields, set_flags, clear_flags = read_classes(os.path.join(HERE, "character-classes.txt"))
    folding, decomposition, uppercase = read_mappings(ucd, read_ages(ucd))

    def record_of(c, pool):
        slot = fields.get(c, {})
        flags = (DEFAULT_FLAGS | set_flags.get(c, 0)) & ~clear_flags.get(c, 0)
        if flags & DIGIT:
            flags &= ~LETTER
        return tuple(slot.get(f, FIELD_DEFAULTS[f]) for f in FIELDS) + (
            pool.mapped_value(folding.get(c)),
            pool.mapped_value(decomposition.get(c)),
            pool.mapped_value(uppercase.get(c)),
            flags)

    default_record = record_of(-1, Pool())
    pool = Pool()
    candidates = sorted(set(fields) | set(set_flags) | set(clear_flags)
                        | set(folding) | set(decomposition) | set(uppercase))
    records, record_index, ranges = [], {}, []
    for c in candidates:
        record = record_of(c, pool)
        if record == default_record:
            continue
        if record not in record_index:
            record_index[record] = len(records)
            records.append(record)
        index = record_index[record]
        if ranges and ranges[-1][1] == c and ranges[-1][2] == index:
            ranges[-1][1] = c + 1
        else:
            ranges.append([c, c + 1, index])
    return default_record, records, ranges, pool.units


def check_counts(records, ranges):
    covered = sum(end - first for first, end, _ in ranges)
    leaves = {c >> 8 for first, end, _ in ranges for c in range(first, end)}
    middles = {page >> 8 for page in leaves}
    pages = 1 + len(middles) + len(leaves) + 2   # root, pages, two shared blanks
    found = {"records": len(records), "ranges": len(ranges), "pages": pages,
             "code points": covered, "last code point": ranges[-1][1] - 1}
    expected = {"records": EXPECTED_RECORDS, "ranges": EXPECTED_RANGES,
                "pages": EXPECTED_PAGES, "code points": EXPECTED_CODE_POINTS,
                "last code point": EXPECTED_LAST_CODE_POINT}
    wrong = ["%s: %d, expected %d" % (k, found[k], expected[k])
             for k in expected if found[k] != expected[k]]
    if wrong:
        raise GeneratorError("the tables do not come to the expected counts: "
                             + "; ".join(wrong))


def hex32(v):
    return "0x%X" % v


def render(default_record, records, ranges, pool):
    def record_text(r):
        return "{%s}" % ", ".join([str(x) for x in r[:6]]
                                  + [hex32(x) for x in r[6:9]] + ["0x%02X" % r[9]])

    out = ["// Generated by unicode/database/generator/make_udb_tables.py from",
           "// character-classes.txt and the Unicode 5.1.0 repertoire of the UCD files.",
           "// Do not edit: change the generator or its inputs and run it again.",
           "// Record fields: script, direction, line-break class, joining class,",
           "// word-break role, justification type, case folding, decomposition,",
           "// uppercase, flags.",
           "",
           '#include "unicode/database/VXUDB.h"',
           "",
           "const uint32_t udb_character_range_count = %d;" % len(ranges),
           "const uint32_t udb_character_data_count = %d;" % len(records),
           "const uint32_t udb_character_pool_count = %d;" % len(pool),
           "",
           "const VXUDBCharacterData udb_default_character_data = %s;"
           % record_text(default_record),
           "",
           "const uint32_t udb_character_ranges[][3] = {"]
    out += ["    {0x%04X, 0x%04X, %d}," % tuple(r) for r in ranges]
    out += ["};", "", "const VXUDBCharacterData udb_character_data[] = {"]
    out += ["    %s, // %d" % (record_text(r), i) for i, r in enumerate(records)]
    out += ["};", "", "const uint32_t udb_character_pool[] = {"]
    for i in range(0, len(pool), 12):
        out.append("    " + " ".join("0x%04X," % u for u in pool[i:i + 12]))
    out += ["};", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--output", default=os.path.join(HERE, "..", "VXUDBTables.cpp"))
    parser.add_argument("--check", metavar="FILE")
    args = parser.parse_args()
    try:
        default_record, records, ranges, pool = build(args.ucd)
        check_counts(records, ranges)
    except (GeneratorError, OSError) as e:
        print("make_udb_tables: " + str(e), file=sys.stderr)
        return 2
    text = render(default_record, records, ranges, pool)
    if args.check:
        with open(args.check, encoding="utf-8") as f:
            if f.read() != text:
                print("make_udb_tables: %s is not what the generator makes; run "
                      "unicode/database/generator/make_udb_tables.py" % args.check,
                      file=sys.stderr)
                return 1
        return 0
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
