/*
 * Checks the buttons in two ways: by drawing them into an image and reading single pixels, and by
 * playing mouse events to their native widgets. For the second, pressMoveRelease queues the moves
 * and the release on timers before it presses, since a tracked press holds control until the
 * release. What comes back is seen through action callbacks or, for the element button, through
 * the host view that tracks it. Drawing counts y from the bottom and widget events count it from
 * the top, so points have to be converted between the two.
 */
#include "controls/buttons/VXElementButton.h"
#include "controls/buttons/VXNavigationButton.h"
#include "controls/buttons/VXRolloverImageButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/buttons/VXSquareButton.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// The pixel at (x, y up) as 0xAARRGGBB (premultiplied).
uint32_t rolloverPixel(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo stores the top row first, so the y from below is turned round: in an image 20 high,
    // yUp 0 is row 19.
    const auto* row = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Presses the widget at the point (widget pixels), moves through the path and
// releases at its last point; timers go with the widget.
void pressMoveRelease(QWidget* w, QPoint press, std::vector<QPoint> path)
{
    // Steps far apart, so that a loaded machine still hands them out in order
    // after the press has begun its tracking.
    int delay = 60;
    // Stops before the last point, which is where the release happens. A path of one point gives a
    // release without a move, and an empty path is not allowed because of back() below.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const QPoint p = path[i];
        // The point is captured by value, as the loop is over by the time the timer fires. Passing
        // w as the context drops the timer if the widget is destroyed first.
        QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
        delay += 60;
    }
    const QPoint last = path.back();
    // For a path of three points the moves come at 60 and 120 ms and the release at 180 ms.
    QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
    // Must come after the timers are set: a tracked press does not return until it sees the
    // release, so nothing queued after it could end it.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
    // A press that is not tracked (a part that cannot act) returns at once:
    // its steps must still be handed out here, or they would land in the
    // next press.
    uitest::settle(delay / 1000.0 + 0.05);
}

// Each call makes a new object, so tests can tell pictures apart by pointer. The opaque black fill
// makes the alpha of a drawn pixel equal to the opacity it was drawn with.
std::shared_ptr<const VXControlImage> solidImage(double width, double height)
{
    return std::make_shared<VXControlImage>(pf::Size{width, height}, [](pf::GraphicsContext& c, const pf::Rect& r) {
        c.setFillColor(0, 0, 0, 1);
        c.fillRect(r);
    });
}

} // namespace

TEST(RolloverButton, ModesDrawTheirColoursAndABackgroundWindowDimsThem)
{
    uitest::application();
    VXRolloverButton button(makeRect(0, 0, 20, 20));
    // Draws afresh on each call, so it shows the state at that moment, at the centre of the
    // 20-point button.
    const auto colourOf = [&] { return rolloverPixel(*button.drawIntoImage(), 10, 10); };
    EXPECT_EQ(colourOf(), 0xFF000000u);   // normal: black
    button.setMouseOver(true);
    EXPECT_EQ(colourOf(), 0xFF0000FFu);
    // Mouse-over is still on, so red here means that the pressed state wins over it.
    button.setClickHilight(true);
    EXPECT_EQ(colourOf(), 0xFFFF0000u);
    // Disabled wins over both flags, which are still set.
    button.setEnabled(false);
    EXPECT_EQ(colourOf() >> 24, 0xFFu);
    EXPECT_EQ(colourOf() & 0xFF, 0x80u);   // grey

    // In a document window that is not the main one, half transparent.
    pf::ui::Window back(makeRect(100, 100, 100, 100), pf::ui::Window::Titled);
    pf::ui::Window front(makeRect(300, 100, 100, 100), pf::ui::Window::Titled);
    auto* inBack = static_cast<VXRolloverButton*>(
        back.contentView()->addSubview(std::make_unique<VXRolloverButton>(makeRect(10, 10, 20, 20))));
    back.show();
    // Shown second and made key, so that the front window becomes the main one and the back window
    // does not.
    front.makeKeyAndShow();
    uitest::settle(0.1);
    ASSERT_TRUE(front.isMainWindow());
    ASSERT_FALSE(back.isMainWindow());
    auto image = back.contentView()->drawIntoImage();
    // The button covers 10 to 30 in the content view, so (20, 20) is its centre. Black at half
    // opacity leaves an alpha of about 128, with 2 allowed for rounding.
    EXPECT_NEAR(int(rolloverPixel(*image, 20, 20) >> 24), 128, 2);
    int clicks = 0;
    inBack->setAction([&](VXRolloverButton&) { ++clicks; });
    // x 50 is outside the 20-point button. Going out and coming back before the release still
    // counts as one click.
    pressMoveRelease(inBack->nativeWidget(), QPoint(10, 10), {QPoint(50, 10), QPoint(10, 10), QPoint(10, 10)});
    EXPECT_EQ(clicks, 1);
    // The last point is given twice so that a move arrives outside before the release does; the
    // count stays at 1.
    pressMoveRelease(inBack->nativeWidget(), QPoint(10, 10), {QPoint(50, 10), QPoint(50, 10)});
    EXPECT_EQ(clicks, 1);
}

