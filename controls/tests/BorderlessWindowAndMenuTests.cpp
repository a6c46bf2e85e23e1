/*
 * Checks the screen geometry helpers, a borderless window and the notifying menus. Rectangles here
 * have y going up from the bottom, while Qt's mouse positions count pixels down from a widget's
 * top left, so the drag test works with both directions. Window tests let events settle before
 * they read the state that a resize, show or close leaves behind. The menus share one process-wide
 * list of clients, so a test that adds clients must take them out again.
 */
#include "controls/additions/VXScreenAdditions.h"
#include "controls/menus/VXNotifyingMenu.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// The rectangles are compared as text, so a failure prints both of them whole.
void expectRect(const pf::Rect& got, const pf::Rect& want, const char* what)
{
    EXPECT_EQ(pf::stringFromRect(got), pf::stringFromRect(want)) << what;
}

pf::ui::Screen screen(const pf::Rect& frame, const pf::Rect& visible)
{
    pf::ui::Screen s;
    s.frame = frame;
    s.visibleFrame = visible;
    return s;
}

} // namespace

TEST(ScreenAdditions, TheScreenUnderAPointAndTheFirstScreensFudgedFrame)
{
    const std::vector<pf::ui::Screen> screens = {screen(makeRect(0, 0, 1440, 900), makeRect(0, 0, 1440, 875)),
                                                 screen(makeRect(1440, 0, 1024, 768), makeRect(1440, 0, 1024, 768))};
    // The result points into the vector passed in, so it is good only as long as that vector is
    // left alone.
    EXPECT_EQ(VXFindMouseScreen(screens, {2000, 100}), &screens[1]);
    // The second screen contains 1440.3 outright; the first still wins because it is tried
    // earlier, with its slack.
    EXPECT_EQ(VXFindMouseScreen(screens, {1440.3, 100}), &screens[0]);   // within half a point of the first
    EXPECT_EQ(VXFindMouseScreen(screens, {5000, 5000}), &screens[0]);     // on none: the first
    EXPECT_EQ(VXFindMouseScreen({}, {0, 0}), nullptr);
    // The first screen gives up one point at the left, right and bottom but none at the top: the
    // width is 1440 − 2 = 1438, and 1 + 874 still ends at 875.
    expectRect(VXFudgedVisibleFrame(screens[0], true), makeRect(1, 1, 1438, 874), "first screen");
    expectRect(VXFudgedVisibleFrame(screens[1], false), makeRect(1440, 0, 1024, 768), "other screen");
}

TEST(ScreenAdditions, AWindowIsMovedOntoTheVisibleFrameNeverResized)
{
    const pf::Rect f = makeRect(0, 0, 1000, 800);
    struct Case {
        const char* what;
        pf::Rect frame;
        double titleBar;
        pf::Rect limited;
    };
    // Only the origin may change. A top at 700 + 200 = 900 comes down to 800, so y is 600. With a
    // title bar of 16, a window far below ends with its top at −184 + 200 = 16. The wide one gets
    // x = 1000 − 1200 = −200, which leaves its left part off the frame.
    const Case cases[] = {
        {"inside stays", makeRect(100, 100, 300, 200), 0, makeRect(100, 100, 300, 200)},
        {"top above the frame comes down to its top", makeRect(100, 700, 300, 200), 0, makeRect(100, 600, 300, 200)},
        {"below the bottom keeps the title bar on screen", makeRect(100, -300, 300, 200), 16,
         makeRect(100, -184, 300, 200)},
        {"left of the frame", makeRect(-50, 100, 300, 200), 0, makeRect(0, 100, 300, 200)},
        {"right of the frame", makeRect(900, 100, 300, 200), 0, makeRect(700, 100, 300, 200)},
        {"wider than the frame: the right edge wins", makeRect(-10, 100, 1200, 200), 0,
         makeRect(-200, 100, 1200, 200)},
    };
    for (const Case& c : cases)
        expectRect(VXLimitWindowFrame(c.frame, f, c.titleBar), c.limited, c.what);
}

TEST(BorderlessWindow, TheContentSitsAtTheInsetFollowsTheSizeAndCloseOnlyHides)
{
    uitest::application();
    VXTarsinBorderlessWindow window(makeRect(100, 100, 300, 200));
    window.setContentInset(8);
    // The view's own 10 × 10 frame is replaced: 8 points go on each side, so 300 × 200 becomes 284
    // × 184.
    pf::ui::View* content = window.setContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 10, 10)));
    ASSERT_EQ(window.contentView(), content);
    ASSERT_NE(window.frameView(), nullptr);
    EXPECT_EQ(window.window().contentView(), window.frameView());
    EXPECT_EQ(content->superview(), window.frameView());
    expectRect(content->frame(), makeRect(8, 8, 284, 184), "at the inset");

    window.window().setContentRect(makeRect(100, 100, 400, 300));
    uitest::settle();
    expectRect(content->frame(), makeRect(8, 8, 384, 284), "after the window grew");

    // A new inset applies with the next content view only.
    window.setContentInset(20);
    expectRect(content->frame(), makeRect(8, 8, 384, 284), "inset changed later");
    pf::ui::View* second = window.setContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 10, 10)));
    expectRect(second->frame(), makeRect(20, 20, 360, 260), "the next content view");
    // A single subview shows that the first content view was taken out when the second went in;
    // the pointer to the first is not used after that.
    EXPECT_EQ(window.frameView()->subviews().size(), 1u);

    window.window().show();
    uitest::settle();
    window.performClose();
    uitest::settle();
    EXPECT_FALSE(window.window().isVisible());
    window.window().show();
    uitest::settle();
    EXPECT_TRUE(window.window().isVisible());
    EXPECT_EQ(window.contentView(), second);
    // The desktop's close button hides it too.
    window.window().nativeWidget()->close();
    uitest::settle();
    EXPECT_FALSE(window.window().isVisible());
    EXPECT_EQ(window.contentView(), second);
}

