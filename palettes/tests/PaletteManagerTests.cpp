// The palette manager's layouts as the person meets them across runs: the
// first launch's arrangement, a layout stored at quit and found again by a
// new manager over the same settings file, layouts fitted to the screen,
// toggling and hiding all windows, and dragged windows snapping.

#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteManager.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Checks the palette manager from one launch to the next, using stub palettes, made-up screens and
// a settings file in a temporary folder. PaletteManagerTest::launch hands a manager its delegate,
// settings and screens and then loads the layout; the tests act on the windows and read back
// frames, heap order, selection and visibility. Carrying a layout over takes
// saveCurrentConfiguration on one manager and a second launch over the same defaults_. Other
// layouts are built as dictionaries and applied with setPaletteConfigurationDictionary. Frames
// have their origin at the bottom left, so y grows upward.
UITEST_APPLICATION_ENVIRONMENT()

namespace {

// A palette without content: one string serves as both identification and title, and the public
// flag keeps the last value the manager passed, so that a test can read it back.
class TestPalette : public VXTPalette {
public:
    explicit TestPalette(QString identification) : identification_(std::move(identification)) {}
    QString paletteIdentification() const override { return identification_; }
    QString paletteTitle() const override { return identification_; }
    // The parameter hides the member of the same name. Without this-> the parameter would be
    // assigned to itself and the flag would stay true.
    void setPaletteEnabled(bool enabled) override { this->enabled = enabled; }
    bool enabled = true;

private:
    QString identification_;
};

// Answers the manager's two questions: which palettes are grouped by default, and which object
// belongs to a name. It owns the palettes and hands out plain pointers, so it has to outlive the
// managers that use it.
class TestPalettes : public VXTPaletteManagerDelegate {
public:
    TestPalettes()
    {
        // One palette is made for each default name, 6 + 5 = 11 in all, so each name in the
        // default layout can be resolved. The virtual call in a constructor reaches this class's
        // own override, which is the one wanted here.
        for (const QStringList& group : defaultPaletteGroups())
            for (const QString& identification : group)
                palettes.push_back(std::make_unique<TestPalette>(identification));
    }
    std::vector<QStringList> defaultPaletteGroups() override
    {
        return {{"character", "paragraph", "list", "section", "page", "table"},
                {"autotitle", "bibliography", "reference", "marker", "statistics"}};
    }
    VXTPalette* paletteWithID(const QString& identification) override
    {
        for (const auto& palette : palettes)
            if (palette->paletteIdentification() == identification)
                return palette.get();
        // A name without a palette gives null. The layout naming "retired" depends on this to
        // stand for a palette that no longer exists.
        return nullptr;
    }
    // Held through unique_ptr so that a palette's address stays the same when the vector grows;
    // heaps are compared and searched by these addresses.
    std::vector<std::unique_ptr<TestPalette>> palettes;
};

pf::ui::Screen screenOfSize(double width, double height)
{
    pf::ui::Screen screen;
    screen.frame = pf::makeRect(0, 0, width, height);
    // A desktop panel of 24 points along the top.
    screen.visibleFrame = pf::makeRect(0, 0, width, height - 24);
    // With y growing upward, a panel along the top shortens the visible frame and leaves its
    // origin at 0: a height of 1080 gives a visible range from 0 to 1056.
    return screen;
}

class PaletteManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // folder for its settings.
        ASSERT_TRUE(folder_.isValid());
        // Made once for each test and shared by the managers it launches; this is how a second
        // launch finds what the first one stored.
        defaults_ = pf::UserDefaults::withPath(folder_.filePath(QStringLiteral("settings.ini")));
        screens_ = {screenOfSize(1920, 1080)};
    }

    // A manager as a new run of the program makes it: over the same
    // settings file and the screens of the moment.
    std::unique_ptr<VXTPaletteManager> launch()
    {
        auto manager = std::make_unique<VXTPaletteManager>();
        manager->setDelegate(&palettes_);
        manager->setUserDefaults(defaults_.get());
        // The lambda reads screens_ at each call, so a test changes the screens by assigning to
        // the member before it launches. It captures the fixture, which therefore has to outlive
        // the manager.
        manager->setScreens([this] { return screens_; });
        // Comes last because choosing a layout needs the other three: the delegate for the
        // palettes, the settings for a stored layout and the screens for its key and position.
        manager->loadDefaultConfiguration();
        return manager;
    }

    // Lists a heap's palettes in tab order, so one comparison checks both membership and order.
    static QStringList idsOf(const VXTPaletteHeap& heap)
    {
        QStringList ids;
        for (VXTPalette* palette : heap.palettes())
            ids << palette->paletteIdentification();
        return ids;
    }

    QTemporaryDir folder_;
    pf::Ref<pf::UserDefaults> defaults_;
    std::vector<pf::ui::Screen> screens_;
    TestPalettes palettes_;
};