TEST(RolloverImageButton, ThePictureOfEachMode)
{
    uitest::application();
    // Four different sizes, so that the size after sizeToFit tells which pictures were counted.
    const auto normal = solidImage(10, 10), rollover = solidImage(12, 12), pressed = solidImage(14, 14),
               alternate = solidImage(16, 16);
    VXRolloverImageButton button(makeRect(0, 0, 30, 30));
    button.setNormalImage(normal);
    bool emulate = false;
    // With no pressed picture the normal one is returned, and emulate tells the caller to give it
    // the pressed look itself.
    EXPECT_EQ(button.imageForMode(VXRolloverButtonModePressed, &emulate), normal);
    EXPECT_TRUE(emulate);
    button.setAlternateState(true);
    EXPECT_EQ(button.imageForMode(VXRolloverButtonModeNormal), normal);   // no alternate picture
    button.setAlternateImage(alternate);
    EXPECT_EQ(button.imageForMode(VXRolloverButtonModeNormal), alternate);
    button.setAlternateState(false);
    button.setRolloverImage(rollover);
    button.setPressedImage(pressed);
    EXPECT_EQ(button.imageForMode(VXRolloverButtonModeMouseOver), rollover);
    EXPECT_EQ(button.imageForMode(VXRolloverButtonModePressed, &emulate), pressed);
    // emulate was true from the earlier call, so this also shows that it is written when a real
    // pressed picture exists.
    EXPECT_FALSE(emulate);
    button.sizeToFit();
    // 14 is the largest of the normal, rollover and pressed pictures. The alternate one of 16 is
    // still set but does not count while its state is off.
    EXPECT_EQ(pf::stringFromRect(button.frame()), pf::stringFromRect(makeRect(0, 0, 14, 14)));

    // Without a pressed picture the normal one is drawn pressed (darker than
    // black cannot be: the pressed look of a black picture stays opaque), a
    // disabled one at half opacity.
    VXRolloverImageButton plain(makeRect(0, 0, 30, 30));
    plain.setNormalImage(normal);
    plain.setEnabled(false);
    EXPECT_NEAR(int(rolloverPixel(*plain.drawIntoImage(), 15, 15) >> 24), 128, 2);
    EXPECT_EQ(rolloverPixel(*plain.drawIntoImage(), 5, 5), 0u);   // 10 × 10 centred: from 10 to 19
}

