// The find-set cogwheel's commands and their enabling, and the panels that
// load a stored find action (by set or from the whole library, filtered)
// and name a new one, run through sessions that act as the user.

#include "find-ui/sets/VXFindSetOptionsPopup.h"
#include "find-ui/sets/VXLoadFindActionPanel.h"
#include "find-ui/sets/VXSaveFindActionPanel.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "find/expressions/VXRegexGroup.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "platform/testing/TestSupport.h"

#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// "Title" an enabled item, "(Title)" a disabled one, "-" a separator.
QStringList shownCommands(const pf::ui::Menu& menu)
{
    QStringList shown;
    // The separator test comes first, so a separator reads "-" whatever its title or enabled state
    // holds.
    for (const auto& item : menu.items())
        shown << (item->isSeparator ? QStringLiteral("-")
                                    : item->enabled ? item->title : QStringLiteral("(%1)").arg(item->title));
    return shown;
}

// Lists the pop-up's items in order but, unlike shownCommands, drops the enabled state. Separators
// stay in, so a test can check where they stand.
QStringList popupTitles(const VXFindSetPopup& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.numberOfItems(); ++i)
        titles << (popup.itemAtIndex(i)->isSeparator ? QStringLiteral("-") : popup.itemAtIndex(i)->title);
    return titles;
}

// The index counts separators, because the result goes to selectItemAtIndex: among "None", "-",
// "Typography", "Words" the title "Words" is at 3. The first of equal titles wins, and -1 means
// there is none.
int indexOfTitle(const VXFindSetPopup& popup, const QString& title)
{
    for (int i = 0; i < popup.numberOfItems(); ++i)
        if (!popup.itemAtIndex(i)->isSeparator && popup.itemAtIndex(i)->title == title)
            return i;
    return -1;
}

// Counts the notifications and keeps the last sender. The pointer is not owned, so it may only be
// used while that button lives.
struct CountingDelegate : VXDocumentBottomBarButtonDelegate {
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override
    {
        ++told;
        last = &button;
    }
    int told = 0;
    VXDocumentBottomBarButton* last = nullptr;
};

TEST(FindSetOptionsPopupTest, OnlyImportStaysEnabledWithoutASelectedSet)
{
    VXFindSetOptionsPopup popup(pf::makeRect(0, 0, 32, 20));
    EXPECT_EQ(popup.type(), VXDocumentBottomBarButton::Popup);
    EXPECT_FALSE(popup.drawsPopupArrow());
    ASSERT_TRUE(popup.image());
    EXPECT_EQ(popup.image()->size().width, 32);
    EXPECT_EQ(popup.image()->size().height, 20);

    const QStringList disabled{"(Delete Find Set)", "(Delete Find Set and Actions...)", "(Duplicate Find Set)", "-",
                               "(Export Find Set to file...)", "Import Find Set from file..."};
    const QStringList enabled{"Delete Find Set", "Delete Find Set and Actions...", "Duplicate Find Set", "-",
                              "Export Find Set to file...", "Import Find Set from file..."};
    // Read before the first setActionsEnabled call, so this checks the state the constructor
    // leaves. The two calls after it check the change in both directions.
    EXPECT_EQ(shownCommands(*popup.menu()), disabled);
    popup.setActionsEnabled(true);
    EXPECT_EQ(shownCommands(*popup.menu()), enabled);
    popup.setActionsEnabled(false);
    EXPECT_EQ(shownCommands(*popup.menu()), disabled);
}