TEST_F(PaletteManagerTest, FirstLaunchStacksTheTwoDefaultHeapsAtTheTopRight)
{
    auto manager = launch();
    ASSERT_EQ(manager->paletteHeapGroups().size(), 1u);
    const VXTPaletteHeapGroup& group = *manager->paletteHeapGroups().front();
    EXPECT_TRUE(group.isVisible());
    // Two heaps of 376 points make the height of 752. The window touches the right edge and the
    // top of the visible frame: x is 1602 and y is 304, measured to its bottom edge.
    EXPECT_EQ(group.frame(), pf::makeRect(1920 - 318, 1056 - 752, 318, 752));
    ASSERT_EQ(group.heaps().size(), 2u);
    EXPECT_EQ(idsOf(*group.heaps()[0]), palettes_.defaultPaletteGroups()[0]);
    EXPECT_EQ(idsOf(*group.heaps()[1]), palettes_.defaultPaletteGroups()[1]);
    EXPECT_EQ(group.heaps()[1]->selectedPalette()->paletteIdentification(), "autotitle");
    // Mode 2 and size 1 are the values of an untouched installation. Later tests use them to tell
    // the default layout from a stored one.
    EXPECT_EQ(manager->tabDisplayMode(), 2);
    EXPECT_EQ(manager->tabDisplaySize(), 1);
    EXPECT_TRUE(manager->isConfigured());
}

// Two heaps need 752 points and would still fit into 800, so the choice is not a bare test of fit.
// A visible height of 1056 gives two heaps and 800 gives one.
TEST_F(PaletteManagerTest, ALowScreenGetsEveryPaletteInOneHeap)
{
    screens_ = {screenOfSize(1280, 824)};   // visible height 800
    auto manager = launch();
    ASSERT_EQ(manager->paletteHeapGroups().size(), 1u);
    const VXTPaletteHeapGroup& group = *manager->paletteHeapGroups().front();
    ASSERT_EQ(group.heaps().size(), 1u);
    // Both default groups are merged, 6 + 5 palettes, with the first group leading; that is why
    // "character" is the selected one.
    EXPECT_EQ(group.heaps()[0]->palettes().size(), 11u);
    EXPECT_EQ(group.heaps()[0]->selectedPalette()->paletteIdentification(), "character");
    EXPECT_EQ(group.frame(), pf::makeRect(1280 - 318, 800 - 376, 318, 376));
}

TEST_F(PaletteManagerTest, TheLayoutAtQuitIsTheLayoutOfTheNextRun)
{
    {
        auto manager = launch();
        // Selects a palette other than the first in each heap. A run that fell back to the default
        // would show "character" and "autotitle" instead.
        manager->revealPalette(palettes_.paletteWithID("table"));
        manager->revealPalette(palettes_.paletteWithID("statistics"));
        // Has to come before the change of tab mode, which shifts the window: the x of 133
        // expected below is 100 plus the 33 points of lost width.
        manager->paletteHeapGroups().front()->setFrameOrigin({100, 200});
        manager->setTabDisplayMode(0);
        manager->togglePalettes();   // hidden by the toggle: back with the next toggle
        // Saving while the window is hidden stores the hidden state together with the toggle's
        // memory; the next run needs both to start hidden and to bring the window back with one
        // toggle.
        manager->saveCurrentConfiguration();
    }
    // The block above has destroyed the first manager, so what this one knows can come only from
    // the settings.
    auto manager = launch();
    ASSERT_EQ(manager->paletteHeapGroups().size(), 1u);
    const VXTPaletteHeapGroup& group = *manager->paletteHeapGroups().front();
    EXPECT_FALSE(group.isVisible());
    // Narrower tabs kept the window's right edge: 318 - 285 further right.
    EXPECT_EQ(group.frame().origin, (pf::Point{133, 200}));
    EXPECT_EQ(manager->tabDisplayMode(), 0);
    EXPECT_EQ(group.frame().size.width, 285);   // icons only at regular size
    EXPECT_EQ(group.heaps()[0]->selectedPalette()->paletteIdentification(), "table");
    EXPECT_EQ(group.heaps()[1]->selectedPalette()->paletteIdentification(), "statistics");
    manager->togglePalettes();
    EXPECT_TRUE(group.isVisible());
}

