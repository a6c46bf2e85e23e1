// Pages told as rising stretches of their indices: the pass after the flow
// records the kept runs it stepped over and the pages it found nothing on,
// and the next pass asks how far from a page they go on.

#include "document/flow/VXPageStretches.h"

#include <gtest/gtest.h>

namespace {

struct CountFromCase {
    uint64_t index;
    uint64_t most;
    uint64_t count;
};

TEST(PageStretches, CountFromTellsHowFarAStretchGoesOnFromAPage)
{
    // Pages 2-6 (a run stepped over, then a page visited next to it), 9,
    // and 12-19 of a 20-page array.
    VXPageStretches stretches(20);
    stretches.add(2, 4);
    stretches.add(6, 1);
    stretches.add(9, 1);
    stretches.add(12, 8);
    const CountFromCase cases[] = {
        {0, 100, 0},   // before every stretch
        {2, 100, 5},   // the joined stretch, whole
        {4, 100, 3},   // from its middle
        {6, 100, 1},   // its last page
        {7, 100, 0},   // a gap
        {9, 100, 1},   // a stretch of one page
        {10, 100, 0},
        {12, 3, 3},    // cut at `most`
        {15, 100, 5},  // the last stretch, to the array's end
        {20, 100, 0},  // past the array
        {2, 0, 0},
    };
    for (const CountFromCase& c : cases)
        EXPECT_EQ(stretches.countFrom(c.index, c.most), c.count) << "from " << c.index << " at most " << c.most;
    EXPECT_EQ(stretches.pageCount(), 20u);
}

TEST(PageStretches, PagesBeforeTheLastOrPastTheArrayAreLeftOut)
{
    VXPageStretches stretches(10);
    stretches.add(4, 2);
    stretches.add(3, 1);   // before the last pages added
    stretches.add(5, 2);   // overlapping them
    stretches.add(8, 3);   // past the array's end
    stretches.add(7, 0);
    EXPECT_EQ(stretches.countFrom(3, 10), 0u);
    EXPECT_EQ(stretches.countFrom(4, 10), 2u);
    EXPECT_EQ(stretches.countFrom(6, 10), 0u);
    EXPECT_EQ(stretches.countFrom(8, 10), 0u);
    stretches.clear();
    EXPECT_EQ(stretches.pageCount(), 0u);
    EXPECT_EQ(stretches.countFrom(4, 10), 0u);
}

} // namespace
