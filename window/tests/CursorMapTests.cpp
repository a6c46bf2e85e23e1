// The pointer zones of a view: the smallest zone under the mouse wins, the
// map pushes once and pops once, and a view drops its map with its
// subviews'.

#include "window/controls/VXCursorMap.h"

#include "pf/ui/CursorStack.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

using pf::makeRect;
using pf::ui::Cursor;
using pf::ui::CursorStack;

// Feeds rectangles and points straight to a cursor map, with no window or real mouse, and reads
// the result from the map and from the cursor stack. The stack is reached through static calls and
// outlives any one map, so depths are compared with the depth at the test's start and not with
// zero. The last test uses no map at all: it counts how often a tree of views is told to drop
// theirs.
TEST(CursorMap, StorageGrowsInChunksOfSixteen)
{
    uitest::application();
    VXCursorMap map;
    EXPECT_EQ(map.physicalSize(), 16u);
    // Sixteen zones fill the first chunk exactly; the seventeenth is the first to need another,
    // giving 16 + 16 = 32.
    for (int i = 0; i < 17; ++i)
        map.addRectCursorType(makeRect(i, 0, 1, 1), VXCursorTypeIBeam);
    EXPECT_EQ(map.logicalSize(), 17u);
    EXPECT_EQ(map.physicalSize(), 32u);
}

TEST(CursorMap, TheSmallestZoneUnderTheMouseWinsAndZeroAreaZonesNever)
{
    uitest::application();
    VXCursorMap map;
    map.addRectCursorType(makeRect(0, 0, 400, 600), VXCursorTypeIBeam);           // a text column
    map.addRectCursorType(makeRect(50, 50, 60, 12), VXCursorTypePointingHand);    // a link in it
    map.addRectCursorType(makeRect(50, 50, 60, 12), VXCursorTypeArrow);           // as large: the earlier wins
    // With an area of 0 this would beat every other zone if it counted. The point (200, 100) lies
    // on it and must still get the column's I-beam.
    map.addRectCursorType(makeRect(200, 0, 0, 600), VXCursorTypeHorizontalResize); // no width
    map.addRectCursorType(makeRect(300, 300, 6, 6), VXCursorTypeResizeTopLeftBottomRight);
    struct Case {
        pf::Point point;
        int32_t type;
    };
    // At (55, 55) the column has 400 x 600 = 240000 and the link 60 x 12 = 720, so the link wins.
    // (500, 10) is right of the column's edge at 400, in no zone, and gives -1.
    for (const Case& c : {Case{{10, 10}, VXCursorTypeIBeam}, Case{{55, 55}, VXCursorTypePointingHand},
                          Case{{200, 100}, VXCursorTypeIBeam}, Case{{302, 302}, VXCursorTypeResizeTopLeftBottomRight},
                          Case{{500, 10}, -1}})
        EXPECT_EQ(map.cursorTypeAtPoint(c.point), c.type) << c.point.x << "," << c.point.y;
}

TEST(CursorMap, PushesOnceMovesTheTopAndPopsOnceWhenTheMouseLeaves)
{
    uitest::application();
    // Whatever is already on the stack belongs to others, and the map must leave it there.
    const size_t base = CursorStack::depth();
    {
        // The inner block ends the map's life before the last check, so its destructor is tested
        // too.
        VXCursorMap map;
        map.addRectCursorType(makeRect(0, 0, 400, 600), VXCursorTypeIBeam);
        map.addRectCursorType(makeRect(50, 50, 60, 12), VXCursorTypePointingHand);
        map.updateCursorForPoint({10, 10});
        EXPECT_EQ(CursorStack::depth(), base + 1);
        EXPECT_EQ(CursorStack::top(), Cursor::IBeam);
        map.updateCursorForPoint({55, 55});
        EXPECT_EQ(CursorStack::depth(), base + 1) << "onto the link: the top changes, nothing more is pushed";
        EXPECT_EQ(CursorStack::top(), Cursor::PointingHand);
        map.updateCursorForPoint({10, 10});
        EXPECT_EQ(CursorStack::top(), Cursor::IBeam) << "off the link, back to the column without a pop";
        EXPECT_EQ(CursorStack::depth(), base + 1);
        map.updateCursorForPoint({900, 900});
        EXPECT_EQ(CursorStack::depth(), base);
        EXPECT_FALSE(map.didPush());
        // The map has already popped its entry, so another pop here would take one that is not its
        // own.
        map.resetCursor();
        EXPECT_EQ(CursorStack::depth(), base) << "a second reset pops nothing";
        map.updateCursorForPoint({900, 900});
        EXPECT_EQ(CursorStack::depth(), base);

        // Left pushed on purpose, so that the destructor has something to pop.
        map.updateCursorForPoint({55, 55});
        EXPECT_EQ(CursorStack::depth(), base + 1);
    }
    EXPECT_EQ(CursorStack::depth(), base) << "a map released while its pointer is pushed pops it";
}

TEST(CursorMap, AViewDropsItsMapWithEverySubviewsMap)
{
    uitest::application();
    struct MapView : pf::ui::View {
        using View::View;
        void invalidateCursorMap() override { ++dropped; }
        int dropped = 0;
    };
    MapView root(makeRect(0, 0, 100, 100));
    auto* child = static_cast<MapView*>(root.addSubview(std::make_unique<MapView>(makeRect(0, 0, 50, 50))));
    // A plain view without a counter stands between root and grandchild: the walk must go on
    // through views that do not override the call.
    auto* plain = root.addSubview(std::make_unique<pf::ui::View>(makeRect(50, 50, 50, 50)));
    auto* grandchild = static_cast<MapView*>(plain->addSubview(std::make_unique<MapView>(makeRect(0, 0, 10, 10))));
    root.recursivelyInvalidateCursorMap();
    EXPECT_EQ(root.dropped, 1);
    EXPECT_EQ(child->dropped, 1);
    EXPECT_EQ(grandchild->dropped, 1);
    // Starting at the child reaches only downwards, so root stays at 1 while the child goes to 2.
    child->recursivelyInvalidateCursorMap();
    EXPECT_EQ(root.dropped, 1);
    EXPECT_EQ(child->dropped, 2);
}
