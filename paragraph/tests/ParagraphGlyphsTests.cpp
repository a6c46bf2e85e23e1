// Glyph generation of whole paragraphs: inline elements pushed as the text
// they show, glyphs that always cover the model's characters exactly,
// embedding markers, forced breaks, and input that must not break it.

#include "paragraph/tests/InlineTestGlyphers.h"
#include "paragraph/tests/ParagraphTestSupport.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXReference.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "typesetting/fonts/VXFont.h"

#include "pf/Number.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>>;

// The style is made on the first call and then shared, so runs from separate calls have the same
// style object. Being local, it is made inside a test body, after SetUp has prepared the fonts; a
// static at namespace scope would be made too early.
pf::Ref<pf::Dictionary> serifAttributes()
{
    static const pf::Ref<VXCharacterStyle> style = makeStyle({"Noto Serif"});
    return styleAttributes(style.get());
}

// Works on a copy, so one base dictionary can serve many runs. Calls can be nested to set two
// keys, because the inner result lives until the end of the full expression.
pf::Ref<pf::Dictionary> withEntry(const pf::Dictionary* base, const QString& key, const pf::Ref<pf::Object>& value)
{
    pf::Ref<pf::MutableDictionary> d = base->mutableCopy();
    d->setObjectForKey(value, key);
    return d;
}

QString repeated(char16_t c, int n) { return QString(n, QChar(c)); }

// Every character of [from, end) is stood for by exactly one glyph (or one
// one-to-many group): the glyphs' offsets follow their character counts
// without gap or overlap, and the mapping from characters to glyphs finds
// the glyph each character starts.
void expectCharactersMapBack(VXGlyphGenerator* gg, uint64_t from, uint64_t end)
{
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_EQ(GG_CharacterCount(gg), end - from);
    uint64_t next = from;
    for (uint64_t i = 0; i < gg->count;) {
        const uint64_t groupStart = i;
        const VXGGGlyph& g = gg->glyphs[i];
        EXPECT_EQ(g.fGlyphOffset, next) << "glyph " << i;
        // The lookup takes an offset relative to the paragraph's start, whereas fGlyphOffset
        // counts from the start of the text; hence the subtraction. For a group it must find the
        // first glyph.
        EXPECT_EQ(GG_CharacterToGlyphOffset(gg, g.fGlyphOffset - from), groupStart) << "glyph " << i;
        // A one-to-many group stands for its characters once.
        do {
            // Advances at least once, so the outer loop ends, then passes over partial glyphs with
            // the same offset. Two partial glyphs at offset 4 with a count of 1 move next from 4
            // to 5, not to 6.
            ++i;
        } while (g.fGlyphIsPartial && i < gg->count && gg->glyphs[i].fGlyphIsPartial
                 && gg->glyphs[i].fGlyphOffset == g.fGlyphOffset);
        next += g.fGlyphCharacterCount;
    }
    // The loop proves that there is no gap between glyphs; this proves that the last one reaches
    // the end. Counts 1, 1, 2 from offset 0 give 1, 2, 4, so the end must be 4.
    EXPECT_EQ(next, end);
}

// Yields one element per glyph, even for a character outside the BMP or a lone surrogate. A
// position found in the result can therefore be used directly as a glyph index, which the tests
// below rely on.
std::u32string unicodesOf(const VXGlyphGenerator* gg)
{
    std::u32string out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out += char32_t(gg->glyphs[i].fGlyphUnicode);
    return out;
}

// Goes from a glyph to its run through the index stored in the glyph. The reference points into
// the generator's runs, so the generator must outlive it.
const VXGlyphRunAttributes& runOfGlyph(const VXGlyphGenerator* gg, uint64_t i)
{
    return GRA_RunAtIndex(gg->runs, gg->glyphs[i].fGlyphRunIndex);
}

class ParagraphGlyphs : public ::testing::Test {
protected:
    void SetUp() override { prepareParagraphTests(); }
};

}   // namespace

