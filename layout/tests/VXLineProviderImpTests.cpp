// The line provider: lines at any offset equal the lines of a flow, a flow
// agrees with the setter driven paragraph by paragraph, the cache's lines
// are taken over only where nothing changed, and bad input still gives
// lines that cover every character.

#include "layout/testing/PlannedLinesFixture.h"
#include "layout/testing/ProviderNotes.h"
#include "layout/testing/ProviderTestSupport.h"

#include "document/maps/VXAutotitleMap.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "strikes/makers/GG_ResolveAllNotes.h"
#include "foundation/containers/VXExceptionNames.h"

#include "pf/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using FlowLines = providertest::Lines;
using providertest::summaryOf;

// A column of 15 centimetres in points: 15 / 2.54 inches times 72 is about 425.2.
constexpr double ProviderColumn = 15 / 2.54 * 72;

class VXLineProviderImpTest : public ::testing::Test {
protected:
    // Runs once, before the first test of this suite, not before each test.
    static void SetUpTestSuite() { linetest::startUp(); }
};

std::vector<QString> someParagraphs(size_t count)
{
    return linetest::madeParagraphs(count);
}

// Sets the same paragraphs twice, once as a whole flow through the provider and once one by one
// through a line setter, and compares the line lengths in order. A difference means that the
// provider hands the setter other input than the driver in linetest does.
TEST_F(VXLineProviderImpTest, aFlowSetsTheLinesOfTheSetterParagraphByParagraph)
{
    // Ragged and justified hyphenated paragraphs, left to right and right
    // to left: the provider drives the setter as the setting driver does.
    struct Setting {
        bool justified, rtl;
    };
    for (const Setting setting : {Setting{false, false}, Setting{true, false}, Setting{true, true}}) {
        linetest::ParagraphSpec spec;
        spec.alignment = setting.justified ? VXParagraphAlignmentJustify : VXParagraphAlignmentStart;
        spec.rtl = setting.rtl;
        spec.hyphenationDictionary = "English (US)";
        spec.hyphenationZone = 20;
        const std::vector<QString> paragraphs = someParagraphs(12);
        auto text = providertest::makeText(paragraphs, spec);
        // Without a cache there are no earlier lines to take over, so each line of this flow is
        // newly set.
        auto provider = providertest::makeProvider(text.get(), nullptr, ProviderColumn);
        const FlowLines lines = providertest::flow(provider.get());
        // Checked first, since a flow that drops characters would make the comparison by index
        // below hard to read.
        ASSERT_EQ(providertest::charactersOfLines(lines), text->length());

        // One setter serves all the paragraphs of a setting, so anything it carried over from one
        // paragraph to the next would show as a difference.
        auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
        // Counts through the whole flow and is not reset per paragraph, because the provider's
        // lines form one list while the setter's come paragraph by paragraph.
        size_t next = 0;
        for (const QString& p : paragraphs) {
            auto paragraph = linetest::makeParagraph(p, spec);
            for (const linetest::SetLine& expected : linetest::setParagraph(setter.get(), *paragraph, ProviderColumn)) {
                // Ends the test before the list is read past its end, should the flow have fewer
                // lines than the setter.
                ASSERT_LT(next, lines.size());
                EXPECT_EQ(lines[next]->logicalLength(), expected.length) << "line " << next << " of " << p.left(40).toStdString();
                ++next;
            }
        }
        // Catches the opposite case, a flow with lines left over after the last paragraph.
        EXPECT_EQ(next, lines.size());
    }
}

