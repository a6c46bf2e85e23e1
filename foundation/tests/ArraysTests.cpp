/*
 * Checks four containers against small tables of worked cases: fixed-size records in block-grown
 * storage, objects keyed by offset, a set of refresh ranges and a set of float ranges. Helpers
 * flatten an array into plain vectors so that whole contents compare in one expectation. The
 * refresh ranges are also compared with a plain membership table over random additions, since
 * their stored boundary points are hard to check by eye. Each test builds its own arrays, so no
 * state passes between them.
 */
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/containers/VXFloatRangeArray.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "foundation/containers/VXRefreshRangeArray.h"
#include "foundation/containers/VXStructMutableArray.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <random>

using pf::makeRange;
using pf::Range;

namespace {

struct Mark {
    uint64_t location;
    uint64_t length;
    double weight;
    uint64_t kind;
};

std::vector<uint64_t> offsets(const VXOffsetMappedArray& a)
{
    std::vector<uint64_t> out;
    for (const auto& e : a)
        out.push_back(e.offset);
    return out;
}

std::vector<int> values(const std::vector<pf::Ref<pf::Object>>& objects)
{
    std::vector<int> out;
    for (const auto& o : objects)
        out.push_back(static_cast<int>(pf::integerValue(o)));
    return out;
}

// Entries at the given offsets whose objects are the offsets as numbers.
pf::Ref<VXOffsetMappedArray> offsetArray(std::initializer_list<uint64_t> at, uint64_t endOffset)
{
    auto a = VXOffsetMappedArray::create();
    for (uint64_t o : at)
        a->setObjectForOffset(pf::num(static_cast<int32_t>(o)), o);
    // The last entry has no successor to bound its span, so the end must be given: offsets 0, 10,
    // 20 with end 30 make three spans of 10.
    a->setEndOffset(endOffset);
    return a;
}

} // namespace

TEST(StructArrays, GrowLinearlyAndKeepRecordsInPlace)
{
    auto a = VXStructMutableArray::initWithUnitSizeBlockSize(sizeof(Mark), 4);
    EXPECT_EQ(a->physicalSize(), 4u);
    for (uint64_t i = 0; i < 5; ++i) {
        Mark m{i * 10, i, 0.5, 7};
        a->addData(&m);
    }
    EXPECT_EQ(a->physicalSize(), 8u);
    Mark inserted{99, 1, 1, 1};
    a->insertDataAtIndex(&inserted, 1);
    std::vector<uint64_t> locations;
    for (uint64_t i = 0; i < a->count(); ++i)
        locations.push_back(a->recordAtIndex<Mark>(i)->location);
    EXPECT_EQ(locations, (std::vector<uint64_t>{0, 99, 10, 20, 30, 40}));

    // A record copied from the array's own storage while the storage grows.
    a->insertDataAtIndex(a->dataAtIndex(5), 0);
    a->insertDataAtIndex(a->dataAtIndex(0), 0);
    // The count is now 8, equal to the capacity, so this insertion must enlarge the very storage
    // its source pointer points into. The record has to survive that as well as the shift of the
    // records behind index 0.
    a->insertDataAtIndex(a->dataAtIndex(0), 0);
    EXPECT_EQ(a->count(), 9u);
    // Nine records in blocks of four take three blocks, 12 slots. Doubling from 8 would give 16,
    // so this value, unlike the 8 above, tells linear growth from doubling.
    EXPECT_EQ(a->physicalSize(), 12u);
    EXPECT_EQ(a->recordAtIndex<Mark>(0)->location, 40u);

    EXPECT_THROW(a->dataAtIndex(9), std::invalid_argument);
    try {
        a->insertDataAtIndex(&inserted, 10);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "VXStructMutableArray: index 10 out of bounds 9");
    }
    a->removeAllData();
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->physicalSize(), 12u);
}

