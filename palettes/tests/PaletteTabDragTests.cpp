// Palette tabs as the person moves them: reordering within a heap, moving
// into another window's heap, tearing off into a window of their own and
// snapping it back, the strip's slots, and the arrangement that results
// kept across a close, a reopen and the next run.

#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/framework/VXTPaletteTabDragSession.h"
#include "palettes/framework/VXTPaletteTabMeasurements.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

// The application is made by the environment of PaletteManagerTests.cpp.

namespace {

// A palette that counts how often it is selected and deselected, so a test can check that a heap
// tells its palettes about a change of selection.
class DragTestPalette : public VXTPalette {
public:
    explicit DragTestPalette(QString identification) : identification_(std::move(identification)) {}
    QString paletteIdentification() const override { return identification_; }
    QString paletteTitle() const override { return identification_; }
    void setPaletteEnabled(bool) override {}
    void willBecomeSelectedPalette() override { ++selections; }
    void didResignSelectedPalette() override { ++resignations; }
    int selections = 0;
    int resignations = 0;

private:
    QString identification_;
};

// Owns seven palettes with one-letter names and finds them by name. The short names let a whole
// arrangement be compared as one list of strings.
class DragTestPalettes : public VXTPaletteManagerDelegate {
public:
    DragTestPalettes()
    {
        for (const QStringList& group : defaultPaletteGroups())
            for (const QString& identification : group)
                palettes.push_back(std::make_unique<DragTestPalette>(identification));
    }
    std::vector<QStringList> defaultPaletteGroups() override { return {{"a", "b", "c", "d"}, {"e", "f"}, {"g"}}; }
    VXTPalette* paletteWithID(const QString& identification) override
    {
        for (const auto& palette : palettes)
            if (palette->paletteIdentification() == identification)
                return palette.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<DragTestPalette>> palettes;
};

// Gives each test three visible windows with known contents and room between them, and a way to
// play back a drag without a real mouse. The manager is declared after the settings and palettes
// it points to, so it is destroyed before them.
class PaletteTabDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        defaults_ = pf::UserDefaults::withPath(folder_.filePath(QStringLiteral("settings.ini")));
        manager_ = launch();
        // Three windows side by side: heaps [a b c d], [e f] and [g].
        manager_->disposeHeapGroups();
        first_ = windowOf({"a", "b", "c", "d"}, {100, 300});
        second_ = windowOf({"e", "f"}, {800, 300});
        third_ = windowOf({"g"}, {1400, 300});
    }
    // The layout direction belongs to the whole application. Resetting it here also works after a
    // failed assertion, so a right-to-left test cannot affect the next one.
    void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    std::unique_ptr<VXTPaletteManager> launch()
    {
        auto manager = std::make_unique<VXTPaletteManager>();
        manager->setDelegate(&palettes_);
        manager->setUserDefaults(defaults_.get());
        manager->setScreens([] {
            pf::ui::Screen screen;
            screen.frame = pf::makeRect(0, 0, 1920, 1080);
            screen.visibleFrame = pf::makeRect(0, 0, 1920, 1056);
            return std::vector<pf::ui::Screen>{screen};
        });
        manager->loadDefaultConfiguration();
        return manager;
    }

    VXTPaletteHeapGroup* windowOf(const QStringList& ids, pf::Point origin)
    {
        // Takes the manager's current tab mode and size, so these windows have the same
        // measurements as the ones the manager makes itself.
        auto heap = std::make_unique<VXTPaletteHeap>(manager_->tabDisplayMode(), manager_->tabDisplaySize());
        for (const QString& id : ids)
            heap->addPalette(palette(id));
        // Ownership of the heap passes to the manager. The returned pointer is only borrowed and
        // is valid as long as the manager keeps that window.
        VXTPaletteHeapGroup* group = manager_->packHeap(std::move(heap), origin);
        group->setVisible(true);
        return group;
    }

    VXTPalette* palette(const QString& id) { return palettes_.paletteWithID(id); }

    static QStringList idsOf(const VXTPaletteHeap& heap)
    {
        QStringList ids;
        for (VXTPalette* palette : heap.palettes())
            ids << palette->paletteIdentification();
        return ids;
    }

    // The middle of a tab on the screen.
    static pf::Point tabCentre(VXTPaletteHeap& heap, int64_t index)
    {
        // Tab rectangles are relative to their heap, while drags use screen points, so the heap's
        // position on the screen is added. The result holds until a window or tab moves; ask again
        // after each drag.
        const pf::Rect heapFrame = heap.group()->frameOfHeap(&heap);
        const pf::Rect tab = heap.tabRectForPaletteIndex(index);
        return {heapFrame.origin.x + pf::midX(tab), heapFrame.origin.y + pf::midY(tab)};
    }

