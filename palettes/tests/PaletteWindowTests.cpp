// The palette windows on the screen: a window for each shown group at the
// group's frame, its heaps' views following the heaps, a click on a tab
// showing that palette's surface, and tabs dragged with the mouse from one
// window's strip into another's and out into a window of their own.

#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/windows/VXTPaletteHeapView.h"
#include "palettes/windows/VXTPaletteTabStrip.h"
#include "palettes/windows/VXTPaletteWindow.h"

#include "foundation/ui/VXInterfaceServices.h"

#include "pf/ui/Menu.h"
#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// The application is made by the environment of PaletteManagerTests.cpp.

namespace {

// A palette of plain surfaces of the surface's size, one unless told.
class WindowTestPalette : public VXTPalette {
public:
    // Each surface has exactly the size a heap gives its surfaces. The palette owns them and hands
    // out only plain pointers.
    explicit WindowTestPalette(QString identification, int surfaces = 1) : identification_(std::move(identification))
    {
        for (int i = 0; i < surfaces; ++i)
            surfaces_.push_back(std::make_unique<pf::ui::View>(
                pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight)));
    }
    // removeFromSuperview() hands back ownership of a view that surfaces_ owns already, so
    // release() drops that second claim. Without it the view would be deleted twice.
    ~WindowTestPalette() override
    {
        // A surface still lent to a heap view goes back to its palette.
        for (auto& surface : surfaces_)
            if (surface->superview())
                surface->removeFromSuperview().release();
    }
    QString paletteIdentification() const override { return identification_; }
    QString paletteTitle() const override { return identification_; }
    std::vector<pf::ui::View*> paletteSurfaces() override
    {
        std::vector<pf::ui::View*> views;
        for (auto& surface : surfaces_)
            views.push_back(surface.get());
        return views;
    }
    // Titles run parallel to paletteSurfaces(), numbered from 0: "t" with three surfaces gives
    // "t0", "t1", "t2".
    QStringList paletteSurfacesTitles() const override
    {
        QStringList titles;
        for (size_t i = 0; i < surfaces_.size(); ++i)
            titles << identification_ + QString::number(i);
        return titles;
    }
    int64_t selectedSurfaceIndex() const override { return selectedSurface_; }
    // The index is kept as given, with no range check, so a test can read back exactly what a
    // click on a title tab chose.
    void setSelectedSurfaceIndex(int64_t index) override { selectedSurface_ = index; }
    void setPaletteEnabled(bool) override {}
    pf::ui::View* surface(size_t index = 0) const { return surfaces_[index].get(); }

private:
    QString identification_;
    std::vector<std::unique_ptr<pf::ui::View>> surfaces_;
    int64_t selectedSurface_ = 0;
};

// Owns the palettes that the heaps point to, so it has to outlive the manager and its heaps.
class WindowTestPalettes : public VXTPaletteManagerDelegate {
public:
    WindowTestPalettes()
    {
        for (const char* id : {"p", "q", "r", "s"})
            palettes.push_back(std::make_unique<WindowTestPalette>(id));
        // The only palette with more than one surface, for the test of the title tabs.
        palettes.push_back(std::make_unique<WindowTestPalette>("t", 3));
    }
    // The fixture does not rely on these groups: it packs its own three with windowOf(), and the
    // tests count on finding just those.
    std::vector<QStringList> defaultPaletteGroups() override { return {{"p", "q", "r"}, {"s", "t"}}; }
    // An unknown identification gives null. windowOf() passes the result straight on to
    // addPalette(), so its ids must be among the five made above.
    VXTPalette* paletteWithID(const QString& identification) override
    {
        for (const auto& palette : palettes)
            if (palette->paletteIdentification() == identification)
                return palette.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<WindowTestPalette>> palettes;
};

void sendPaletteMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // Qt wants the button that changed and then the buttons still down. A move changes none but
    // holds the left one; a release names the left one and holds none. The global position goes
    // along because a drag may end over another window.
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once and returns only when the handler has, so the event can live on
    // the stack.
    QApplication::sendEvent(w, &event);
}

