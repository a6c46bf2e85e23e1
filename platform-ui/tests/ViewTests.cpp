#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/MenuBar.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include "pf/UserDefaults.h"
#include "platform/testing/TestSupport.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <stdexcept>

using namespace pf;
using namespace pf::ui;

namespace {

// Fills its whole bounds, and a band of ten points along its top, so that
// a drawing's sense (which way y grows) shows in its pixels.
class BandView : public View {
public:
    BandView(const Rect& frame, bool flipped, uint32_t fill, uint32_t band)
        : View(frame), flipped_(flipped), fill_(fill), band_(band)
    {
    }
    bool isFlipped() const override { return flipped_; }
    void drawRect(GraphicsContext& context, const Rect&) override
    {
        ++draws;
        setColour(context, fill_);
        context.fillRect(bounds());
        setColour(context, band_);
        const double h = bounds().size.height;
        context.fillRect(flipped_ ? makeRect(0, 0, bounds().size.width, 10)
                                  : makeRect(0, h - 10, bounds().size.width, 10));
    }
    int draws = 0;

private:
    static void setColour(GraphicsContext& context, uint32_t rgb)
    {
        context.setFillColor(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
    }
    bool flipped_;
    uint32_t fill_;
    uint32_t band_;
};

// Records what reaches it.
class RecordingView : public View {
public:
    using View::View;
    bool acceptsFirstResponder() const override { return true; }
    void mouseDown(const MouseEvent& e) override
    {
        downs.push_back(e);
        if (!trackOnDown)
            return;
        TrackingLoop loop(*this);
        for (MouseEvent next = loop.nextEvent();; next = loop.nextEvent()) {
            tracked.push_back(next);
            if (next.type == EventType::Periodic) {
                setNeedsDisplay();
                if (++periodicSeen == periodicBeforeAction && periodicAction)
                    periodicAction();
            }
            if (next.type == EventType::MouseUp)
                break;
        }
    }
    void mouseUp(const MouseEvent& e) override { ups.push_back(e); }
    void keyDown(const KeyEvent& e) override { keys.push_back(e); }
    void drawRect(GraphicsContext&, const Rect&) override
    {
        if (!tracked.empty() && tracked.back().type != EventType::MouseUp)
            ++drawsWhileTracking;
    }

