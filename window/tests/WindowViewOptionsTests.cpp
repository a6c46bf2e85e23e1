// The window's toolbar, margin rulers and bottom bar as the person switches
// them: each command flips its bit in the options of the window's mode and
// the window follows; full screen keeps a set of its own; two stacked panes
// share the upper pane's ruler; the options are saved with the document.

#include "window/tests/DocumentTestSupport.h"
#include "window/controls/VXMarginRulerView.h"
#include "window/tests/PaneWindowFixture.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXViewOptions.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/buttons/VXToolbarItem.h"
#include "controls/buttons/VXToolbarItemContentView.h"
#include "window/aspect/VXDocumentAspect.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "pf/UserDefaults.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/controls/VXParagraphToolbarController.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;
using State = VXDocumentCommandValidation::State;

// The sum of the three bits, which SetUp stores as the normal set, so each test starts with every
// bar on. Taking one mask away, as in kAllBars & ~VXWindowViewRuler, leaves the toolbar and the
// bottom bar.
constexpr uint32_t kAllBars = VXWindowViewToolbar | VXWindowViewRuler | VXWindowViewBottomBar;

// Looks a command up by its action string, comparing the characters and not the pointers, so a
// test can pass its own literal.
const VXDocumentViewOptionCommand& windowCommand(const char* action)
{
    for (const VXDocumentViewOptionCommand& command : VXTarsinDocument::documentViewOptionCommands())
        if (QLatin1String(command.action) == QLatin1String(action))
            return command;
    // ADD_FAILURE marks the test as failed but goes on, and a fatal assertion can't be used in a
    // function that returns a value. The first command is handed back so that the caller still has
    // a valid reference, which needs the list to be non-empty.
    ADD_FAILURE() << "no command " << action;
    return VXTarsinDocument::documentViewOptionCommands().front();
}

// Gives each test a sample document in a window of its own. The helpers dereference document_ and
// fixture_ unchecked, so they may be called only once SetUp has made both; a fatal failure in
// SetUp keeps the test body from running.
class WindowViewOptions : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document_ = open(doctest::samplePath());
        ASSERT_TRUE(document_);
        // Stored before the fixture makes the window, so the window starts from all three bars
        // whatever the sample document holds.
        model()->setWindowViewOptionsFullScreen(kAllBars, false);
        fixture_ = std::make_unique<PaneWindowFixture>(document_);
        uitest::settle();
        ASSERT_FALSE(window().documentToolbar()->items().empty());
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early, and then fixture_ can still be null. A test
        // that ended in full screen is brought back to the normal mode before its window goes.
        if (fixture_ && window().inFullScreenMode())
            window().switchToFullScreen();
        // The window goes first, while document_ still holds the document it was made from.
        fixture_.reset();
    }

    VXTarsinDocumentWindow& window() { return fixture_->window(); }
    VXTarsinDocumentModel* model() { return document_->documentModel(); }
    VXDocumentAspect& pane(size_t index) { return fixture_->pane(index); }
    // Runs the command through the document, then settles, so that the caller reads the window
    // after it has followed.
    void perform(const char* action)
    {
        document_->performViewOptionCommand(windowCommand(action));
        uitest::settle();
    }
    // The state comes from the document's validation and not from the window, so a test can hold
    // the two against each other.
    State stateOf(const char* action) { return document_->validateDocumentCommand(QString::fromLatin1(action)).state; }
    // What the window shows, as the three bits.
    uint32_t shown()
    {
        // Each bar gives its bit or 0: with only the ruler hidden the result is
        // VXWindowViewToolbar | VXWindowViewBottomBar. The ruler is read from pane 0 alone, so
        // tests with two panes ask pane 1 separately.
        return (window().toolbarShown() ? VXWindowViewToolbar : 0) | (pane(0).rulerVisible() ? VXWindowViewRuler : 0)
               | (window().documentSplit()->bottomBarVisible() ? VXWindowViewBottomBar : 0);
    }
    // Mode 1 stacks the panes and mode 2 puts them side by side. The assertion leaves only this
    // helper when it fails; the calling test runs on.
    void splitInto(int32_t mode)
    {
        window().setSplitViewMode(mode);
        uitest::settle();
        ASSERT_EQ(window().allAspects().size(), 2u);
    }

    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(WindowViewOptions, EachCommandFlipsItsBitOfTheNormalSetAndTheWindowFollows)
{
    // The full-screen set is emptied first, so that a bit leaking into it from the normal set
    // shows at the end.
    model()->setWindowViewOptionsFullScreen(0, true);
    const struct {
        const char* action;
        uint32_t mask;
    } commands[] = {{"tarsinShowToolbar:", VXWindowViewToolbar},
                    {"showParagraphRuler:", VXWindowViewRuler},
                    {"showBottomBar:", VXWindowViewBottomBar}};
    ASSERT_EQ(shown(), kAllBars);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.action);
        EXPECT_EQ(stateOf(command.action), State::On);
        perform(command.action);
        // For showBottomBar: this expects VXWindowViewToolbar | VXWindowViewRuler: one bit gone,
        // the other two untouched.
        EXPECT_EQ(model()->windowViewOptionsWithFullScreen(false), kAllBars & ~command.mask);
        EXPECT_EQ(shown(), kAllBars & ~command.mask);
        EXPECT_EQ(stateOf(command.action), State::Off);
        // In normal mode the split shows no toolbar in any of the passes; the one that shown()
        // counts is the window's own.
        EXPECT_FALSE(window().documentSplit()->toolbarVisible());
        // The second run proves that the command flips its bit and doesn't just clear it, and
        // brings back kAllBars for the next pass.
        perform(command.action);
        EXPECT_EQ(model()->windowViewOptionsWithFullScreen(false), kAllBars);
        EXPECT_EQ(shown(), kAllBars);
    }
    // A command that copied the normal set across would leave kAllBars here.
    EXPECT_EQ(model()->windowViewOptionsWithFullScreen(true), 0u);
}

