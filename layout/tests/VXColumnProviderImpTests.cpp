// The column provider driven as the engine drives it: columns handed out
// across flachtas and pages, breaks of every kind, blank pages for odd and
// even starts, sections continued below a shorter flachta or moved to a page
// of their own, and flachtas begun again when keep rules empty them. Pages
// are A4 with margins of 72 points (content 451 × 698).

#include "layout/testing/NoteLayoutTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"

#include "layout/pages/VXColumnProviderImp.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace pagetest;

// An engine state with no notes, no list and no last line, so the tests drive the provider by its
// calls alone. It only counts page crossings, and the count runs on through the flows that one
// test starts.
class CountingSnapshot : public pf::Object, public VXEngineStateSnapshot {
public:
    VXNoteState* noteState() const override { return nullptr; }
    VXListStatus* listStatus() const override { return nullptr; }
    pf::Object* lastLine() const override { return nullptr; }
    void didCrossPages() override { ++pagesCrossed; }
    int pagesCrossed = 0;
};

// One stretch of 100 characters of the text and what starts with it.
struct Stretch {
    // A count above 1 splits the page width with gutters of 11 points.
    uint64_t columns = 1;
    int64_t restartAt = 0;          // page numbering restarts there
    int32_t rangeStartsOn = 0;      // "pageRangeStartOn"
    int32_t sectionStartsOn = -1;   // "sectionStartOnKey"; -1: none
    bool landscape = false;
};

// Holds the text, the page map and the snapshot that the flows of a test share. A test calls
// start() for a new text, or makeText() and then startAgain() when the text needs note streams.
class ColumnProviderTest : public ::testing::Test {
protected:
    // The global manager is handed the address of a fixture member, so TearDown has to clear it
    // before the fixture is destroyed. Otherwise the manager would keep a dangling pointer.
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    // Each stretch is 100 characters long, so the second one begins at offset 100 and a text of
    // two ends at 200. The tests place their range and section breaks by these offsets. The new
    // model replaces the one in model_.
    void makeText(const std::vector<Stretch>& stretches, pf::Ref<VXNoteStreamContainer> noteStreams = nullptr)
    {
        auto text = pf::MutableAttributedString::create();
        for (const Stretch& s : stretches) {
            StyleSpec style;
            style.landscape = s.landscape;
            auto attributes = rangeAttributes(style, s.restartAt, s.rangeStartsOn);
            // All stretches share the default section style. What differs between them is laid
            // over it as overrides, so the shared style object isn't changed.
            attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
            attributes->setObjectForKey(pf::numLongLong(static_cast<int64_t>(s.columns)), kColumnCountOverride);
            attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(11)), kColumnGutterWidthOverride);
            // The test is >= 0 because 0 is a value that a case may ask for. Only -1 leaves the
            // key out.
            if (s.sectionStartsOn >= 0)
                attributes->setObjectForKey(pf::num(s.sectionStartsOn), kSectionStartOnKey);
            text->appendAttributedString(pf::AttributedString::create(QString(100, QLatin1Char('x')), attributes).get());
        }
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), noteStreams, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    }

    pf::Ref<VXColumnProviderImp> start(const std::vector<Stretch>& stretches)
    {
        // Only the text is new here. The map stays, so a test that needs fresh page models has to
        // replace map_ first.
        makeText(stretches);
        return startAgain();
    }

    // Another flow of the same text.
    pf::Ref<VXColumnProviderImp> startAgain()
    {
        // The parameters get plain pointers to the model and the map, whose references the fixture
        // holds. Since columnProviderStart has already run on return, the first page and its first
        // column are there for the caller.
        VXColumnProviderParameters parameters;
        parameters.textModel = model_.get();
        parameters.pageMap = map_.get();
        auto provider = VXColumnProviderImp::initWithParameters(parameters);
        provider->columnProviderStart(&snapshot_);
        return provider;
    }

    static VXPlannedPageImp* page(const VXColumnProviderImp* provider, uint64_t index)
    {
        return static_cast<VXPlannedPageImp*>(provider->plannedPages()->objectAtIndex(index));
    }

    // The numbers of the pages, a blank page as a negative number.
    static std::vector<int64_t> numbers(const VXColumnProviderImp* provider)
    {
        // The sign can carry the blank flag because the page numbers in these tests start at 1. A
        // blank page 2 between 1 and 3 reads {1, -2, 3}.
        std::vector<int64_t> out;
        for (uint64_t i = 0; i < provider->plannedPages()->count(); ++i)
            out.push_back(page(provider, i)->isBlank() ? -page(provider, i)->pageNumber() : page(provider, i)->pageNumber());
        return out;
    }

    // Fills the current column with lines of the pitch, one character each.
    static void fillCurrentColumn(VXColumnProviderImp* provider, uint64_t lines, double pitch, uint64_t offset)
    {
        // Line i stands at offset + i both in itself and in the column. The column is only filled,
        // not closed, so the caller still has to flush it or break.
        for (uint64_t i = 0; i < lines; ++i)
            provider->currentColumn()->addLineLogicalOffsetLineFlags(
                notelayouttest::exactLine({.pitch = pitch, .offset = offset + i}), offset + i, 0);
    }

    // Built once for each fixture and kept across the flows of a test. The second flow of a text
    // finds its page models here.
    pf::Ref<VXPageMapImp> map_ = [] {
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        return map;
    }();
    structurestest::TextModelEditDelegate delegate_;
    pf::Ref<VXEditableTextModel> model_;
    // Has to be declared before snapshot_, because members are initialised in the order of
    // declaration and the reference is bound to the object held here.
    pf::Ref<CountingSnapshot> snapshotHolder_ = pf::make<CountingSnapshot>();
    CountingSnapshot& snapshot_ = *snapshotHolder_;
};

