// The find-set window's lists and action editor over stores in a folder of
// the test's own: adding, renaming, duplicating and removing sets and
// actions reach the files (a new pair of stores reading the folder sees
// them), the filter narrows the action list, and the editor loads the
// selected action and saves its edits, asking before unsaved edits are
// left behind.

#include "find-ui/sets/VXFindActionEditorModel.h"
#include "find-ui/sets/VXFindSetListController.h"
#include "find-ui/sets/VXFindSetListView.h"
#include "find-ui/sets/VXFindSetOptionsPopup.h"
#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "find-ui/sets/VXFindSetWindow.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/views/VXLabelView.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "find/expressions/VXRegexGroup.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "platform/testing/TestSupport.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Both expressions are literal text, so characters with a meaning in a pattern stand for
// themselves. The default options value of 1 is ignore case: the window test finds that checkbox
// on for an action made with it.
pf::Ref<VXFindAction> listedAction(const QString& find, const QString& replace, const QString& comment = QString(),
                                 VXMatchLocation location = VXMatchLocationAll, VXMatchOptions options = 1)
{
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(find);
    fields.replaceExpression = VXRegexGroup::groupWithLiteralString(replace);
    fields.comment = comment;
    fields.matchLocation = location;
    fields.matchOptions = options;
    return VXFindAction::initWithFields(std::move(fields));
}