TEST_F(PaletteManagerTest, ANewScreenConfigurationTakesTheLastLayoutFittedAndStoresItUnderItsOwnKey)
{
    QString firstKey;
    {
        auto manager = launch();
        // The key is derived from the screens, so it is taken before they change and used
        // afterwards to look for the first layout.
        firstKey = manager->currentScreenConfigurationKey();
        manager->paletteHeapGroups().front()->setFrameOrigin({1800, 300});   // beyond the right edge of a smaller screen
        manager->saveCurrentConfiguration();
    }
    screens_ = {screenOfSize(1600, 1000), screenOfSize(1920, 1080)};
    // Places the second screen directly to the right of the first, as on a real desktop. Both
    // rectangles have to move, or the visible part would lie outside its own screen.
    screens_[1].frame.origin.x = screens_[1].visibleFrame.origin.x = 1600;
    auto manager = launch();
    // Beyond the right and the top of the new main screen (976 points high).
    EXPECT_EQ(manager->paletteHeapGroups().front()->frame().origin, (pf::Point{1600 - 318, 976 - 752}));
    manager->saveCurrentConfiguration();
    const pf::Ref<pf::Dictionary> stored = defaults_->dictionaryForKey(VXPaletteConfigurationsKey);
    ASSERT_TRUE(stored);
    // The first screen's layout has to survive the second save. Going back to the old screens
    // would otherwise lose the arrangement made for them.
    EXPECT_TRUE(stored->objectForKey(firstKey));
    EXPECT_TRUE(stored->objectForKey(manager->currentScreenConfigurationKey()));
    // The last-used entry names the key saved most recently; a launch with unknown screens takes
    // its starting layout from there.
    EXPECT_EQ(pf::stringValue(stored->objectForKey(VXLastUsedConfigurationKey)), manager->currentScreenConfigurationKey());
}

TEST_F(PaletteManagerTest, StoredWindowsAreMovedOntoATallScreenTheLeftEdgeWinning)
{
    auto manager = launch();
    const pf::Rect visible = screens_.front().visibleFrame;
    // Builds the smallest layout the conversion accepts here: one window with a rectangle in text
    // form and one heap without palettes. The rectangle is the only thing that differs between
    // cases.
    auto stored = [&](const QString& rect) {
        auto heap = pf::Dictionary::withStringKeys({{"VXTPalettesConfigurationHeapPalettesArray", pf::Array::create()}});
        auto group = pf::Dictionary::withStringKeys({{"VXTPalettesConfigurationHeapGroupRect", pf::str(rect)},
                                                     {"VXTPalettesConfigurationHeapGroupHeapsArray", pf::Array::withObjects({heap})}});
        return pf::Dictionary::withStringKeys({{"VXTPConfigurationHeapGroupsArray", pf::Array::withObjects({group})}});
    };
    const struct {
        const char* rect;
        pf::Rect fitted;
    } cases[] = {
        {"{{1800, 100}, {318, 752}}", pf::makeRect(1920 - 318, 100, 318, 752)},   // beyond the right edge
        {"{{-50, 900}, {318, 752}}", pf::makeRect(0, 1056 - 752, 318, 752)},      // beyond the left and top
        {"{{100, 100}, {2000, 300}}", pf::makeRect(0, 100, 2000, 300)},          // wider than the screen
        {"{{10, 20}, {318, 752}}", pf::makeRect(10, 20, 318, 752)},              // inside: left alone
        {"not a rectangle", pf::makeRect(0, 0, 0, 0)},
    };
    for (const auto& entry : cases) {
        // The reference has to stay in scope through the loop body, because groups and group are
        // plain pointers into this dictionary.
        const pf::Ref<pf::Dictionary> fitted = manager->convertConfigurationToMainScreen(stored(entry.rect).get());
        const auto* groups = dynamic_cast<const pf::Array*>(fitted->objectForKey("VXTPConfigurationHeapGroupsArray"));
        ASSERT_TRUE(groups);
        const auto* group = dynamic_cast<const pf::Dictionary*>(groups->firstObject());
        // Rectangles are stored as text, so the expected one goes through the same formatter
        // before the two are compared.
        EXPECT_EQ(pf::stringValue(group->objectForKey("VXTPalettesConfigurationHeapGroupRect")), pf::stringFromRect(entry.fitted))
            << entry.rect;
    }
    EXPECT_TRUE(visible.size.height > 800);
}

