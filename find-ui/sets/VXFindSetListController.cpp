/*
 * Runs the two lists of the find-set window, sets and actions, and loads the one selected action
 * into the editor model. A selection passes from set row to action rows to editor, each step
 * discarding what depended on the one before. While the editor holds unsaved edits, a selection
 * change is put off until the user has answered the save question. Both lists are cached and
 * selections are kept as row numbers, so after a change to a store or the filter the cache has to
 * be cleared before rows are worked out again. The window learns of changes through the callbacks
 * given to tell().
 */
#include "find-ui/sets/VXFindSetListController.h"

#include "find-ui/sets/VXFindSetOptionsPopup.h"

#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Format.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"

#include <algorithm>

VXFindSetListController::VXFindSetListController(VXFindActionManager* actions, VXFindSetManager* sets)
    : actions_(actions ? actions : VXFindActionManager::sharedManager()),
      sets_(sets ? sets : VXFindSetManager::sharedManager())
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // The observers capture this, so their tokens are kept for the destructor to remove them.
    actionsToken_ = center.addObserver(VXFindActionManagerActionsChanged, nullptr,
                                       [this](const pf::Notification&) { actionListChanged(); });
    setsToken_ = center.addObserver(VXFindSetManagerFindSetChanged, nullptr,
                                    [this](const pf::Notification& n) { findSetChanged(n); });
    // Comes last because it already reads the lists through both managers.
    setSelectedSetRowNow(kLibraryRow);
}

// Calls queued with performLater() may still run after this. They hold their own reference to the
// alive flag and look at it before they touch the controller.
VXFindSetListController::~VXFindSetListController()
{
    *alive_ = false;
    pf::NotificationCenter::defaultCenter().removeObserver(actionsToken_);
    pf::NotificationCenter::defaultCenter().removeObserver(setsToken_);
}

// Callers read the result as a position in the buttons, 0 being the first, so the order in which
// they pass the buttons decides what an answer means.
int VXFindSetListController::runAlert(const QString& message, const QString& informative, std::vector<QString> buttons)
{
    pf::ui::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = std::move(buttons);
    alert.style = pf::ui::Alert::Style::Warning;
    return alert.runModal(alertWindow_);
}

// ---- the set list ----

const std::vector<VXFindSetListController::SetListItem>& VXFindSetListController::setListItems()
{
    // Built on first use and kept until setItems_ is reset, which also ends the life of the
    // references handed out here.
    if (!setItems_) {
        // Headings are the items with an empty identifier. These three fill rows 0 to 2, so the
        // set at index 0 of allFindSets() is shown in row 3.
        std::vector<SetListItem> items{{VXLocalizedString("ACTION LIBRARY"), QString()},
                                       {VXLocalizedString("All Actions"), VXFindSetLibraryID},
                                       {VXLocalizedString("Find Sets"), QString()}};
        for (const QString& identifier : sets_->allFindSets())
            items.push_back({sets_->findSetNameForIdentifier(identifier), identifier});
        setItems_ = std::move(items);
    }
    return *setItems_;
}

void VXFindSetListController::refreshSetList()
{
    setItems_.reset();
    tell(listsChanged);
}

QString VXFindSetListController::currentSetListID()
{
    const auto& items = setListItems();
    if (selectedSetRow_ < 0 || size_t(selectedSetRow_) >= items.size())
        return QString();
    return items[size_t(selectedSetRow_)].identifier;
}

// Gives nothing for the library or a heading, so commands that need a real set can stop on an
// empty result.
std::optional<QString> VXFindSetListController::currentFindSetID()
{
    const QString identifier = currentSetListID();
    if (identifier.isEmpty() || identifier == VXFindSetLibraryID)
        return std::nullopt;
    return identifier;
}

