// A long paragraph held in stretches: its stretches shaped one by one give
// the glyphs of the paragraph shaped whole, and its lines, set in order or
// asked for anywhere, are the lines of the paragraph held whole, while the
// provider holds only a few stretches' glyphs at any time.
//
// The paragraph mixes Latin, Greek, Cyrillic, pointed Hebrew and Arabic
// with numbers after Arabic words, a tab, soft hyphens, note references
// (some between two words, with no space) and (near its end) an explicit
// embedding; it is hyphenated. Both paragraph
// directions are tried. Stretches are made short so that a paragraph of
// some thousands of characters has dozens of seams.

#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"
#include "layout/testing/ProviderNotes.h"
#include "layout/testing/ProviderTestSupport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "paragraph/attributes/VXEffectiveTabs.h"
#include "paragraph/generation/VXParagraphStretches.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// 12 cm in points: 12 / 2.54 is about 4.724 inches, times 72 is about 340.2.
constexpr double StretchColumn = 12 / 2.54 * 72;
// The tests also use this as a measure of what a provider may hold: under 4 * 300 = 1200 glyphs.
constexpr uint64_t ShortStretch = 300;

// Stretching as the tests ask, and back to the flow's own afterwards.
class LongParagraphStretchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        // The stretching settings are static and outlive a test, so the length is read before any
        // test changes it and put back in TearDown.
        defaultLongParagraph_ = VXLineProviderImp::longParagraphLength();
        // The global manager is given the address of a member of this fixture, so TearDown has to
        // clear it before the fixture goes away.
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
    }
    void TearDown() override
    {
        VXEditGlobalDelegateManager::setDelegate(nullptr);
        VXLineProviderImp::setParagraphStretching(defaultLongParagraph_, 16384);
    }

    // Built anew for each test with a single stream, the one the texts below fetch at index 0 for
    // their notes.
    pf::Ref<VXNoteStreamContainer> streams_ = [] {
        auto stream = VXNoteStream::initWithNameNoteStyle(
            "F", VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                     "F", VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle())
                     .get());
        return VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            pf::Array::withObjects({stream}).get(), nullptr, VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr,
            nullptr);
    }();
    // Keeps a reference to every note put into a test's texts until the test ends. Both directions
    // of a test add to the same list.
    std::vector<pf::Ref<VXNote>> notes_;

private:
    uint64_t defaultLongParagraph_ = 0;
    structurestest::TextModelEditDelegate delegate_;
};

QString mixedWords(size_t count)
{
    // The split is at plain spaces only, so the Arabic word joined to 123 by a no-break space
    // stays one entry, as does the word with soft hyphens inside.
    const QStringList words = QStringLiteral(
        "the of and document chapter manuscript footnote reference translation commentary edition "
        "λόγος ἀρχή κόσμος слово книга глава "
        "בְּרֵאשִׁית בָּרָא אֱלֹהִים ספר פרק הערה "
        "في البدء كتاب فصل حاشية ترجمة شرح "
        "كتاب\u00A0123 فصل 4.5 ab\u00ADso\u00ADlute\u00ADly 1999 (note) \"quoted\"")
                                  .split(' ');
    // The generator starts from the same seed in every call, so a call for 40 words gives the same
    // 40 each time, and a call for 60 begins with those 40. The whole and the stretched runs thus
    // work on text that repeats from run to run.
    std::mt19937 random(23);
    QStringList picked;
    for (size_t i = 0; i < count; ++i)
        picked << words[std::uniform_int_distribution<int>(0, int(words.size()) - 1)(random)];
    return picked.join(' ');
}

