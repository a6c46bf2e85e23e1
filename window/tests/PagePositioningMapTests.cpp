/*
 * Builds page maps from page sizes, parity and view options, and checks where slots, blocks and
 * page frames land. The options go in first, then the pages, either one by one between
 * willStartAddingPages and didEndAddingPages or all at once through setPagesOfNewFlow, and the
 * layout is read after that. Pages of one size with alternating parity gather into runs, and runs
 * whose pages display at the same size share a block of equal slots. Later tests change the
 * options or replace a stretch of pages on a map already filled, and check that its layout
 * follows.
 */
#include "window/pages/VXPagePositioningMap.h"

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

constexpr pf::Size A4{595, 842};
// The content box is 144 smaller than the page both ways. It matters only to compact view, which
// fits and lays out the content instead of the page.
constexpr pf::Size A4Content{451, 698};

// A map of `count` A4 pages, the first odd or even, parity alternating.
VXPagePositioningMap mapOf(uint64_t count, bool firstOdd, int32_t spreadMode, double zoom = 100,
                           pf::Size fitting = {1000, 800})
{
    VXPagePositioningMap map;
    map.setSpreadMode(spreadMode, zoom, false, false, false, false, fitting);
    map.willStartAddingPages();
    for (uint64_t i = 0; i < count; ++i)
        map.addPageWithPageSize(A4, A4Content, (i % 2 == 0) == firstOdd);
    // The checks read slots and blocks only once adding has ended.
    map.didEndAddingPages();
    return map;
}

// Rectangles are compared as text, so a failed check prints both of them in readable form.
std::string rect(const pf::Rect& r) { return pf::stringFromRect(r).toStdString(); }

} // namespace

TEST(PagePositioningMap, AnEmptyMapHasNoSlots)
{
    VXPagePositioningMap map = mapOf(0, true, 0);
    EXPECT_TRUE(map.layoutBlocks().empty());
    EXPECT_EQ(map.slotCount(), 0u);
    // With no slots even index 0 is past the end. The rectangle queries answer with the zero
    // rectangle, and the index queries below answer 0, which looks the same as a real first slot,
    // so a caller has to ask slotCount to tell them apart.
    EXPECT_EQ(rect(map.rectForSlotAtIndex(0)), rect(pf::ZeroRect));
    EXPECT_EQ(rect(map.frameForPageWithIndex(0, false)), rect(pf::ZeroRect));
    EXPECT_EQ(map.pageIndexForSlotIndex(0), 0u);
    EXPECT_EQ(map.slotIndexAtPoint({0, -5}), 0u);
    EXPECT_EQ(map.totalSize().width, 0);
}

TEST(PagePositioningMap, OneUpAtAHundredPercent)
{
    VXPagePositioningMap map = mapOf(3, true, 0);
    ASSERT_EQ(map.layoutBlocks().size(), 1u);
    // 595 × 842 with 20 all round; slots as wide as the visible 1000.
    EXPECT_EQ(map.slotCount(), 3u);
    EXPECT_EQ(rect(map.rectForSlotAtIndex(1)), rect(makeRect(0, 882, 1000, 882)));
    // The page with its margins is 595 + 40 = 635 wide. Centred in a slot of 1000 that leaves
    // 182.5 on each side, taken down to 182, and the frame starts another 20 further in.
    EXPECT_EQ(rect(map.frameForPageWithIndex(1, false)), rect(makeRect(182 + 20, 882 + 20, 595, 842)));
    EXPECT_EQ(map.totalSize().height, 3 * 882);
    // 882 * 2 + 10 = 1774 lies 10 below the top of the third slot, so it already counts as slot 2
    // although it is still in the margin above the page.
    EXPECT_EQ(map.slotIndexAtPoint({0, 882 * 2 + 10}), 2u);
    EXPECT_EQ(map.slotIndexAtPoint({0, 1e6}), 2u);   // below the last: the last
    EXPECT_EQ(map.slotIndexAtPoint({0, -1}), 0u);
    // The nominal slot is the page with its margins, 635, before slots are widened to the visible
    // 1000.
    EXPECT_EQ(map.nominalSlotSize().width, 635);
}