    // Presses on a tab, moves through the points and releases.
    void dragTab(VXTPaletteHeap& heap, int64_t index, std::vector<pf::Point> path, bool canDragOut = true)
    {
        const pf::Point press = tabCentre(heap, index);
        const pf::Rect tab = heap.tabRectForPaletteIndex(index);
        // The grab point measured from the tab's lower left corner, here its middle. The session
        // uses it to keep the same spot of the tab under the mouse.
        const pf::Point delta{pf::midX(tab) - tab.origin.x, pf::midY(tab) - tab.origin.y};
        std::deque<pf::Point> moves(path.begin(), path.end());
        // The session asks this function for the next mouse position, and an empty answer means
        // the button was released. The whole drag therefore runs inside the start call, and its
        // result can be checked right after it.
        VXTPaletteTabDragSession session(*manager_, [&]() -> std::optional<pf::Point> {
            if (moves.empty())
                return std::nullopt;
            const pf::Point next = moves.front();
            moves.pop_front();
            return next;
        });
        (void)press;
        session.startDragWithPaletteIndex(index, &heap, delta, canDragOut);
        lastSessionRearranged_ = session.isRearranging();
    }

    QTemporaryDir folder_;
    pf::Ref<pf::UserDefaults> defaults_;
    DragTestPalettes palettes_;
    std::unique_ptr<VXTPaletteManager> manager_;
    VXTPaletteHeapGroup* first_ = nullptr;
    VXTPaletteHeapGroup* second_ = nullptr;
    VXTPaletteHeapGroup* third_ = nullptr;
    bool lastSessionRearranged_ = false;
};

TEST_F(PaletteTabDragTest, ATabDraggedWithinItsHeapLandsInTheSlotShownFree)
{
    VXTPaletteHeap& heap = *first_->heaps()[0];
    heap.setSelectedPaletteIndex(1);
    struct Case {
        int64_t from;
        int64_t overTab;
        QStringList order;
    };
    // The cases build on each other. From a b c d, moving b over the last tab gives a c d b;
    // moving it from index 3 to the front gives b a c d; dropping c on its own slot changes
    // nothing.
    for (const Case& c : {Case{1, 3, {"a", "c", "d", "b"}}, Case{3, 0, {"b", "a", "c", "d"}}, Case{2, 2, {"b", "a", "c", "d"}}}) {
        dragTab(heap, c.from, {tabCentre(heap, c.from), tabCentre(heap, c.overTab)});
        EXPECT_EQ(idsOf(heap), c.order) << c.from << " over " << c.overTab;
        // All three drag values have to return to their resting state, or the strip would keep a
        // gap or draw a tab as dragged after the release.
        EXPECT_EQ(heap.dropCursorIndex(), -1);
        EXPECT_EQ(heap.draggedPaletteIndex(), -1);
        EXPECT_EQ(heap.draggedLookDelay(), VXTPaletteTabDragSession::DraggedLookDelay);
    }
    // The selected palette moved with its tab.
    EXPECT_EQ(heap.selectedPalette(), palette("b"));
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 3u);
}

