// The pass after a real flow: the text is laid out by the engine into A4
// pages of 41 lines (an exact pitch of 17 points in a 698-point column),
// then the pass numbers every column's main lines and records the story
// points and bookmarks it meets; the outline merges those bookmarks with
// the headings the flow numbered. Each line is one letter ended by a line separator (the
// paragraph's last by its end), so the page and section on which each line
// stands, and so its number, are counted by hand.

#include "layout/testing/EngineFlowTestSupport.h"
#include "layout/testing/NoteLayoutTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"

#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXBookmark.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "strikes/lines/VXLineStrike.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace passafterflow {

using namespace pagetest;

// Tests fill this with designated initialisers, which C++ accepts only in declaration order, so
// moving a field breaks cases such as {.every = 1, .startAt = 101}. Fields left out keep the
// defaults given here.
struct Numbering {
    int32_t restart = 2;   // 0 with each page, 1 with each section, 2 continuous
    // The shown numbers are the multiples of this value, while the lines between them still count:
    // with 5 and a count from 1, the lines numbered 5, 10 and 15 show theirs.
    int32_t every = 5;
    bool paragraphs = false;
    bool ignoreEmpty = false;
    // Unlike the other fields, this travels under an attribute key of its own, beside the
    // numbering holder rather than in it.
    int64_t startAt = 1;
};

// `lines` one-letter lines in one paragraph; 0 lines is an empty paragraph.
struct NumberedPara {
    uint64_t lines = 1;
    // Only a difference between neighbouring paragraphs matters. The value itself is not written
    // into the text.
    int section = 0;         // paragraphs of another section follow a section break
    bool hebrew = false;
};

// Builds a new dictionary on each call, so a test may take keys out of its copy without touching
// other paragraphs. The same dictionary carries section style, line numbering and paragraph style.
pf::Ref<pf::MutableDictionary> numberedSectionAttributes(const Numbering& numbering, bool hebrew)
{
    linetest::ParagraphSpec spec;
    spec.rtl = hebrew;
    auto attributes = rangeAttributes(StyleSpec{});
    // Merged in second, so where both dictionaries hold a key the paragraph attributes win. The
    // style fetched next is therefore the one with the requested writing direction.
    attributes->addEntriesFromDictionary(linetest::paragraphAttributes(spec).get());
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    // Set on the style object the dictionary already holds, so it need not be stored again. The
    // page counts rest on this pitch: 41 lines take 41 * 17 = 697 of the column's 698 points, and
    // a 42nd would need 714.
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);

    // Begins with the defaults so that the values not set below are still valid ones.
    VXLineNumberingAttributes::Values values = VXLineNumberingAttributes::defaultValues();
    values.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(numbering.restart);
    values.displayEvery = pf::num(numbering.every);
    values.numberWhat = VXLineNumberingWhat::lineNumberingWhatWithValue(numbering.paragraphs ? 1 : 0);
    values.ignoreEmptyLines = numbering.ignoreEmpty ? VXBool::yes() : VXBool::no();
    auto holder = VXLineNumbering::lineNumberingWithAttributes(VXLineNumberingAttributes::initWithValues(std::move(values)));
    attributes->setObjectForKey(pf::Ref<pf::Object>(holder), kLineNumbering);
    // Tests that want no line numbers remove only kLineNumbering, so this start value stays in
    // their text without a holder beside it.
    attributes->setObjectForKey(pf::numLongLong(numbering.startAt), kLineNumberingStartAt);
    return attributes;
}

