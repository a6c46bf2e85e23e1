// The find strip over a recording document: its two modes and the user
// default behind them, the option bits its controls set, what each command
// asks of the document and the status it shows, the recent searches it
// records, the find pasteboard between two strips, the keys of its fields,
// and saving and loading stored find actions through the panels.

#include "find-ui/strip/VXFindStripController.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "find-ui/sets/VXLoadFindActionPanel.h"
#include "find-ui/sets/VXSaveFindActionPanel.h"
#include "find-ui/strip/VXFindStripOptionsPopup.h"
#include "find-ui/strip/VXMatchLocationPopup.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/images/VXControlImage.h"
#include "controls/views/VXLabelView.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Events.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"

#include <QTemporaryDir>

#include <cairo.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Plays the document behind the strip. Commands land in the logs and counters, and the answers
// come from found, replaced, replacements and replaceAllStopped, which a test sets before it
// issues a command. Left alone, a search finds and a replace succeeds, while a replace all reports
// zero replacements.
struct RecordingOwner : VXFindStripControllerOwner {
    // The pattern is kept as plain text, so an entry stays readable after the group passed by
    // reference is gone. The budget is kept too, because going on after a stop differs from a
    // fresh find only there.
    struct Search {
        QString pattern;
        VXMatchOptions options;
        VXMatchLocation location;
        bool backwards;
        VXRegexWorkBudget budget;
    };
    VXFindAnswer found = VXFindAnswer::Found;
    bool replaced = true;
    uint64_t replacements = 0;
    bool replaceAllStopped = false;
    std::vector<Search> searches;
    std::vector<QString> replacedWith;
    std::vector<QString> replacedAll;
    int closed = 0;
    int passed = 0;
    QString selection;

    // The strips here run with neither a style set nor a style environment, so a strip has to cope
    // with null from both.
    VXStyleSet* styleSet() override { return nullptr; }
    VXFindAnswer findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        const VXRegexGroup& regex, const pf::Dictionary*, VXMatchOptions options, VXMatchLocation location,
        bool backwards, VXRegexWorkBudget budget) override
    {
        // Logged in call order, before the answer is given. The attributes dictionary is not
        // logged, so these entries cannot show whether a search carried formatting.
        searches.push_back({regex.plainTextRepresentation(true), options, location, backwards, budget});
        return found;
    }
    bool replaceWithRegexAttributes(const VXRegexGroup& regex, const pf::Dictionary*) override
    {
        replacedWith.push_back(regex.plainTextRepresentation(true));
        return replaced;
    }
    VXDocumentReplaceAllResult replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributesProgressNotifier(
        const VXRegexGroup& findRegex, const pf::Dictionary*, VXMatchOptions, VXMatchLocation,
        const VXRegexGroup& replaceRegex, const pf::Dictionary*, VXOperationProgressNotifier*) override
    {
        // Both sides go into one string around an arrow: an empty replacement for "a" is logged as
        // "a→", with nothing after the arrow.
        replacedAll.push_back(findRegex.plainTextRepresentation(true) + QStringLiteral("→") +
                              replaceRegex.plainTextRepresentation(true));
        VXDocumentReplaceAllResult result;
        // The count is filled in whether or not the run stopped, so a stopped run can still
        // report, say, 5 replacements.
        result.replacements = replacements;
        if (replaceAllStopped)
            result.status = VXRegexSearchResult::Stopped;
        return result;
    }
    VXStyleEnvironment* styleEnvironment() override { return nullptr; }
    void findStripDidClose(VXFindStripController&) override { ++closed; }
    void findStripWantsToPassFocus(VXFindStripController&) override { ++passed; }
    QString selectionAsStringForFindStripController(VXFindStripController&) override { return selection; }
};

struct RecordingContainer : VXFindStripContainer {
    // Heights the strip announces, in order. The strip's first mode must leave this empty; each
    // entry stands for a later switch.
    std::vector<double> heights;
    int closes = 0;
    void findStripWillChangeHeight(VXFindStripController&, double height) override { heights.push_back(height); }
    void findStripWantsToClose(VXFindStripController&, bool) override { ++closes; }
};

