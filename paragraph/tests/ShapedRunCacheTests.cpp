// Words shaped once are put back when they come again. Whatever is put back
// must be, field for field, what shaping through the tables gives at that
// place: the same word in another size, font, feature set, direction or
// paragraph offset, next to other words or alone.

#include "paragraph/tests/ParagraphTestSupport.h"
#include "paragraph/shaping/VXShapedRunCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text is UTF-8 and becomes a QString in textOfParagraphs.
struct CacheRunText {
    const char* text;
    StyleChoice style;
};

// The runs must not be empty, because the style of the first also serves for the paragraph
// separator. No text may contain a carriage return either: the test finds the second paragraph by
// the first one it meets. The description is there for failure messages.
struct CacheParagraph {
    const char* what;
    int32_t direction;   // 0 or 3
    std::vector<CacheRunText> runs;
};

// Built once, at the first call, and handed out by reference. The test works out from its position
// in this list which paragraphs a text was made of, so the order must stay the same while it runs.
const std::vector<CacheParagraph>& cacheParagraphs()
{
    // The serif styles each differ from the plain one in a single respect: ligatures off, feature
    // bit 0x80, or size 24 instead of 12. A cache that left one of these out of its key would put
    // back the wrong glyphs for a word repeated in two of them.
    static const StyleChoice serif{"Noto Serif"}, serifNoLigatures{"Noto Serif", "Regular", 12, false},
        serifSmallCaps{"Noto Serif", "Regular", 12, true, 0x80}, serifLarge{"Noto Serif", "Regular", 24},
        dejaVu{"DejaVu Sans", "Book", 10.5}, hebrew{"Noto Sans Hebrew", "Regular", 14},
        naskh{"Noto Naskh Arabic", "Regular", 16}, syriac{"Noto Sans Syriac", "Regular", 15},
        naskhBold{"Noto Naskh Arabic", "Bold", 16}, syriacLarge{"Noto Sans Syriac", "Regular", 21};
    static const std::vector<CacheParagraph> paragraphs = {
        {"repeated words with kerning and ligatures", 0,
         {{"office AVAWAY office Tokyo affluent office, AVAWAY Waffle fjord office.", serif}}},
        {"one word with ligatures, without them and in small capitals", 0,
         {{"office affluent ", serif}, {"office affluent ", serifNoLigatures}, {"office affluent", serifSmallCaps}}},
        {"one word in two sizes and two fonts", 0,
         {{"Tokyo office ", serif}, {"Tokyo office ", serifLarge}, {"Tokyo office", dejaVu}}},
        {"combining marks", 0, {{"x\u0302 q\u0323\u0307 y\u0308\u0301 x\u0302 e\u0301a\u0308\u0304 q\u0323\u0307", serif}}},
        {"Hebrew with niqqud, words again", 3, {{"אֲנִי אוֹהֵב סְפָרִים אֲנִי אוֹהֵב שָׁלוֹם", hebrew}}},
        {"Arabic with harakat and lam-alef, words again", 3,
         {{"مَرْحَبًا بِكُمْ لا إله إلا مَرْحَبًا لأ لإ لآ بِكُمْ", naskh}}},
        {"the same Arabic words left to right", 0, {{"The words ", serif}, {"مَرْحَبًا بِكُمْ لا", naskh}, {" again.", serif}}},
        {"Syriac", 3, {{"ܫܠܡܐ ܥܠܡܐ ܡܫܺܝܚܳܐ ܫܠܡܐ ܐܰܒ݂ܳܐ ܠܐ ܐ ܥܠܡܐ", syriac}}},
        // Spaces in another font part the words into runs of their own,
        // as a book whose font lacks the space has them.
        {"words parted by spaces of another font", 0,
         {{"office", serif}, {" ", dejaVu}, {"AVAWAY", serif}, {" ", dejaVu}, {"office,", serif}, {" ", dejaVu},
          {"Tokyo", serifLarge}, {" ", dejaVu}, {"office", serifNoLigatures}, {" ", dejaVu}, {"x\u0302", serif},
          {" ", dejaVu}, {"office", serif}, {" ", dejaVu}, {"Tokyo", serif}}},
        // An edit leaves words in pieces of like attributes, each a run record.
        {"words in pieces of like attributes", 0,
         {{"off", serif}, {"ice", serif}, {" ", dejaVu}, {"office", serif}, {" ", dejaVu}, {"off", serif}, {"ice", serif},
          {" ", dejaVu}, {"AV", serif}, {"AWAY", serif}, {" ", dejaVu}, {"AVAWAY", serif}, {" ", dejaVu}, {"of", serif},
          {"fice", serifNoLigatures}, {" ", dejaVu}, {"of", serif}, {"fice", serifNoLigatures}}},
        {"Arabic and Hebrew words parted by spaces of another font", 3,
         {{"مَرْحَبًا", naskh}, {" ", dejaVu}, {"لا", naskh}, {" ", dejaVu}, {"بِكُمْ", naskh}, {" ", dejaVu},
          {"مَرْحَبًا", naskh}, {" ", dejaVu}, {"שָׁלוֹם", hebrew}, {" ", dejaVu}, {"42", naskh}, {" ", dejaVu},
          {"אֲנִי", hebrew}, {" ", dejaVu}, {"שָׁלוֹם", hebrew}, {" ", dejaVu}, {"لأ", naskh}}},
        // The same letters joined to a word and alone: each shapes by the
        // letters either side of it, which its text alone does not tell.
        {"letters in bold joined to their word and alone", 3,
         {{"بي", naskh}, {"ت", naskhBold}, {" ", dejaVu}, {"ت", naskhBold}, {" ", dejaVu}, {"ب", naskhBold},
          {"يت", naskh}, {" ", dejaVu}, {"ب", naskhBold}, {" ", dejaVu}, {"بي", naskh}, {" ", dejaVu}, {"بي", naskh},
          {"ت", naskhBold}}},
        {"larger alaphs after rish, after beth and alone", 3,
         {{"ܒܪ", syriac}, {"ܐ", syriacLarge}, {" ", dejaVu}, {"ܒ", syriac}, {"ܐ", syriacLarge}, {" ", dejaVu},
          {"ܐ", syriacLarge}, {" ", dejaVu}, {"ܒܪ", syriac}, {"ܐ", syriacLarge}}},
        {"mixed directions", 3,
         {{"הספר עולה 120 שקלים ", hebrew}, {"and the office has 42 pages", serif}, {" בשנת 2024 שקלים.", hebrew}}},
    };
    return paragraphs;
}