// Joins the paragraphs into one text. A paragraph of n lines, n at least 1, takes 2n characters, a
// letter and an ending for each line, which makes offsets and line counts easy to work out by
// hand.
pf::Ref<pf::MutableAttributedString> numberedText(const std::vector<NumberedPara>& paragraphs, const Numbering& numbering)
{
    auto text = pf::MutableAttributedString::create();
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const NumberedPara& para = paragraphs[p];
        auto attributes = numberedSectionAttributes(numbering, para.hebrew);
        // The break belongs to the last paragraph of the old section and replaces its paragraph
        // end, so it adds neither a character nor a line. The last paragraph of the text has no
        // successor and so ends with a plain paragraph end.
        const bool sectionEnds = p + 1 < paragraphs.size() && paragraphs[p + 1].section != para.section;
        const QChar end = sectionEnds ? QChar(0xF502) : QChar(u'\r');
        QString characters;
        // Three lines give a, U+2028, a, U+2028, a and then the end character. The separator
        // starts a new line without starting a new paragraph, which the paragraph numbering case
        // depends on.
        for (uint64_t i = 0; i < para.lines; ++i)
            characters += QString(para.hebrew ? QChar(0x05D0) : QChar(u'a')) + (i + 1 < para.lines ? QChar(0x2028) : end);
        // The loop has added nothing here, so the end character alone makes the empty paragraph.
        // It still takes up a line on the page.
        if (para.lines == 0)
            characters = end;
        text->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
    }
    return text;
}

// Records the bookmarks the lines report, as the document's cross-reference
// map does for the outline.
class BookmarkRecordingXRefMap : public VXXRefMap {
public:
    // Called during the pass for a bookmark met in a line. The location is recorded as one in the
    // main text, with a zero note location, and an object that is not a bookmark rendering gets
    // marker 0.
    void kambeaBookmarkAtOffset(pf::Object* rendering, uint64_t offset) override
    {
        auto* bookmark = dynamic_cast<VXBookmarkRendering*>(rendering);
        // Holds a reference to each reported rendering for as long as this map lives, so the
        // outline can still read them after the pass has returned.
        renderings_.push_back(pf::Ref<pf::Object>(rendering));
        bookmarks_->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(
            rendering, VXTextLocationMakePlain(offset), false, VXTextLocationMakePlain(0), bookmark ? bookmark->marker() : 0);
    }
    // The map stays owned by this object, so the recorder has to outlive whoever uses the returned
    // pointer.
    VXBookmarksMap* bookmarksMap() const override { return bookmarks_.get(); }

private:
    pf::Ref<VXBookmarksMap> bookmarks_ = VXBookmarksMap::create();
    std::vector<pf::Ref<pf::Object>> renderings_;
};

// A document's variables as the glyph generation asks for them (it makes
// the glyphs of bookmarks with theirs).
class PassTestVariables : public VXTextVariableProvider {
public:
    // The answers are fixed and empty, so the flow does not depend on the clock or on a real
    // document.
    QDateTime creationDate() const override { return {}; }
    QDateTime openingDate() const override { return {}; }
    QString getVariableStringWithIndex(uint64_t) const override { return {}; }
    uint64_t changeCount() const override { return 0; }
};

// Chapters (level 0) and sections below them, numbered in decimal.
pf::Ref<VXAutotitleConfiguration> chaptersAndSections()
{
    auto tree = pf::MutableArray::create();
    auto streams = pf::MutableDictionary::create();
    // The name ties three things together: the tree entry, the key in the streams dictionary and
    // the stream identification a heading carries. A heading in the outline test has to use one of
    // these two names to find its numbering.
    for (const auto& [name, level] : {std::pair{"chapter", 0}, std::pair{"section", 1}}) {
        tree->addObject(VXAutotitleTreeEntryMake(QString::fromUtf8(name), level, true));
        auto stream = pf::MutableDictionary::create();
        stream->setObjectForKey(pf::str(name), VXAutotitleStreamName);
        stream->setObjectForKey(pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0)),
                                VXAutotitleNumberType);
        // Counting starts at 1 and goes up by 1, which gives the plain #1 and #2 that the outline
        // test expects.
        stream->setObjectForKey(pf::numLongLong(1), VXAutotitleNumberStartAt);
        stream->setObjectForKey(pf::numLongLong(1), VXAutotitleNumberIncrement);
        streams->setObjectForKey(stream, QString::fromUtf8(name));
    }
    auto style = VXAutotitleStyle::initWithNameStyleIDStreamTreeStreamsAttributes(
        QStringLiteral("Numbering"), QStringLiteral("outline-flow"), tree.get(), streams.get(), nullptr);
    return VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
}

