// The attribute selectors: where their parts stand (and swap sides in a
// right-to-left layout), how clicks change the mask and tell the action
// once, the model keys they report, and the colours they draw parts in.

#include "palettes/selectors/VXCornerRadiusCornerSelector.h"
#include "palettes/selectors/VXOuterPaddingEdgeSelector.h"
#include "palettes/selectors/VXTableStyleBorderTypeSelector.h"

#include "controls/colors/VXInterfaceColors.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QWidget>

#include <cairo.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Corner = VXCornerRadiusCornerSelector::Corner;
using Edge = VXOuterPaddingEdgeSelector::Edge;
using BorderType = VXTableStyleBorderTypeSelector::BorderType;

// Counts the action's calls and records the mask each one saw.
struct Told {
    // The action keeps a pointer to this object, so it must stay in place and alive for as long as
    // the selector may be clicked.
    void attach(VXAttributeSelector& selector)
    {
        selector.setAction([this](VXAttributeSelector& sender) { masks.push_back(sender.attributeMask()); });
    }
    // One entry a call, in order, so comparing the whole list checks the number of calls, their
    // order and the state at each.
    std::vector<uint64_t> masks;
};

// Hands the press straight to the selector, with no window or event loop; the selectors in these
// tests stand at the origin. Option is passed as a modifier flag.
void clickSelector(VXAttributeSelector& selector, double x, double y, bool option = false)
{
    pf::ui::MouseEvent event;
    event.location = pf::makePoint(x, y);
    event.modifiers = option ? uint32_t(pf::ui::ModifierOption) : 0u;
    selector.mouseDown(event);
}

// The pixel at (x, y), y counted upwards as drawn, as 0xAARRGGBB.
uint32_t selectorPixel(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may hold back drawing; the flush makes the bytes read below current.
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Image rows are stored from the top down, so y is turned round: in an image 25 high, y = 5 is
    // row 19. The stride is in bytes, which is why the row is a byte pointer until the pixel is
    // read.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + (h - 1 - y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// What a square filled in the interface colour looks like.
uint32_t colorSwatch(int32_t role, uint32_t flags = 0)
{
    // Going through the same colour and image code as the selectors gives expected values with the
    // same conversion and rounding, so the tests need no fixed colour numbers.
    auto image = pf::GraphicsContext::createImage(4, 4);
    VXFColorSetFillIn(image.get(), VXFColor_InterfaceColor(role, flags));
    image->fillRect(pf::makeRect(0, 0, 4, 4));
    return selectorPixel(*image, 1, 1);
}

// Draws into a fresh image of one pixel a point, so view coordinates serve as pixel coordinates,
// and a pixel nobody painted reads as 0.
std::unique_ptr<pf::GraphicsContext> drawnSelector(VXAttributeSelector& selector)
{
    const pf::Rect b = selector.bounds();
    auto image = pf::GraphicsContext::createImage(int(b.size.width), int(b.size.height));
    selector.drawRect(*image, b);
    return image;
}

class AttributeSelector : public testing::Test {
protected:
    // Qt needs its application object before any widget is made, so it is set up ahead of the
    // selectors.
    void SetUp() override { uitest::application(); }
};

} // namespace