TEST(OffsetMappedArrays, LookUpByOffset)
{
    auto a = offsetArray({0, 10, 20}, 30);
    struct Case { uint64_t offset; int containing; int at; };
    // The containing entry is the last one that starts at or before the offset, so 15 falls to 10
    // and 9 to 0, and 35 still answers 20 although the end offset is 30. The last column is -1
    // where no entry starts exactly there.
    const Case cases[] = {{0, 0, 0}, {15, 10, -1}, {20, 20, 20}, {35, 20, -1}, {9, 0, -1}};
    for (const Case& c : cases) {
        pf::Object* containing = a->objectContainingOffset(c.offset);
        ASSERT_TRUE(containing);
        EXPECT_EQ(pf::integerValue(containing), c.containing) << c.offset;
        pf::Object* at = a->objectAtOffset(c.offset);
        EXPECT_EQ(at ? pf::integerValue(at) : -1, c.at) << c.offset;
    }
    EXPECT_FALSE(offsetArray({5}, 9)->objectContainingOffset(3));
    EXPECT_FALSE(VXOffsetMappedArray::create()->objectContainingOffset(3));

    struct RangeCase { Range range; std::vector<int> objects; };
    // An entry counts when its start lies in the half-open range, whatever its span overlaps. {5,
    // 20} covers 5 to 25 and leaves out the entry at 0, though that span runs to 10; {0, 10} stops
    // short of the entry at 10.
    const RangeCase ranges[] = {
        {{10, 10}, {10}}, {{5, 20}, {10, 20}}, {{0, 30}, {0, 10, 20}}, {{11, 5}, {}}, {{10, 0}, {}},
        {{25, 100}, {}}, {{0, 10}, {0}}, {{21, 9}, {}},
    };
    for (const RangeCase& c : ranges)
        EXPECT_EQ(values(a->objectsInOffsetRange(c.range)), c.objects) << c.range.location << "," << c.range.length;

    EXPECT_EQ(a->description(), QStringLiteral("Offset: 0 Object:0\nOffset: 10 Object:10\nOffset: 20 Object:20\n"));
}

TEST(OffsetMappedArrays, EditsRemoveAndMoveEntries)
{
    // The range is in offsets before the edit and delta is the change in length, so the end offset
    // becomes 30 + delta in each row: five units replaced by seven give delta 2 and end 32.
    struct Case { Range range; int64_t delta; std::vector<uint64_t> after; uint64_t endOffset; const char* what; };
    // Entries behind the edit shift by delta. One that starts strictly inside the range goes, as
    // 10 and 20 both do for {5, 20}. One at the very start of the range stays unless its whole
    // span is covered: {10, 5} keeps the entry at 10, while {10, 10} removes it and 20 moves down
    // to 10.
    const Case cases[] = {
        {{12, 3}, -3, {0, 10, 17}, 27, "deletion inside a span"},
        {{10, 10}, -10, {0, 10}, 20, "a whole span replaced"},
        {{10, 5}, 2, {0, 10, 22}, 32, "replacement at a span's start"},
        {{20, 0}, 4, {0, 10, 20}, 34, "insertion at an entry"},
        {{15, 0}, 4, {0, 10, 24}, 34, "insertion inside a span"},
        {{5, 20}, -20, {0}, 10, "deletion across two entries"},
        {{0, 5}, -5, {0, 5, 15}, 25, "deletion at the very start"},
        {{20, 10}, -10, {0, 10}, 20, "the last span up to the end"},
        {{25, 0}, 0, {0, 10, 20}, 30, "nothing happens"},
    };
    for (const Case& c : cases) {
        auto a = offsetArray({0, 10, 20}, 30);
        a->demageRangeDelta(c.range, c.delta);
        EXPECT_EQ(offsets(*a), c.after) << c.what;
        EXPECT_EQ(a->endOffset(), c.endOffset) << c.what;
    }
}

