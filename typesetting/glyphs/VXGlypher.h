// What stands behind the glyphs of a run: a font, or an inline element that
// sits in a line as one placeholder glyph. Shaping asks a glyph's glypher
// for glyphs of characters, for its metrics, and whether it is an OpenType
// font whose tables shape its runs.
#pragma once

#include "typesetting/fonts/VXFontMetrics.h"

#include "pf/Object.h"

#include <cstdint>

// Glypher flags.
enum : uint32_t {
    VXGlypherFlagOpenType = 0x4,   // shaping goes through the font's OpenType tables
};

class VXGlypher : public pf::Object {
public:
    // Metrics per unit of the glyph's scale (in points for a glypher that does not scale).
    virtual const VXFontMetrics& metrics() = 0;
    // The glyph of a character; 0xFFFF when there is none.
    virtual uint16_t getGlyphID(uint32_t character) = 0;
    // VXGlypherFlag bits; a font gives its fixed OpenType script (0 for none)
    // through defaultScript when it is given, every other glypher 0.
    virtual uint32_t glypherFlags(uint32_t* defaultScript) = 0;
};