// Expects 16-point squares pushed into the corners: in 50 by 40 the far ones start at 50 - 16 = 34
// and 40 - 16 = 24. Right to left swaps the x positions and keeps the y positions. Mask 3 joins
// the two top corners, names no single square and gives an empty rect.
TEST_F(AttributeSelector, CornerSquaresStandInTheCornersAndSwapLeadingAndTrailingRightToLeft)
{
    VXCornerRadiusCornerSelector selector(pf::makeRect(0, 0, 50, 40));
    const struct {
        uint64_t mask;
        pf::Rect ltr, rtl;
    } cases[] = {
        {Corner::TopLeading, pf::makeRect(0, 24, 16, 16), pf::makeRect(34, 24, 16, 16)},
        {Corner::TopTrailing, pf::makeRect(34, 24, 16, 16), pf::makeRect(0, 24, 16, 16)},
        {Corner::BottomLeading, pf::makeRect(0, 0, 16, 16), pf::makeRect(34, 0, 16, 16)},
        {Corner::BottomTrailing, pf::makeRect(34, 0, 16, 16), pf::makeRect(0, 0, 16, 16)},
        {3, pf::makeRect(0, 0, 0, 0), pf::makeRect(0, 0, 0, 0)},
    };
    for (const auto& test : cases) {
        selector.setIsRTL(false);
        EXPECT_EQ(selector.attributeElementRectForAttributeMask(test.mask), test.ltr) << test.mask;
        selector.setIsRTL(true);
        EXPECT_EQ(selector.attributeElementRectForAttributeMask(test.mask), test.rtl) << test.mask;
    }
    // The loop leaves the selector right to left, so the bottom right point is the leading corner.
    // The second point lies between the squares and hits none.
    EXPECT_EQ(selector.hitTestAttributeMask({40, 5}), uint64_t(Corner::BottomLeading));
    EXPECT_EQ(selector.hitTestAttributeMask({25, 20}), 0u);
}

// The corner bits show in the numbers: top leading 1, top trailing 2, bottom leading 4, bottom
// trailing 8, together 15. A plain click flips one bit, and an Option-click leaves that bit alone.
TEST_F(AttributeSelector, AClickTogglesItsPartOptionSelectsItAloneAndEachChangeIsToldOnce)
{
    VXCornerRadiusCornerSelector selector(pf::makeRect(0, 0, 50, 40));
    Told told;
    told.attach(selector);
    selector.reset();
    EXPECT_EQ(selector.attributeMask(), 15u);

    clickSelector(selector, 4, 36); // the top-left square
    EXPECT_EQ(selector.attributeMask(), 14u);
    clickSelector(selector, 4, 36);
    EXPECT_EQ(selector.attributeMask(), 15u);
    selector.setIsRTL(true);
    // The same point as before now clears bit 2 instead of bit 1, as the layout has turned round:
    // 15 becomes 13.
    clickSelector(selector, 4, 36); // now top trailing
    EXPECT_EQ(selector.attributeMask(), 13u);
    clickSelector(selector, 45, 3, true); // bottom right, right to left: bottom leading
    EXPECT_EQ(selector.attributeMask(), uint64_t(Corner::BottomLeading));
    clickSelector(selector, 45, 3, true);
    EXPECT_EQ(selector.attributeMask(), uint64_t(Corner::BottomLeading)) << "Option-click on the only part keeps it";
    // The last 4 is there twice: an Option-click that leaves the mask as it was is still told.
    EXPECT_EQ(told.masks, (std::vector<uint64_t>{14, 15, 13, 4, 4}));

    // Nothing under the pointer: no change and nothing told.
    clickSelector(selector, 25, 20);
    clickSelector(selector, 25, 20, true);
    EXPECT_EQ(told.masks.size(), 5u);

    // A disabled selector ignores clicks.
    selector.setEnabled(false);
    clickSelector(selector, 4, 36);
    EXPECT_EQ(selector.attributeMask(), uint64_t(Corner::BottomLeading));
    EXPECT_EQ(told.masks.size(), 5u);
}