// Runs the two steps the tests share: flowText lays the text out into pages, then runPass numbers
// the lines of those pages and collects what stands in them. Tests read results from the pages or
// the returned map only after both.
class PassAfterFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        linetest::startUp();
        // The maker is registered once for the whole suite and withdrawn at its end, so tests of
        // other suites in the same process do not inherit it.
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    static void TearDownTestSuite() { VXInlineGlypherMaker::registerMaker(nullptr); }
    // The manager is given the address of a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    // A test with notes must set noteStreams_ before calling this, because both the text model and
    // the flow take the container from there. Without an autotitle map the flow runs with no
    // resolver for headings.
    pf::Ref<pf::Array> flowText(const pf::AttributedString* text, VXAutotitleMap* autotitles = nullptr)
    {
        // Kept in the fixture so that the model lives on after the flow while the test works with
        // the pages. The next call replaces it, so pages of an earlier flow should be finished
        // with by then.
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, noteStreams_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        // The flow description is filled with raw pointers. What they point to is held by the
        // caller, the fixture or a local reference here, and so lives at least until the engine
        // returns.
        layouttest::EngineFlow flow;
        flow.text = text;
        flow.textModel = model_.get();
        flow.pageMap = map.get();
        flow.noteStreams = noteStreams_.get();
        flow.autotitleResolver = autotitles;
        flow.variableProvider = &variables_;
        return layouttest::flowThroughEngine(flow);
    }

    // The pass after the flow, as the document model runs it; answers the
    // story points met.
    static pf::Ref<VXStoryPointMap> runPass(const pf::Array* pages, VXXRefMap* xrefMapOfPass = nullptr)
    {
        pf::Ref<VXXRefMap> xrefMap = xrefMapOfPass ? pf::Ref<VXXRefMap>(xrefMapOfPass) : pf::make<VXXRefMap>();
        // One state serves all pages of a pass, which lets a count run on: after 41 lines on the
        // first page, the fourth line of the second is 45. A fresh state for each pass makes a
        // repeated pass count from the start again.
        auto state = VXLineNumberingState::create();
        auto citations = VXCitationMap::create();
        auto storyPoints = VXStoryPointMap::create();
        // The pages have to be visited in text order, since the line count is handed on from one
        // page to the next.
        for (const pf::Ref<pf::Object>& page : *pages)
            static_cast<VXPlannedPageImp*>(page.get())
                ->performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
                    xrefMap.get(), state.get(), citations.get(), storyPoints.get());
        return storyPoints;
    }

    // Per page, the shown numbers as "line on the page:number"; pages
    // joined by " | ", columns and bands by " / ".
    static std::string shownNumbers(const pf::Array* pages)
    {
        std::string out;
        for (uint64_t p = 0; p < pages->count(); ++p) {
            out += p ? " | " : "";
            auto* page = static_cast<VXPlannedPageImp*>(pages->objectAtIndex(p));
            // Begins again with each page but runs on through its bands and columns. The fifth
            // line of a second section that stands below seven lines is therefore reported as
            // 12:5.
            uint64_t lineOnPage = 0;
            for (const pf::Ref<pf::Object>& flachta : *page->flachtas())
                for (const pf::Ref<pf::Object>& object : *static_cast<VXPlannedFlachta*>(flachta.get())->columns()) {
                    auto* column = static_cast<VXPlannedColumn*>(object.get());
                    // A column may have no main lines at all, and then it adds nothing to the
                    // count.
                    if (!column->mainFrameLines())
                        continue;
                    for (const pf::Ref<pf::Object>& line : *column->mainFrameLines()) {
                        // Counted before the number is looked at, so lines that show no number
                        // still move the position on.
                        ++lineOnPage;
                        const uint64_t number = static_cast<VXLineStrike*>(line.get())->lineNumber();
                        // A space goes in only between two entries. The page separator already
                        // ends in one, and the very first entry needs none. A page without numbers
                        // still leaves its separator in the result.
                        if (number != VXLineStrikeNoLineNumber)
                            out += (out.empty() || out.ends_with(" ") ? "" : " ") + std::to_string(lineOnPage) + ":"
                                   + std::to_string(number);
                    }
                }
        }
        return out;
    }

    structurestest::TextModelEditDelegate delegate_;
    pf::Ref<VXEditableTextModel> model_;
    PassTestVariables variables_;
    // Null unless a test sets it, in which case the flow has no note streams.
    pf::Ref<VXNoteStreamContainer> noteStreams_;
};