// One long paragraph: the words, with a tab, note references every few
// hundred characters, and an embedding near the end.
pf::Ref<pf::MutableAttributedString> longParagraph(bool rtl, const pf::Ref<VXNoteStreamContainer>& streams,
                                                   std::vector<pf::Ref<VXNote>>* notes)
{
    linetest::ParagraphSpec spec;
    spec.rtl = rtl;
    spec.hyphenationDictionary = "English (US)";
    spec.alignment = VXParagraphAlignmentJustify;
    // The stop serves the tab in the opening words of the paragraph.
    spec.tabs = {{VXTabTypeRegular, 200}};
    const pf::Ref<pf::Dictionary> plain = linetest::paragraphAttributes(spec);
    auto text = pf::MutableAttributedString::create(QStringLiteral("Tab\tstart "), plain);
    auto* stream = dynamic_cast<VXNoteStream*>(streams->streams()->objectAtIndex(0));
    // Pieces 0, 2, 4 and so on put a space on both sides of the reference; pieces 1, 3, 5 put
    // none, so the reference joins the last word of one piece to the first of the next. There are
    // twelve of each kind.
    for (int piece = 0; piece < 24; ++piece) {
        // Every other reference stands between two words, without spaces.
        const bool betweenWords = piece % 2 == 1;
        text->appendAttributedString(pf::AttributedString::create(mixedWords(40) + (betweenWords ? "" : " "), plain).get());
        notes->push_back(pf::make<providertest::PlainNote>(stream));
        // The note goes into a copy of the attributes, so that only the one reference character
        // carries it and the text after it goes on with the plain ones.
        auto withNote = plain->mutableCopy();
        withNote->setObjectForKey(pf::Ref<pf::Object>(notes->back()), kInlineNoteKey);
        text->appendAttributedString(
            pf::AttributedString::create(QString(QChar(0xF600)), pf::dynamicCast<pf::Dictionary>(withNote->copy())).get());
        if (!betweenWords)
            text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" "), plain).get());
    }
    // The embedding comes late because no seam may follow it: all that is left from there, 60
    // words and more, has to be shaped as one stretch. The closing return is the only one in the
    // text, so the whole text is one paragraph.
    text->appendAttributedString(
        pf::AttributedString::create(QStringLiteral("\u202Bembedded words\u202C ") + mixedWords(60) + '\r', plain).get());
    return text;
}

// The glyphs of the paragraph at start shaped whole, or stretch by stretch.
linetest::GlyphArray shape(const pf::AttributedString* text, bool rtl, uint64_t stretchLength, size_t* stretches)
{
    linetest::GlyphArray glyphs{GG_Alloc()};
    const auto shapeFrom = [&](VXGlyphGenerator* into, uint64_t from, uint64_t end) {
        return NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
            VXParagraphGlyphsRequest{.string = text, .offset = from, .direction = rtl ? 3 : 0, .glyphs = into, .end = end});
    };
    const uint64_t paragraphEnd = VXParagraphEndBefore(text, 0, text->length());
    *stretches = 0;
    // A stretch length of 0 asks for the paragraph whole: there is no end limit, and the count of
    // stretches stays 0.
    if (!stretchLength) {
        shapeFrom(glyphs.get(), 0, UINT64_MAX);
        return glyphs;
    }
    linetest::GlyphArray stretch{GG_Alloc()};
    // Each stretch begins where the last one ended, so the loop relies on the stretch end lying
    // past its start.
    for (uint64_t at = 0; at < paragraphEnd; ++*stretches) {
        // The length is a wish and not a cap. Where the text offers no seam the stretch runs on,
        // if need be to the end of the paragraph.
        const uint64_t end = VXParagraphStretchEnd(text, at, paragraphEnd, stretchLength, rtl);
        // The shaper returns where it stopped. If that were not the seam it was given, the next
        // stretch would repeat or skip characters.
        EXPECT_EQ(shapeFrom(stretch.get(), at, end), end);
        // The first stretch has no seam before it, so the question is asked only from the second
        // on. The answer matters because the glyph comparison includes the break flags of the
        // first glyph after a seam.
        GG_AppendStretchGlyphs(glyphs.get(), stretch.get(), at > 0 && VXParagraphSeamBreaksLine(text, at));
        at = end;
    }
    return glyphs;
}