// True means the row is selected on return. False means the selection has not moved: the row
// cannot be chosen, or the save question is still to be asked.
bool VXFindSetListController::selectSetRow(int row)
{
    const auto& items = setListItems();
    if (row < 0 || size_t(row) >= items.size() || items[size_t(row)].isHeading())
        return false;
    // Tested before the edits, so choosing the current row again does not raise the save question.
    if (row == selectedSetRow_)
        return true;
    if (editor_.haveModificationToCurrentAction()) {
        triggerSetListSelectionChangeValidation(row);
        return false;
    }
    setSelectedSetRowNow(row);
    return true;
}

// Does not look at unsaved edits; loading the new selection sets the modification count back to 0,
// so callers settle the edits first.
void VXFindSetListController::setSelectedSetRowNow(int row)
{
    selectedSetRow_ = row;
    adjustToSelectedSet();
}

void VXFindSetListController::adjustToSelectedSet()
{
    // The filter and the action rows belong to the list of the set just left. They go before the
    // window is told, so that it does not read old rows against the new list.
    actionFilter_.clear();
    clearActionCache();
    selectedActionRows_.clear();
    tell(listsChanged);
    adjustToSelectedAction();
}

void VXFindSetListController::setListClicked()
{
    if (editor_.haveModificationToCurrentAction()) {
        // Passing the row already selected is a signal: validateSetListSelectionChange() then
        // clears the action selection instead of changing the set. If a set row is already waiting
        // for its answer, the click adds nothing.
        if (pendingSetRow_ < 0)
            triggerSetListSelectionChangeValidation(selectedSetRow_);
        return;
    }
    setSelectedActionRowsNow({});
}

bool VXFindSetListController::canEditSetRow(int row)
{
    const auto& items = setListItems();
    return row >= kFirstSetRow && size_t(row) < items.size();
}

void VXFindSetListController::setNameForSetRow(int row, const QString& name)
{
    if (!canEditSetRow(row) || !mayChangeStores())
        return;
    // Taken before the rename, because the row number may stand for another set once the list is
    // rebuilt.
    const QString identifier = setListItems()[size_t(row)].identifier;
    // The window refreshes itself; an empty name is stored as given.
    ++blockSetChangedNotifications_;
    sets_->setNameForFindSetID(name, identifier);
    --blockSetChangedNotifications_;
    setItems_.reset();
    // The place is looked up by identifier in case the store lists the set elsewhere after the
    // rename. Index 2 gives kFirstSetRow + 2.
    const int index = int(sets_->allFindSets().indexOf(identifier));
    selectedSetRow_ = index >= 0 ? kFirstSetRow + index : kLibraryRow;
    tell(listsChanged);
    tell(controlsChanged);
}

bool VXFindSetListController::setListDeleteKey()
{
    // The key counts as handled even when there is no set to delete or the stores may not be
    // changed.
    if (!currentFindSetID() || !mayChangeStores())
        return true;
    if (runAlert(VXLocalizedString("Are you sure you want to delete this Find Set?"), QString(),
                 {VXLocalizedString("Delete"), VXLocalizedString("Cancel")})
        == 0)
        deleteSelectedFindSet(false);
    return true;
}

// ---- the action list ----

QStringList VXFindSetListController::currentFindSetUnfilteredList()
{
    // The result is a list of its own that callers may alter and store back. A set can name
    // actions that no longer exist; those identifiers stay in.
    if (isLibrarySelected())
        return actions_->allActions();
    if (const std::optional<QString> identifier = currentFindSetID())
        if (pf::Ref<VXFindSet> set = sets_->findSetWithID(*identifier))
            return set->findActions();
    return {};
}

bool VXFindSetListController::matchesFilter(const QString& identifier)
{
    if (actionFilter_.isEmpty())
        return true;
    const auto contains = [this](const QString& text) { return text.contains(actionFilter_, Qt::CaseInsensitive); };
    // The name is tried first, so an identifier without a stored action can still match by it.
    // Filter "dat" finds "Update", as case and position do not matter.
    if (contains(actions_->findActionNameWithID(identifier)))
        return true;
    pf::Ref<VXFindAction> action = actions_->findActionWithID(identifier);
    if (!action)
        return false;
    return contains(action->comment())
           || (action->findExpression() && contains(action->findExpression()->plainTextRepresentation(true)))
           || (action->replaceExpression() && contains(action->replaceExpression()->plainTextRepresentation(true)));
}