// No selected part gives an empty optional, not an empty list, so callers have to check before
// they read it.
TEST_F(AttributeSelector, SelectorsReportTheKeysOfTheSelectedPartsInTheirOwnOrderAndNoneForNoPart)
{
    VXCornerRadiusCornerSelector corners(pf::makeRect(0, 0, 50, 40));
    VXOuterPaddingEdgeSelector padding(pf::makeRect(0, 0, 45, 45));
    VXTableStyleBorderTypeSelector borders(pf::makeRect(0, 0, 250, 25));
    for (VXAttributeSelector* selector : std::initializer_list<VXAttributeSelector*>{&corners, &padding, &borders})
        selector->setAttributeMask(0);
    EXPECT_FALSE(corners.effectiveModelKeys());
    EXPECT_FALSE(padding.effectiveModelKeys());
    EXPECT_FALSE(borders.effectiveModelKeys());

    corners.reset();
    // The order is the selector's own, not that of the bits: the bottom corners come before the
    // top ones although their bits are higher.
    EXPECT_EQ(*corners.effectiveModelKeys(),
              QStringList({"corner-radius-bottom-leading", "corner-radius-bottom-trailing", "corner-radius-top-leading",
                           "corner-radius-top-trailing"}));
    corners.setAttributeMask(Corner::TopTrailing | Corner::BottomLeading);
    EXPECT_EQ(*corners.effectiveModelKeys(),
              QStringList({"corner-radius-bottom-leading", "corner-radius-top-trailing"}));

    padding.reset();
    // Eight bits are set after a reset, yet the four edges give just four keys.
    EXPECT_EQ(padding.attributeMask(), 255u);
    EXPECT_EQ(*padding.effectiveModelKeys(), QStringList({"outer-padding-leading", "outer-padding-trailing",
                                                          "outer-padding-top", "outer-padding-bottom"}));

    borders.reset();
    // The reset mask covers the six line types, bits 1 to 32; the diagonals, 64 and 128, are left
    // out.
    EXPECT_EQ(borders.attributeMask(), 63u);
    // Named here in another order than the expected keys: a mask carries no order, so the diagonal
    // still comes last.
    borders.setAttributeMask(BorderType::DescendingDiagonal | BorderType::OuterVertical | BorderType::InnerHorizontal);
    EXPECT_EQ(*borders.effectiveModelKeys(),
              QStringList({"cell-border-outer-vertical", "cell-border-inner-horizontal", "descending-diagonal"}));
}

// Each mark fills the 11 points between square and centre piece (5 to 16, or 29 to 40) and is 5
// points across, from 20 to 25, around the middle at 22.5. Leading and trailing change places
// right to left, top and bottom stay.
TEST_F(AttributeSelector, PaddingMarksSpanTheSpaceBetweenTheSquareAndTheCentrePiece)
{
    // In 45 × 45 the square runs from 5 to 40 and the centre piece from 16
    // to 29.
    VXOuterPaddingEdgeSelector selector(pf::makeRect(0, 0, 45, 45));
    EXPECT_EQ(selector.backgroundRect(), pf::makeRect(5, 5, 35, 35));
    EXPECT_EQ(selector.centerRect(), pf::makeRect(16, 16, 13, 13));
    const struct {
        uint64_t mask;
        pf::Rect ltr, rtl;
    } cases[] = {
        {Edge::Top, pf::makeRect(20, 29, 5, 11), pf::makeRect(20, 29, 5, 11)},
        {Edge::Bottom, pf::makeRect(20, 5, 5, 11), pf::makeRect(20, 5, 5, 11)},
        {Edge::Leading, pf::makeRect(5, 20, 11, 5), pf::makeRect(29, 20, 11, 5)},
        {Edge::Trailing, pf::makeRect(29, 20, 11, 5), pf::makeRect(5, 20, 11, 5)},
    };
    for (const auto& test : cases) {
        selector.setIsRTL(false);
        EXPECT_EQ(selector.attributeElementRectForAttributeMask(test.mask), test.ltr) << test.mask;
        selector.setIsRTL(true);
        EXPECT_EQ(selector.attributeElementRectForAttributeMask(test.mask), test.rtl) << test.mask;
    }
    EXPECT_TRUE(VXOuterPaddingEdgeSelector::attributeElementIsVerticalForMask(Edge::Bottom));
    EXPECT_FALSE(VXOuterPaddingEdgeSelector::attributeElementIsVerticalForMask(Edge::Leading));
}