// Compares the bytes, with no tolerance, so even 0.0 and -0.0 count as different.
bool sameColor(const VXFColor& a, const VXFColor& b) { return std::memcmp(&a, &b, sizeof(VXFColor)) == 0; }

// These are all expectations and not assertions, so one call reports every attribute that differs.
void expectSameRun(const VXGlyphRunAttributes& a, const VXGlyphRunAttributes& b)
{
    EXPECT_EQ(a.fillType, b.fillType);
    EXPECT_TRUE(sameColor(a.fillColor, b.fillColor));
    EXPECT_EQ(a.strokeType, b.strokeType);
    EXPECT_TRUE(sameColor(a.strokeColor, b.strokeColor));
    EXPECT_EQ(a.strokeWeight, b.strokeWeight);
    EXPECT_EQ(a.lineType, b.lineType);
    EXPECT_EQ(a.lineStrokeType, b.lineStrokeType);
    EXPECT_TRUE(sameColor(a.lineStrokeColor, b.lineStrokeColor));
    EXPECT_EQ(a.lineStrokeWeight, b.lineStrokeWeight);
    EXPECT_EQ(a.backgroundType, b.backgroundType);
    EXPECT_TRUE(sameColor(a.backgroundColor, b.backgroundColor));
    EXPECT_EQ(a.characterInsertionDeletionAuthorID, b.characterInsertionDeletionAuthorID);
    EXPECT_EQ(a.characterInsertionDeletionType, b.characterInsertionDeletionType);
    EXPECT_EQ(a.baselineShift, b.baselineShift);
    EXPECT_TRUE(EqualFontMetrics(a.fontMetrics, b.fontMetrics));
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.supersubType, b.supersubType);
    EXPECT_EQ(a.markerType, b.markerType);
    EXPECT_EQ(a.spellingMark, b.spellingMark);
    EXPECT_EQ(a.kashida, b.kashida);
    EXPECT_EQ(a.ligatures, b.ligatures);
    EXPECT_EQ(a.opentypeFeatures, b.opentypeFeatures);
    EXPECT_EQ(a.openTypeLanguage, b.openTypeLanguage);
    EXPECT_EQ(a.caseType, b.caseType);
    EXPECT_EQ(a.objectDict, b.objectDict);
    EXPECT_EQ(a.inlineStartOffset, b.inlineStartOffset);
    EXPECT_EQ(a.tracking, b.tracking);
    EXPECT_EQ(a.isHyperlink, b.isHyperlink);
    EXPECT_EQ(a.isExpandedStoryPoint, b.isExpandedStoryPoint);
}

