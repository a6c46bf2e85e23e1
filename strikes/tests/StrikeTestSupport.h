/*
 * Lets strike tests run without a real font: the glypher gives preset answers and keeps the last
 * drawing's point and direction, while the builders fill in glyph records and wrap them in a
 * strike of size 12.
 */
#pragma once
// Helpers of the strike tests: a glypher that records what it is asked, and
// glyph-run strikes built from glyph records.

#include "strikes/glyphruns/VXCGStrike.h"

#include <vector>

class RecordingGlypher : public VXGlypher {
public:
    VXFontMetrics fontMetrics{0.8, 0.2, 0, 0.1, 0.05, 0.5};
    uint32_t flags = 0;
    // Returned by hitTestPoint whatever the points are, so a test decides the outcome beforehand.
    bool hit = false;
    double vertical = 0;
    int drawCalls = 0;
    pf::Point lastPoint;
    bool lastRTL = false;

    const VXFontMetrics& metrics() override { return fontMetrics; }
    // Every character maps to glyph 1, the ID baseGlyph also uses.
    uint16_t getGlyphID(uint32_t) override { return 1; }
    uint32_t glypherFlags(uint32_t*) override { return flags; }
    void drawGlyphs(const VXGlyphDrawing& drawing) override
    {
        pf::Point atPoint = drawing.atPoint;
        bool rtl = drawing.rtl;
        ++drawCalls;
        lastPoint = atPoint;
        lastRTL = rtl;
    }
    bool hitTestPoint(pf::Point, pf::Point, double, bool) override { return hit; }
    double verticalPosition() override { return vertical; }
};

inline VXStrikeGlyph baseGlyph(double x, uint16_t characters = 1)
{
    VXStrikeGlyph g;
    g.glyphID = 1;
    g.characterCount = characters;
    g.x = x;
    return g;
}

// The same x field holds an offset here and an advance in a base; insideCluster tells them apart.
inline VXStrikeGlyph markGlyph(double offset, uint16_t characters = 1)
{
    VXStrikeGlyph g = baseGlyph(offset, characters);
    g.insideCluster = 1;
    return g;
}

// The glypher reference is moved into the strike, so a test that reads the recorded calls keeps
// its own reference.
inline pf::Ref<VXCGStrike> makeStrike(std::vector<VXStrikeGlyph> glyphs, pf::Ref<VXGlypher> glypher, pf::Range range,
                                      int16_t level = 0, VXCGStrikeParameters* parameters = nullptr,
                                      VXFontMetrics metrics = {10, 3, 0, 2, 1, 5},
                                      VXCGStrikeClusterSplit split = {})
{
    return VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::move(glyphs),
                      .glypher = std::move(glypher),
                      .fontMetrics = metrics,
                      .fontSize = 12.0,
                      .dirLevel = level,
                      .logicalRange = range,
                      .clusterSplit = split,
                      .strikeParameters = parameters});
}