struct NumberingFlowCase {
    const char* name;
    std::vector<NumberedPara> paragraphs;
    Numbering numbering;
    // Written in the form shownNumbers gives, position on the page before the colon and line
    // number after it.
    std::string expected;
};


TEST_F(PassAfterFlowTest, PagesAndSectionsAreNumberedAsTheSectionAsks)
{
    // A full page has 41 lines, so 40 is the last multiple of 5 on it. Every case of 50 lines
    // shares this first page and differs only in the second.
    const std::string firstPageEvery5 = "5:5 10:10 15:15 20:20 25:25 30:30 35:35 40:40";
    const std::vector<NumberingFlowCase> cases = {
        // 50 lines: 41 on the first page, 9 on the second.
        {"continuous", {{.lines = 50}}, {}, firstPageEvery5 + " | 4:45 9:50"},
        {"restart with each page", {{.lines = 50}}, {.restart = 0}, firstPageEvery5 + " | 5:5"},
        {"right to left", {{.lines = 50, .hebrew = true}}, {.restart = 0}, firstPageEvery5 + " | 5:5"},
        {"start at 101, every line", {{.lines = 3}}, {.every = 1, .startAt = 101}, "1:101 2:102 3:103"},
        // The second section goes on on the same page, below the first,
        // and starts its count again.
        {"restart with each section", {{.lines = 7}, {.lines = 7, .section = 1}}, {.restart = 1}, "5:5 12:5"},
        {"a section continues the count", {{.lines = 7}, {.lines = 7, .section = 1}}, {}, "5:5 10:10"},
        // Empty paragraphs between one-line paragraphs neither show nor count.
        {"ignore empty lines",
         {{.lines = 1}, {.lines = 0}, {.lines = 1}, {.lines = 0}, {.lines = 1}, {.lines = 0}, {.lines = 1}},
         {.every = 2, .ignoreEmpty = true},
         "3:2 7:4"},
        // Paragraphs of 3 lines: only each first line counts.
        {"number paragraphs", {{.lines = 3}, {.lines = 3}, {.lines = 3}, {.lines = 3}}, {.every = 2, .paragraphs = true},
         "4:2 10:4"},
    };
    for (const NumberingFlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = numberedText(c.paragraphs, c.numbering);
        auto pages = flowText(text.get());
        // The pass writes the numbers into the line strikes of these pages, where shownNumbers
        // reads them. The story points it returns are of no interest here.
        runPass(pages.get());
        EXPECT_EQ(shownNumbers(pages.get()), c.expected);
    }
}

// A band tells its rendering whether its numbers changed in the last pass,
// so only then are they drawn anew.
TEST_F(PassAfterFlowTest, ABandKnowsWhetherThePassChangedItsNumbers)
{
    auto text = numberedText({{.lines = 10}}, {.every = 1});
    auto pages = flowText(text.get());
    // Stops the test before the first page and band are fetched by index. Ten lines of 17 points
    // need only 170 points, so they all stand on one page.
    ASSERT_EQ(pages->count(), 1u);
    auto* flachta = static_cast<VXPlannedFlachta*>(
        static_cast<VXPlannedPageImp*>(pages->objectAtIndex(0))->flachtas()->objectAtIndex(0));
    runPass(pages.get());
    EXPECT_TRUE(flachta->containsNumberingChanges());
    // The second pass counts from a fresh state and gives the same lines the same numbers 1 to 10,
    // so the band has nothing new to draw.
    runPass(pages.get());
    EXPECT_FALSE(flachta->containsNumberingChanges());
}

