// Kept pages lent to a new page array are settled once the flow ends:
// handed over from the old array when nothing else holds it, retained
// otherwise, and never handed over from an old array that does not hold
// them where they were lent from (each stretch's ends are compared). The
// lent tail (the kept pages that end the flow's pages, not put into the
// new array during the flow) is put in: spliced, the new array taking the
// old one's storage, where it is handed over; copied with counts where
// another holder must see the old array whole.

#include "document/flow/VXLentPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One member of the new array before the settle: an old page lent (no
// count of its own), an old page retained (the first kept page after the
// edit is put in so), or a page the flow laid out.
struct Member {
    enum Kind { lent, retained, fresh } kind;
    int index;   // among the old pages, or among the fresh ones
};
constexpr Member L(int i) { return {Member::lent, i}; }
constexpr Member R(int i) { return {Member::retained, i}; }
constexpr Member F(int i) { return {Member::fresh, i}; }

struct LentPagesCase {
    const char* name;
    std::vector<Member> members;
    std::vector<VXKeptPageRun> lent;
    VXKeptPageRun tail;          // old pages [oldStart, oldStart + count) end the new array
    bool oldHeldElsewhere;       // another holder besides the one that gave it up
    bool oldEmptiedMeanwhile;    // the old array lost its pages before the settle
    bool handedOver;
};

constexpr int kOldPages = 6;
constexpr int kFreshPages = 3;

class LentPagesTest : public ::testing::TestWithParam<LentPagesCase> {};

TEST_P(LentPagesTest, SettledPagesAreHeldOnceByEveryArrayThatShowsThem)
{
    const LentPagesCase& c = GetParam();
    std::vector<pf::Ref<pf::Object>> pages;
    std::vector<pf::Ref<pf::Object>> fresh;
    for (int i = 0; i < kOldPages; ++i)
        pages.push_back(pf::make<pf::Object>());
    for (int i = 0; i < kFreshPages; ++i)
        fresh.push_back(pf::make<pf::Object>());
    pf::Ref<pf::MutableArray> old = pf::MutableArray::create();
    old->mutableObjects().reserve(16);   // room for a splice that adds pages
    for (const pf::Ref<pf::Object>& page : pages)
        old->addObject(page);
    const void* oldStorage = old->objects().data();
    pf::Ref<pf::MutableArray> other = c.oldHeldElsewhere ? old : nullptr;
    pf::Ref<pf::MutableArray> planned = pf::MutableArray::create();
    std::vector<const pf::Object*> expected;   // the new array after the settle
    for (const Member& m : c.members) {
        pf::Object* page = (m.kind == Member::fresh ? fresh : pages)[size_t(m.index)].get();
        expected.push_back(page);
        if (m.kind == Member::lent)
            planned->mutableObjects().push_back(pf::Ref<pf::Object>::adopt(page));   // lent: no count
        else
            planned->addObject(pf::Ref<pf::Object>(page));
    }
    // A tail whose places the old array no longer holds cannot be put in.
    const bool tailStands = !c.oldEmptiedMeanwhile && c.tail.oldStart + c.tail.count <= uint64_t(kOldPages);
    for (uint64_t i = c.tail.oldStart; tailStands && i < c.tail.oldStart + c.tail.count; ++i)
        expected.push_back(pages[i].get());
    if (c.oldEmptiedMeanwhile)
        old->removeAllObjects();
    // The old array's giver holds it once; the test's own vectors hold each
    // page once more.
    pf::MutableArray* given = old.get();
    const pf::MutableArray* keepsOld = old.get();
    pf::Ref<pf::MutableArray> giver = std::move(old);
    EXPECT_EQ(VXSettleLentPages(planned.get(), given, c.lent, c.tail), c.handedOver);

    const bool oldHolds = !c.handedOver && !c.oldEmptiedMeanwhile;
    EXPECT_EQ(keepsOld->count(), oldHolds ? size_t(kOldPages) : 0u) << "old emptied only when handed over";
    if (!c.oldEmptiedMeanwhile) {
        ASSERT_EQ(planned->count(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(planned->objectAtIndex(i), expected[i]) << "new page " << i;
    }
    if (c.handedOver && c.tail.count > 0)
        EXPECT_EQ(static_cast<const void*>(planned->objects().data()), oldStorage) << "the tail was copied, not spliced";
    const auto inPlanned = [&](const pf::Object* page) {
        return std::count(expected.begin(), expected.end(), page);
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        const uint32_t holders = 1 + uint32_t(inPlanned(pages[i].get())) + (oldHolds ? 1 : 0);
        EXPECT_EQ(pages[i]->retainCount(), holders) << "old page " << i;
    }
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(fresh[i]->retainCount(), 1 + uint32_t(inPlanned(fresh[i].get()))) << "fresh page " << i;
    // Whoever holds the old array still sees it whole.
    if (other) {
        ASSERT_EQ(other->count(), size_t(kOldPages));
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(other->objectAtIndex(i), pages[i].get());
    }
    // Each array releases what it holds: the pages are left with the test's.
    planned = nullptr;
    giver = nullptr;
    other = nullptr;
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i]->retainCount(), 1u) << "old page " << i;
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(fresh[i]->retainCount(), 1u) << "fresh page " << i;
}

