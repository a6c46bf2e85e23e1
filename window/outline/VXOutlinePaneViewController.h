#pragma once
// The outline side pane of a document window: the document's headings,
// other autotitles and bookmarks as rows (the browser model builds them,
// the row view draws them) under a filter field and a tag filter (the tags
// the rows use; only rows with a chosen tag show). The rows follow the caret,
// a click on a row moves the caret to its heading or bookmark, headings open
// and close, and the pane's commands change the document through its editor
// controller and model, one undo step each; the rows then follow the next
// flow of the text (reload).

#include "window/outline/VXOutlinePaneViewControllerOwner.h"
#include "window/controls/VXSidePaneList.h"
#include "window/outline/VXBookmarkEditCellControllerOwner.h"
#include "window/outline/VXNewTableViewCellTitleEditController.h"
#include "window/outline/VXOutlineBrowserController.h"
#include "window/outline/VXOutlineRowHeightMemo.h"


#include "controls/bottombar/VXDocumentBottomBarButton.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/tags/VXTagFilter.h"

#include "pf/NotificationCenter.h"

#include <QString>

#include <memory>
#include <optional>

class VXEditorController;
class VXBookmarkEditCellController;
class VXOutlineItem;
class VXOutlineMap;
class VXOutlinePaneViewController;
class VXTarsinDocumentModel;
namespace pf::ui {
class TextField;
class View;
}


inline const QString VXOutlinePaneViewControllerOutlineSettingsChanged =
    QStringLiteral("VXOutlinePaneViewControllerOutlineSettingsChanged");
inline const QString VXOutlineRowsDragType = QStringLiteral("VXOutlineRowsDragType");

// The pane's commands that add a heading, and their action names
// ("outlineAddSibling:"), and back.
enum class VXOutlineAddCommand { Sibling, Child, Aunt, NewElement, PlusButton };
QString VXOutlineAddCommandActionName(VXOutlineAddCommand command);
std::optional<VXOutlineAddCommand> VXOutlineAddCommandForActionName(const QString& action);