// Sets one element of each kind between plain spaces, then checks the glyphs, the objects recorded
// on the runs and the access string. Character offsets and glyph indices agree up to the formula
// and differ by one after it, so each check below must use the right one.
TEST_F(ParagraphGlyphs, OneOfEveryInlineElement)
{
    // Has to stand before generation: without a maker, no glypher is made for a string shown in
    // place of a glyph, as the last test of the file shows.
    ScopedGlypherMaker glyphers;
    TestVariables variables;
    TestAutotitleResolver autotitles;
    // Kept in a variable because its item is compared with the runs after generation. The
    // autotitle and the reference name the same target and must both receive this item's info.
    TestXRefMap xrefs;
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    VXAutotitle::Values title;
    title.streamIdentification = "Chapter";
    title.xRefTargetID = "target";
    const auto autotitle = VXAutotitle::initWithValues(title);
    // The true asks for display as a link and is what the run's isHyperlink flag is checked
    // against further down.
    const auto hyperlink = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create("link").get(), "https://example.org", true, 0);
    VXStoryPoint::Values point;
    point.name = "Intro";
    const auto storyPoint = VXStoryPoint::initWithValuesRuntimeIdentification(point, 0);
    const auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength("target", nullptr, "r1", 2);
    const pf::Ref<pf::Object> note = pf::make<ParagraphTestNote>();
    // The placeholder lengths are chosen to differ from the shown texts: three for an autotitle
    // that shows more, three for a citation of exactly three, three for a formula of two. The text
    // after the paragraph break must not be reached.
    const Runs runs = {
        {"A", base},
        {repeated(VXGGNoteCharacter, 1), withEntry(base.get(), kInlineNoteKey, note)},
        {" ", base},
        {repeated(VXGGAutotitleCharacter, 3), withEntry(base.get(), kInlineAutotitleKey, autotitle)},
        {" ", base},
        {repeated(VXGGCitationCharacter, 3),
         withEntry(base.get(), kInlineExternalCitationKey, pf::make<TestCitation>("[1]"))},
        {" ", base},
        {repeated(VXGGReferenceCharacter, 2), withEntry(base.get(), kInlineReferenceKey, reference)},
        {" ", base},
        {repeated(VXGGHyperlinkCharacter, 3), withEntry(base.get(), kHyperlinkKey, hyperlink)},
        {" ", base},
        {repeated(VXGGStoryPointCharacter, 1), withEntry(base.get(), kInlineStoryPointKey, storyPoint)},
        {" ", base},
        {repeated(VXGGLiveLocatorCharacter, 2),
         withEntry(base.get(), xml_live_locator, VXLiveLocator::initWithDisplayTextTargetIdentifier("12", "t"))},
        {" ", base},
        {repeated(VXGGTableFormulaCharacter, 3),
         withEntry(base.get(), xml_table_formula, VXTableFormula::initWithCodeValue("=6*7", 42))},
        {" ", base},
        {repeated(VXGGLastVariableCharacter, 1), base},
        {" ", base},
        {repeated(VXGGHiddenTextCharacter, 1), base},
        {" shown\r", base},
        {"next", base},
    };
    const auto text = styledText(runs);
    const auto p = generateParagraph(text.get(), 0, 0, false, &variables, &autotitles, &xrefs);
    VXGlyphGenerator* gg = p->glyphs.get();

    // The break is the character at offset 36, so the paragraph ends at 37, and "next" stays for
    // the following one.
    EXPECT_EQ(p->end, 37u);
    // Longer texts are cut at the element's end (the autotitle's "1.2" and
    // its end mark, the hyperlink's "link" and its end mark); the formula's
    // shorter "42" leaves its last glyph standing for the rest.
    const std::u32string expected = U"A\uF600 1.2 [1] p7 lin \uF41B 12 42 \uF7FF \uF40E shown\r";
    // 36 glyphs for 37 characters: the formula is the one place where a glyph stands for two.
    EXPECT_EQ(unicodesOf(gg), expected);
    expectCharactersMapBack(gg, 0, p->end);

    // "42" starts at glyph 23, so its second digit is glyph 24. The formula covers characters 23
    // to 25; the 4 takes the first and the 2 takes both 24 and 25.
    const uint64_t formulaTwo = expected.find(U"42") + 1;
    EXPECT_EQ(gg->glyphs[formulaTwo].fGlyphOffset, 24u);
    EXPECT_EQ(gg->glyphs[formulaTwo].fGlyphCharacterCount, 2u);

    const uint64_t noteGlyph = 1;
    EXPECT_EQ(gg->glyphs[noteGlyph].fGlyphOffset, 1u);
    EXPECT_EQ(gg->glyphs[noteGlyph].fGlyphCharacterCount, 1u);
    // The note needs a run of its own although its style is that of the letter before it, since a
    // run carries the object of its element.
    EXPECT_NE(gg->glyphs[noteGlyph].fGlyphRunIndex, gg->glyphs[0].fGlyphRunIndex);

    const VXGlyphRunAttributes& titleRun = runOfGlyph(gg, 3);
    ASSERT_TRUE(titleRun.objectDict);
    // Compares pointers: the run must hold the very object from the text, not an equal one.
    EXPECT_EQ(titleRun.objectDict->objectForKey("autotitle"), autotitle.get());
    // The range counts within the element's own text, where it covers the "2" of "1.2". Counted in
    // the paragraph, offset 2 would be the space before the autotitle.
    EXPECT_EQ(pf::as<pf::Value>(titleRun.objectDict->objectForKey("title-range"))->rangeValue(), (pf::Range{2, 1}));
    EXPECT_EQ(pf::as<pf::String>(titleRun.objectDict->objectForKey("xref-target-id"))->value(), "target");
    EXPECT_EQ(titleRun.objectDict->objectForKey("kimboa-info"), xrefs.item->info.get());
    // This offset does count in the paragraph: the letter, the note and a space come before the
    // autotitle.
    EXPECT_EQ(titleRun.inlineStartOffset, 3u);

    const uint64_t referenceGlyph = expected.find(U"p7");
    const VXGlyphRunAttributes& referenceRun = runOfGlyph(gg, referenceGlyph);
    EXPECT_EQ(referenceRun.objectDict->objectForKey("kimboa-info"), xrefs.item->info.get());
    // The text the reference resolved to is kept whole on the run, apart from the glyphs that show
    // it.
    EXPECT_EQ(pf::as<pf::AttributedString>(referenceRun.objectDict->objectForKey("original-string"))->string(), "p7");

    const VXGlyphRunAttributes& linkRun = runOfGlyph(gg, expected.find(U"lin"));
    EXPECT_EQ(linkRun.objectDict->objectForKey("hyperlink"), hyperlink.get());
    EXPECT_TRUE(linkRun.isHyperlink);

    const VXGlyphRunAttributes& pointRun = runOfGlyph(gg, expected.find(U"\uF41B"));
    EXPECT_EQ(pointRun.objectDict->objectForKey("storypoint"), storyPoint.get());
    // The expanded state is recorded twice, in the object dictionary and as a flag on the run, and
    // the two must agree.
    EXPECT_FALSE(pf::as<pf::Number>(pointRun.objectDict->objectForKey("buildExpanded"))->boolValue());
    EXPECT_FALSE(pointRun.isExpandedStoryPoint);

    // The locator was made inside the run list, so the text itself is asked for the object, at
    // character 20. The index on the glyph side is also 20, because the formula comes later.
    EXPECT_EQ(runOfGlyph(gg, expected.find(U"12")).objectDict->objectForKey("livelocator"),
              text->attributeAtIndex(xml_live_locator, 20, nullptr));
    // The two indices differ here on purpose: glyph 24 is the formula's second digit, while 23 is
    // the character where the formula starts.
    EXPECT_EQ(runOfGlyph(gg, formulaTwo).objectDict->objectForKey("tableformula"),
              text->attributeAtIndex(xml_table_formula, 23, nullptr));
    EXPECT_EQ(runOfGlyph(gg, 7).objectDict->objectForKey("citation"),
              text->attributeAtIndex(kInlineExternalCitationKey, 7, nullptr));

    // Variables and hidden text get the glyphers that draw them.
    const VXGGGlyph& variable = gg->glyphs[expected.find(U"\uF7FF")];
    // The glyph keeps the placeholder as its code point, and the glypher alone knows the string to
    // draw. Looking at the code points would not reveal a wrong variable.
    EXPECT_EQ(whatOf(variable), "string:Title");
    const VXGGGlyph& hidden = gg->glyphs[expected.find(U"\uF40E")];
    EXPECT_EQ(whatOf(hidden), "hidden:0");
    EXPECT_DOUBLE_EQ(hidden.fGlyphX.fFloat, 4);
    // The text of hidden-text runs that are shown is ordinary text.
    EXPECT_EQ(gg->glyphs[expected.find(U"shown")].fGlyphGlypher, gg->glyphs[0].fGlyphGlypher);

    // The access string reads the shown texts where the placeholders stand.
    ASSERT_TRUE(p->access->hasInlines());
    // These are character offsets, not glyph indices. The last one shows the difference: the "s"
    // of "shown" is character 31 but glyph 30.
    EXPECT_EQ(p->access->characterAtIndex(3), u'1');
    EXPECT_EQ(p->access->characterAtIndex(7), u'[');
    EXPECT_EQ(p->access->characterAtIndex(11), u'p');
    EXPECT_EQ(p->access->characterAtIndex(14), u'l');
    EXPECT_EQ(p->access->characterAtIndex(23), u'4');
    EXPECT_EQ(p->access->characterAtIndex(31), u's');
}

