#!/usr/bin/python3
"""Prints what fontTools reads from a font, for the font tests to compare.

  font_oracle.py kern FONT   -> "left right value" per pair of every format-0
                                horizontal subtable, glyph IDs, summed over
                                subtables
  font_oracle.py names FONT  -> "platform encoding language nameID hex(utf-16be)"
  font_oracle.py post FONT   -> header line, then "glyphID name" per glyph
"""
import sys

from fontTools.ttLib import TTFont


def kern(font):
    order = {name: i for i, name in enumerate(font.getGlyphOrder())}
    sums = {}
    if "kern" in font:
        for sub in font["kern"].kernTables:
            if getattr(sub, "format", None) != 0 or not (sub.coverage & 1):
                continue
            for (left, right), value in sub.kernTable.items():
                key = (order[left], order[right])
                sums[key] = sums.get(key, 0) + value
    for (left, right), value in sorted(sums.items()):
        print(left, right, value)


def names(font):
    for record in font["name"].names:
        text = record.toUnicode()
        print(record.platformID, record.platEncID, record.langID, record.nameID, text.encode("utf-16-be").hex())


def post(font):
    table = font["post"]
    print("header", table.formatType, table.italicAngle, table.underlinePosition, table.underlineThickness,
          table.isFixedPitch)
    for i, name in enumerate(font.getGlyphOrder()):
        print(i, name)


def main():
    command, path = sys.argv[1], sys.argv[2]
    font = TTFont(path, lazy=False)
    {"kern": kern, "names": names, "post": post}[command](font)


if __name__ == "__main__":
    main()
