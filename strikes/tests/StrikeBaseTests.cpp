/*
 * Checks what a strike does by itself, before a subclass adds layout: which ranges and points it
 * claims, how moving it shifts its origin, and what its unimplemented operations answer. The
 * strikes are made from a logical range alone, and a small subclass lets a test set the size.
 */
#include "strikes/base/VXStrike.h"

#include "foundation/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Reaches the bounds through mutableBounds, so the point test can have a size without laying
// anything out.
struct BareStrike : VXStrike {
    using VXStrike::VXStrike;
    void setSize(double w, double h) { mutableBounds().size = {w, h}; }
};

TEST(StrikeBase, EmptyRangeAtBoundaryBelongsToTheSideItsEdgeFaces)
{
    BareStrike strike(pf::makeRange(10, 5));
    struct Case {
        uint64_t at;
        bool leading;
        bool relevant;
    };
    // The strike holds 10 to 14. At 10 a leading edge faces character 10, which is inside, and a
    // trailing edge faces 9, which is not; at 15 the sides swap.
    for (const Case& c : {Case{10, true, true}, Case{10, false, false}, Case{15, true, false},
                          Case{15, false, true}, Case{12, true, true}, Case{12, false, true},
                          Case{9, true, false}, Case{16, false, false}}) {
        EXPECT_EQ(strike.rangeRelevantToStrike(pf::makeRange(c.at, 0), c.leading), c.relevant)
            << c.at << (c.leading ? " leading" : " trailing");
    }
    // Non-empty ranges: overlap only, whatever the edge.
    EXPECT_TRUE(strike.rangeRelevantToStrike(pf::makeRange(14, 3), false));
    EXPECT_FALSE(strike.rangeRelevantToStrike(pf::makeRange(15, 3), false));
    // Characters 7 to 9 touch the strike's start without overlapping it.
    EXPECT_FALSE(strike.rangeRelevantToStrike(pf::makeRange(7, 3), true));
    EXPECT_TRUE(strike.offsetInStrike(14));
    EXPECT_FALSE(strike.offsetInStrike(15));
}

TEST(StrikeBase, PointsOnTheRightAndTopEdgesAreOutside)
{
    BareStrike strike(pf::makeRange(0, 1));
    strike.setSize(20, 10);
    strike.translateTo(5, 5);
    EXPECT_TRUE(strike.pointInStrike({5, 5}));
    // At (5, 5) with size 20 by 10 the strike spans 5 to 25 across and 5 to 15 up, far edges
    // excluded.
    EXPECT_TRUE(strike.pointInStrike({24.99, 14.99}));
    EXPECT_FALSE(strike.pointInStrike({25, 10}));
    EXPECT_FALSE(strike.pointInStrike({10, 15}));
    EXPECT_FALSE(strike.pointInStrike({4.99, 10}));
    strike.translate(1, -1);
    EXPECT_EQ(strike.origin(), (pf::Point{6, 4}));
    EXPECT_EQ(strike.getCharacterEdgePosition(VXCharacterEdgeMake(0, true)), (pf::Point{6, 4}));
}

TEST(StrikeBase, AbstractOperationsLogAndAnswerNeutralValues)
{
    LogCapture log;
    BareStrike strike(pf::makeRange(3, 4));
    const VXCharacterEdge edge = strike.hitTestStrike({1, 1}, true);
    // All bits set stands for no offset, since 0 would be a real one.
    EXPECT_EQ(edge.offset, ~uint64_t(0));
    EXPECT_FALSE(edge.leadingEdge);
    EXPECT_EQ(strike.strikeAtOffset(3), nullptr);
    EXPECT_EQ(strike.lineIndexForOffset(3), VXStrikeNotFound);
    EXPECT_FALSE(strike.getSelectionRegion(pf::makeRange(3, 1), true, false).has_value());
    const QStringList lines = log.lines();
    // Three lines for four calls: getSelectionRegion answers empty without logging. ASSERT also
    // guards the indexing below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "(E) -[VXStrike hitTestStrike:adjustForClick:] not implemented");
    EXPECT_EQ(lines[1], "(E) -[VXStrike strikeAtOffset:] not implemented");
    EXPECT_EQ(lines[2], "(E) -[VXStrike lineIndexForOffset:] not implemented");
}

} // namespace
