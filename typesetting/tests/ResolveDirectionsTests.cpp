// Levels written into the glyph array, and the embedding markers removed.

#include "typesetting/tests/GlyphFixture.h"

#include "typesetting/shaping/GG_ResolveDirections.h"
#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// One glyph per character, classified by the character database; '<' and
// '>' push an RLE and a PDF marker.
GlyphArray glyphsOf(const std::u32string& text)
{
    // The character database has to be ready before the direction lookups below.
    VXUDB_Initialize();
    GlyphArray gg = makeGlyphs({});
    // Counts characters only. In "ab<cd>ef" the c gets offset 2, as if the marker weren't there.
    uint64_t offset = 0;
    for (char32_t c : text) {
        VXGGGlyph g = plainGlyph(1, offset);
        // These two characters can't stand for themselves in a test text.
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

// One digit per glyph, which reads clearly in a failure message and also shows how many glyphs are
// left.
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
    // Paragraph 0 has base level 0 and paragraph 3 has base level 1, so Latin in the latter sits
    // on level 2. The first text has eight characters but six expected digits, because its two
    // markers are removed.
    const Case cases[] = {
        {"Latin inside a right-to-left embedding pushed as markers", U"ab<cd>ef", 0, true, "002200"},
        {"a tab between Latin words takes the paragraph's side", U"ab\tcd", 3, true, "22122"},
        {"the paragraph neutral placeholder too", U"ab\uF500cd", 3, true, "22122"},
        {"Hebrew in a left-to-right paragraph", U"a \u05D0\u05D1", 0, true, "0011"},
        {"without resolving, markers go and levels are 0", U"\u05D0<\u05D1>", 3, false, "00"},
    };
    for (const Case& c : cases) {
        GlyphArray gg = glyphsOf(c.text);
        // Starts from a level that no case expects, so a glyph whose level is never written shows
        // up, above all where the expected level is 0.
        for (uint64_t i = 0; i < gg->count; ++i)
            gg->glyphs[i].fGlyphDirLevel = 7;
        GG_ResolveDirectionsAndRemoveMarkers(gg.get(), c.paragraph, c.resolve);
        EXPECT_EQ(levels(gg.get()), c.levels) << c.what;
        for (uint64_t i = 0; i < gg->count; ++i)
            EXPECT_FALSE(gg->glyphs[i].fGlyphIsMarker) << c.what;
    }
}

// Left-to-right paragraphs without right-to-left letters, Arabic numbers or
// embeddings are put on level 0 without the full resolution: random mixes of
// the classes that allows, and of the same with one character that needs the
// resolution, give the full algorithm's levels.
TEST(ResolveDirections, LeftToRightParagraphsGetTheFullAlgorithmsLevels)
{
    // Leaves out '<' and '>', which glyphsOf would turn into markers that are then removed. The
    // embedding characters in the second list arrive as ordinary glyphs and stay in the array.
    const std::u32string ltr = U"aZ 09+-$%,.:/\t()[]!?\u0300\u00AD\u2028\u00A0";
    const std::u32string others = U"\u05D0\u0627\u0661\u202B\u202C\u202A\u202D\u202E";
    // The fixed seed gives the same texts on each run, so a round number in a failure can be found
    // again.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        std::u32string text;
        // Between 1 and 40 characters; never 0, which the remainder by length below relies on.
        const size_t length = 1 + random() % 40;
        for (size_t k = 0; k < length; ++k)
            text += ltr[random() % ltr.size()];
        // Even rounds keep to the first list; odd rounds swap one character for one from the
        // second.
        if (round % 2)
            text[random() % length] = others[random() % others.size()];
        GlyphArray gg = glyphsOf(text);
        std::vector<int32_t> classes;
        // The tab and the line separator are handed over as class 0, the paragraph's own
        // direction, so the reference result leaves them on the paragraph's side, like the tab
        // cases above.
        for (char32_t c : text)
            classes.push_back(c == U'\t' || c == U'\u2028' ? 0 : int32_t(VXUDBGetCharacaterDirection(c)));
        std::vector<uint16_t> expected(classes.size());
        VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(0, classes.data(), expected.data(), classes.size());
        GG_ResolveDirectionsAndRemoveMarkers(gg.get(), 0, true);
        // Stops the test on a mismatch, since the loop below indexes glyphs and expected levels
        // together.
        ASSERT_EQ(gg->count, text.size());
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(gg->glyphs[i].fGlyphDirLevel, expected[i]) << "round " << round << " at " << i;
    }
}