// Every field of every glyph, the run by every attribute it names (runs
// are numbered again in each stretch). The one
// field left out, the count of bases inside a shaping run, starts again at
// each stretch; only positioning reads it, while the stretch is shaped.
void expectSameGlyphs(const VXGlyphGenerator* whole, const VXGlyphGenerator* stretched)
{
    // Both arrays are read with one index below, so unequal counts must end the function here. The
    // assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(whole->count, stretched->count);
    for (uint64_t i = 0; i < whole->count; ++i) {
        const VXGGGlyph& a = whole->glyphs[i];
        const VXGGGlyph& b = stretched->glyphs[i];
        // The switch to hexadecimal comes after the two offsets, so those print in decimal and
        // only the character code in hexadecimal.
        SCOPED_TRACE(testing::Message() << "glyph " << i << " of character " << a.fGlyphOffset << " U+" << std::hex
                                        << a.fGlyphUnicode);
        EXPECT_EQ(a.fGlyphUnicode, b.fGlyphUnicode);
        EXPECT_EQ(a.fGlyphScript, b.fGlyphScript);
        EXPECT_EQ(a.fGlyphOffset, b.fGlyphOffset);
        EXPECT_EQ(a.fGlyphGlypher, b.fGlyphGlypher);
        EXPECT_EQ(a.fGlyphScale, b.fGlyphScale);
        EXPECT_EQ(a.fGlyphKashidaExtension, b.fGlyphKashidaExtension);
        EXPECT_EQ(a.fClusterSize, b.fClusterSize);
        EXPECT_EQ(a.fOffsetInsideCluster, b.fOffsetInsideCluster);
        // Advances and positions are compared through their integer member, so they must match
        // exactly; a rounding difference from shaping in pieces would fail.
        EXPECT_EQ(a.fGlyphX.fInt, b.fGlyphX.fInt);
        EXPECT_EQ(a.fGlyphY.fInt, b.fGlyphY.fInt);
        EXPECT_EQ(a.fGlyphTrackingExtra.fInt, b.fGlyphTrackingExtra.fInt);
        EXPECT_EQ(a.fGlyphYExtra, b.fGlyphYExtra);
        EXPECT_EQ(a.fGlyphIsPartial, b.fGlyphIsPartial);
        EXPECT_EQ(a.fGlyphCharacterCount, b.fGlyphCharacterCount);
        EXPECT_EQ(a.fGlyphDefinition, b.fGlyphDefinition);
        EXPECT_EQ(a.fGlyphDirection, b.fGlyphDirection);
        EXPECT_EQ(a.fGlyphJoiningClass, b.fGlyphJoiningClass);
        EXPECT_EQ(a.fGlyphDirLevel, b.fGlyphDirLevel);
        EXPECT_EQ(a.fGlyphContextualFormType, b.fGlyphContextualFormType);
        EXPECT_EQ(a.fGlyphGID, b.fGlyphGID);
        EXPECT_EQ(a.fGlyphCanBreakLineBefore, b.fGlyphCanBreakLineBefore);
        EXPECT_EQ(a.fGlyphIsMarker, b.fGlyphIsMarker);
        EXPECT_EQ(a.fGlyphMarkedForStretch, b.fGlyphMarkedForStretch);
        EXPECT_EQ(a.fGlyphMarkedForKashida, b.fGlyphMarkedForKashida);
        EXPECT_EQ(a.fGlyphUsingSubstituteFont, b.fGlyphUsingSubstituteFont);
        EXPECT_EQ(a.fForceBreakBefore, b.fForceBreakBefore);
        // The run indices themselves may differ, so each is looked up in the runs of its own glyph
        // array and the attributes are compared instead.
        expectSameRun(GRA_RunAtIndex(whole->runs, a.fGlyphRunIndex), GRA_RunAtIndex(stretched->runs, b.fGlyphRunIndex));
        // This asks about the whole test so far, so if something failed earlier the loop also ends
        // after its first glyph.
        if (testing::Test::HasFailure())
            return;   // one glyph's story is enough
    }
}

// Every line of the text in order, with the note counters of a flow.
providertest::Lines flowLines(VXLineProviderImp* provider)
{
    // One note state goes through all the lines, so they have to be asked for in order for the
    // notes to be counted as in a real flow.
    providertest::NumberingNoteState noteState;
    providertest::Lines lines;
    for (uint64_t offset = 0; offset < provider->textLength();) {
        uint32_t flags = 0;
        lines.push_back(provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            offset, &noteState, lines.empty() ? nullptr : lines.back().get(), nullptr, nullptr, false, &flags));
        // A line without characters would leave the offset where it is and the loop would never
        // end. The text it fails to cover then shows when a caller adds up the characters of the
        // lines.
        if (lines.back()->logicalLength() == 0)
            break;
        offset += lines.back()->logicalLength();
    }
    return lines;
}

// Each call makes a new provider, already started and with its column set, so no glyphs shaped for
// an earlier one are reused. Whether it works in stretches depends on the static setting, not on
// anything passed here.
pf::Ref<VXLineProviderImp> stretchProvider(const pf::AttributedString* text, VXNoteStreamContainer* streams)
{
    VXLineProviderParameters parameters;
    parameters.text = text;
    parameters.noteStreams = streams;
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    provider->lineProviderStart();
    provider->setColumnWidth(StretchColumn);
    return provider;
}