    bool trackOnDown = false;
    int periodicSeen = 0;
    int periodicBeforeAction = 0;
    std::function<void()> periodicAction;   // run once, after that many periodic events
    std::vector<MouseEvent> downs, ups, tracked;
    std::vector<KeyEvent> keys;
    int drawsWhileTracking = 0;
};

// Takes dropped text on its right half only, and records what reaches it.
class RightHalfDropView : public View {
public:
    explicit RightHalfDropView(const Rect& frame) : View(frame) { registerForDraggedTypes({PasteboardTypeString}); }
    bool isFlipped() const override { return true; }
    DragOperation draggingEntered(const Pasteboard& pasteboard, Point at) override
    {
        entered.push_back(at);
        return draggingUpdated(pasteboard, at);
    }
    DragOperation draggingUpdated(const Pasteboard&, Point at) override
    {
        updated.push_back(at);
        return at.x >= bounds().size.width / 2 ? DragOperation::Copy : DragOperation::None;
    }
    bool performDragOperation(const Pasteboard& pasteboard, Point at) override
    {
        dropped.push_back(pasteboard.stringForType(PasteboardTypeString) + QStringLiteral(" at %1,%2").arg(at.x).arg(at.y));
        return true;
    }
    std::vector<Point> entered, updated;
    std::vector<QString> dropped;
};

uint32_t pixelOf(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

QImage imageOf(GraphicsContext& context)
{
    cairo_surface_t* surface = cairo_get_target(context.cairoContext());
    cairo_surface_flush(surface);
    return QImage(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

} // namespace

TEST(Window, AWindowThePersonCannotResizeTakesTheSizeTheProgramGivesIt)
{
    uitest::application();
    pf::ui::Window window(pf::makeRect(100, 100, 300, 200), pf::ui::Window::Titled);
    for (const pf::Rect& rect : {pf::makeRect(100, 50, 300, 250), pf::makeRect(120, 60, 200, 150)}) {
        window.setContentRect(rect);
        const pf::Rect now = window.contentRect();
        EXPECT_EQ(now.size.width, rect.size.width);
        EXPECT_EQ(now.size.height, rect.size.height);
        EXPECT_EQ(window.contentView()->frame().size.height, rect.size.height);
        EXPECT_EQ(window.nativeWidget()->minimumSize(), window.nativeWidget()->maximumSize()) << "still not resizable";
    }
}

TEST(View, SubviewsStandWhereTheirFramesSayInEitherSense)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled | Window::Resizable);
    View* content = window.setContentView(std::make_unique<BandView>(makeRect(0, 0, 200, 100), false, 0xFFFFFF, 0xFFFFFF));
    // In a content view that grows upwards, a frame at y 10 stands 10
    // points above the bottom edge.
    content->addSubview(std::make_unique<BandView>(makeRect(10, 10, 50, 30), false, 0xFF0000, 0x00FF00));
    View* flipped =
        content->addSubview(std::make_unique<BandView>(makeRect(100, 50, 60, 40), true, 0x0000FF, 0xFFFF00));
    window.show();
    uitest::settle();

    QImage screen = window.nativeWidget()->grab().toImage();
    ASSERT_EQ(screen.width(), 200);
    // Widget rows count from the top: the red view spans rows 60 to 89, its
    // green band (its top) rows 60 to 69.
    EXPECT_EQ(pixelOf(screen, 20, 85), 0xFF0000u);
    EXPECT_EQ(pixelOf(screen, 20, 65), 0x00FF00u);
    EXPECT_EQ(pixelOf(screen, 20, 95), 0xFFFFFFu);
    // The flipped view spans rows 10 to 49; its band is at its top too.
    EXPECT_EQ(pixelOf(screen, 120, 15), 0xFFFF00u);
    EXPECT_EQ(pixelOf(screen, 120, 45), 0x0000FFu);

    // Drawn into an image, the tree shows the same pixels as on screen.
    auto drawn = content->drawIntoImage();
    QImage picture = imageOf(*drawn);
    for (QPoint p : {QPoint(20, 85), QPoint(20, 65), QPoint(120, 15), QPoint(120, 45), QPoint(190, 5)})
        EXPECT_EQ(pixelOf(picture, p.x(), p.y()), pixelOf(screen, p.x(), p.y())) << p.x() << "," << p.y();

    // Resizing the content keeps a frame's distance from the bottom.
    window.nativeWidget()->resize(200, 150);
    uitest::settle();
    QImage taller = window.nativeWidget()->grab().toImage();
    EXPECT_EQ(pixelOf(taller, 20, 135), 0xFF0000u);
    EXPECT_EQ(flipped->frame(), makeRect(100, 50, 60, 40));
}

// Views drawn into their superview's picture stand and redraw as views
// with pictures of their own do, in either sense, down to a grandchild.
TEST(View, SubviewsDrawnIntoTheirSuperviewShowWhereTheirFramesSayAndRedraw)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    View* content = window.setContentView(std::make_unique<BandView>(makeRect(0, 0, 200, 100), false, 0xFFFFFF, 0xFFFFFF));
    View* red = content->addSubview(std::make_unique<BandView>(makeRect(10, 10, 50, 30), false, 0xFF0000, 0x00FF00));
    auto* flipped = static_cast<BandView*>(
        content->addSubview(std::make_unique<BandView>(makeRect(100, 50, 60, 40), true, 0x0000FF, 0xFFFF00)));
    // In the flipped view, 20 from its top: rows 30 to 39 of the window.
    auto* inner = static_cast<BandView*>(
        flipped->addSubview(std::make_unique<BandView>(makeRect(40, 20, 10, 10), false, 0xFF00FF, 0xFF00FF)));
    for (View* view : {red, static_cast<View*>(flipped), static_cast<View*>(inner)})
        view->setDrawsIntoSuperview(true);
    window.show();
    uitest::settle();

    QImage screen = window.nativeWidget()->grab().toImage();
    EXPECT_EQ(pixelOf(screen, 20, 85), 0xFF0000u);
    EXPECT_EQ(pixelOf(screen, 20, 65), 0x00FF00u);
    EXPECT_EQ(pixelOf(screen, 20, 95), 0xFFFFFFu);
    EXPECT_EQ(pixelOf(screen, 120, 15), 0xFFFF00u);
    EXPECT_EQ(pixelOf(screen, 120, 45), 0x0000FFu);
    EXPECT_EQ(pixelOf(screen, 145, 35), 0xFF00FFu);
    EXPECT_EQ(pixelOf(screen, 155, 35), 0x0000FFu) << "the grandchild spilled out of its frame";