// Holds one pair of stores, a list controller over them, and a record of what the controller asks
// for. Questions are answered from answer_ and their texts kept in alerts_, while requests to edit
// a name are only noted by row, so no test needs a person or a window to go on.
class FindSetListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        // Removes a value that an earlier run could have left in the user defaults, so each test
        // starts without one.
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        // The identifiers are fixed so that tests can name an action directly. The names are in
        // another order than the adding: sorted, the library reads Dashes, Spaces, Spelling.
        actions_->addFindActionForIDName(listedAction("--", QString::fromUtf8("\u2014"), "Long dashes").get(), "FA-dash",
                                         "Dashes");
        actions_->addFindActionForIDName(listedAction("colour", "color").get(), "FA-colour", "Spelling");
        actions_->addFindActionForIDName(listedAction("  ", " ", "", 3, 1 | 8).get(), "FA-space", "Spaces");
        // "FA-gone" belongs to no stored action. It gives the set a lost entry between two good
        // ones, which the tests follow through listing, copying and deleting.
        sets_->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-space", "FA-gone", "FA-dash"}).get(), "FS-typo",
                                   "Typography");
        // Stands in for the person at each alert. The number returned picks the answer: for a
        // delete question 0 deletes and 1 cancels; for unsaved changes 0 saves, 1 doesn't save and
        // 2 cancels.
        previousResponder_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_.push_back(alert.messageText);
            return answer_;
        });
        // Made after the stores are filled, so its first lists already show the three actions and
        // the set.
        lists_ = std::make_unique<VXFindSetListController>(actions_.get(), sets_.get());
        lists_->editSetNameAtRow = [this](int row) { editedSetRows_.push_back(row); };
        lists_->editActionNameAtRow = [this](int row) { editedActionRows_.push_back(row); };
    }
    void TearDown() override
    {
        // The controller goes first, while the test's responder is still in place. The responder
        // captures this fixture, so it has to be taken out before the fixture ends.
        lists_.reset();
        pf::ui::Alert::setResponder(previousResponder_);
    }

    // Headings and fixed rows are included, so a position in this list is also a row number.
    // Stored sets begin at 3, which is why tests compare from mid(3).
    QStringList setRowNames()
    {
        QStringList names;
        for (const auto& item : lists_->setListItems())
            names << item.name;
        return names;
    }
    QStringList actionRowNames()
    {
        QStringList names;
        for (const QString& identifier : lists_->actionsListItems())
            names << lists_->findActionNameForFindActionID(identifier);
        return names;
    }
    // What another start of the program reads from the folder.
    struct Reread {
        // The managers find the folder through the environment variable set by the fixture, so a
        // fresh pair sees only what has been written to files. The actions are declared before the
        // sets because the sets' initializer uses them.
        std::unique_ptr<VXFindActionManager> actions = std::make_unique<VXFindActionManager>();
        std::unique_ptr<VXFindSetManager> sets = std::make_unique<VXFindSetManager>(actions.get());
        QStringList setNames()
        {
            QStringList names;
            for (const QString& identifier : sets->allFindSets())
                names << sets->findSetNameForIdentifier(identifier);
            return names;
        }
        // Takes the first set with that name. A lost action comes back as an empty string here,
        // where the controller's list shows "<missing>".
        QStringList actionNames(const QString& setName)
        {
            for (const QString& identifier : sets->allFindSets())
                if (sets->findSetNameForIdentifier(identifier) == setName) {
                    QStringList names;
                    const pf::Ref<VXFindSet> set = sets->findSetWithID(identifier);
                    for (const QString& action : set->findActions())
                        names << actions->findActionNameWithID(action);
                    return names;
                }
            return {QStringLiteral("no set")};
        }
    };
    void selectSet(const QString& name)
    {
        // An unknown name gives -1 and a fixed row a number below the first set row; both fail the
        // check. A failed ASSERT leaves only this helper, so the calling test still runs on.
        const int row = int(setRowNames().indexOf(name));
        ASSERT_GE(row, VXFindSetListController::kFirstSetRow) << name.toStdString();
        ASSERT_TRUE(lists_->selectSetRow(row));
    }
    void waitForTheQuestion()
    {
        // The question is asked from the event loop, after the call that caused it has returned. A
        // limit of 100 rounds keeps a question that never finishes from hanging the test.
        for (int i = 0; i < 100 && lists_->pendingValidation(); ++i)
            QCoreApplication::processEvents();
        ASSERT_FALSE(lists_->pendingValidation());
    }

    // The order of these members matters. The folder must exist before the variable points to it,
    // and the variable must be set before the managers are made. Destruction runs backwards, so
    // the controller goes before the stores whose pointers it was given.
    QTemporaryDir data_;
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path()};
    std::unique_ptr<VXFindActionManager> actions_ = std::make_unique<VXFindActionManager>();
    std::unique_ptr<VXFindSetManager> sets_ = std::make_unique<VXFindSetManager>(actions_.get());
    std::unique_ptr<VXFindSetListController> lists_;
    pf::ui::Alert::Responder previousResponder_;
    QStringList alerts_;
    // Read at the moment an alert is shown, so a test sets it before the call that asks. The
    // default takes the first choice, to save or to delete.
    int answer_ = 0;
    std::vector<int> editedSetRows_, editedActionRows_;
};

TEST_F(FindSetListsTest, TheSetListHasTheLibraryAndTheStoredSetsAndOnlySetNamesAreEditable)
{
    EXPECT_EQ(setRowNames(), (QStringList{"ACTION LIBRARY", "All Actions", "Find Sets", "Typography"}));
    EXPECT_EQ(lists_->selectedSetRow(), VXFindSetListController::kLibraryRow);
    // The library has a list identifier of its own but isn't a find set, so the set identifier is
    // empty while it is selected.
    EXPECT_EQ(lists_->currentSetListID(), VXFindSetLibraryID);
    EXPECT_FALSE(lists_->currentFindSetID());
    // The library by name; a set in its order, its lost action as missing.
    EXPECT_EQ(actionRowNames(), (QStringList{"Dashes", "Spaces", "Spelling"}));
    selectSet("Typography");
    EXPECT_EQ(actionRowNames(), (QStringList{"Spaces", "<missing>", "Dashes"}));
    EXPECT_TRUE(lists_->actionRowIsMissing(1));
    // Rows 0 and 2 are headings. Besides refusing them, the controller must keep the earlier
    // selection, row 3.
    for (int heading : {0, 2})
        EXPECT_FALSE(lists_->selectSetRow(heading));
    EXPECT_EQ(lists_->selectedSetRow(), 3);
    EXPECT_FALSE(lists_->canEditSetRow(VXFindSetListController::kLibraryRow));
    EXPECT_FALSE(lists_->canEditSetRow(0));
    EXPECT_TRUE(lists_->canEditSetRow(3));
}