TEST_F(PaletteManagerTest, AStoredLayoutMissingAPaletteGivesWayToTheDefaultAndUnknownNamesAreSkipped)
{
    auto manager = launch();
    const QString key = manager->currentScreenConfigurationKey();
    // A layout naming a palette this build lacks and selecting it: applied
    // directly, the unknown name is skipped and the first palette selected.
    QStringList withUnknown = palettes_.defaultPaletteGroups()[0];
    withUnknown.prepend("retired");
    // One selected name for each heap, in heap order. The first cannot be resolved, which forces
    // the fallback to the heap's first remaining palette.
    const QStringList selection{"retired", "statistics"};
    std::vector<QStringList> groups{withUnknown, palettes_.defaultPaletteGroups()[1]};
    manager->setPaletteConfigurationDictionary(manager->configurationFromPaletteGroups(groups, &selection, 2, 1).get());
    const VXTPaletteHeap& top = *manager->paletteHeapGroups().front()->heaps()[0];
    EXPECT_EQ(idsOf(top), palettes_.defaultPaletteGroups()[0]);
    EXPECT_EQ(top.selectedPalette()->paletteIdentification(), "character");
    // Stored for this screen without the second heap: not valid, so the next
    // run starts from the default arrangement.
    manager->storePaletteConfiguration(manager->configurationFromPaletteGroups({withUnknown}, nullptr, 1, 0).get(), key);
    auto next = launch();
    EXPECT_EQ(next->paletteHeapGroups().front()->heaps().size(), 2u);
    EXPECT_EQ(next->tabDisplayMode(), 2);
}

TEST_F(PaletteManagerTest, SavingWithNoWindowsStoresNothing)
{
    // Wired by hand because launch() would load a layout and create windows. Without windows, a
    // save must not write an empty layout that a later run could pick up.
    VXTPaletteManager manager;
    manager.setDelegate(&palettes_);
    manager.setUserDefaults(defaults_.get());
    manager.setScreens([this] { return screens_; });
    manager.saveCurrentConfiguration();
    EXPECT_FALSE(defaults_->objectForKey(VXPaletteConfigurationsKey));
}

TEST_F(PaletteManagerTest, ToggleHidesTheVisibleWindowsAndShowsExactlyThoseAgain)
{
    auto manager = launch();
    std::vector<QStringList> three{{"character", "paragraph"}, {"list", "section", "page", "table"},
                                   {"autotitle", "bibliography", "reference", "marker", "statistics"}};
    auto configuration = pf::MutableDictionary::create();
    auto groups = pf::MutableArray::create();
    for (const QStringList& heap : three) {
        // configurationFromPaletteGroups stacks all the groups it gets as heaps of a single
        // window. Three separate windows therefore take three calls, with the one window of each
        // result collected into a common array.
        const pf::Ref<pf::Dictionary> one = manager->configurationFromPaletteGroups({heap}, nullptr, 2, 1);
        groups->addObject(dynamic_cast<const pf::Array*>(one->objectForKey("VXTPConfigurationHeapGroupsArray"))->firstObject());
    }
    configuration->setObjectForKey(groups, "VXTPConfigurationHeapGroupsArray");
    manager->setPaletteConfigurationDictionary(configuration.get());
    // A reference to the manager's own list, so the checks below see the windows' current state.
    const auto& windows = manager->paletteHeapGroups();
    ASSERT_EQ(windows.size(), 3u);
    windows[2]->setVisible(false);   // closed by the person

    manager->togglePalettes();
    EXPECT_TRUE(manager->visibleGroups().empty());
    // A window is remembered by the name of the first palette in its first heap. The third window
    // is missing because it was already closed when the toggle ran.
    EXPECT_EQ(manager->toggledGroupIDs(), (QStringList{"character", "list"}));
    manager->togglePalettes();
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[1]->isVisible());
    EXPECT_FALSE(windows[2]->isVisible());

    // Nothing remembered and nothing visible: every window shows.
    windows[0]->setVisible(false);
    windows[1]->setVisible(false);
    manager->togglePalettes();
    EXPECT_EQ(manager->visibleGroups().size(), 3u);

    // Hidden by the application: toggling and revealing are refused, and
    // showing again brings back exactly the windows that were visible.
    windows[1]->setVisible(false);
    manager->setPalettesHidden(true);
    EXPECT_TRUE(manager->visibleGroups().empty());
    manager->togglePalettes();
    // "list" sits in the window that was just closed. That window is still hidden after the
    // palettes return, so the request is dropped and not merely postponed.
    manager->revealPalette(palettes_.paletteWithID("list"));
    EXPECT_TRUE(manager->visibleGroups().empty());
    manager->setPalettesHidden(false);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[1]->isVisible());
    EXPECT_TRUE(windows[2]->isVisible());
}