// A filter that asks for one character attribute.
pf::Ref<pf::MutableDictionary> formatted()
{
    // Works on a mutable copy, so the shared starting dictionary of null attributes is left as it
    // was. One real value among the nulls is enough for hasNonNullCharacterAttributes to answer
    // true.
    auto attributes = nullCharacterAttributesDictionary(true)->mutableCopy();
    attributes->setObjectForKey(pf::str("he"), QStringLiteral("language"));
    return attributes;
}

pf::ui::KeyEvent key(pf::ui::Key k)
{
    // Only the key is set; the rest of the event keeps its default values.
    pf::ui::KeyEvent event;
    event.key = k;
    return event;
}

// Gives each test its own data directory, managers, find pasteboard and recording document. The
// strips keep pointers to these members, so a strip must not outlive the fixture; the tests hold
// theirs as locals, which are gone before TearDown runs.
class FindStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinDocumentFormat::registerShared();
        // The mode is stored in the user defaults, which outlast a single test. Without this
        // removal a test that switched modes would decide how the next one's strip opens.
        pf::UserDefaults::standard()->removeObjectForKey(VXFindStripExpandedDefaultKey);
        pf::ui::Pasteboard::setFind(&findBoard_);
    }
    void TearDown() override
    {
        // The pasteboard in place is a member of this fixture. It has to be taken out before the
        // fixture is destroyed, or the shared pointer would be left dangling.
        pf::ui::Pasteboard::setFind(nullptr);
        pf::UserDefaults::standard()->removeObjectForKey(VXFindStripExpandedDefaultKey);
    }

    std::unique_ptr<VXFindStripController> makeStrip()
    {
        auto strip = std::make_unique<VXFindStripController>(&owner_, &container_, actions_.get(), sets_.get());
        // Beeps are counted instead of sounded. The callback captures the fixture, one more reason
        // for the strip to go first.
        strip->setBeep([this] { ++beeps_; });
        return strip;
    }
    // Lists the recorded searches as plain text in the manager's own order, which the tests expect
    // to be newest first. An identifier the manager cannot resolve is skipped, so a shorter list
    // than expected can mean a missing action.
    QStringList recentSearches()
    {
        QStringList found;
        for (const QString& identifier : actions_->recentFindActions())
            if (pf::Ref<VXFindAction> action = actions_->recentFindActionWithID(identifier))
                found << action->findExpression()->plainTextRepresentation(true);
        return found;
    }

    // The order of these members matters, as they are built from top to bottom: the directory
    // exists before the environment variable names it, and the variable is set before the managers
    // are created. Destruction runs the other way, so the variable is restored after the managers
    // are gone.
    QTemporaryDir data_;
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path()};
    std::unique_ptr<VXFindActionManager> actions_ = std::make_unique<VXFindActionManager>();
    // Holds a plain pointer to the action manager, so it must be declared after it and be
    // destroyed before it.
    std::unique_ptr<VXFindSetManager> sets_ = std::make_unique<VXFindSetManager>(actions_.get());
    pf::ui::MemoryPasteboard findBoard_;
    RecordingOwner owner_;
    RecordingContainer container_;
    int beeps_ = 0;
};

TEST_F(FindStripTest, TheDefaultChoosesTheModeAndTheExpandButtonSwitchesAndStoresIt)
{
    // Unset, the default is the expanded strip.
    auto strip = makeStrip();
    EXPECT_EQ(strip->mode(), VXFindStripController::ModeExpanded);
    EXPECT_EQ(strip->view()->frame().size.height, VXFindStripController::kExpandedHeight);
    ASSERT_EQ(strip->view()->subviews().size(), 1u);
    EXPECT_EQ(strip->view()->subviews().front().get(), strip->expandedView());
    // The first mode is not a change of height the container hears of.
    EXPECT_TRUE(container_.heights.empty());

    strip->expandButton();
    EXPECT_EQ(strip->mode(), VXFindStripController::ModeNormal);
    EXPECT_EQ(strip->view()->subviews().front().get(), strip->normalView());
    // One switch gives exactly one announcement, carrying the height of the mode being entered.
    EXPECT_EQ(container_.heights, std::vector<double>{VXFindStripController::kNormalHeight});
    EXPECT_FALSE(pf::UserDefaults::standard()->boolForKey(VXFindStripExpandedDefaultKey));

    // A new strip follows the stored default; being asked to expand, it
    // expands whatever it is told.
    auto second = makeStrip();
    // This also proves that the first strip really stored its choice, since an unset default would
    // have opened the second one expanded.
    EXPECT_EQ(second->mode(), VXFindStripController::ModeNormal);
    second->setExpanded(false);
    EXPECT_EQ(second->mode(), VXFindStripController::ModeExpanded);
    // The first strip is still compact: the second strip's change of mode did not touch it. Its
    // button therefore expands it and stores true.
    strip->expandButton();
    EXPECT_TRUE(pf::UserDefaults::standard()->boolForKey(VXFindStripExpandedDefaultKey));
    // After two switches there is still one subview, so a switch has to take the old mode's view
    // out as well as put the new one in.
    EXPECT_EQ(strip->view()->subviews().size(), 1u);

    // The content view follows the host's width.
    strip->view()->setFrame(pf::makeRect(0, 0, 900, strip->view()->frame().size.height));
    EXPECT_EQ(strip->expandedView()->frame().size.width, 900);
}

