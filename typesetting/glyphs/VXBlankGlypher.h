// The glypher of spacers and slop: it has no glyphs, asks for no background
// or decoration lines, and gives a blank the proportions of plain text so
// that a line of blanks alone still has a height.
#pragma once

#include "typesetting/glyphs/VXGlypher.h"

enum : uint32_t {
    VXGlypherFlagBlank = 0x20,
};

class VXBlankGlypher final : public VXGlypher {
public:
    static VXBlankGlypher* sharedBlankGlypher();

    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return 0; }
    uint32_t glypherFlags(uint32_t* defaultScript) override
    {
        if (defaultScript)
            *defaultScript = 0;
        return VXGlypherFlagBlank;
    }
    const char* className() const override { return "VXBlankGlypher"; }

private:
    VXFontMetrics metrics_{0.7, 0.3, 0, 0, 0, 0.5};
};