TEST(RolloverTextButton, AttributesPerModeAndTheFitLeavesFourPointsASide)
{
    uitest::application();
    VXRolloverTextButton button(makeRect(0, 0, 10, 10));
    button.setTitle(QStringLiteral("Details"));
    struct Case {
        int mode;
        double rgba[4];
    };
    const Case cases[] = {
        {VXRolloverButtonModeNormal, {0.5, 0.5, 0.5, 1}},
        {VXRolloverButtonModeMouseOver, {0, 0, 1, 1}},
        {VXRolloverButtonModePressed, {0, 0, 0, 1}},
        {VXRolloverButtonModeDisabled, {0.5, 0.5, 0.5, 0.5}},
    };
    // These are the defaults: only the title has been set so far.
    for (const Case& c : cases) {
        const pf::TextLabel::Run run = button.resolvedTitleAttributesWithMode(c.mode);
        EXPECT_EQ(run.size, 12) << c.mode;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(run.rgba[i], c.rgba[i], 0.001) << c.mode << " " << i;
    }
    // Attributes of its own for the title hold in every mode that has none.
    pf::TextLabel::Run red = VXInterfaceTextAttributes(15);
    VXSetTextColor(red, VXFColorMakeSRGB(1, 0, 0, 1));
    button.setTitleTextAttributes(red);
    // Modes are resolved attribute by attribute: mouse-over takes size 15 from the title's
    // attributes but keeps its own blue. Normal mode takes the red as well.
    EXPECT_EQ(button.resolvedTitleAttributesWithMode(VXRolloverButtonModeMouseOver).size, 15);
    EXPECT_EQ(button.resolvedTitleAttributesWithMode(VXRolloverButtonModeMouseOver).rgba[2], 1);   // still blue
    EXPECT_EQ(button.resolvedTitleAttributesWithMode(VXRolloverButtonModeNormal).rgba[0], 1);

    button.setAlignment(VXRolloverTextButton::Right);
    button.sizeToFit();
    const pf::Rect text = button.textBoundsForMode(VXRolloverButtonModeNormal);
    // With right alignment the margin on the right is exact, while the one on the left may be off
    // by up to a point.
    EXPECT_NEAR(text.origin.x, 4, 1);
    EXPECT_NEAR(button.frame().size.width - pf::maxX(text), 4, 0.001);
}

TEST(NavigationButton, PartsMirrorAndOnlyEnabledPartsAct)
{
    uitest::application();
    for (const bool rtl : {false, true}) {
        pf::ui::Window window(makeRect(100, 100, 200, 60), pf::ui::Window::Titled);
        auto* button = static_cast<VXNavigationButton*>(
            window.contentView()->addSubview(std::make_unique<VXNavigationButton>(makeRect(10, 10, 10, 10))));
        button->sizeToFit();
        button->setIsRTL(rtl);
        window.show();
        uitest::settle();
        // Each part is 22 wide. Mirrored, the back part starts at 83 and ends at 105, the full
        // width of the button.
        EXPECT_EQ(pf::stringFromRect(button->buttonRectForPart(VXNavigationPartBack)),
                  pf::stringFromRect(rtl ? makeRect(83, 0, 22, 22) : makeRect(0, 0, 22, 22)));
        std::vector<int> hits;
        // The part is read inside the action because it is only valid there; after the click it is
        // VXNavigationPartNone again, as checked below.
        button->setAction([&](VXNavigationButton& b) { hits.push_back(b.lastPartHit()); });
        button->setCanMoveForward(true);
        // The centres of the two parts: 0 + 11 and 83 + 11 = 94.
        const QPoint back(rtl ? 94 : 11, 11), forward(rtl ? 11 : 94, 11);
        pressMoveRelease(button->nativeWidget(), back, {back});   // back cannot act
        pressMoveRelease(button->nativeWidget(), forward, {forward});
        // x 50 lies in the gap between the parts, from 22 to 83, so this release triggers nothing.
        // Of the three presses only the second is a hit.
        pressMoveRelease(button->nativeWidget(), forward, {QPoint(50, 11), QPoint(50, 11)});   // left the part
        EXPECT_EQ(hits, std::vector<int>({VXNavigationPartForward})) << rtl;
        EXPECT_EQ(button->lastPartHit(), VXNavigationPartNone);
        EXPECT_EQ(button->highlightedPart(), VXNavigationPartNone);

        // The back chevron points away from the forward part: its tip is on
        // the outer side at mid-height.
        button->setCanMoveBack(true);
        auto image = button->drawIntoImage();
        // The outermost drawn x of the back part at mid-height and 5 pixels above it; -1 means
        // that none was found.
        int tipX = -1, topX = -1;
        for (int x = 0; x < 105; ++x) {
            const bool inBack = rtl ? x >= 83 : x < 22;
            if (!inBack)
                continue;
            // Alpha above 100 leaves out the faint edge pixels. Outermost means the smallest x
            // normally and the largest when mirrored.
            if (rolloverPixel(*image, x, 11) >> 24 > 100 && (tipX < 0 || (rtl ? x > tipX : x < tipX)))
                tipX = x;
            if (rolloverPixel(*image, x, 16) >> 24 > 100 && (topX < 0 || (rtl ? x > topX : x < topX)))
                topX = x;
        }
        ASSERT_GE(tipX, 0);
        ASSERT_GE(topX, 0);
        // The tip must stick out by more than 2 pixels, so a vertical bar or a chevron pointing
        // inwards fails.
        EXPECT_TRUE(rtl ? tipX > topX + 2 : tipX < topX - 2) << rtl << " tip " << tipX << " top " << topX;
    }
}