    // A redraw asked of the view reaches it through its superview.
    const int draws = inner->draws;
    inner->setNeedsDisplay();
    uitest::settle();
    EXPECT_GT(inner->draws, draws);
}

TEST(View, MouseAndKeysArriveInTheViewsCoordinates)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    auto* view = static_cast<RecordingView*>(
        window.setContentView(std::make_unique<RecordingView>(makeRect(0, 0, 200, 100))));
    window.makeKeyAndShow();
    uitest::settle();

    QWidget* widget = view->nativeWidget();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 20));
    ASSERT_EQ(view->downs.size(), 1u);
    EXPECT_EQ(view->downs[0].location, makePoint(30, 80));   // y grows upwards from the bottom
    EXPECT_EQ(view->downs[0].modifiers, uint32_t(ModifierShift));
    ASSERT_EQ(view->ups.size(), 1u);

    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    ASSERT_GE(view->downs.size(), 2u);
    EXPECT_GE(view->downs.back().clickCount, 2);

    EXPECT_TRUE(view->makeFirstResponder());
    QTest::keyClick(widget, Qt::Key_Left);
    QTest::keyClick(widget, 'a');
    ASSERT_EQ(view->keys.size(), 2u);
    EXPECT_EQ(view->keys[0].key, Key::Left);
    EXPECT_EQ(view->keys[1].characters, "a");
}

// Clicks are counted by the times the window system gave the presses, not
// by when the program came to handle them: on a busy machine two quick
// clicks are handled late and far apart, two slow ones together.
TEST(View, ClicksAreCountedByThePressesOwnTimes)
{
    uitest::application();
    const int interval = QApplication::doubleClickInterval();
    struct Press {
        int ms;   // the event's time; 0 for an event made without one
        int x;
        QEvent::Type type = QEvent::MouseButtonPress;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::vector<int> counts;
        bool handledLate = false;   // the program busy between the presses for longer than the interval
    } cases[] = {
        {"quick clicks handled late are a double click", {{1000, 30}, {1000 + interval / 4, 30}}, {1, 2}, true},
        {"slow clicks handled together are two single clicks", {{1000, 30}, {1000 + interval + 200, 30}}, {1, 1}},
        {"a third quick click counts on", {{1000, 30}, {1100, 30}, {1200, 30}}, {1, 2, 3}},
        {"a second click elsewhere is a single click", {{1000, 30}, {1100, 60}}, {1, 1}},
        {"the window system's double click is a second click", {{1000, 30}, {1000 + interval + 200, 30, QEvent::MouseButtonDblClick}}, {1, 2}},
        {"presses without times are judged when handled", {{0, 30}, {0, 30}}, {1, 2}},
    };
    for (const Case& c : cases) {
        Window window(makeRect(100, 100, 200, 100), Window::Titled);
        auto* view = static_cast<RecordingView*>(
            window.setContentView(std::make_unique<RecordingView>(makeRect(0, 0, 200, 100))));
        window.makeKeyAndShow();
        uitest::settle();
        QWidget* widget = view->nativeWidget();
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            if (i > 0 && c.handledLate)
                uitest::settle(interval / 1000.0 + 0.2);
            const QPointF at(p.x, 20);
            QMouseEvent press(p.type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            press.setTimestamp(static_cast<quint64>(p.ms));
            QApplication::sendEvent(widget, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            release.setTimestamp(static_cast<quint64>(p.ms));
            QApplication::sendEvent(widget, &release);
        }
        std::vector<int> counts;
        for (const MouseEvent& e : view->downs)
            counts.push_back(e.clickCount);
        EXPECT_EQ(counts, c.counts) << c.what;
    }
}

// A view whose first press and first key fail, as a command that meets a
// fault would.
class FailingOnceView : public RecordingView {
public:
    using RecordingView::RecordingView;
    void mouseDown(const MouseEvent& e) override
    {
        if (pressesSeen++ == 0)
            throw std::runtime_error("press");
        RecordingView::mouseDown(e);
    }
    void keyDown(const KeyEvent& e) override
    {
        if (keysSeen++ == 0)
            throw std::runtime_error("key");
        RecordingView::keyDown(e);
    }
    int pressesSeen = 0;
    int keysSeen = 0;
};

TEST(View, AFailedEventIsReportedAndTheNextOneIsHandled)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    auto* view = static_cast<FailingOnceView*>(
        window.setContentView(std::make_unique<FailingOnceView>(makeRect(0, 0, 200, 100))));
    window.makeKeyAndShow();
    uitest::settle();
    QWidget* widget = view->nativeWidget();

    EXPECT_NO_THROW(QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20)));
    EXPECT_TRUE(view->downs.empty());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    ASSERT_EQ(view->downs.size(), 1u);
    EXPECT_EQ(view->downs[0].location, makePoint(40, 80));

    EXPECT_TRUE(view->makeFirstResponder());
    EXPECT_NO_THROW(QTest::keyClick(widget, 'a'));
    QTest::keyClick(widget, 'b');
    ASSERT_EQ(view->keys.size(), 1u);
    EXPECT_EQ(view->keys[0].characters, "b");
}