// Two paragraphs in one text: the one before shifts every offset of the second.
pf::Ref<pf::MutableAttributedString> textOfParagraphs(const CacheParagraph& before, const CacheParagraph& paragraph)
{
    // The runs of both paragraphs are gathered in one list with the separator after the first, and
    // styledText joins them.
    std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>> runs;
    for (const CacheParagraph* p : {&before, &paragraph}) {
        // Every part gets a style object of its own, even where two parts share one StyleChoice.
        // Words of like style are therefore met again under different style objects.
        for (const CacheRunText& part : p->runs)
            runs.push_back({QString::fromUtf8(part.text), styleAttributes(makeStyle(part.style).get())});
        if (p == &before)
            runs.push_back({QStringLiteral("\r"), styleAttributes(makeStyle(before.runs.front().style).get())});
    }
    return styledText(runs);
}

// A copy of the glyph records, which stays after the generator they came from is disposed of. The
// glypher pointers in it are compared as addresses and not followed.
struct ShapedParagraph {
    std::vector<VXGGGlyph> glyphs;
    uint64_t end = 0;
};

// The first field in which two records differ, or none.
std::string firstDifference(const VXGGGlyph& a, const VXGGGlyph& b)
{
// Compares bytes rather than values, so 0.0 and -0.0 count as different and two NaNs with the same
// bits count as equal. It returns from the enclosing function with the field's name.
#define SHAPED_RUN_FIELD(f) \
    if (std::memcmp(&a.f, &b.f, sizeof(a.f)) != 0) \
        return #f;
// For bit-fields, whose address and size cannot be taken, so memcmp cannot be used on them.
#define SHAPED_RUN_BITS(f) \
    if (a.f != b.f) \
        return #f;
    // The fields are named one by one because comparing whole records would also compare their
    // padding. A field added to VXGGGlyph goes unchecked until it is listed here. The first
    // difference in this order is the one reported.
    SHAPED_RUN_FIELD(fGlyphUnicode) SHAPED_RUN_FIELD(fGlyphScript) SHAPED_RUN_FIELD(fGlyphOffset)
    SHAPED_RUN_FIELD(fGlyphGlypher) SHAPED_RUN_FIELD(fGlyphScale) SHAPED_RUN_FIELD(fGlyphKashidaExtension)
    SHAPED_RUN_FIELD(fGlyphRunIndex) SHAPED_RUN_FIELD(fClusterSize) SHAPED_RUN_FIELD(fOffsetInsideCluster)
    SHAPED_RUN_FIELD(fBaseIndex) SHAPED_RUN_FIELD(fGlyphX) SHAPED_RUN_FIELD(fGlyphY)
    SHAPED_RUN_FIELD(fGlyphTrackingExtra) SHAPED_RUN_FIELD(fGlyphYExtra) SHAPED_RUN_BITS(fGlyphIsPartial)
    SHAPED_RUN_BITS(fGlyphCharacterCount) SHAPED_RUN_FIELD(fGlyphDefinition) SHAPED_RUN_FIELD(fGlyphDirection)
    SHAPED_RUN_FIELD(fGlyphJoiningClass) SHAPED_RUN_FIELD(fGlyphDirLevel) SHAPED_RUN_FIELD(fGlyphContextualFormType)
    SHAPED_RUN_FIELD(fGlyphGID) SHAPED_RUN_BITS(fGlyphCanBreakLineBefore) SHAPED_RUN_BITS(fGlyphIsMarker)
    SHAPED_RUN_BITS(fGlyphMarkedForStretch) SHAPED_RUN_BITS(fGlyphMarkedForKashida)
    SHAPED_RUN_BITS(fGlyphUsingSubstituteFont) SHAPED_RUN_BITS(fForceBreakBefore)
#undef SHAPED_RUN_FIELD
#undef SHAPED_RUN_BITS
    return {};
}

}   // namespace