// Both elements fall back to the same seven-character text. The autotitle's seven placeholders fit
// it exactly; the reference has nine, so its last glyph must stand for three characters, 13 to 15,
// for the mapping to reach 16.
TEST_F(ParagraphGlyphs, WithoutResolversElementsShowTheUnresolvedText)
{
    VXAutotitle::Values title;
    title.streamIdentification = "Chapter";
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    const auto text = styledText({
        {repeated(VXGGAutotitleCharacter, 7), withEntry(base.get(), kInlineAutotitleKey, VXAutotitle::initWithValues(title))},
        {repeated(VXGGReferenceCharacter, 9),
         withEntry(base.get(), kInlineReferenceKey,
                   VXReference::initWithTargetIDFormatUniqueIDModelStringLength("nowhere", nullptr, "r", 9))},
    });
    const auto p = generateParagraph(text.get(), 0, 0);
    EXPECT_EQ(unicodesOf(p->glyphs.get()), U"<#???#><#???#>");
    const VXGlyphRunAttributes& titleRun = runOfGlyph(p->glyphs.get(), 0);
    // With no title found, the range has the largest possible start and no length, so it cannot be
    // taken for an empty range at the front of the text.
    EXPECT_EQ(pf::as<pf::Value>(titleRun.objectDict->objectForKey("title-range"))->rangeValue(),
              (pf::Range{~uint64_t(0), 0}));
    EXPECT_FALSE(titleRun.objectDict->objectForKey("kimboa-info"));
    expectCharactersMapBack(p->glyphs.get(), 0, text->length());
}

