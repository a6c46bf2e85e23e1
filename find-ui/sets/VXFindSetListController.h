#pragma once
// The find-set window's lists and the commands on them. The set list holds
// a heading, the action library ("/all/"), a second heading and then every
// stored set by name; the action list holds the actions of the selected
// entry (the whole library by name, or a set's actions in its order),
// narrowed by a filter that looks at the names, comments and expressions.
// Adding, renaming, duplicating and removing sets and actions goes straight
// to the stores; the editor's copy of the selected action is asked about
// before anything leaves it with unsaved changes.
//
// The window shows what the controller holds: it is told to reload, to
// start editing a row's name, to refresh the editor and its header.

#include "find-ui/sets/VXFindActionEditorModel.h"
#include "find-ui/sets/VXFindSetWindowActionList.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/View.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class VXFindActionManager;
class VXFindSetManager;

namespace pf::ui {
class Pasteboard;
class Window;
}

// The identifier of the library row.
inline const QString VXFindSetLibraryID = QStringLiteral("/all/");
// Dragged action rows: a keyed archive of their identifiers in row order.
inline const QString VXFindActionIDsDragItem = QStringLiteral("VXFindActionIDsDragItem");
// Exported sets: packed find sets that carry their actions.
inline const QString VXPackedFindSetExtension = QStringLiteral("pfs");
inline const QString VXPackedFindSetFileType = QStringLiteral("com.vindar.tarsin.pfs");
inline const QString VXPromisedFileContentType = QStringLiteral("com.apple.pasteboard.promised-file-content-type");

class VXFindSetListController : public VXFindSetWindowActionList {
public:
    struct SetListItem {
        QString name;
        QString identifier;   // empty for a heading
        bool isHeading() const { return identifier.isEmpty(); }
    };
    static constexpr int kLibraryRow = 1;
    static constexpr int kFirstSetRow = 3;

    // Reads the given stores, the shared ones without.
    explicit VXFindSetListController(VXFindActionManager* actions = nullptr, VXFindSetManager* sets = nullptr);
    ~VXFindSetListController() override;
    VXFindSetListController(const VXFindSetListController&) = delete;
    VXFindSetListController& operator=(const VXFindSetListController&) = delete;

    VXFindActionManager* actions() const { return actions_; }
    VXFindSetManager* sets() const { return sets_; }
    VXFindActionEditorModel& editor() { return editor_; }

    // ---- what the window is told ----
    std::function<void()> listsChanged;
    std::function<void()> editorChanged;
    std::function<void()> controlsChanged;
    std::function<void(int row)> editSetNameAtRow;
    std::function<void(int row)> editActionNameAtRow;
    std::function<void()> endEditing;
    // Where the alerts are shown.
    void setAlertWindow(pf::ui::Window* window) { alertWindow_ = window; }
    // Whether the commands that change stored sets or actions may run
    // (not while a run reads the stores).
    std::function<bool()> storesMayChange;

    // ---- the set list ----
    const std::vector<SetListItem>& setListItems();
    void refreshSetList();
    int selectedSetRow() const { return selectedSetRow_; }
    bool isLibrarySelected() const { return selectedSetRow_ == kLibraryRow; }
    // The selected row's identifier ("/all/" for the library); empty without.
    QString currentSetListID();
    // Headings are refused; with unsaved edits the question comes first
    // (on the next pass of the run loop). True when the row is selected now.
    bool selectSetRow(int row);
    // A click on the set list: the whole entry becomes the run's subject.
    void setListClicked();
    bool canEditSetRow(int row);
    void setNameForSetRow(int row, const QString& name);
    // Delete or Backspace in the set list; always consumed.
    bool setListDeleteKey();

    // ---- the action list ----
    const QStringList& actionsListItems();
    QStringList currentFindSetUnfilteredList();
    void clearActionCache() { actionItems_.reset(); }
    const QString& actionFilter() const { return actionFilter_; }
    void setActionFilterRefresh(const QString& filter, bool refresh);
    // The filter field's text; false when the person cancelled (the field
    // shows the current filter again).
    bool filterFieldChanged(const QString& text);
    void clearActionFilter();
    const std::vector<int>& selectedActionRows() const { return selectedActionRows_; }
    // As the set list: the question comes first with unsaved edits.
    bool selectActionRows(std::vector<int> rows);
    std::vector<int> actionIdentifiersToActionListRowIndexes(const QStringList& identifiers);
    QStringList actionListRowIndexesToIdentifies(const std::vector<int>& rows);
    std::vector<int> actionListItemsMapping();
    // The stored name, or "<missing>".
    QString findActionNameForFindActionID(const QString& identifier);
    bool actionRowIsMissing(int row);
    bool canEditActionRow(int row) const { return actionFilter_.isEmpty() && row >= 0; }
    void setNameForActionRow(int row, const QString& name);
    // Delete or Backspace in the action list; false (with a beep) when no
    // row is selected.
    bool actionListDeleteKey();