// Makes three visible groups anew for each test: p, q, r in the first, s in the second, t in the
// third. The manager owns the groups; first_, second_ and third_ only point to them and are of no
// use once a test has merged or emptied their group.
class PaletteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // A fatal failure here skips the test's body, but TearDown() still runs, with manager_
        // still null.
        ASSERT_TRUE(folder_.isValid());
        // Settings go to a file in a temporary folder, so a test neither reads the user's settings
        // nor sees those another test left.
        defaults_ = pf::UserDefaults::withPath(folder_.filePath(QStringLiteral("settings.ini")));
        // Has to come before the first group is packed: windowOfGroup() takes every group's
        // observer to be a VXTPaletteWindow.
        VXTPaletteWindow::installAsGroupWindows();
        manager_ = std::make_unique<VXTPaletteManager>();
        manager_->setDelegate(&palettes_);
        manager_->setUserDefaults(defaults_.get());
        // Mode 1 is text only. It is set before the heaps are made because windowOf() gives each
        // new heap the manager's mode of that moment.
        manager_->setTabDisplayMode(1);
        first_ = windowOf({"p", "q", "r"}, {20, 100});
        // The space between the first window and this one is where a tab gets dropped on no strip.
        // With the windows closer together that drop could land in this strip instead.
        second_ = windowOf({"s"}, {400, 100});
        third_ = windowOf({"t"}, {20, 500});
        uitest::settle();
    }
    void TearDown() override
    {
        // The manager goes first, while the palettes its heaps point to still exist. The window
        // maker is global, so it is cleared to keep later tests from getting windows, and the last
        // settle() lets pending events run out.
        manager_.reset();
        VXTPaletteHeapGroup::setWindowMaker(nullptr);
        uitest::settle();
    }

    // Packs a heap of the named palettes into a group of its own and shows it. The heap passes to
    // the manager; the returned pointer is borrowed.
    VXTPaletteHeapGroup* windowOf(std::initializer_list<const char*> ids, pf::Point origin)
    {
        auto heap = std::make_unique<VXTPaletteHeap>(manager_->tabDisplayMode(), manager_->tabDisplaySize());
        for (const char* id : ids)
            heap->addPalette(palettes_.paletteWithID(id));
        VXTPaletteHeapGroup* group = manager_->packHeap(std::move(heap), origin);
        group->setVisible(true);
        return group;
    }

    // The cast is unchecked, so this is only for groups made while VXTPaletteWindow is installed
    // as the window maker.
    static pf::ui::Window& windowOfGroup(VXTPaletteHeapGroup* group)
    {
        return static_cast<VXTPaletteWindow*>(group->observer())->window();
    }

    // A tab's middle in the pixels of its strip's widget (from the top).
    static QPoint tabPoint(VXTPaletteHeap* heap, int64_t index)
    {
        const pf::Rect tab = heap->tabRectForPaletteIndex(index);
        const pf::Rect strip = heap->tabStripFrame();
        // The heap measures from the bottom up, the widget from the top down, so y is flipped
        // within the strip. In a strip 100 high, a tab whose middle is 30 above the strip's bottom
        // is at y = 70.
        return QPoint(int(pf::midX(tab) - strip.origin.x), int(strip.size.height - (pf::midY(tab) - strip.origin.y)));
    }

    // Relies on the tab strip being the first subview of the heap view.
    static QWidget* stripWidget(VXTPaletteHeap* heap)
    {
        return VXTPaletteHeapView::viewForHeap(heap)->subviews().front()->nativeWidget();
    }

    // Presses on the tab, moves through the points (in the strip widget's
    // pixels) and releases at the last one.
    static void dragTabThrough(VXTPaletteHeap* heap, int64_t index, std::vector<QPoint> moves)
    {
        // The moves and the release are queued before the press is sent, so they arrive even if
        // the press handler runs an event loop of its own until the button comes up.
        QWidget* w = stripWidget(heap);
        const QPoint press = tabPoint(heap, index);
        int delay = 20;
        for (const QPoint& move : moves) {
            // With w as the timer's context, the call is dropped if the widget is gone by then.
            QTimer::singleShot(delay, w, [w, move] { sendPaletteMouse(w, QEvent::MouseMove, move); });
            delay += 20;
        }
        // There must be at least one move, since the release takes the last one's place. Two moves
        // come at 20 and 40 ms and the release at 60 ms.
        QTimer::singleShot(delay, w, [w, last = moves.back()] { sendPaletteMouse(w, QEvent::MouseButtonRelease, last); });
        sendPaletteMouse(w, QEvent::MouseButtonPress, press);
        // Waits 100 ms, enough for up to three moves and their release. Longer paths need a longer
        // wait if the press returns at once.
        uitest::settle(0.1);
    }

    static QStringList idsOf(const VXTPaletteHeap& heap)
    {
        QStringList ids;
        for (VXTPalette* palette : heap.palettes())
            ids << palette->paletteIdentification();
        return ids;
    }

    QTemporaryDir folder_;
    pf::Ref<pf::UserDefaults> defaults_;
    WindowTestPalettes palettes_;
    std::unique_ptr<VXTPaletteManager> manager_;
    VXTPaletteHeapGroup* first_ = nullptr;
    VXTPaletteHeapGroup* second_ = nullptr;
    VXTPaletteHeapGroup* third_ = nullptr;
};