TEST_F(FindStripTest, EveryFieldsRemoveFormattingButtonShowsAPictureInBothAppearances)
{
    auto strip = makeStrip();
    for (VXTarsinRegexField* field :
         {strip->normalFindField(), strip->expandedFindField(), strip->expandedReplaceField()}) {
        // Stops the test before a missing field or button is dereferenced below.
        ASSERT_TRUE(field && field->auxiliaryButton());
        const QString name = field->auxiliaryButton()->imageName();
        SCOPED_TRACE(name.toStdString());
        // The dark name is derived from the light one, so a picture missing for one appearance
        // shows up here under its own name.
        for (const QString& shown : {name, VXControlImage::darkImageNameForImageName(name)}) {
            auto image = VXControlImage::named(shown);
            ASSERT_TRUE(image) << "no picture named " << shown.toStdString();
            auto context = pf::GraphicsContext::createImage(16, 16);
            image->drawInRect(*context, pf::makeRect(0, 0, 16, 16));
            cairo_surface_t* surface = cairo_get_target(context->cairoContext());
            // Cairo may hold back drawing, so the surface has to be flushed before its memory is
            // read directly.
            cairo_surface_flush(surface);
            // Reads the image as one run of 32-bit pixels with alpha in the top byte. That works
            // without a stride because a row is 16 × 4 = 64 bytes, with no padding expected
            // between rows.
            const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
            int inked = 0;
            for (int i = 0; i < 16 * 16; ++i)
                inked += (pixels[i] >> 24) != 0;
            // Asks for more than 20 of the 256 pixels to be at least partly opaque. A picture that
            // loads but draws blank gets past the check above and fails here.
            EXPECT_GT(inked, 20) << shown.toStdString() << " draws almost nothing";
        }
    }
}