TEST(PagePositioningMap, FacingPagesPlaceAnOddFirstPageAlone)
{
    VXPagePositioningMap odd = mapOf(5, true, 3);
    EXPECT_EQ(odd.slotCount(), 3u);
    std::vector<uint64_t> starts;
    for (uint64_t s = 0; s <= 3; ++s)
        starts.push_back(odd.pageIndexForSlotIndex(s));
    // The slots hold pages {0}, {1, 2} and {3, 4}. Index 3 is one past the last slot and gives the
    // page count, 5, so the pages of slot s run from its own start to the start of s + 1.
    EXPECT_EQ(starts, std::vector<uint64_t>({0, 1, 3, 5}));
    // Page 0 in the second place: right of the middle left to right, left of it right to left.
    const pf::Rect slot = odd.rectForSlotAtIndex(0);
    EXPECT_GT(pf::minX(odd.frameForPageWithIndex(0, false)), pf::midX(slot));
    EXPECT_LT(pf::maxX(odd.frameForPageWithIndex(0, true)), pf::midX(slot));
    // Pages 1 and 2 share slot 1, 1 on the left.
    EXPECT_LT(odd.frameForPageWithIndex(1, false).origin.x, odd.frameForPageWithIndex(2, false).origin.x);
    EXPECT_EQ(odd.frameForPageWithIndex(1, false).origin.y, odd.frameForPageWithIndex(2, false).origin.y);

    VXPagePositioningMap even = mapOf(4, false, 3);
    // An even first page takes the first place, so four pages fill two slots, {0, 1} and {2, 3}.
    EXPECT_EQ(even.slotCount(), 2u);
    EXPECT_EQ(even.pageIndexForSlotIndex(1), 2u);

    // Two-up with three pages: the last slot holds one page in the first place.
    VXPagePositioningMap twoUp = mapOf(3, true, 1);
    // Mode 1 pairs pages by position and not by parity: the odd first page shares its slot with
    // page 1, where mode 3 would leave it alone.
    EXPECT_EQ(twoUp.slotCount(), 2u);
    const pf::Rect second = twoUp.rectForSlotAtIndex(1);
    EXPECT_LT(pf::maxX(twoUp.frameForPageWithIndex(2, false)), pf::midX(second));
    EXPECT_GT(pf::minX(twoUp.frameForPageWithIndex(2, true)), pf::midX(second));
}

TEST(PagePositioningMap, PagesOfAnotherSizeOrABrokenParityOpenRunsAndBlocks)
{
    VXPagePositioningMap map;
    map.setSpreadMode(3, 100, false, false, false, false, {1000, 800});
    map.willStartAddingPages();
    map.addPageWithPageSize(A4, A4Content, true);
    map.addPageWithPageSize(A4, A4Content, false);
    map.addPageWithPageSize({842, 595}, {698, 451}, true);   // landscape
    map.addPageWithPageSize(A4, A4Content, false);
    map.addPageWithPageSize(A4, A4Content, false);           // two even pages in a row
    map.didEndAddingPages();
    // The runs are pages 0 and 1, page 2 for its size, page 3 for going back to A4, and page 4
    // because it is even after an even page. These are assertions since blocks are indexed below.
    ASSERT_EQ(map.attributeRanges().size(), 4u);
    ASSERT_EQ(map.layoutBlocks().size(), 4u);
    const auto& blocks = map.layoutBlocks();
    // One width for all slots; the landscape block's slots are lower.
    for (const auto& block : blocks)
        EXPECT_EQ(block.slotWidth, blocks[0].slotWidth);
    EXPECT_LT(blocks[1].slotSize().height, blocks[0].slotSize().height);
    // Blocks must follow each other without gap or overlap in three ways at once: in height, in
    // page index and in slot index.
    for (size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].verticalOrigin, pf::maxY(blocks[i - 1].frame()));
        EXPECT_EQ(blocks[i].pageRange.location, blocks[i - 1].pageRange.location + blocks[i - 1].pageRange.length);
        EXPECT_EQ(blocks[i].firstSlotIndex, blocks[i - 1].firstSlotIndex + blocks[i - 1].slotRange().length);
    }
    EXPECT_EQ(map.totalSize().height, pf::maxY(blocks.back().frame()));

    // A page whose displayed size floors to the same stays in the block.
    VXPagePositioningMap close;
    close.setSpreadMode(0, 10, false, false, false, false, {1000, 800});
    close.willStartAddingPages();
    close.addPageWithPageSize(A4, A4Content, true);
    close.addPageWithPageSize({596, 842}, A4Content, false);   // 59 × 84 at 10 %, as A4
    close.didEndAddingPages();
    // Runs compare the page sizes as given, so 595 and 596 make two. Blocks compare displayed
    // sizes, and 59.5 and 59.6 both floor to 59, so one block covers both runs.
    EXPECT_EQ(close.attributeRanges().size(), 2u);
    EXPECT_EQ(close.layoutBlocks().size(), 1u);
}