const QStringList& VXFindSetListController::actionsListItems()
{
    // Action row numbers are positions in this filtered list, so they hold only until
    // clearActionCache() and the next build.
    if (!actionItems_) {
        QStringList items;
        for (const QString& identifier : currentFindSetUnfilteredList())
            if (matchesFilter(identifier))
                items << identifier;
        actionItems_ = std::move(items);
    }
    return *actionItems_;
}

std::vector<int> VXFindSetListController::actionListItemsMapping()
{
    // Applies the same filter in the same order as actionsListItems(), so entry n belongs to
    // visible row n. In a set A, B, C, D where the filter leaves B and D, the mapping is 1, 3:
    // visible row 1 is position 3 of the whole set.
    std::vector<int> mapping;
    const QStringList unfiltered = currentFindSetUnfilteredList();
    for (int position = 0; position < unfiltered.size(); ++position)
        if (matchesFilter(unfiltered[position]))
            mapping.push_back(position);
    return mapping;
}

// Rows come out in ascending order, whatever the order of the identifiers. An identifier the set
// lists twice gives two rows, and one hidden by the filter gives none.
std::vector<int> VXFindSetListController::actionIdentifiersToActionListRowIndexes(const QStringList& identifiers)
{
    std::vector<int> rows;
    const QStringList& items = actionsListItems();
    for (int row = 0; row < items.size(); ++row)
        if (identifiers.contains(items[row]))
            rows.push_back(row);
    return rows;
}

QStringList VXFindSetListController::actionListRowIndexesToIdentifies(const std::vector<int>& rows)
{
    QStringList identifiers;
    const QStringList& items = actionsListItems();
    // Rows outside the list are skipped, so the result can be shorter than the rows passed in.
    for (int row : rows)
        if (row >= 0 && row < items.size())
            identifiers << items[row];
    return identifiers;
}

void VXFindSetListController::setActionFilterRefresh(const QString& filter, bool refresh)
{
    if (filter == actionFilter_)
        return;
    // The identifiers are read while the rows still fit the old list. With A, B, C shown and C
    // selected, a filter that leaves B and C moves the selection from row 2 to row 1.
    const QStringList selected = selectedActionIDs();
    actionFilter_ = filter;
    clearActionCache();
    // Without a refresh the selected rows still count against the old list, so the caller has to
    // select anew.
    if (!refresh)
        return;
    selectedActionRows_ = actionIdentifiersToActionListRowIndexes(selected);
    tell(listsChanged);
    adjustToSelectedAction();
}

bool VXFindSetListController::filterFieldChanged(const QString& text)
{
    if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction()) {
        // The filter in force has not changed; telling the window lets it put its field back to
        // that text.
        tell(listsChanged);
        return false;
    }
    setActionFilterRefresh(text, true);
    return true;
}

void VXFindSetListController::clearActionFilter()
{
    actionFilter_.clear();
    clearActionCache();
}

bool VXFindSetListController::selectActionRows(std::vector<int> rows)
{
    // The stored selection is compared as a sorted list without repeats, so 3, 1, 3 becomes 1, 3
    // and equals a selection of those two rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows == selectedActionRows_)
        return true;
    if (editor_.haveModificationToCurrentAction()) {
        triggerActionListSelectionChangeValidation(std::move(rows));
        return false;
    }
    setSelectedActionRowsNow(std::move(rows));
    return true;
}

void VXFindSetListController::setSelectedActionRowsNow(std::vector<int> rows)
{
    // Rows are checked against the list as it is now, so a caller that changed a store clears the
    // cache before this call.
    const int count = numberOfActionRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    selectedActionRows_ = std::move(rows);
    tell(listsChanged);
    adjustToSelectedAction();
}

QString VXFindSetListController::findActionNameForFindActionID(const QString& identifier)
{
    if (!actions_->hasFindActionWithID(identifier))
        return VXLocalizedString("<missing>");
    return actions_->findActionNameWithID(identifier);
}