TEST_F(FindStripTest, EachControlSetsItsBitAndThePlusImageTellsOfSettingsTheCompactStripHides)
{
    auto strip = makeStrip();
    // A fresh strip already ignores case, so the first case below starts from that bit and not
    // from zero.
    EXPECT_EQ(strip->matchOptions(), VXMatchIgnoreCase);
    EXPECT_EQ(strip->matchLocation(), VXMatchLocationAll);

    // The cases run in order on one strip, so options is the whole state after the step, not the
    // bit just clicked. Whole words is switched on first and stays in each later row, while "case
    // off" removes the bit the strip started with. Inserting or moving a case changes what the
    // rows after it must expect.
    struct Case {
        const char* what;
        std::function<void(VXFindStripController&)> act;
        VXMatchOptions options;
        VXMatchLocation location;
        // True while a setting without a box on the compact strip is away from its default:
        // diacritics, from the top, or a location other than all. Whole words and ignore case have
        // boxes there, so they do not bring up the plus.
        bool plus;
    };
    auto click = [](VXCheckboxButton* box) { box->handleClick(); };
    const Case cases[] = {
        {"whole words", [&](VXFindStripController& s) { click(s.expandedWholeWordsCheckbox()); },
         VXMatchIgnoreCase | VXMatchWholeWords, VXMatchLocationAll, false},
        {"case off", [&](VXFindStripController& s) { click(s.expandedIgnoreCaseCheckbox()); }, VXMatchWholeWords,
         VXMatchLocationAll, false},
        {"diacritics", [&](VXFindStripController& s) { click(s.expandedIgnoreDiactiricsCheckbox()); },
         VXMatchWholeWords | VXMatchIgnoreDiacritics, VXMatchLocationAll, true},
        {"diacritics off", [&](VXFindStripController& s) { click(s.expandedIgnoreDiactiricsCheckbox()); },
         VXMatchWholeWords, VXMatchLocationAll, false},
        {"from the top", [&](VXFindStripController& s) { click(s.expandedFromBeginingCheckbox()); },
         VXMatchWholeWords | VXMatchSearchFromTop, VXMatchLocationAll, true},
        {"from the top off", [&](VXFindStripController& s) { click(s.expandedFromBeginingCheckbox()); },
         VXMatchWholeWords, VXMatchLocationAll, false},
        {"notes only",
         [](VXFindStripController& s) {
             // Choosing in the popup and telling the strip are two steps; findScopePopup is the
             // action that makes the strip take over the popup's choice.
             s.expandedFindScopePopup()->setMatchLocationOption(VXMatchLocationNotes);
             s.findScopePopup();
         },
         VXMatchWholeWords, VXMatchLocationNotes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(*strip);
        EXPECT_EQ(strip->matchOptions(), c.options);
        EXPECT_EQ(strip->matchLocation(), c.location);
        // The compact mode is entered just to compare its image and boxes with the state set in
        // the expanded one. The strip must be switched back afterwards, because the next case
        // clicks the expanded controls.
        strip->setMode(VXFindStripController::ModeNormal);
        EXPECT_EQ(strip->normalExpandImageName(), c.plus ? "find_strip_expand_plus" : "find_strip_expand");
        EXPECT_EQ(strip->normalWholeWordsCheckbox()->isOn(), bool(c.options & VXMatchWholeWords));
        EXPECT_EQ(strip->normalIgnoreCaseCheckbox()->isOn(), bool(c.options & VXMatchIgnoreCase));
        strip->setMode(VXFindStripController::ModeExpanded);
        EXPECT_EQ(strip->expandedFromBeginingCheckbox()->isOn(), bool(c.options & VXMatchSearchFromTop));
    }
    // The compact strip's own boxes set the same bits.
    strip->setMode(VXFindStripController::ModeNormal);
    // The last case left whole words alone, so this click adds ignore case to it and must not drop
    // the bit set from the other mode.
    click(strip->normalIgnoreCaseCheckbox());
    EXPECT_EQ(strip->matchOptions(), VXMatchWholeWords | VXMatchIgnoreCase);
}

TEST_F(FindStripTest, CommandsAskTheDocumentRecordTheirSearchAndShowTheirStatus)
{
    auto strip = makeStrip();
    // An empty search does nothing and offers nothing.
    strip->findNext(true);
    // The commands are called directly, past the disabled buttons, so the strip itself has to
    // refuse an empty search. It does so silently, without a beep.
    strip->replaceAndFind();
    strip->replaceAll();
    EXPECT_TRUE(owner_.searches.empty());
    EXPECT_TRUE(owner_.replacedAll.empty());
    EXPECT_EQ(beeps_, 0);
    EXPECT_FALSE(strip->expandedReplaceButton()->isEnabled());
    EXPECT_FALSE(strip->expandedFindNextButton()->isEnabled());

    // Typing is enough: findRegex follows the field with no further call. The text is Hebrew, so
    // right-to-left input has to survive the way to the document and into the recent searches.
    strip->expandedFindField()->typeTextAtSelection(QStringLiteral("שלום"));
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), QStringLiteral("שלום"));
    // With nothing to replace with, Replace may still be pressed.
    for (VXRolloverTextButton* button :
         {strip->expandedFindNextButton(), strip->expandedFindPreviousButton(), strip->expandedReplaceButton(),
          strip->expandedReplaceAndFindButton(), strip->expandedReplaceAllButton()})
        EXPECT_TRUE(button->isEnabled()) << button->title().toStdString();

    // found, replaced and replacements are the answers the document is set up to give; status,
    // beeps and recorded are what the strip must make of them. An empty status with no beep means
    // success.
    struct Case {
        const char* what;
        std::function<void()> act;
        VXFindAnswer found;
        bool replaced;
        uint64_t replacements;
        QString status;
        int beeps;
        bool recorded;
    };
    // In "replace & find" both halves fail, yet there is one beep and the status is that of the
    // find. In "replace all, twelve" the count goes into the status, and a count of zero is a
    // failure that beeps.
    const Case cases[] = {
        {"next, found", [&] { strip->findNext(true); }, VXFindAnswer::Found, true, 0, QString(), 0, true},
        {"previous, none", [&] { strip->findNext(false); }, VXFindAnswer::NotFound, true, 0, "Nothing Found", 1, true},
        {"replace", [&] { strip->replace(); }, VXFindAnswer::Found, true, 0, QString(), 0, false},
        {"replace, none", [&] { strip->replace(); }, VXFindAnswer::Found, false, 0, "Nothing Replaced", 1, false},
        {"replace & find", [&] { strip->replaceAndFind(); }, VXFindAnswer::NotFound, false, 0, "Nothing Found", 1, true},
        {"replace all, twelve", [&] { strip->replaceAll(); }, VXFindAnswer::Found, true, 12, "12 Replaced", 0, true},
        {"replace all, none", [&] { strip->replaceAll(); }, VXFindAnswer::Found, true, 0, "Nothing Replaced", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner_.found = c.found;
        owner_.replaced = c.replaced;
        owner_.replacements = c.replacements;
        // Beeps and recent searches are compared as differences, since both carry over from one
        // case to the next.
        const int beepsBefore = beeps_;
        const qsizetype recentBefore = actions_->recentFindActions().size();
        c.act();
        EXPECT_EQ(strip->lastOperationStatus(), c.status);
        EXPECT_EQ(strip->expandedStatusField()->text(), c.status);
        EXPECT_EQ(beeps_ - beepsBefore, c.beeps);
        // Each search run joins the recent searches (the same search stays one).
        EXPECT_EQ(actions_->recentFindActions().size(), recentBefore + (c.recorded && recentBefore == 0 ? 1 : 0));
    }
    EXPECT_EQ(recentSearches(), QStringList{QStringLiteral("שלום")});
    // The three are next, previous and replace & find. A plain replace does not search, and
    // replace all reaches the document through its own call.
    ASSERT_EQ(owner_.searches.size(), 3u);
    EXPECT_FALSE(owner_.searches[0].backwards);
    EXPECT_TRUE(owner_.searches[1].backwards);
    EXPECT_FALSE(owner_.searches[2].backwards);   // replace & find goes forwards
    EXPECT_EQ(owner_.searches[0].options, VXMatchIgnoreCase);
    EXPECT_EQ(owner_.searches[0].location, VXMatchLocationAll);
    EXPECT_EQ(owner_.replacedAll, (std::vector<QString>{QStringLiteral("שלום→"), QStringLiteral("שלום→")}));

    // Another search joins the list at its top.
    strip->loadFindString(QStringLiteral("b"));
    strip->findNext(true);
    EXPECT_EQ(recentSearches(), (QStringList{QStringLiteral("b"), QStringLiteral("שלום")}));

    // A search that must carry formatting says so when it finds nothing.
    strip->setFindCharacterAttributesWriteToPasteboard(formatted().get(), false);
    // Called without a search. The suffix depends on the formatting held at that moment, so it is
    // gone again once the formatting is cleared.
    strip->indicateNothingFound();
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Found (Formatted Search)");
    strip->clearFindFormatting();
    strip->indicateNothingFound();
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Found");
}