class VXOutlinePaneViewController : public VXOutlineBrowserControllerOwner,
                                    public VXNewTableViewDataSource,
                                    public VXBookmarkEditCellControllerOwner,
                                    public VXNewTableViewCellTitleEditControllerOwner,
                                    public VXTagFilterOwner,
                                    public VXDocumentBottomBarButtonDelegate {
public:
    VXOutlinePaneViewController();
    ~VXOutlinePaneViewController() override;
    VXOutlinePaneViewController(const VXOutlinePaneViewController&) = delete;
    VXOutlinePaneViewController& operator=(const VXOutlinePaneViewController&) = delete;

    // ---- class settings (user defaults) ----
    static double outlineFontSize();
    static void setOutlineFontSize(double size);
    static bool forceOutlineFontAndSize();
    static void setForceOutlineFontAndSize(bool force);
    static bool truncateOutlineLines();
    static void setTruncateOutlineLines(bool truncate);

    VXOutlinePaneViewControllerOwner* owner() const { return owner_; }
    void setOwner(VXOutlinePaneViewControllerOwner* owner) { owner_ = owner; }
    VXOutlineMap* outlineMap() const { return outlineMap_.get(); }
    VXOutlineBrowserController* browserController() const { return browserController_.get(); }

    // The pane's root view, made on first request. Whoever embeds it takes
    // it with releaseView; the pane keeps pointing at it.
    pf::ui::View* view();
    std::unique_ptr<pf::ui::View> releaseView();
    VXNewTableView* itemsTable() const { return itemsTable_; }
    pf::ui::TextField* itemFilterField() const { return itemFilterField_; }
    VXTagFilter* itemTagFilter() const { return itemTagFilter_; }
    // The caption shown instead of the rows when there are none; empty
    // while the rows show.
    QString browserBlockingCaption() const;
    bool browserBlocked() const { return list_.isBlocked(); }

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl);
    double minWidthForView() const;

    // The rows read again from the document's headings and bookmarks.
    void reload();
    // The map of headings and bookmarks alone read again, for the saved
    // state, while nobody sees the pane: building a long book's rows held
    // a save's beat a tenth of a second. The pane still needs its reload,
    // which builds the rows.
    void reloadMapOnly();
    // A pane nobody sees skips the reloads of the flows meanwhile and
    // reloads once it shows (the window decides both).
    void setNeedsReload() { needsReload_ = true; }
    bool needsReload() const { return needsReload_; }
    // How many reloads read the document's maps so far.
    uint64_t reloadCount() const { return reloadCount_; }
    // After the caret moved: the rows of the caret's heading are selected.
    void refreshSelection();
    pf::Ref<pf::Dictionary> stateDictionaryXML() const { return browserController_->stateDictionaryXML(); }
    // Rows still to be built take the state with them when they are.
    void setStateFromDictionaryXML(const pf::Dictionary* state);

    // ---- navigation and disclosure ----
    void navigateToItemAtIndex(uint64_t row);
    void focusOnItemsTable();
    // The row's heading opens or closes; nothing while a filter is active.
    void toggleDisclosureOfItemAtRow(uint64_t row, bool recursive);
    void expandCollapseItem(const VXOutlineItem* item, bool expand, bool recursive);
    void setTextFilter(const QString& filter);
    // The row whose title is edited, else the first selected row, else none.
    pf::Ref<VXOutlineItem> currentOutlineItem() const;

    // ---- editing commands (VXOutlinePaneViewControllerEditing.cpp) ----
    void flushChanges();
    // "tarsinIncreaseLevel:", "tarsinDecreaseLevel:", "deleteSelectedRows:",
    // "openSelectedItem:", "closeSelectedItem:", "outlineAddSibling:",
    // "outlineAddChild:", "outlineAddAunt:", "outlineAddNewElement:".
    bool validateAction(const QString& selector) const;
    void increaseDecreaseLevelWithIncrease(bool increase);
    void levelLeft() { increaseDecreaseLevelWithIncrease(isRTL_); }
    void levelRight() { increaseDecreaseLevelWithIncrease(!isRTL_); }
    void deleteSelectedRows();
    void openSelectedItem() { openCloseSelectedItem(true); }
    void closeSelectedItem() { openCloseSelectedItem(false); }
    void expandOrCollapseOutlineItemAtIndex(uint64_t row, bool expand);
    VXBookmarkEditCellController* bookmarkEditController() const { return bookmarkEditController_.get(); }

    // ---- adding headings (VXOutlinePaneViewControllerAdding.cpp) ----
    // Each acts on the current heading, adds an untitled heading (one undo
    // step) and opens its title for editing. A sibling goes after the
    // heading's section, a child first under it, an "aunt" (the parent
    // stream) after the section of the heading's parent.
    void outlineAddSibling();
    void outlineAddChild();
    void outlineAddAunt();
    // After the heading: a first child when the heading has children and
    // shows them, else a sibling after what it holds.
    void outlineAddNewElement();
    // The bottom bar's button: the new element of the current heading; for
    // a caption or bookmark row, a heading of the level around it before
    // the next heading; in an empty or separate view, a first heading at
    // the start. The beep without any heading stream.
    void plusButton();
    // The add command of that action name, when it is enabled; false for
    // any other action.
    bool performAction(const QString& action);
    // The heading with the unique ID opens its title for editing.
    void startEditingAutotitleTitleWithID(uint64_t uniqueID);
    VXDocumentBottomBarButton* plusButtonView() const { return plusButton_; }

    // ---- moving sections by drag and drop (VXOutlinePaneViewControllerDragging.cpp) ----
    VXIndexSet tableViewFilterDragIndexSet(VXNewTableView&, const VXIndexSet& rows) override;
    bool implementsWriteToDragPasteboard() const override { return true; }
    void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& pasteboard,
                                                   const VXIndexSet& rows) override;
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                     const pf::ui::Pasteboard& pasteboard) override;
    bool implementsAcceptDrop() const override { return true; }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard& pasteboard) override;
    bool wantsSpringLoadedOpenForItemAtRow(uint64_t row) override;
    void tableViewSpringLoadOpenAtRow(VXNewTableView&, uint64_t row) override;

    // ---- renaming a row in place (VXOutlinePaneViewControllerTitleEditing.cpp) ----
    // A heading's title or a bookmark's name in a field over the row;
    // nothing for a header or when that row is already edited.
    void startEditingItemTitleAtRow(uint64_t row);
    // "editOutlineItemTitle:": the first selected row.
    void editOutlineItemTitle();
    // The edited title goes into the document (one undo step), the editor
    // closes. An empty bookmark name beeps and keeps the editor open.
    void doFinishEditingForOutlineItemEditController();
    // Escape: the editor closes, the document keeps its title.
    void cancelItemTitleEditing();
    VXNewTableViewCellTitleEditController* itemTitleEditController() const { return itemTitleEditController_.get(); }
    // The row being renamed, or none.
    uint64_t itemTitleEditRow() const;

    // ---- VXOutlineBrowserControllerOwner ----
    void reloadOutlineTableForOutlineBrowserController(VXOutlineBrowserController*) override;
    void refreshDisplayOptionsDisplayForOutlineBrowserController(VXOutlineBrowserController*) override;
    VXOutlineRowIndexes selectionIndexesSetForOutlineBrowswerController(VXOutlineBrowserController*) override;
    void setSelectionIndexesSetForOutlineBrowser(const VXOutlineRowIndexes& rows, VXOutlineBrowserController*) override;
    VXTarsinDocumentModel* documentModelForOutlineBrowserController(VXOutlineBrowserController*) override
    {
        return documentModel();
    }
    void reloadExpandedItemForOutlineBrowserController(VXOutlineBrowserController*) override;
    void refreshSelectionForOutlineBrowserController(VXOutlineBrowserController*) override { refreshSelection(); }

    // ---- VXNewTableViewDataSource ----
    uint64_t rowCountInTableView(VXNewTableView&) override { return browserController_->itemCount(); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override;
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) override;
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet& from, const VXIndexSet& to) override;
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override;
    bool handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool implementsDeleteSelectedRows() const override { return true; }
    void deleteSelectedRows(VXNewTableView&) override { deleteSelectedRows(); }
    bool doCommandForTableView(VXCommand command, VXNewTableView&) override;
    // The row's commands; the row alone is selected first. A header's menu is empty.
    std::unique_ptr<pf::ui::Menu> menuForRowTableView(uint64_t row, VXNewTableView&) override;

    // ---- VXBookmarkEditCellControllerOwner ----
    void bookmarkModifiedForBookmarkEditCellController(VXBookmarkEditCellController& controller) override;
    void bookmarkEditCellControllerCollapse(VXBookmarkEditCellController& controller) override;

    // ---- VXNewTableViewCellTitleEditControllerOwner ----
    VXDocumentStyleEnvironment* styleEnvironmentForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    void flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    void adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    VXTarsinDocumentModel* trackChangesInfoProviderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return documentModel();
    }
    bool paragraphDirectionIsRTLForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { return isRTL_; }
    VXSnippetExpander* snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    bool cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&, const QString& selector) override;
    bool cellTitleEditControllerPerformKeyEquivalent(VXNewTableViewCellTitleEditController&,
                                                     const pf::ui::KeyEvent& event) override;

    // ---- VXDocumentBottomBarButtonDelegate ----
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override;

    // ---- VXTagFilterOwner ----
    // The tags of the document's headings and bookmarks.
    pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter&) override { return browserController_->tagRepertoire(); }
    void tagFilterChanged(VXTagFilter& filter) override;