TEST_F(WindowViewOptions, FullScreenShowsItsOwnSetAndTheCommandsChangeOnlyThatSet)
{
    // Differs from the normal set, so the bars seen after the switch tell which set is in use.
    model()->setWindowViewOptionsFullScreen(VXWindowViewRuler, true);
    window().switchToFullScreen();
    uitest::settle();
    ASSERT_TRUE(window().inFullScreenMode());
    EXPECT_TRUE(window().documentSplit()->fullScreen());
    EXPECT_EQ(shown(), VXWindowViewRuler);
    EXPECT_EQ(stateOf("tarsinShowToolbar:"), State::Off);
    EXPECT_EQ(stateOf("showParagraphRuler:"), State::On);

    perform("tarsinShowToolbar:");
    perform("showParagraphRuler:");
    // From the ruler alone, the first command adds the toolbar's bit and the second takes the
    // ruler's away, which leaves the toolbar alone.
    EXPECT_EQ(model()->windowViewOptionsWithFullScreen(true), VXWindowViewToolbar);
    EXPECT_EQ(model()->windowViewOptionsWithFullScreen(false), kAllBars);
    EXPECT_EQ(shown(), VXWindowViewToolbar);

    window().switchToFullScreen();
    uitest::settle();
    ASSERT_FALSE(window().inFullScreenMode());
    EXPECT_FALSE(window().documentSplit()->fullScreen());
    // The ruler was switched off in full screen, yet it is back here, since the normal set never
    // lost its bit.
    EXPECT_EQ(shown(), kAllBars);
    EXPECT_EQ(stateOf("showParagraphRuler:"), State::On);
}