// A find the budget stopped says so, not "Nothing Found", and offers to go
// on in both modes: going on searches again in the same direction with eight
// times the budget, and again eight times that while it keeps stopping.
// Any other answer or operation takes the offer away; a stopped replace
// all tells its count and the stop.
TEST_F(FindStripTest, AStoppedFindSaysSoAndGoesOnWithALargerBudget)
{
    auto strip = makeStrip();
    strip->loadFindString(QStringLiteral("a"));
    // Looks at the button of the mode in force, so the same check serves both modes.
    const auto shown = [&] {
        return strip->mode() == VXFindStripController::ModeNormal ? !strip->normalGoOnButton()->isHidden()
                                                                   : !strip->expandedGoOnButton()->isHidden();
    };
    EXPECT_FALSE(shown());
    strip->goOn();
    EXPECT_TRUE(owner_.searches.empty()) << "nothing stopped yet";

    owner_.found = VXFindAnswer::Stopped;
    // Backwards on purpose: if going on fell back to the forward direction, the checks below would
    // notice.
    strip->findNext(false);
    EXPECT_EQ(strip->lastOperationStatus(), "Search Stopped");
    EXPECT_EQ(strip->expandedStatusField()->text(), "Search Stopped");
    EXPECT_EQ(beeps_, 1);
    EXPECT_TRUE(shown());
    strip->setMode(VXFindStripController::ModeNormal);
    EXPECT_TRUE(shown()) << "the compact strip offers it too";
    strip->setMode(VXFindStripController::ModeExpanded);

    // A default-constructed budget is the yardstick, so the expectations are multiples and hold if
    // the default numbers change.
    const VXRegexWorkBudget normal;
    // The first go-on has 8 times the normal budget, the second 8 × 8 = 64 times. The document
    // still answers Stopped, so the offer has to stay up after each round.
    for (uint64_t factor : {8u, 64u}) {
        strip->goOn();
        // Taken anew in each round, since the next search may move the vector's storage and leave
        // the reference dangling.
        const RecordingOwner::Search& last = owner_.searches.back();
        EXPECT_TRUE(last.backwards);
        EXPECT_EQ(last.budget.baseSteps, normal.baseSteps * factor);
        EXPECT_EQ(last.budget.stepsPerStartOffset, normal.stepsPerStartOffset * factor);
        EXPECT_TRUE(shown());
    }
    owner_.found = VXFindAnswer::Found;
    strip->goOn();
    EXPECT_EQ(strip->lastOperationStatus(), QString());
    EXPECT_FALSE(shown());

    // A fresh find has the default budget again; a miss is a miss.
    owner_.found = VXFindAnswer::Stopped;
    // Leaves a stop pending, so the next findNext shows that a fresh find neither inherits an
    // enlarged budget nor keeps the offer.
    strip->findNext(true);
    owner_.found = VXFindAnswer::NotFound;
    strip->findNext(true);
    EXPECT_EQ(owner_.searches.back().budget.baseSteps, normal.baseSteps);
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Found");
    EXPECT_FALSE(shown());

    struct Case {
        uint64_t replacements;
        bool stopped;
        QString status;
    };
    const Case cases[] = {
        {5, true, "5 Replaced (Search Stopped)"},
        {0, true, "Nothing Replaced (Search Stopped)"},
        {5, false, "5 Replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // Each case first puts the offer up with a stopped find; otherwise its absence at the end
        // would prove nothing about replace all.
        owner_.found = VXFindAnswer::Stopped;
        strip->findNext(true);
        owner_.replacements = c.replacements;
        owner_.replaceAllStopped = c.stopped;
        // Read after the stopped find, which beeps by itself, so just the beep of replace all is
        // counted.
        const int before = beeps_;
        strip->replaceAll();
        EXPECT_EQ(strip->lastOperationStatus(), c.status);
        // A stop beeps even when something was replaced: 5 with a stop gives one beep, 5 without
        // gives none.
        EXPECT_EQ(beeps_ - before, c.stopped ? 1 : 0);
        EXPECT_FALSE(shown());
    }
}

TEST_F(FindStripTest, TheFindPasteboardCarriesTheSearchToAnotherStrip)
{
    // Both strips exist before anything is typed, so whatever the second one shows later has come
    // through the pasteboard.
    auto first = makeStrip();
    auto second = makeStrip();
    first->expandedFindField()->typeTextAtSelection(QStringLiteral("colour"));
    first->expandedReplaceField()->typeTextAtSelection(QStringLiteral("color"));
    first->expandedWholeWordsCheckbox()->handleClick();
    // Typing alone has already written the search to the board, as plain text that other readers
    // can use.
    EXPECT_EQ(findBoard_.stringForType(pf::ui::PasteboardTypeString), "colour");

    // The strip reads the board when its window becomes main; until then the second strip has not
    // been asked to look.
    second->windowDidBecomeMain();
    EXPECT_EQ(second->findRegex()->plainTextRepresentation(true), "colour");
    EXPECT_EQ(second->replaceRegex()->plainTextRepresentation(true), "color");
    EXPECT_EQ(second->matchOptions(), VXMatchIgnoreCase | VXMatchWholeWords);
    // Compares the whole find actions, which covers more than the texts and options checked one by
    // one above.
    EXPECT_TRUE(second->getFindAction()->isEqual(first->getFindAction().get()));

    // A plain text from elsewhere is a literal search; the replace side stays.
    findBoard_.clearContents();
    // The board was cleared first, so the richer form written by the first strip is gone and the
    // string is all there is to read.
    findBoard_.setStringForType(QStringLiteral("a.b"), pf::ui::PasteboardTypeString);
    second->windowDidBecomeMain();
    // Compared as a group and not as text, because plain text alone would not tell a literal dot
    // from one that matches any character.
    EXPECT_TRUE(second->findRegex()->isEqual(VXRegexGroup::groupWithLiteralString(QStringLiteral("a.b")).get()));
    EXPECT_EQ(second->replaceRegex()->plainTextRepresentation(true), "color");

    // Keyed data that does not read gives way to the plain text.
    findBoard_.clearContents();
    findBoard_.setStringForType(QStringLiteral("plain"), pf::ui::PasteboardTypeString);
    // Both types are on the board, so the strip has a choice; the unreadable one must not stop it
    // from using the string.
    findBoard_.setDataForType(QByteArray("not an archive"), VXTarsinFindActionPasteboardTypeKeyed);
    second->windowDidBecomeMain();
    EXPECT_EQ(second->findRegex()->plainTextRepresentation(true), "plain");
    // The same text again changes nothing (the formatting set stays).
    second->setFindCharacterAttributesWriteToPasteboard(formatted().get(), false);
    findBoard_.clearContents();
    findBoard_.setStringForType(QStringLiteral("plain"), pf::ui::PasteboardTypeString);
    second->windowDidBecomeMain();
    // Loading the text afresh would have dropped the formatting, so its presence shows that the
    // equal text was not loaded.
    EXPECT_TRUE(hasNonNullCharacterAttributes(second->findCharacterAttributes()));

    // The selection becomes the search.
    owner_.selection = QStringLiteral("two words");
    second->loadFindExpressionFromSelection();
    EXPECT_EQ(second->findRegex()->plainTextRepresentation(true), "two words");
    // Taking the search from the selection does clear the formatting, unlike the unchanged
    // pasteboard text above.
    EXPECT_FALSE(hasNonNullCharacterAttributes(second->findCharacterAttributes()));
}

TEST_F(FindStripTest, ReturnFindsTabMovesBetweenFieldsAndEscapeCloses)
{
    // First responder checks need a real window that is shown and settled, which the other tests
    // do without.
    pf::ui::Window window(pf::makeRect(100, 100, 700, 120), pf::ui::Window::Titled);
    pf::ui::View* content = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 700, 120)));
    auto strip = makeStrip();
    // The content view takes ownership of the strip's view, and host is a plain pointer into it.
    // The strip, declared after the window, is destroyed before it while the view lives on in the
    // window.
    pf::ui::View* host = content->addSubview(strip->takeView());
    host->setFrame(pf::makeRect(0, 0, 700, host->frame().size.height));
    window.show();
    uitest::settle();

    strip->focusOnFindField(true);
    EXPECT_TRUE(strip->expandedFindField()->isFirstResponder());
    strip->expandedFindField()->typeTextAtSelection(QStringLiteral("x"));
    strip->expandedFindField()->keyDown(key(pf::ui::Key::Return));
    ASSERT_EQ(owner_.searches.size(), 1u);
    EXPECT_FALSE(owner_.searches[0].backwards);

    // Tab goes from find to replace and from there back to find, so in the expanded mode the focus
    // stays in the strip.
    strip->expandedFindField()->keyDown(key(pf::ui::Key::Tab));
    EXPECT_TRUE(strip->expandedReplaceField()->isFirstResponder());
    strip->expandedReplaceField()->keyDown(key(pf::ui::Key::Tab));
    EXPECT_TRUE(strip->expandedFindField()->isFirstResponder());

    // Switching modes keeps the keyboard in the strip's find field.
    strip->expandButton();
    EXPECT_TRUE(strip->normalFindField()->isFirstResponder());
    EXPECT_EQ(strip->normalFindField()->regex()->plainTextRepresentation(true), "x");
    // The compact strip has no replace field to go to, so Tab hands the focus to the owner. The
    // count of 1 also shows that the two Tabs above did not.
    strip->normalFindField()->keyDown(key(pf::ui::Key::Tab));
    EXPECT_EQ(owner_.passed, 1);

    // Escape that the field leaves to its superviews reaches the strip.
    strip->focusOnFindField(false);
    // Sent to the strip's view and not to the field, as if the field had passed the key on. The
    // container and the owner each hear of the closing once.
    host->keyDown(key(pf::ui::Key::Escape));
    EXPECT_EQ(container_.closes, 1);
    EXPECT_EQ(owner_.closed, 1);
    EXPECT_FALSE(strip->normalFindField()->isFirstResponder());
    // Closing keeps the search.
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), "x");
}