TEST(PagePositioningMap, FittingScalesAndTheirFloor)
{
    struct Case {
        const char* what;
        // 1 and 2 are not percentages here but choose fit width and fit page; the other value,
        // 150, is taken as a percentage.
        double zoom;
        pf::Size fitting;
        bool compact, annotations;
        double scale;
    };
    const Case cases[] = {
        // floor((1000 − 40) / 1) / 595
        {"fit width", 1, {1000, 800}, false, false, 960.0 / 595},
        // min(960 / 595, (800 − 40) / 842)
        {"fit page", 2, {1000, 800}, false, false, 760.0 / 842},
        // the annotations pane widens the page view by 168
        {"fit width with annotations", 1, {1000, 800}, false, true, 960.0 / (595 + 168)},
        // compact view fits the content with 10 aside and 2 above and below
        {"compact fit page", 2, {1000, 800}, true, false, std::min(980.0 / 451, 796.0 / 698)},
        {"a tiny fitting size", 2, {10, 10}, false, false, 0.01},
        {"150 percent", 150, {1000, 800}, false, false, 1.5},
    };
    for (const Case& c : cases) {
        VXPagePositioningMap map;
        map.setSpreadMode(0, c.zoom, c.compact, c.annotations, false, false, c.fitting);
        map.willStartAddingPages();
        map.addPageWithPageSize(A4, A4Content, true);
        map.didEndAddingPages();
        EXPECT_NEAR(map.effectiveScale(), c.scale, 1e-12) << c.what;
        const pf::Size element = map.layoutBlocks().at(0).elementSize;
        // Annotations widen the page only, so the height stays 842 with them.
        const double nominalWidth = c.compact ? 451 : 595 + (c.annotations ? 168 : 0);
        const double nominalHeight = c.compact ? 698 : 842;
        // The width is floored first and the height follows from the floored width, rounded up.
        // Fit page gives 760 / 842 * 595 = 537.05, so 537 wide, and 537 / 595 * 842 = 759.9, so
        // 760 high. Taking the height from the scale directly could differ by one.
        EXPECT_EQ(element.width, std::floor(c.scale * nominalWidth)) << c.what;
        EXPECT_EQ(element.height, std::ceil(element.width / nominalWidth * nominalHeight)) << c.what;
    }
}