// The six placeholders are filled exactly by the five letters of the name and the end mark.
// Unexpanded, as in the first test, the same element shows the mark without its name.
TEST_F(ParagraphGlyphs, ExpandedStoryPointStandsOnALineOfItsOwn)
{
    VXStoryPoint::Values point;
    point.name = "Intro";
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    const auto text = styledText({
        {"a", base},
        {repeated(VXGGStoryPointCharacter, 6),
         withEntry(base.get(), kInlineStoryPointKey, VXStoryPoint::initWithValuesRuntimeIdentification(point, 0))},
        {"b", base},
    });
    const auto p = generateParagraph(text.get(), 0, 0, true);
    VXGlyphGenerator* gg = p->glyphs.get();
    ASSERT_EQ(unicodesOf(gg), U"aIntro\uF41Bb");
    // A break is due before glyph 1, where the element starts, and before glyph 7, the "b" after
    // it. No other glyph may force one, or the element itself would be split over lines.
    for (uint64_t i = 0; i < gg->count; ++i)
        EXPECT_EQ(bool(gg->glyphs[i].fForceBreakBefore), i == 1 || i == 7) << i;
    EXPECT_TRUE(runOfGlyph(gg, 1).isExpandedStoryPoint);
    EXPECT_EQ(runOfGlyph(gg, 1).objectDict->objectForKey(kCharacterStyleKey), nullptr);
    EXPECT_TRUE(pf::as<pf::Number>(runOfGlyph(gg, 1).objectDict->objectForKey("buildExpanded"))->boolValue());
    expectCharactersMapBack(gg, 0, text->length());
}

