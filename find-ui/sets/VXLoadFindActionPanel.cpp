/*
 * Runs the load panel's logic without drawing it: the state lives in members, and the session
 * callback drives it through the handler methods during run(). The listed identifiers are cached
 * and built on demand from the whole library or one set, less what the filter rejects. Handlers
 * that change the set or the filter reload that list first, then drop a chosen action that is no
 * longer in it, then call adjust() to bring the selection and the Load button into line. Keeping
 * that order matters, since the last two steps read the list.
 */
#include "find-ui/sets/VXLoadFindActionPanel.h"

#include "find/expressions/VXRegexGroup.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"

#include <algorithm>

namespace {

constexpr int kLoadPanelLoad = 1;
constexpr int kLoadPanelCancel = 0;

bool containsFilter(const QString& text, const QString& filter)
{
    return text.contains(filter, Qt::CaseInsensitive);
}

// A missing expression reads as empty text, so an action without a replacement can still be tested
// against the filter.
QString plainTextOf(const VXRegexGroup* expression)
{
    return expression ? expression->plainTextRepresentation(true) : QString();
}

} // namespace

VXLoadFindActionPanel::VXLoadFindActionPanel(VXFindActionManager* actions, VXFindSetManager* sets)
    : actions_(actions), sets_(sets), findSetPopup_(std::make_unique<VXFindSetPopup>(pf::makeRect(0, 0, 200, 22)))
{
}

VXFindActionManager* VXLoadFindActionPanel::actions() const
{
    return actions_ ? actions_ : VXFindActionManager::sharedManager();
}

VXFindSetManager* VXLoadFindActionPanel::sets() const { return sets_ ? sets_ : VXFindSetManager::sharedManager(); }

// The cached list belongs to the previous set, so it goes with it.
void VXLoadFindActionPanel::setFindSetID(const QString& identifier)
{
    findSetID_ = identifier;
    findActionsList_.reset();
}

bool VXLoadFindActionPanel::run()
{
    // Each run shows fresh controls, as if the panel were made anew.
    findSetPopup_ = std::make_unique<VXFindSetPopup>(pf::makeRect(0, 0, 200, 22));
    findSetPopup_->setFindSetID(findSetID_);
    // The filter outlives a run, so the new field starts with the text that already narrows the
    // list.
    filterFieldText_ = filter_;
    selectedRows_.clear();
    modalResponse_.reset();
    reloadList();
    adjust();
    // Copied before the session starts, because the handlers write the user's choices straight
    // into the members.
    const QString givenAction = findActionID_;
    const QString givenSet = findSetID_;
    if (session_)
        session_(*this);
    // A session that returns with no button pressed leaves no response, which reads as Cancel.
    if (modalResponse_.value_or(kLoadPanelCancel) == kLoadPanelLoad)
        return true;
    // Cancel leaves the panel as it was given, should its caller read it.
    findActionID_ = givenAction;
    // The setter rather than a plain assignment, so that a list cached for the set chosen during
    // the session is dropped as well.
    setFindSetID(givenSet);
    return false;
}

void VXLoadFindActionPanel::endModal(int code)
{
    // Only the first button ends the run; the window is gone after it.
    if (!modalResponse_)
        modalResponse_ = code;
}

void VXLoadFindActionPanel::loadButton()
{
    // Load is disabled without a choice: a press then does nothing.
    if (loadEnabled_)
        endModal(kLoadPanelLoad);
}

void VXLoadFindActionPanel::cancelButton() { endModal(kLoadPanelCancel); }

void VXLoadFindActionPanel::findSetPopupChanged()
{
    // No set chosen in the pop-up becomes an empty identifier, which listedIdentifiers() takes as
    // the whole library.
    setFindSetID(findSetPopup_->findSetID().value_or(QString()));
    reloadList();
    validateFindActionSelection();
    adjust();
}