bool VXFindSetListController::actionRowIsMissing(int row)
{
    const QStringList& items = actionsListItems();
    // A row outside the list counts as missing, and that test keeps items[row] from being reached
    // with it.
    return row < 0 || row >= items.size() || !actions_->hasFindActionWithID(items[row]);
}

void VXFindSetListController::setNameForActionRow(int row, const QString& name)
{
    if (!canEditActionRow(row) || actionRowIsMissing(row) || !mayChangeStores())
        return;
    // Kept because the new name may move the action in the list. The row is found again by
    // identifier, and nothing is selected if the filter now hides the action.
    const QString identifier = actionsListItems()[row];
    actions_->setNameForFindActionWithID(name, identifier);
    clearActionCache();
    setSelectedActionRowsNow(actionIdentifiersToActionListRowIndexes({identifier}));
}

bool VXFindSetListController::actionListDeleteKey()
{
    if (selectedActionRows_.empty()) {
        pf::ui::Application::beep();
        return false;
    }
    if (!mayChangeStores())
        return true;
    // Remembered so that the selection can land at the same place after the deletion.
    const int first = selectedActionRows_.front();
    // In the library the actions themselves are deleted. The loop's list of identifiers is made
    // once before the first deletion, so notices that clear the cache meanwhile do not shift it.
    if (isLibrarySelected()) {
        if (runAlert(VXLocalizedString("Are you sure you want to delete these Find Actions?"),
                     VXLocalizedString("Deleting actions may affect other Find Sets that use them"),
                     {VXLocalizedString("Delete"), VXLocalizedString("Cancel")})
            != 0)
            return true;
        // Sets that list an action keep its identifier and show it missing.
        for (const QString& identifier : selectedActionIDs())
            actions_->deleteFindActionWithID(identifier);
    } else {
        // Only from the set: the visible rows' places in the whole set go.
        const std::vector<int> mapping = actionListItemsMapping();
        QStringList identifiers = currentFindSetUnfilteredList();
        std::vector<int> positions;
        for (int row : selectedActionRows_)
            if (row >= 0 && size_t(row) < mapping.size())
                positions.push_back(mapping[size_t(row)]);
        // Removing from the highest position down keeps the remaining positions right. For A, B,
        // C, D with positions 3 and 1, D goes and then B, leaving A, C; starting with 1 would have
        // moved D to position 2.
        std::sort(positions.rbegin(), positions.rend());
        for (int position : positions)
            identifiers.removeAt(position);
        storeCurrentSet(identifiers);
    }
    clearActionCache();
    // The row that moved up is selected, or the last one if the end was deleted: removing row 4 of
    // five leaves four rows, and min(4, 3) selects row 3. An empty list selects nothing.
    const int count = numberOfActionRows();
    std::vector<int> next;
    if (count > 0)
        next.push_back(std::min(first, count - 1));
    setSelectedActionRowsNow(next);
    return true;
}

// ---- commands ----

void VXFindSetListController::storeCurrentSet(const QStringList& identifiers)
{
    const std::optional<QString> identifier = currentFindSetID();
    if (!identifier)
        return;
    // Keeps findSetChanged() from reacting to the controller's own write, so the caller has to
    // clear the cache and refresh. Being a counter, it also holds when blocks are nested.
    ++blockSetChangedNotifications_;
    sets_->setFindSetForFindSetID(VXFindSet::initWithFindActions(identifiers).get(), *identifier);
    --blockSetChangedNotifications_;
}

void VXFindSetListController::setAddButton()
{
    // Asked first, so the user is not questioned about edits for a command that cannot go ahead.
    if (!mayChangeStores())
        return;
    if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction())
        return;
    addFindSetWithActions({});
}