// A view that takes Control+K as its own key equivalent and records every
// key equivalent offered.
class EquivalentView : public RecordingView {
public:
    using RecordingView::RecordingView;
    bool performKeyEquivalent(const KeyEvent& e) override
    {
        offered.push_back(e);
        return e.charactersIgnoringModifiers == QLatin1String("k");
    }
    std::vector<KeyEvent> offered;
};

TEST(View, KeysWithControlAreKeyEquivalentsAfterTheMenusAndBeforeKeyDown)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 130), Window::Titled);
    View* root = window.setContentView(std::make_unique<View>(makeRect(0, 0, 200, 130)));
    auto* bar = static_cast<MenuBar*>(root->addSubview(std::make_unique<MenuBar>(makeRect(0, 100, 200, 30))));
    auto menu = std::make_unique<Menu>(QStringLiteral("Format"));
    int bolds = 0;
    menu->addItemWithTitle(QStringLiteral("Bold"), [&bolds](MenuItem&) { ++bolds; })->keyEquivalent =
        QStringLiteral("Ctrl+B");
    bar->addMenu(std::move(menu));
    auto* view = static_cast<EquivalentView*>(root->addSubview(std::make_unique<EquivalentView>(makeRect(0, 0, 200, 100))));
    window.makeKeyAndShow();
    uitest::settle();
    ASSERT_TRUE(view->makeFirstResponder());
    QWidget* widget = view->nativeWidget();

    QTest::keyClick(widget, Qt::Key_B, Qt::ControlModifier);   // the menu's
    QTest::keyClick(widget, Qt::Key_K, Qt::ControlModifier);   // the view's equivalent
    QTest::keyClick(widget, Qt::Key_J, Qt::ControlModifier);   // nobody's: on to keyDown
    QTest::keyClick(widget, Qt::Key_A);                        // typing, never offered
    EXPECT_EQ(bolds, 1);
    ASSERT_EQ(view->offered.size(), 2u);
    EXPECT_EQ(view->offered[0].charactersIgnoringModifiers, QStringLiteral("k"));
    EXPECT_EQ(view->offered[1].charactersIgnoringModifiers, QStringLiteral("j"));
    // Past the presses of Control itself, which the test sends too.
    std::vector<KeyEvent> keys;
    std::copy_if(view->keys.begin(), view->keys.end(), std::back_inserter(keys),
                 [](const KeyEvent& e) { return !e.charactersIgnoringModifiers.isEmpty(); });
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].charactersIgnoringModifiers, QStringLiteral("j"));
    EXPECT_EQ(keys[1].characters, QStringLiteral("a"));
    // Offscreen there is no X server to ask: Caps Lock reads as off.
    EXPECT_EQ(keys[1].modifiers & ModifierCapsLock, 0u);
}

// A menu whose one item is enabled as a flag of the moment says, the way the
// application's menus validate their commands when they are rebuilt.
class ValidatedMenu : public Menu {
public:
    ValidatedMenu(bool& enabled, int& performed) : Menu(QStringLiteral("&Edit")), enabled_(enabled), performed_(performed)
    {
        update();
    }
    void update() override
    {
        removeAllItems();
        MenuItem* copy = addItemWithTitle(QStringLiteral("&Copy"), [this](MenuItem&) { ++performed_; });
        copy->keyEquivalent = QStringLiteral("Ctrl+C");
        copy->enabled = enabled_;
        if (withPaste)
            addItemWithTitle(QStringLiteral("&Paste"))->keyEquivalent = QStringLiteral("Ctrl+V");
    }
    bool withPaste = false;

private:
    bool& enabled_;
    int& performed_;
};