TEST(SquareButton, TheSameSettingKeepsItsPictureAndTheBaseNameComesBeforeTheTilde)
{
    uitest::application();
    VXSquareButton button(makeRect(0, 0, 24, 24));
    // Everything from the tilde on is cut off, which leaves "icon_16_cogwheel", the name set again
    // below.
    button.setImageBaseNameFromImageName(QStringLiteral("icon_16_cogwheel~dark"));
    const auto first = button.image();
    ASSERT_TRUE(first);
    button.setImageBaseName(QStringLiteral("icon_16_cogwheel"));
    button.setIsRTL(false);
    // The same pointer: setting an unchanged name or direction does not make a new picture. A
    // change of the toggle setting does.
    EXPECT_EQ(button.image(), first);
    button.setIsToggle(true);
    EXPECT_NE(button.image(), first);
    auto drawn = button.drawIntoImage();
    EXPECT_GT(int(rolloverPixel(*drawn, 12, 12) >> 24), 0);
}

TEST(ElementButton, TrackedByItsHostAndDrawnByMode)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 200, 100), pf::ui::Window::Titled);
    // The element is not a view and gets no events of its own. This host tests the point against
    // its frame and passes the press on through trackMouse(), whose result is kept for each press.
    struct Host : pf::ui::View {
        using View::View;
        void mouseDown(const pf::ui::MouseEvent& e) override
        {
            if (element && pf::rectContainsPoint(element->frame(), e.location))
                results.push_back(element->trackMouse());
        }
        VXElementButton* element = nullptr;
        std::vector<bool> results;
    };
    auto* host = static_cast<Host*>(window.contentView()->addSubview(std::make_unique<Host>(makeRect(0, 0, 200, 100))));
    VXElementButton element(QStringLiteral("icon_16_cogwheel"), host);
    // The frame starts with the size of the icon, 16 by 16, at the origin.
    EXPECT_EQ(pf::stringFromRect(element.frame()), pf::stringFromRect(makeRect(0, 0, 16, 16)));
    element.setFrame(makeRect(20, 20, 16, 16));
    host->element = &element;
    window.show();
    uitest::settle();
    // Widget pixels: y from the top of the 100-high host.
    const QPoint inside(28, 100 - 28);
    pressMoveRelease(host->nativeWidget(), inside, {inside});
    // The release at (150, 20) is outside the element, so trackMouse() returns false, and the
    // element must not stay pressed afterwards.
    pressMoveRelease(host->nativeWidget(), inside, {QPoint(150, 20), QPoint(150, 20)});
    EXPECT_EQ(host->results, std::vector<bool>({true, false}));
    EXPECT_FALSE(element.isPressed());
}
