#!/usr/bin/python3
"""Builds a small TrueType font for the font tests.

Usage: make_test_font.py OUTPUT.ttf SPEC.json

SPEC holds "glyphs" (glyph names after .notdef), "advances" (one per glyph,
.notdef first), "cmap" (code point as text -> glyph name) and optionally "raw"
(table tag -> hex bytes that replace the table the builder made, for tables
a test writes byte by byte, damaged ones included).
"""
import json
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.DefaultTable import DefaultTable


def box_glyph(width):
    pen = TTGlyphPen(None)
    if width > 0:
        pen.moveTo((0, 0))
        pen.lineTo((0, 500))
        pen.lineTo((max(width - 10, 1), 500))
        pen.lineTo((max(width - 10, 1), 0))
        pen.closePath()
    return pen.glyph()


def main():
    output, spec_path = sys.argv[1], sys.argv[2]
    with open(spec_path) as f:
        spec = json.load(f)
    names = [".notdef"] + spec["glyphs"]
    advances = spec.get("advances", [500] * len(names))
    builder = FontBuilder(spec.get("unitsPerEm", 1000), isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({int(code): name for code, name in spec.get("cmap", {}).items()})
    builder.setupGlyf({name: box_glyph(advances[i]) for i, name in enumerate(names)})
    builder.setupHorizontalMetrics({name: (advances[i], 0) for i, name in enumerate(names)})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    family = spec.get("family", "Tarsin Test")
    builder.setupNameTable({"familyName": family, "styleName": "Regular",
                            "psName": family.replace(" ", "") + "-Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, sxHeight=480)
    builder.setupPost(underlinePosition=-75, underlineThickness=50)
    font = builder.font
    for tag, data in spec.get("raw", {}).items():
        table = DefaultTable(tag)
        table.data = bytes.fromhex(data)
        font[tag] = table
    font.save(output)


if __name__ == "__main__":
    main()