TEST(FindSetOptionsPopupTest, ChoosingACommandRecordsItsValueAndTellsTheDelegate)
{
    VXFindSetOptionsPopup popup(pf::makeRect(0, 0, 32, 20));
    CountingDelegate delegate;
    popup.setDelegate(&delegate);
    popup.setActionsEnabled(true);
    // Each command with the value lastActionType() must give once it is chosen. The values are
    // compared by name, so a renumbered enumeration leaves this test as it is.
    const std::pair<const char*, int32_t> cases[] = {
        {"Import Find Set from file...", VXFindSetOptionsPopup::ImportFindSet},
        {"Delete Find Set", VXFindSetOptionsPopup::DeleteFindSet},
        {"Export Find Set to file...", VXFindSetOptionsPopup::ExportFindSet},
        {"Delete Find Set and Actions...", VXFindSetOptionsPopup::DeleteFindSetAndActions},
        {"Duplicate Find Set", VXFindSetOptionsPopup::DuplicateFindSet},
    };
    int expectedTold = 0;
    for (const auto& [title, value] : cases) {
        SCOPED_TRACE(title);
        pf::ui::MenuItem* item = nullptr;
        for (const auto& candidate : popup.menu()->items())
            if (candidate->title == title)
                item = candidate.get();
        // A title the menu lacks leaves item null, and the assertion ends the test before the next
        // line would dereference it.
        ASSERT_TRUE(item && item->action);
        // Runs the item's own action in place of a click, without opening the menu.
        item->action(*item);
        EXPECT_EQ(popup.lastActionType(), value);
        // The expected count rises by one per command, so a command that told the delegate twice
        // fails here, as would one that told it nothing.
        EXPECT_EQ(delegate.told, ++expectedTold);
        EXPECT_EQ(delegate.last, &popup);
    }
    // A dismissed menu is no choice: the delegate hears nothing.
    popup.handlePopupItemSelection();
    EXPECT_EQ(delegate.told, expectedTold);
}

// The find-set pop-up's list, read from the test's store.
class StoreCatalogue : public VXFindSetCatalogue {
public:
    // Keeps a reference, so the manager must outlive the catalogue.
    explicit StoreCatalogue(VXFindSetManager& sets) : sets_(sets) {}
    QStringList allFindSets() const override { return sets_.allFindSets(); }
    std::optional<QString> findSetNameForIdentifier(const QString& identifier) const override
    {
        const QString name = sets_.findSetNameForIdentifier(identifier);
        // Only a null name means an unknown identifier. A set stored under an empty name would
        // still be found, which a test with isEmpty() would lose.
        return name.isNull() ? std::nullopt : std::optional<QString>(name);
    }

private:
    VXFindSetManager& sets_;
};

// An empty replace text leaves the replace expression unset instead of making a group with an
// empty literal. Fields not named here keep their defaults.
pf::Ref<VXFindAction> actionWith(const QString& find, const QString& replace, const QString& comment)
{
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(find);
    if (!replace.isEmpty())
        fields.replaceExpression = VXRegexGroup::groupWithLiteralString(replace);
    fields.comment = comment;
    return VXFindAction::initWithFields(std::move(fields));
}

