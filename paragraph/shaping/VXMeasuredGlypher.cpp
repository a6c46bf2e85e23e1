/*
 * Sets advances for inline elements that are not fonts, and tells which glyphers scale with size.
 */
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "typesetting/fonts/VXFont.h"

void VXMeasuredGlypher::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking)
{
    const bool scaleable = isScaleable();
    for (uint64_t i = 0; i < count; ++i) {
        VXGGGlyph& g = glyphs[i];
        const double width = getGlyphWidth(g.fGlyphGID) * (scaleable ? g.fGlyphScale : 1.0);
        const double extra = width > 0 && tracking != 0 ? g.fGlyphScale * double(tracking) / 1000.0 : 0.0;
        g.fGlyphTrackingExtra.fFloat = extra;
        // Tight tracking cannot pull the pen back: width 0.5 at scale 12 with tracking -100 gives
        // 0.5 - 1.2, so the advance is 0.
        g.fGlyphX.fFloat = width + extra < 0 ? 0 : width + extra;
        g.fGlyphY.fFloat += g.fGlyphYExtra;
    }
}

bool VXGlypherIsScaleable(VXGlypher* glypher)
{
    if (dynamic_cast<VXFont*>(glypher))
        return true;
    if (auto* measured = dynamic_cast<VXMeasuredGlypher*>(glypher))
        return measured->isScaleable();
    return false;
}
