#pragma once
// What the inline elements that sit in a line as one glyph of no width have
// in common (bookmarks, index marks, wrapping graphics, hidden text): the
// metrics of the text around them, one placeholder glyph for every
// character, and nothing to hit-test or link unless they say otherwise.

#include "paragraph/shaping/VXMeasuredGlypher.h"

// The glyph every character of a placeholder glypher maps to.
inline constexpr uint16_t VXPlaceholderGlyphID = 0xFFFE;

class VXPlaceholderGlypher : public VXMeasuredGlypher {
public:
    explicit VXPlaceholderGlypher(const VXFontMetrics& metrics) : metrics_(metrics) {}

    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return VXPlaceholderGlyphID; }
    uint32_t glypherFlags(uint32_t* defaultScript) override
    {
        if (defaultScript)
            *defaultScript = 0;
        return 0;
    }
    bool isScaleable() override { return true; }
    double getGlyphWidth(uint16_t) override { return 0; }

private:
    VXFontMetrics metrics_;
};