// A library of four actions; the set "Typography" lists three of them
// (one no longer stored) in an order not by name.
class FindActionPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        // The defaults are shared through standard(), so values left by earlier code are removed
        // before the managers are used.
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        pf::UserDefaults::standard()->removeObjectForKey(VXFindSetManager::factoryInstalledKey());
        sets_->setFactoryFolderPath(home_.path() + "/factory");
        // The actions are stored in another order than by name: Dashes, spelling, Spaces,
        // Apostrophes. A panel that listed them as stored would fail the library tests. Comments
        // and replace texts mix upper and lower case for the filter test.
        actions_->addFindActionForIDName(actionWith("--", QString::fromUtf8("\u2014"), "Long dashes").get(), "FA-dash",
                                         "Dashes");
        actions_->addFindActionForIDName(actionWith("colour", "color", QString()).get(), "FA-colour", "spelling");
        actions_->addFindActionForIDName(actionWith("  ", " ", "Double SPACES").get(), "FA-space", "Spaces");
        actions_->addFindActionForIDName(actionWith("\"", "QUOTE", QString()).get(), "FA-quote", "Apostrophes");
        // "FA-gone" is stored nowhere, yet the set keeps it. It takes a row of its own in the
        // panel, so the rows after it are counted with it.
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-space", "FA-gone", "FA-dash"}).get(), "FS-typo",
                                   "Typography");
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-colour"}).get(), "FS-words", "Words");
        // The panels' pop-ups read the shared catalogue, a global pointer. The one in place is
        // remembered so that TearDown can put it back.
        before_ = VXFindSetCatalogue::sharedCatalogue();
        VXFindSetCatalogue::setSharedCatalogue(&catalogue_);
    }
    void TearDown() override
    {
        // Must come before the fixture's members are destroyed, or the global pointer would be
        // left on a dead catalogue_.
        VXFindSetCatalogue::setSharedCatalogue(before_);
        pf::UserDefaults::standard()->removeObjectForKey(VXFindSetManager::factoryInstalledKey());
    }

    static QStringList rowTitles(VXLoadFindActionPanel& panel)
    {
        QStringList titles;
        for (int row = 0; row < panel.numberOfRows(); ++row)
            titles << panel.objectValueForRow(row);
        return titles;
    }
    // Only moves the pop-up's selection; the tests call findSetPopupChanged() afterwards, as the
    // user's choice would. It returns void because ASSERT_GE needs that, and a failed assertion
    // leaves this helper alone, not the session that called it.
    static void chooseSet(VXFindSetPopup& popup, const QString& title)
    {
        const int index = indexOfTitle(popup, title);
        ASSERT_GE(index, 0) << title.toStdString();
        popup.selectItemAtIndex(index);
    }

    // The order of declaration matters: the sandbox exists before the managers, sets_ takes the
    // pointer from actions_, and catalogue_ refers to *sets_. Destruction runs the other way, so
    // nothing outlives what it points to.
    pftest::SandboxedHome home_;
    std::unique_ptr<VXFindActionManager> actions_ = std::make_unique<VXFindActionManager>();
    std::unique_ptr<VXFindSetManager> sets_ = std::make_unique<VXFindSetManager>(actions_.get());
    StoreCatalogue catalogue_{*sets_};
    VXFindSetCatalogue* before_ = nullptr;
};

TEST_F(FindActionPanelTest, LoadListsTheSetInItsOrderAndAfterNoneTheLibraryByName)
{
    VXLoadFindActionPanel panel(actions_.get(), sets_.get());
    panel.setFindSetID("FS-typo");
    panel.setFindActionID("FA-dash");
    // Proves that the session ran. Without it, the expectations inside would count for nothing if
    // run() never called it.
    bool shown = false;
    panel.setSession([&](VXLoadFindActionPanel& p) {
        shown = true;
        EXPECT_EQ(popupTitles(p.findSetPopup()), (QStringList{"None", "-", "Typography", "Words"}));
        ASSERT_TRUE(p.findSetPopup().selectedItem());
        EXPECT_EQ(p.findSetPopup().selectedItem()->title, "Typography");
        // An identifier whose action is gone is listed without a name.
        EXPECT_EQ(rowTitles(p), (QStringList{"Spaces", "", "Dashes"}));
        // "FA-dash" is third in the set, the nameless row included. Under None the same action is
        // at row 1, so the selection follows the identifier and not the row number.
        EXPECT_EQ(p.selectedRows(), (std::vector<int>{2}));
        EXPECT_TRUE(p.loadButtonEnabled());

        chooseSet(p.findSetPopup(), "None");
        p.findSetPopupChanged();
        EXPECT_EQ(rowTitles(p), (QStringList{"Apostrophes", "Dashes", "Spaces", "spelling"}));
        EXPECT_EQ(p.selectedRows(), (std::vector<int>{1}));

        // A set without the choice drops it.
        chooseSet(p.findSetPopup(), "Words");
        p.findSetPopupChanged();
        EXPECT_EQ(rowTitles(p), (QStringList{"spelling"}));
        EXPECT_TRUE(p.selectedRows().empty());
        EXPECT_FALSE(p.loadButtonEnabled());
        // Row 0 is now "spelling", so the answer expected after run() is "FA-colour" from
        // "FS-words", not the values given before it.
        p.selectRows({0});
        EXPECT_TRUE(p.loadButtonEnabled());
        p.loadButton();
    });
    EXPECT_TRUE(panel.run());
    EXPECT_TRUE(shown);
    EXPECT_EQ(panel.findActionID(), "FA-colour");
    EXPECT_EQ(panel.findSetID(), "FS-words");
}

