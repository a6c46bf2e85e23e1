// Glyph arrays for tests: one glyph per character, glyph IDs given.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypher.h"

#include <map>

#include <memory>
#include <vector>

struct GlyphArrayDeleter {
    void operator()(VXGlyphGenerator* gg) const { GG_Dispose(gg); }
};
using GlyphArray = std::unique_ptr<VXGlyphGenerator, GlyphArrayDeleter>;

inline VXGGGlyph plainGlyph(uint16_t gid, uint64_t offset)
{
    VXGGGlyph g{};
    g.fGlyphUnicode = 'a';
    g.fGlyphOffset = offset;
    g.fGlyphScale = 1.0;
    g.fClusterSize = 1;
    g.fGlyphCharacterCount = 1;
    g.fGlyphContextualFormType = VXContextualFormIsolated;
    g.fGlyphJoiningClass = 4;
    g.fGlyphGID = gid;
    return g;
}

inline GlyphArray makeGlyphs(const std::vector<uint16_t>& gids)
{
    GlyphArray gg(GG_Alloc());
    for (size_t i = 0; i < gids.size(); ++i)
        GG_AppendGlyph(gg.get(), plainGlyph(gids[i], i));
    return gg;
}

inline std::vector<uint16_t> gidsOf(const VXGlyphGenerator* gg)
{
    std::vector<uint16_t> out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out.push_back(gg->glyphs[i].fGlyphGID);
    return out;
}

// The character count of each glyph, with partial glyphs written as -size.
inline std::vector<int> countsOf(const VXGlyphGenerator* gg)
{
    std::vector<int> out;
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        out.push_back(g.fGlyphIsPartial ? -int(g.fGlyphCharacterCount) : int(g.fGlyphCharacterCount));
    }
    return out;
}

// A glypher with a fixed character map (no glyph for anything else).
class MapGlypher final : public VXGlypher {
public:
    explicit MapGlypher(std::map<uint32_t, uint16_t> glyphs) : glyphs_(std::move(glyphs)) {}
    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t c) override
    {
        auto it = glyphs_.find(c);
        return it == glyphs_.end() ? 0xFFFF : it->second;
    }
    uint32_t glypherFlags(uint32_t* script) override
    {
        if (script)
            *script = 0;
        return 0;
    }
    VXFontMetrics metrics_{0.8, 0.2, 0, 0.1, 0.05, 0.5};

private:
    std::map<uint32_t, uint16_t> glyphs_;
};

// Pen positions (font units) for glyphs `width` units wide, in a positioning
// pass of the given direction over the whole array.
inline void startPositioningPass(VXGlyphGenerator* gg, bool rtl, int64_t width = 100)
{
    int64_t sum = 0;
    for (uint64_t i = 0; i < gg->count; ++i) {
        if (rtl)
            sum -= width;
        gg->glyphs[i].fGlyphX.fInt = sum;
        gg->glyphs[i].fGlyphY.fInt = 0;
        if (!rtl)
            sum += width;
    }
    GG_SetPositionAsRTL(gg, rtl);
    GG_SetNextPos(gg, sum, 0, 0, gg->count);
}