// Flows the text once in order, then asks a second provider for the same lines in shuffled order.
// Each answer must match the flow's line in summary, offset and flags, so a line may not depend on
// which lines were asked before it.
TEST_F(VXLineProviderImpTest, theLineAtAnyOffsetIsTheLineOfTheFlow)
{
    auto text = providertest::makeText(someParagraphs(8));
    const FlowLines lines = providertest::flow(providertest::makeProvider(text.get(), nullptr, ProviderColumn).get());
    std::vector<QString> expected;
    // The start of each line is the sum of the lengths before it: lines of 80 and 75 characters
    // would give starts of 0, 80 and 155.
    std::vector<uint64_t> starts;
    uint64_t at = 0;
    for (const auto& line : lines) {
        expected.push_back(summaryOf(line.get()));
        starts.push_back(at);
        at += line->logicalLength();
    }

    // A new provider, so that nothing remembered from the flow above can help with the answers.
    auto provider = providertest::makeProvider(text.get(), nullptr, ProviderColumn);
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The seed is fixed, so a failure comes back on the next run with the same library.
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (size_t i : order) {
        uint32_t flags = 0;
        // The line before is still handed over, taken from the first flow, and the first line gets
        // null. The true says that this request may come out of order.
        auto line = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            starts[i], nullptr, i ? lines[i - 1].get() : nullptr, nullptr, nullptr, true, &flags);
        EXPECT_EQ(summaryOf(line.get()), expected[i]) << "line " << i << " at " << starts[i];
        EXPECT_EQ(flags, line->layoutLineFlags());
        EXPECT_EQ(line->logicalOffset(), starts[i]);
    }
}

// The previous flow's lines in pages of two columns of 20 lines.
pf::Ref<pf::Array> pagesOf(const FlowLines& lines)
{
    return cachetest::makePages(lines, 20, 2);
}

// Compares two flows by object identity: a line of the new flow whose address is in the old flow
// was taken from the cache, and one with a new address was set again. The first must hold outside
// the edited paragraph and the second inside it.
TEST_F(VXLineProviderImpTest, afterAnEditOnlyTheEditedParagraphIsSetAgain)
{
    // A text of three million characters, flowed once.
    const std::vector<QString> some = someParagraphs(60);
    std::vector<QString> paragraphs;
    // The step runs after the body, so back() is the paragraph just added. The extra 1 is its
    // paragraph break, which the strings here do not contain.
    for (uint64_t length = 0; length < 3000000; length += uint64_t(paragraphs.back().size()) + 1)
        paragraphs.push_back(some[paragraphs.size() % some.size()]);
    auto before = providertest::makeText(paragraphs);
    const FlowLines oldLines = providertest::flow(providertest::makeProvider(before.get(), nullptr, ProviderColumn).get());
    // The set holds plain addresses. They stay meaningful because oldLines keeps the old lines
    // alive to the end of the test, so no new line can be given the address of an old one.
    const std::set<const VXLineStrike*> old = [&] {
        std::set<const VXLineStrike*> s;
        for (const auto& line : oldLines)
            s.insert(line.get());
        return s;
    }();

    // One character typed in the middle of a paragraph halfway through; the
    // text model reports the damage over the whole paragraph.
    const size_t edited = paragraphs.size() / 2;
    uint64_t paragraphStart = 0;
    for (size_t i = 0; i < edited; ++i)
        paragraphStart += uint64_t(paragraphs[i].size()) + 1;
    // Taken before the insertion below, because the damage is told in the old text's offsets. It
    // points just past the old paragraph's break.
    const uint64_t oldParagraphEnd = paragraphStart + uint64_t(paragraphs[edited].size()) + 1;
    paragraphs[edited].insert(paragraphs[edited].size() / 2, QStringLiteral("x"));
    auto after = providertest::makeText(paragraphs);

    const pf::Ref<pf::Array> pages = pagesOf(oldLines);
    // The damage reads: old characters from paragraphStart up to oldParagraphEnd were replaced,
    // and what follows moved by 1. If the old paragraph ran from 1000 to 1500, the old line at
    // 1500 is now looked up at 1501.
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {paragraphStart, oldParagraphEnd, 1, false},
                                                                        nullptr);
    const FlowLines newLines = providertest::flow(providertest::makeProvider(after.get(), cache.get(), ProviderColumn).get());
    ASSERT_EQ(providertest::charactersOfLines(newLines), after->length());

    // Lines set again are those of the edited paragraph, and all of them.
    // Each line equals the line a fresh provider sets there (asked at random,
    // which equals a whole flow): every line near the edit, a sample elsewhere.
    auto fresh = providertest::makeProvider(after.get(), nullptr, ProviderColumn);
    uint64_t at = 0;
    size_t setAgain = 0, linesOfEditedParagraph = 0;
    for (size_t i = 0; i < newLines.size(); ++i) {
        // The end is included because the paragraph grew by one character. With an old paragraph
        // from 1000 to 1500, the new one fills 1000 to 1500 inclusive and the next starts at 1501.
        const bool inEdited = at >= paragraphStart && at <= oldParagraphEnd;
        linesOfEditedParagraph += inEdited;
        if (!old.count(newLines[i].get())) {
            ++setAgain;
            EXPECT_TRUE(inEdited) << "line " << i << " at " << at << " was set again outside the edited paragraph";
        }
        // The 5000 is added to both sides rather than subtracted from paragraphStart; the offsets
        // are unsigned, and a paragraph near the start of the text would wrap round to a huge
        // number.
        const bool nearEdit = at + 5000 > paragraphStart && at < oldParagraphEnd + 5000;
        // Setting every line a second time would cost as much as another whole flow, so away from
        // the edit one line in 101 is compared.
        if (nearEdit || i % 101 == 0) {
            uint32_t flags = 0;
            // The line before comes from the new flow, so the fresh provider is asked under the
            // same conditions as the flow was.
            auto expected = fresh->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
                at, nullptr, i ? newLines[i - 1].get() : nullptr, nullptr, nullptr, true, &flags);
            EXPECT_EQ(summaryOf(newLines[i].get()), summaryOf(expected.get())) << "line " << i;
        }
        at += newLines[i]->logicalLength();
    }
    // Together with the check inside the loop, equal counts mean that no line of the edited
    // paragraph was taken from the cache.
    EXPECT_EQ(setAgain, linesOfEditedParagraph);
    // Keeps the equality above from being met by zero lines on both sides.
    EXPECT_GT(setAgain, 3u);
}

