// Planned flachtas and pages: columns placed across the band, balancing of
// two and three columns with heights worked out by hand, the removed lines
// found again in text order, compacting, and the room left on a page under
// its header, footer and bands. Lines are set in exact spacing, so a line is
// as high as its pitch.

#include "layout/testing/NoteLayoutTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "layout/pages/VXPageRangeImp.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXTextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using namespace notelayouttest;

constexpr uint32_t kColumnBreak = 0x20;

pf::Ref<VXEffectiveSectionAttributes> sectionAttributes(uint64_t columns, bool balance, double gutter, double width)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    attributes->setObjectForKey(pf::numLongLong(static_cast<int64_t>(columns)), kColumnCountOverride);
    attributes->setObjectForKey(pf::Ref<pf::Object>(balance ? VXBool::yes() : VXBool::no()), kBalanceColumnOverride);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(gutter)), kColumnGutterWidthOverride);
    auto section = VXEffectiveSectionAttributes::initWithTextAttributes(attributes.get());
    section->adjustAndLimitForFrameWidth(width);
    return section;
}

// A band 420 wide (columns of 200 or 130 with a gutter of 10) and `height` high.
pf::Ref<VXPlannedFlachta> band(uint64_t columns, double height, bool balance = true, double spaceAbove = 0,
                               bool isTop = true)
{
    auto section = sectionAttributes(columns, balance, 10, 420);
    return VXPlannedFlachta::initWithSectionAttributesFlippedBoundingRectSpaceAboveColumnMaxNoteHeightPercentFootNoteDeviderHeightBottomNoteDeviderHeightSectionNoteDeviderHeightPageRangeNoteDeviderHeightDocumentNoteDeviderHeightPageWrapZonesIsTopFlachtaIsFirstOfSection(
        section.get(), pf::Rect{{50, 80}, {420, height}}, spaceAbove, VXNoteAreaLimits{.maxNoteHeightPercent = 50}, nullptr, isTop, true);
}

// Fills the columns with one-character lines of the pitch, `perColumn[i]`
// lines into column i; the last line of a column may end it with a break.
uint64_t fill(VXPlannedFlachta* flachta, const std::vector<uint64_t>& perColumn, double pitch = 10,
              const std::vector<bool>& breaks = {})
{
    uint64_t offset = 0;
    for (uint64_t c = 0; c < perColumn.size(); ++c)
        for (uint64_t i = 0; i < perColumn[c]; ++i) {
            const bool broken = c < breaks.size() && breaks[c] && i + 1 == perColumn[c];
            const uint32_t flags = broken ? kColumnBreak : 0;
            flachta->columnAtIndex(c)->addLineLogicalOffsetLineFlags(
                exactLine({.pitch = pitch, .flags = flags, .offset = offset}), offset, flags);
            ++offset;
        }
    return offset;
}

// Balances as the engine does once it leaves the band: every removed line
// pushed again in text order, a refused line tried in the next column.
void balance(VXPlannedFlachta* flachta, uint64_t unfinishedColumn, uint64_t endOffset)
{
    double height = 0;
    const pf::Range range = flachta->getRangeOfColumnsToBalanceAndCalculateHeightUnfinishedColumn(&height, unfinishedColumn);
    ASSERT_GT(range.length, 0u);
    const uint64_t removed = flachta->balancing_startAtColumnColumnHeightFlachtaEndOffset(range.location, height, endOffset);
    flachta->balancing_pushLeftoverNoteFrames();
    for (uint64_t offset = endOffset - removed; offset < endOffset; ++offset) {
        pf::Ref<VXLineStrike> line(flachta->balancing_lineForOffset({offset, 0}));
        ASSERT_TRUE(line) << offset;
        if (!flachta->balancing_tryToPushLineLogicalOffsetLineFlags(line, offset, line->layoutLineFlags())) {
            ASSERT_TRUE(flachta->balancing_tryToPushLineLogicalOffsetLineFlags(line, offset, line->layoutLineFlags()))
                << offset;
        }
    }
    flachta->balancing_pushLeftoverEndNoteFrames();
    flachta->balancing_finish();
}