TEST_F(FindSetListsTest, AnEmptyStoreShowsTheThreeFixedRows)
{
    // The set is deleted in the store directly, behind the controller's back, so the reload is
    // called by hand. The false keeps the set's actions.
    sets_->deleteSetWithIDDeleteActions("FS-typo", false);
    lists_->reloadAll();
    EXPECT_EQ(setRowNames(), (QStringList{"ACTION LIBRARY", "All Actions", "Find Sets"}));
}

TEST_F(FindSetListsTest, AddedAndRenamedSetsReachTheFolderAndStaySelectedAsTheListSorts)
{
    lists_->setAddButton();
    // The new set sorts behind "Typography" and so lands on row 4, which is also the row offered
    // for naming.
    EXPECT_EQ(setRowNames().mid(3), (QStringList{"Typography", "untitled Find Set"}));
    EXPECT_EQ(lists_->selectedSetRow(), 4);
    EXPECT_EQ(editedSetRows_, (std::vector<int>{4}));
    EXPECT_TRUE(lists_->actionsListItems().isEmpty());

    // The identifier is kept as a copy because rows move when names change: "Apostrophes" takes
    // the set from row 4 to row 3, and only the identifier still tells that the same set is
    // selected.
    const QString added = *lists_->currentFindSetID();
    lists_->setNameForSetRow(4, "Apostrophes");
    EXPECT_EQ(setRowNames().mid(3), (QStringList{"Apostrophes", "Typography"}));
    EXPECT_EQ(lists_->currentFindSetID(), added);
    EXPECT_EQ(Reread().setNames(), (QStringList{"Apostrophes", "Typography"}));

    // A name another set has is kept, and so is an empty one: both are
    // listed, as stored.
    lists_->setNameForSetRow(lists_->selectedSetRow(), "Typography");
    EXPECT_EQ(Reread().setNames(), (QStringList{"Typography", "Typography"}));
    // An empty name sorts to the front, and the selection still follows the set.
    lists_->setNameForSetRow(lists_->selectedSetRow(), "");
    EXPECT_EQ(Reread().setNames(), (QStringList{"", "Typography"}));
    EXPECT_EQ(lists_->currentFindSetID(), added);
    // The library row has no name to change.
    lists_->setNameForSetRow(VXFindSetListController::kLibraryRow, "Mine");
    EXPECT_EQ(setRowNames()[1], "All Actions");
}