// The cache finds a line by its offsets alone, so the provider has to compare the wrapping zones
// itself before it takes the line over. The same offset is asked twice, first with zones and then
// without.
TEST_F(VXLineProviderImpTest, aCachedLineIsSetAgainBesideZonesItWasNotSetIn)
{
    auto text = providertest::makeText(someParagraphs(4));
    const FlowLines oldLines = providertest::flow(providertest::makeProvider(text.get(), nullptr, ProviderColumn).get());
    const pf::Ref<pf::Array> pages = pagesOf(oldLines);

    // Beside an object: the zones differ from the line's (none).
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {}, nullptr);
    auto provider = providertest::makeProvider(text.get(), cache.get(), ProviderColumn);
    // Each range is a start and a length: one gap from 0 to 150 and one from 250 to the column's
    // end, about 175 points long.
    auto zones = pf::make<VXLineWrappingZones>(std::vector<VXFloatRange>{{0, 150}, {250, ProviderColumn - 250}}, 0.0, false);
    const uint64_t second = oldLines[0]->logicalLength();
    uint32_t flags = 0;
    auto beside = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        second, nullptr, oldLines[0].get(), zones.get(), nullptr, true, &flags);
    EXPECT_NE(beside.get(), oldLines[1].get());
    EXPECT_EQ(beside->wrappingZones(), zones.get());
    // The cached line was set without zones, so it fits this request. Having been passed over just
    // before must not have removed it from the cache.
    auto plain = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        second, nullptr, oldLines[0].get(), nullptr, nullptr, true, &flags);
    EXPECT_EQ(plain.get(), oldLines[1].get());
}

// An autotitle map whose numbers changed inside one stretch of the text.
class ChangedAutotitles : public VXAutotitleMap {
public:
    explicit ChangedAutotitles(uint64_t changedAt) : changedAt_(changedAt) {}
    bool shouldRecalculateLine(pf::Range lineRange) override
    {
        // The range includes its start and excludes its end: with a change at 100, a line over 90
        // to 99 is left alone and a line starting at 100 is set again.
        return lineRange.location <= changedAt_ && changedAt_ < lineRange.location + lineRange.length;
    }

private:
    uint64_t changedAt_;
};