TEST(OffsetMappedArrays, InsertionOrderAndMisuse)
{
    auto a = offsetArray({0, 10}, 20);
    a->setObjectForOffset(pf::str("second at 10"), 10);
    a->setObjectForOffset(pf::str("at 5"), 5);
    // An equal offset goes in behind the entry already there, while 5 is sorted into place
    // although it came last.
    EXPECT_EQ(offsets(*a), (std::vector<uint64_t>{0, 5, 10, 10}));
    EXPECT_EQ(pf::stringValue(a->objectAtIndex(3)), QStringLiteral("second at 10"));

    try {
        a->objectAtIndex(4);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "VXOffsetMappedArray: index 4 out of bounds 4");
    }
    EXPECT_THROW(a->insertObjectWithOffsetAtIndex(nullptr, 3, 0), std::invalid_argument);
    EXPECT_THROW(a->offsetAtIndex(4), std::invalid_argument);
    EXPECT_THROW(a->removeObjectAtIndex(4), std::out_of_range);
    // Index 3 exists, but the range ends at 5, past the count of 4. It is refused as a whole; the
    // count below shows that nothing was removed first.
    EXPECT_THROW(a->removeObjectsInRange(makeRange(3, 2)), std::out_of_range);
    EXPECT_EQ(a->count(), 4u);
    // This range counts indexes, not offsets: it takes out 5 and the first of the two entries at
    // 10.
    a->removeObjectsInRange(makeRange(1, 2));
    EXPECT_EQ(offsets(*a), (std::vector<uint64_t>{0, 10}));

    auto grown = VXOffsetMappedArray::initWithCapacity(0);
    EXPECT_EQ(grown->physicalSize(), 16u);
    for (int i = 0; i < 17; ++i)
        grown->setObjectForOffset(pf::num(i), uint64_t(i));
    EXPECT_EQ(grown->physicalSize(), 32u);
}

TEST(RefreshRanges, AddingRangesKeepsTheCanonicalForm)
{
    auto a = VXRefreshRangeArray::initWithStringLength(100);
    EXPECT_EQ(a->count(), 0u);
    EXPECT_FALSE(a->shouldRefreshLineAtOffset(50));
    a->addRefreshRange(makeRange(5, 5));
    a->addRefreshRange(makeRange(10, 10));
    // Points are the boundaries of alternating stretches: 0-5 off, 5-20 on, 20-100 off. The two
    // added ranges only touch at 10, yet they become one run.
    EXPECT_EQ(a->points(), (std::vector<uint64_t>{0, 5, 20, 100}));
    EXPECT_EQ(a->count(), 1u);
    a->addRefreshRange(makeRange(0, 5));
    // The run now starts at 0, so there is one point fewer, and only the flag checked next tells
    // which stretches are on.
    EXPECT_EQ(a->points(), (std::vector<uint64_t>{0, 20, 100}));
    EXPECT_TRUE(a->firstRangeReferesh());
    EXPECT_EQ(a->count(), 1u);

    auto bridge = VXRefreshRangeArray::initWithStringLength(50);
    bridge->addRefreshRange(makeRange(5, 5));
    bridge->addRefreshRange(makeRange(20, 5));
    EXPECT_EQ(bridge->count(), 2u);
    bridge->addRefreshRange(makeRange(8, 14));   // reaches into both
    EXPECT_EQ(bridge->points(), (std::vector<uint64_t>{0, 5, 25, 50}));
    EXPECT_EQ(bridge->count(), 1u);
    EXPECT_EQ(bridge->graphicDescription(), QString(5, '0') + QString(20, '1') + QString(25, '0'));
    EXPECT_TRUE(bridge->description().endsWith(QStringLiteral("\n{\t(5, 20)\n}")));

    // Queries may go backwards as well as forwards.
    EXPECT_TRUE(bridge->shouldRefreshLineAtOffset(24));
    EXPECT_FALSE(bridge->shouldRefreshLineAtOffset(2));
    EXPECT_FALSE(bridge->shouldRefreshLineAtOffset(49));
    try {
        // Valid offsets end at 49. The length itself is refused with an exception, not answered
        // with false.
        bridge->shouldRefreshLineAtOffset(50);
        FAIL();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), QStringLiteral("VXRefreshRangeArray: moveToRangeOfOffset - couldn't locate range"));
    }
}

