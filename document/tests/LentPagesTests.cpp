// Kept pages lent to a new page array are settled once the flow ends:
// handed over from the old array when nothing else holds it, retained
// otherwise, and never handed over from an old array that does not hold
// them where they were lent from (each stretch's ends are compared).

#include "document/flow/VXLentPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LentPagesCase {
    const char* name;
    bool oldHeldElsewhere;   // another holder besides the one that gave it up
    bool lentFromOtherPlaces;   // the lent stretch names places that hold other pages
    bool oldEmptiedMeanwhile;   // the old array lost its pages before the settle
    bool handedOver;
};

class LentPagesTest : public ::testing::TestWithParam<LentPagesCase> {};

TEST_P(LentPagesTest, SettledPagesAreHeldOnceByEveryArrayThatShowsThem)
{
    const LentPagesCase& c = GetParam();
    // Six old pages; the new array keeps the first two and the last three
    // (moved on by one: a page was added between), and lays one out anew.
    std::vector<pf::Ref<pf::Object>> pages;
    for (int i = 0; i < 6; ++i)
        pages.push_back(pf::make<pf::Object>());
    pf::Ref<pf::MutableArray> old = pf::MutableArray::create();
    for (const pf::Ref<pf::Object>& page : pages)
        old->addObject(page);
    pf::Ref<pf::MutableArray> other = c.oldHeldElsewhere ? old : nullptr;
    pf::Ref<pf::Object> fresh = pf::make<pf::Object>();
    pf::Ref<pf::Object> freshToo = pf::make<pf::Object>();
    const std::vector<int> kept{0, 1, -1, -2, 3, 4, 5};   // old indices; -1, -2 the fresh pages
    pf::Ref<pf::MutableArray> planned = pf::MutableArray::create();
    for (const int index : kept) {
        pf::Object* page = index == -1 ? fresh.get() : index == -2 ? freshToo.get() : pages[size_t(index)].get();
        if (index >= 0) {
            planned->mutableObjects().push_back(pf::Ref<pf::Object>::adopt(page));   // lent: no count
            continue;
        }
        planned->addObject(pf::Ref<pf::Object>(page));
    }
    std::vector<VXKeptPageRun> lent{{0, 0, 2}, {4, 3, 3}};
    if (c.lentFromOtherPlaces)
        lent.back().oldStart = 2;
    // The old array's giver holds it once; the test's own pages vector holds
    // each page once more.
    if (c.oldEmptiedMeanwhile)
        old->removeAllObjects();
    pf::MutableArray* given = old.get();
    const pf::MutableArray* keepsOld = old.get();
    pf::Ref<pf::MutableArray> giver = std::move(old);
    EXPECT_EQ(VXSettleLentPages(planned.get(), given, lent), c.handedOver);
    const bool oldHolds = !c.handedOver && !c.oldEmptiedMeanwhile;
    EXPECT_EQ(keepsOld->count(), oldHolds ? 6u : 0u) << "old emptied only when handed over";
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool inPlanned = i != 2;
        const uint32_t holders = 1 + (inPlanned ? 1 : 0) + (oldHolds ? 1 : 0);
        EXPECT_EQ(pages[i]->retainCount(), holders) << "old page " << i;
    }
    EXPECT_EQ(fresh->retainCount(), 2u);
    // Whoever holds the old array still sees it whole.
    if (other) {
        ASSERT_EQ(other->count(), 6u);
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(other->objectAtIndex(i), pages[i].get());
    }
    // Each array releases what it holds: the pages are left with the test's.
    planned = nullptr;
    giver = nullptr;
    other = nullptr;
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i]->retainCount(), 1u) << "old page " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Holders, LentPagesTest,
    ::testing::Values(LentPagesCase{"givenUp", false, false, false, true},
                      LentPagesCase{"heldElsewhere", true, false, false, false},
                      LentPagesCase{"lentFromOtherPlaces", false, true, false, false},
                      LentPagesCase{"oldEmptiedMeanwhile", false, false, true, false}),
    [](const ::testing::TestParamInfo<LentPagesCase>& info) { return std::string(info.param.name); });

} // namespace