// A section without line numbering leaves its lines unnumbered.
TEST_F(PassAfterFlowTest, ASectionWithoutNumberingShowsNoNumbers)
{
    auto text = numberedText({{.lines = 4}}, {.every = 1});
    // Taken out after the text is built, over its whole length. The start number stays behind, so
    // the test also shows that a start value alone does not number lines.
    text->removeAttributeRange(kLineNumbering, pf::makeRange(0, text->length()));
    auto pages = flowText(text.get());
    runPass(pages.get());
    // An entirely empty string also depends on the text filling just one page, as a second page
    // would add a separator.
    EXPECT_EQ(shownNumbers(pages.get()), "");
}

// Story points stand collapsed in the lines; the pass lists them in text
// order at their offsets, with their markers, whichever page they are on.
TEST_F(PassAfterFlowTest, StoryPointsOnEveryPageAreListedInTextOrder)
{
    const auto storyPoint = [](const char* name) {
        VXStoryPoint::Values values;
        values.name = QString::fromUtf8(name);
        return VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), 0);
    };
    auto arrival = storyPoint("A"), departure = storyPoint("Bc");
    auto attributes = numberedSectionAttributes({}, false);
    attributes->removeObjectForKey(kLineNumbering);
    auto text = pf::MutableAttributedString::create();
    for (int line = 0; line < 50; ++line) {
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("a"), attributes).get());
        // Two whole lines of two characters and the third letter come before it, which makes 5.
        // Its marker text takes two characters, and these are the extra 2 in the later offset of
        // 91.
        if (line == 2)   // at offset 5
            text->appendAttributedString(arrival->modelStringMarker(attributes.get(),
                                                                    VXMarkerType::markerTypeWithValue(2)).get());
        if (line == 44)   // on the second page, at 44 * 2 + 1 + 2 = 91
            text->appendAttributedString(departure->modelStringMarker(attributes.get(), nullptr).get());
        text->appendAttributedString(
            pf::AttributedString::create(QString(line < 49 ? QChar(0x2028) : QChar(u'\r')), attributes).get());
    }
    auto pages = flowText(text.get());
    ASSERT_EQ(pages->count(), 2u);
    auto map = runPass(pages.get());
    ASSERT_EQ(map->recordCount(), 2u);
    // Compared by pointer: the map must hand back the very object put into the text, not an equal
    // one.
    EXPECT_EQ(map->records()[0].storyPoint.get(), arrival.get());
    EXPECT_EQ(map->records()[0].locations.mainLocation.rootOffset, 5u);
    EXPECT_EQ(map->records()[0].marker, 2);
    EXPECT_FALSE(map->records()[0].locations.inNote);
    EXPECT_EQ(map->records()[1].storyPoint.get(), departure.get());
    EXPECT_EQ(map->records()[1].locations.mainLocation.rootOffset, 91u);
    // This story point was inserted without a marker type, and the record then holds 0.
    EXPECT_EQ(map->records()[1].marker, 0);
    // The next flow's pass finds the same story points: no change to report.
    EXPECT_TRUE(runPass(pages.get())->hasSameStoryPointsAsMap(map.get()));
}