void VXFindSetListController::addFindSetWithActions(const QStringList& identifiers)
{
    tell(endEditing);
    const QString identifier = VXFindSetManager::generateUniqueID();
    sets_->addFindSetForIDName(VXFindSet::initWithFindActions(identifiers).get(), identifier,
                               VXLocalizedString("untitled Find Set"));
    setItems_.reset();
    const int index = int(sets_->allFindSets().indexOf(identifier));
    if (index < 0) {
        refreshSetList();
        return;
    }
    // Cleared before the selection, because the window is told of the new lists before the editor
    // reloads. A selectActionRows() call arriving in between would otherwise find edits and queue
    // the save question.
    editor_.resetModificationCount();
    setSelectedSetRowNow(kFirstSetRow + index);
    if (editSetNameAtRow)
        editSetNameAtRow(kFirstSetRow + index);
}

void VXFindSetListController::actionsAddButton()
{
    if (!mayChangeStores())
        return;
    if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction())
        return;
    addFindActionOriginalName(nullptr, QString());
}

void VXFindSetListController::addFindActionOriginalName(const VXFindAction* action, const QString& originalName)
{
    pf::Ref<VXFindAction> made = action ? pf::Ref<VXFindAction>(const_cast<VXFindAction*>(action)) : VXFindAction::findAction();
    tell(endEditing);
    // A filter could hide the new action, whose name need not match it. From here until the new
    // selection below, the selected rows no longer fit the list.
    clearActionFilter();
    const QString identifier = VXFindActionManager::generateUniqueID();
    const QString name = originalName.isEmpty() ? VXLocalizedString("untitled Find Action")
                                                : pf::stringWithFormat(VXLocalizedString("%@ copy"), originalName);
    actions_->addFindActionForIDName(made.get(), identifier, name);
    if (!isLibrarySelected()) {
        // The action is already in its store, so the set does not list an identifier that is still
        // unknown.
        QStringList identifiers = currentFindSetUnfilteredList();
        identifiers << identifier;
        storeCurrentSet(identifiers);
    }
    clearActionCache();
    editor_.resetModificationCount();
    // In a set the new action was appended, so its row is the last one: row 4 when there were four
    // before. The library follows the store's order, so there the row is looked up.
    const std::vector<int> rows = isLibrarySelected() ? actionIdentifiersToActionListRowIndexes({identifier})
                                                      : std::vector<int>{numberOfActionRows() - 1};
    setSelectedActionRowsNow(rows);
    if (editActionNameAtRow && !selectedActionRows_.empty())
        editActionNameAtRow(selectedActionRows_.front());
}

void VXFindSetListController::actionsDuplicateButton()
{
    if (!duplicateEnabled_ || !mayChangeStores())
        return;
    if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction())
        return;
    // Read before the filter is cleared and the rows change. The copy comes from the editor, so
    // after "Don't Save" it has the edits while the stored action does not.
    const QString identifier = selectedActionID();
    pf::Ref<VXFindAction> current = editor_.pullFindActionFromModel();
    addFindActionOriginalName(current.get(), actions_->findActionNameWithID(identifier));
}

void VXFindSetListController::setOptionsPopup(int32_t command)
{
    // Export leaves the stores alone, so it comes before the check for changing them. Import needs
    // no selected set and comes before that check; the other commands work on the current set.
    if (command == VXFindSetOptionsPopup::ExportFindSet) {
        exportCommand();
        return;
    }
    if (!mayChangeStores())
        return;
    if (command == VXFindSetOptionsPopup::ImportFindSet) {
        if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction())
            return;
        importCommand();
        return;
    }
    if (!currentFindSetID())
        return;
    switch (command) {
    case VXFindSetOptionsPopup::DeleteFindSet:
        if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction())
            return;
        tell(endEditing);
        deleteSelectedFindSet(false);
        break;
    case VXFindSetOptionsPopup::DeleteFindSetAndActions:
        // Unsaved edits are not asked about, as the edited action is one of those in the set.
        tell(endEditing);
        if (runAlert(VXLocalizedString("Are you sure you want to delete the Find Set and its included Actions?"),
                     VXLocalizedString("Deleting actions may affect other Find Sets that use them"),
                     {VXLocalizedString("Delete"), VXLocalizedString("Cancel")})
            == 0)
            deleteSelectedFindSet(true);
        break;
    case VXFindSetOptionsPopup::DuplicateFindSet:
        if (editor_.haveModificationToCurrentAction() && !askSaveChangesToCurrentAction())
            return;
        tell(endEditing);
        duplicateSelectedSet();
        break;
    default:
        break;
    }
}

