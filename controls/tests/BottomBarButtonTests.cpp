/*
 * Drives a bottom bar button through presses, drags, popup choices and drawing. The mouse tests
 * use a shown window with one button and a counting delegate; they queue the later mouse or key
 * events on timers and then press, because a tracked press blocks until those events arrive. The
 * layout and drawing tests need no window: they read the label's rectangle or render the button
 * into an image and look at the alpha of single pixels.
 */
#include "controls/bottombar/VXDocumentBottomBarButton.h"

#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

int barAlphaAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo stores the top row first, so y up is flipped: in an image 22 high, y = 21 is row 0. A
    // pixel takes four bytes, and the alpha is read from the last of them.
    return cairo_image_surface_get_data(surface)[(h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

struct BarCountingDelegate : VXDocumentBottomBarButtonDelegate {
    int actions = 0;
    int asked = 0;
    bool override = false;
    bool wantsToOverrideMouseDownForButton(const pf::ui::MouseEvent&, VXDocumentBottomBarButton&) override
    {
        ++asked;
        return override;
    }
    void bottomBarButtonAction(VXDocumentBottomBarButton&) override { ++actions; }
};

// One bar button of 60 × 22 at (20, 20) in a shown window.
struct BarWindow {
    // The comma expression brings the application up before the window is constructed, since
    // window is the first member to be initialised.
    BarWindow() : window((uitest::application(), makeRect(100, 100, 200, 100)), pf::ui::Window::Titled)
    {
        button = static_cast<VXDocumentBottomBarButton*>(
            window.contentView()->addSubview(std::make_unique<VXDocumentBottomBarButton>(makeRect(20, 20, 60, 22))));
        button->setDelegate(&delegate);
        window.show();
        uitest::settle();
    }
    // Presses at (30, 11) in widget pixels, moves through the path, releases
    // at its last point.
    void pressDragRelease(std::vector<QPoint> path)
    {
        QWidget* w = button->nativeWidget();
        int delay = 20;
        // All points but the last are moves; the last is only a release. A single point thus means
        // no drag at all, and a path that must come back inside names its end point twice, once to
        // move there and once to let go.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            QPoint p = path[i];
            QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
            delay += 20;
        }
        QPoint last = path.back();
        QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(30, 11));
        // Waits past the last timer, 0.07 s for one point and 0.11 s for three. A press that is
        // not tracked returns at once, and its queued events must be delivered before the window
        // goes away.
        uitest::settle(delay / 1000.0 + 0.05);
    }

    pf::ui::Window window;
    BarCountingDelegate delegate;
    VXDocumentBottomBarButton* button = nullptr;
};

} // namespace

TEST(DocumentBottomBarButton, APushActsOnlyWhenReleasedHighlighted)
{
    struct Case {
        const char* what;
        int32_t type;
        bool enabled;
        bool delegateOverrides;
        std::vector<QPoint> path;
        int actions;
        int asked;
    };
    // An enabled button asks its delegate whatever its type is, so a status text and a bare frame
    // count one question and no action. A disabled one returns before it asks.
    const Case cases[] = {
        {"press and release", 1, true, false, {QPoint(30, 11)}, 1, 1},
        {"dragged out, released outside", 1, true, false, {QPoint(120, 11), QPoint(130, 11)}, 0, 1},
        {"dragged out and back in", 1, true, false, {QPoint(120, 11), QPoint(40, 10), QPoint(40, 10)}, 1, 1},
        {"disabled: not even the delegate hears", 1, false, false, {QPoint(30, 11)}, 0, 0},
        {"the delegate takes the press over", 1, true, true, {QPoint(30, 11)}, 0, 1},
        {"a status text has no hit zone", 2, true, false, {QPoint(30, 11)}, 0, 1},
        {"a bare frame neither", 0, true, false, {QPoint(30, 11)}, 0, 1},
    };
    for (const Case& c : cases) {
        // A new window for each case starts the delegate's counts at zero.
        BarWindow w;
        w.button->setType(c.type);
        w.button->setEnabled(c.enabled);
        w.delegate.override = c.delegateOverrides;
        w.pressDragRelease(c.path);
        EXPECT_EQ(w.delegate.actions, c.actions) << c.what;
        EXPECT_EQ(w.delegate.asked, c.asked) << c.what;
        EXPECT_FALSE(w.button->isHilighted()) << c.what;
    }
}