TEST_F(PaletteTabDragTest, WhileDraggedTheStripKeepsASlotFreeAndTheTabFollowsTheMouseUpAndDownOnly)
{
    VXTPaletteHeap& heap = *first_->heaps()[0];
    const pf::Rect heapFrame = first_->frameOfHeap(&heap);
    std::vector<pf::Rect> seen;
    // Starts at -2 because -1 already means no drop cursor; a value never recorded can then be
    // told from a cleared one.
    int64_t cursorSeen = -2;
    const pf::Point over2 = tabCentre(heap, 2);
    std::deque<pf::Point> moves{tabCentre(heap, 0), {over2.x + 3, over2.y + 5}};
    VXTPaletteTabDragSession session(*manager_, [&]() -> std::optional<pf::Point> {
        if (moves.empty()) {
            // The points are used up but the release has not been handled yet, so this is the last
            // moment at which the strip still shows the drag.
            seen = heap.tabFramesInStrip();
            cursorSeen = heap.dropCursorIndex();
            return std::nullopt;
        }
        const pf::Point next = moves.front();
        moves.pop_front();
        return next;
    });
    const pf::Rect tab0 = heap.tabRectForPaletteIndex(0);
    // Grabs the tab 10 points from its left and 29 from its bottom. The height of the grab point
    // returns in the expected y below, while the 10 has no effect because x stays fixed.
    session.startDragWithPaletteIndex(0, &heap, {10, 29}, true);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(cursorSeen, 2);
    const double h = tab0.size.height;
    const double top = VXTPaletteHeap::TabStripHeight;
    // Frames are listed by palette index, not by slot. Slot n starts at top - (n + 1) * h, so with
    // the cursor at 2 the tabs b, c and d take slots 0, 1 and 3.
    EXPECT_EQ(seen[1].origin.y, top - h);       // slot 0
    EXPECT_EQ(seen[2].origin.y, top - 2 * h);   // slot 1; slot 2 stays free
    EXPECT_EQ(seen[3].origin.y, top - 4 * h);   // slot 3
    // The dragged tab keeps the grab point under the mouse, x unchanged.
    EXPECT_EQ(seen[0].origin.x, 0);
    // Turns the mouse position into strip coordinates: the heap's origin, the grab height and the
    // strip's bottom offset are subtracted in turn.
    EXPECT_EQ(seen[0].origin.y, over2.y + 5 - heapFrame.origin.y - 29 - VXTPaletteHeap::TabStripBottomOffset);
    EXPECT_EQ(idsOf(heap), (QStringList{"b", "c", "a", "d"}));
}

TEST_F(PaletteTabDragTest, ATabMovesIntoAnotherWindowsHeapAtTheSlotUnderTheMouse)
{
    VXTPaletteHeap& from = *first_->heaps()[0];
    VXTPaletteHeap& to = *second_->heaps()[0];
    // Aims at the middle of "f", index 1 of the other strip. The dragged tab takes that slot and
    // pushes "f" down, which gives e, b, f.
    dragTab(from, 1, {tabCentre(from, 1), tabCentre(to, 1)});
    EXPECT_EQ(idsOf(from), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(idsOf(to), (QStringList{"e", "b", "f"}));
    EXPECT_EQ(manager_->heapForPalette(palette("b")), &to);
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 3u);
}

TEST_F(PaletteTabDragTest, ATabDraggedOutMakesANewWindowWhereItIsDropped)
{
    VXTPaletteHeap& from = *first_->heaps()[0];
    const pf::Rect tab = from.tabRectForPaletteIndex(2);
    const pf::Point drop{600, 900};
    // Both later points lie outside all three windows, so the tab is torn off at the first of them
    // and the new window follows to the second.
    dragTab(from, 2, {tabCentre(from, 2), {500, 850}, drop});
    EXPECT_FALSE(lastSessionRearranged_);
    EXPECT_EQ(idsOf(from), (QStringList{"a", "b", "d"}));
    ASSERT_EQ(manager_->paletteHeapGroups().size(), 4u);
    // The new window is appended to the manager's list, so it is the last one.
    VXTPaletteHeapGroup& made = *manager_->paletteHeapGroups().back();
    ASSERT_EQ(made.heaps().size(), 1u);
    EXPECT_EQ(idsOf(*made.heaps()[0]), QStringList{"c"});
    EXPECT_EQ(made.heaps()[0]->selectedPalette(), palette("c"));
    EXPECT_TRUE(made.isVisible());
    // The grab point of the tab is under the drop point.
    const pf::Rect newTab = made.heaps()[0]->tabRectForPaletteIndex(0);
    const pf::Point grab{tab.size.width / 2, tab.size.height / 2};
    EXPECT_EQ(made.frame().origin.x, drop.x - newTab.origin.x - grab.x);
    // The vertical grab point is scaled by the ratio of the two tab heights, because a crowded
    // strip has lower tabs than a strip with a single one. Grabbing at half height stays half
    // height after the change.
    EXPECT_EQ(made.frame().origin.y, drop.y - newTab.origin.y - grab.y / tab.size.height * newTab.size.height);
}

