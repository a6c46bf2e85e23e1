// The equation baseline view: how the picture is scaled and placed, which
// presses drag the line and how far, the notification of each move, and
// what it draws in either appearance.

#include "palettes/objects/VXEquationBaselineView.h"

#include "pf/GraphicsContext.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using pf::makeRect;

namespace {

// A picture of the size: black ink over its lower half, transparent above.
std::shared_ptr<const VXControlImage> picture(double width, double height)
{
    return std::make_shared<VXControlImage>(pf::Size{width, height}, [](pf::GraphicsContext& context, const pf::Rect& rect) {
        context.setFillColor(0, 0, 0, 1);
        context.fillRect(makeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height / 2));
    });
}

// Alpha, red, green and blue at a pixel, y growing upwards.
std::array<int, 4> argbAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* p = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4;
    return {p[3], p[2], p[1], p[0]};
}

// A 340 × 100 view (formula bounds 300 × 100) in a window, a picture in it.
struct BaselineWindow {
    BaselineWindow() : window((uitest::application(), makeRect(100, 100, 380, 140)), pf::ui::Window::Titled)
    {
        auto made = std::make_unique<VXEquationBaselineView>(makeRect(20, 20, 340, 100));
        view = static_cast<VXEquationBaselineView*>(window.contentView()->addSubview(std::move(made)));
        token = pf::NotificationCenter::defaultCenter().addObserver(
            VXEquationBaselineView::baselineChangeNotificationName(), view->notificationObject(),
            [this](const pf::Notification&) { told.push_back(view->baseline()); });
        window.show();
        uitest::settle();
    }
    ~BaselineWindow() { pf::NotificationCenter::defaultCenter().removeObserver(token); }
    // Widget pixels have y growing downwards from the view's top.
    QPoint widgetPoint(double y) const { return QPoint(170, int(std::lround(100 - y))); }
    // Presses at the view's y, moves through the others, releases at the last.
    void drag(std::vector<double> ys)
    {
        QWidget* w = view->nativeWidget();
        int delay = 30;
        for (size_t i = 1; i < ys.size(); ++i) {
            const QPoint p = widgetPoint(ys[i]);
            QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
            delay += 30;
        }
        const QPoint last = widgetPoint(ys.back());
        QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, widgetPoint(ys.front()));
        uitest::settle(delay / 1000.0 + 0.05);
    }

    pf::ui::Window window;
    VXEquationBaselineView* view = nullptr;
    pf::NotificationCenter::Token token{};
    std::vector<double> told;
};

} // namespace

TEST(EquationBaselineView, ThePictureIsShownAtItsSizeWhenItFitsAndScaledDownOrToFitOtherwise)
{
    uitest::application();
    VXEquationBaselineView view(makeRect(0, 0, 340, 100));
    const struct {
        pf::Size picture;
        bool alwaysFit;
        double scale;
        pf::Rect placed;
    } cases[] = {
        {{100, 40}, false, 1, makeRect(120, 30, 100, 40)},
        {{100, 40}, true, 2.5, makeRect(45, 0, 250, 100)},
        {{400, 40}, false, 0.75, makeRect(20, 35, 300, 30)},
        {{400, 40}, true, 0.75, makeRect(20, 35, 300, 30)},
    };
    for (const auto& test : cases) {
        view.setEquationImage(picture(test.picture.width, test.picture.height));
        view.setAlwaysFitEquation(test.alwaysFit);
        EXPECT_DOUBLE_EQ(view.scale(), test.scale) << test.picture.width << (test.alwaysFit ? " fitted" : "");
        EXPECT_EQ(view.scaledImageRect(), test.placed) << test.picture.width << (test.alwaysFit ? " fitted" : "");
    }
    // 0.75 × 15 = 11.25 rounds to 11 above the picture's bottom at 35.
    view.setBaseline(15);
    EXPECT_EQ(view.baselineToLocalPoint(15), 46);
    EXPECT_DOUBLE_EQ(view.localPointToBaselineValue({3, 47}), 16);
    EXPECT_EQ(view.cursorZone(), makeRect(0, 43, 340, 6));
    view.setEquationImage(nullptr);
    EXPECT_EQ(view.cursorZone().size.height, 0);
}