struct MenuWindow {
    MenuWindow() : window(makeRect(100, 100, 200, 130), Window::Titled)
    {
        uitest::application();
        View* root = window.setContentView(std::make_unique<View>(makeRect(0, 0, 200, 130)));
        bar = static_cast<MenuBar*>(root->addSubview(std::make_unique<MenuBar>(makeRect(0, 100, 200, 30))));
        menu = static_cast<ValidatedMenu*>(bar->addMenu(std::make_unique<ValidatedMenu>(enabled, performed)));
        view = static_cast<RecordingView*>(root->addSubview(std::make_unique<RecordingView>(makeRect(0, 0, 200, 100))));
        window.makeKeyAndShow();
        uitest::settle();
    }
    bool enabled = false;
    int performed = 0;
    Window window;
    MenuBar* bar = nullptr;
    ValidatedMenu* menu = nullptr;
    RecordingView* view = nullptr;
};

TEST(MenuBar, AShortcutDoesWhatItsItemWouldDoAtThatMomentWithNoMenuOpenedBefore)
{
    MenuWindow w;
    ASSERT_TRUE(w.view->makeFirstResponder());
    QWidget* widget = w.view->nativeWidget();
    // The menus were built while the item was disabled; it is enabled now.
    w.enabled = true;
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.performed, 1);
    w.enabled = false;
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.performed, 1) << "a disabled item's shortcut ran";
}

// The pull-down's entries: the Qt menu the bar shows for its first menu.
QList<QAction*> shownEntries(MenuBar& bar)
{
    auto* native = bar.nativeWidget()->findChild<QMenuBar*>();
    return native->actions().value(0)->menu()->actions();
}

TEST(MenuBar, KeysWithControlFollowTheItemsInPlaceAndBuildAgainOnlyWhenTheirShapeChanges)
{
    MenuWindow w;
    ASSERT_TRUE(w.view->makeFirstResponder());
    QWidget* widget = w.view->nativeWidget();
    const QList<QAction*> before = shownEntries(*w.bar);
    ASSERT_EQ(before.size(), 1);
    for (int press = 0; press < 50; ++press) {
        w.enabled = press % 2 == 0;
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(shownEntries(*w.bar), before) << "a key with Control built the menu again";
        EXPECT_EQ(before[0]->isEnabled(), w.enabled);
    }
    EXPECT_EQ(w.performed, 25);
    // The item now in the entry's place is the one that runs.
    const int performed = w.performed;
    w.enabled = true;
    w.bar->refresh();
    before[0]->trigger();
    EXPECT_EQ(w.performed, performed + 1);
    // An item more: the next key builds the pull-down again, with it.
    w.menu->withPaste = true;
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    const QList<QAction*> after = shownEntries(*w.bar);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1]->text(), QStringLiteral("&Paste"));
    EXPECT_EQ(w.performed, performed + 2);
}

// A menu that counts its validations; its one item (in a submenu when asked)
// has the key given and is enabled as the flag says at that moment.
class CountingMenu : public Menu {
public:
    CountingMenu(const QString& title, const QString& key, bool inSubmenu)
        : Menu(title), key_(key), inSubmenu_(inSubmenu)
    {
        update();
    }
    void update() override
    {
        ++updates;
        removeAllItems();
        Menu* holder = this;
        if (inSubmenu_) {
            auto sub = std::make_unique<MenuItem>(QStringLiteral("More"));
            sub->submenu = std::make_unique<Menu>(QStringLiteral("More"));
            holder = addItem(std::move(sub))->submenu.get();
        }
        MenuItem* item = holder->addItemWithTitle(title(), [this](MenuItem&) { ++performed; });
        item->keyEquivalent = key_;
        item->enabled = enabled;
    }
    int updates = 0;
    int performed = 0;
    bool enabled = false;

private:
    QString key_;
    bool inSubmenu_;
};