std::vector<uint64_t> linesPerColumn(const VXPlannedFlachta* flachta)
{
    std::vector<uint64_t> lines;
    for (uint64_t i = 0; i < flachta->columnCount(); ++i)
        lines.push_back(flachta->columnAtIndex(i)->columnStatus().fMainFlowLineCount);
    return lines;
}

TEST(VXPlannedFlachta, columnsStandSideBySideWithTheLeftoverPointsInTheFirstGaps)
{
    struct Case {
        uint64_t count;
        double flachtaWidth;
        int32_t order;
        std::vector<double> x;
    };
    // 3 × 160 + 2 × 10 = 500; 502 leaves two points, one for each gap.
    const Case cases[] = {
        {3, 500, 0, {0, 170, 340}},
        {3, 502, 0, {0, 171, 342}},
        {3, 502, 1, {342, 171, 0}},
        {1, 500, 0, {0}},
        {1, 500, 1, {340}},
    };
    for (const Case& c : cases)
        for (uint64_t i = 0; i < c.count; ++i)
            EXPECT_EQ(VXPlannedFlachta::columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
                          i, c.count, c.flachtaWidth, c.order, 160, 10),
                      c.x[i])
                << c.count << " columns in " << c.flachtaWidth << " order " << c.order << " column " << i;

    // A band of two columns of 205 with 30 points of space above.
    auto flachta = band(2, 300, true, 30, false);
    ASSERT_EQ(flachta->columnCount(), 2u);
    EXPECT_EQ(flachta->columnAtIndex(0)->columnStatus().fWidth, 205);
    EXPECT_EQ(flachta->columnAtIndex(0)->columnStatus().fHeight, 270);
    EXPECT_EQ(flachta->boundingSize().height, 300);
}

