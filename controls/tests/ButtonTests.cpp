#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXLinkButton.h"
#include "controls/buttons/VXPopoverButton.h"
#include "controls/images/VXControlImage.h"

#include "attributes/enums/VXParagraphEnums.h"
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

int alphaOf(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    return cairo_image_surface_get_data(surface)[(h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

// A window holding one button of 60 × 30 at (20, 20).
struct ButtonWindow {
    explicit ButtonWindow(std::unique_ptr<VXBlockBasedButton> made, uint32_t style = pf::ui::Window::Titled)
        : window((uitest::application(), makeRect(100, 100, 200, 100)), style)
    {
        button = static_cast<VXBlockBasedButton*>(window.contentView()->addSubview(std::move(made)));
        window.show();
        uitest::settle();
    }
    QWidget* widget() const { return button->nativeWidget(); }
    // Presses at the button's centre, drags through the points (widget
    // pixels) and releases at the last. The timers go with the widget, so a
    // press that returns at once (a disabled button) leaves none behind.
    void pressDragRelease(std::vector<QPoint> path)
    {
        QWidget* w = widget();
        int delay = 20;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            QPoint p = path[i];
            QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
            delay += 20;
        }
        QPoint last = path.back();
        QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
        // An untracked press (a disabled button) returns at once; its steps
        // are handed out here rather than in the next press.
        uitest::settle(delay / 1000.0 + 0.05);
    }

    pf::ui::Window window;
    VXBlockBasedButton* button = nullptr;
};

} // namespace

TEST(BlockBasedButton, ClicksOnReleaseInsideOnly)
{
    struct Case {
        const char* what;
        std::vector<QPoint> path;
        int clicks;
    };
    const Case cases[] = {
        {"press and release", {QPoint(30, 15)}, 1},
        {"dragged out and released outside", {QPoint(100, 15), QPoint(110, 15)}, 0},
        {"dragged out and back in", {QPoint(100, 15), QPoint(40, 10), QPoint(40, 10)}, 1},
        // Only drags decide: a release outside right after a drag inside clicks.
        {"released outside after a drag inside", {QPoint(40, 10), QPoint(200, 10)}, 1},
    };
    for (const Case& c : cases) {
        // Without a draw block the button draws nothing but still clicks.
        ButtonWindow w(std::make_unique<VXBlockBasedButton>(makeRect(20, 20, 60, 30)));
        int clicks = 0;
        w.button->setAction([&](VXBlockBasedButton&) { ++clicks; });
        w.pressDragRelease(c.path);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(w.button->clickHilight()) << c.what;
    }
}

TEST(BlockBasedButton, ADisabledButtonNeitherHighlightsNorClicksAndDrawsHalfTransparent)
{
    ButtonWindow w(std::make_unique<VXBlockBasedButton>(makeRect(20, 20, 60, 30)));
    int clicks = 0;
    std::vector<int> states;
    w.button->setAction([&](VXBlockBasedButton&) { ++clicks; });
    // Draws the normal state opaque black; declines every other.
    w.button->setDrawBlock([&](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        states.push_back(state);
        if (state != VXBlockButtonDrawStateNormal)
            return false;
        context.setFillColor(0, 0, 0, 1);
        context.fillRect(rect);
        return true;
    });
    w.button->setEnabled(false);
    w.pressDragRelease({QPoint(30, 15)});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(w.button->drawState(), VXBlockButtonDrawStateDisabled);

    states.clear();
    auto image = w.button->drawIntoImage();
    EXPECT_EQ(states, std::vector<int>({VXBlockButtonDrawStateDisabled, VXBlockButtonDrawStateNormal}));
    EXPECT_NEAR(alphaOf(*image, 30, 15), 128, 2);

    w.button->setEnabled(true);
    states.clear();
    image = w.button->drawIntoImage();
    EXPECT_EQ(states, std::vector<int>({VXBlockButtonDrawStateNormal}));
    EXPECT_EQ(alphaOf(*image, 30, 15), 255);
}

TEST(BlockBasedButton, OnlyFloatingWindowsTakeTheFirstClick)
{
    ButtonWindow document(std::make_unique<VXBlockBasedButton>(makeRect(20, 20, 60, 30)));
    EXPECT_FALSE(document.button->acceptsFirstMouse());
    ButtonWindow palette(std::make_unique<VXBlockBasedButton>(makeRect(20, 20, 60, 30)), pf::ui::Window::Floating);
    EXPECT_TRUE(palette.button->acceptsFirstMouse());
}

TEST(DirectionButton, AClickFlipsTheDirectionBeforeTheActionIsSent)
{
    ButtonWindow w(std::make_unique<VXDirectionButton>(makeRect(20, 20, 30, 22)));
    auto* button = static_cast<VXDirectionButton*>(w.button);
    EXPECT_TRUE(button->drawDisabledOnBackgroundWindow());
    std::vector<bool> seen;
    button->setAction([&](VXBlockBasedButton&) { seen.push_back(button->direction()->isRTL()); });
    w.pressDragRelease({QPoint(25, 11)});
    w.pressDragRelease({QPoint(25, 11)});
    EXPECT_EQ(seen, std::vector<bool>({true, false}));

    // Plain and framed looks draw; any other appearance draws nothing.
    for (int appearance : {0, 1, 7}) {
        button->setButtonAppearance(appearance);
        auto image = button->drawIntoImage();
        bool ink = false;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 22; ++y)
                ink = ink || alphaOf(*image, x, y) > 0;
        EXPECT_EQ(ink, appearance != 7) << appearance;
    }
}