TEST_F(PaletteWindowTest, AShownGroupHasAFloatingWindowAtItsFrameThatHidesAndGrowsWithIt)
{
    pf::ui::Window& window = windowOfGroup(first_);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isFloating());
    EXPECT_EQ(window.contentRect(), first_->frame());
    first_->appendGroup(second_);
    uitest::settle();
    EXPECT_EQ(window.contentRect(), first_->frame());
    // Two heaps of one group stand on top of each other, each 376 high.
    EXPECT_EQ(first_->frame().size.height, 2 * 376);
    first_->setVisible(false);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PaletteWindowTest, TheCloseBoxHidesTheWindowOnlyWhenReleasedOverIt)
{
    VXTPaletteHeap* heap = first_->heaps()[0].get();
    VXTPaletteHeapView* view = VXTPaletteHeapView::viewForHeap(heap);
    QWidget* w = view->nativeWidget();
    const pf::Rect box = view->closeBoxRect();
    // The box is in the view's bottom-up coordinates, the mouse in the widget's top-down ones,
    // hence the height minus the middle.
    const QPoint inside(int(pf::midX(box)), int(view->bounds().size.height - pf::midY(box)));
    // The release outside has to be tried first: it leaves the window visible for the second
    // round, which hides it.
    for (bool releasedOutside : {true, false}) {
        const QPoint release = releasedOutside ? inside + QPoint(40, 0) : inside;
        QTimer::singleShot(20, w, [w, release] { sendPaletteMouse(w, QEvent::MouseMove, release); });
        QTimer::singleShot(40, w, [w, release] { sendPaletteMouse(w, QEvent::MouseButtonRelease, release); });
        sendPaletteMouse(w, QEvent::MouseButtonPress, inside);
        uitest::settle(0.05);
        // Released 40 pixels to the right, the group stays visible; released on the box, both the
        // group and its window are hidden.
        EXPECT_EQ(first_->isVisible(), releasedOutside);
        EXPECT_EQ(windowOfGroup(first_).isVisible(), releasedOutside);
    }
}

TEST_F(PaletteWindowTest, AClickOnATabShowsThatPalettesSurface)
{
    VXTPaletteHeap* heap = first_->heaps()[0].get();
    auto* q = static_cast<WindowTestPalette*>(palettes_.paletteWithID("q"));
    auto* p = static_cast<WindowTestPalette*>(palettes_.paletteWithID("p"));
    // Before any click the heap shows p, the first palette added to it.
    EXPECT_EQ(p->surface()->superview(), VXTPaletteHeapView::viewForHeap(heap));
    QWidget* w = stripWidget(heap);
    // Queued ahead of the press for the same reason as in dragTabThrough().
    QTimer::singleShot(20, w, [w, at = tabPoint(heap, 1)] { sendPaletteMouse(w, QEvent::MouseButtonRelease, at); });
    sendPaletteMouse(w, QEvent::MouseButtonPress, tabPoint(heap, 1));
    uitest::settle(0.05);
    EXPECT_EQ(heap->selectedPalette(), q);
    EXPECT_EQ(q->surface()->superview(), VXTPaletteHeapView::viewForHeap(heap));
    // Only the selected palette's surface is lent to the heap view; the one shown before has been
    // taken out.
    EXPECT_EQ(p->surface()->superview(), nullptr);
}