TEST(MenuBar, AKeyValidatesOnlyTheMenusHoldingItsItemBeforeItIsLookedUp)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 130), Window::Titled);
    View* root = window.setContentView(std::make_unique<View>(makeRect(0, 0, 200, 130)));
    auto* bar = static_cast<MenuBar*>(root->addSubview(std::make_unique<MenuBar>(makeRect(0, 100, 200, 30))));
    auto* edit = static_cast<CountingMenu*>(
        bar->addMenu(std::make_unique<CountingMenu>(QStringLiteral("&Edit"), QStringLiteral("Ctrl+C"), false)));
    auto* format = static_cast<CountingMenu*>(
        bar->addMenu(std::make_unique<CountingMenu>(QStringLiteral("F&ormat"), QStringLiteral("Ctrl+Shift+B"), true)));
    auto* view = static_cast<RecordingView*>(root->addSubview(std::make_unique<RecordingView>(makeRect(0, 0, 200, 100))));
    window.makeKeyAndShow();
    uitest::settle();
    ASSERT_TRUE(view->makeFirstResponder());
    QWidget* widget = view->nativeWidget();
    edit->updates = format->updates = 0;

    // Built disabled, enabled now: the press validates the item first.
    edit->enabled = true;
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(edit->performed, 1);
    edit->enabled = false;
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(edit->performed, 1) << "a disabled item's shortcut ran";
    EXPECT_EQ(edit->updates, 2);
    EXPECT_EQ(format->updates, 0) << "a menu without the key was validated";

    // Keys no item has, and Control alone, validate nothing.
    QTest::keyClick(widget, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(widget, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(edit->updates, 2);
    EXPECT_EQ(format->updates, 0);

    // An item in a submenu is reached by its key all the same.
    format->enabled = true;
    QTest::keyClick(widget, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(format->performed, 1);
    EXPECT_EQ(format->updates, 1);
    EXPECT_EQ(edit->updates, 2);
}

TEST(MenuBar, TheKeyboardComesBackToTheViewWhenItsMenuIsDismissedWithEscape)
{
    MenuWindow w;
    ASSERT_TRUE(w.view->makeFirstResponder());
    auto* qbar = w.window.nativeWidget()->findChild<QMenuBar*>();
    ASSERT_TRUE(qbar && !qbar->actions().isEmpty());
    qbar->setActiveAction(qbar->actions().first());
    uitest::settle(0.1);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup) << "the menu did not open";
    QTest::keyClick(popup, Qt::Key_Escape);
    uitest::settle(0.1);
    ASSERT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(QApplication::focusWidget(), w.view->nativeWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    ASSERT_FALSE(w.view->keys.empty()) << "the key went elsewhere";
    EXPECT_EQ(w.view->keys.back().characters, QStringLiteral("x"));
}

TEST(MenuBar, TheKeyboardComesBackToTheViewWhenAnAlertCloses)
{
    MenuWindow w;
    ASSERT_TRUE(w.view->makeFirstResponder());
    bool answered = false;
    QTimer::singleShot(200, [&answered] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
            answered = true;
        }
    });
    Alert alert;
    alert.messageText = QStringLiteral("Saved.");
    alert.runModal(&w.window);
    ASSERT_TRUE(answered);
    uitest::settle(0.1);
    EXPECT_EQ(QApplication::focusWidget(), w.view->nativeWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
    ASSERT_FALSE(w.view->keys.empty()) << "the key went elsewhere";
    EXPECT_EQ(w.view->keys.back().characters, QStringLiteral("y"));
}

// The width the bar answers shows every title: at it no title stands
// behind Qt's overflow button, and a little less sends the last one there.
TEST(MenuBar, ThePreferredWidthShowsEveryTitleAndNoLess)
{
    uitest::application();
    Window window(makeRect(100, 100, 900, 130), Window::Titled);
    View* root = window.setContentView(std::make_unique<View>(makeRect(0, 0, 900, 130)));
    auto* bar = static_cast<MenuBar*>(root->addSubview(std::make_unique<MenuBar>(makeRect(0, 100, 900, 30))));
    for (const char* title : {"&File", "&Edit", "&View", "S&ort", "&Insert", "For&mat", "&Bibliography", "&Help"})
        bar->addMenu(std::make_unique<Menu>(QString::fromLatin1(title)));
    window.makeKeyAndShow();
    uitest::settle();
    auto* native = bar->nativeWidget()->findChild<QMenuBar*>();
    ASSERT_TRUE(native);
    const auto behindOverflow = [native] {
        const QList<QAction*> actions = native->actions();
        return std::count_if(actions.begin(), actions.end(), [native](QAction* action) {
            return !native->rect().contains(native->actionGeometry(action));
        });
    };
    const auto overflowShows = [native] {
        auto* button = native->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        return button && button->isVisible();
    };
    const double width = bar->preferredWidth();
    ASSERT_GT(width, 100);
    ASSERT_LT(width, 900);
    bar->setFrame(makeRect(0, 100, width, 30));
    uitest::settle();
    EXPECT_EQ(behindOverflow(), 0);
    EXPECT_FALSE(overflowShows());
    bar->setFrame(makeRect(0, 100, width - 12, 30));
    uitest::settle();
    EXPECT_TRUE(overflowShows()) << "the last title still fitted a little short of the width";
}

// A drag that enters where the view refuses it (the view's own selection
// dragged from where it was pressed) must still reach the view as it moves
// on, and drop where the view takes it.
TEST(View, ADragEnteringWhereItIsRefusedStillMovesOnAndDrops)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    auto* view = static_cast<RightHalfDropView*>(
        window.setContentView(std::make_unique<RightHalfDropView>(makeRect(0, 0, 200, 100))));
    window.makeKeyAndShow();
    uitest::settle();

    QWidget* widget = view->nativeWidget();
    QMimeData data;
    data.setText(QStringLiteral("moved"));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(20, 30), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    ASSERT_EQ(view->entered.size(), 1u);
    EXPECT_EQ(view->entered[0], makePoint(20, 30));

    QDragMoveEvent refused(QPoint(40, 30), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDragMoveEvent taken(QPoint(150, 60), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &taken);
    EXPECT_TRUE(taken.isAccepted());
    EXPECT_EQ(taken.dropAction(), Qt::CopyAction);
    ASSERT_FALSE(view->updated.empty());
    EXPECT_EQ(view->updated.back(), makePoint(150, 60));

    QDropEvent drop(QPointF(150, 60), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(view->dropped, std::vector<QString>{QStringLiteral("moved at 150,60")});
}

TEST(TrackingLoop, HandsOutDragsPeriodicEventsAndTheReleaseAndKeepsPainting)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    auto* view = static_cast<RecordingView*>(
        window.setContentView(std::make_unique<RecordingView>(makeRect(0, 0, 200, 100))));
    view->trackOnDown = true;
    window.show();
    uitest::settle();

    QWidget* widget = view->nativeWidget();
    QTimer::singleShot(30, widget, [widget] { QTest::mouseMove(widget, QPoint(60, 40)); });
    // The release follows the fifth periodic event, however slowly a loaded
    // machine runs the loop: the test counts events, never durations.
    view->periodicBeforeAction = 5;
    view->periodicAction = [widget] {
        QTimer::singleShot(0, widget, [widget] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(70, 40)); });
    };
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

    ASSERT_GE(view->tracked.size(), 3u);
    EXPECT_EQ(view->tracked.front().type, EventType::MouseDragged);
    EXPECT_EQ(view->tracked.front().location, makePoint(60, 60));
    EXPECT_EQ(view->tracked.back().type, EventType::MouseUp);
    EXPECT_EQ(view->tracked.back().location, makePoint(70, 60));
    size_t periodic = std::count_if(view->tracked.begin(), view->tracked.end(),
                                    [](const MouseEvent& e) { return e.type == EventType::Periodic; });
    EXPECT_GE(periodic, 5u);
    for (const MouseEvent& e : view->tracked) {
        if (e.type == EventType::Periodic) {
            EXPECT_EQ(e.location, makePoint(60, 60));   // where the mouse last was
        }
    }
    EXPECT_GT(view->drawsWhileTracking, 0);
    // The release went to the loop, not to mouseUp.
    EXPECT_TRUE(view->ups.empty());
}