TEST(ControlImage, FittingDrawingAndButtonModes)
{
    // A solid 100 × 50 picture.
    VXControlImage solid({100, 50}, [](pf::GraphicsContext& c, const pf::Rect& r) {
        c.setFillColor(0, 0, 0, 1);
        c.fillRect(r);
    });
    auto fit = pf::GraphicsContext::createImage(100, 100);
    solid.drawInRectFittingType(*fit, makeRect(0, 0, 100, 100), 0, 1);
    EXPECT_EQ(alphaOf(*fit, 50, 24), 0);     // centred: rows 25 to 74
    EXPECT_EQ(alphaOf(*fit, 50, 25), 255);
    EXPECT_EQ(alphaOf(*fit, 50, 74), 255);
    EXPECT_EQ(alphaOf(*fit, 50, 75), 0);
    auto fill = pf::GraphicsContext::createImage(100, 100);
    solid.drawInRectFittingType(*fill, makeRect(0, 0, 100, 100), 1, 1);
    EXPECT_EQ(alphaOf(*fill, 0, 0), 255);    // 200 × 100 covers it all
    EXPECT_EQ(alphaOf(*fill, 99, 99), 255);

    auto disabled = pf::GraphicsContext::createImage(100, 50);
    solid.drawAsButtonImageInRect(*disabled, makeRect(0, 0, 100, 50), 0, false);
    EXPECT_NEAR(alphaOf(*disabled, 50, 25), 128, 2);

    EXPECT_TRUE(VXControlImage::named("popup_arrow_single"));
    EXPECT_EQ(VXControlImage::darkImageNameForImageName("popup_arrow_single"), "popup_arrow_single~dark");
    EXPECT_EQ(VXControlImage::darkImageNameForImageName("no such image"), "no such image");
}

namespace {

bool anyInk(pf::GraphicsContext& image, int x0, int x1, int height)
{
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < height; ++y)
            if (alphaOf(image, x, y) > 0)
                return true;
    return false;
}

// 255 less the blue channel (premultiplied) at (x, y up): how dark the ink.
int darknessAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    return 255 - cairo_image_surface_get_data(surface)[(h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4];
}

// The most inked pixels of one row (y up) between the columns.
int widestInkedRow(pf::GraphicsContext& image, int width, int height)
{
    int widest = 0;
    for (int y = 0; y < height; ++y) {
        int count = 0;
        for (int x = 0; x < width; ++x)
            count += alphaOf(image, x, y) > 60;
        widest = std::max(widest, count);
    }
    return widest;
}

} // namespace

TEST(PopoverButton, TheArrowStandsAtTheTrailingEndAndDisabledIsHalfTransparent)
{
    uitest::application();
    for (const bool rtl : {false, true}) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        VXPopoverButton button(makeRect(0, 0, 120, 22));
        button.setButtonTitle(QStringLiteral("Paragraph"));
        auto image = button.drawIntoImage();
        // The arrow's column band: the frame's inside is drawn everywhere, so
        // compare a middle row's darkest pixel in each end's 16 points.
        const auto darkestAlongMiddle = [&](int x0, int x1) {
            int most = 0;
            for (int x = x0; x < x1; ++x)
                for (int y = 8; y < 14; ++y)
                    most = std::max(most, darknessAt(*image, x, y));
            return most;
        };
        const int leading = darkestAlongMiddle(rtl ? 114 : 2, rtl ? 118 : 6);   // beyond the title
        const int trailingArrow = darkestAlongMiddle(rtl ? 3 : 107, rtl ? 13 : 117);
        EXPECT_GT(trailingArrow, leading + 60) << rtl;
        const int opaque = alphaOf(*image, 60, 11);
        button.setEnabled(false);
        auto disabled = button.drawIntoImage();
        EXPECT_NEAR(alphaOf(*disabled, 60, 11), opaque / 2, 3) << rtl;
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
}