// Six old pages. The copied cases keep the first two and the last three
// (moved on by one: a page was added between) and lay two out anew.
const std::vector<Member> kCopied{L(0), L(1), F(0), F(1), L(3), L(4), L(5)};
const std::vector<VXKeptPageRun> kCopiedRuns{{0, 0, 2}, {4, 3, 3}};
const std::vector<Member> kBeforeTheEdit{L(0), L(1), F(0)};
const std::vector<VXKeptPageRun> kHead{{0, 0, 2}};

INSTANTIATE_TEST_SUITE_P(
    Holders, LentPagesTest,
    ::testing::Values(
        LentPagesCase{"givenUp", kCopied, kCopiedRuns, {}, false, false, true},
        LentPagesCase{"heldElsewhere", kCopied, kCopiedRuns, {}, true, false, false},
        LentPagesCase{"lentFromOtherPlaces", kCopied, {{0, 0, 2}, {4, 2, 3}}, {}, false, false, false},
        LentPagesCase{"oldEmptiedMeanwhile", kCopied, kCopiedRuns, {}, false, true, false},
        // Nothing kept after the edit: the flow laid out the rest.
        LentPagesCase{"nothingKeptAfter", {L(0), L(1), F(0), F(1)}, kHead, {}, false, false, true},
        // The tail: old page 2 laid out again as one page, as two, or old
        // pages 1 and 2 as one.
        LentPagesCase{"tailSameCount", kBeforeTheEdit, kHead, {3, 3, 3}, false, false, true},
        LentPagesCase{"tailMorePages", {L(0), L(1), F(0), F(1)}, kHead, {4, 3, 3}, false, false, true},
        LentPagesCase{"tailFewerPages", {L(0), F(0)}, {{0, 0, 1}}, {2, 3, 3}, false, false, true},
        // The first kept page after the edit comes with a count of its own.
        LentPagesCase{"tailAfterARetainedPage", {L(0), L(1), F(0), R(3)}, kHead, {4, 4, 2}, false, false, true},
        // A flow from the start: nothing kept before the edit.
        LentPagesCase{"tailWithoutHead", {F(0), F(1), F(2)}, {}, {3, 3, 3}, false, false, true},
        // The flow took the last page off the tail: old page 5 goes.
        LentPagesCase{"tailShortOfTheOldEnd", kBeforeTheEdit, kHead, {3, 3, 2}, false, false, true},
        // A kept page lent from another place before the tail.
        LentPagesCase{"tailAfterPagesLentElsewhere", {L(0), F(0), L(1), F(1)}, {{0, 0, 1}, {2, 1, 1}}, {4, 3, 3},
                      false, false, true},
        LentPagesCase{"tailHeldElsewhere", {L(0), L(1), F(0), F(1)}, kHead, {4, 3, 3}, true, false, false},
        LentPagesCase{"tailLentFromOtherPlaces", kBeforeTheEdit, {{0, 1, 2}}, {3, 3, 3}, false, false, false},
        LentPagesCase{"tailBeyondTheOldPages", kBeforeTheEdit, kHead, {3, 4, 3}, false, false, false},
        LentPagesCase{"tailOldEmptiedMeanwhile", kBeforeTheEdit, kHead, {3, 3, 3}, false, true, false}),
    [](const ::testing::TestParamInfo<LentPagesCase>& info) { return std::string(info.param.name); });

} // namespace
