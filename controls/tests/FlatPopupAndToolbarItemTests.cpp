/*
 * Drives a flat popup button, a toolbar item and its content view through real Qt mouse and key
 * events, and checks what they draw, which size they take and when they send their action. Drawing
 * is checked by reading alpha bytes from the image a view renders of itself. Clicks need a shown
 * window, so a small template hosts the view and keeps a typed pointer to it. Since a press may
 * not return while a menu is open, the releases and keys that end it are queued on timers before
 * the press. Most tests run a table of cases and build fresh objects for each row.
 */
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/buttons/VXToolbarItem.h"
#include "controls/buttons/VXToolbarItemContentView.h"
#include "controls/images/VXControlImage.h"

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

// Takes y counted from the bottom, while cairo stores the top row first: in an image 24 high, yUp
// 12 reads row 11. Nothing checks the bounds, so x and yUp must lie inside the image.
int flatAlphaAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // cairo requires a flush before the pixels are read directly, or pending drawing could be
    // missed.
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Rows are stepped by the stride, which may exceed width * 4. Offset 3 is the alpha byte of a
    // 32-bit ARGB pixel on a little-endian machine.
    return cairo_image_surface_get_data(surface)[(h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

// The largest alpha over the image: how strongly the picture was drawn.
int strongestAlpha(pf::GraphicsContext& image, int width, int height)
{
    int strongest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            strongest = std::max(strongest, flatAlphaAt(image, x, y));
    return strongest;
}

// Keys typed into the menu that opens next: none dismisses it with Escape.
void typeIntoNextMenu(QList<Qt::Key> keys)
{
    // Returns at once and types 150 ms later, so it must be called before the press that opens the
    // menu. The keys are captured by copy because the caller's list may be gone by then.
    QTimer::singleShot(150, [keys] {
        // No popup is open when the pressed control is disabled; the keys are then dropped.
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        for (Qt::Key key : keys)
            QTest::keyClick(popup, key);
        // An empty list stands for dismissal, and without this Escape the menu would stay open.
        if (keys.isEmpty())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
}

// A menu of the empty title item and two choices that count what ran.
std::unique_ptr<pf::ui::Menu> countingMenu(const QString& prefix, QStringList* ran)
{
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->addItemWithTitle("");
    // Each handler records the full title, such as "block One", so a test can tell which menu the
    // choice came from. The list is held by pointer and must outlive the menu.
    for (const char* title : {"One", "Two"})
        menu->addItemWithTitle(prefix + title, [ran](pf::ui::MenuItem& item) { ran->append(item.title); });
    return menu;
}

template <class V> struct ViewWindow {
    // The comma expression makes the application exist before the window is constructed, which Qt
    // requires of any widget.
    explicit ViewWindow(std::unique_ptr<V> made) : window((uitest::application(), makeRect(100, 100, 200, 100)), pf::ui::Window::Titled)
    {
        // The window's content view takes over ownership; the pointer kept here is only for access
        // and is valid as long as the window holds the view.
        view = static_cast<V*>(window.contentView()->addSubview(std::move(made)));
        window.show();
        uitest::settle();
    }
    void press(QPoint at = QPoint(10, 10))
    {
        QWidget* w = view->nativeWidget();
        // Queued ahead of the press, since a menu opened by the press could otherwise keep the
        // release from ever being sent. Using the widget as context cancels the timer if the
        // widget is destroyed first.
        QTimer::singleShot(30, w, [w, at] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
        uitest::settle(0.1);
    }
    pf::ui::Window window;
    V* view = nullptr;
};

} // namespace

TEST(FlatPopupButton, PopsUpTheSuppliedMenuWithoutItsTitleItemAndSendsItsActionAfterwards)
{
    struct Case {
        const char* what;
        bool withBlock;
        bool enabled;
        QList<Qt::Key> keys;
        QStringList ran;
        // Counts one even for a dismissed menu: the action follows the menu's closing, not a
        // choice. Only the disabled button sends none.
        int actions;
    };
    const Case cases[] = {
        // The first listed item is the menu's second: its title item is the button.
        {"the block's menu wins over the stored one", true, true, {Qt::Key_Down, Qt::Key_Return}, {"block One"}, 1},
        {"the stored menu without a block", false, true, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {"stored Two"}, 1},
        {"dismissed without a choice", true, true, {}, {}, 1},
        {"disabled", true, false, {Qt::Key_Down, Qt::Key_Return}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the window so that they outlive the view, whose menus and action refer
        // to them.
        QStringList ran;
        int actions = 0;
        ViewWindow<VXFlatPopupButton> w(std::make_unique<VXFlatPopupButton>(makeRect(20, 20, 80, 22)));
        w.view->setTitle("Sort");
        w.view->setPopupMenu(countingMenu("stored ", &ran));
        if (c.withBlock)
            w.view->setMenuSupplyBlock([&ran](VXFlatPopupButton&) { return countingMenu("block ", &ran); });
        w.view->setAction([&](VXFlatPopupButton& b) {
            ++actions;
            // The pressed look must already be gone when the action runs, not just after it.
            EXPECT_FALSE(b.clickHilight());
        });
        w.view->setEnabled(c.enabled);
        typeIntoNextMenu(c.keys);
        w.press();
        // With no menu to hold the press, the key timer may still be pending; this wait gives it
        // time to run before the next case opens a menu.
        uitest::settle(0.3);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(actions, c.actions);
        // The stored menu keeps its title item for the next press.
        EXPECT_EQ(w.view->popupMenu()->items().size(), 3u);
    }
}

TEST(FlatPopupButton, DimsItsImageTwiceAndLightsUpOnHoverOnlyWhenActiveAndAsked)
{
    uitest::application();
    const auto image = VXControlImage::named("icon_16_cogwheel");
    // Builds a new button per picture, so no hover or enabled state carries over from one drawing
    // to the next.
    const auto draw = [&](bool enabled, bool showsMouseOver, bool hover) {
        VXFlatPopupButton button(makeRect(0, 0, 24, 24));
        button.setImage(image);
        button.setEnabled(enabled);
        button.setShowsMouseOver(showsMouseOver);
        if (hover)
            button.setMouseOver(true);
        return button.drawIntoImage();
    };
    auto active = draw(true, false, false);
    auto inactive = draw(false, false, false);
    // The cogwheel's teeth are opaque: full when active, a quarter (the
    // button's half of the image's half) when not.
    EXPECT_EQ(strongestAlpha(*active, 24, 24), 255);
    // 255 halved twice is 63.75, hence 64 with a little room for rounding.
    EXPECT_NEAR(strongestAlpha(*inactive, 24, 24), 64, 2);

    // A corner outside the image shows the hover highlight: black at 0.1.
    auto hovered = draw(true, true, true);
    // 255 * 0.1 is 25.5, hence 26 within 2.
    EXPECT_NEAR(flatAlphaAt(*hovered, 2, 12), 26, 2);
    EXPECT_EQ(flatAlphaAt(*draw(false, true, true), 2, 12), 0) << "an inactive button lit up";

    // The window system tells every view of the pointer's entry.
    VXFlatPopupButton plain(makeRect(0, 0, 24, 24));
    plain.setImage(image);
    plain.mouseEntered(pf::ui::MouseEvent{});
    EXPECT_FALSE(plain.mouseOver());
    EXPECT_EQ(flatAlphaAt(*plain.drawIntoImage(), 2, 12), 0) << "a button that shows no hover lit up";

    VXFlatPopupButton button(makeRect(0, 0, 24, 24));
    button.setShowsMouseOver(true);
    button.mouseEntered(pf::ui::MouseEvent{});
    EXPECT_TRUE(button.mouseOver());
    button.setMouseOver(true);
    // Turning hover display off has to clear a hover already in effect, not just ignore later
    // ones.
    button.setShowsMouseOver(false);
    EXPECT_FALSE(button.mouseOver()) << "turning hover off left the highlight on";
}

TEST(FlatPopupButton, TitleButtonDrawsItsArrowInTheLastSquare)
{
    uitest::application();
    VXFlatPopupButton button(makeRect(0, 0, 100, 22));
    button.setTitle("Sort by name");
    auto image = button.drawIntoImage();
    // The arrow square is 16 high at x 80 to 96: something is drawn there,
    // and nothing between the title and the arrow.
    int arrow = 0;
    // The rows scanned, 3 to 18, are the 16-high square centred in the button's 22: (22 - 16) / 2
    // = 3.
    for (int x = 80; x < 96; ++x)
        for (int y = 3; y < 19; ++y)
            arrow = std::max(arrow, flatAlphaAt(*image, x, y));
    EXPECT_GT(arrow, 100);
    EXPECT_EQ(flatAlphaAt(*image, 1, 11), 0);
}

TEST(ToolbarItemContentView, SizesByModeAndMenu)
{
    struct Case {
        int mode;
        bool menu;
        pf::Size size;
    };
    // A menu adds 5 to the width in either mode, 24 to 29 and 32 to 37, and leaves the height
    // alone.
    const Case cases[] = {
        {VXToolbarItemContentView::SizeModeSmall, true, {29, 24}},
        {VXToolbarItemContentView::SizeModeRegular, true, {37, 32}},
        {VXToolbarItemContentView::SizeModeRegular, false, {32, 32}},
        {VXToolbarItemContentView::SizeModeSmall, false, {24, 24}},
    };
    uitest::application();
    for (const Case& c : cases) {
        VXToolbarItemContentView view("toolbar_square", c.mode, c.menu);
        EXPECT_EQ(view.frame().size.width, c.size.width);
        EXPECT_EQ(view.frame().size.height, c.size.height);
    }
}

TEST(ToolbarItemContentView, EnablesItselfByWhoWouldTakeItsAction)
{
    struct Case {
        const char* what;
        bool action;
        bool validation;
        // Three answers are told apart: no value when nobody takes the action, false when a
        // receiver refuses, true when it accepts. The first two both disable the view.
        std::optional<bool> answer;
        bool enabled;
    };
    const Case cases[] = {
        {"no action", false, true, std::nullopt, true},
        {"nobody takes the action", true, true, std::nullopt, false},
        {"the receiver refuses", true, true, false, false},
        {"the receiver accepts", true, true, true, true},
        {"an action that always has its receiver", true, false, std::nullopt, true},
    };
    uitest::application();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXToolbarItemContentView view("toolbar_square", 1, false);
        if (c.action)
            view.setAction([](VXToolbarItemContentView&) {});
        // Left unset, there is nobody to ask, and a view with an action stays enabled.
        if (c.validation)
            view.setValidation([&c] { return c.answer; });
        view.validate();
        EXPECT_EQ(view.isEnabled(), c.enabled);
    }
}

TEST(ToolbarItem, LetsItsItemViewValidateAndAsksItsOwnValidationForOtherViews)
{
    uitest::application();
    // The item view decides, also once the toolbar holds it; the item's own
    // validation is not asked.
    auto content = std::make_unique<VXToolbarItemContentView>("toolbar_square", 1, false);
    content->setAction([](VXToolbarItemContentView&) {});
    std::optional<bool> receiver;
    // Captured by reference, so changing the variable later changes the answer of the next
    // validation.
    content->setValidation([&receiver] { return receiver; });
    VXToolbarItem item("insert-table", std::move(content));
    int asked = 0;
    item.setValidation([&asked] {
        ++asked;
        return true;
    });
    item.validate();
    EXPECT_FALSE(item.isEnabled()) << "enabled with nobody to take the action";
    // Ownership of the view passes to the caller here, yet the item's later validate and
    // setToolTip calls must still reach this same view.
    std::unique_ptr<pf::ui::View> placed = item.takeView();
    receiver = true;
    item.validate();
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(static_cast<VXToolbarItemContentView*>(placed.get())->isEnabled());
    // Two validations have run by now, and neither consulted the item's own block.
    EXPECT_EQ(asked, 0);
    item.setToolTip("Insert Table");
    EXPECT_EQ(placed->toolTip(), "Insert Table");

    // A view of another type cannot validate itself, so the item's own validation decides, and
    // having none means enabled.
    VXToolbarItem plain("search", std::make_unique<pf::ui::View>(makeRect(0, 0, 120, 24)));
    plain.validate();
    EXPECT_TRUE(plain.isEnabled()) << "an item without a validation is disabled";
    plain.setValidation([] { return false; });
    plain.validate();
    EXPECT_FALSE(plain.isEnabled());
}

TEST(ToolbarItemContentView, ClicksSendTheActionOnlyWithoutAMenuAndWhenEnabledAndReleasedInside)
{
    struct Case {
        const char* what;
        bool menu;
        bool enabled;
        // The view is at most 37 wide, so a release at x 150 is well outside it, while 10 is
        // inside.
        QPoint release;
        int actions;
    };
    const Case cases[] = {
        {"a click", false, true, QPoint(10, 10), 1},
        {"released outside after a drag out", false, true, QPoint(150, 10), 0},
        {"disabled", false, false, QPoint(10, 10), 0},
        {"with a menu", true, true, QPoint(10, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int actions = 0;
        ViewWindow<VXToolbarItemContentView> w(std::make_unique<VXToolbarItemContentView>("toolbar_square", 1, c.menu));
        w.view->setAction([&](VXToolbarItemContentView&) { ++actions; });
        w.view->setEnabled(c.enabled);
        if (c.menu) {
            auto menu = std::make_unique<pf::ui::Menu>();
            menu->addItemWithTitle("Only");
            w.view->setItemMenu(std::move(menu));
            typeIntoNextMenu({Qt::Key_Down, Qt::Key_Return});
        }
        QWidget* widget = w.view->nativeWidget();
        const QPoint release = c.release;
        // The pointer moves at 30 ms and lets go at 60 ms, so the view sees the drag leave before
        // the release. Both are queued first because the press may open a menu.
        QTimer::singleShot(30, widget, [widget, release] { QTest::mouseMove(widget, release); });
        QTimer::singleShot(60, widget,
                           [widget, release] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, release); });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        uitest::settle(0.3);
        EXPECT_EQ(actions, c.actions);
        // The highlight must be cleared however the press ended, including by a release outside or
        // through the menu.
        EXPECT_FALSE(w.view->clickHilight());
    }
}