TEST_F(ParagraphGlyphs, EdgesOfPushing)
{
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    // A different font keeps the two halves of the split surrogate pair in separate runs; with
    // equal attributes they might be joined into one.
    const pf::Ref<pf::Dictionary> other = styleAttributes(makeStyle({"DejaVu Sans", "Book"}).get());
    // There is one count per expected glyph, and together the counts must give the characters
    // covered: 1, 2, 1 for a letter, a surrogate pair and a letter, which are four code units.
    struct Case {
        const char* what;
        Runs runs;
        std::u32string glyphs;
        std::vector<uint32_t> counts;
    };
    // The rows differ in what a glyph stands for. Halves of a pair in two runs are pushed
    // separately and keep a count of 1 each, while a citation with empty text still needs one
    // glyph, of count 2, or its two characters would belong to no glyph.
    const std::vector<Case> cases = {
        {"a surrogate pair inside a run is one glyph", {{QString::fromUtf16(u"a\U0001D400b"), base}},
         U"a\U0001D400b", {1, 2, 1}},
        {"a pair split between runs stays two code units", {{QString::fromUtf16(u"a\xD835"), base}, {QString::fromUtf16(u"\xDC00" u"b"), other}},
         U"a\xD835\xDC00" U"b", {1, 1, 1, 1}},
        {"a placeholder without its object is a character", {{repeated(VXGGHyperlinkCharacter, 2), base}},
         U"\uF702\uF702", {1, 1}},
        {"the paragraph break is the last glyph", {{"ab\rcd", base}}, U"ab\r", {1, 1, 1}},
        {"an empty rendered element still covers its span",
         {{repeated(VXGGCitationCharacter, 2), withEntry(base.get(), kInlineExternalCitationKey, pf::make<TestCitation>(""))},
          {"x", base}},
         U"\uF6FEx", {2, 1}},
    };
    for (const Case& c : cases) {
        const auto text = styledText(c.runs);
        const auto p = generateParagraph(text.get(), 0, 0);
        EXPECT_EQ(unicodesOf(p->glyphs.get()), c.glyphs) << c.what;
        std::vector<uint32_t> counts;
        for (uint64_t i = 0; i < p->glyphs->count; ++i)
            counts.push_back(p->glyphs->glyphs[i].fGlyphCharacterCount);
        EXPECT_EQ(counts, c.counts) << c.what;
        // Uses the paragraph's end and not the text's length: in the row with a break, the
        // paragraph ends at 3 while the text has 5 characters.
        expectCharactersMapBack(p->glyphs.get(), 0, p->end);
    }
}

// Checks the embedding twice: first on hand-pushed characters, where the markers are still
// visible, then on a generated paragraph, where nothing but the levels they caused is left.
TEST_F(ParagraphGlyphs, ExplicitDirectionOfAStyleEmbedsItsRun)
{
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    const pf::Ref<pf::Dictionary> rtl =
        withEntry(base.get(), kCharacterDirectionKey, pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(2)));
    // Before shaping: RLE opens the run, PDF closes it before the next glyph.
    ParagraphGlyphArray gg(GG_Alloc());
    // The array must be reset to its start offset before the first push.
    GG_ResetForCharacterPushing(gg.get(), 0);
    const auto styled = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(rtl.get(), 1.0);
    const auto plain = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(base.get(), 1.0);
    // One struct is filled for both runs in turn. Each filling is handed to GG_StartNewRun before
    // the next one, and the index returned ties a glyph to its run.
    VXGlyphRunAttributes run{};
    VXGGGlyph glyph{};
    styled->fillGlyphRunAttributes(&run);
    const uint64_t rtlRun = GG_StartNewRun(gg.get(), run);
    plain->fillGlyphRunAttributes(&run);
    const uint64_t plainRun = GG_StartNewRun(gg.get(), run);
    styled->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex('d', 0, 0, 1, &glyph, rtlRun);
    // The attributes go along with the glyph because the direction is read from them. Pushing "d"
    // puts the opening marker first, and pushing "e" puts the closing one first, so two pushes
    // leave four glyphs.
    GG_PushCharacter(gg.get(), glyph, styled.get());
    plain->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex('e', 0, 1, 1, &glyph, plainRun);
    GG_PushCharacter(gg.get(), glyph, plain.get());
    EXPECT_EQ(unicodesOf(gg.get()), U"\u202Bd\u202Ce");
    EXPECT_TRUE(gg->glyphs[0].fGlyphIsMarker);

    // Through the whole road: the markers are gone, the embedded Latin
    // letters sit on level 2, and an embedding open at the end is closed.
    const auto text = styledText({{"abc", base}, {"def", rtl}, {"ghi", base}, {"jk", rtl}});
    const auto p = generateParagraph(text.get(), 0, 0);
    std::vector<int> levels;
    for (uint64_t i = 0; i < p->glyphs->count; ++i)
        levels.push_back(p->glyphs->glyphs[i].fGlyphDirLevel);
    // The embedding raises level 0 to 1, and left-to-right letters on an odd level go one higher,
    // to 2. The eleven levels belong to the eleven letters, so a marker left behind would show as
    // an extra entry.
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 0, 2, 2, 2, 0, 0, 0, 2, 2}));
    // The markers stand for no character of the text, so taking them out must leave the offsets
    // without a gap.
    expectCharactersMapBack(p->glyphs.get(), 0, p->end);
}