// The text is unchanged and only the autotitle map reports a change, placed in the second line.
// Lines before it and lines of the next paragraph must be the cached objects; those from it to the
// paragraph's end must be new.
TEST_F(VXLineProviderImpTest, aChangedAutotitleSetsItsLineAndTheRestOfItsParagraphAgain)
{
    const std::vector<QString> paragraphs = someParagraphs(2);
    auto text = providertest::makeText(paragraphs);
    const FlowLines oldLines = providertest::flow(providertest::makeProvider(text.get(), nullptr, ProviderColumn).get());
    const uint64_t secondParagraph = uint64_t(paragraphs[0].size()) + 1;
    // Three characters into the second line, clear of its start, so the change falls inside one
    // line only.
    const uint64_t inSecondLine = oldLines[0]->logicalLength() + 3;

    const pf::Ref<pf::Array> pages = pagesOf(oldLines);
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {}, nullptr);
    auto autotitles = pf::make<ChangedAutotitles>(inSecondLine);
    // Filled in by hand because this provider needs an autotitle resolver. The parameters take
    // plain pointers, and the local references above keep the objects alive while the provider
    // uses them.
    VXLineProviderParameters parameters;
    parameters.text = text.get();
    parameters.lineCache = cache.get();
    parameters.autotitleResolver = autotitles.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    // The provider is started and given its column width before the first line is asked for.
    provider->lineProviderStart();
    provider->setColumnWidth(ProviderColumn);
    const FlowLines lines = providertest::flow(provider.get());

    ASSERT_EQ(lines.size(), oldLines.size());
    uint64_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first line ends before the change and is kept. From the second line on, all lines
        // that start before the second paragraph are set again, since a new break in one line can
        // move the breaks after it.
        const bool setAgain = i >= 1 && at < secondParagraph;
        EXPECT_EQ(lines[i].get() != oldLines[i].get(), setAgain) << "line " << i << " at " << at;
        // Lines set again must still look like the old ones, because neither the text nor the
        // width has changed.
        EXPECT_EQ(summaryOf(lines[i].get()), summaryOf(oldLines[i].get())) << "line " << i;
        at += lines[i]->logicalLength();
    }
}

// Lines without characters leave the text offset where it is, so several lines can share offset 0.
// The secondary offset tells them apart: it goes 0, 1, 2 here and returns to 0 once a line has
// used up characters.
TEST_F(VXLineProviderImpTest, aLineAfterALineWithoutCharactersTakesTheNextSecondaryOffset)
{
    auto text = providertest::makeText(someParagraphs(1));
    auto provider = providertest::makeProvider(text.get(), nullptr, ProviderColumn);
    // No ranges at all, only a height of 30: there is no room for text, so the result is a line of
    // length 0.
    auto skip = pf::make<VXLineWrappingZones>(std::vector<VXFloatRange>{}, 30.0, false);
    uint32_t flags = 0;
    auto skipLine = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        0, nullptr, nullptr, skip.get(), nullptr, false, &flags);
    EXPECT_EQ(skipLine->logicalLength(), 0u);
    EXPECT_EQ(skipLine->secondaryOffset(), 0u);
    // Asked at offset 0 again. The previous line has no characters, so the new line takes that
    // line's secondary offset plus one.
    auto secondSkip = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        0, nullptr, skipLine.get(), skip.get(), nullptr, false, &flags);
    EXPECT_EQ(secondSkip->secondaryOffset(), 1u);
    // Without zones the text fits again. The line still starts at offset 0, behind two lines
    // already there, hence secondary offset 2.
    auto text0 = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        0, nullptr, secondSkip.get(), nullptr, nullptr, false, &flags);
    EXPECT_EQ(text0->secondaryOffset(), 2u);
    EXPECT_GT(text0->logicalLength(), 0u);
    // The previous line has characters, so the offset itself moves on and the secondary offset
    // starts again at 0.
    auto next = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        text0->logicalLength(), nullptr, text0.get(), nullptr, nullptr, false, &flags);
    EXPECT_EQ(next->secondaryOffset(), 0u);
    // Only a line at secondary offset 0 starts its paragraph, so the lines
    // beside the object count as the paragraph's first lines.
    EXPECT_FALSE(text0->layoutLineFlags() & VXLineFlagStartsParagraph);
    // Counting from 0, the two empty lines are 0 and 1, the first text line is 2, and this one is
    // 3.
    EXPECT_EQ(next->layoutLineIndexInParagraph(), 3u);
}

