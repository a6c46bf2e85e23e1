// The icon tab view: where the buttons stand as tabs are hidden and shown,
// which tab is selected and whose view is shown, what a click tells the
// delegate, and how the outline, icons and titles are drawn.

#include "palettes/tabs/VXTabView.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cairo.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using pf::makeRect;

namespace {

// A square icon filled with opaque red.
std::shared_ptr<const VXControlImage> tabRedIcon(double side)
{
    return std::make_shared<VXControlImage>(pf::Size{side, side}, [](pf::GraphicsContext& context, const pf::Rect& rect) {
        context.setFillColor(1, 0, 0, 1);
        context.fillRect(rect);
    });
}

std::unique_ptr<pf::ui::View> tabContent() { return std::make_unique<pf::ui::View>(makeRect(0, 0, 10, 10)); }

// Alpha, red, green and blue at a pixel, y growing upwards.
std::array<int, 4> tabArgbAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* p = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4;
    return {p[3], p[2], p[1], p[0]};
}

bool tabIsRed(const std::array<int, 4>& argb) { return argb == std::array<int, 4>{255, 255, 0, 0}; }

std::unique_ptr<pf::GraphicsContext> tabDraw(VXTabView& view)
{
    auto image = pf::GraphicsContext::createImage(int(view.bounds().size.width), int(view.bounds().size.height));
    view.drawRect(*image, view.bounds());
    return image;
}

class TabDelegate : public VXTabViewDelegate {
public:
    void tabViewDidSelectTabViewItem(VXTabView&, VXTabViewItem& item) override { told.push_back(item.identifier()); }
    std::vector<QString> told;
};

// A 240 × 100 view with the three page tabs.
class TabView : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        for (const char* identifier : {"firstTab", "oddTab", "evenTab"})
            view_.addTabWithView(tabContent(), identifier, QString(), tabRedIcon(16));
    }
    VXTabViewItem& item(const char* identifier) { return *view_.itemWithIdentifier(identifier); }
    std::vector<double> buttonXs()
    {
        std::vector<double> xs;
        for (VXTabViewItem* visible : view_.visibleItems())
            xs.push_back(visible->buttonRect().origin.x);
        return xs;
    }

    VXTabView view_{makeRect(0, 0, 240, 100)};
};

} // namespace

TEST_F(TabView, TheButtonsAreCentredAlongTheTopAndCloseUpWhenATabIsHidden)
{
    EXPECT_EQ(buttonXs(), (std::vector<double>{48, 96, 144}));
    EXPECT_EQ(item("oddTab").buttonRect(), makeRect(96, 75, 48, 24));
    EXPECT_TRUE(item("firstTab").firstTab());
    EXPECT_EQ(view_.contentRect(), makeRect(1, 1, 238, 76));

    item("oddTab").setVisible(false);
    EXPECT_EQ(buttonXs(), (std::vector<double>{72, 120}));
    item("firstTab").setVisible(false);
    EXPECT_EQ(buttonXs(), (std::vector<double>{96}));
    EXPECT_TRUE(item("evenTab").firstTab());

    // A new size is used when the buttons are placed next; the row's start
    // rounds half away from zero: 120.5 − 48 = 72.5.
    view_.setButtonSize({48, 40});
    EXPECT_EQ(item("evenTab").buttonRect().size.height, 24);
    view_.setFrame(makeRect(0, 0, 241, 100));
    item("oddTab").setVisible(true);
    EXPECT_EQ(buttonXs(), (std::vector<double>{73, 121}));
    EXPECT_EQ(item("oddTab").buttonRect(), makeRect(73, 59, 48, 40));
}