TEST_F(FindActionPanelTest, TheFilterMatchesNameCommentAndBothExpressionsWithoutCase)
{
    struct Case {
        QString filter;
        QStringList listed;
    };
    const Case cases[] = {
        {"", {"Apostrophes", "Dashes", "Spaces", "spelling"}},
        {"SP", {"Spaces", "spelling"}},              // names
        {"long", {"Dashes"}},                         // comment
        {"double spaces", {"Spaces"}},                // comment, case aside
        {"COLOUR", {"spelling"}},                     // the find text
        {"quote", {"Apostrophes"}},                   // the replace text
        {QString::fromUtf8("\u2014"), {"Dashes"}},    // the replace text
        {"nothing like it", {}},
    };
    VXLoadFindActionPanel panel(actions_.get(), sets_.get());
    panel.setSession([&](VXLoadFindActionPanel& p) {
        // One panel takes all the filters in turn, and each replaces the one before: "long" must
        // bring back Dashes, which "SP" had hidden.
        for (const Case& c : cases) {
            p.filterFieldTextChanged(c.filter);
            EXPECT_EQ(rowTitles(p), c.listed) << c.filter.toStdString();
        }
    });
    // The session returns without pressing a button, which counts as a cancel.
    EXPECT_FALSE(panel.run());
}

TEST_F(FindActionPanelTest, AFilterThatHidesTheChoiceClearsItAndDisablesLoad)
{
    VXLoadFindActionPanel panel(actions_.get(), sets_.get());
    panel.setSession([&](VXLoadFindActionPanel& p) {
        p.selectRows({2});
        EXPECT_EQ(p.findActionID(), "FA-space");
        // All four names contain an "s", so nothing is hidden and Spaces stays at row 2.
        p.filterFieldTextChanged("s");
        EXPECT_EQ(p.findActionID(), "FA-space");   // still listed
        EXPECT_EQ(p.selectedRows(), (std::vector<int>{2}));
        p.filterFieldTextChanged("dash");
        EXPECT_TRUE(p.findActionID().isEmpty());
        EXPECT_TRUE(p.selectedRows().empty());
        EXPECT_FALSE(p.loadButtonEnabled());
        // A press of the disabled button ends nothing; widening the
        // filter does not bring the choice back.
        p.loadButton();
        p.filterFieldTextChanged("");
        EXPECT_FALSE(p.loadButtonEnabled());
        p.selectRows({0, 1});   // more than one row is no choice
        EXPECT_FALSE(p.loadButtonEnabled());
        p.cancelButton();
    });
    EXPECT_FALSE(panel.run());
}

TEST_F(FindActionPanelTest, ADoubleClickLoadsItsRowAtOnce)
{
    VXLoadFindActionPanel panel(actions_.get(), sets_.get());
    panel.setFindSetID("FS-typo");
    panel.setSession([&](VXLoadFindActionPanel& p) {
        // No row was selected before, so the double click must make the choice as well as end the
        // panel. Row 0 of the set is Spaces.
        p.doubleClickRow(0);
        // The panel has ended: later actions are no answer.
        p.cancelButton();
    });
    EXPECT_TRUE(panel.run());
    EXPECT_EQ(panel.findActionID(), "FA-space");
    EXPECT_EQ(panel.findSetID(), "FS-typo");
}

