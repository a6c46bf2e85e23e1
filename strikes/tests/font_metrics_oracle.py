#!/usr/bin/python3
"""Prints, as JSON, the metrics of a font file as fontTools reads them: units
per em, the ascender and descender HarfBuzz lays lines out with (the OS/2
typographic values when the font asks for them, else hhea), the post table's
underline and OS/2's x-height and strike-out values."""
import json
import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1], fontNumber=int(sys.argv[2]) if len(sys.argv) > 2 else 0)
os2 = font["OS/2"]
hhea = font["hhea"]
use_typo = bool(os2.fsSelection & 0x80)
print(json.dumps({
    "upem": font["head"].unitsPerEm,
    "ascender": os2.sTypoAscender if use_typo else hhea.ascent,
    "descender": os2.sTypoDescender if use_typo else hhea.descent,
    "underlinePosition": font["post"].underlinePosition,
    "underlineThickness": font["post"].underlineThickness,
    "xHeight": getattr(os2, "sxHeight", 0),
    "strikeoutPosition": os2.yStrikeoutPosition,
    "strikeoutSize": os2.yStrikeoutSize,
}))