TEST_F(TabView, TheSelectedTabsViewAloneFillsTheContentArea)
{
    VXTabViewItem& first = item("firstTab");
    ASSERT_EQ(view_.selectedItem(), &first) << "the first tab added is selected";
    ASSERT_EQ(view_.subviews().size(), 1u);
    EXPECT_EQ(view_.subviews().front().get(), first.view());
    EXPECT_EQ(first.view()->frame(), view_.contentRect());

    view_.selectItemWithIdentifier("evenTab");
    ASSERT_EQ(view_.subviews().size(), 1u);
    EXPECT_EQ(view_.subviews().front().get(), item("evenTab").view());
    EXPECT_EQ(first.view()->superview(), nullptr) << "kept by its item";

    // A hidden tab or an unknown identifier changes nothing.
    item("oddTab").setVisible(false);
    view_.selectItemWithIdentifier("oddTab");
    view_.selectItemWithIdentifier("noTab");
    EXPECT_EQ(view_.selectedItem(), &item("evenTab"));

    view_.selectItem(nullptr);
    EXPECT_TRUE(view_.subviews().empty());
    view_.selectItem(&first);
    EXPECT_EQ(first.view()->superview(), &view_);
}

TEST_F(TabView, HidingTheSelectedTabSelectsTheFirstVisibleOneAndHidingAllSelectsNone)
{
    view_.selectItemWithIdentifier("oddTab");
    item("evenTab").setVisible(false);
    EXPECT_EQ(view_.selectedItem(), &item("oddTab")) << "another tab hidden";
    item("oddTab").setVisible(false);
    EXPECT_EQ(view_.selectedItem(), &item("firstTab"));

    item("firstTab").setVisible(false);
    EXPECT_EQ(view_.selectedItem(), nullptr);
    EXPECT_TRUE(view_.subviews().empty());

    // Showing a tab again while none is selected selects it.
    item("evenTab").setVisible(true);
    EXPECT_EQ(view_.selectedItem(), &item("evenTab"));
    ASSERT_EQ(view_.subviews().size(), 1u);
    EXPECT_EQ(view_.subviews().front().get(), item("evenTab").view());
}

TEST_F(TabView, ButtonsTakePressesBeforeTheContent)
{
    // The content's top edge reaches a point into the button row.
    EXPECT_EQ(view_.hitTest({100, 76}), &view_);
    EXPECT_EQ(view_.hitTest({100, 40}), item("firstTab").view());
    EXPECT_EQ(view_.hitTest({10, 90}), &view_) << "beside the buttons";
    EXPECT_EQ(view_.hitTest({300, 90}), nullptr);
    EXPECT_EQ(view_.hitTest({50, 76}), &view_);
    item("oddTab").setVisible(false);
    EXPECT_EQ(view_.hitTest({50, 76}), item("firstTab").view()) << "the row closed up";
    EXPECT_EQ(view_.hitTest({75, 76}), &view_);
}

namespace {

// The tab view in a window, for presses sent as the window system would.
struct TabWindow {
    TabWindow() : window((uitest::application(), makeRect(100, 100, 280, 140)), pf::ui::Window::Titled)
    {
        auto made = std::make_unique<VXTabView>(makeRect(20, 20, 240, 100));
        view = static_cast<VXTabView*>(window.contentView()->addSubview(std::move(made)));
        for (const char* identifier : {"firstTab", "oddTab", "evenTab"})
            view->addTabWithView(tabContent(), identifier, QString(), tabRedIcon(16));
        view->setDelegate(&delegate);
        window.show();
        uitest::settle();
    }
    // Presses at the first point (view coordinates), moves through the
    // others and releases at the last, sent to the window so that it goes
    // to whichever view is under the pointer.
    void click(std::vector<pf::Point> points)
    {
        QWidget* top = view->nativeWidget()->window();
        QWindow* w = top->windowHandle();
        const auto widgetPoint = [this, top](pf::Point p) {
            return view->nativeWidget()->mapTo(top, QPoint(int(p.x), int(100 - p.y)));
        };
        int delay = 30;
        for (size_t i = 1; i < points.size(); ++i) {
            const QPoint p = widgetPoint(points[i]);
            QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
            delay += 30;
        }
        const QPoint last = widgetPoint(points.back());
        QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, widgetPoint(points.front()));
        uitest::settle(delay / 1000.0 + 0.05);
    }

    pf::ui::Window window;
    VXTabView* view = nullptr;
    TabDelegate delegate;
};

} // namespace