TEST_F(AttributeSelector, PaddingMarksAreDrawnInTheSelectedOrPlainColourAndDimmedWhenDisabled)
{
    VXOuterPaddingEdgeSelector selector(pf::makeRect(0, 0, 45, 45));
    selector.setAttributeMask(Edge::Top | Edge::Leading);
    const uint32_t selected = colorSwatch(18), plain = colorSwatch(19);
    // Stops the test if the two colours are equal, as the checks below could then not tell a
    // selected mark from a plain one.
    ASSERT_NE(selected, plain);
    // Points on each mark's stem and caps, and on the centre piece's outline.
    const auto image = drawnSelector(selector);
    EXPECT_EQ(selectorPixel(*image, 22, 33), selected) << "top stem";
    EXPECT_EQ(selectorPixel(*image, 20, 29), selected) << "top cap";
    EXPECT_EQ(selectorPixel(*image, 22, 8), plain) << "bottom stem";
    EXPECT_EQ(selectorPixel(*image, 10, 22), selected) << "leading stem";
    EXPECT_EQ(selectorPixel(*image, 35, 22), plain) << "trailing stem";
    EXPECT_EQ(selectorPixel(*image, 21, 22), 0u) << "between a stem and its cap";
    EXPECT_EQ(selectorPixel(*image, 16, 20), colorSwatch(20)) << "the centre piece";
    EXPECT_EQ(selectorPixel(*image, 22, 22), 0u) << "inside the centre piece";

    selector.setEnabled(false);
    const auto disabled = drawnSelector(selector);
    // Guards the next checks in the same way: they mean something only if dimming changes the
    // colour. The top mark keeps the selected role and the bottom one the plain role, so disabling
    // still shows the selection.
    ASSERT_NE(colorSwatch(18, VXInterfaceColorDimmed), selected);
    EXPECT_EQ(selectorPixel(*disabled, 22, 33), colorSwatch(18, VXInterfaceColorDimmed));
    EXPECT_EQ(selectorPixel(*disabled, 22, 8), colorSwatch(19, VXInterfaceColorDimmed));
}

// The drawing picks up the appearance by itself through the override, while the expected swatches
// ask for dark with a flag and so do not depend on it.
TEST_F(AttributeSelector, EverySelectorDrawsInTheDarkColoursInTheDarkAppearance)
{
    VXCornerRadiusCornerSelector corners(pf::makeRect(0, 0, 50, 40));
    VXOuterPaddingEdgeSelector padding(pf::makeRect(0, 0, 45, 45));
    VXTableStyleBorderTypeSelector borders(pf::makeRect(0, 0, 250, 25));
    corners.reset();
    padding.reset();
    pf::ui::Appearance::setDarkOverride(true);
    const auto corner = drawnSelector(corners), pad = drawnSelector(padding), border = drawnSelector(borders);
    // Cleared right after drawing and before the first ASSERT, which leaves the function when it
    // fails; otherwise the override could stay on for later tests.
    pf::ui::Appearance::clearOverride();
    ASSERT_NE(colorSwatch(18, VXInterfaceColorDark), colorSwatch(18));
    EXPECT_EQ(selectorPixel(*corner, 1, 28), colorSwatch(18, VXInterfaceColorDark));
    EXPECT_EQ(selectorPixel(*pad, 22, 33), colorSwatch(18, VXInterfaceColorDark));
    EXPECT_EQ(selectorPixel(*pad, 16, 20), colorSwatch(20, VXInterfaceColorDark));
    // The first picture's bottom line, unselected, over the segment's frame.
    ASSERT_NE(colorSwatch(34, VXInterfaceColorDark), colorSwatch(34));
    // The second image is drawn here, after the override is gone, so this compares the dark
    // drawing with a light one of the same selector.
    EXPECT_NE(selectorPixel(*border, 12, 5), selectorPixel(*drawnSelector(borders), 12, 5));
    auto alone = pf::GraphicsContext::createImage(250, 25);
    // Drawn alone on an empty image, without the segment's frame beneath, so the pixel can be
    // compared with the exact colour. The last argument asks for dark, as the override is off by
    // now.
    borders.drawAttributeElementForAttributeMask(*alone, BorderType::OuterHorizontal, false, true, true);
    EXPECT_EQ(selectorPixel(*alone, 12, 5), colorSwatch(34, VXInterfaceColorDark));
}