TEST(BorderlessWindow, DraggingTheFrameMovesTheWindowAndStopsAtTheScreensTop)
{
    uitest::application();
    const pf::ui::Screen main = pf::ui::Application::mainScreen();
    const pf::Rect start = makeRect(minX(main.visibleFrame) + 100, minY(main.visibleFrame) + 100, 200, 100);
    VXTarsinBorderlessWindow window(start);
    window.setContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 10, 10)));
    window.window().show();
    uitest::settle();
    QWidget* w = window.frameView()->nativeWidget();
    // Pressed 10 pixels from the top left, moved 30 to the right and 20 up,
    // then far above the screen's top.
    const QPoint press(10, 10);
    // The moves and the release are queued before the press, because the press does not return
    // until the drag has ended. Their delays of 20, 60 and 100 ms keep them in order. From the
    // press at (10, 10), the point (40, -10) is 30 to the right and 20 up.
    QTimer::singleShot(20, w, [w] { QTest::mouseMove(w, QPoint(40, -10)); });
    QTimer::singleShot(60, w, [&window] {
        QWidget* moved = window.frameView()->nativeWidget();
        // Positions are relative to the widget, which has moved along with the window, so x = 10
        // is again the pressed point and adds no sideways movement.
        QTest::mouseMove(moved, QPoint(10, -5000));   // the window has moved 30 to the right
    });
    QTimer::singleShot(100, w, [&window] {
        QWidget* moved = window.frameView()->nativeWidget();
        QTest::mouseRelease(moved, Qt::LeftButton, Qt::NoModifier, QPoint(10, -5000));
    });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
    uitest::settle();
    const pf::Rect moved = window.window().contentRect();
    EXPECT_DOUBLE_EQ(minX(moved), minX(start) + 30);
    EXPECT_DOUBLE_EQ(maxY(moved), maxY(main.visibleFrame));   // the screen's top (not the first screen's fudge)
}

namespace {

// A client that owns one menu and rebuilds it on every notification.
struct RebuildingClient : VXNotifyingMenuClient {
    explicit RebuildingClient(QString key) : key(std::move(key)) {}
    void notifyingMenuClientUpdate() override
    {
        ++rebuilds;
        menu.clear();
        // The action captures this client, so the client must outlive the item even after the item
        // has been moved into a menu.
        menu.push_back(std::make_unique<pf::ui::MenuItem>(QStringLiteral("Item"), [this](pf::ui::MenuItem&) { ++runs; }));
        menu.back()->keyEquivalent = key;
    }
    QString key;
    int rebuilds = 0;
    int runs = 0;
    std::vector<std::unique_ptr<pf::ui::MenuItem>> menu;
};

// A notifying menu whose items are its client's, taken at each update.
struct ClientMenu : VXNotifyingMenu {
    explicit ClientMenu(RebuildingClient& owner) : client(owner) {}
    void update() override
    {
        // The base update comes first because it notifies the clients, which build fresh items;
        // taking them before that would move the previous, already emptied list.
        VXNotifyingMenu::update();
        removeAllItems();
        for (auto& item : client.menu)
            addItem(std::move(item));
        // Moving the items out leaves null pointers in the client's list, which must go before
        // anyone reads it again.
        client.menu.clear();
    }
    RebuildingClient& client;
};

} // namespace

TEST(NotifyingMenu, UpdatingEitherMenuRebuildsEveryClientInOrder)
{
    auto first = std::make_shared<RebuildingClient>(QStringLiteral("Ctrl+B"));
    auto second = std::make_shared<RebuildingClient>(QStringLiteral("Ctrl+I"));
    VXNotifyingMenu::addClient(first);
    VXNotifyingMenu::addClient(second);
    // Declared after the clients, so the menus and the items that point back to the clients are
    // destroyed first.
    ClientMenu firstMenu(*first);
    ClientMenu secondMenu(*second);

    // The menu starts without items and finds the key only because looking it up updates the menu
    // first. That one update rebuilds both clients, though only this menu takes its items over.
    EXPECT_TRUE(secondMenu.performKeyEquivalent(QStringLiteral("Ctrl+I")));
    EXPECT_EQ(first->rebuilds, 1);
    EXPECT_EQ(second->rebuilds, 1);
    EXPECT_EQ(second->runs, 1);
    // This menu holds only Ctrl+B, so nothing runs, but the failed lookup has notified both
    // clients all the same.
    EXPECT_FALSE(firstMenu.performKeyEquivalent(QStringLiteral("Ctrl+I")));
    EXPECT_EQ(first->rebuilds, 2);
    EXPECT_EQ(second->rebuilds, 2);

    // Added twice, asked twice; removed, asked no more.
    VXNotifyingMenu::addClient(first);
    VXNotifyingMenu::sendNotification();
    // From 2 to 4 in one notification, because the client is now listed twice.
    EXPECT_EQ(first->rebuilds, 4);
    // One removal drops both entries of the client: its count stays at 4 after the next
    // notification.
    VXNotifyingMenu::removeClient(first.get());
    VXNotifyingMenu::removeClient(second.get());
    VXNotifyingMenu::sendNotification();
    EXPECT_EQ(first->rebuilds, 4);
    EXPECT_EQ(second->rebuilds, 3);
}