TEST_F(FindSetListsTest, DuplicatedSetsCopyTheListAndDeletedOnesLeaveTheFolder)
{
    selectSet("Typography");
    lists_->setOptionsPopup(VXFindSetOptionsPopup::DuplicateFindSet);
    EXPECT_EQ(setRowNames().mid(3), (QStringList{"Typography", "Typography copy"}));
    EXPECT_EQ(lists_->selectedSetRow(), 4);
    EXPECT_EQ(editedSetRows_, (std::vector<int>{4}));
    // The copy takes over the list of identifiers as it is, with the lost action in its place.
    EXPECT_EQ(Reread().actionNames("Typography copy"), (QStringList{"Spaces", "", "Dashes"}));

    // The Delete key asks; Cancel keeps the set.
    answer_ = 1;
    // The key counts as handled even though the answer was Cancel: the result doesn't tell whether
    // anything was deleted.
    EXPECT_TRUE(lists_->setListDeleteKey());
    EXPECT_EQ(alerts_, (QStringList{"Are you sure you want to delete this Find Set?"}));
    EXPECT_EQ(Reread().setNames().size(), 2);
    // Deleting the last row selects the row that is last now.
    answer_ = 0;
    lists_->setListDeleteKey();
    EXPECT_EQ(Reread().setNames(), (QStringList{"Typography"}));
    EXPECT_EQ(lists_->selectedSetRow(), 3);
    EXPECT_EQ(Reread().actions->allActions().size(), 3) << "a plain delete keeps the actions";

    // With its actions: they leave the library too; no set left selects
    // the library.
    lists_->setOptionsPopup(VXFindSetOptionsPopup::DeleteFindSetAndActions);
    EXPECT_EQ(alerts_.back(), "Are you sure you want to delete the Find Set and its included Actions?");
    Reread reread;
    EXPECT_TRUE(reread.setNames().isEmpty());
    // The set held the actions for spaces and dashes, so just the spelling action remains. The
    // lost identifier in the set doesn't get in the way.
    EXPECT_EQ(reread.actions->allActions(), (QStringList{"FA-colour"}));
    EXPECT_EQ(lists_->selectedSetRow(), VXFindSetListController::kLibraryRow);
    EXPECT_EQ(actionRowNames(), (QStringList{"Spelling"}));
}

TEST_F(FindSetListsTest, AddedActionsGoToTheLibraryAndToTheSelectedSet)
{
    lists_->actionsAddButton();
    // In the library the new action takes its place by name, which happens to be the last.
    EXPECT_EQ(actionRowNames(), (QStringList{"Dashes", "Spaces", "Spelling", "untitled Find Action"}));
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{3}));
    EXPECT_EQ(editedActionRows_, (std::vector<int>{3}));
    EXPECT_TRUE(lists_->actionEditorVisible());

    selectSet("Typography");
    lists_->actionsAddButton();
    // A set keeps its own order instead of sorting, so the new action is appended behind "Dashes".
    EXPECT_EQ(actionRowNames(), (QStringList{"Spaces", "<missing>", "Dashes", "untitled Find Action"}));
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{3}));
    Reread reread;
    EXPECT_EQ(reread.actionNames("Typography"), (QStringList{"Spaces", "", "Dashes", "untitled Find Action"}));
    // Three actions from the start and one from each of the two adds. The one added to the set is
    // in the library as well.
    EXPECT_EQ(reread.actions->allActions().size(), 5);

    lists_->setNameForActionRow(3, "Quotes");
    EXPECT_EQ(Reread().actionNames("Typography").back(), "Quotes");
    // Sorted by name, "Quotes" would move up. The row stays at 3 because the set's order doesn't
    // depend on names.
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{3}));
}

TEST_F(FindSetListsTest, DuplicatingAnActionCopiesItAsTheEditorHoldsIt)
{
    ASSERT_TRUE(lists_->selectActionRows({0}));   // Dashes
    ASSERT_TRUE(lists_->duplicateEnabled());
    lists_->editor().setFindActionComment("edited");
    // Changing the editor's field doesn't count as an edit by itself; this call reports it.
    // Without it there would be no unsaved change and no question below.
    lists_->didModifyEditedAction();
    answer_ = 1;   // Don't Save: the copy carries the edit, the original not.
    lists_->actionsDuplicateButton();
    EXPECT_EQ(alerts_, (QStringList{"Save Changes to \"Dashes\"?"}));
    EXPECT_EQ(actionRowNames(), (QStringList{"Dashes", "Dashes copy", "Spaces", "Spelling"}));
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{1}));
    Reread reread;
    // The copy has an identifier of its own, found here through the selection, which has moved to
    // it. The two comments show that the edit reached the copy alone.
    const QString copy = lists_->selectedActionIDs().front();
    EXPECT_EQ(reread.actions->findActionWithID(copy)->comment(), "edited");
    EXPECT_EQ(reread.actions->findActionWithID("FA-dash")->comment(), "Long dashes");
}