TEST(TabViewClicks, AReleaseOnAnotherButtonSelectsItAndTellsTheDelegate)
{
    TabWindow w;
    // Buttons at x 48, 96 and 144, y 75 to 99; the press lands where the
    // content's top edge lies under the button row.
    w.click({{150, 76}});
    EXPECT_EQ(w.view->selectedItem(), w.view->itemWithIdentifier("evenTab"));
    EXPECT_EQ(w.delegate.told, (std::vector<QString>{"evenTab"}));

    // Leaving the button and coming back still selects it.
    w.click({{60, 85}, {60, 40}, {70, 80}});
    EXPECT_EQ(w.view->selectedItem(), w.view->itemWithIdentifier("firstTab"));

    // Disabled, the view draws dimmed but clicks still select.
    w.view->setEnabled(false);
    w.click({{100, 85}});
    EXPECT_EQ(w.delegate.told, (std::vector<QString>{"evenTab", "firstTab", "oddTab"}));
}

TEST(TabViewClicks, AReleaseAwayFromThePressedButtonOrOnTheSelectedOneTellsNothing)
{
    TabWindow w;
    const struct {
        const char* what;
        std::vector<pf::Point> points;
    } cases[] = {
        {"released in the content", {{100, 85}, {100, 40}}},
        {"released on the next button", {{100, 85}, {150, 85}}},
        {"the selected button", {{60, 85}}},
        {"pressed beside the buttons", {{20, 85}, {100, 85}}},
    };
    for (const auto& test : cases) {
        w.click(test.points);
        EXPECT_EQ(w.view->selectedItem(), w.view->itemWithIdentifier("firstTab")) << test.what;
    }
    EXPECT_TRUE(w.delegate.told.empty());

    // A hidden tab's place belongs to the next button, down to its
    // bottom edge over the content.
    w.view->itemWithIdentifier("oddTab")->setVisible(false);
    w.click({{125, 76}});
    EXPECT_EQ(w.delegate.told, (std::vector<QString>{"evenTab"}));
}

TEST_F(TabView, AnIconAloneIsCentredInItsButtonAndATitledOneStandsAboveItsTitle)
{
    // 40-point buttons, the middle one (96 to 144, 59 to 99, mid y 79)
    // not selected: nothing but the recessed frame under it.
    VXTabView titled(makeRect(0, 0, 240, 100));
    titled.setButtonSize({48, 40});
    titled.addTabWithView(tabContent(), "a", QString(), tabRedIcon(16));
    VXTabViewItem& plain = titled.addTabWithView(tabContent(), "b", QString(), tabRedIcon(16));
    titled.addTabWithView(tabContent(), "c", QString(), tabRedIcon(16));
    ASSERT_EQ(plain.buttonRect(), makeRect(96, 59, 48, 40));

    // Alone: from 79 − 8 = 71 to 87.
    auto alone = tabDraw(titled);
    EXPECT_TRUE(tabIsRed(tabArgbAt(*alone, 112, 71)));
    EXPECT_TRUE(tabIsRed(tabArgbAt(*alone, 127, 86)));
    EXPECT_FALSE(tabIsRed(tabArgbAt(*alone, 120, 70)));
    EXPECT_FALSE(tabIsRed(tabArgbAt(*alone, 120, 87)));
    EXPECT_FALSE(tabIsRed(tabArgbAt(*alone, 111, 80)));
    EXPECT_FALSE(tabIsRed(tabArgbAt(*alone, 128, 80)));

    // Titled: the block is 16 + 4 + 14 high, so the icon goes from
    // 79 + 17 − 16 = 80 to 96 and the title from 62 to 76.
    VXTabView named(makeRect(0, 0, 240, 100));
    named.setButtonSize({48, 40});
    named.addTabWithView(tabContent(), "a", QString(), tabRedIcon(16));
    named.addTabWithView(tabContent(), "b", QStringLiteral("Odd"), tabRedIcon(16));
    named.addTabWithView(tabContent(), "c", QString(), tabRedIcon(16));
    auto withTitle = tabDraw(named);
    EXPECT_TRUE(tabIsRed(tabArgbAt(*withTitle, 112, 80)));
    EXPECT_TRUE(tabIsRed(tabArgbAt(*withTitle, 127, 95)));
    EXPECT_FALSE(tabIsRed(tabArgbAt(*withTitle, 120, 79)));
    EXPECT_FALSE(tabIsRed(tabArgbAt(*withTitle, 120, 96)));
    int changed = 0;
    for (int y = 62; y < 76; ++y)
        for (int x = 97; x < 143; ++x)
            changed += tabArgbAt(*withTitle, x, y) != tabArgbAt(*alone, x, y);
    EXPECT_GT(changed, 0) << "the title is drawn under the icon";
}