TEST(TrackingLoop, APressHeldStillGivesPeriodicEventsWhereItWasMadeWhereverThePointerIs)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    auto* view = static_cast<RecordingView*>(
        window.setContentView(std::make_unique<RecordingView>(makeRect(0, 0, 200, 100))));
    view->trackOnDown = true;
    window.show();
    uitest::settle();

    // The pointer stands elsewhere: the press reached the widget before the
    // pointer's position caught up, or came from another device.
    QWidget* widget = view->nativeWidget();
    QCursor::setPos(widget->mapToGlobal(QPoint(150, 80)));
    view->periodicBeforeAction = 3;
    view->periodicAction = [widget] {
        QTimer::singleShot(0, widget, [widget] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); });
    };
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

    ASSERT_GE(view->tracked.size(), 4u);
    for (const MouseEvent& e : view->tracked)
        EXPECT_EQ(e.location, makePoint(10, 90)) << "event of type " << int(e.type);
}

TEST(Timer, RepeatsUntilInvalidated)
{
    uitest::application();
    // Counts, never durations: however slowly a loaded machine runs the
    // loop, the timer fires again and again, and then not once more.
    int fired = 0;
    auto timer = Timer::scheduled(0.01, true, [&] { ++fired; });
    for (int turn = 0; turn < 2000 && fired < 3; ++turn)
        uitest::settle(0.01);
    ASSERT_GE(fired, 3);
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    const int stopped = fired;
    int once = 0;
    auto single = Timer::scheduled(0.0, false, [&] { ++once; });
    for (int turn = 0; turn < 2000 && once == 0; ++turn)
        uitest::settle(0.01);
    // The single shot came after the invalidated timer's interval had
    // passed more than once: had it still run, it would have fired.
    uitest::settle(0.05);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(fired, stopped);
    EXPECT_FALSE(single->isValid());
}