TEST(PagePositioningMap, TheSameOptionsChangeNothing)
{
    VXPagePositioningMap map = mapOf(2, true, 0, 100);
    // The result says whether anything changed: the same seven values give false.
    EXPECT_FALSE(map.setSpreadMode(0, 100, false, false, false, false, {1000, 800}));
    EXPECT_TRUE(map.setSpreadMode(0, 100.7, false, false, false, false, {1000, 800}));   // taken as 100, but told apart
    EXPECT_EQ(map.nominalZoomPercent(), 100u);
    EXPECT_TRUE(map.setSpreadMode(1, 100, false, false, false, false, {1000, 800}));
    // Two pages now share one slot, though no page was added again after the mode changed.
    EXPECT_EQ(map.slotCount(), 1u);   // the blocks made again over the runs already gathered
}

TEST(PagePositioningMap, ReplacingAStretchOfPagesPlacesThemAsAMapMadeFromScratch)
{
    constexpr pf::Size Landscape{842, 595};
    constexpr pf::Size LandscapeContent{698, 451};
    const auto page = [](bool landscape, bool odd) {
        return landscape ? VXPagePositioningMapPage{Landscape, LandscapeContent, odd}
                         : VXPagePositioningMapPage{A4, A4Content, odd};
    };
    // Nine pages, parity alternating, a landscape page at 4.
    std::vector<VXPagePositioningMapPage> before;
    for (int i = 0; i < 9; ++i)
        before.push_back(page(i == 4, i % 2 == 0));
    // The cases cover runs that stay, join, split and vanish. Making page 4 portrait, or removing
    // pages 4 and 5, leaves A4 pages of alternating parity on both sides, which can become one
    // run. Inserting an odd page at 3 puts it right after odd page 2, which splits a run.
    const struct {
        const char* what;
        uint64_t first;
        uint64_t removed;
        std::vector<VXPagePositioningMapPage> added;
    } cases[] = {
        {"a page the same as before", 2, 1, {page(false, true)}},
        {"the landscape page made portrait", 4, 1, {page(false, true)}},
        {"a page inserted, the parity after it broken", 3, 0, {page(false, true)}},
        {"two pages removed, one of them landscape", 4, 2, {}},
        {"the last pages replaced by more landscape ones", 7, 2, {page(true, true), page(true, false), page(true, true)}},
        {"every page gone", 0, 9, {}},
    };
    for (const int32_t spread : {0, 3}) {
        for (const auto& c : cases) {
            VXPagePositioningMap map;
            map.setSpreadMode(spread, 50, false, false, false, false, {1000, 800});
            map.setPagesOfNewFlow(before);
            std::vector<VXPagePositioningMapPage> after = before;
            // The expected list is made by erasing first and inserting at the same index, so
            // c.first counts in the old pages and the new ones start where the removed ones did.
            after.erase(after.begin() + ptrdiff_t(c.first), after.begin() + ptrdiff_t(c.first + c.removed));
            after.insert(after.begin() + ptrdiff_t(c.first), c.added.begin(), c.added.end());
            const bool same = after.size() == before.size() && c.what == std::string("a page the same as before");
            // Replacing a page by an equal one must report no change; every other case must report
            // one.
            EXPECT_EQ(map.replacePages(c.first, c.removed, c.added), !same) << c.what;
            VXPagePositioningMap scratch;
            scratch.setSpreadMode(spread, 50, false, false, false, false, {1000, 800});
            scratch.setPagesOfNewFlow(after);
            // The page count has to match before going on, as the loop below asks the map for
            // every index of the expected list.
            ASSERT_EQ(map.pageCount(), after.size()) << c.what;
            EXPECT_EQ(map.slotCount(), scratch.slotCount()) << c.what;
            EXPECT_EQ(map.totalSize().height, scratch.totalSize().height) << c.what;
            // Equal frames alone would not show a block left split where the runs could join
            // again, so the number of blocks is compared too.
            EXPECT_EQ(map.layoutBlocks().size(), scratch.layoutBlocks().size()) << c.what;
            for (uint64_t i = 0; i < after.size(); ++i)
                EXPECT_EQ(rect(map.frameForPageWithIndex(i, false)), rect(scratch.frameForPageWithIndex(i, false)))
                    << c.what << ", page " << i << ", spread " << spread;
        }
    }
}
