// The table edge selector: where its lines stand, which clicks hit them, the
// set of chosen borders as lines are offered and clicked, and the colours it
// draws them in.

#include "palettes/tables/VXTableEdgeSelector.h"

#include "controls/colors/VXInterfaceColors.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Events.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <array>

namespace {

using Border = VXTableEdgeSelector::Border;

class Target : public VXTableEdgeSelectorTarget {
public:
    void border_edgeSelector(VXTableEdgeSelector&) override { ++told; }
    int told = 0;
};

class TableEdgeSelector : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        selector_.setTarget(&target_);
    }
    void click(double x, double y, bool option = false)
    {
        pf::ui::MouseEvent event;
        event.location = pf::makePoint(x, y);
        event.modifiers = option ? pf::ui::ModifierOption : 0;
        selector_.mouseDown(event);
    }

    VXTableEdgeSelector selector_{pf::makeRect(0, 0, 60, 60)};
    Target target_;
};

// The pixel at (x, y), y counted upwards as drawn, as 0xAARRGGBB.
uint32_t pixelAt(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + (h - 1 - y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// What a square filled in the interface colour of the role looks like.
uint32_t swatch(int32_t role)
{
    auto image = pf::GraphicsContext::createImage(4, 4);
    VXFColorSetFillIn(image.get(), VXFColor_InterfaceColor(role, 0));
    image->fillRect(pf::makeRect(0, 0, 4, 4));
    return pixelAt(*image, 1, 1);
}

} // namespace

TEST_F(TableEdgeSelector, TheLinesStandInTheSquareSixPointsInsideTheView)
{
    const struct {
        VXSelectorEdge& edge;
        pf::Point start, end;
    } expected[] = {
        {selector_.top(), {6, 54}, {54, 54}},           {selector_.bottom(), {6, 6}, {54, 6}},
        {selector_.left(), {6, 6}, {6, 54}},            {selector_.right(), {54, 6}, {54, 54}},
        {selector_.horizontal(), {6, 30}, {54, 30}},    {selector_.vertical(), {30, 6}, {30, 54}},
        {selector_.diagonalLTR(), {6, 6}, {54, 54}},    {selector_.diagonalRTL(), {6, 54}, {54, 6}},
    };
    for (const auto& line : expected) {
        EXPECT_EQ(line.edge.start(), line.start);
        EXPECT_EQ(line.edge.end(), line.end);
    }
    // An odd size rounds the inner lines half away from zero; resizing
    // leaves the lines where they were placed.
    VXTableEdgeSelector odd(pf::makeRect(0, 0, 61, 61));
    EXPECT_EQ(odd.horizontal().start().y, 31);
    EXPECT_EQ(odd.vertical().start().x, 31);
    odd.setFrame(pf::makeRect(0, 0, 100, 100));
    EXPECT_EQ(odd.right().start().x, 55);
}

TEST_F(TableEdgeSelector, AClickHitsWithinThreePointsOfALineAndFivePercentPastItsEnds)
{
    // The bottom line runs from (6, 6) to (54, 6): 48 points, 5 % is 2.4.
    const struct {
        pf::Point point;
        bool hits;
    } cases[] = {
        {{30, 9}, true}, {{30, 3}, true}, {{30, 9.1}, false}, {{30, 2.9}, false},
        {{56.4, 6}, true}, {{3.6, 6}, true}, {{56.6, 6}, false}, {{3.4, 6}, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(selector_.bottom().hitTest(test.point), test.hits) << test.point.x << ", " << test.point.y;
    selector_.bottom().setVisibleAutoselect(false, false);
    EXPECT_FALSE(selector_.bottom().hitTest({30, 6}));
}

TEST_F(TableEdgeSelector, OfferingLinesSelectsTheNewOnesButTheDiagonalsAndKeepsTheRest)
{
    EXPECT_EQ(selector_.selectedBordersSet(), 255u);
    selector_.hideAll();
    EXPECT_EQ(selector_.selectedBordersSet(), 0u);
    selector_.setVisbleHorizontalVertical(false, false);
    EXPECT_EQ(selector_.selectedBordersSet(), 15u);
    selector_.hideAll();
    selector_.setVisbleHorizontalVertical(true, true);
    EXPECT_EQ(selector_.selectedBordersSet(), 63u);

    // A line the person turned off stays off while it is offered again.
    selector_.hideAll();
    selector_.setVisbleHorizontalVertical(true, false);
    click(40, 30);
    EXPECT_EQ(selector_.selectedBordersSet(), 15u);
    selector_.setVisbleHorizontalVertical(true, false);
    EXPECT_EQ(selector_.selectedBordersSet(), 15u);
    EXPECT_EQ(target_.told, 1);
}

TEST_F(TableEdgeSelector, ClicksToggleEveryLineTheyHitAndOptionKeepsOnlyThose)
{
    // The top-left corner lies on the top, the left and the right-to-left
    // diagonal's start.
    click(6, 54);
    EXPECT_EQ(selector_.selectedBordersSet(), 255u & ~uint64_t(Border::Top | Border::Left | Border::DiagonalRTL));
    EXPECT_EQ(target_.told, 1);
    click(6, 54);
    EXPECT_EQ(selector_.selectedBordersSet(), 255u);

    // A click on nothing changes nothing and tells nothing, with or
    // without the Option key.
    click(14, 38);
    click(14, 38, true);
    EXPECT_EQ(target_.told, 2);

    click(54, 40, true);
    EXPECT_EQ(selector_.selectedBordersSet(), uint64_t(Border::Right));
    EXPECT_EQ(target_.told, 3);
    click(54, 40, true);
    EXPECT_EQ(target_.told, 3) << "the same choice again changes nothing";

    // A disabled selector still takes clicks.
    selector_.setEnabled(false);
    click(20, 6);
    EXPECT_EQ(selector_.selectedBordersSet(), uint64_t(Border::Right | Border::Bottom));
}

TEST_F(TableEdgeSelector, SelectedLinesAreDrawnOverTheOthersAndADisabledSelectorDrawsAllInOneColour)
{
    const uint32_t selected = swatch(18), unselected = swatch(19);
    ASSERT_NE(selected, unselected);
    selector_.hideAll();
    selector_.setVisbleHorizontalVertical(true, true);
    click(30, 40); // the vertical line off
    auto image = pf::GraphicsContext::createImage(60, 60);
    selector_.drawRect(*image, selector_.bounds());
    EXPECT_EQ(pixelAt(*image, 20, 54), selected) << "the top";
    EXPECT_EQ(pixelAt(*image, 30, 45), unselected) << "the vertical line, turned off";
    EXPECT_EQ(pixelAt(*image, 30, 30), selected) << "the horizontal line lies over it";
    EXPECT_EQ(pixelAt(*image, 20, 20), 0u) << "a hidden diagonal is not drawn";

    selector_.setEnabled(false);
    auto disabled = pf::GraphicsContext::createImage(60, 60);
    selector_.drawRect(*disabled, selector_.bounds());
    for (const pf::Point point : {pf::Point{20, 54}, pf::Point{30, 45}, pf::Point{20, 20}})
        EXPECT_EQ(pixelAt(*disabled, int(point.x), int(point.y)), unselected) << point.x << ", " << point.y;
}