// Checks coverage only, not what the lines look like: the lengths of the lines must add up to the
// length of the text, however impossible the width or odd the characters.
TEST_F(VXLineProviderImpTest, badInputStillGivesLinesOverEveryCharacter)
{
    struct Case {
        const char* what;
        QString text;
        double width;
    };
    // Has no space to break at and is far wider than the column, so it has to be divided inside
    // the word.
    const QString word(100000, QChar(u'm'));
    // The three special characters stand in the text with no attributes of their own and no page
    // info behind them.
    const QString placeholders = QStringLiteral("Page ") + QChar(0xF800) + QStringLiteral(" of ") + QChar(0xF6FF)
                                 + QStringLiteral(" with a table ") + QChar(0xF401) + QStringLiteral(" in the middle");
    const Case cases[] = {
        {"zero width", QStringLiteral("Some words that cannot fit anywhere at all."), 0},
        {"negative width", QStringLiteral("Some words that cannot fit anywhere at all."), -50},
        {"one word of 100,000 characters", word, ProviderColumn},
        {"placeholders without a page or table", placeholders, 100},
        {"only paragraph breaks", QStringLiteral("\r\r\r"), ProviderColumn},
    };
    for (const Case& c : cases) {
        // The strings are used as they are, so the first four rows also cover a text whose last
        // paragraph has no break at its end.
        auto text = pf::AttributedString::create(c.text, linetest::paragraphAttributes({}));
        const FlowLines lines = providertest::flow(providertest::makeProvider(text.get(), nullptr, c.width).get());
        EXPECT_EQ(providertest::charactersOfLines(lines), text->length()) << c.what;
    }
}

// Sets a whole text beside an object and checks that hyphenation and the jump from gap to gap
// neither drop a character nor push a line beyond the column.
TEST_F(VXLineProviderImpTest, linesBesideAnObjectLoseNoCharacter)
{
    // Every line set in the two gaps beside an object in the column's middle,
    // hyphenated where a word does not fit its gap.
    linetest::ParagraphSpec spec;
    spec.hyphenationDictionary = "English (US)";
    spec.hyphenationZone = 10;
    auto text = providertest::makeText(someParagraphs(3), spec);
    auto provider = providertest::makeProvider(text.get(), nullptr, ProviderColumn);
    // Every request below gets this same object, which lets the loop check by pointer that each
    // line keeps the zones it was set in.
    auto zones = pf::make<VXLineWrappingZones>(std::vector<VXFloatRange>{{0, 150}, {250, ProviderColumn - 250}}, 0.0, false);
    FlowLines lines;
    for (uint64_t offset = 0; offset < text->length();) {
        uint32_t flags = 0;
        lines.push_back(provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            offset, nullptr, lines.empty() ? nullptr : lines.back().get(), zones.get(), nullptr, false, &flags));
        // Also keeps the loop finite: a line of length 0 would leave the offset where it is and
        // the same request would repeat forever.
        ASSERT_GT(lines.back()->logicalLength(), 0u) << "at " << offset;
        EXPECT_EQ(lines.back()->wrappingZones(), zones.get());
        offset += lines.back()->logicalLength();
    }
    EXPECT_EQ(providertest::charactersOfLines(lines), text->length());
    // Two gaps of 150 and 175 points hold less than the whole column.
    const FlowLines plain = providertest::flow(providertest::makeProvider(text.get(), nullptr, ProviderColumn).get());
    // The gaps hold about 325 of the column's 425 points, so the same text needs more lines than
    // it does undisturbed.
    EXPECT_GT(lines.size(), plain.size());
    // No line reaches past the column.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_GE(lines[i]->slop(), -0.01) << "line " << i;
}