TEST(RefreshRanges, AgreeWithPlainMembershipForEveryRange)
{
    // The array's own exhaustive check, from several starting sets.
    const std::vector<std::vector<Range>> starts = {
        {},
        {{0, 3}},
        {{4, 2}},
        {{1, 2}, {5, 3}},
        {{0, 1}, {3, 1}, {6, 1}, {9, 3}},
        {{2, 8}},
    };
    for (const auto& s : starts)
        EXPECT_TRUE(VXRefreshRangeArray::testImplementationWithStartRangesCountStringLength(s.data(), s.size(), 12))
            << "start set of " << s.size();

    // And random sequences of additions on a longer text.
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const uint64_t length = 40;
        VXRefreshRangeArray a(length);
        std::vector<bool> expected(length);
        for (int k = 0; k < 8; ++k) {
            // The location is drawn first because it limits the length: at 39 the length can only
            // be 1. Ranges are thus never empty and never run past the text.
            uint64_t loc = rng() % length, len = rng() % (length - loc) + 1;
            a.addRefreshRange(makeRange(loc, len));
            for (uint64_t o = loc; o < loc + len; ++o)
                expected[o] = true;
        }
        uint64_t runs = 0;
        for (uint64_t o = 0; o < length; ++o) {
            ASSERT_EQ(a.shouldRefreshLineAtOffset(o), bool(expected[o])) << "round " << round << " offset " << o;
            // A run starts where an offset is marked and its predecessor is not. Comparing the
            // number of runs catches touching ranges left unmerged, which membership alone would
            // not show.
            runs += expected[o] && (o == 0 || !expected[o - 1]);
        }
        ASSERT_EQ(a.count(), runs);
    }
}

TEST(FloatRanges, MergeAndGaps)
{
    struct Case { std::vector<VXFloatRange> added; std::vector<VXFloatRange> result; };
    // Pairs are location and length. In the fourth row, 3 to 22 reaches all three earlier ranges
    // and leaves 0 to 25; in the fifth, 6 to 26 joins 5-8 and 10-15 into 5 to 26, length 21.
    const Case cases[] = {
        {{{0, 10}, {10, 5}}, {{0, 15}}},
        {{{0, 10}, {20, 5}}, {{0, 10}, {20, 5}}},
        {{{20, 5}, {0, 10}}, {{0, 10}, {20, 5}}},
        {{{0, 5}, {10, 5}, {20, 5}, {3, 19}}, {{0, 25}}},
        {{{10, 5}, {5, 3}, {6, 20}}, {{5, 21}}},
        {{{10, 5}, {11, 2}}, {{10, 5}}},
    };
    for (const Case& c : cases) {
        auto a = VXFloatRangeArray::create();
        for (VXFloatRange r : c.added)
            a->addRange(r);
        ASSERT_EQ(a->ranges().size(), c.result.size());
        for (size_t i = 0; i < c.result.size(); ++i)
            EXPECT_TRUE(VXFloatRangesEqual(a->ranges()[i], c.result[i])) << i;
    }

    auto a = VXFloatRangeArray::create();
    a->addRange({10, 10});
    a->addRange({30, 5});
    uint64_t count = 0;
    const VXFloatRange* gaps = a->inverseRangesArrayMinimumGapWidth(&count, 5, 50);
    ASSERT_EQ(count, 3u);
    EXPECT_TRUE(VXFloatRangesEqual(gaps[0], {0, 10}));
    EXPECT_TRUE(VXFloatRangesEqual(gaps[1], {20, 10}));
    EXPECT_TRUE(VXFloatRangesEqual(gaps[2], {35, 15}));
    // The gaps are 10, 10 and 15 wide. A gap has to be wider than the minimum, so at 10 both gaps
    // of exactly 10 drop out.
    gaps = a->inverseRangesArrayMinimumGapWidth(&count, 10, 50);
    ASSERT_EQ(count, 1u);
    EXPECT_TRUE(VXFloatRangesEqual(gaps[0], {35, 15}));
    a->clear();
    a->inverseRangesArrayMinimumGapWidth(&count, 0, 50);
    EXPECT_EQ(count, 1u);
}