void VXLoadFindActionPanel::filterFieldTextChanged(const QString& text)
{
    filterFieldText_ = text;
    setFilter(text);
}

void VXLoadFindActionPanel::setFilter(const QString& filter)
{
    // QString's == treats null and empty as equal, so nullness is compared separately: going from
    // null to "" counts as a change.
    const bool same = filter.isNull() ? filter_.isNull() : (!filter_.isNull() && filter == filter_);
    if (same)
        return;
    filter_ = filter;
    reloadList();
    validateFindActionSelection();
    adjust();
}

void VXLoadFindActionPanel::reloadList()
{
    findActionsList_.reset();
    findActionsList();
}

const QStringList& VXLoadFindActionPanel::findActionsList()
{
    if (!findActionsList_) {
        QStringList listed = listedIdentifiers();
        if (!filter_.isEmpty())
            listed.removeIf([this](const QString& identifier) { return !actionMatchesFilter(identifier); });
        findActionsList_ = std::move(listed);
    }
    return *findActionsList_;
}

QStringList VXLoadFindActionPanel::listedIdentifiers() const
{
    if (findSetID_.isEmpty())
        return actions()->allActions();
    // An identifier that finds no set lists nothing, rather than falling back to the whole
    // library.
    const pf::Ref<VXFindSet> findSet = sets()->findSetWithID(findSetID_);
    return findSet ? findSet->findActions() : QStringList();
}

bool VXLoadFindActionPanel::actionMatchesFilter(const QString& identifier) const
{
    // The name is tried before the action is looked up, so an identifier that yields no action can
    // match by name alone.
    if (containsFilter(actions()->findActionNameWithID(identifier), filter_))
        return true;
    const pf::Ref<VXFindAction> action = actions()->findActionWithID(identifier);
    if (!action)
        return false;
    return containsFilter(action->comment(), filter_) || containsFilter(plainTextOf(action->findExpression()), filter_)
           || containsFilter(plainTextOf(action->replaceExpression()), filter_);
}

QString VXLoadFindActionPanel::objectValueForRow(int row)
{
    const QStringList& listed = findActionsList();
    if (row < 0 || row >= listed.size())
        return QString();
    return actions()->findActionNameWithID(listed.at(row));
}

// Rows outside the list are dropped first: in a list of 5, {2, 9} becomes {2} and chooses that
// action. With no row or several left the choice is emptied, and adjust() then clears the
// selection too.
void VXLoadFindActionPanel::selectRows(const std::vector<int>& rows)
{
    selectedRows_.clear();
    for (int row : rows)
        if (row >= 0 && row < numberOfRows())
            selectedRows_.push_back(row);
    if (selectedRows_.size() == 1)
        findActionID_ = findActionsList().at(selectedRows_.front());
    else
        findActionID_.clear();
    adjust();
}

void VXLoadFindActionPanel::doubleClickRow(int row)
{
    // The first click of the two selects the row.
    selectRows({row});
    // Goes through the button so that a row outside the list, which chooses nothing and disables
    // Load, does not end the run.
    loadButton();
}

void VXLoadFindActionPanel::validateFindActionSelection()
{
    if (!findActionsList().contains(findActionID_))
        findActionID_.clear();
}

void VXLoadFindActionPanel::selectCurrentFindAction()
{
    if (findActionID_.isEmpty()) {
        selectedRows_.clear();
        return;
    }
    const qsizetype row = findActionsList().indexOf(findActionID_);
    if (row >= 0)
        selectedRows_ = {int(row)};
}

// The chosen identifier leads and the rows follow it, so a reload that moves the action moves the
// selected row with it.
void VXLoadFindActionPanel::adjust()
{
    selectCurrentFindAction();
    // Rows listed before a reload may stand past its end.
    std::erase_if(selectedRows_, [this](int row) { return row >= numberOfRows(); });
    loadEnabled_ = !findActionID_.isEmpty();
}
