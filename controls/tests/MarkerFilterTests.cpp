// The marker filter button: how choices toggle the set, the menu it shows
// (names, colours, checks), choosing in it by keys, the funnel it draws for
// the set and in a background window, the press that opens the menu, and
// its following the user's markers.

#include "controls/markers/VXMarkerFilter.h"
#include "controls/tests/MarkerControlsTestSupport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "libraries/markers/VXMarkersManager.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform/testing/TestSupport.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

using namespace markertest;
using pf::makeRect;

namespace {

// A window near the screen's top (room for the menu below the button)
// holding one filter of 28 × 22 at (20, 20), its actions counted.
struct FilterWindow {
    // The comma expression brings the application up before the window is built, because `window`
    // is the first member to be initialised and the constructor body would be too late for it.
    FilterWindow() : window((uitest::application(), makeRect(100, 500, 120, 80)), pf::ui::Window::Titled)
    {
        filter = static_cast<VXMarkerFilter*>(
            window.contentView()->addSubview(std::make_unique<VXMarkerFilter>(makeRect(20, 20, 28, 22))));
        // The lambda captures `this`, so a FilterWindow has to stay where it was built: a moved or
        // copied one would go on counting in the old object.
        filter->setAction([this](VXMarkerFilter& sender) {
            ++actions;
            EXPECT_EQ(&sender, filter);
        });
        window.makeKeyAndShow();
        uitest::settle(0.1);
    }
    pf::ui::Window window;
    // Borrowed from the content view, which took ownership in addSubview; the pointer is good only
    // as long as `window` lives.
    VXMarkerFilter* filter = nullptr;
    int actions = 0;
};

// What the next menu to open shows and where, then the keys typed into it
// (none: Escape).
struct MenuWatch {
    bool opened = false;
    QPoint topLeft;
    QStringList titles;
};

// Armed before the press, since the menu exists only afterwards. The callback runs 150 ms later
// and writes through `watch`, so the caller has to keep that struct alive until then; the tests do
// so by settling for 0.3 s after the press, even where no menu is expected.
void typeIntoNextMenu(MenuWatch* watch, QList<Qt::Key> keys)
{
    QTimer::singleShot(150, [watch, keys] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup on the screen `opened` stays false, which is how a test learns that the
        // press opened nothing.
        if (!menu)
            return;
        watch->opened = true;
        watch->topLeft = menu->geometry().topLeft();
        for (QAction* action : menu->actions())
            watch->titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // The keys go in one by one, so a closing Return acts on the item that the Downs before it
        // have reached.
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
        if (keys.isEmpty())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
}

// The filter's picture is 20 × 16, centred at (4, 3) in the 28 × 22
// button: a point inside the funnel that no line crosses, and one on its
// stem's line.
constexpr int kInsideX = 4 + 10, kInsideY = 3 + 11;
// The 4 and 3 are (28 − 20) / 2 and (22 − 16) / 2, which puts the inside point at (14, 14) and the
// stem point at (15, 8).
constexpr int kStemX = 4 + 11, kStemY = 3 + 5;

} // namespace

// Values are compared in order, not as a bag: toggling 0 in {8, 0, 1} has to leave {8, 1} and a
// new marker has to go last. The order counts because the first marker gives the funnel its
// colour.
TEST(MarkerFilter, TogglingAppendsOrRemovesAndAnEmptySetTakesTheMarkerAlone)
{
    struct Case {
        const char* what;
        pf::Ref<pf::Array> set;
        int32_t toggled;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"no set", nullptr, 3, {3}},
        {"an empty set", markerArrayOf({}), 0, {0}},
        {"a new marker goes last", markerArrayOf({3}), 5, {3, 5}},
        {"the first one again goes", markerArrayOf({3, 5}), 3, {5}},
        {"the last one again leaves the set empty", markerArrayOf({5}), 5, {}},
        {"none is a marker like the others", markerArrayOf({8, 0, 1}), 0, {8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the call, so that the last check can tell a newly made set from one edited
        // in place.
        const std::vector<int32_t> before = valuesOf(c.set.get());
        auto toggled = VXMarkerFilter::markerSetByTogglingMarkerInSet(marker(c.toggled), c.set.get());
        EXPECT_EQ(valuesOf(toggled.get()), c.expected);
        EXPECT_EQ(valuesOf(c.set.get()), before) << "the set given was changed";
    }
}

TEST(MarkerFilter, TheMenuListsAnyOrNoMarkerThenTheNineUnderTheUsersNamesWithTheirColours)
{
    uitest::application();
    TestMarkers markers;
    VXMarkerFilter filter(makeRect(0, 0, 28, 22));
    filter.setMarkerSet(markerArrayOf({5, 0}));
    auto menu = filter.popupMenu();
    const auto& items = menu->items();
    // One item for any marker, one separator and nine markers make 11. The ASSERT ends the test
    // here on another count, before the fixed indexes below could run past the list.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0]->title, "<any or no marker>");
    EXPECT_EQ(items[0]->state, pf::ui::ItemState::Off);
    EXPECT_FALSE(items[0]->representedObject);
    EXPECT_TRUE(items[1]->isSeparator);
    const QStringList titles{"no marker", "Marker 1", "Marker 2", "Urgent", "Marker 4",
                             "Marker 5", "Marker 6", "Marker 7", "Marker 8"};
    for (int32_t value = 0; value <= 8; ++value) {
        SCOPED_TRACE(value);
        // Marker n sits at index n + 2, behind the first item and the separator: 0 at index 2 and
        // 8 at index 10.
        const pf::ui::MenuItem& item = *items[size_t(value) + 2];
        EXPECT_EQ(item.title, titles[value]);
        EXPECT_EQ(item.representedObject.get(), marker(value)) << "not the shared instance";
        // The set was given as {5, 0}, so both its entries are checked, and 0 counts as a chosen
        // marker and not as "nothing chosen".
        EXPECT_EQ(item.state, value == 5 || value == 0 ? pf::ui::ItemState::On : pf::ui::ItemState::Off);
        ASSERT_TRUE(item.image);
        EXPECT_EQ(cairo_image_surface_get_width(cairo_get_target(item.image->cairoContext())), 40);
        EXPECT_EQ(cairo_image_surface_get_height(cairo_get_target(item.image->cairoContext())), 20);
        if (value > 0) {
            EXPECT_EQ(rgbAt(*item.image, 20, 10), testColor(value));
        }
    }
    // Nothing chosen: only the first item is checked.
    filter.setMarkerSet(nullptr);
    // The checks are read from a newly built menu after each change of the set. `items` still
    // refers to the first menu's list, so from here on the list is fetched from `menu` again.
    menu = filter.popupMenu();
    EXPECT_EQ(menu->items()[0]->state, pf::ui::ItemState::On);
    for (size_t i = 2; i < menu->items().size(); ++i)
        EXPECT_EQ(menu->items()[i]->state, pf::ui::ItemState::Off) << i;
}

TEST(MarkerFilter, ASwatchIsTheColourInsideAHalfWhiteBorderHalfBlackInTheDark)
{
    uitest::application();
    TestMarkers markers;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        // The swatch is a finished picture with the border already in it, so the appearance has to
        // be set before it is made.
        pf::ui::Appearance::setDarkOverride(dark);
        auto swatch = VXMarkerFilter::markerImageForMarkerType(marker(2));
        // The pixel's colours are multiplied by its alpha: white at half opacity reads 128 in all
        // four channels, black reads 0, 0, 0 with alpha 128.
        EXPECT_EQ(markerPixelAt(*swatch, 1, 1), (std::array<int, 4>{dark ? 0 : 128, dark ? 0 : 128, dark ? 0 : 128, 128}));
        EXPECT_EQ(markerPixelAt(*swatch, 38, 18)[3], 128);
        // The colour reaches from (2, 2) to (37, 17) in the 40 × 20 picture, which leaves a border
        // two pixels wide on each side.
        EXPECT_EQ(rgbAt(*swatch, 2, 2), testColor(2));
        EXPECT_EQ(rgbAt(*swatch, 37, 17), testColor(2));
    }
    // The override is shared by the whole process and would leak into later tests. The checks
    // above are EXPECTs, which do not return early, so this line is reached even when one fails.
    pf::ui::Appearance::clearOverride();
}

// The steps build on each other: the set and the action count carry over from one to the next, so
// they cannot be reordered. One Down reaches the first item and the next skips the separator to
// "no marker", hence marker n takes n + 2 Downs, five for marker 3.
TEST(MarkerFilter, ChoosingInTheMenuByKeysStoresTheSetAndSendsTheAction)
{
    TestMarkers markers;
    FilterWindow w;
    struct Step {
        const char* what;
        int downs;   // from no active item: the first Down lights "<any or no marker>"
        std::vector<int32_t> set;
        const char* image;
        int actions;
    };
    const Step steps[] = {
        {"marker 3", 5, {3}, "marker_filter_on_single", 1},
        {"marker 5", 7, {3, 5}, "marker_filter_on_multiple", 2},
        {"dismissed", -1, {3, 5}, "marker_filter_on_multiple", 2},
        {"marker 3 again", 5, {5}, "marker_filter_on_single", 3},
        {"no marker", 2, {5, 0}, "marker_filter_on_multiple", 4},
        {"<any or no marker>", 1, {}, "marker_filter_off", 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        QList<Qt::Key> keys;
        // A negative count leaves the key list empty, which typeIntoNextMenu turns into Escape;
        // that step must change neither the set nor the count.
        if (s.downs >= 0) {
            for (int i = 0; i < s.downs; ++i)
                keys << Qt::Key_Down;
            keys << Qt::Key_Return;
        }
        MenuWatch watch;
        typeIntoNextMenu(&watch, keys);
        pressMoveRelease(*w.filter, {QPoint(14, 11), QPoint(14, 11)});
        uitest::settle(0.3);
        EXPECT_TRUE(watch.opened);
        EXPECT_EQ(valuesOf(w.filter->markerSet()), s.set);
        // The picture goes by the number of entries, so {5, 0} shows the "multiple" one although 0
        // means no marker.
        EXPECT_EQ(w.filter->filterImageName(), s.image);
        EXPECT_EQ(w.actions, s.actions);
        EXPECT_FALSE(w.filter->clickHilight());
    }
}

TEST(MarkerFilter, TheFunnelShowsTheSetAndIsFilledWithTheFirstMarkersColour)
{
    uitest::application();
    TestMarkers markers;
    VXMarkerFilter filter(makeRect(0, 0, 28, 22));
    struct Case {
        std::vector<int32_t> set;
        const char* image;
        int fillMarker;   // 0: the funnel is empty
    };
    const Case cases[] = {
        {{}, "marker_filter_off", 0},
        {{3}, "marker_filter_on_single", 3},
        {{3, 5}, "marker_filter_on_multiple", 3},
        {{5, 3}, "marker_filter_on_multiple", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        auto set = pf::MutableArray::create();
        for (int32_t v : c.set)
            set->addObject(pf::Ref<pf::Object>(marker(v)));
        // An empty vector arrives as an empty array, not as null, and has to give the "off"
        // picture too.
        filter.setMarkerSet(pf::Array::withVector(set->objects()));
        EXPECT_EQ(filter.filterImageName(), c.image);
        auto image = filter.drawIntoImage();
        if (c.fillMarker) {
            // {3, 5} and {5, 3} share one picture name and differ only here, which shows that the
            // fill follows the first entry and not the lowest value.
            EXPECT_EQ(rgbAt(*image, kInsideX, kInsideY), testColor(c.fillMarker));
            EXPECT_EQ(markerPixelAt(*image, kInsideX, kInsideY)[3], 255);
        } else {
            EXPECT_EQ(markerPixelAt(*image, kInsideX, kInsideY)[3], 0);
        }
        // The funnel itself is drawn over the colour, in grey.
        const auto stem = markerPixelAt(*image, kStemX, kStemY);
        // Opaque with three equal channels is all that is asked here, because the loop sets no
        // appearance and the shade of grey depends on it.
        EXPECT_EQ(stem[3], 255);
        EXPECT_EQ(stem[0], stem[1]);
        EXPECT_EQ(stem[1], stem[2]);
        EXPECT_EQ(markerPixelAt(*image, 0, 0)[3], 0) << "drawn outside its picture";
    }
    // In the dark the funnel is light.
    pf::ui::Appearance::setDarkOverride(false);
    // The filter still holds {5, 3} from the last case, so the two pictures differ in nothing but
    // the appearance.
    const int light = rgbAt(*filter.drawIntoImage(), kStemX, kStemY)[0];
    pf::ui::Appearance::setDarkOverride(true);
    const int dark = rgbAt(*filter.drawIntoImage(), kStemX, kStemY)[0];
    pf::ui::Appearance::clearOverride();
    EXPECT_LT(light, 100);
    EXPECT_GT(dark, 180);
}

TEST(MarkerFilter, IsDrawnAtHalfOpacityWhenDisabledOrInABackgroundWindow)
{
    uitest::application();
    TestMarkers markers;
    pf::ui::Window back(makeRect(100, 100, 120, 60), pf::ui::Window::Titled);
    pf::ui::Window front(makeRect(400, 100, 100, 60), pf::ui::Window::Titled);
    auto* filter = static_cast<VXMarkerFilter*>(
        back.contentView()->addSubview(std::make_unique<VXMarkerFilter>(makeRect(0, 0, 28, 22))));
    filter->setMarkerSet(markerArrayOf({2}));
    const auto alphas = [filter] {
        auto image = filter->drawIntoImage();
        return std::pair{markerPixelAt(*image, kStemX, kStemY)[3], markerPixelAt(*image, kInsideX, kInsideY)[3]};
    };
    back.makeKeyAndShow();
    uitest::settle(0.1);
    // The dimming follows the main window, so the numbers below mean something only if `back`
    // really became it; hence an ASSERT.
    ASSERT_TRUE(back.isMainWindow());
    EXPECT_EQ(alphas(), (std::pair{255, 255}));
    filter->setEnabled(false);
    // Full opacity of 255 halves to 128, at the line as well as in the fill. Two half-opaque
    // layers, one over the other, would add up to about 191, so the picture has to be dimmed as a
    // whole.
    EXPECT_EQ(alphas(), (std::pair{128, 128}));
    // Enabled again before the other window comes forward, so that the next dimming can only come
    // from the window.
    filter->setEnabled(true);
    front.makeKeyAndShow();
    uitest::settle(0.1);
    ASSERT_FALSE(back.isMainWindow());
    EXPECT_TRUE(filter->drawsDimmed());
    EXPECT_EQ(alphas(), (std::pair{128, 128})) << "enabled, but its window is in the background";
    back.makeKeyAndShow();
    uitest::settle(0.1);
    EXPECT_FALSE(filter->drawsDimmed());
}

TEST(MarkerFilter, APressOpensTheMenuBelowItselfOnlyWhenReleasedInsideAndEnabled)
{
    TestMarkers markers;
    FilterWindow w;
    struct Case {
        const char* what;
        std::vector<QPoint> path;   // widget pixels, y down
        bool enabled;
        bool opens;
    };
    // Each path starts with the press and ends with the release, in a widget of 28 × 22, so x 60
    // is outside. Where the last point stands twice, the pointer moves there first and is then
    // released on the spot.
    const Case cases[] = {
        {"a click", {QPoint(14, 11), QPoint(14, 11)}, true, true},
        {"dragged out and released outside", {QPoint(14, 11), QPoint(60, 11), QPoint(60, 40)}, true, false},
        {"dragged out and back in", {QPoint(14, 11), QPoint(60, 11), QPoint(20, 15), QPoint(20, 15)}, true, true},
        {"disabled", {QPoint(14, 11), QPoint(14, 11)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.filter->setEnabled(c.enabled);
        MenuWatch watch;
        typeIntoNextMenu(&watch, {});
        bool hilightWhilePressed = false;
        // Samples the highlight at 10 ms, well ahead of the 150 ms at which the menu is looked
        // for. An enabled button lights up even when the press later ends outside it; a disabled
        // one does not.
        QTimer::singleShot(10, [&] { hilightWhilePressed = w.filter->clickHilight(); });
        pressMoveRelease(*w.filter, c.path);
        uitest::settle(0.3);
        EXPECT_EQ(watch.opened, c.opens);
        EXPECT_EQ(hilightWhilePressed, c.enabled);
        EXPECT_FALSE(w.filter->clickHilight());
        EXPECT_EQ(w.actions, 0) << "dismissing the menu chose something";
        if (watch.opened) {
            // Widget coordinates run downwards, so y 22 is the button's lower edge and the menu's
            // top left corner has to meet it.
            const QPoint bottomLeft = w.filter->nativeWidget()->mapToGlobal(QPoint(0, 22));
            EXPECT_EQ(watch.topLeft, bottomLeft);
            EXPECT_EQ(watch.titles.mid(0, 4), (QStringList{"<any or no marker>", "-", "no marker", "Marker 1"}));
        }
    }
}

TEST(MarkerFilter, RedrawsInTheNewColourWhenTheUserChangesAMarker)
{
    struct CountingFilter : VXMarkerFilter {
        using VXMarkerFilter::VXMarkerFilter;
        // Counts the passes through drawing and then lets the real filter draw, so the button
        // behaves as usual.
        void drawRect(pf::GraphicsContext& context, const pf::Rect& dirty) override
        {
            ++draws;
            VXMarkerFilter::drawRect(context, dirty);
        }
        int draws = 0;
    };
    // Locals die in reverse order, so the store and the window go first, then the sandboxed home,
    // and the markers are put back last.
    TestMarkers markers;   // puts back the process's markers that the store sets
    pftest::SandboxedHome home;
    VXTarsinDocumentFormat::registerShared();
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 120, 80), pf::ui::Window::Titled);
    auto* filter = static_cast<CountingFilter*>(
        window.contentView()->addSubview(std::make_unique<CountingFilter>(makeRect(20, 20, 28, 22))));
    filter->setMarkerSet(markerArrayOf({4}));
    window.makeKeyAndShow();
    std::unique_ptr<VXMarkersManager> store(VXMarkersManagerConcrete::make());
    uitest::settle(0.1);
    // Taken once the first drawing has settled, so that only a redraw caused by the colour change
    // can raise the count.
    const int before = filter->draws;
    ASSERT_GT(before, 0);

    // Marker 4 is the one in the filter's set, so its colour is the fill; the green of 0.5 becomes
    // 127.5 of 255 and is expected as 128.
    store->setColorForMarkerType(VXColor::colorWithRedGreenBlueAlpha(0, 0.5, 1, 1).get(), 4);
    uitest::settle(0.1);
    EXPECT_GT(filter->draws, before) << "the button kept the old colour on the screen";
    // Stands after the count check, since drawing into an image may itself go through drawRect and
    // raise the count.
    EXPECT_EQ(rgbAt(*filter->drawIntoImage(), kInsideX, kInsideY), (RGB{0, 128, 255}));
    store->resetToDefaults();
}