private:
    VXTarsinDocumentModel* documentModel();
    VXEditorController* editorController();
    void loadView();
    void adjustBrowserBlocking();
    void setBrowserBlocked(bool blocked);
    void outlineSettingsChanged();
    void openCloseSelectedItem(bool open);
    void disposeEditCellController();
    std::unique_ptr<VXNewTableViewCellView> bookmarkEditCellForItem(const VXOutlineItem& item);
    std::unique_ptr<VXNewTableViewCellView> titleEditCellForItem(const VXOutlineItem& item);
    bool isTitleEditedItem(const VXOutlineItem& item) const;
    // Whether the press (in the list) lies on the title of the row's view.
    bool eventHitsTitleOfRow(uint64_t row, const pf::ui::MouseEvent& event) const;
    void commitAutotitleTitle(VXNewTableViewCellTitleEditController& editor, const VXOutlineItem& item);
    // False when the editor stays open.
    bool commitBookmarkName(VXNewTableViewCellTitleEditController& editor, const VXOutlineItem& item);
    void dropItemTitleEditController();
    void beep();
    // The current heading's autotitle location, stream and level; false
    // unless the current row is a heading.
    bool currentHeading(uint64_t& location, QString& stream, uint64_t& level);
    void addHeadingOfStreamBefore(const QString& stream, uint64_t autotitleLocation);
    // The outline-map index a drop before the row lands on.
    uint64_t targetMapIndexForRowIndex(uint64_t row) const;
    static pf::Range draggedOutlineRange(const pf::ui::Pasteboard& pasteboard);

    VXOutlinePaneViewControllerOwner* owner_ = nullptr;
    pf::Ref<VXOutlineMap> outlineMap_;
    pf::Ref<VXOutlineBrowserController> browserController_;
    VXOutlineRowHeightMemo rowHeights_;
    int64_t blockSelectionRefresh_ = 0;
    int64_t blockExpandedItemRefresh_ = 0;
    bool isRTL_ = false;
    pf::Ref<VXBookmarkEditCellController> bookmarkEditController_;
    std::unique_ptr<VXNewTableViewCellTitleEditController> itemTitleEditController_;
    // The row the title editor stands on, as it was when the edit began.
    pf::Ref<VXOutlineItem> itemTitleEditItem_;
    // The title editor is being committed or closed: its own focus loss
    // ends nothing more.
    int64_t finishingTitleEdit_ = 0;
    // Counts the title edits, so that a commit asked for later finds out
    // whether its edit is still the open one.
    uint64_t titleEditSerial_ = 0;
    // Gone with the pane: work queued for later checks it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::unique_ptr<pf::ui::View> ownedView_;
    pf::ui::View* view_ = nullptr;
    pf::ui::TextField* itemFilterField_ = nullptr;
    VXTagFilter* itemTagFilter_ = nullptr;
    VXDocumentBottomBarButton* plusButton_ = nullptr;
    VXSidePaneList list_;
    VXNewTableView* itemsTable_ = nullptr;   // the list's
    bool needsReload_ = false;
    // The map was read again without its rows: the next reload builds them.
    bool rowsStale_ = false;
    uint64_t reloadCount_ = 0;
    std::vector<pf::NotificationCenter::Token> observers_;
};