TEST_F(LongParagraphStretchTest, stretchesShapedOneByOneGiveTheGlyphsOfTheWholeParagraph)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right-to-left paragraph" : "left-to-right paragraph");
        auto text = longParagraph(rtl, streams_, &notes_);
        size_t stretches = 0;
        const linetest::GlyphArray whole = shape(text.get(), rtl, 0, &stretches);
        const linetest::GlyphArray stretched = shape(text.get(), rtl, ShortStretch, &stretches);
        // The count comes from the second call, as each call to shape starts it again at 0.
        EXPECT_GE(stretches, 8u) << "the paragraph has too few seams to show anything";
        expectSameGlyphs(whole.get(), stretched.get());
    }
}

TEST_F(LongParagraphStretchTest, noSeamFollowsAnExplicitBidiControl)
{
    auto text = longParagraph(false, streams_, &notes_);
    const uint64_t control = uint64_t(text->string().indexOf(QChar(0x202B)));
    const uint64_t end = VXParagraphEndBefore(text.get(), 0, text->length());
    // The single return stands at the very end of the text, so the paragraph ends where the text
    // does.
    EXPECT_EQ(end, text->length());
    EXPECT_EQ(VXParagraphEndBefore(text.get(), 0, 100), 100u);   // still going at the limit
    // A stretch of one character, asked for from five before the control, runs to the paragraph's
    // end: there is no seam in those five characters, at the control or anywhere after it.
    EXPECT_EQ(VXParagraphStretchEnd(text.get(), control - 5, end, 1, false), end);
    // From the start of the text the same request finds a seam before the control, so it is the
    // control that keeps seams away and not the kind of text.
    EXPECT_LT(VXParagraphStretchEnd(text.get(), 0, end, 1, false), control);
}

TEST_F(LongParagraphStretchTest, theLinesOfAParagraphInStretchesAreTheLinesOfTheParagraphWhole)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right-to-left paragraph" : "left-to-right paragraph");
        auto text = longParagraph(rtl, streams_, &notes_);
        // A long-paragraph length of 0 turns stretching off, which gives the lines to compare
        // with.
        VXLineProviderImp::setParagraphStretching(0, ShortStretch);
        // The provider is a temporary and is gone after this statement. The lines are held by
        // reference and serve below as the previous lines.
        const providertest::Lines whole = flowLines(stretchProvider(text.get(), streams_.get()).get());
        // If the reference lines did not cover the text, equal results below would prove little,
        // so the test stops here.
        ASSERT_EQ(providertest::charactersOfLines(whole), text->length());

        // With the threshold at 1000 this paragraph, which has over a thousand words, is held in
        // stretches.
        VXLineProviderImp::setParagraphStretching(1000, ShortStretch);
        auto provider = stretchProvider(text.get(), streams_.get());
        const providertest::Lines stretched = flowLines(provider.get());
        ASSERT_EQ(stretched.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ(providertest::summaryOf(stretched[i].get(), true), providertest::summaryOf(whole[i].get(), true)) << "line " << i;
        // What it holds at the end is a few stretches, not the paragraph.
        EXPECT_LT(provider->currentParagraphGlyphCount(), 4 * ShortStretch);

        // Lines asked for anywhere, going back as well, shape their stretches again.
        std::vector<uint64_t> starts;
        // Adds up the line lengths to get where each line starts: lengths of 70 and 65 give starts
        // 0, 70 and 135.
        for (uint64_t at = 0; const auto& line : whole) {
            starts.push_back(at);
            at += line->logicalLength();
        }
        std::vector<size_t> order(whole.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The fixed seed gives the same order on each run, and the shuffle makes the provider jump
        // back as well as forward. At most 40 lines are tried, since each one also needs a new
        // provider for comparison.
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        order.resize(std::min<size_t>(order.size(), 40));
        for (size_t i : order) {
            providertest::NumberingNoteState noteState;
            uint32_t flags = 0;
            // The line is marked as random access here, unlike in flowLines. Its previous line is
            // taken from the whole set, so both providers are given the same one, or none for the
            // first line.
            auto line = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
                starts[i], &noteState, i ? whole[i - 1].get() : nullptr, nullptr, nullptr, true, &flags);
            auto again = stretchProvider(text.get(), streams_.get());
            // The setting is shared by all providers, so stretching is off only while the
            // comparison line is made. It has to be on again before the first provider is asked
            // for its next line.
            VXLineProviderImp::setParagraphStretching(0, ShortStretch);
            // A note state of its own: the line above has counted its notes.
            providertest::NumberingNoteState wholeNoteState;
            auto wholeLine = again->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
                starts[i], &wholeNoteState, i ? whole[i - 1].get() : nullptr, nullptr, nullptr, true, &flags);
            VXLineProviderImp::setParagraphStretching(1000, ShortStretch);
            EXPECT_EQ(providertest::summaryOf(line.get(), true), providertest::summaryOf(wholeLine.get(), true)) << "line " << i << " at " << starts[i];
        }
    }
}