TEST_F(PaletteManagerTest, RevealShowsThePalettesWindowWithItsTabSelected)
{
    auto manager = launch();
    manager->togglePalettes();
    manager->revealPalette(palettes_.paletteWithID("page"));
    EXPECT_TRUE(manager->paletteHeapGroups().front()->isVisible());
    EXPECT_EQ(manager->heapForPalette(palettes_.paletteWithID("page"))->selectedPalette()->paletteIdentification(), "page");
    // Unknown to the delegate and to all heaps, so the lookup finds no heap and the call has to
    // return without touching a window.
    TestPalette stranger("stranger");
    manager->revealPalette(&stranger);   // logged, nothing else
    EXPECT_EQ(manager->heapForPalette(&stranger), nullptr);
}

TEST_F(PaletteManagerTest, EnablingReachesEveryPaletteAndAnUnchangedTabModePostsNothing)
{
    auto manager = launch();
    manager->setPalettesEnabled(false);
    for (const auto& palette : palettes_.palettes)
        EXPECT_FALSE(palette->enabled) << palette->paletteIdentification().toStdString();
    int posted = 0;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXTPaletteDidChangeTabDisplayModeOrSize, manager.get(), [&posted](const pf::Notification&) { ++posted; });
    // Both values equal the current ones. Posting for them would make observers lay out their tabs
    // again for nothing.
    manager->setTabDisplayMode(2);
    manager->setTabDisplaySize(1);
    EXPECT_EQ(posted, 0);
    manager->setTabDisplaySize(0);
    EXPECT_EQ(posted, 1);
    // The smaller size leaves the window at 318 points in this mode; the narrower 285 seen after a
    // restart came from mode 0.
    EXPECT_EQ(manager->paletteHeapGroups().front()->frame().size.width, 318);
    // The centre is shared by the whole process and the observer writes to a local variable, so it
    // has to be removed before that variable goes out of scope.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(PaletteManagerTest, ADraggedWindowSnapsWithinTenPoints)
{
    auto manager = launch();
    std::vector<QStringList> two{{"character"}, {"paragraph"}};
    auto configuration = pf::MutableDictionary::create();
    auto groups = pf::MutableArray::create();
    for (const QStringList& heap : two) {
        const pf::Ref<pf::Dictionary> one = manager->configurationFromPaletteGroups({heap}, nullptr, 2, 1);
        groups->addObject(dynamic_cast<const pf::Array*>(one->objectForKey("VXTPConfigurationHeapGroupsArray"))->firstObject());
    }
    configuration->setObjectForKey(groups, "VXTPConfigurationHeapGroupsArray");
    manager->setPaletteConfigurationDictionary(configuration.get());
    VXTPaletteHeapGroup* still = manager->paletteHeapGroups()[0].get();
    VXTPaletteHeapGroup* moving = manager->paletteHeapGroups()[1].get();
    still->setFrameOrigin({500, 500});
    const double height = moving->frame().size.height;
    // The dragged rectangle's top left corner is at (506, 508), 6 right of and 8 above the other
    // window's bottom left. That is a straight distance of exactly 10, so the limit itself still
    // snaps.
    EXPECT_EQ(manager->paletteHeapGroupToSnapFrameTo(pf::makeRect(506, 500 - height + 8, 318, height), moving), still);
    EXPECT_EQ(manager->paletteHeapGroupToSnapFrameTo(pf::makeRect(510.5, 500 - height, 318, height), moving), nullptr);
    still->setVisible(false);
    // A perfect match in position, yet a hidden window is no target: the person would see the
    // window jump to nothing.
    EXPECT_EQ(manager->paletteHeapGroupToSnapFrameTo(pf::makeRect(500, 500 - height, 318, height), moving), nullptr);
}

} // namespace