TEST(VXPlannedFlachta, theColumnsToBalanceAndTheirHeightAreWorkedOutByHand)
{
    struct Case {
        const char* what;
        uint64_t columns;
        bool balance;
        std::vector<uint64_t> lines;   // lines of 10 points per column
        std::vector<bool> breaks;
        uint64_t unfinished;
        pf::Range range;
        double height;
    };
    const Case cases[] = {
        {"100, 100 and 10 points in three columns: 70 each", 3, true, {10, 10, 1}, {}, 2, {0, 3}, 70},
        {"130 points over three columns: 43.3 taken up to 44", 3, true, {10, 3, 0}, {}, 1, {0, 3}, 44},
        {"one column of 50 over two", 2, true, {5, 0}, {}, 0, {0, 2}, 25},
        {"after a break in column 0 only the last column is left", 2, true, {3, 8}, {true}, 1, {0, 0}, 0},
        {"after a break in column 0 the two others balance", 3, true, {3, 8, 2}, {true}, 2, {1, 2}, 50},
        {"a last column without room for a line of the first", 2, true, {10, 10}, {}, 1, {0, 0}, 0},
        {"a last column with room for exactly one line is full", 2, true, {10, 9}, {}, 1, {0, 0}, 0},
        {"a section that does not balance", 2, false, {10, 3}, {}, 1, {0, 0}, 0},
        {"a single column", 1, true, {3}, {}, 0, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        auto flachta = band(c.columns, 100, c.balance);
        fill(flachta.get(), c.lines, 10, c.breaks);
        double height = -1;
        EXPECT_EQ(flachta->getRangeOfColumnsToBalanceAndCalculateHeightUnfinishedColumn(&height, c.unfinished), c.range)
            << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

TEST(VXPlannedFlachta, balancingLevelsTwoAndThreeColumns)
{
    struct Case {
        const char* what;
        uint64_t columns;
        std::vector<uint64_t> before;
        uint64_t unfinished;
        std::vector<uint64_t> after;
        double compactHeight;
    };
    const Case cases[] = {
        // 210 / 3 = 70: seven lines each.
        {"three columns of 100, 100 and 10", 3, {10, 10, 1}, 2, {7, 7, 7}, 70},
        // 130 / 2 = 65: the seventh line stands out by 5, less than 60 % of
        // its 10, so column 0 takes 70 and column 1 follows at 70 with six.
        {"thirteen lines in two columns", 2, {10, 3}, 1, {7, 6}, 70},
        // 30 / 2 = 15: the second line stands out by 5 (under 6): 2 and 1.
        {"three lines in the first of two columns", 2, {3, 0}, 0, {2, 1}, 20},
        // 130 / 3 → 44: a fifth line would stand out by 6, not less than 60 %
        // of 10; the next columns take 44 too, four lines each, the last the rest.
        {"thirteen lines in three columns", 3, {10, 3, 0}, 1, {4, 4, 5}, 50},
    };
    for (const Case& c : cases) {
        auto flachta = band(c.columns, 100);
        const uint64_t end = fill(flachta.get(), c.before);
        balance(flachta.get(), c.unfinished, end);
        EXPECT_EQ(linesPerColumn(flachta.get()), c.after) << c.what;
        // The text stays in order across the columns.
        uint64_t expected = 0;
        for (uint64_t i = 0; i < flachta->columnCount(); ++i) {
            EXPECT_EQ(flachta->columnAtIndex(i)->logicalOffset(), expected) << c.what << " column " << i;
            expected += flachta->columnAtIndex(i)->logicalLength();
        }
        EXPECT_EQ(expected, end) << c.what;
        EXPECT_TRUE(flachta->finalizeFlachta(true)) << c.what;
        EXPECT_EQ(flachta->boundingSize().height, c.compactHeight) << c.what;
        for (uint64_t i = 0; i < flachta->columnCount(); ++i)
            EXPECT_EQ(flachta->columnAtIndex(i)->columnStatus().fHeight, c.compactHeight) << c.what;
    }
}

// A note's text laid out as two chunk lines of 10 points.
VXNoteChunkLayout twoLineNoteLayout(const VXNoteChunkLayoutRequest& request)
{
    const uint64_t length = request.renderedText->length();
    auto chunks = pf::MutableArray::create();
    chunks->addObject(exactLine({.length = length / 2, .offset = 0}));
    chunks->addObject(exactLine({.length = length - length / 2, .offset = length / 2}));
    return {chunks, 10, 10, 20};
}

TEST(VXPlannedFlachta, aFootnoteFollowsItsReferenceIntoTheColumnBalancingPutsItIn)
{
    VXNoteLayoutImp::setChunkLayouter(&twoLineNoteLayout);
    auto stream = noteStream(QStringLiteral("Footnotes"), VXNotePositionBottomOfColumn);
    auto note = layoutNote(stream.get());
    double total = 0, firstChunk = 0, firstParagraph = 0;
    ASSERT_TRUE(note->generateChunksForIndexFrameWidth(
        VXNoteChunksAtWidth{.index = 1,
                            .frameWidth = 205,
                            .totalHeight = &total,
                            .firstChunkHeight = &firstChunk,
                            .firstParagraphHeight = &firstParagraph}));

    // Ten lines of 10 in column 0, the eighth (offset 7) referring to the note.
    auto flachta = band(2, 100);
    for (uint64_t i = 0; i < 10; ++i) {
        pf::Ref<pf::Array> notes = i == 7 ? pf::Array::withObjects({pf::Ref<pf::Object>(note)}) : nullptr;
        flachta->columnAtIndex(0)->addLineLogicalOffsetLineFlags(exactLine({.notes = notes, .offset = i}), i, 0);
    }
    // 100 over two columns: 50. Column 0 takes five lines; the sixth would
    // stand out by 10. Column 1 takes lines 5 to 7, then the note's 20 with
    // line 7, and the last two lines as the last column takes everything.
    balance(flachta.get(), 1, 10);
    EXPECT_EQ(linesPerColumn(flachta.get()), (std::vector<uint64_t>{5, 5}));
    EXPECT_FALSE(flachta->columnAtIndex(0)->hasNoteFrameOfNoteWithRuntimeID(note->runtimeID()));
    ASSERT_TRUE(flachta->columnAtIndex(1)->hasNoteFrameOfNoteWithRuntimeID(note->runtimeID()));
    const VXColumnStatus status = flachta->columnAtIndex(1)->columnStatus();
    EXPECT_EQ(status.fNoteAdvance, 20);
    EXPECT_EQ(status.fAdvance, 70);
    VXPlannedNoteFrame* frame = flachta->columnAtIndex(1)->plannedNoteFrameForNoteWithRuntimeID(note->runtimeID());
    EXPECT_EQ(frame->chunkCount(), 2u);
    EXPECT_TRUE(frame->isFirstFrameInNote());
    VXNoteLayoutImp::setChunkLayouter(nullptr);
}

TEST(VXPlannedFlachta, finalisingWithoutCompactingGivesEveryColumnTheBandsHeight)
{
    auto flachta = band(2, 100, true, 12);
    fill(flachta.get(), {8, 7}, 11);   // column 0 full at 88, column 1 at 77
    flachta->columnAtIndex(1)->setColumnHeight(50);
    EXPECT_FALSE(flachta->finalizeFlachta(false));
    EXPECT_EQ(flachta->columnAtIndex(1)->columnStatus().fHeight, 88);
    // The fullest column decides: compacting gains nothing.
    EXPECT_FALSE(flachta->finalizeFlachta(true));
    EXPECT_EQ(flachta->boundingSize().height, 100);
    EXPECT_EQ(flachta->columnAtIndex(1)->columnStatus().fHeight, 88);
}

TEST(VXPlannedFlachta, removedLinesAreFoundByLineOffsetInEitherDirection)
{
    auto flachta = band(2, 100);
    // Offsets 40…: a line of 3, two empty lines at 43 (secondary 0 and 1), a line of 2.
    VXPlannedColumn* column = flachta->columnAtIndex(0);
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 3, .offset = 40}), 40, 0);
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 0, .offset = 43, .secondaryOffset = 0}), 43, 0);
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 0, .offset = 43, .secondaryOffset = 1}), 43, 0);
    column->addLineLogicalOffsetLineFlags(exactLine({.length = 2, .offset = 43, .secondaryOffset = 2}), 43, 0);
    EXPECT_EQ(flachta->balancing_startAtColumnColumnHeightFlachtaEndOffset(0, 20, 45), 5u);

    struct Lookup {
        VXLineOffset offset;
        int line;   // index of the removed line, -1 for none
    };
    const Lookup lookups[] = {{{40, 0}, 0}, {{43, 1}, 2}, {{43, 2}, 3}, {{43, 0}, 1}, {{40, 0}, 0},
                              {{41, 0}, -1}, {{45, 0}, -1}, {{43, 3}, -1}, {{39, 0}, -1}, {{43, 2}, 3}};
    for (const Lookup& lookup : lookups) {
        VXLineStrike* found = flachta->balancing_lineForOffset(lookup.offset);
        if (lookup.line < 0) {
            EXPECT_EQ(found, nullptr) << lookup.offset.logicalOffset << "/" << lookup.offset.secondaryOffset;
            continue;
        }
        ASSERT_NE(found, nullptr) << lookup.offset.logicalOffset << "/" << lookup.offset.secondaryOffset;
        EXPECT_EQ(found->secondaryOffset(), lookup.offset.secondaryOffset);
        EXPECT_EQ(found->logicalLength(), lookup.line == 0 ? 3u : lookup.line == 3 ? 2u : 0u);
    }
    flachta->balancing_finish();
    EXPECT_EQ(flachta->balancing_lineForOffset({40, 0}), nullptr);
}