TEST_F(FindStripTest, SavingAndLoadingStoredFindActions)
{
    auto strip = makeStrip();
    strip->loadFindString(QStringLiteral("dates"));
    strip->setComment(QStringLiteral("kept"));

    // Cancelled: nothing is stored.
    strip->saveFindAction(true);
    EXPECT_TRUE(actions_->allActions().isEmpty());

    QString proposed;
    // Stands in for the user at the panel. It stays installed for the later saves, and proposed
    // keeps the last name the panel offered.
    strip->setSavePanelSession([&](VXSaveFindActionPanel& panel) {
        proposed = panel.nameFieldText();
        panel.nameFieldTextChanged(QStringLiteral("Dates"));
        panel.saveButton();
    });
    // A plain save asks for a name here because the strip holds no stored action yet. Saving then
    // gives the strip the identifier read below.
    strip->saveFindAction(false);
    EXPECT_EQ(proposed, "untitled Find Action");
    ASSERT_EQ(actions_->allActions().size(), 1);
    const QString identifier = strip->findActionID();
    EXPECT_EQ(actions_->findActionNameWithID(identifier), "Dates");
    EXPECT_EQ(strip->expandedOptionsPopup()->saveFindActionName(), "Dates");

    // Save with a stored action replaces it without a panel.
    strip->loadFindString(QStringLiteral("months"));
    // Set after the new text, so the strip holds "months" under the identifier of the stored
    // action when it saves. The count stays at 1 because that action is overwritten.
    strip->setFindActionID(identifier);
    strip->saveFindAction(false);
    EXPECT_EQ(actions_->allActions().size(), 1);
    EXPECT_EQ(actions_->findActionWithID(identifier)->findExpression()->plainTextRepresentation(true), "months");
    // With true the panel is asked even though an action is already stored. It proposes a name
    // made from the stored one, and saving adds a second action beside the first.
    strip->saveFindAction(true);
    EXPECT_EQ(proposed, "Dates copy");
    EXPECT_EQ(actions_->allActions().size(), 2);

    // Loading the stored action brings back its search and its identifier.
    strip->loadFindString(QStringLiteral("other"));
    // Picks the first stored action and confirms. The session is used again after that action has
    // been deleted, which is how the failing load comes about.
    strip->setLoadPanelSession([&](VXLoadFindActionPanel& panel) {
        panel.setFindActionID(identifier);
        panel.loadButton();
    });
    std::vector<QString> alerts;
    // Catches the messages in a list, so the successful load can be shown to raise none and the
    // failing one exactly one.
    strip->setAlertRunner([&](const QString& message) { alerts.push_back(message); });
    strip->loadFindAction();
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), "months");
    EXPECT_EQ(strip->findActionID(), identifier);
    EXPECT_EQ(strip->comment(), "kept");
    EXPECT_TRUE(alerts.empty());

    // An action gone from the store is an alert; the strip keeps its search.
    actions_->deleteFindActionWithID(identifier);
    strip->loadFindAction();
    EXPECT_EQ(alerts, std::vector<QString>{QStringLiteral("Failed to load Find Action")});
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), "months");

    // A recent search chosen from the cogwheel is loaded.
    strip->loadFindString(QStringLiteral("recent"));
    // Running the find is what records "recent"; loading a string by itself does not search. "now"
    // is then loaded over it, so that choosing the menu item makes a visible difference.
    strip->findNext(true);
    strip->loadFindString(QStringLiteral("now"));
    VXFindStripOptionsPopup* popup = strip->expandedOptionsPopup();
    // Fills the menu, so it has to come after the search that is to be listed. Running an item's
    // action below takes the place of a click on it.
    popup->configureMenu();
    for (const auto& item : popup->popupMenu()->items())
        if (item->title == "recent" && item->action)
            item->action(*item);
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), "recent");
}

} // namespace