// The whole road of a document: pages, columns, every line with its
// glyphs and note numbers, and the note frames below.
QString pagesOfFlow(const pf::AttributedString* text, const pf::Ref<VXNoteStreamContainer>& streams, uint64_t longParagraph)
{
    // The setting stays as left here after the call, so a test that goes on to use a provider or a
    // flow of its own must set it again. TearDown puts back the flow's own.
    VXLineProviderImp::setParagraphStretching(longParagraph, ShortStretch);
    // A new flow for each call, so the pages are made from scratch and owe nothing to lines kept
    // from an earlier flow.
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text, streams);
    return flowtest::describePages(flow.flow().pages.get());
}

void expectSameDescriptions(const QString& expected, const QString& actual)
{
    const QStringList a = expected.split('\n'), b = actual.split('\n');
    // The number of lines is checked first so that the loop can index both lists. The loop then
    // stops at the first line that differs, since later ones often differ only because of it.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        ASSERT_EQ(b[i], a[i]) << "description line " << i;
}

TEST_F(LongParagraphStretchTest, aDocumentOfOneLongParagraphFlowsToTheSamePagesInStretches)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right-to-left paragraph" : "left-to-right paragraph");
        auto text = longParagraph(rtl, streams_, &notes_);
        const QString whole = pagesOfFlow(text.get(), streams_, 0);
        // Several pages are needed for the comparison to cover lines and notes carried over page
        // ends.
        ASSERT_TRUE(whole.contains(QLatin1String("page 3"))) << "the paragraph should fill some pages";
        expectSameDescriptions(whole, pagesOfFlow(text.get(), streams_, 1000));
    }
}