TEST(VXPlannedPage, theUncoveredContentLiesBelowTheHeaderTheBandsAndAboveTheFooter)
{
    using namespace pagetest;
    // Letter, margins 72: content 468 × 648 at (72, 72); header 30, footer 20.
    auto model = pageModel(kLetter, {.odd = {.header = {"H", 30}, .footer = {"F", 20}}});
    auto page = VXPlannedPageImp::initWithPageModel(model);
    EXPECT_EQ(page->uncoveredContentRect(), (pf::Rect{{72, 92}, {468, 598}}));
    page->addFlachta(band(2, 200));
    page->addFlachta(band(1, 100));
    EXPECT_EQ(page->uncoveredContentRect(), (pf::Rect{{72, 92}, {468, 298}}));
    EXPECT_EQ(page->plannedColumnCount(), 3u);
    EXPECT_EQ(page->plannedColumnAtIndex(2), page->flachtaAtIndex(1)->columnAtIndex(0));
    EXPECT_EQ(page->plannedColumnAtIndex(3), nullptr);
    page->removeLastFlachta();
    EXPECT_EQ(page->uncoveredContentRect().size.height, 398);
    EXPECT_EQ(page->pageWrapZones(), nullptr);   // no floating elements
    EXPECT_EQ(page->pageNumberString(), QStringLiteral("1"));
}