TEST(CheckboxButton, AClickTogglesABoxAndTurnsARadioOnWhichDrawsRoundWithADot)
{
    pf::ui::Appearance::setDarkOverride(false);
    for (const bool radio : {false, true}) {
        auto made = std::make_unique<VXCheckboxButton>(makeRect(20, 20, 60, 30), QStringLiteral("A"));
        made->setRadio(radio);
        ButtonWindow w(std::move(made));
        auto* button = static_cast<VXCheckboxButton*>(w.button);
        int clicks = 0;
        button->setAction([&](VXBlockBasedButton&) { ++clicks; });
        w.pressDragRelease({QPoint(30, 15)});
        EXPECT_TRUE(button->isOn()) << radio;
        w.pressDragRelease({QPoint(30, 15)});
        // A second click takes a box off; a radio stays on for its group's
        // owner to turn off when another is chosen.
        EXPECT_EQ(button->isOn(), radio) << radio;
        EXPECT_EQ(clicks, 2) << radio;

        button->setOn(true);
        auto image = button->drawIntoImage();
        // The frame stands 1 point in, 14 points across, centred on the 30
        // points' height: a box rounds its corners by 3, so a pixel a point
        // inside its corner is drawn, and outside a circle; the centre holds
        // the radio's dot, where the box's tick passes to the left of it.
        EXPECT_GT(alphaOf(*image, 8, 19), 60) << radio;
        EXPECT_EQ(alphaOf(*image, 2, 9) > 60, !radio) << radio;
        EXPECT_EQ(darknessAt(*image, 8, 15) > 150, radio) << radio;
    }
}

TEST(IconButton, PressedIsShadedAndDisabledDimsTheImage)
{
    uitest::application();
    pf::ui::Appearance::setDarkOverride(false);
    VXIconButton button(makeRect(0, 0, 24, 24));
    button.setImageName(QStringLiteral("icon_16_cogwheel"));
    auto normal = button.drawIntoImage();
    EXPECT_EQ(alphaOf(*normal, 1, 12), 0);   // outside the 16-point icon
    int imageAlpha = 0, imageX = 0, imageY = 0;
    for (int x = 4; x < 20; ++x)
        for (int y = 4; y < 20; ++y)
            if (alphaOf(*normal, x, y) > imageAlpha) {
                imageAlpha = alphaOf(*normal, x, y);
                imageX = x;
                imageY = y;
            }
    ASSERT_GT(imageAlpha, 200);
    button.setClickHilight(true);
    auto pressed = button.drawIntoImage();
    EXPECT_NEAR(alphaOf(*pressed, 2, 12), 51, 2);   // grey at 0.2
    button.setClickHilight(false);
    button.setEnabled(false);
    auto disabled = button.drawIntoImage();
    EXPECT_NEAR(alphaOf(*disabled, imageX, imageY), imageAlpha / 2, 3);
    pf::ui::Appearance::clearOverride();
}

TEST(LinkButton, AsWideAsItsTitleUnderlinedExceptUnderThePointer)
{
    uitest::application();
    VXLinkButton button(makeRect(0, 0, 10, 20));
    button.setTitle(QStringLiteral("Open the folder"));
    const double width = button.frame().size.width;
    EXPECT_NEAR(width, VXSizeOfString(QStringLiteral("Open the folder"), VXLinkButton::textAttributes()).width + 4,
                0.001);
    EXPECT_EQ(button.frame().size.height, 20);
    button.setFrame(makeRect(0, 0, width + 30, 20));
    button.setTitle(QStringLiteral("Open the folder"));   // the same title keeps the frame
    EXPECT_EQ(button.frame().size.width, width + 30);
    button.setFrame(makeRect(0, 0, width, 20));

    const int w = int(width), h = 20;
    auto underlined = button.drawIntoImage();
    button.setMouseOver(true);
    auto hovered = button.drawIntoImage();
    EXPECT_GT(widestInkedRow(*underlined, w, h), (w - 4) * 9 / 10);
    EXPECT_LT(widestInkedRow(*hovered, w, h), (w - 4) * 3 / 4);

    VXLinkButton empty(makeRect(0, 0, 40, 20));
    auto nothing = empty.drawIntoImage();
    EXPECT_FALSE(anyInk(*nothing, 0, 40, 20));
}