TEST_F(FindSetListsTest, TheFilterNarrowsByNameCommentOrExpressionAndFreezesNames)
{
    struct Case {
        const char* filter;
        QStringList rows;
    } cases[] = {{"", {"Dashes", "Spaces", "Spelling"}},
                 {"SPEL", {"Spelling"}},
                 {"long DASH", {"Dashes"}},   // the comment
                 {"colo", {"Spelling"}},      // the expressions
                 {"nothing", {}}};
    for (const Case& c : cases) {
        // Each entry replaces the one before it, so a narrower result never carries over. Case is
        // ignored, and "colo" is in neither the name nor the comment of the row it finds.
        EXPECT_TRUE(lists_->filterFieldChanged(c.filter));
        EXPECT_EQ(actionRowNames(), c.rows) << c.filter;
    }
    lists_->filterFieldChanged("");
    ASSERT_TRUE(lists_->selectActionRows({2}));   // Spelling
    lists_->filterFieldChanged("colo");
    // "Spelling" was row 2 of the full list and is row 0 of the filtered one.
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{0})) << "the selection follows its action";
    EXPECT_FALSE(lists_->canEditActionRow(0));
    // Called although the row can't be edited, to show that the name is refused here too and not
    // just in the question above.
    lists_->setNameForActionRow(0, "Colours");
    EXPECT_EQ(actions_->findActionNameWithID("FA-colour"), "Spelling");
    // Another entry clears the filter.
    selectSet("Typography");
    EXPECT_TRUE(lists_->actionFilter().isEmpty());
    EXPECT_EQ(lists_->actionsListItems().size(), 3);
}

TEST_F(FindSetListsTest, DeletingRowsOfAFilteredSetRemovesExactlyThoseFromTheSet)
{
    actions_->addFindActionForIDName(listedAction("x", "y").get(), "FA-x", "Ex");
    // "FA-dash" is in the set twice, at positions 0 and 3. Filtered by "dash", these become rows 0
    // and 1.
    sets_->setFindSetForFindSetID(VXFindSet::initWithFindActions({"FA-dash", "FA-space", "FA-x", "FA-dash"}).get(),
                                  "FS-typo");
    selectSet("Typography");
    lists_->filterFieldChanged("dash");
    EXPECT_EQ(actionRowNames(), (QStringList{"Dashes", "Dashes"}));
    ASSERT_TRUE(lists_->selectActionRows({1}));
    // Row 1 must be traced back to position 3 of the set. Deleting by identifier would take both
    // entries, and deleting position 1 would take "Spaces"; the result keeps the first "Dashes",
    // "Spaces" and "Ex".
    EXPECT_TRUE(lists_->actionListDeleteKey());
    EXPECT_TRUE(alerts_.isEmpty()) << "a set's rows go without a question";
    EXPECT_EQ(Reread().actionNames("Typography"), (QStringList{"Dashes", "Spaces", "Ex"}));
    // The deleted row was the last one shown, so the selection falls back to the row that is last
    // now.
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{0}));
    EXPECT_EQ(actions_->allActions().size(), 4) << "the library keeps them";
}

TEST_F(FindSetListsTest, DeletingActionsFromTheLibraryAsksAndLeavesSetsShowingThemMissing)
{
    EXPECT_FALSE(lists_->actionListDeleteKey()) << "nothing selected";
    ASSERT_TRUE(lists_->selectActionRows({0, 1}));   // Dashes, Spaces
    // With two rows selected there is no single action to edit, so a caption stands in for the
    // editor and duplicating is off.
    EXPECT_EQ(lists_->editorPlaceholderCaption(), "Multiple Selection");
    EXPECT_FALSE(lists_->duplicateEnabled());
    answer_ = 1;
    lists_->actionListDeleteKey();
    // Cancel keeps all three actions, and the same two rows stay selected for the next try.
    EXPECT_EQ(actions_->allActions().size(), 3);
    answer_ = 0;
    lists_->actionListDeleteKey();
    EXPECT_EQ(alerts_.back(), "Are you sure you want to delete these Find Actions?");
    EXPECT_EQ(Reread().actions->allActions(), (QStringList{"FA-colour"}));
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{0}));
    selectSet("Typography");
    // Deleting from the library doesn't touch the sets. The two identifiers stay in the list and
    // now show as missing beside the one that was lost from the start.
    EXPECT_EQ(actionRowNames(), (QStringList{"<missing>", "<missing>", "<missing>"}));
}