void VXFindSetListController::deleteSelectedFindSet(bool deleteActions)
{
    const std::optional<QString> identifier = currentFindSetID();
    if (!identifier)
        return;
    const int row = selectedSetRow_;
    sets_->deleteSetWithIDDeleteActions(*identifier, deleteActions);
    setItems_.reset();
    const int count = int(setListItems().size());
    editor_.resetModificationCount();
    // The set that moves up into the row is selected, or the last one. With sets in rows 3 to 5,
    // deleting row 5 leaves five items and selects row 4. When just the fixed rows remain, the
    // library is selected.
    if (count <= kFirstSetRow)
        setSelectedSetRowNow(kLibraryRow);
    else
        setSelectedSetRowNow(std::min(row, count - 1));
}

void VXFindSetListController::duplicateSelectedSet()
{
    const std::optional<QString> source = currentFindSetID();
    if (!source)
        return;
    pf::Ref<VXFindSet> set = sets_->findSetWithID(*source);
    if (!set)
        return;
    const QString identifier = VXFindSetManager::generateUniqueID();
    // Just the set is stored again under a new identifier; its actions are not copied, so both
    // sets list the same ones.
    sets_->addFindSetForIDName(set.get(), identifier,
                               pf::stringWithFormat(VXLocalizedString("%@ copy"), sets_->findSetNameForIdentifier(*source)));
    setItems_.reset();
    const int index = int(sets_->allFindSets().indexOf(identifier));
    if (index < 0) {
        refreshSetList();
        return;
    }
    editor_.resetModificationCount();
    setSelectedSetRowNow(kFirstSetRow + index);
    if (editSetNameAtRow)
        editSetNameAtRow(kFirstSetRow + index);
}

// ---- the editor ----

pf::Ref<VXFindAction> VXFindSetListController::pullFindActionFromModel() { return editor_.pullFindActionFromModel(); }

QString VXFindSetListController::selectedActionID()
{
    // Several selected rows give an empty identifier like none at all, so the editor and the save
    // work on exactly one action.
    if (selectedActionRows_.size() != 1)
        return QString();
    const QStringList identifiers = selectedActionIDs();
    return identifiers.isEmpty() ? QString() : identifiers.front();
}

void VXFindSetListController::adjustToSelectedAction()
{
    editorVisible_ = false;
    pf::Ref<VXFindAction> action;
    const QString identifier = selectedActionID();
    if (!identifier.isEmpty())
        action = actions_->findActionWithID(identifier);
    if (action) {
        editor_.pushFindActionToModel(*action);
        editorVisible_ = true;
        placeholderCaption_.clear();
    } else if (selectedActionRows_.size() == 1) {
        placeholderCaption_ = VXLocalizedString("Action Not Found");
    } else if (selectedActionRows_.empty()) {
        placeholderCaption_ = VXLocalizedString("No Action Selected");
    } else {
        placeholderCaption_ = VXLocalizedString("Multiple Selection");
    }
    // With no action loaded, the model still holds the former action's values. The count is
    // cleared so they do not pass for edits, and duplicating is switched off so they are not
    // copied.
    editor_.resetModificationCount();
    duplicateEnabled_ = editorVisible_;
    tell(editorChanged);
    tell(controlsChanged);
}

void VXFindSetListController::didModifyEditedAction()
{
    editor_.didModifyEditedAction();
    tell(controlsChanged);
}

void VXFindSetListController::saveChangesToCurrentAction()
{
    const QString identifier = selectedActionID();
    if (identifier.isEmpty() || !mayChangeStores())
        return;
    actions_->setFindActionForID(editor_.pullFindActionFromModel().get(), identifier);
    // Loading the stored action again also sets the modification count back to 0.
    adjustToSelectedAction();
}