// Shapes the same texts three times: with the cache off for reference, with an emptied cache, and
// with the cache as that pass left it. The switch, the contents and the counts belong to the
// calling thread, so all three passes have to run on this one.
TEST(ShapedRunCache, RememberedWordsComeBackAsTheTablesShapeThemAtTheirPlace)
{
    prepareParagraphTests();
    const std::vector<CacheParagraph>& paragraphs = cacheParagraphs();
    // Every paragraph after every other (and after itself), so each word
    // comes at many offsets and after many neighbours.
    std::vector<pf::Ref<pf::MutableAttributedString>> texts;
    // Parallel to texts: entry t is where the second paragraph of text t begins.
    std::vector<uint64_t> secondStarts;
    for (const CacheParagraph& before : paragraphs)
        for (const CacheParagraph& paragraph : paragraphs) {
            // With n paragraphs, text t has paragraph t / n first and t % n second. For n = 14,
            // text 31 is paragraph 2 followed by paragraph 3.
            texts.push_back(textOfParagraphs(before, paragraph));
            // The first carriage return ends the first paragraph, and the second starts one past
            // it. With "office affluent " twice and "office affluent" once in front, 16 + 16 + 15
            // = 47 is the separator and 48 the start.
            secondStarts.push_back(uint64_t(texts.back()->string().indexOf(QLatin1Char('\r')) + 1));
        }
    // Appends two results for each text, so the paragraph at offset 0 of text t lands at 2t and
    // the one after the separator at 2t + 1. The checks below rely on this order.
    auto shapeAll = [&](std::vector<ShapedParagraph>* out) {
        out->clear();
        for (size_t t = 0; t < texts.size(); ++t) {
            const int32_t direction = paragraphs[t % paragraphs.size()].direction;
            for (uint64_t start : {uint64_t(0), secondStarts[t]}) {
                // The second start is at least 1, so a start of 0 marks the first paragraph, which
                // takes its direction from t / n instead of t % n.
                const auto p = generateParagraph(texts[t].get(), start, start ? direction : paragraphs[t / paragraphs.size()].direction);
                // The records are copied out here because p and its array go at the end of this
                // turn of the loop.
                out->push_back({std::vector<VXGGGlyph>(p->glyphs->glyphs, p->glyphs->glyphs + p->glyphs->count), p->end});
            }
        }
    };
    std::vector<ShapedParagraph> reference, cold, warm;
    // With the cache off, each run is shaped through the tables, which gives the glyphs to measure
    // the other passes by.
    VXShapedRunCacheSetEnabledForThisThread(false);
    shapeAll(&reference);
    VXShapedRunCacheSetEnabledForThisThread(true);
    // Drops whatever this thread remembered earlier, so the next pass starts cold.
    VXShapedRunCacheForgetForThisThread();
    // The checks use differences from this reading, so it does not matter what was counted before.
    const VXShapedRunCacheCounts before = VXShapedRunCacheCountsForThisThread();
    shapeAll(&cold);
    const VXShapedRunCacheCounts afterCold = VXShapedRunCacheCountsForThisThread();
    shapeAll(&warm);
    const VXShapedRunCacheCounts afterWarm = VXShapedRunCacheCountsForThisThread();

    // Within the first pass words already come again; the second finds
    // every run the first remembered or found.
    EXPECT_GT(afterCold.found - before.found, afterCold.shaped - before.shaped);
    // Nothing may be shaped anew in the second pass. A cache that dropped runs between the passes
    // would fail here.
    EXPECT_EQ(afterWarm.shaped, afterCold.shaped);
    // Each run is counted either as found or as shaped. If the first pass found 900 and shaped
    // 300, the second must find 1200.
    EXPECT_EQ(afterWarm.found - afterCold.found, afterCold.found - before.found + afterCold.shaped - before.shaped);
    // A floor under the number of runs, so that the equalities above are not met by a mere
    // handful.
    EXPECT_GT(afterWarm.found - afterCold.found, 1000u);
    // The first pass is compared too, since it already puts back words it remembered a little
    // earlier.
    for (const auto* pass : {&cold, &warm}) {
        ASSERT_EQ(pass->size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i) {
            const ShapedParagraph& ours = (*pass)[i];
            const ShapedParagraph& tables = reference[i];
            // Undoes the numbering of shapeAll: i = 61 is paragraph 1, the one after the
            // separator, of text 30.
            const std::string what = std::string(pass == &cold ? "first" : "second") + " pass, paragraph "
                + std::to_string(i % 2) + " of text " + std::to_string(i / 2) + " ("
                + paragraphs[(i / 2) % paragraphs.size()].what + ")";
            ASSERT_EQ(ours.end, tables.end) << what;
            // Stops the test before the loop below could read past the shorter array.
            ASSERT_EQ(ours.glyphs.size(), tables.glyphs.size()) << what;
            for (size_t g = 0; g < tables.glyphs.size(); ++g) {
                // An empty name means that the two records agree in all the fields listed.
                const std::string field = firstDifference(ours.glyphs[g], tables.glyphs[g]);
                ASSERT_TRUE(field.empty()) << what << ": glyph " << g << " differs in " << field;
            }
        }
    }
}