TEST_F(FindSetListsTest, SelectingAnActionFillsTheEditorAndEachEditIsSavedToTheStore)
{
    EXPECT_EQ(lists_->editorPlaceholderCaption(), "No Action Selected");
    ASSERT_TRUE(lists_->selectActionRows({1}));   // Spaces, stored with location 3
    ASSERT_TRUE(lists_->actionEditorVisible());
    VXFindActionEditorModel& editor = lists_->editor();
    EXPECT_EQ(editor.findRegex()->plainTextRepresentation(true), "  ");
    // The stored location 3 isn't taken over as it is: the editor shows it as everywhere.
    EXPECT_EQ(editor.matchLocation(), VXMatchLocationAll);
    // The action was stored with 1 | 8. Loading it doesn't count as a change.
    EXPECT_EQ(editor.matchOptions(), VXMatchIgnoreCase | VXMatchWholeWords);
    EXPECT_FALSE(editor.haveModificationToCurrentAction());

    // One row per kind of edit: how to make it and how to recognise it in the reread action. The
    // edits build on each other, as they go to the same action: switching ignore case off leaves
    // whole words because both were on before.
    struct Edit {
        const char* what;
        std::function<void()> apply;
        std::function<bool(const VXFindAction&)> stored;
    } edits[] = {
        {"comment", [&] { editor.setFindActionComment("two spaces"); },
         [](const VXFindAction& a) { return a.comment() == "two spaces"; }},
        {"ignore case off", [&] { editor.setMatchOptionFlagValue(VXMatchIgnoreCase, false); },
         [](const VXFindAction& a) { return a.matchOptions() == VXMatchWholeWords; }},
        {"location", [&] { editor.setMatchLocation(VXMatchLocationNotes); },
         [](const VXFindAction& a) { return a.matchLocation() == VXMatchLocationNotes; }},
        {"find", [&] { editor.setFindRegex(VXRegexGroup::groupWithLiteralString("   ")); },
         [](const VXFindAction& a) { return a.findExpression()->plainTextRepresentation(true) == "   "; }},
        {"replace", [&] { editor.setReplaceRegex(VXRegexGroup::groupWithLiteralString("_")); },
         [](const VXFindAction& a) { return a.replaceExpression()->plainTextRepresentation(true) == "_"; }},
        {"empty comment", [&] { editor.setFindActionComment(""); },
         [](const VXFindAction& a) { return a.comment().isNull(); }},
    };
    for (const Edit& edit : edits) {
        edit.apply();
        lists_->didModifyEditedAction();
        // The count is 1 in every round because the save before it set it back. A higher number
        // would mean that one edit was counted twice or an earlier one was still open.
        EXPECT_EQ(editor.actionModificationCount(), 1) << edit.what;
        lists_->saveChangesToCurrentAction();
        EXPECT_FALSE(editor.haveModificationToCurrentAction()) << edit.what;
        // Read through new managers, so the check sees the file and not the object the editor
        // works with. The reference keeps the action alive after those managers are gone.
        pf::Ref<VXFindAction> stored = Reread().actions->findActionWithID("FA-space");
        ASSERT_TRUE(stored) << edit.what;
        EXPECT_TRUE(edit.stored(*stored)) << edit.what;
    }
    // Revert brings the stored action back.
    editor.setFindActionComment("not kept");
    lists_->didModifyEditedAction();
    lists_->revertCurrentAction();
    EXPECT_FALSE(editor.haveModificationToCurrentAction());
    // The comment goes back to the last saved state, and the last edit in the table had saved it
    // empty.
    EXPECT_TRUE(editor.findActionComment().isEmpty());
}