TEST_F(TabView, TheOutlineRunsRoundTheContentAndIconsDimWhenDisabled)
{
    // The row grown by a point is (47, 74, 146, 26); the outline runs at
    // y 86.5 from the row's ends to the view's edges and round the content.
    const struct {
        bool dark;
        int grey;
    } appearances[] = {{false, 220}, {true, 76}};
    for (const auto& appearance : appearances) {
        pf::ui::Appearance::setDarkOverride(appearance.dark);
        auto image = tabDraw(view_);
        const std::array<int, 4> outline{255, appearance.grey, appearance.grey, appearance.grey};
        EXPECT_EQ(tabArgbAt(*image, 0, 40), outline) << "left edge, dark " << appearance.dark;
        EXPECT_EQ(tabArgbAt(*image, 239, 40), outline) << "right edge";
        EXPECT_EQ(tabArgbAt(*image, 120, 0), outline) << "bottom edge";
        EXPECT_EQ(tabArgbAt(*image, 20, 86)[0], 255) << "left of the row, a point wide";
        EXPECT_EQ(tabArgbAt(*image, 20, 88)[0], 0);
        EXPECT_EQ(tabArgbAt(*image, 220, 86)[0], 255) << "right of the row";
        EXPECT_EQ(tabArgbAt(*image, 0, 0)[0] < 255, true) << "the corner is rounded";
        EXPECT_EQ(tabArgbAt(*image, 120, 40)[0], 0) << "the content area is left to the content";
    }
    pf::ui::Appearance::clearOverride();

    // The unselected middle icon at (112, 79): half opacity when disabled.
    EXPECT_TRUE(tabIsRed(tabArgbAt(*tabDraw(view_), 120, 85)));
    view_.setEnabled(false);
    const std::array<int, 4> dimmed = tabArgbAt(*tabDraw(view_), 120, 85);
    EXPECT_FALSE(tabIsRed(dimmed));
    EXPECT_GT(dimmed[1], dimmed[2] + 60) << "still reddish";
}

TEST(TabViewItem, ChangesAreToldToTheOwnerOnlyWhenSomethingChanges)
{
    struct Owner : VXTabViewItemOwner {
        void tabItemChangedVisibility(VXTabViewItem&, bool visible) override { visibility.push_back(visible); }
        void tabItemNeedsDisplay(VXTabViewItem&) override { ++redraws; }
        std::vector<bool> visibility;
        int redraws = 0;
    } owner;
    uitest::application();
    const auto icon = tabRedIcon(8);
    VXTabViewItem item(tabContent(), "Name", "id", icon, &owner);
    EXPECT_TRUE(item.visible());
    item.setVisible(true);
    item.setVisible(false);
    item.setVisible(false);
    item.setVisible(true);
    EXPECT_EQ(owner.visibility, (std::vector<bool>{false, true}));
    item.setIcon(icon);
    item.setIcon(tabRedIcon(8));
    EXPECT_EQ(owner.redraws, 1);

    item.setButtonRect(makeRect(10, 10, 48, 24), true);
    const struct {
        pf::Point point;
        bool hits;
    } cases[] = {{{10, 10}, true}, {{57.9, 33.9}, true}, {{58, 20}, false}, {{30, 34}, false}, {{9.9, 20}, false}};
    for (const auto& test : cases)
        EXPECT_EQ(item.hitTestButton(test.point), test.hits) << test.point.x << ", " << test.point.y;
}