TEST_F(PaletteTabDragTest, ATornOffTabDroppedOnAnotherStripLeavesNoWindowBehind)
{
    VXTPaletteHeap& from = *first_->heaps()[0];
    VXTPaletteHeap& to = *second_->heaps()[0];
    // Passes through empty space first, so a window exists for a moment before the tab reaches the
    // other strip. The count of three shows that this window is gone again.
    dragTab(from, 0, {tabCentre(from, 0), {600, 900}, tabCentre(to, 0)});
    EXPECT_TRUE(lastSessionRearranged_);
    EXPECT_EQ(idsOf(to), (QStringList{"a", "e", "f"}));
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 3u);

    // A one-palette window dragged by its tab onto a strip gives its palette
    // up and goes with its empty heap.
    VXTPaletteHeap& alone = *third_->heaps()[0];
    // Aims at "f", now at index 2, so "g" lands before it. The source heap is then empty and its
    // window is removed, so neither alone nor third_ may be dereferenced afterwards.
    dragTab(alone, 0, {tabCentre(alone, 0), tabCentre(to, 2)});
    EXPECT_EQ(idsOf(to), (QStringList{"a", "e", "g", "f"}));
    ASSERT_EQ(manager_->paletteHeapGroups().size(), 2u);
    for (const auto& group : manager_->paletteHeapGroups())
        EXPECT_NE(group.get(), third_);
}

TEST_F(PaletteTabDragTest, AOnePaletteWindowDraggedByItsTabSnapsBelowAnotherAndJoinsItOnRelease)
{
    VXTPaletteHeap& alone = *third_->heaps()[0];
    const pf::Rect target = second_->frame();
    const pf::Point press = tabCentre(alone, 0);
    // Distance from the window's origin to the pressed point. Adding it to a wanted window origin
    // gives the mouse position that would bring the window there.
    const pf::Point offset{press.x - third_->frame().origin.x, press.y - third_->frame().origin.y};
    // The window's top left corner 6 points right of and 4 below the other's bottom left.
    const pf::Point near{target.origin.x + 6 + offset.x, target.origin.y - 4 - third_->frame().size.height + offset.y};
    dragTab(alone, 0, {press, near});
    ASSERT_EQ(manager_->paletteHeapGroups().size(), 2u);
    ASSERT_EQ(second_->heaps().size(), 2u);
    EXPECT_EQ(idsOf(*second_->heaps()[1]), QStringList{"g"});
    // The top edge stays at 676 while the height doubles to 752, so the joined heap goes
    // underneath and the window's title bar does not move under the mouse.
    EXPECT_EQ(pf::maxY(second_->frame()), pf::maxY(target));   // it grew downward
}

TEST_F(PaletteTabDragTest, PalettesThatMayNotLeaveStayInTheirStrip)
{
    VXTPaletteHeap& heap = *first_->heaps()[0];
    // The last point is far outside the strip. With leaving forbidden, the slot from the previous
    // point stands, and "a" ends at index 2.
    dragTab(heap, 0, {tabCentre(heap, 0), tabCentre(heap, 2), {1000, 50}}, false);
    EXPECT_EQ(idsOf(heap), (QStringList{"b", "c", "a", "d"}));
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 3u);
    VXTPaletteHeap& alone = *third_->heaps()[0];
    const pf::Rect before = third_->frame();
    // Dragging the tab of a one-palette window would normally move the window, so here the frame
    // must not change at all.
    dragTab(alone, 0, {tabCentre(alone, 0), {50, 50}}, false);
    EXPECT_EQ(third_->frame(), before);
}

TEST_F(PaletteTabDragTest, ClosingAndReopeningAWindowKeepsTheTabInItsHeapAndTheNextRunKeepsTheArrangement)
{
    VXTPaletteHeap& from = *first_->heaps()[0];
    VXTPaletteHeap& to = *second_->heaps()[0];
    dragTab(from, 3, {tabCentre(from, 3), tabCentre(to, 0)});
    // Closing hides the window and keeps its heap with the palettes in it. That is why revealing
    // "d" can bring back the same window instead of building another.
    second_->setVisible(false);   // its close box
    manager_->revealPalette(palette("d"));
    EXPECT_TRUE(second_->isVisible());
    EXPECT_EQ(manager_->heapForPalette(palette("d")), &to);
    EXPECT_EQ(to.selectedPalette(), palette("d"));
    // Copied now because the reset below destroys the window that second_ points to; from, to and
    // the three window pointers are not to be used after it.
    const pf::Rect secondFrame = second_->frame();

    manager_->saveCurrentConfiguration();
    // The old manager is destroyed before the new one starts, so the arrangement can only come
    // back through the settings.
    manager_.reset();
    manager_ = launch();
    ASSERT_EQ(manager_->paletteHeapGroups().size(), 3u);
    std::vector<QStringList> heaps;
    for (const auto& group : manager_->paletteHeapGroups())
        heaps.push_back(idsOf(*group->heaps()[0]));
    EXPECT_EQ(heaps, (std::vector<QStringList>{{"a", "b", "c"}, {"d", "e", "f"}, {"g"}}));
    EXPECT_EQ(manager_->paletteHeapGroups()[1]->frame(), secondFrame);
    EXPECT_EQ(manager_->paletteHeapGroups()[1]->heaps()[0]->selectedPalette(), palette("d"));
}