TEST_F(WindowViewOptions, StackedPanesShowOnlyTheUpperRulerAndSideBySideOnlyTheCurrentRulerIsFocused)
{
    splitInto(1);
    EXPECT_TRUE(pane(0).rulerVisible());
    EXPECT_FALSE(pane(1).rulerVisible());
    // Hidden and shown again: still the upper pane's alone.
    perform("showParagraphRuler:");
    EXPECT_FALSE(pane(0).rulerVisible());
    EXPECT_FALSE(pane(1).rulerVisible());
    perform("showParagraphRuler:");
    EXPECT_TRUE(pane(0).rulerVisible());
    EXPECT_FALSE(pane(1).rulerVisible());
    // Pane 0's ruler stands for both panes while they are stacked.
    EXPECT_TRUE(pane(0).marginRuler()->isFocused());

    splitInto(2);
    EXPECT_TRUE(pane(0).rulerVisible());
    EXPECT_TRUE(pane(1).rulerVisible());
    // Pane 1 comes first, so the focus has to move there and back. The loop ends on pane 0, which
    // matters for the last check of this test.
    for (size_t current : {size_t(1), size_t(0)}) {
        pane(current).focus();
        uitest::settle();
        // Makes sure that the pane took the focus, so a failure below points to the rulers.
        ASSERT_EQ(window().currentAspect(), &pane(current));
        EXPECT_EQ(pane(0).marginRuler()->isFocused(), current == 0) << current;
        EXPECT_EQ(pane(1).marginRuler()->isFocused(), current == 1) << current;
    }

    // Stacked again: one ruler, and every ruler focused.
    splitInto(1);
    EXPECT_TRUE(pane(0).rulerVisible());
    EXPECT_FALSE(pane(1).rulerVisible());
    EXPECT_TRUE(pane(0).marginRuler()->isFocused());
    // Pane 0 was the last to be focused and pane 1's ruler is hidden, yet that ruler counts as
    // focused: when stacked, this no longer follows the current pane.
    EXPECT_TRUE(pane(1).marginRuler()->isFocused());
}

TEST_F(WindowViewOptions, TheSavedPackageKeepsBothSets)
{
    // The two sets are given different values, toolbar and ruler against toolbar alone, so a save
    // that mixed them up would show.
    perform("showBottomBar:");
    model()->setWindowViewOptionsFullScreen(VXWindowViewToolbar, true);
    const QString at = path(QStringLiteral("Bars.tarsin"));
    ASSERT_TRUE(document_->saveToURLOfTypeForSaveOperationError(at, VXTarsinZippedDocumentDocumentType,
                                                                VXTarsinDocument::kSaveToOperation, nullptr));
    // Opened from the saved file as a second document, so the options read below come from the
    // package and not from the model in memory.
    pf::Ref<VXTarsinDocument> again = open(at);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->documentModel()->windowViewOptionsWithFullScreen(false), VXWindowViewToolbar | VXWindowViewRuler);
    EXPECT_EQ(again->documentModel()->windowViewOptionsWithFullScreen(true), VXWindowViewToolbar);
    again->close();
}