TEST_F(FindSetListsTest, UnsavedEditsAskBeforeTheSelectionMoves)
{
    ASSERT_TRUE(lists_->selectActionRows({0}));
    VXFindActionEditorModel& editor = lists_->editor();
    editor.setFindActionComment("changed");
    lists_->didModifyEditedAction();

    // Cancel: the selection and the edits stay.
    answer_ = 2;
    // False means that the selection hasn't moved yet, because the question has to be answered
    // first. Here the answer is Cancel, so it never moves.
    EXPECT_FALSE(lists_->selectActionRows({2}));
    waitForTheQuestion();
    EXPECT_EQ(alerts_, (QStringList{"Save Changes to \"Dashes\"?"}));
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{0}));
    EXPECT_TRUE(editor.haveModificationToCurrentAction());
    // Filtering could take the edited action out of the list, so with unsaved edits it is held
    // back as well.
    EXPECT_FALSE(lists_->filterFieldChanged("spel"));
    EXPECT_TRUE(lists_->actionFilter().isEmpty());

    // Save: stored, then the next action is loaded clean.
    answer_ = 0;
    // Again false at first, although the answer lets the move happen: the controller carries it
    // out after the save, so the new row can be checked only after waiting.
    EXPECT_FALSE(lists_->selectSetRow(3));
    waitForTheQuestion();
    EXPECT_EQ(lists_->selectedSetRow(), 3);
    EXPECT_EQ(actions_->findActionWithID("FA-dash")->comment(), "changed");
    EXPECT_FALSE(editor.haveModificationToCurrentAction());

    // Don't Save: the selection moves and nothing is stored.
    ASSERT_TRUE(lists_->selectActionRows({2}));   // Dashes in the set
    editor.setFindActionComment("dropped");
    lists_->didModifyEditedAction();
    answer_ = 1;
    lists_->selectActionRows({0});
    waitForTheQuestion();
    EXPECT_EQ(lists_->selectedActionRows(), (std::vector<int>{0}));
    // "changed" is what the Save above stored; "dropped" never got there.
    EXPECT_EQ(actions_->findActionWithID("FA-dash")->comment(), "changed");
    EXPECT_FALSE(editor.haveModificationToCurrentAction());
}

} // namespace