// The marks stand 1.5 points inside the outer sides of their squares, on pixel centres: 50 - 1.5 =
// 48.5 falls in pixel column 48, and 40 - 1.5 = 38.5 in row 38.
TEST_F(AttributeSelector, CornerMarksAreDrawnAlongTheTwoSidesOfTheirCorner)
{
    VXCornerRadiusCornerSelector selector(pf::makeRect(0, 0, 50, 40));
    selector.setAttributeMask(Corner::TopTrailing);
    const uint32_t selected = colorSwatch(18), plain = colorSwatch(19);
    const auto image = drawnSelector(selector);
    // The top-right square runs from (34, 24) to (50, 40); its mark from
    // (48.5, 25.5) up to (48.5, 38.5) and left to (35.5, 38.5).
    EXPECT_EQ(selectorPixel(*image, 48, 28), selected) << "the right side";
    EXPECT_EQ(selectorPixel(*image, 38, 38), selected) << "the top side";
    EXPECT_EQ(selectorPixel(*image, 48, 38), 0u) << "the rounded corner leaves the corner point";
    EXPECT_EQ(selectorPixel(*image, 40, 30), 0u) << "inside the square";
    EXPECT_EQ(selectorPixel(*image, 1, 28), plain) << "the top-left mark's left side";
    EXPECT_EQ(selectorPixel(*image, 38, 1), plain) << "the bottom-right mark's bottom side";
    EXPECT_EQ(selectorPixel(*image, 48, 1), 0u) << "nothing on the bottom-right mark's far side";
}

