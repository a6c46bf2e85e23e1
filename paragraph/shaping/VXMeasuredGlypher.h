// A glypher that is not a font but takes room in a line: an inline element
// drawn as one glyph (a string, an image, a hidden-text mark). Regular
// positioning asks it for the width of its glyphs.
#pragma once

#include "typesetting/glyphs/VXGGGlyph.h"
#include "typesetting/glyphs/VXGlypher.h"

#include <cstdint>

class VXMeasuredGlypher : public VXGlypher {
public:
    // Whether the glyph's scale (point size) multiplies its width and metrics;
    // otherwise they are in points already.
    virtual bool isScaleable() = 0;
    virtual double getGlyphWidth(uint16_t glyph) = 0;
    // Advances of the glyphs, in points: the width (times the scale when
    // scaleable) and, for glyphs with width, the tracking in thousandths of
    // the scale; the rise of superscripts goes to the vertical offset.
    virtual void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking);
};

// Whether a glyph of this glypher scales with its size: a font does, an
// element only when it says so, anything else does not.
bool VXGlypherIsScaleable(VXGlypher* glypher);