// A paragraph of letters and note references with no space between them
// (one unbreakable line) has seams after its references: it is held a few
// stretches at a time, each shaped as the paragraph whole would shape it,
// and flows to the pages it gives whole.
TEST_F(LongParagraphStretchTest, aLineOfNoteReferencesIsHeldInStretchesAndFlowsToTheSamePages)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right-to-left paragraph" : "left-to-right paragraph");
        linetest::ParagraphSpec spec;
        spec.rtl = rtl;
        const pf::Ref<pf::Dictionary> plain = linetest::paragraphAttributes(spec);
        auto* stream = dynamic_cast<VXNoteStream*>(streams_->streams()->objectAtIndex(0));
        auto text = pf::MutableAttributedString::create(QString(), plain);
        // 1500 pairs of a letter and a reference, with the return added below, make 3001
        // characters. At 300 to a stretch that is about ten stretches, enough for the check of at
        // least 8.
        for (int reference = 0; reference < 1500; ++reference) {
            // The letter follows the paragraph's direction, alef in a right-to-left paragraph, so
            // that the text runs with the paragraph in both cases.
            text->appendAttributedString(pf::AttributedString::create(rtl ? QStringLiteral("\u05D0") : QStringLiteral("x"), plain).get());
            notes_.push_back(pf::make<providertest::PlainNote>(stream));
            auto withNote = plain->mutableCopy();
            withNote->setObjectForKey(pf::Ref<pf::Object>(notes_.back()), kInlineNoteKey);
            text->appendAttributedString(
                pf::AttributedString::create(QString(QChar(0xF600)), pf::dynamicCast<pf::Dictionary>(withNote->copy())).get());
        }
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), plain).get());

        size_t stretches = 0;
        const linetest::GlyphArray whole = shape(text.get(), rtl, 0, &stretches);
        const linetest::GlyphArray stretched = shape(text.get(), rtl, ShortStretch, &stretches);
        EXPECT_GE(stretches, 8u) << "a reference between letters should end a stretch";
        expectSameGlyphs(whole.get(), stretched.get());

        VXLineProviderImp::setParagraphStretching(1000, ShortStretch);
        auto provider = stretchProvider(text.get(), streams_.get());
        // The text has no space to break at, so this checks that the provider still gets through
        // all of it and does not stop at an empty line.
        EXPECT_EQ(providertest::charactersOfLines(flowLines(provider.get())), text->length());
        // Without a seam after the references the provider would have to hold about 3000 glyphs
        // here, well over the 1200 allowed.
        EXPECT_LT(provider->currentParagraphGlyphCount(), 4 * ShortStretch);

        const QString pages = pagesOfFlow(text.get(), streams_, 0);
        ASSERT_TRUE(pages.contains(QLatin1String("page 2"))) << "the paragraph should go on over pages";
        expectSameDescriptions(pages, pagesOfFlow(text.get(), streams_, 1000));
    }
}

// A character typed into the middle of the long paragraph, between two
// short ones: the flow through the line cache equals flows from scratch,
// in stretches and whole.
TEST_F(LongParagraphStretchTest, aFlowAfterTypingIntoTheLongParagraphEqualsFlowsFromScratch)
{
    auto text = longParagraph(false, streams_, &notes_);
    // Taken before the short paragraphs are added, so that both get the same attributes as the
    // long one.
    const pf::Ref<pf::Dictionary> plain(text->attributesAtIndex(0, nullptr));
    text->insertAttributedStringAtIndex(pf::AttributedString::create(QStringLiteral("Before.\r"), plain).get(), 0);
    // Measured after the first short paragraph went in and before the last one is added, so it is
    // the end of the long paragraph, its return included.
    const uint64_t paragraphEnd = text->length();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("After.\r"), plain).get());

    VXLineProviderImp::setParagraphStretching(1000, ShortStretch);
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text.get(), streams_);
    // The result is not used. This first pass is there so that the flow has lines from before the
    // edit when it is run again with the damage.
    flow.flow();
    // The edit is made on a copy, so the text the first flow was given stays as it was.
    auto edited = text->mutableCopy();
    // An empty range makes this an insertion. Half of the end offset lies far inside the long
    // paragraph, which starts at 8.
    edited->replaceCharactersInRangeWithString(pf::Range{paragraphEnd / 2, 0}, QStringLiteral("x"));
    // "Before." and its return make 8 characters, so the long paragraph starts at 8. Its end is
    // the one from before the edit, and 1 is the character added.
    const VXTextModelDemage damage = VXTextModelDemageMake(8, paragraphEnd, 1, false);
    flow.setText(edited.get(), streams_);
    const QString again = flowtest::describePages(flow.flow(&damage).pages.get());

    const QString fresh = pagesOfFlow(edited.get(), streams_, 1000);
    expectSameDescriptions(fresh, again);
    // The pages from scratch in stretches are compared with those of the paragraph whole too.
    // Otherwise an error common to both stretched flows would go unseen.
    expectSameDescriptions(pagesOfFlow(edited.get(), streams_, 0), fresh);
}

} // namespace
