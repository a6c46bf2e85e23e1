// Levels written into the glyph array, and the embedding markers removed.

#include "typesetting/tests/GlyphFixture.h"

#include "typesetting/shaping/GG_ResolveDirections.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One glyph per character, classified by the character database; '<' and
// '>' push an RLE and a PDF marker.
GlyphArray glyphsOf(const std::u32string& text)
{
    VXUDB_Initialize();
    GlyphArray gg = makeGlyphs({});
    uint64_t offset = 0;
    for (char32_t c : text) {
        VXGGGlyph g = plainGlyph(1, offset);
        if (c == U'<' || c == U'>') {
            g.fGlyphIsMarker = 1;
            g.fGlyphUnicode = c == U'<' ? 0x202B : 0x202C;
            g.fGlyphDirection = c == U'<' ? VXDirRLE : VXDirPDF;
            g.fGlyphOffset = VXGGMarkerOffset;
            g.fGlyphGID = VXGGNoGlyph;
        } else {
            g.fGlyphUnicode = c;
            g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(c));
            ++offset;
        }
        GG_AppendGlyph(gg.get(), g);
    }
    return gg;
}

std::string levels(const VXGlyphGenerator* gg)
{
    std::string out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out += char('0' + gg->glyphs[i].fGlyphDirLevel);
    return out;
}

}   // namespace

TEST(ResolveDirections, LevelsAndMarkers)
{
    struct Case {
        const char* what;
        std::u32string text;
        int32_t paragraph;
        bool resolve;
        std::string levels;
    };
    const Case cases[] = {
        {"Latin inside a right-to-left embedding pushed as markers", U"ab<cd>ef", 0, true, "002200"},
        {"a tab between Latin words takes the paragraph's side", U"ab\tcd", 3, true, "22122"},
        {"the paragraph neutral placeholder too", U"ab\uF500cd", 3, true, "22122"},
        {"Hebrew in a left-to-right paragraph", U"a \u05D0\u05D1", 0, true, "0011"},
        {"without resolving, markers go and levels are 0", U"\u05D0<\u05D1>", 3, false, "00"},
    };
    for (const Case& c : cases) {
        GlyphArray gg = glyphsOf(c.text);
        for (uint64_t i = 0; i < gg->count; ++i)
            gg->glyphs[i].fGlyphDirLevel = 7;
        GG_ResolveDirectionsAndRemoveMarkers(gg.get(), c.paragraph, c.resolve);
        EXPECT_EQ(levels(gg.get()), c.levels) << c.what;
        for (uint64_t i = 0; i < gg->count; ++i)
            EXPECT_FALSE(gg->glyphs[i].fGlyphIsMarker) << c.what;
    }
}