TEST(EquationBaselineView, ADragNearTheLineMovesItKeepingItsOffsetWithinThePicture)
{
    BaselineWindow w;
    // 600 × 200 in 300 × 100: scale 0.5, the picture from y 0 to 100.
    w.view->setEquationImage(picture(600, 200));
    w.view->setBaseline(20);
    ASSERT_DOUBLE_EQ(w.view->scale(), 0.5);
    ASSERT_EQ(w.view->baselineToLocalPoint(20), 10);

    // 3 view points above the line are 6 picture units: too far.
    w.drag({13, 40});
    EXPECT_DOUBLE_EQ(w.view->baseline(), 20);
    EXPECT_TRUE(w.told.empty());

    // A point above it are 2 units: still too far.
    w.drag({11, 40});
    EXPECT_DOUBLE_EQ(w.view->baseline(), 20);

    // On the line: each move sets the line and tells it.
    w.drag({10, 30, 40});
    EXPECT_DOUBLE_EQ(w.view->baseline(), 80);
    ASSERT_EQ(w.told.size(), 2u);
    EXPECT_DOUBLE_EQ(w.told.front(), 60);
    EXPECT_FALSE(w.view->hilight());

    // Past the picture's top and below its bottom the line stops at its
    // edges; a press half a unit above the line keeps that offset.
    w.drag({40, 120});
    EXPECT_DOUBLE_EQ(w.view->baseline(), 200);
    w.drag({100, -20});
    EXPECT_DOUBLE_EQ(w.view->baseline(), 0);
    w.view->setBaseline(19);
    w.drag({10, 20});
    EXPECT_DOUBLE_EQ(w.view->baseline(), 39) << "pressed at 20, one unit above 19: 40 less that unit";
}

TEST(EquationBaselineView, TheLineIsRedAndStrongerWhileDraggedAndADarkTransparentPictureIsDrawnWhite)
{
    uitest::application();
    VXEquationBaselineView view(makeRect(0, 0, 340, 100));
    view.setEquationImage(picture(100, 40)); // at (120, 30), ink from y 30 to 50
    view.setBaseline(30);                    // the line at y 60, above the ink
    const auto draw = [&view] {
        auto image = pf::GraphicsContext::createImage(340, 100);
        view.drawRect(*image, view.bounds());
        return image;
    };
    pf::ui::Appearance::setDarkOverride(false);
    auto faint = draw();
    EXPECT_EQ(argbAt(*faint, 5, 80), (std::array<int, 4>{255, 255, 255, 255})) << "the text background";
    EXPECT_EQ(argbAt(*faint, 170, 40), (std::array<int, 4>{255, 0, 0, 0})) << "the picture's ink";
    // The line, a point high, covers half of each of the two pixel rows
    // around y 60: white under red at half alpha, on half the pixel.
    EXPECT_EQ(argbAt(*faint, 5, 59), (std::array<int, 4>{255, 255, 191, 191}));
    view.setHilight(true);
    auto strong = draw();
    EXPECT_EQ(argbAt(*strong, 5, 59), (std::array<int, 4>{255, 255, 159, 159})) << "red at three quarters";

    pf::ui::Appearance::setDarkOverride(true);
    view.setHilight(false);
    view.setAssumeTransparency(true);
    auto dark = draw();
    EXPECT_EQ(argbAt(*dark, 5, 80)[0], 0) << "the view is transparent";
    EXPECT_EQ(argbAt(*dark, 170, 40), (std::array<int, 4>{255, 255, 255, 255})) << "the ink drawn white";
    view.setAssumeTransparency(false);
    auto opaque = draw();
    EXPECT_EQ(argbAt(*opaque, 170, 40), (std::array<int, 4>{255, 0, 0, 0})) << "the picture as it is";
    EXPECT_EQ(argbAt(*opaque, 5, 80)[0], 255);
    pf::ui::Appearance::clearOverride();
}