namespace {

// The window over the same stores: its lists show the controller's rows,
// the editor's controls edit the selected action, one change per edit.
TEST_F(FindSetListsTest, TheWindowsControlsDriveTheListsAndTheEditor)
{
    // The window brings a controller of its own. The fixture's is removed first, so that a single
    // controller works on the stores.
    lists_.reset();
    VXFindSetWindow window(actions_.get(), sets_.get());
    VXFindSetListController& lists = window.lists();
    // The three fixed rows and "Typography".
    EXPECT_EQ(window.setList()->numberOfRows(), 4);
    EXPECT_EQ(window.setList()->selectedRows(), (std::vector<int>{VXFindSetListController::kLibraryRow}));
    EXPECT_EQ(window.actionsList()->numberOfRows(), 3);
    EXPECT_EQ(window.actionsListHeaderText()->text(), "3 items");
    EXPECT_TRUE(window.editorView()->isHidden());
    EXPECT_EQ(window.editorPlaceholderCaption()->text(), "No Action Selected");

    // The filter field narrows the middle list.
    window.actionsFilterField()->setStringValue("SPEL");
    // Setting the text in code is followed by the notification by hand, in place of a person
    // typing. The window filters on the notification.
    window.actionsFilterField()->textDidChange();
    EXPECT_EQ(window.actionsList()->numberOfRows(), 1);
    // Takes the way of a click in the list: the row is proposed to the window, which selects it if
    // the controller agrees. Under the filter, row 0 is "Spelling".
    window.listViewProposeSelection(*window.actionsList(), {0});
    EXPECT_EQ(window.actionsList()->selectedRows(), (std::vector<int>{0}));
    ASSERT_FALSE(window.editorView()->isHidden());
    EXPECT_EQ(window.editorFindField()->regex()->plainTextRepresentation(true), "colour");
    EXPECT_EQ(window.editorReplaceField()->regex()->plainTextRepresentation(true), "color");
    EXPECT_TRUE(window.editorIgnoreCaseCheckbox()->isOn());
    EXPECT_EQ(window.actionOptionsNameField()->text(), "Spelling");
    EXPECT_FALSE(window.actionOptionsSaveAction()->isEnabled());

    // From here to the save each control makes one edit and the count must rise by exactly one. A
    // control that reported twice, or reported text the window itself had put in, would show up as
    // a higher number.
    window.editorWholeWordsCheckbox()->handleClick();
    EXPECT_EQ(lists.editor().actionModificationCount(), 1);
    window.editorComment()->setStringValue("US spelling");
    window.editorComment()->textDidChange();
    EXPECT_EQ(lists.editor().actionModificationCount(), 2);
    // Typing into the expression fields: one edit each.
    window.editorFindField()->insertText("x");
    EXPECT_EQ(lists.editor().actionModificationCount(), 3);
    window.editorReplaceField()->insertText("y");
    EXPECT_EQ(lists.editor().actionModificationCount(), 4);
    EXPECT_TRUE(window.actionOptionsSaveAction()->isEnabled());
    EXPECT_EQ(actions_->findActionWithID("FA-colour")->comment(), "") << "nothing stored before Save";
    lists.saveChangesToCurrentAction();
    pf::Ref<VXFindAction> stored = Reread().actions->findActionWithID("FA-colour");
    EXPECT_EQ(stored->comment(), "US spelling");
    EXPECT_EQ(stored->matchOptions(), VXMatchIgnoreCase | VXMatchWholeWords);
    // The typed letters stand in front because the insertion point of a freshly loaded field is at
    // the start.
    EXPECT_EQ(stored->findExpression()->plainTextRepresentation(true), "xcolour");
    EXPECT_EQ(stored->replaceExpression()->plainTextRepresentation(true), "ycolor");
    EXPECT_FALSE(window.actionOptionsSaveAction()->isEnabled());

    // A new set opens its name for editing; the typed name is stored.
    window.bottomBarButtonAction(*window.setAddButton());
    ASSERT_TRUE(window.setList()->isEditing());
    window.setList()->fieldEditor()->setStringValue("Quotes");
    // Ending with true keeps the typed text and passes it on as the set's new name.
    window.setList()->endEditing(true);
    EXPECT_EQ(Reread().setNames(), (QStringList{"Quotes", "Typography"}));
    // "Quotes" sorts before "Typography", so the new set moves up to row 3 and the selection with
    // it.
    EXPECT_EQ(window.setList()->selectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(window.setList()->numberOfRows(), 5);
    EXPECT_EQ(window.actionsFilterField()->stringValue(), "");

    // With no document open the fields still get streams for make-autotitle
    // and make-note elements.
    EXPECT_TRUE(window.autotitleConfigurationForRegexEditor(window.editorFindField()));
    VXNoteStreamContainer* notes = window.noteStreamContainerForRegexEditor(window.editorReplaceField());
    ASSERT_TRUE(notes);
    // Both fields get the same container, so what the two expressions say about note streams
    // refers to the same streams.
    EXPECT_EQ(notes, window.noteStreamContainerForRegexEditor(window.editorFindField()));
}

} // namespace