// The first segment holds six elements, five of 27 and a last one of 28, which makes 163. The
// second holds two, 27 + 28 = 55, and ends at the right edge: 250.5 - 55 = 195.5. Its elements
// start on the whole point below, 195. Mask 3 gives the first element's rect here, where the
// corner selector gives an empty one.
TEST_F(AttributeSelector, BorderTypesStandInTwoSegmentsAndTheDiagonalsAreChosenAlone)
{
    VXTableStyleBorderTypeSelector selector(pf::makeRect(0, 0, 250.5, 25));
    EXPECT_EQ(selector.segmentRectForSegmentIndex(0), pf::makeRect(0, 0, 163, 25));
    EXPECT_EQ(selector.segmentRectForSegmentIndex(1), pf::makeRect(195.5, 0, 55, 25));
    const struct {
        uint64_t mask;
        pf::Rect rect;
    } cases[] = {
        {BorderType::OuterHorizontal, pf::makeRect(0, 0, 27, 25)},
        {BorderType::InnerVertical, pf::makeRect(81, 0, 27, 25)},
        {BorderType::IntertypeVertical, pf::makeRect(135, 0, 28, 25)},
        {BorderType::AscendingDiagonal, pf::makeRect(195, 0, 27, 25)},
        {BorderType::DescendingDiagonal, pf::makeRect(222, 0, 28, 25)},
        {3, pf::makeRect(0, 0, 27, 25)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(selector.attributeElementRectForAttributeMask(test.mask), test.rect) << test.mask;

    Told told;
    told.attach(selector);
    selector.reset();
    clickSelector(selector, 200, 10); // ascending diagonal
    clickSelector(selector, 30, 10);  // vertical outer border
    clickSelector(selector, 30, 10);
    clickSelector(selector, 200, 10);
    clickSelector(selector, 230, 10, true); // descending diagonal
    clickSelector(selector, 60, 10, true);  // inner horizontal while a diagonal is chosen
    clickSelector(selector, 60, 10, true);
    // Traced from 63: a diagonal replaces everything (64); a line type clicked while a diagonal is
    // chosen brings back all six (63); the next click on it clears its bit 2 (61). Then 64 again,
    // and 128 for the other diagonal. Leaving a diagonal gives 63 even with Option held, and the
    // second Option-click selects bit 4 alone.
    EXPECT_EQ(told.masks, (std::vector<uint64_t>{64, 63, 61, 64, 128, 63, 4}));
    // x = 180 lies between 163, where the first segment ends, and 195.5, where the second begins.
    clickSelector(selector, 180, 10); // between the segments
    EXPECT_EQ(told.masks.size(), 7u);
    selector.setEnabled(false);
    clickSelector(selector, 200, 10);
    EXPECT_EQ(selector.attributeMask(), 4u);
}

// Centring gives (27 - 17) / 2 = 5 across and (25 - 17) / 2 = 4 up. The second element starts at
// 27, so its picture starts at 32.
TEST_F(AttributeSelector, BorderTypeImagesAreTintedByStateAndLookTheSameDisabled)
{
    VXTableStyleBorderTypeSelector selector(pf::makeRect(0, 0, 250, 25));
    selector.setAttributeMask(BorderType::OuterHorizontal);
    // Each 17-point picture is centred in its element: the first from (5, 4),
    // its bottom line on the pixel row 5.
    auto part = [&](uint64_t mask, bool selected) {
        auto image = pf::GraphicsContext::createImage(250, 25);
        selector.drawAttributeElementForAttributeMask(*image, mask, selected, true, false);
        return image;
    };
    EXPECT_EQ(selectorPixel(*part(BorderType::OuterHorizontal, true), 12, 5), colorSwatch(6));
    EXPECT_EQ(selectorPixel(*part(BorderType::OuterHorizontal, false), 12, 5), colorSwatch(34));
    // The second picture's solid lines are its left and right sides, at 33.
    EXPECT_EQ(selectorPixel(*part(BorderType::OuterVertical, true), 33, 12), colorSwatch(6));

    // Copies the pixels out, so that two whole images can be compared byte by byte; the 25 is the
    // image height and must match the selector's.
    auto bytes = [](pf::GraphicsContext& image) {
        cairo_surface_t* surface = cairo_get_target(image.cairoContext());
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(surface) * 25);
    };
    const auto enabled = drawnSelector(selector);
    selector.setEnabled(false);
    const auto disabled = drawnSelector(selector);
    EXPECT_EQ(bytes(*enabled), bytes(*disabled));
    // Shows that something was drawn: two empty images would pass the comparison above as well.
    EXPECT_NE(selectorPixel(*enabled, 1, 12), 0u) << "the segments' frame";
}

// One selector takes all the moves in turn, so the last case, in the gap between the segments,
// also checks that the tip of the element before it is cleared.
TEST_F(AttributeSelector, BorderTypeTipsFollowThePointer)
{
    VXTableStyleBorderTypeSelector selector(pf::makeRect(0, 0, 250, 25));
    const struct {
        double x;
        const char* tip;
    } cases[] = {
        {10, "Horizontal outer border"},
        {150, "Vertical borders with cells of a different type"},
        {240, "Descending Diagonal"},
        {180, ""},
    };
    for (const auto& test : cases) {
        pf::ui::MouseEvent event;
        event.location = pf::makePoint(test.x, 12);
        selector.mouseMoved(event);
        EXPECT_EQ(selector.toolTip(), QString::fromUtf8(test.tip)) << test.x;
    }
    // A mask of two types has no tip of its own.
    EXPECT_EQ(VXTableStyleBorderTypeSelector::toolTipForAttributeMask(3), QString());
}

// Sends the click through the Qt widget instead of calling mouseDown, so it also covers the
// turning of widget coordinates and the mapping of Alt to the Option modifier.
TEST_F(AttributeSelector, AnAltClickInAWindowSelectsTheBottomPaddingAlone)
{
    pf::ui::Window window(pf::makeRect(100, 100, 100, 100), pf::ui::Window::Titled);
    auto made = std::make_unique<VXOuterPaddingEdgeSelector>(pf::makeRect(10, 10, 45, 45));
    // The window's content view takes ownership; the plain pointer is good for as long as the
    // selector stays in it.
    auto* selector = static_cast<VXOuterPaddingEdgeSelector*>(window.contentView()->addSubview(std::move(made)));
    Told told;
    told.attach(*selector);
    selector->reset();
    window.show();
    uitest::settle();
    // The bottom mark's stem at (22, 10) in the view; widget rows count
    // down from the view's top.
    QTest::mouseClick(selector->nativeWidget(), Qt::LeftButton, Qt::AltModifier, QPoint(22, 45 - 1 - 10));
    uitest::settle();
    // A single entry of 2, the bottom edge's bit: press and release together tell the action once.
    EXPECT_EQ(told.masks, std::vector<uint64_t>{2});
}