TEST(VXPlannedPage, aPageKnowsTheTextOfItsBandsAndAnEmptyPageStandsWhereTheNextBegins)
{
    using namespace pagetest;
    auto page = VXPlannedPageImp::initWithPageModel(pageModel(kA4, {}));
    auto top = band(2, 100);
    fill(top.get(), {3, 2});
    page->addFlachta(top);
    EXPECT_EQ(page->logicalOffset(), 0u);
    EXPECT_EQ(page->logicalLength(), 5u);
    EXPECT_EQ(page->countLines(), 5u);
    EXPECT_EQ(page->endLineOffset(), (VXLineOffset{5, 0}));

    auto blank = VXPlannedPageImp::initWithPageModel(pageModel(kA4, {}));
    blank->setIsBlank(true);
    blank->addFlachta(VXPlannedFlachta::initDummyFlachtaWithNominalLogicalOffset(120));
    EXPECT_EQ(blank->logicalOffset(), 120u);
    EXPECT_EQ(blank->logicalLength(), 0u);
    EXPECT_EQ(blank->flachtaAtIndex(0)->boundingSize().height, 0);

    auto emptied = VXPlannedPageImp::initWithPageModel(pageModel(kA4, {}));
    emptied->setNextPageLogicalOffset(77);
    EXPECT_EQ(emptied->logicalOffset(), 77u);
    EXPECT_EQ(emptied->startLineOffset(), (VXLineOffset{77, 0}));
}

TEST(VXPlannedPage, floatingElementsThatWrapCutZonesIntoTheColumnsTheyReach)
{
    using namespace pagetest;
    // Text boxes of 50 × 50 at (100, 600) in page coordinates, 51 × 51 with
    // their frame's bleed: 842 − 651 = 191 from the top. One wraps text on its
    // right, one lets text run over it.
    auto element = [](const char* id, int32_t wrapType) {
        pf::Ref<VXGraphicObject> box(VXTextBox::initWithTextFrameSize(nullptr, {50, 50}));
        box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrapType));
        box->setWrapAroundExtraSpace(5);
        return VXPlannedFloatingElementWithResolver(
            VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, QString::fromUtf8(id), 0,
                                                                                         pf::Point{100, 600}),
            nullptr);
    };
    auto attributes = pageAttributes({});
    auto makePage = [&](std::vector<pf::Ref<pf::Object>> elements) {
        auto model = VXNewPageModel::initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
            pf::Rect{{0, 0}, {595, 842}}, attributes->marginsAndOrientation()->pageMargins(), false, attributes,
            pf::Array::withVector(std::move(elements)).get(), 0, true);
        return VXPlannedPageImp::initWithPageModel(model);
    };

    EXPECT_EQ(makePage({element("over", 0)})->pageWrapZones(), nullptr);

    auto page = makePage({element("right", 2), element("over", 0)});
    VXPageWrapZones* zones = page->pageWrapZones();
    ASSERT_NE(zones, nullptr);
    ASSERT_EQ(zones->zoneCount(), 1u);
    EXPECT_EQ(zones->zones()[0].rect, (pf::Rect{{100, 191}, {51, 51}}));
    EXPECT_EQ(zones->zones()[0].extraSpace, 5);
    EXPECT_EQ(page->pageWrapZones(), zones);   // made once

    // Two columns of 220 from x = 72: the box reaches only the first.
    auto section = sectionAttributes(2, false, 11, 451);
    const pf::Rect flipped = VXFlipRectRelativeToSize(page->uncoveredContentRect(), pf::Size{595, 842});
    auto flachta = VXPlannedFlachta::initWithSectionAttributesFlippedBoundingRectSpaceAboveColumnMaxNoteHeightPercentFootNoteDeviderHeightBottomNoteDeviderHeightSectionNoteDeviderHeightPageRangeNoteDeviderHeightDocumentNoteDeviderHeightPageWrapZonesIsTopFlachtaIsFirstOfSection(
        section.get(), flipped, 0, VXNoteAreaLimits{.maxNoteHeightPercent = 50}, zones, true, true);
    EXPECT_TRUE(flachta->columnAtIndex(0)->columnStatus().fHasWrappingZones);
    EXPECT_FALSE(flachta->columnAtIndex(1)->columnStatus().fHasWrappingZones);
    // The band from 72 down: the box's 191…242 lies at 119…170 in the column.
    EXPECT_TRUE(flachta->columnAtIndex(0)->probeForWrappingZoneHeight(130, 10));
    EXPECT_FALSE(flachta->columnAtIndex(0)->probeForWrappingZoneHeight(300, 10));
}