TEST_F(FindActionPanelTest, CancelOrClosingLeavesTheChoiceAsGivenAndTheStoresAlone)
{
    for (const bool closes : {false, true}) {
        SCOPED_TRACE(closes ? "closed" : "cancelled");
        VXLoadFindActionPanel load(actions_.get(), sets_.get());
        load.setFindSetID("FS-typo");
        load.setFindActionID("FA-dash");
        load.setSession([&](VXLoadFindActionPanel& p) {
            chooseSet(p.findSetPopup(), "None");
            p.findSetPopupChanged();
            p.selectRows({0});
            if (!closes)
                p.cancelButton();
        });
        EXPECT_FALSE(load.run());
        // The session had moved the choice to None and the first library row, so run() has to put
        // back the values it was given.
        EXPECT_EQ(load.findActionID(), "FA-dash");
        EXPECT_EQ(load.findSetID(), "FS-typo");

        // This panel is given no manager; its pop-up gets the sets from the shared catalogue that
        // SetUp installed.
        VXSaveFindActionPanel save;
        save.setFindActionName("Dashes copy");
        save.setFindSetID("FS-typo");
        save.setSession([&](VXSaveFindActionPanel& p) {
            p.nameFieldTextChanged("Other");
            chooseSet(p.findSetPopup(), "Words");
            p.findSetPopupChanged();
            if (!closes)
                p.cancelButton();
        });
        EXPECT_FALSE(save.run());
        EXPECT_EQ(save.findActionName(), "Dashes copy");
        EXPECT_EQ(save.findSetID(), "FS-typo");
    }
    EXPECT_EQ(actions_->allActions().size(), 4);
    EXPECT_EQ(sets_->findSetWithID("FS-typo")->findActions(), (QStringList{"FA-space", "FA-gone", "FA-dash"}));
    // Without a window to show it in, a panel runs as cancelled.
    VXSaveFindActionPanel unshown;
    // The name is set so that an empty one cannot be the reason for the refusal.
    unshown.setFindActionName("x");
    EXPECT_FALSE(unshown.run());
}

TEST_F(FindActionPanelTest, SaveShowsTheProposalAndAnswersTheTypedNameAndChosenSet)
{
    struct Case {
        QString typed;   // null: the proposal kept
        QString set;     // the pop-up's title chosen; null: kept
        QString name;
        QString setID;
    };
    const Case cases[] = {
        {QString(), QString(), "Dashes copy", "FS-typo"},
        {"Quotes", "None", "Quotes", ""},
        {"Spaces", "Words", "Spaces", "FS-words"},   // a name in use stays a new action's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        VXSaveFindActionPanel panel;
        panel.setFindActionName("Dashes copy");
        panel.setFindSetID("FS-typo");
        panel.setSession([&](VXSaveFindActionPanel& p) {
            EXPECT_EQ(p.nameFieldText(), "Dashes copy");
            EXPECT_TRUE(p.nameFieldTextSelected());
            EXPECT_TRUE(p.saveButtonEnabled());
            ASSERT_TRUE(p.findSetPopup().selectedItem());
            EXPECT_EQ(p.findSetPopup().selectedItem()->title, "Typography");
            // A null text sends no change at all, so the first case checks that the untouched
            // proposal can be saved.
            if (!c.typed.isNull())
                p.nameFieldTextChanged(c.typed);
            if (!c.set.isNull()) {
                chooseSet(p.findSetPopup(), c.set);
                p.findSetPopupChanged();
            }
            p.saveButton();
        });
        EXPECT_TRUE(panel.run());
        EXPECT_EQ(panel.findActionName(), c.name);
        // Choosing "None" answers an empty set identifier, although the panel was given "FS-typo".
        EXPECT_EQ(panel.findSetID(), c.setID);
    }
    // The panel stores nothing itself.
    EXPECT_EQ(actions_->allActions().size(), 4);
}

TEST_F(FindActionPanelTest, SaveIsRefusedWhileTheNameIsEmpty)
{
    VXSaveFindActionPanel panel;
    panel.setSession([&](VXSaveFindActionPanel& p) {
        EXPECT_EQ(p.findSetPopup().selectedItem()->title, "None");
        EXPECT_FALSE(p.saveButtonEnabled());
        p.saveButton();   // disabled: ends nothing
        // One character is enough to enable the button, and clearing the field disables it again.
        p.nameFieldTextChanged("D");
        EXPECT_TRUE(p.saveButtonEnabled());
        p.nameFieldTextChanged("");
        EXPECT_FALSE(p.saveButtonEnabled());
        p.saveButton();
    });
    // Had either press of the disabled button been taken, run() would answer true.
    EXPECT_FALSE(panel.run());
    EXPECT_TRUE(panel.findSetID().isEmpty());
}

} // namespace