// The person's choice of toolbar items as the settings keep it: names the
// window does not know, and repeated ones, are dropped; a choice of none it
// knows is the default set; choosing the defaults forgets the choice.
TEST_F(WindowViewOptions, TheToolbarShowsTheStoredChoiceOfKnownItemsElseTheDefaults)
{
    const QString key = QStringLiteral("TarsinDocumentToolbarItems");
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // The program gives the pull-down items their menus.
    window().setToolbarItemMenuMaker([](const QString& identifier) { return std::make_unique<pf::ui::Menu>(identifier); });
    // Keeps the order of the items, so the comparisons below check their order as well as their
    // names.
    const auto shownItems = [this] {
        QStringList ids;
        for (const auto& item : window().documentToolbar()->items())
            ids.append(item->identifier());
        return ids;
    };
    // In the first case the unknown name and the second "date" fall out and the rest keep their
    // order. In the second nothing known remains, so the defaults are shown.
    const struct {
        const char* stored;
        QStringList shown;
    } cases[] = {
        {"date no-such-item bookmark date direction", {"date", "bookmark", "direction"}},
        {"no-such-item  ", VXTarsinDocumentWindow::toolbarDefaultItemIdentifiers()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored);
        defaults->setStringForKey(QString::fromLatin1(entry.stored), key);
        // The string was written straight to the settings, so the window is handed the choice read
        // back from them.
        window().setToolbarItemIdentifiers(VXTarsinDocumentWindow::toolbarItemIdentifiers());
        EXPECT_EQ(shownItems(), entry.shown);
    }
    // Setting a choice also stores it, as the names joined by one space, the same form the cases
    // above are written in.
    window().setToolbarItemIdentifiers({QStringLiteral("find"), QStringLiteral("alignment")});
    EXPECT_EQ(defaults->stringForKey(key), QStringLiteral("find alignment"));
    EXPECT_EQ(shownItems(), (QStringList{QStringLiteral("find"), QStringLiteral("alignment")}));
    // The paragraph's button follows the pane again once made anew.
    ASSERT_TRUE(window().paragraphToolbarController());
    // The new choice holds "alignment" but not "direction", so the controller has a button for the
    // first and null for the second.
    EXPECT_TRUE(window().paragraphToolbarController()->alignmentButton());
    EXPECT_FALSE(window().paragraphToolbarController()->directionButton());
    window().setToolbarItemIdentifiers(VXTarsinDocumentWindow::toolbarDefaultItemIdentifiers());
    // Null means that no value is stored; a stored empty string would not be null.
    EXPECT_TRUE(defaults->stringForKey(key).isNull());
    EXPECT_EQ(shownItems(), VXTarsinDocumentWindow::toolbarDefaultItemIdentifiers());
}

// The display mode stored for the next start: an unknown value shows the
// pictures; each mode gives the image items its width (a label is wider
// than the picture beside which it stands); pictures only forget the choice.
TEST_F(WindowViewOptions, TheToolbarsDisplayModeIsStoredAndAnUnknownOneShowsThePictures)
{
    const QString key = QStringLiteral("TarsinDocumentToolbarDisplayMode");
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    window().setToolbarItemMenuMaker([](const QString& identifier) { return std::make_unique<pf::ui::Menu>(identifier); });
    // Fetches the item anew on each call, as a change of mode may replace it. A missing item or
    // view gives 0, which the checks on the width then catch.
    const auto tableWidth = [this] {
        VXToolbarItem* item = window().documentToolbar()->toolbarItemWithIdentifier(QStringLiteral("insert-table"));
        return item && item->view() ? item->view()->frame().size.width : 0.0;
    };
    defaults->setStringForKey(QStringLiteral("pictures-please"), key);
    EXPECT_EQ(VXTarsinDocumentWindow::toolbarDisplayMode(), VXToolbarDisplayMode::IconOnly);
    window().setToolbarDisplayMode(VXToolbarDisplayMode::IconOnly);
    // The unknown string was still stored, although it already read as IconOnly; setting that mode
    // is what removes it.
    EXPECT_TRUE(defaults->stringForKey(key).isNull());
    const double picture = tableWidth();
    EXPECT_EQ(picture, 24);
    window().setToolbarDisplayMode(VXToolbarDisplayMode::TextOnly);
    EXPECT_EQ(defaults->stringForKey(key), QStringLiteral("text"));
    const double label = tableWidth();
    EXPECT_GT(label, 0);
    window().setToolbarDisplayMode(VXToolbarDisplayMode::IconAndText);
    EXPECT_EQ(defaults->stringForKey(key), QStringLiteral("icon-and-text"));
    // Picture and label stand side by side, so the item must be wider than the wider of the two
    // alone.
    EXPECT_GT(tableWidth(), std::max(picture, label));
    window().setToolbarDisplayMode(VXToolbarDisplayMode::IconOnly);
    EXPECT_TRUE(defaults->stringForKey(key).isNull());
    // The exact first width returns, so nothing of the wider modes stays behind.
    EXPECT_EQ(tableWidth(), picture);
}

} // namespace