// Follows the glyphs from the paragraph into the line strikes. Within each line the runs must join
// without gap or overlap, and over all lines their glyphs must add up to the paragraph's count.
TEST_F(VXLineProviderImpTest, aLineStrikeHoldsEveryGlyphOfItsLineInRunsOfLikeGlyphs)
{
    // Justified text in two sizes: a run of 18-point words inside 12-point text.
    linetest::ParagraphSpec spec;
    spec.alignment = VXParagraphAlignmentJustify;
    auto text = pf::MutableAttributedString::create(someParagraphs(1)[0] + QChar(u'\r'), linetest::paragraphAttributes(spec));
    // Differs from the first spec in font size only, so a split between runs in this text can be
    // traced to the size.
    linetest::ParagraphSpec large = spec;
    large.fontSize = 18;
    // A start and a length: characters 100 to 179 get the larger size.
    text->setAttributesRange(linetest::paragraphAttributes(large), {100, 80});
    auto provider = providertest::makeProvider(text.get(), nullptr, ProviderColumn);
    const FlowLines lines = providertest::flow(provider.get());
    // At least two lines before the last one are wanted, so the check of justified lines below has
    // something to work on.
    ASSERT_GT(lines.size(), 2u);

    uint64_t glyphs = 0, runsOfLargeText = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const VXLineStrike* line = lines[i].get();
        // The runs follow each other in the line's characters.
        uint64_t at = 0;
        // The position starts from 0 in each line because a run's offset counts from the start of
        // its line, not of the text.
        for (const pf::Ref<VXStrike>& word : line->strikes()) {
            auto* run = dynamic_cast<const VXCGStrike*>(word.get());
            ASSERT_TRUE(run) << "line " << i;
            EXPECT_EQ(run->logicalOffset(), at) << "line " << i;
            at += run->logicalLength();
            glyphs += run->numberOfGlyphs();
            // The comparison adds 1 or 0, which counts the runs set at 18 points.
            runsOfLargeText += run->fontSize() == 18;
        }
        EXPECT_EQ(at, line->logicalLength()) << "line " << i;
        // Every justified line but the last fills the column.
        if (i + 1 < lines.size())
            EXPECT_NEAR(line->slop(), 0, 0.01) << "line " << i;
        else
            EXPECT_GT(line->slop(), 0.01);
    }
    EXPECT_GE(runsOfLargeText, 1u);
    // No glyph is lost or doubled on the way from the paragraph to the strikes.
    EXPECT_EQ(glyphs, provider->currentParagraphGlyphCount());
}

using providertest::NumberingNoteState;
using providertest::PlainNote;

// Runs one note state through a whole flow with notes resolved per paragraph. The provider must
// collect the notes in text order, each once, and pass over a reference that carries no note.
TEST_F(VXLineProviderImpTest, notesResolvedPerParagraphAreNumberedAndCollectedInOrder)
{
    auto stream = VXNoteStream::initWithNameNoteStyle(
        "F", VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                 "F", VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle())
                 .get());
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({stream}).get(), nullptr, VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    // Two paragraphs, the second with two notes; the third reference has no note.
    const pf::Ref<pf::Dictionary> plain = linetest::paragraphAttributes({});
    // The second paragraph is only begun here; the loop and the line after it append the rest.
    auto text = pf::MutableAttributedString::create(QStringLiteral("First paragraph.\rSecond "), plain);
    std::vector<pf::Ref<VXNote>> notes;
    for (int i = 0; i < 2; ++i) {
        notes.push_back(pf::make<PlainNote>(stream.get()));
        // The note goes into a copy of the attributes, so only the single reference character
        // carries it and the words around it stay plain.
        auto withNote = plain->mutableCopy();
        withNote->setObjectForKey(pf::Ref<pf::Object>(notes.back()), kInlineNoteKey);
        text->appendAttributedString(
            pf::AttributedString::create(QString(QChar(0xF600)), pf::dynamicCast<pf::Dictionary>(withNote->copy())).get());
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" words "), plain).get());
    }
    // The same reference character with plain attributes, so it has no note behind it and may not
    // be counted.
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)) + QStringLiteral(" end\r"), plain).get());

    VXLineProviderParameters parameters;
    parameters.text = text.get();
    parameters.noteStreams = streams.get();
    parameters.resolveNotesPerParagraph = true;
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    provider->lineProviderStart();
    provider->setColumnWidth(ProviderColumn);
    // Lives outside the loop, because the numbering has to run on from line to line.
    NumberingNoteState noteState;
    FlowLines lines;
    for (uint64_t offset = 0; offset < provider->textLength();) {
        uint32_t flags = 0;
        lines.push_back(provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            offset, &noteState, lines.empty() ? nullptr : lines.back().get(), nullptr, nullptr, false, &flags));
        ASSERT_GT(lines.back()->logicalLength(), 0u);
        offset += lines.back()->logicalLength();
    }
    EXPECT_EQ(providertest::charactersOfLines(lines), text->length());
    // Stops the test before the entries are read by index if the count is wrong.
    ASSERT_EQ(provider->collectedNotes()->count(), 2u);
    EXPECT_EQ(provider->collectedNotes()->objectAtIndex(0), notes[0].get());
    EXPECT_EQ(provider->collectedNotes()->objectAtIndex(1), notes[1].get());
    // Two references with notes moved the number on to 2; the third left it there.
    EXPECT_EQ(noteState.next, 2u);
}