// Follows one flow through the three ways to leave a column: a flush, a column break and a page
// break. The first two return true only when the step led to a new page.
TEST_F(ColumnProviderTest, columnsFollowEachOtherAcrossTheBandThenOnANewPage)
{
    auto provider = start({{.columns = 2}});
    ASSERT_EQ(provider->plannedPages()->count(), 1u);
    VXPlannedFlachta* first = provider->currentLayoutFlachta();
    ASSERT_EQ(first->columnCount(), 2u);
    EXPECT_TRUE(first->isFirstOfSection());
    EXPECT_EQ(first->boundingSize(), (pf::Size{451, 698}));
    EXPECT_EQ(provider->currentColumn()->columnStatus().fHeight, 698);
    EXPECT_EQ(provider->currentColumn()->columnStatus().fWidth, 220);   // (451 − 11) / 2
    // The first page counts as a crossing too, so the count equals the number of pages, 1 here and
    // 2 after the next page opens.
    EXPECT_EQ(snapshot_.pagesCrossed, 1);
    EXPECT_EQ(provider->engineStateSnapshot(), &snapshot_);
    // Set to true so that the false expected after the first flush has to come from the provider.
    bool onPreviousPage = true;
    EXPECT_EQ(provider->previousColumn(&onPreviousPage), nullptr);

    VXPlannedColumn* column0 = provider->currentColumn();
    EXPECT_FALSE(provider->flushCurrentColumnEngineStateSnapshot(30, &snapshot_));
    EXPECT_EQ(provider->currentColumnIndex(), 1u);
    EXPECT_EQ(provider->previousColumn(&onPreviousPage), column0);
    EXPECT_FALSE(onPreviousPage);

    VXPlannedColumn* column1 = provider->currentColumn();
    EXPECT_TRUE(provider->columnBreakEngineStateSnapshot(60, &snapshot_));   // a break in the last column: a new page
    ASSERT_EQ(provider->plannedPages()->count(), 2u);
    EXPECT_EQ(provider->previousColumn(&onPreviousPage), column1);
    EXPECT_TRUE(onPreviousPage);
    // A page reached in the middle of a section gets a flachta that continues it, so the mark of
    // the first flachta isn't repeated.
    EXPECT_FALSE(provider->currentLayoutFlachta()->isFirstOfSection());
    EXPECT_EQ(provider->currentColumnIndex(), 0u);
    EXPECT_EQ(snapshot_.pagesCrossed, 2);
    // The page left behind learns where the next one begins from the offset of the break, 60. The
    // last page gets its value from columnProviderEnd instead.
    EXPECT_EQ(page(provider.get(), 0)->pageModel()->nextPageLogicalOffset(), 60u);
    EXPECT_EQ(provider->pageNumberString(), QStringLiteral("2"));
    // The flow hasn't ended, so the total reads "#" although two pages are planned.
    EXPECT_EQ(provider->totalPageNumberString(), QStringLiteral("#"));

    // The break comes in column 0 of page 2. Unlike a column break, it passes over the free column
    // 1 and opens page 3.
    provider->pageBreakEngineStateSnapshot(80, &snapshot_);
    provider->columnProviderEnd(100);
    EXPECT_EQ(numbers(provider.get()), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(page(provider.get(), 1)->pageModel()->nextPageLogicalOffset(), 80u);
    EXPECT_EQ(page(provider.get(), 2)->pageModel()->nextPageLogicalOffset(), 100u);
    EXPECT_EQ(page(provider.get(), 2)->logicalOffset(), 100u);   // its empty column stands at the end
    EXPECT_EQ(map_->pageCount(), 3u);
}

// Runs a first range of pagesBefore pages, breaks to the second range at offset 100, and compares
// the resulting numbers. The blank page has to be there before the range starts.
TEST_F(ColumnProviderTest, pageRangesStartOnTheSideTheyAskForWithBlankPagesOrTheNextNumber)
{
    struct Case {
        const char* what;
        Stretch second;
        uint64_t pagesBefore;   // pages of the first range
        uint64_t pagesAfter;    // pages of the second range
        std::vector<int64_t> numbers;
    };
    // The two keys code the sides differently: for a range 1 is odd and 2 even, for a section 3 is
    // odd and 2 even. In the last case the blank page takes 3 after pages 1 and 2. The restart at
    // 3 is odd, so the even start moves the range on to 4, and 5 follows.
    const Case cases[] = {
        {"an odd start after an odd page inserts one blank page", {.rangeStartsOn = 1}, 1, 1, {1, -2, 3}},
        {"an odd start after an even page needs none", {.rangeStartsOn = 1}, 2, 1, {1, 2, 3}},
        {"an even start after an even page inserts one", {.rangeStartsOn = 2}, 2, 1, {1, 2, -3, 4}},
        {"a section asking for the next odd page does the same", {.sectionStartsOn = 3}, 1, 1, {1, -2, 3}},
        {"a section asking for the next even page", {.sectionStartsOn = 2}, 2, 1, {1, 2, -3, 4}},
        {"no rule", {}, 1, 1, {1, 2}},
        // The blank page is still numbered in the old range; the restart at
        // 2 then lands on an even number, so the range begins at 3 and the
        // page after it is 4.
        {"a restart at 2 with an odd start", {.restartAt = 2, .rangeStartsOn = 1}, 1, 2, {1, -2, 3, 4}},
        {"a restart at 3 with an even start", {.restartAt = 3, .rangeStartsOn = 2}, 2, 2, {1, 2, -3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Each case gets an empty map, since a flow takes over page models that an earlier flow
        // left in it.
        map_ = VXPageMapImp::create();
        map_->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        auto provider = start({{}, c.second});
        // The start has already made one page, so the loop begins at 1. Two pages before the range
        // need a single break, at offset 10, well inside the first stretch.
        for (uint64_t i = 1; i < c.pagesBefore; ++i)
            provider->pageBreakEngineStateSnapshot(10 * i, &snapshot_);
        provider->pageStyleBreakEngineStateSnapshot(100, &snapshot_);
        // Taken right after the break, when any blank page already stands in the list, so the last
        // page is the first of the range. For {1, -2, 3} this gives index 2.
        const uint64_t firstOfRange = provider->plannedPages()->count() - 1;
        for (uint64_t i = 1; i < c.pagesAfter; ++i)
            provider->pageBreakEngineStateSnapshot(100 + 10 * i, &snapshot_);
        provider->columnProviderEnd(200);
        EXPECT_EQ(numbers(provider.get()), c.numbers) << c.what;
        for (uint64_t i = 0; i < provider->plannedPages()->count(); ++i) {
            VXPlannedPageImp* p = page(provider.get(), i);
            if (!p->isBlank())
                continue;
            // A failed ASSERT leaves the whole test, not just this case, and guards the access to
            // flachta 0 below.
            ASSERT_EQ(p->flachtaCount(), 1u) << c.what;
            EXPECT_EQ(p->flachtaAtIndex(0)->boundingSize(), (pf::Size{0, 0})) << c.what;
            // The blank page stands at the start of the new range but covers no text, so no
            // characters are counted twice.
            EXPECT_EQ(p->logicalOffset(), 100u) << c.what;
            EXPECT_EQ(p->logicalLength(), 0u) << c.what;
        }
        VXNewPageModel* first = page(provider.get(), firstOfRange)->pageModel();
        EXPECT_EQ(first->pageRangeStart(), 100u) << c.what;
        EXPECT_TRUE(first->isFirstPageInRange()) << c.what;
        // The page index counts blank pages as well, whereas the page number may jump at a
        // restart.
        EXPECT_EQ(first->pageIndex(), firstOfRange) << c.what;
    }
}

// A section may go on below the last one only if the flachta above came out shorter, room is left
// and the section doesn't ask for a new page. Each case after the first takes away one of these
// conditions.
TEST_F(ColumnProviderTest, aContinuousSectionStandsBelowAShorterFlachtaWhenThereIsRoom)
{
    struct Case {
        const char* what;
        // Reached in both columns with two lines of half the height, for example 2 × 165 = 330.
        double filled;          // height the first section's lines take
        int32_t sectionStart;   // of the second section
        bool continueWithPage;
        uint64_t pages;
        bool experimental;
    };
    // After page 1 the next odd page is 3, so a blank page 2 makes three pages. The next even page
    // is 2 itself, which needs no blank page and makes two.
    const Case cases[] = {
        {"half the page used: the section goes below", 330, 0, true, 1, true},
        {"the page full: the section moves on", 698, 0, true, 2, false},
        {"the flachta did not come out shorter", 330, 0, false, 2, false},
        {"a section on the next page", 330, 1, true, 2, false},
        {"the next odd page after page 1", 330, 3, true, 3, false},
        {"the next even page after page 1", 330, 2, true, 2, false},
    };
    for (const Case& c : cases) {
        auto provider = start({{.columns = 2}, {.columns = 3, .sectionStartsOn = c.sectionStart}});
        fillCurrentColumn(provider.get(), 2, c.filled / 2, 0);
        provider->flushCurrentColumnEngineStateSnapshot(50, &snapshot_);
        fillCurrentColumn(provider.get(), 2, c.filled / 2, 50);
        // The flachta has to be finalized before the section break, which measures the room below
        // it. The case with false leaves this out and expects a new page despite the 368 free
        // points.
        if (c.continueWithPage)
            provider->currentLayoutFlachta()->finalizeFlachta(true);
        provider->sectionBreakEngineStateSnapshotContinueWithPage(100, &snapshot_, c.continueWithPage);
        EXPECT_EQ(provider->plannedPages()->count(), c.pages) << c.what;
        // Three columns show that the current flachta already belongs to the second stretch,
        // wherever it was placed.
        EXPECT_EQ(provider->currentLayoutFlachta()->columnCount(), 3u) << c.what;
        EXPECT_TRUE(provider->currentLayoutFlachta()->isFirstOfSection()) << c.what;
        // Only a flachta set below another one on the same page is marked experimental. One that
        // opens a new page isn't.
        EXPECT_EQ(provider->currentColumn()->belongsToExperimentalFlachta(), c.experimental) << c.what;
        if (c.experimental) {
            // Below the first band: the rest of the page, 698 − 330.
            EXPECT_EQ(page(provider.get(), 0)->flachtaCount(), 2u) << c.what;
            EXPECT_EQ(provider->currentLayoutFlachta()->boundingSize().height, 368) << c.what;
        }
    }
}

// Abandoning takes flachtas off their pages but never removes a page from the list. The
// replacement opens a new page or, when the current page differs from that of the previous column,
// stays on the current one.
TEST_F(ColumnProviderTest, abandonedFlachtasBeginAgainOnTheNextPage)
{
    auto provider = start({{.columns = 2}});
    provider->abandonCurrentFlachta(&snapshot_);
    ASSERT_EQ(provider->plannedPages()->count(), 2u);
    EXPECT_EQ(page(provider.get(), 0)->flachtaCount(), 0u);   // the page stays, empty
    // The new flachta takes over the mark of the abandoned one. An ordinary follow-on page would
    // answer false here.
    EXPECT_TRUE(provider->currentLayoutFlachta()->isFirstOfSection());
    EXPECT_EQ(page(provider.get(), 1)->flachtaCount(), 1u);

    // Keep-last emptied column 0 while column 1 was being filled.
    provider->flushCurrentColumnEngineStateSnapshot(20, &snapshot_);
    // Both columns belong to the same flachta on page index 1, so a single flachta goes and the
    // section begins again on a new page.
    provider->abandonPreviousColumnFlachta(&snapshot_);
    ASSERT_EQ(provider->plannedPages()->count(), 3u);
    EXPECT_EQ(page(provider.get(), 1)->flachtaCount(), 0u);
    EXPECT_TRUE(provider->currentLayoutFlachta()->isFirstOfSection());
    EXPECT_EQ(provider->currentColumnIndex(), 0u);

    // The previous column on the page before: both flachtas go, the new one
    // stands on the current page.
    provider->flushCurrentColumnEngineStateSnapshot(40, &snapshot_);
    // The first flush went to column 1, and this one leaves the last column and opens page index
    // 3. The previous column now lies on page index 2.
    provider->flushCurrentColumnEngineStateSnapshot(60, &snapshot_);
    ASSERT_EQ(provider->plannedPages()->count(), 4u);
    provider->abandonPreviousColumnFlachta(&snapshot_);
    EXPECT_EQ(provider->plannedPages()->count(), 4u);
    EXPECT_EQ(page(provider.get(), 2)->flachtaCount(), 0u);
    EXPECT_EQ(page(provider.get(), 3)->flachtaCount(), 1u);
    // The mark comes from the flachta on the page before, since the one on the current page was
    // only its continuation.
    EXPECT_TRUE(provider->currentLayoutFlachta()->isFirstOfSection());
}

// Both flows use the same text, map and breaks. The first provider is kept alive so that the page
// models can be compared by identity, not just by content.
TEST_F(ColumnProviderTest, aSecondFlowReusesThePageModels)
{
    auto first = start({{}, {.landscape = true}});
    first->pageBreakEngineStateSnapshot(50, &snapshot_);
    first->pageStyleBreakEngineStateSnapshot(100, &snapshot_);
    first->columnProviderEnd(200);
    auto second = startAgain();
    second->pageBreakEngineStateSnapshot(50, &snapshot_);
    second->pageStyleBreakEngineStateSnapshot(100, &snapshot_);
    second->columnProviderEnd(200);
    ASSERT_EQ(second->plannedPages()->count(), 3u);
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(page(second.get(), i)->pageModel(), page(first.get(), i)->pageModel()) << i;
    // The landscape range's columns are as wide as its turned page.
    EXPECT_EQ(page(second.get(), 2)->flachtaAtIndex(0)->boundingSize().width, 842 - 144);
}

// A column takes its divider heights from the note streams of the text. For each place the first
// stream in the array decides, and a place without a stream adds nothing.
TEST_F(ColumnProviderTest, columnsTakeTheNoteShareAndTheDividersOfTheFirstStreamOfEachPlace)
{
    auto stream = [](const char* name, int32_t position, double above, double below) {
        auto made = notelayouttest::noteStream(QString::fromUtf8(name), position);
        made->setAttributeForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(above)), kSpaceAboveSeperatorOverride);
        made->setAttributeForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(below)), kSpaceBelowSeperatorOverride);
        return pf::Ref<pf::Object>(made);
    };
    // The order matters: the third stream shares its place with the first, and its 20 + 20 would
    // show up as 40 if the last one or the larger one won.
    auto streams = pf::Array::withObjects({stream("Footnotes", VXNotePositionBottomOfColumn, 6, 3),
                                           stream("Sources", VXNotePositionEndOfSection, 4, 1),
                                           stream("More footnotes", VXNotePositionBottomOfColumn, 20, 20)});
    // The limit of 40 is a percentage of the column height, so notes may take 698 × 0.4 = 279.2
    // points.
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), VXFloat::floatWithNumber(40).get(), VXBool::no(), VXBool::no(), nullptr, nullptr);
    // start() takes no note streams, so the text is made here and the flow begun separately.
    makeText({{.columns = 2}}, container);
    auto provider = startAgain();
    const VXColumnStatus status = provider->currentColumn()->columnStatus();
    EXPECT_EQ(status.fFirstFootnoteHeightAddition, 9);   // the first footnote stream's 6 + 3
    EXPECT_EQ(status.fFirstBottomNoteHeightAddition, 0);   // no stream below the text
    // The space above and below the divider of the end-of-section stream, 4 + 1.
    EXPECT_EQ(status.fSectionNoteDeviderHeight, 5);
    EXPECT_EQ(status.fDocumentNoteDeviderHeight, 0);
    EXPECT_DOUBLE_EQ(status.fMaxTotalNoteHeight, 698 * 0.4);
    EXPECT_TRUE(provider->currentLayoutFlachta()->sectionAttributes()->footnoteDivider());
    EXPECT_FALSE(provider->currentLayoutFlachta()->sectionAttributes()->documentNoteDivider());
}

} // namespace