TEST(Application, TerminationSignalsReachTheHandlerOnTheMainLoopNotInTheSignal)
{
    Application& application = uitest::application();
    std::vector<bool> calls;
    application.setTerminationHandler([&calls](bool mustEnd) { calls.push_back(mustEnd); });
    for (int signal : {SIGTERM, SIGHUP}) {
        calls.clear();
        std::raise(signal);
        // The signal itself only noted the request: the process lives on.
        EXPECT_TRUE(calls.empty());
        for (int turn = 0; turn < 2000 && calls.empty(); ++turn)
            uitest::settle(0.01);
        EXPECT_EQ(calls, std::vector<bool>{true}) << signal;
    }
    application.setTerminationHandler(nullptr);
}

TEST(Menu, PopUpAnswersTheChosenItemAndRunsItsAction)
{
    uitest::application();
    Window window(makeRect(100, 100, 200, 100), Window::Titled);
    window.show();
    uitest::settle();

    Menu menu;
    int ran = 0;
    menu.addItemWithTitle("First", [&](MenuItem&) { ++ran; })->tag = 1;
    menu.addSeparator();
    MenuItem* second = menu.addItemWithTitle("Second", [&](MenuItem&) { ran += 10; });
    second->tag = 2;
    second->state = ItemState::Mixed;
    menu.addItemWithTitle("Off")->enabled = false;
    EXPECT_EQ(menu.itemWithTag(2), second);

    // Down twice passes the separator and lands on the second item.
    QTimer::singleShot(100, [] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    MenuItem* chosen = menu.popUp(*window.contentView(), makePoint(10, 90));
    EXPECT_EQ(chosen, second);
    EXPECT_EQ(ran, 10);

    // The native menu shows the states.
    auto native = menu.makeNativeMenu();
    ASSERT_EQ(native->actions().size(), 4);
    EXPECT_TRUE(native->actions()[0]->isEnabled());
    EXPECT_TRUE(native->actions()[1]->isSeparator());
    EXPECT_TRUE(native->actions()[2]->isChecked());
    EXPECT_FALSE(native->actions()[3]->isEnabled());

    QTimer::singleShot(100, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    EXPECT_EQ(menu.popUp(*window.contentView(), makePoint(10, 90)), nullptr);
}

TEST(Appearance, FollowsTheSettingUnlessOverridden)
{
    uitest::application();
    const QString key = QString::fromLatin1(Appearance::DefaultsKey);
    UserDefaults::standard()->setStringForKey("dark", key);
    EXPECT_TRUE(Appearance::isDark());
    UserDefaults::standard()->setStringForKey("light", key);
    EXPECT_FALSE(Appearance::isDark());
    Appearance::setDarkOverride(true);
    EXPECT_TRUE(Appearance::isDark());
    Appearance::clearOverride();
    EXPECT_FALSE(Appearance::isDark());
    UserDefaults::standard()->setStringForKey("system", key);

    // Without a desktop there is no accent of the user's: the default blue.
    pftest::ScopedEnvironment noDesktop("XDG_CURRENT_DESKTOP", std::nullopt);
    AccentColor accent = Appearance::accentColor();
    EXPECT_EQ(accent.red, 0x0101);
    EXPECT_EQ(accent.green, 0x5E5E);
    EXPECT_EQ(accent.blue, 0xFFFF);

    Appearance::setInterfaceIsRTL(true);
    EXPECT_TRUE(Appearance::interfaceIsRTL());
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    Appearance::setInterfaceIsRTL(false);
}
