#pragma once
// Glyphs the line setter makes itself (hyphens) take their identifier and
// width from the glypher of the glyph they replace or follow.

#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGGGlyph.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

// The width of a glyph of the glypher, in points at the glyph's scale; a
// glypher that cannot measure (or none) gives 0.
inline double VXGlypherGlyphWidth(VXGlypher* glypher, uint16_t glyph, double scale)
{
    if (auto* font = dynamic_cast<VXFont*>(glypher))
        return font->getGlyphWidth(glyph) * scale;
    if (auto* measured = dynamic_cast<VXMeasuredGlypher*>(glypher))
        return measured->getGlyphWidth(glyph) * (measured->isScaleable() ? scale : 1.0);
    return 0;
}

// The glypher's glyph of a character; a font without it shows its missing glyph (0).
inline uint16_t VXGlypherGlyphID(VXGlypher* glypher, uint32_t character)
{
    const uint16_t glyph = glypher ? glypher->getGlyphID(character) : 0;
    return glyph == VXGGNoGlyph ? 0 : glyph;
}