TEST_F(PaletteTabDragTest, RightToLeftTheStripRunsDownTheLeftEdge)
{
    // SetUp has already built the windows, so the strip has to take its side from the
    // application's current direction whenever it is asked.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    VXTPaletteHeap& from = *first_->heaps()[0];
    VXTPaletteHeap& to = *second_->heaps()[0];
    EXPECT_EQ(to.tabStripFrame().origin.x, 0);
    // Ten points in from the window's left edge is over the strip in this direction; the height is
    // that of the first tab, so "b" is inserted at index 0.
    const pf::Point overStrip{second_->frame().origin.x + 10, tabCentre(to, 0).y};
    dragTab(from, 1, {tabCentre(from, 1), overStrip});
    EXPECT_EQ(idsOf(to), (QStringList{"b", "e", "f"}));
}

TEST_F(PaletteTabDragTest, SplittingAWindowKeepsEveryHeapInPlaceAndJoiningStacksTheHeapsBelow)
{
    // Moves the other window's heaps below this one's and drops the emptied window from the
    // manager. After both calls second_ and third_ must not be dereferenced.
    first_->appendGroup(second_);
    first_->appendGroup(third_);
    ASSERT_EQ(manager_->paletteHeapGroups().size(), 1u);
    const pf::Rect whole = first_->frame();
    EXPECT_EQ(whole.size.height, 3 * 376);
    // Points to the heap itself, not to a place in a window, and stays usable while the heap
    // passes from one window to another.
    VXTPaletteHeap* middle = first_->heaps()[1].get();
    const pf::Rect middleFrame = first_->frameOfHeap(middle);

    // Heaps from index 1 on move to a new window: the first keeps a b c d, the lower one gets e f
    // and g. Nothing may shift on the screen, hence the comparison of frames.
    VXTPaletteHeapGroup* lower = first_->splitGroupAtIndex(1);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(pf::maxY(first_->frame()), pf::maxY(whole));   // the top edge stays
    EXPECT_EQ(first_->heaps().size(), 1u);
    EXPECT_EQ(lower->frameOfHeap(middle), middleFrame);
    EXPECT_TRUE(lower->isVisible());

    // Detaching the lower window's first heap splits off the one below it.
    EXPECT_EQ(lower->detachHeap(middle), lower);
    EXPECT_EQ(lower->heaps().size(), 1u);
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 3u);
    EXPECT_EQ(first_->detachHeap(middle), nullptr);   // not its heap: logged

    // A window dragged back under the first by the top of its heap joins it.
    const pf::Point grab{10, lower->frame().size.height - 5};
    // Works back from the wanted position: the lower window's corner 3 points right of and 2 below
    // the first window's bottom left, plus the grab point 5 points under its top edge.
    const pf::Point mouse{first_->frame().origin.x + 3 + grab.x, first_->frame().origin.y - 2 - lower->frame().size.height + grab.y};
    VXTPaletteHeapGroup* snapped = lower->mouseDraggedWithDelta(mouse, grab);
    EXPECT_EQ(snapped, first_);
    // Snapping removes the small offset and lines the windows up exactly, but leaves them
    // separate. The caller joins them with appendGroup on the window returned.
    EXPECT_EQ(lower->frame().origin, (pf::Point{first_->frame().origin.x, first_->frame().origin.y - 376}));
    snapped->appendGroup(lower);
    EXPECT_EQ(idsOf(*first_->heaps()[1]), (QStringList{"e", "f"}));
    EXPECT_EQ(manager_->paletteHeapGroups().size(), 2u);
}

TEST_F(PaletteTabDragTest, ADraggedWindowStaysOnItsScreenWithItsTitleBarShowing)
{
    const pf::Size size = third_->frame().size;
    struct Case {
        pf::Point mouse;
        pf::Point origin;
    };
    // Mouse at the window's origin; the visible frame is 1920 x 1056.
    for (const Case& c : {Case{{-50, 200}, {0, 200}}, Case{{1900, 200}, {1920 - size.width, 200}},
                          Case{{500, 1000}, {500, 1056 - size.height}}, Case{{500, -900}, {500, 16 - size.height}}}) {
        // With a grab point of zero the mouse position is the wanted origin itself. The positions
        // are far from the other windows, so no snapping interferes with the limits.
        third_->mouseDraggedWithDelta(c.mouse, {0, 0});
        EXPECT_EQ(third_->frame().origin, c.origin) << c.mouse.x << ", " << c.mouse.y;
    }
}

