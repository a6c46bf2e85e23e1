#include "controls/popovers/VXPopoverFrameView.h"
#include "controls/popovers/VXPopoverGeometry.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;
using pf::Rect;

namespace {
const Rect Screen = makeRect(0, 0, 1000, 800);
}

TEST(PopoverGeometry, ThePreferredSideWithRoomOrElseTheRoomiest)
{
    struct Case {
        const char* what;
        int preferred;
        Rect anchor;
        double width, height;
        Rect expected;
    };
    const Case cases[] = {
        {"room above: kept", 1, makeRect(450, 300, 100, 20), 200, 100, makeRect(400, 330, 200, 100)},
        {"below", 2, makeRect(450, 300, 100, 20), 200, 100, makeRect(400, 190, 200, 100)},
        {"left", 3, makeRect(450, 300, 100, 20), 200, 100, makeRect(240, 260, 200, 100)},
        {"right", 4, makeRect(450, 300, 100, 20), 200, 100, makeRect(560, 260, 200, 100)},
        // 80 points below for 110 needed; above, 700 for 110: the top wins.
        {"no room below", 2, makeRect(450, 80, 100, 20), 200, 100, makeRect(400, 110, 200, 100)},
        // Near the right edge, placed above and pushed left into the screen.
        {"pushed in", 1, makeRect(950, 300, 40, 20), 200, 100, makeRect(800, 330, 200, 100)},
        // Wider and taller than the screen: flush with its right and top.
        {"larger than the screen", 1, makeRect(450, 300, 100, 20), 1200, 900, makeRect(-200, -100, 1200, 900)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXBestPopoverRectForContentSize(c.preferred, c.width, c.height, 10, Screen, c.anchor), c.expected)
            << c.what;
}

TEST(PopoverGeometry, EqualRatiosGoToTheLowerSideAndThePreferredWinsATie)
{
    // The anchor fills the screen's height but for 40 points above and
    // below; left and right have none. Sides 1 and 2 tie, below 1.
    const Rect anchor = makeRect(0, 40, 1000, 720);
    Rect above = VXBestPopoverRectForContentSize(3, 100, 100, 10, Screen, anchor);
    EXPECT_EQ(above.origin.y, 700);   // side 1, pushed down into the screen
    Rect below = VXBestPopoverRectForContentSize(2, 100, 100, 10, Screen, anchor);
    EXPECT_EQ(below.origin.y, 0);     // the preferred side keeps a tie
}

TEST(PopoverGeometry, TheRotatingPopoverTurnsOnTheOtherKindOfSide)
{
    // No room above or below the anchor, room to its right.
    const Rect anchor = makeRect(100, 0, 100, 800);
    Rect r = VXBestPopoverRect(1, 300, 29, 5, Screen, anchor);
    EXPECT_EQ(r.size.width, 29);
    EXPECT_EQ(r.size.height, 300);
    EXPECT_EQ(r.origin.x, 205);
    EXPECT_TRUE(VXPopoverPositionIsHorizontal(4));
    EXPECT_FALSE(VXPopoverPositionIsHorizontal(1));
    EXPECT_FALSE(VXPopoverPositionIsHorizontal(7));
}

TEST(PopoverGeometry, TheArrowPointsAtTheAnchorOrIsLeftOut)
{
    struct Case {
        const char* what;
        Rect popover, anchor;
        int edge;
        double position;
    };
    const Case cases[] = {
        {"anchor to the right", makeRect(0, 0, 100, 100), makeRect(120, 40, 20, 20), 4, 50},
        {"anchor to the left", makeRect(200, 0, 100, 100), makeRect(150, 20, 20, 20), 3, 70},
        {"anchor above", makeRect(0, 0, 100, 100), makeRect(10, 120, 20, 20), 1, 80},
        {"anchor below", makeRect(0, 200, 100, 100), makeRect(60, 150, 20, 20), 2, 70},
        // The anchor's centre sits so near the corner that the clamped
        // position falls outside the anchor.
        {"centre near a corner", makeRect(0, 0, 100, 100), makeRect(120, -18, 20, 20), 4, -1},
        {"overlapping", makeRect(0, 0, 100, 100), makeRect(50, 50, 100, 100), 1, -1},
        // A side shorter than twice the margin: size − margin, outside the anchor.
        {"popover 15 high", makeRect(0, 0, 100, 15), makeRect(120, -50, 20, 50), 4, -1},
    };
    for (const Case& c : cases) {
        VXPopoverArrow arrow = VXPopoverArrowPlacement(10, c.popover, c.anchor);
        EXPECT_EQ(arrow.edge, c.edge) << c.what;
        EXPECT_EQ(arrow.position, c.position) << c.what;
    }
    // The clamp itself for the short popover: its position would be 5.
    VXPopoverArrow beside = VXPopoverArrowPlacement(10, makeRect(0, 0, 100, 15), makeRect(120, 0, 20, 15));
    EXPECT_EQ(beside.position, 5);
}

TEST(PopoverGeometry, TheFramePathCarriesItsArrowOnlyWithRoomBesideTheCorners)
{
    using Kind = pf::BezierPath::Kind;
    const Rect frame = makeRect(10, 10, 200, 100);
    pf::BezierPath plain = VXPopoverFramePath(2, 14, 10, 10, frame);
    EXPECT_EQ(plain.elements().size(), 9u);   // move, four edges, four corners
    EXPECT_EQ(plain.elements().front().point, pf::makePoint(20, 10));
    EXPECT_EQ(plain.elements().back().point, pf::makePoint(20, 10));   // open at its start
    EXPECT_NE(plain.elements().back().kind, Kind::Close);

    // At 15 on the bottom edge the bump's base starts at the frame's left edge.
    pf::BezierPath bottom = VXPopoverFramePath(2, 15, 10, 10, frame);
    ASSERT_EQ(bottom.elements().size(), 13u);
    EXPECT_EQ(bottom.elements()[1].kind, Kind::Line);
    EXPECT_EQ(bottom.elements()[1].point, pf::makePoint(10, 10));
    EXPECT_EQ(bottom.elements()[2].point, pf::makePoint(20, 5));       // half the height out, downwards
    EXPECT_EQ(bottom.elements()[3].control1, pf::makePoint(25, 0));    // the tip's control points
    EXPECT_EQ(bottom.elements()[3].point, pf::makePoint(30, 5));
    EXPECT_EQ(bottom.elements()[4].point, pf::makePoint(40, 10));

    // On the top edge positions run from the right end, the bump upwards.
    pf::BezierPath top = VXPopoverFramePath(1, 50, 10, 10, frame);
    bool found = false;
    for (const auto& e : top.elements())
        if (e.kind == Kind::Curve && e.control1 == pf::makePoint(160, 120))
            found = true;
    EXPECT_TRUE(found);
    // The last position with room on a 100-point side is 85.
    EXPECT_EQ(VXPopoverFramePath(4, 85, 10, 10, frame).elements().size(), 13u);
    EXPECT_EQ(VXPopoverFramePath(4, 86, 10, 10, frame).elements().size(), 9u);
}

TEST(PopoverFrameView, HoldsItsContentWithinTheMargins)
{
    uitest::application();
    auto content = std::make_unique<pf::ui::View>(makeRect(0, 0, 200, 100));
    auto frame = VXPopoverFrameView::initWithContentView(std::move(content));
    EXPECT_EQ(frame->frame(), makeRect(0, 0, 220, 120));
    EXPECT_EQ(frame->contentView()->frame(), makeRect(10, 10, 200, 100));

    // Drawn: inside the outline the background, outside it nothing.
    frame->setArrowEdge(2);
    frame->setArrowPosition(50);
    frame->setBackgroundColor(VXFColorMakeSRGB8Bit(255, 0, 0, 255));
    auto image = frame->drawIntoImage();
    ASSERT_NE(image, nullptr);
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Points of the frame (y growing upwards) to the alpha of their pixel.
    auto alphaAt = [&](int x, int y) { return data[(119 - y) * stride + x * 4 + 3]; };
    auto redAt = [&](int x, int y) { return data[(119 - y) * stride + x * 4 + 2]; };
    EXPECT_EQ(alphaAt(110, 60), 255);
    EXPECT_EQ(redAt(110, 60), 255);
    EXPECT_EQ(alphaAt(60, 7), 255);    // the arrow's bump below the bottom edge at 50
    EXPECT_EQ(alphaAt(100, 7), 0);     // no bump elsewhere
    EXPECT_EQ(alphaAt(10, 10), 0);     // outside the rounded corner
    EXPECT_EQ(alphaAt(2, 60), 0);      // the margin stays clear
}