// A story point in a footnote stands at its note's anchor: after what the
// main text holds before the anchor and before what follows it, with its
// place in the note's own text.
TEST_F(PassAfterFlowTest, AStoryPointInAFootnoteStandsAtItsNotesAnchor)
{
    const auto storyPoint = [](const char* name) {
        VXStoryPoint::Values values;
        values.name = QString::fromUtf8(name);
        return VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), 0);
    };
    auto foot = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    // Has to be in place before flowText is called, which hands this container to the model and
    // the engine.
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    auto before = storyPoint("before"), inNote = storyPoint("in note"), after = storyPoint("after");
    auto noteText = pf::MutableAttributedString::create();
    noteText->appendAttributedString(pf::AttributedString::create(QStringLiteral("nn")).get());
    // Follows the two letters, so it stands at offset 2 of the note. That offset counts in the
    // note's own text and is independent of where the anchor is.
    noteText->appendAttributedString(inNote->modelStringMarker(nullptr, nullptr).get());   // at 2 in the note
    noteText->appendAttributedString(pf::AttributedString::create(QStringLiteral("n\x03")).get());
    auto note = VXNoteLayoutImp::initWithTextStreamRuntimeID(noteText.get(), foot.get(), 7);

    auto attributes = numberedSectionAttributes({}, false);
    attributes->removeObjectForKey(kLineNumbering);
    auto text = pf::MutableAttributedString::create();
    const auto append = [&](const pf::Ref<pf::AttributedString>& piece) { text->appendAttributedString(piece.get()); };
    const auto plain = [&](const QString& characters) { return pf::AttributedString::create(characters, attributes); };
    append(plain(QStringLiteral("a")));
    // The marker text grows with the name: here it fills offsets 1 to 7. The three characters
    // after it fill 8 to 10, which puts the anchor at 11. Renaming this story point moves every
    // later offset in the test.
    append(before->modelStringMarker(attributes.get(), nullptr));   // at 1
    append(plain(QStringLiteral("a\u2028a")));
    // A copy, so that the note is attached to the anchor character alone. The plain pieces
    // appended later still use the original attributes and must not carry the note.
    auto withNote = attributes->mutableCopy();
    withNote->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
    append(pf::AttributedString::create(QString(QChar(0xF600)), withNote));   // the anchor, at 11
    append(plain(QStringLiteral("\u2028a")));
    append(after->modelStringMarker(attributes.get(), nullptr));   // at 14
    append(plain(QStringLiteral("\r")));
    // Checks the hand count before the flow, so a change in marker length shows up here and not as
    // a puzzling offset in the records.
    ASSERT_EQ(text->characterAtIndex(11).unicode(), 0xF600);

    auto pages = flowText(text.get());
    auto map = runPass(pages.get());
    ASSERT_EQ(map->recordCount(), 3u);
    EXPECT_EQ(map->records()[0].storyPoint.get(), before.get());
    EXPECT_EQ(map->records()[1].storyPoint.get(), inNote.get());
    EXPECT_EQ(map->records()[2].storyPoint.get(), after.get());
    // A record from a note has two places: the main location is that of the anchor, 11, and the
    // note location is the offset within the note, 2.
    const VXPassRecordLocations& noted = map->records()[1].locations;
    EXPECT_TRUE(noted.inNote);
    EXPECT_EQ(noted.mainLocation.rootOffset, 11u);
    EXPECT_EQ(noted.noteLocation.rootOffset, 2u);
    EXPECT_EQ(map->records()[2].locations.mainLocation.rootOffset, 14u);
}