TEST_F(PaletteWindowTest, ATabDraggedByTheMouseIntoAnotherWindowJoinsItsHeapAtTheSlotUnderThePointer)
{
    VXTPaletteHeap* from = first_->heaps()[0].get();
    VXTPaletteHeap* to = second_->heaps()[0].get();
    QWidget* w = stripWidget(from);
    // The other strip's first tab, in this strip's pixels.
    const QPoint target = w->mapFromGlobal(stripWidget(to)->mapToGlobal(tabPoint(to, 0)));
    // A short move within the strip starts the drag, and the next goes straight to the other
    // window.
    dragTabThrough(from, 1, {tabPoint(from, 1) + QPoint(0, 8), target});
    EXPECT_EQ(idsOf(*from), (QStringList{"p", "r"}));
    // The pointer is on the tab at index 0, so q takes that slot and s moves to 1.
    EXPECT_EQ(idsOf(*to), (QStringList{"q", "s"}));
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 3u);

    // Up by one tab's height (text tabs are 25 high) in its new strip.
    dragTabThrough(to, 1, {tabPoint(to, 1) + QPoint(0, -25)});
    // It is s, at index 1 since the first drag, that goes up one slot here.
    EXPECT_EQ(idsOf(*to), (QStringList{"s", "q"}));
    // The dropped tab keeps its dragged look a moment while it slides home.
    auto* strip = static_cast<VXTPaletteTabStrip*>(VXTPaletteHeapView::viewForHeap(to)->subviews().front().get());
    EXPECT_EQ(strip->lingeringDraggedPalette(), palettes_.paletteWithID("s"));
    uitest::settle(0.4);
    EXPECT_EQ(strip->lingeringDraggedPalette(), nullptr);
}

TEST_F(PaletteWindowTest, ATabDraggedOutByTheMouseGetsAWindowOfItsOwnUnderThePointer)
{
    VXTPaletteHeap* from = first_->heaps()[0].get();
    QWidget* w = stripWidget(from);
    const QPoint out = tabPoint(from, 2) + QPoint(150, 60);   // right of the window, on no strip
    dragTabThrough(from, 2, {tabPoint(from, 2) + QPoint(10, 0), out});
    // No strip took the tab, so a fourth group was made. It is the last in the manager's list.
    ASSERT_EQ(manager_->paletteHeapGroups().size(), 4u);
    VXTPaletteHeapGroup* made = manager_->paletteHeapGroups().back().get();
    EXPECT_EQ(idsOf(*made->heaps()[0]), QStringList{"r"});
    pf::ui::Window& window = windowOfGroup(made);
    EXPECT_TRUE(window.isVisible());
    // Qt's screen point is converted first, because group frames use the toolkit's own screen
    // coordinates.
    const pf::Point pointer = pf::ui::screenPointFromQt(QPointF(w->mapToGlobal(out)));
    EXPECT_TRUE(pf::rectContainsPoint(made->frame(), pointer));
    EXPECT_EQ(window.contentRect(), made->frame());
}

TEST_F(PaletteWindowTest, EachSurfaceHasATitleTabAndAClickOnOneShowsItsSurface)
{
    VXTPaletteHeap* heap = third_->heaps()[0].get();
    VXTPaletteHeapView* view = VXTPaletteHeapView::viewForHeap(heap);
    auto* t = static_cast<WindowTestPalette*>(palettes_.paletteWithID("t"));
    const pf::Rect r = view->surfaceAndTabRect();
    ASSERT_EQ(r.size.width, 234);
    // floor((234 - 19) / 3) = 71 a tab, the last one taking the remainder.
    const double xs[] = {20, 91, 162}, widths[] = {70, 70, 72};
    for (int i = 0; i < 3; ++i) {
        // The tabs start after 19 points and lie 71 apart, each with one point of gap before it:
        // 19 + 1 = 20, then 91 and 162. The last is 72 wide and so ends at 162 + 72 = 234, the
        // right edge.
        EXPECT_EQ(view->titleTabRect(i, 3).origin.x, r.origin.x + xs[i]);
        EXPECT_EQ(view->titleTabRect(i, 3).size.width, widths[i]);
    }
    const pf::Rect tab = view->titleTabRect(2, 3);
    const QPoint at(int(pf::midX(tab)), int(view->bounds().size.height - pf::midY(tab)));
    QWidget* w = view->nativeWidget();
    QTimer::singleShot(20, w, [w, at] { sendPaletteMouse(w, QEvent::MouseButtonRelease, at); });
    sendPaletteMouse(w, QEvent::MouseButtonPress, at);
    uitest::settle(0.05);
    EXPECT_EQ(t->selectedSurfaceIndex(), 2);
    EXPECT_EQ(t->surface(2)->superview(), view);
    EXPECT_EQ(t->surface(0)->superview(), nullptr);
    // One surface: the title strip is one tab.
    VXTPaletteHeapView* single = VXTPaletteHeapView::viewForHeap(second_->heaps()[0].get());
    // With a single surface the tab fills the whole width, without the 19 points left free before
    // several tabs.
    EXPECT_EQ(single->titleTabRect(0, 1).size.width, single->surfaceAndTabRect().size.width);
}

