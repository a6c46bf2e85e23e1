// The damage log: recording, cosmetic changes, translation of later edits
// back to the text before the first, and the folded record.

#include "text/editing/VXTextDemage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The record a case expects from getDemage(). start and end are places in the text as it was
// before the first recorded edit, and delta is the sum of the length changes, so in the current
// text the touched stretch ends at end + delta.
struct Folded {
    uint64_t start, end;
    int64_t delta;
    bool cosmetic;
};

TEST(TextDemage, RecordingsFoldToOneRecord)
{
    struct Case {
        const char* what;
        std::function<void(VXTextDemage&)> record;
        Folded expected;
    };
    const Case cases[] = {
        {"nothing", [](VXTextDemage&) {}, {0, 0, 0, false}},
        {"one cosmetic range", [](VXTextDemage& d) { d.cosmeticChangeInRange(pf::makeRange(3, 4)); }, {3, 7, 0, true}},
        {"the same cosmetic range twice",
         [](VXTextDemage& d) {
             d.cosmeticChangeInRange(pf::makeRange(3, 4));
             d.cosmeticChangeInRange(pf::makeRange(3, 4));
         },
         {3, 7, 0, true}},
        {"two cosmetic ranges become changes",
         [](VXTextDemage& d) {
             d.cosmeticChangeInRange(pf::makeRange(3, 4));
             // Repeating one range leaves the record cosmetic, but a second, different range does
             // not: the fold covers both and the gap between them, [3, 12), as a real change with
             // delta 0.
             d.cosmeticChangeInRange(pf::makeRange(10, 2));
         },
         {3, 12, 0, false}},
        {"cosmetic after an insertion",
         [](VXTextDemage& d) {
             d.insertInRangeDelta(pf::makeRange(10, 0), 5);
             // This range is given in the text after the insertion. Moved back by 5, [30, 32)
             // becomes [25, 27), which is why the fold ends at 27 and not at 32.
             d.cosmeticChangeInRange(pf::makeRange(30, 2));
         },
         {10, 27, 5, false}},
        {"insertion after a cosmetic change keeps the cosmetic range",
         [](VXTextDemage& d) {
             d.cosmeticChangeInRange(pf::makeRange(20, 2));
             // The insertion lies before the cosmetic range, which was recorded first and so is
             // already in original places. Its end, 22, must not be shifted by the 5.
             d.insertInRangeDelta(pf::makeRange(10, 0), 5);
         },
         {10, 22, 5, false}},
        {"a change inside an insertion",
         [](VXTextDemage& d) {
             d.insertInRangeDelta(pf::makeRange(10, 0), 5);
             // [12, 14) lies wholly in inserted text, which has no place of its own in the
             // original. Both ends collapse to 10, so the fold stays empty there.
             d.changeInRange(pf::makeRange(12, 2));
         },
         {10, 10, 5, false}},
        {"a removal after an insertion",
         [](VXTextDemage& d) {
             d.insertInRangeDelta(pf::makeRange(10, 0), 5);
             // Moved back by the earlier 5, [20, 23) becomes [15, 18). The deltas add up: 5 - 3 =
             // 2.
             d.removeInRangeDelta(pf::makeRange(20, 3), -3);
         },
         {10, 18, 2, false}},
        {"a removal before an earlier edit",
         [](VXTextDemage& d) {
             d.changeInRange(pf::makeRange(50, 4));
             d.removeInRangeDelta(pf::makeRange(5, 10), -10);
         },
         {5, 54, -10, false}},
        {"a cosmetic record on a clear log",
         [](VXTextDemage& d) { d.addDemage(VXTextModelDemageMake(2, 6, 0, true)); }, {2, 6, 0, true}},
        {"records of all signs",
         [](VXTextDemage& d) {
             d.addDemage(VXTextModelDemageMake(2, 6, 3, false));
             // With start, end and delta given directly, the fold takes the smallest start, the
             // largest end and the summed delta: 3 - 1 = 2.
             d.addDemage(VXTextModelDemageMake(0, 1, -1, false));
         },
         {0, 6, 2, false}},
    };
    for (const Case& c : cases) {
        // A new log for each case, since records add up and would leak into the next one.
        VXTextDemage demage;
        c.record(demage);
        const VXTextModelDemage d = demage.getDemage();
        EXPECT_TRUE(d.start == c.expected.start && d.end == c.expected.end && d.delta == c.expected.delta
                    && d.isCosmetic == c.expected.cosmetic)
            << c.what << ": (" << d.start << ", " << d.end << ", " << d.delta << ", " << d.isCosmetic << ")";
    }
}

TEST(TextDemage, ClearingAndTranslation)
{
    VXTextDemage demage;
    EXPECT_TRUE(demage.isClear());
    demage.cosmeticChangeInRange(pf::makeRange(0, 1));
    EXPECT_FALSE(demage.isClear());
    demage.clear();
    EXPECT_TRUE(demage.isClear());

    demage.insertInRangeDelta(pf::makeRange(10, 2), 5);   // [10, 12) became [10, 17)
    uint64_t start = 15, end = 40;
    // Level 1 means the places are read in the text after the first edit. Both are rewritten in
    // place, so they have to be set again before the next call.
    demage.translateStartEndFromLevel(&start, &end, 1);
    EXPECT_EQ(start, 10u);   // inside the edit's result: its start
    EXPECT_EQ(end, 35u);     // after it: moved back by its delta
    start = 5;
    end = 12;
    // Level 0 is the text before any edit, so nothing is translated, although 12 lies within the
    // stretch the edit produced.
    demage.translateStartEndFromLevel(&start, &end, 0);
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 12u);
}

} // namespace