TEST(VXPlannedPage, theHeightAHooterNeedsIsItsLinesNotTheBoxThePageGivesIt)
{
    using namespace pagetest;
    linetest::startUp();
    auto page = VXPlannedPageImp::initWithPageModel(pageModel(kA4, {.odd = {.header = {"One\rTwo"}}}));
    EXPECT_EQ(page->generateHooterUnadjustedHeight(true, nullptr, nullptr, 1, nullptr), 34);   // two lines of 17
    page->pageModel()->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 1, nullptr)->setBoxHeight(20);
    EXPECT_EQ(page->generateHooterUnadjustedHeight(true, nullptr, nullptr, 1, nullptr), 34);
}

// Pages share slots made for them: flows on other threads make and release
// pages at the same time, and a slot handed out twice would give two live
// pages one memory.
TEST(VXPlannedPage, pagesMadeAndReleasedOnSeveralThreadsAtOnceHaveMemoryOfTheirOwn)
{
    constexpr int kThreads = 4, kRounds = 40, kPagesPerRound = 64;
    std::vector<std::vector<pf::Ref<VXPlannedPageImp>>> held(kThreads);
    std::vector<int> overwritten(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &held, &overwritten] {
            std::vector<pf::Ref<VXPlannedPageImp>>& pages = held[size_t(t)];
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kPagesPerRound; ++i) {
                    pages.push_back(VXPlannedPageImp::initWithPageModel(nullptr));
                    pages.back()->setIsBlank((pages.size() + size_t(t)) % 2 == 0);
                }
                for (size_t i = 0; i < pages.size(); ++i)
                    overwritten[size_t(t)] += pages[i]->isBlank() != ((i + 1 + size_t(t)) % 2 == 0);
                // Every other page goes, from the front, so that slots are
                // freed and taken again while the others make theirs.
                std::vector<pf::Ref<VXPlannedPageImp>> kept;
                for (size_t i = 0; i < pages.size(); ++i)
                    if (i % 2 == 1 || round + 1 == kRounds)
                        kept.push_back(pages[i]);
                pages.clear();
                for (const pf::Ref<VXPlannedPageImp>& page : kept) {
                    pages.push_back(page);
                    page->setIsBlank((pages.size() + size_t(t)) % 2 == 0);
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<const VXPlannedPageImp*> live;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(overwritten[size_t(t)], 0) << "thread " << t;
        for (const pf::Ref<VXPlannedPageImp>& page : held[size_t(t)])
            live.push_back(page.get());
    }
    std::sort(live.begin(), live.end());
    EXPECT_EQ(std::adjacent_find(live.begin(), live.end()), live.end());
    EXPECT_GT(live.size(), size_t(kThreads * kPagesPerRound));
}

} // namespace
