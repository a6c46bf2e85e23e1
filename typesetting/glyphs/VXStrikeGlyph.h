#pragma once
// One glyph of a glyph-run strike, copied from the generator's glyph when a
// line is built. A glyph stands for characterCount characters (0 for an
// inserted glyph such as a hyphen, more for a ligature), or, with isPartial,
// opens a group of characterCount glyphs that together show one character.
// Marks attached to a base carry insideCluster and x is their offset from
// the base instead of an advance.
//
// Every glyph of every laid-out line is one of these, so the small fields
// come first and share the first word: 32 bytes, not 40.

#include <cstdint>

struct VXStrikeGlyph {
    uint16_t glyphID = 0;
    uint16_t isPartial : 1 = 0;
    uint16_t characterCount : 15 = 0;
    uint8_t insideCluster = 0;
    double x = 0;
    double y = 0;
    double trackingExtra = 0;
};
static_assert(sizeof(VXStrikeGlyph) == 32);