TEST(DocumentBottomBarButton, APopupReportsAChoiceAndADismissalAlike)
{
    BarWindow w;
    // The type has to be set before the menu is filled, because menu() is null for the other types
    // tried here.
    w.button->setType(VXDocumentBottomBarButton::Popup);
    for (const char* title : {"One", "Two", "Three"})
        w.button->menu()->addItemWithTitle(title);
    // With the first item selected, one Down lands on the second, hence index 1 below.
    w.button->selectItem(w.button->menu()->items()[0].get());
    // Down once from the selected item, then Return; then dismissed.
    QTimer::singleShot(150, [] {
        // The popup is looked up when the timer fires, since it does not exist yet when the timer
        // is set. If none is open, no key is sent.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    QTest::mousePress(w.button->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 11));
    uitest::settle(0.1);
    EXPECT_EQ(w.button->selectedItemIndex(), 1);
    EXPECT_EQ(w.delegate.actions, 1);
    QTimer::singleShot(150, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    QTest::mousePress(w.button->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 11));
    uitest::settle(0.1);
    EXPECT_EQ(w.button->selectedItemIndex(), 1);
    // The dismissal counts as a second action though the selection stays at 1, so a delegate
    // cannot take an action as proof of a new choice.
    EXPECT_EQ(w.delegate.actions, 2);
    EXPECT_FALSE(w.button->isHilighted());
}

TEST(DocumentBottomBarButton, LeavingThePopupTypeDropsMenuAndSelection)
{
    uitest::application();
    VXDocumentBottomBarButton button(makeRect(0, 0, 60, 22));
    EXPECT_EQ(button.menu(), nullptr);
    button.setType(VXDocumentBottomBarButton::Popup);
    pf::ui::MenuItem* item = button.menu()->addItemWithTitle("One");
    button.selectItem(item);
    EXPECT_EQ(button.selectedItem(), item);
    button.setType(VXDocumentBottomBarButton::PushButton);
    EXPECT_EQ(button.menu(), nullptr);
    // The item belonged to the menu that has just been dropped, so its pointer must not be used
    // from here on.
    EXPECT_EQ(button.selectedItem(), nullptr);
    EXPECT_EQ(button.selectedItemIndex(), -1);
    button.setType(VXDocumentBottomBarButton::Popup);
    // Coming back to the popup type gives a new, empty menu; the earlier items are not restored.
    EXPECT_TRUE(button.menu()->items().empty());
    EXPECT_EQ(button.selectedItem(), nullptr);
}

TEST(DocumentBottomBarButton, TheLabelLineIsCentredAndRounded)
{
    uitest::application();
    struct Case {
        double height, fontSize, y, lineHeight;
    };
    // R = bounds inset by 2; y = R.y + R.height / 2 − line height / 2, rounded
    // half away from zero (8.5 becomes 9).
    const Case cases[] = {{22, 12, 3, 15.6}, {21, 12, 3, 15.6}, {30, 10, 9, 13}, {10, 12, -3, 15.6}};
    for (const Case& c : cases) {
        VXDocumentBottomBarButton button(makeRect(0, 0, 100, c.height));
        button.setFontSize(c.fontSize);
        const pf::Rect r = button.textAreaBounds();
        EXPECT_DOUBLE_EQ(r.origin.x, 2);
        EXPECT_DOUBLE_EQ(r.size.width, 96);
        EXPECT_DOUBLE_EQ(r.origin.y, c.y) << c.height;
        EXPECT_NEAR(r.size.height, c.lineHeight, 1e-9);
    }
}

TEST(DocumentBottomBarButton, DisabledDimsTheLabelButNotTheSeparators)
{
    uitest::application();
    VXDocumentBottomBarButton button(makeRect(0, 0, 80, 22));
    button.setType(VXDocumentBottomBarButton::StatusText);
    button.setStringValue("WWWW");
    button.setDrawsRightEdge(false);
    // The strongest alpha of the label's middle band.
    auto labelAlpha = [](pf::GraphicsContext& image) {
        int strongest = 0;
        // The band stays clear of the top line in row 21 and the left edge in column 0, so only
        // the label can leave ink in it.
        for (int y = 6; y < 16; ++y)
            for (int x = 10; x < 70; ++x)
                strongest = std::max(strongest, barAlphaAt(image, x, y));
        return strongest;
    };
    auto enabled = button.drawIntoImage();
    EXPECT_EQ(barAlphaAt(*enabled, 40, 21), 255);   // top line
    EXPECT_EQ(barAlphaAt(*enabled, 0, 10), 255);    // left edge
    EXPECT_EQ(barAlphaAt(*enabled, 79, 10), 0);     // no right edge
    EXPECT_GT(labelAlpha(*enabled), 200);
    button.setEnabled(false);
    auto disabled = button.drawIntoImage();
    EXPECT_EQ(barAlphaAt(*disabled, 40, 21), 255);
    EXPECT_EQ(barAlphaAt(*disabled, 0, 10), 255);
    // Half of a full 255 is about 128, which fits under 130; the lower bound tells a dimmed label
    // from a missing one.
    EXPECT_LE(labelAlpha(*disabled), 130);
    EXPECT_GT(labelAlpha(*disabled), 60);
    button.setStringValue(QString());
    auto bare = button.drawIntoImage();
    // Without text the band is empty, which shows that the alphas measured above came from the
    // label and not from a background.
    EXPECT_EQ(labelAlpha(*bare), 0);
}