// A heading's number as its format makes it: inline strings for the levels
// with a full stop between. In a right-to-left paragraph the pieces stay
// one number on one level above the paragraph's, so that "2.1" reads as
// in a left-to-right contents entry, for Western and for Arabic-Indic
// digits alike.
TEST_F(ParagraphGlyphs, TheNumberPiecesOfAHeadingStayOneNumberRightToLeft)
{
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    // The shown digit lives in an attribute, and the text holds just a placeholder for it. Each
    // piece is therefore a run of its own, separated from the next by the full stop.
    const auto piece = [&](const char* shown) {
        return withEntry(base.get(), kInlineStringGlyphKey, pf::Ref<pf::Object>(pf::str(shown)));
    };
    for (const auto& [major, minor] : {std::pair{"2", "1"}, std::pair{"٢", "١"}}) {
        SCOPED_TRACE(major);
        const QString placeholder(QChar(0xF700));
        const auto text = styledText({{placeholder, piece(major)}, {QStringLiteral("."), base}, {placeholder, piece(minor)},
                                      {QStringLiteral(" טבלה"), base}});
        const auto p = generateParagraph(text.get(), 0, 3);
        // Glyph 3 is read below, so fewer than four glyphs must stop the test here.
        ASSERT_GE(p->glyphs->count, 4u);
        std::vector<int> levels;
        for (uint64_t i = 0; i < 3; ++i)
            levels.push_back(p->glyphs->glyphs[i].fGlyphDirLevel);
        // The full stop has to share the level of the digits. With levels 2, 1, 2 the three would
        // be laid out as separate pieces from right to left, and "2.1" would read "1.2".
        EXPECT_EQ(levels, (std::vector<int>{2, 2, 2}));
        // The space before the Hebrew word returns to the paragraph's own level, so the number
        // ends with its last piece.
        EXPECT_EQ(p->glyphs->glyphs[3].fGlyphDirLevel, 1);
    }
}

// Each block has its own log capture, so the line counts of one kind of bad input do not mix with
// those of another.
TEST_F(ParagraphGlyphs, BadInputGivesANeutralResultAndALogLine)
{
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    {
        LogCapture log;
        const auto text = styledText({{"abc", base}});
        const auto p = generateParagraph(text.get(), 9, 0);
        // A start of 9 in a text of 3 gives the text's length as the end, not the start passed in,
        // so a caller that continues from the end stays inside the text.
        EXPECT_EQ(p->end, 3u);
        EXPECT_EQ(p->glyphs->count, 0u);
        EXPECT_EQ(log.lines().size(), 1);
    }
    {
        LogCapture log;
        // In an empty text even offset 0 lies at the end, so this too gives no glyphs and one log
        // line.
        const auto empty = styledText({});
        const auto p = generateParagraph(empty.get(), 0, 3);
        EXPECT_EQ(p->end, 0u);
        EXPECT_EQ(p->glyphs->count, 0u);
        EXPECT_EQ(log.lines().size(), 1);
    }
    {
        // No font at all: glyphs without a glypher take no room.
        LogCapture log;
        // Both the main and the secondary font must be replaced, otherwise the one left could
        // still supply glyphs.
        const pf::Ref<pf::Object> none(VXCharacterFont::nullFont());
        const auto text = styledText(
            {{"ab", withEntry(withEntry(base.get(), kCharacterMainFontKey, none).get(), kCharacterSecondaryFontKey, none)}});
        const auto p = generateParagraph(text.get(), 0, 0);
        // The characters keep their glyphs even without a font, so offsets still map. The loop
        // below then checks that they take no room.
        ASSERT_EQ(p->glyphs->count, 2u);
        for (uint64_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p->glyphs->glyphs[i].fGlyphGlypher, nullptr);
            EXPECT_EQ(p->glyphs->glyphs[i].fGlyphX.fFloat, 0);
        }
        EXPECT_FALSE(log.lines().isEmpty());
    }
    {
        // A Hebrew letter in a Latin font comes from a fallback font; a code
        // point no font has is the main font's missing glyph, and is logged.
        LogCapture log;
        // Three characters for three outcomes: a letter the main font has, a letter a fallback
        // font has, and U+0378, which Unicode leaves unassigned.
        const auto text = styledText({{QString::fromUtf16(u"a\u05D0\u0378"), base}});
        const auto p = generateParagraph(text.get(), 0, 0);
        ASSERT_EQ(p->glyphs->count, 3u);
        const VXGGGlyph& hebrew = p->glyphs->glyphs[1];
        EXPECT_TRUE(hebrew.fGlyphUsingSubstituteFont);
        EXPECT_NE(hebrew.fGlyphGlypher, p->glyphs->glyphs[0].fGlyphGlypher);
        EXPECT_NE(hebrew.fGlyphGID, 0);
        const VXGGGlyph& unknown = p->glyphs->glyphs[2];
        // The unknown character stays with the main font as glyph 0 and has a width, so it remains
        // visible in the line, unlike the glyphs without any font above.
        EXPECT_EQ(unknown.fGlyphGlypher, p->glyphs->glyphs[0].fGlyphGlypher);
        EXPECT_EQ(unknown.fGlyphGID, 0);
        EXPECT_GT(unknown.fGlyphX.fFloat, 0);
        EXPECT_EQ(log.lines().filter("no glyph in any font").size(), 1);
    }
}