TEST_F(PaletteWindowTest, TheHeapMenuOffersOtherHeapsPalettesRemovalAndTheTabModes)
{
    // Puts a menu into one comparable list, with "-" for a separator. Titles are trimmed so that
    // any indentation does not matter.
    auto titles = [](const pf::ui::Menu& menu) {
        QStringList all;
        for (const auto& item : menu.items())
            all << (item->isSeparator ? QStringLiteral("-") : item->title.trimmed());
        return all;
    };
    VXTPaletteHeapView* lone = VXTPaletteHeapView::viewForHeap(second_->heaps()[0].get());
    std::unique_ptr<pf::ui::Menu> menu = lone->heapMenu();
    // The heap's own s is not offered, and as its only palette it cannot be removed, so there is
    // no "Remove Palette" part.
    EXPECT_EQ(titles(*menu), (QStringList{"Add Palette", "p", "q", "r", "t", "-", "Icon and Text", "Icon Only", "Text Only",
                                          "-", "Use Small Size"}));
    EXPECT_EQ(menu->items()[8]->state, pf::ui::ItemState::On);   // text only, as set up

    // Taking "t" over empties its window, which goes.
    menu->items()[4]->action(*menu->items()[4]);
    uitest::settle();
    EXPECT_EQ(idsOf(*second_->heaps()[0]), (QStringList{"s", "t"}));
    // The group that third_ points to is gone from here on.
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 2u);

    // Removing one of a heap's palettes puts it into a window of its own,
    // 20 points left of and below the heap.
    VXTPaletteHeapView* full = VXTPaletteHeapView::viewForHeap(first_->heaps()[0].get());
    // The menu is asked for again each time, as its items depend on what the heaps hold at that
    // moment.
    menu = full->heapMenu();
    const QStringList all = titles(*menu);
    const int removeAt = int(all.indexOf("Remove Palette"));
    // indexOf() gives -1 for a missing title, which must not get into the index sums below.
    ASSERT_GT(removeAt, 0);
    EXPECT_EQ(all.mid(removeAt + 1, 3), (QStringList{"p", "q", "r"}));
    // The palettes follow the heading in heap order, p at +1, so q is at +2.
    pf::ui::MenuItem& removeQ = *menu->items()[size_t(removeAt + 2)];
    removeQ.action(removeQ);
    EXPECT_EQ(idsOf(*first_->heaps()[0]), (QStringList{"p", "r"}));
    VXTPaletteHeapGroup* made = manager_->paletteHeapGroups().back().get();
    EXPECT_EQ(idsOf(*made->heaps()[0]), QStringList{"q"});
    EXPECT_TRUE(made->isVisible());
    // Screen y grows upwards, so 20 less is lower.
    EXPECT_EQ(made->frame().origin, (pf::Point{first_->frame().origin.x - 20, first_->frame().origin.y - 20}));

    // The display mode reaches every heap.
    menu = full->heapMenu();
    const int iconOnly = int(titles(*menu).indexOf("Icon Only"));
    menu->items()[size_t(iconOnly)]->action(*menu->items()[size_t(iconOnly)]);
    EXPECT_EQ(manager_->tabDisplayMode(), 0);
    // The heap made a moment ago by the removal has to follow the mode as well.
    EXPECT_EQ(made->heaps()[0]->tabDisplayMode(), 0);
}