// Returns whether the caller may go on: true for "Save" and "Don't Save", false for "Cancel". The
// current editing is ended first, so that text still being typed can reach the model before it is
// saved.
bool VXFindSetListController::askSaveChangesToCurrentAction()
{
    tell(endEditing);
    const QString name = actions_->findActionNameWithID(selectedActionID());
    const int answer = runAlert(pf::stringWithFormat(VXLocalizedString("Save Changes to \"%@\"?"), name),
                                VXLocalizedString("You've made changes to the selected Find Action, would you like to save it?"),
                                {VXLocalizedString("Save"), VXLocalizedString("Don't Save"), VXLocalizedString("Cancel")});
    if (answer == 0) {
        saveChangesToCurrentAction();
        return true;
    }
    // "Don't Save" leaves the edits in the editor until the next load.
    return answer == 1;
}

void VXFindSetListController::triggerActionListSelectionChangeValidation(std::vector<int> rows)
{
    // The first request stands; further ones are dropped until it has been answered.
    if (pendingValidation())
        return;
    pendingActionRows_ = std::move(rows);
    // The question is not asked inside the list's own selection handling.
    pf::ui::Application::shared()->performLater([this, alive = alive_] {
        if (*alive)
            validateActionListSelectionChange();
    });
}

void VXFindSetListController::validateActionListSelectionChange()
{
    std::vector<int> rows = pendingActionRows_.value_or(std::vector<int>());
    // Taken out before the alert runs, so the request is used once whatever the answer. On
    // "Cancel" the window is told to show the selection that was kept.
    pendingActionRows_.reset();
    if (askSaveChangesToCurrentAction())
        setSelectedActionRowsNow(std::move(rows));
    else
        tell(listsChanged);
}

void VXFindSetListController::triggerSetListSelectionChangeValidation(int row)
{
    if (pendingValidation())
        return;
    pendingSetRow_ = row;
    pf::ui::Application::shared()->performLater([this, alive = alive_] {
        if (*alive)
            validateSetListSelectionChange();
    });
}

void VXFindSetListController::validateSetListSelectionChange()
{
    const int row = pendingSetRow_;
    pendingSetRow_ = -1;
    if (!askSaveChangesToCurrentAction()) {
        tell(listsChanged);
        return;
    }
    // The same row comes from setListClicked() and means that the action selection is to be
    // cleared.
    if (row == selectedSetRow_)
        setSelectedActionRowsNow({});
    else
        setSelectedSetRowNow(row);
}

void VXFindSetListController::reloadAll()
{
    setItems_.reset();
    // The cast turns a negative row into a very large number, so that also falls back to the
    // library. The set row is settled before the action rows are counted, as it decides which list
    // they belong to.
    if (size_t(selectedSetRow_) >= setListItems().size() || setListItems()[size_t(selectedSetRow_)].isHeading())
        selectedSetRow_ = kLibraryRow;
    clearActionCache();
    const int count = numberOfActionRows();
    selectedActionRows_.erase(std::remove_if(selectedActionRows_.begin(), selectedActionRows_.end(),
                                             [count](int row) { return row >= count; }),
                              selectedActionRows_.end());
    tell(listsChanged);
    adjustToSelectedAction();
}

// ---- the stores' notices ----

void VXFindSetListController::actionListChanged()
{
    // A set's identifiers come from the set itself, so just the library's list is rebuilt here.
    if (!isLibrarySelected())
        return;
    clearActionCache();
    tell(listsChanged);
}

void VXFindSetListController::findSetChanged(const pf::Notification& notification)
{
    if (blockSetChangedNotifications_ > 0)
        return;
    // A notice without an identifier does not say which set changed, so everything is read again.
    const pf::String* object = pf::as<pf::String>(notification.object);
    if (!object) {
        reloadAll();
        return;
    }
    // Only the current set's actions are cached, so a notice about another set leaves the action
    // list as it is.
    if (std::optional<QString> current = currentFindSetID(); current && *current == object->value()) {
        clearActionCache();
        tell(listsChanged);
    }
}