// After a real flow the autotitle map holds the headings the lines met and
// the pass reports the bookmarks of the lines: the outline lists both in
// text order, Hebrew and English alike, with each chapter's own number.
TEST_F(PassAfterFlowTest, TheOutlineListsTheHeadingsAndBookmarksOfTheFlowInTextOrder)
{
    auto configuration = chaptersAndSections();
    auto attributes = numberedSectionAttributes({}, false);
    attributes->removeObjectForKey(kLineNumbering);
    auto text = pf::MutableAttributedString::create();
    std::vector<pf::Ref<VXAutotitle>> headings;
    std::vector<pf::Ref<VXBookmark>> bookmarks;
    // Adds a heading as a paragraph of its own: two placeholder characters that carry the
    // autotitle, then a paragraph end without it. The title is held by the autotitle object and
    // does not stand in the main text.
    const auto appendHeading = [&](const char* stream, const char* title) {
        VXAutotitle::Values values;
        values.streamIdentification = QString::fromUtf8(stream);
        values.attributedTitle = pf::AttributedString::create(QString::fromUtf8(title) + QChar(0x0003));
        // Must equal the number of placeholder characters appended below for the heading.
        values.modelStringLength = 2;
        headings.push_back(VXAutotitle::initWithValues(std::move(values)));
        auto withHeading = attributes->mutableCopy();
        withHeading->setObjectForKey(pf::Ref<pf::Object>(headings.back()), kInlineAutotitleKey);
        text->appendAttributedString(
            pf::AttributedString::create(QString(2, QChar(VXAutotitleCharacter)), withHeading).get());
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), attributes).get());
    };
    const auto appendLines = [&](int count, const char* bookmarkName) {
        for (int line = 0; line < count; ++line) {
            text->appendAttributedString(pf::AttributedString::create(QStringLiteral("a"), attributes).get());
            // The bookmark goes after the letter of the second line, so a count below 2 would
            // leave it out without notice.
            if (line == 1 && bookmarkName) {
                bookmarks.push_back(VXBookmark::bookmarkWithTargetID(QString::fromUtf8(bookmarkName)));
                auto withBookmark = attributes->mutableCopy();
                withBookmark->setObjectForKey(pf::Ref<pf::Object>(bookmarks.back()), kInlineBookmarkKey);
                text->appendAttributedString(
                    pf::AttributedString::create(QString(QChar(VXBookmarkCharacter)), withBookmark).get());
            }
            text->appendAttributedString(
                pf::AttributedString::create(QString(line + 1 < count ? QChar(0x2028) : QChar(u'\r')), attributes).get());
        }
    };
    // Four headings and 30, 30 and 5 lines make 69 lines, 41 on the first page and 28 on the
    // second. Results is the 64th line, so the numbering of chapters has to carry over the page
    // boundary.
    appendHeading("chapter", "מבוא");
    appendHeading("section", "Scope");
    appendLines(30, "נמל");
    appendHeading("section", "שיטה");
    appendLines(30, nullptr);   // chapter 2 starts on the second page
    appendHeading("chapter", "Results");
    appendLines(5, "end");

    auto autotitles = pf::make<VXAutotitleMap>();
    // The map needs its configuration, reset pointers and text length before the flow, which meets
    // the headings and numbers them through it.
    autotitles->setAutotitleConfiguration(configuration.get());
    autotitles->resetPointers();
    autotitles->setTotalTextLength(text->length());
    auto pages = flowText(text.get(), autotitles.get());
    ASSERT_EQ(pages->count(), 2u);
    // The headings come from the flow and the bookmarks only from the pass, so the outline can be
    // updated only after both have run.
    auto xrefMap = pf::make<BookmarkRecordingXRefMap>();
    runPass(pages.get(), xrefMap.get());
    auto outline = VXOutlineMap::create();
    // The outline starts empty, so it reports a change even though no update is forced.
    EXPECT_TRUE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(autotitles.get(), xrefMap->bookmarksMap(), false));
    std::string rows;
    for (const VXOutlineElement& row : outline->elements()) {
        QString name;
        // The object of a row tells headings from bookmarks. A heading's title loses its closing
        // U+0003 and gains its number, while a bookmark is named by its target.
        if (auto* autotitle = dynamic_cast<VXAutotitle*>(row.fObject.get()))
            name = autotitle->attributedTitle()->string().chopped(1) + QStringLiteral(" #%1").arg(row.fGivenNumber);
        else if (auto* bookmark = dynamic_cast<VXBookmarkRendering*>(row.fObject.get()))
            name = bookmark->bookmarkObject()->xRefTargetID();
        rows += std::to_string(row.fElementType) + " " + std::to_string(row.fLevel) + " " + name.toStdString() + "\n";
    }
    // Each row is type, level and name, with type 0 for headings and 2 for bookmarks. The second
    // section shows #2, its own number in the chapter, and not a joined form such as 1.2.
    // Bookmarks stand at level 0 even below a section.
    EXPECT_EQ(rows, "0 0 מבוא #1\n"
                    "0 1 Scope #1\n"
                    "2 0 נמל\n"
                    "0 1 שיטה #2\n"
                    "0 0 Results #2\n"
                    "2 0 end\n");
    ASSERT_EQ(outline->count(), 6u);
    // Rows and creation order differ: the last row is the second bookmark made, and the row before
    // it is the fourth heading.
    EXPECT_EQ(outline->elements()[5].fObjectIdentification, bookmarks[1]->runtimeIdentification());
    EXPECT_EQ(outline->elements()[4].fObjectIdentification, headings[3]->identification());
    // Asking for row 0 answers with the whole group it heads, rows 0 to 3. The group ends where
    // the next chapter begins at row 4.
    EXPECT_EQ(outline->quantizeMapIndex(0).length, 4u) << "chapter 1 with its sections and bookmark";
}

} // namespace passafterflow