    // ---- commands ----
    void setAddButton();
    void addFindSetWithActions(const QStringList& identifiers);
    void actionsAddButton();
    void addFindActionOriginalName(const VXFindAction* action, const QString& originalName);
    bool duplicateEnabled() const { return duplicateEnabled_; }
    void actionsDuplicateButton();
    // The options pop-up's chosen command (delete, delete with actions, duplicate).
    void setOptionsPopup(int32_t command);
    void deleteSelectedFindSet(bool deleteActions);
    void duplicateSelectedSet();

    // ---- moving actions and sets in and out ----
    // Where a file is chosen: the save panel (with the proposed name) or the
    // open panel; the desktop's panels unless set. Empty when cancelled.
    std::function<QString(const QString& proposedName)> chooseExportPath;
    std::function<QString()> chooseImportPath;
    // Writes the selected set (the whole library for its row) with its
    // actions; an empty one writes nothing and warns. True when written.
    [[nodiscard]] bool exportCurrentFindSetToURL(const QString& path);
    // Each readable file with actions becomes a new set named after the
    // file; unreadable ones are skipped. Answers how many sets were stored.
    int importFindSetsFromURLs(const QStringList& paths);
    // The action list: rows dragged out, and drops between its rows
    // (`row` is the row the drop goes before, `above` false on a row).
    bool writeActionRowsToPasteboard(const std::vector<int>& rows, pf::ui::Pasteboard& pasteboard);
    pf::ui::DragOperation validateActionListDrop(const pf::ui::Pasteboard& pasteboard, int row, bool above);
    bool acceptActionListDrop(const pf::ui::Pasteboard& pasteboard, int row, bool above);
    // The set list: `row` is the row dropped on (`onRow`) or the row the
    // drop goes before.
    pf::ui::DragOperation validateSetListDrop(const pf::ui::Pasteboard& pasteboard, int row, bool onRow);
    bool acceptSetListDrop(const pf::ui::Pasteboard& pasteboard, int row, bool onRow);
    // A set row dragged out as a file; only a single row.
    bool writeSetRowsToPasteboard(const std::vector<int>& rows, pf::ui::Pasteboard& pasteboard);
    // Writes the last row's set into the folder as "<name>.pfs"; the file
    // names written (none for the library, a heading or an empty set).
    QStringList namesOfPromisedFilesDroppedAtDestination(const QString& folder, const std::vector<int>& rows);
    static QStringList draggedActionIDs(const pf::ui::Pasteboard& pasteboard);
    static QStringList droppedPackedSetPaths(const pf::ui::Pasteboard& pasteboard);

    // ---- the editor ----
    // Loads the selected action, or says why none is shown.
    void adjustToSelectedAction();
    bool actionEditorVisible() const { return editorVisible_; }
    const QString& editorPlaceholderCaption() const { return placeholderCaption_; }
    // The selected row's identifier when exactly one is selected.
    QString selectedActionID();
    void didModifyEditedAction();
    void saveChangesToCurrentAction();
    void revertCurrentAction() { adjustToSelectedAction(); }
    // True when the caller may go on.
    bool askSaveChangesToCurrentAction();
    bool pendingValidation() const { return pendingActionRows_.has_value() || pendingSetRow_ >= 0; }
    void reloadAll();

    // ---- VXFindSetWindowActionList ----
    int numberOfActionRows() override { return int(actionsListItems().size()); }
    QStringList selectedActionIDs() override { return actionListRowIndexesToIdentifies(selectedActionRows_); }
    std::optional<QString> currentFindSetID() override;
    pf::Ref<VXFindAction> pullFindActionFromModel() override;

private:
    bool mayChangeStores() const { return !storesMayChange || storesMayChange(); }
    bool matchesFilter(const QString& identifier);
    void setSelectedActionRowsNow(std::vector<int> rows);
    void setSelectedSetRowNow(int row);
    void adjustToSelectedSet();
    void triggerActionListSelectionChangeValidation(std::vector<int> rows);
    void validateActionListSelectionChange();
    void triggerSetListSelectionChangeValidation(int row);
    void validateSetListSelectionChange();
    // A set changed by the window: its own notice is not listened to.
    void storeCurrentSet(const QStringList& identifiers);
    void actionListChanged();
    void findSetChanged(const pf::Notification& notification);
    void tell(const std::function<void()>& callback) const
    {
        if (callback)
            callback();
    }
    void exportCommand();
    void importCommand();
    int selectSetRowOfID(const QString& identifier);
    int runAlert(const QString& message, const QString& informative, std::vector<QString> buttons);

    VXFindActionManager* actions_;
    VXFindSetManager* sets_;
    VXFindActionEditorModel editor_;
    pf::ui::Window* alertWindow_ = nullptr;
    std::optional<std::vector<SetListItem>> setItems_;
    std::optional<QStringList> actionItems_;
    QString actionFilter_;
    int selectedSetRow_ = -1;
    std::vector<int> selectedActionRows_;
    bool editorVisible_ = false;
    bool duplicateEnabled_ = false;
    QString placeholderCaption_;
    std::optional<std::vector<int>> pendingActionRows_;
    int pendingSetRow_ = -1;
    int blockSetChangedNotifications_ = 0;
    pf::NotificationCenter::Token actionsToken_ = 0;
    pf::NotificationCenter::Token setsToken_ = 0;
    // Pending checks of a gone controller do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