// Answers every image name with a 48 x 24 image that notes where it is drawn.
class IconRecordingServices : public VXInterfaceServices {
public:
    class Image : public VXInterfaceImage {
    public:
        // The image keeps a reference to the services and writes into them when drawn, so it must
        // not outlive them.
        explicit Image(IconRecordingServices& owner) : owner_(owner) {}
        pf::Size size() const override { return {48, 24}; }
        // The source rectangle is ignored; only the destination and the alpha of the last drawing
        // are kept.
        void drawInRectFromRectAlpha(pf::Rect destination, pf::Rect, double alpha) override
        {
            owner_.drawnAt = destination;
            owner_.alpha = alpha;
        }

    private:
        IconRecordingServices& owner_;
    };
    void beep() override {}
    bool applicationAppearanceIsDark() const override { return false; }
    bool drawingAppearanceIsDark() const override { return false; }
    // Every name asked for is noted and none is refused, so the test can see which size of icon
    // the strip wanted.
    pf::Ref<VXInterfaceImage> imageNamed(const QString& name) override
    {
        names << name;
        return pf::make<Image>(*this);
    }
    void forgetImageNamed(const QString&) override {}
    QString translateKeyWithCommand(uint16_t, bool) const override { return QString(); }
    QStringList names;
    pf::Rect drawnAt{};
    double alpha = 0;
};

class IconPalette : public VXTPalette {
public:
    QString paletteIdentification() const override { return "iconic"; }
    QString paletteTitle() const override { return "Iconic"; }
    // Only the base of the name: the strip adds the size, here "_32".
    QString paletteIconBaseName() const override { return "palette_icon_iconic"; }
    void setPaletteEnabled(bool) override {}
};

TEST(PaletteTabIconTest, TheTabDrawsItsPalettesIconOfItsSizeAboveTheTitle)
{
    uitest::application();
    IconRecordingServices services;
    // The shared pointer refers to a local object. It is set before anything is drawn and cleared
    // before that object goes out of scope.
    VXInterfaceServices::setShared(&services);
    IconPalette palette;
    // The palette is declared before the heap and the heap before the strip, so each is destroyed
    // before what it points to.
    VXTPaletteHeap heap(2, 1);   // icon and text, regular: 83 x 58 tabs
    heap.addPalette(&palette);
    VXTPaletteTabStrip strip(&heap);
    strip.setFrame(heap.tabStripFrame());
    strip.drawIntoImage(1);
    VXInterfaceServices::setShared(nullptr);
    EXPECT_TRUE(services.names.contains("palette_icon_iconic_32"));
    // 32 high keeping the 2 : 1 shape, centred on the 83-point tab (41.5 - 32
    // rounds away from zero to 10), above the bottom pad (7), the text (13)
    // and the gap (1).
    const pf::Rect tab = heap.tabFramesInStrip()[0];
    // 7 + 13 + 1 = 21 up from the tab's bottom. With its 32 points the icon ends at 53, inside the
    // 58 of the tab. The width is 32 * 2 = 64.
    EXPECT_EQ(services.drawnAt, pf::makeRect(10, tab.origin.y + 21, 64, 32));
    EXPECT_EQ(services.alpha, 1);
}

TEST(PaletteTabTitleTest, AWideTitleIsTightenedThenMadeSmallerDownToSevenPoints)
{
    uitest::application();
    // Two letters fit into 73 points at size 10, so neither the size nor the spacing changes.
    const VXTPaletteTabStrip::TitleFit fits = VXTPaletteTabStrip::fitTitle("ab", 73, 10);
    EXPECT_EQ(fits.fontSize, 10);
    EXPECT_EQ(fits.letterSpacing, 0);
    const VXTPaletteTabStrip::TitleFit clipped =
        VXTPaletteTabStrip::fitTitle("A title far too long for any palette tab at all", 73, 10);
    EXPECT_EQ(clipped.fontSize, 7);
    // The tightening is a share of the font size, so at the smallest size it is -0.56 points. It
    // stays in force even there, where the title is still too wide.
    EXPECT_DOUBLE_EQ(clipped.letterSpacing, -0.08 * 7);
}

} // namespace