// ---- the heap and its strip ----

TEST(PaletteHeapTest, MovingAndRemovingKeepTheSelectionOnTheRightPalette)
{
    DragTestPalettes palettes;
    // Makes heaps without a window or manager. The heaps only point to the palettes, so one
    // palette can sit in several of them here, and the palettes have to outlive them all.
    auto heapOf = [&](std::initializer_list<const char*> ids) {
        auto heap = std::make_unique<VXTPaletteHeap>(1, 0);
        for (const char* id : ids)
            heap->addPalette(palettes.paletteWithID(id));
        return heap;
    };
    auto heap = heapOf({"a", "b", "c", "d", "e"});
    heap->setSelectedPaletteIndex(2);
    // The target counts slots before the tab is taken out. Removing b from index 1 shifts the
    // later ones up, so target 4 becomes 3 and the order is a c d b e.
    EXPECT_EQ(heap->movePaletteFromIndex(1, 4), 3);
    // The selection follows the palette and not the index: c moves from 2 to 1 when b leaves the
    // place before it.
    EXPECT_EQ(heap->selectedPaletteIndex(), 1);
    EXPECT_EQ(heap->selectedPalette(), palettes.paletteWithID("c"));

    struct Removal {
        int64_t selected;
        const char* removed;
        const char* thenSelected;
    };
    // Removing the selected palette selects the one before it. For the first palette there is
    // none, so the one that moves up to index 0 is selected.
    for (const Removal& r : {Removal{2, "c", "b"}, Removal{0, "a", "b"}}) {
        auto three = heapOf({"a", "b", "c"});
        three->setSelectedPaletteIndex(r.selected);
        three->removePalette(palettes.paletteWithID(r.removed));
        EXPECT_EQ(three->selectedPalette(), palettes.paletteWithID(r.thenSelected)) << r.removed;
    }
    auto one = heapOf({"a"});
    auto* only = static_cast<DragTestPalette*>(palettes.paletteWithID("a"));
    // The same palette was already in the heaps above, so its counter may not be zero; the check
    // compares against the value just before the removal.
    const int resigned = only->resignations;
    one->removePalette(only);
    EXPECT_EQ(one->selectedPaletteIndex(), -1);
    EXPECT_EQ(only->resignations, resigned + 1);
}

TEST(PaletteHeapTest, TabsKeepTheirHeightUntilTheStripIsFullAndHitsClampToTheEnds)
{
    EXPECT_EQ(VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(0, 0), (pf::Size{42, 34}));
    EXPECT_EQ(VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(2, 1), (pf::Size{83, 58}));
    // A size outside the known ones still gives a usable tab in mode 1, whereas an unknown mode,
    // as in the next check, gives an empty size.
    EXPECT_EQ(VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(1, 7), (pf::Size{83, 25}));
    EXPECT_EQ(VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(3, 0), (pf::Size{0, 0}));
    VXTPaletteHeap heap(1, 0);
    EXPECT_EQ(heap.effectiveTabSizeForPaletteCount(12).height, 25);
    // Fifteen tabs of 25 points would need 375, more than the strip has, so each shrinks to 23 and
    // they take 345. Twelve need 300 and keep their full height.
    EXPECT_EQ(heap.effectiveTabSizeForPaletteCount(15).height, 23);
    DragTestPalettes palettes;
    for (const auto& palette : palettes.palettes)
        heap.addPalette(palette.get());
    EXPECT_EQ(heap.hitTestTabAtLocation({5, 400}), 0);
    EXPECT_EQ(heap.hitTestTabAtLocation({5, -20}), 6);
    // Index 0 is at the top and covers 25 points, so a point 26 below the top edge is just inside
    // the second tab.
    EXPECT_EQ(heap.hitTestTabAtLocation({5, VXTPaletteHeap::TabStripHeight - 26}), 1);
    // A cursor marks a gap between tabs, so seven tabs allow the positions 0 to 7, one more than
    // there are tab indexes. Larger values are cut to 7.
    heap.setDropCursorIndex(40);
    EXPECT_EQ(heap.dropCursorIndex(), 7);   // the gap after the last tab
}

} // namespace