TEST_F(ParagraphGlyphs, InlineEndFollowsOneObjectByIdentity)
{
    const pf::Ref<pf::Dictionary> base = serifAttributes();
    const auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create("ab").get(), "https://example.org", false, 0);
    // Made with the same values as the first link but a separate object. A comparison by content
    // would run the two elements together.
    const auto sameLookingLink = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create("ab").get(), "https://example.org", false, 0);
    const pf::Ref<pf::Dictionary> linked = withEntry(base.get(), kHyperlinkKey, link);
    const auto text = styledText({
        {"xx", linked},
        // The same object under other attributes still belongs to the element.
        {"xx", withEntry(linked.get(), kCharacterSpellingKey, pf::Number::withBool(true))},
        {"yy", withEntry(base.get(), kHyperlinkKey, sameLookingLink)},
    });
    // The runs cover 0 to 2, 2 to 4 and 4 to 6. The search passes the change of attributes at 2,
    // because the link object is the same, and stops at 4, where another object begins.
    EXPECT_EQ(find_inline_end(text.get(), 0, kHyperlinkKey), 4u);
    EXPECT_EQ(find_inline_end(text.get(), 4, kHyperlinkKey), 6u);
    // A start beyond the text gives the text's length, 6, and not the start itself.
    EXPECT_EQ(find_inline_end(text.get(), 9, kHyperlinkKey), 6u);
}

TEST_F(ParagraphGlyphs, StringGlyphShowsAStringInPlaceOfAGlyph)
{
    const auto text = styledText({{"ab", serifAttributes()}});
    VXGGGlyph glyph{};
    // Offset 1 points at the "b", whose attributes the string is to take. The odd level set next
    // makes the string run right to left, which the ":rtl" in the result confirms.
    glyph.fGlyphOffset = 1;
    glyph.fGlyphDirLevel = 1;
    // The glyph refers to its glypher by plain pointer, so the caller has to hold this reference
    // for as long as the glyph is used.
    pf::Ref<VXGlypher> kept;
    // Without a maker the glyph stays as it was.
    EXPECT_EQ(stringGlyphFromGlyphGGString(text.get(), glyph, "<missing note>", &kept).fGlyphGlypher, nullptr);
    // Put in place halfway through on purpose: the same call is made before and after, and the
    // maker is the one thing that changes.
    ScopedGlypherMaker glyphers;
    const VXGGGlyph shown = stringGlyphFromGlyphGGString(text.get(), glyph, "<missing note>", &kept);
    EXPECT_EQ(shown.fGlyphGlypher, kept.get());
    EXPECT_EQ(whatOf(shown), "string:<missing note>:rtl");
    EXPECT_DOUBLE_EQ(shown.fGlyphX.fFloat, 10);
}