// The engine keeps a line with the notes it may not be parted from: the
// line's notes are the symbols of its references, whose notes tell.
TEST_F(VXLineProviderImpTest, aLineTellsWhetherItHoldsANoteThatMayNotBeSeparatedFromIt)
{
    auto noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        "F", VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    // The two streams share one note style and differ only in this override, so a different answer
    // for their lines can come from nothing else.
    auto kept = VXNoteStream::initWithNameNoteStyle("Kept", noteStyle.get());
    kept->setAttributeForKey(pf::Ref<pf::Object>(VXBool::no()), kMaySeparateOverride);
    auto free = VXNoteStream::initWithNameNoteStyle("Free", noteStyle.get());
    free->setAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), kMaySeparateOverride);
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({kept, free}).get(), nullptr, VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr,
        nullptr);
    // A paragraph with a note of each stream, and one without notes.
    const pf::Ref<pf::Dictionary> plain = linetest::paragraphAttributes({});
    auto text = pf::MutableAttributedString::create(QString(), plain);
    std::vector<pf::Ref<VXNote>> notes;
    // Each pass makes one short paragraph, "A note", the reference and " here.", with a note of
    // that stream. The first line thus belongs to the kept stream and the second to the free one.
    for (VXNoteStream* stream : {kept.get(), free.get()}) {
        notes.push_back(pf::make<PlainNote>(stream));
        auto withNote = plain->mutableCopy();
        withNote->setObjectForKey(pf::Ref<pf::Object>(notes.back()), kInlineNoteKey);
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("A note"), plain).get());
        text->appendAttributedString(
            pf::AttributedString::create(QString(QChar(0xF600)), pf::dynamicCast<pf::Dictionary>(withNote->copy())).get());
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" here.\r"), plain).get());
    }
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("No note.\r"), plain).get());

    // Notes reach a line by a different path in each mode, and both must give the same answers.
    for (const bool perParagraph : {true, false}) {
        SCOPED_TRACE(perParagraph ? "notes resolved per paragraph" : "notes resolved per line");
        VXLineProviderParameters parameters;
        parameters.text = text.get();
        parameters.noteStreams = streams.get();
        parameters.resolveNotesPerParagraph = perParagraph;
        auto provider = VXLineProviderImp::initWithParameters(parameters);
        provider->lineProviderStart();
        provider->setColumnWidth(ProviderColumn);
        // A new note state and a new provider for each mode, so the second pass does not continue
        // the numbering of the first.
        NumberingNoteState noteState;
        FlowLines lines;
        for (uint64_t offset = 0; offset < provider->textLength();) {
            uint32_t flags = 0;
            lines.push_back(provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
                offset, &noteState, lines.empty() ? nullptr : lines.back().get(), nullptr, nullptr, false, &flags));
            ASSERT_GT(lines.back()->logicalLength(), 0u);
            offset += lines.back()->logicalLength();
        }
        // Each paragraph is short enough for one line, so line and paragraph share an index. This
        // has to hold before the three lines are read.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(lines[0]->hasMayNotSeparateNotes()) << "its note's stream may not be separated";
        EXPECT_FALSE(lines[1]->hasMayNotSeparateNotes()) << "its note's stream may be separated";
        EXPECT_FALSE(lines[2]->hasMayNotSeparateNotes()) << "no notes";
    }
}

// The two settings exclude each other, and the provider must refuse them when it is made, before
// any line is asked for.
TEST_F(VXLineProviderImpTest, notesPerParagraphCannotBeResolvedWithACache)
{
    // Made without pages: the cache needs no lines, since its mere presence beside
    // resolveNotesPerParagraph is what must be refused.
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(nullptr, {}, nullptr);
    VXLineProviderParameters parameters;
    parameters.lineCache = cache.get();
    parameters.resolveNotesPerParagraph = true;
    try {
        VXLineProviderImp::initWithParameters(parameters);
        // Without this the test would pass when nothing is thrown, as the checks sit in the
        // handler.
        ADD_FAILURE() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        // The reason is compared word for word, so rewording the message in the provider means
        // changing it here too.
        EXPECT_EQ(e.reason(), QStringLiteral("VXLineProviderImp: resolveNotesPerParagraph=YES with a line cache"));
    }
}

} // namespace