namespace {

// Gives full screen an area smaller than the 1920 x 1080 screen, so the column's position shows
// which of the two was used.
class OwnerView : public VXTPaletteFullScreenOwnerView {
public:
    pf::Rect paletteAreaOnScreen() const override { return pf::makeRect(0, 0, 1500, 900); }
};

TEST_F(PaletteManagerTest, FullScreenKeepsAColumnOfItsOwnAndLeavingGivesTheNormalLayoutBack)
{
    auto manager = launch();
    manager->paletteHeapGroups().front()->setFrameOrigin({100, 200});
    EXPECT_TRUE(manager->palettesVisibleInFullScreen());
    EXPECT_EQ(manager->fullScreenHeapGroupWidth(), 318);

    // Without an owner: the main screen's frame, below the toolbar.
    manager->enterFullscreenForOwnerView(nullptr, true);
    VXTPaletteHeapGroup* column = manager->fullScreenHeapGroup();
    ASSERT_TRUE(column);
    EXPECT_EQ(column->frame().origin, (pf::Point{1920 - (4 + 318), 1080 - (67 + 4 + 752)}));
    manager->adjustToFullScreenToolbar(false);
    EXPECT_EQ(column->frame().origin, (pf::Point{1920 - (4 + 318), 1080 - (4 + 752)}));
    manager->togglePalettes();   // the column alone
    EXPECT_FALSE(column->isVisible());

    // A second full-screen window: no new layout, only its area.
    OwnerView owner;
    // Passes true for the toolbar again, but no 67 is taken off: in the owner's area the column
    // sits 4 points below the top, at 900 - 756 = 144.
    manager->enterFullscreenForOwnerView(&owner, true);
    EXPECT_EQ(manager->fullScreenHeapGroup(), column);
    EXPECT_FALSE(column->isVisible());
    EXPECT_EQ(column->frame().origin, (pf::Point{1500 - (4 + 318), 900 - (4 + 752)}));

    manager->exitFullScreenMode();
    EXPECT_EQ(manager->fullScreenHeapGroup(), nullptr);
    EXPECT_EQ(manager->paletteHeapGroups().front()->frame().origin, (pf::Point{100, 200}));
    // The toggle in full screen hid the column alone, so the normal window returns visible
    // although the column was left hidden.
    EXPECT_TRUE(manager->paletteHeapGroups().front()->isVisible());
    // The column's own layout was kept: hidden, as it was left.
    EXPECT_FALSE(manager->palettesVisibleInFullScreen());
}

TEST_F(PaletteManagerTest, RevealingInFullScreenMovesThePaletteIntoTheColumnsLessFilledHeap)
{
    auto manager = launch();
    manager->enterFullscreenForOwnerView(nullptr, false);
    auto configuration = pf::MutableDictionary::create();
    auto groups = pf::MutableArray::create();
    for (const std::vector<QStringList>& heaps :
         {std::vector<QStringList>{{"character", "paragraph", "list"}, {"section"}},
          std::vector<QStringList>{{"page", "table", "autotitle", "bibliography", "reference", "marker", "statistics"}}}) {
        const pf::Ref<pf::Dictionary> one = manager->configurationFromPaletteGroups(heaps, nullptr, 2, 1);
        groups->addObject(dynamic_cast<const pf::Array*>(one->objectForKey("VXTPConfigurationHeapGroupsArray"))->firstObject());
    }
    configuration->setObjectForKey(groups, "VXTPConfigurationHeapGroupsArray");
    // Applied while full screen is on, the first window of the layout becomes the column and the
    // second stays an ordinary window, which the assertion below confirms.
    manager->setPaletteConfigurationDictionary(configuration.get());
    VXTPaletteHeapGroup* column = manager->fullScreenHeapGroup();
    ASSERT_EQ(column, manager->paletteHeapGroups()[0].get());

    manager->revealPalette(palettes_.paletteWithID("page"));
    // The column's heaps hold three palettes and one, so "page" goes to the second and is added at
    // its end. It leaves the other window, because a palette sits in one heap at a time.
    EXPECT_EQ(idsOf(*column->heaps()[1]), (QStringList{"section", "page"}));
    EXPECT_EQ(column->heaps()[1]->selectedPalette()->paletteIdentification(), "page");
    EXPECT_FALSE(manager->paletteHeapGroups()[1]->heaps()[0]->containsPalette(palettes_.paletteWithID("page")));
    EXPECT_TRUE(column->isVisible());
}

} // namespace
