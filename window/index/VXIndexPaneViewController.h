#pragma once
// The index side pane of a document window: a chooser of the document's
// indexes and a cogwheel menu of commands on the chosen one over a filter
// bar (text, tags, markers), the chosen index's records as an outline
// below, and a bottom bar whose buttons add a record and put marks of the
// selected records at the caret. The browser model holds the rows,
// filters, selection and expansion; the pane shows them. Everything the
// pane changes lives in the document's soup (indexes and records), one undo
// step per command; the pane keeps nothing of its own.

#include "window/index/VXIndexPaneViewControllerOwner.h"
#include "window/index/VXIndexRecordEditController.h"
#include "window/index/VXIndexRecordPopovers.h"
#include "window/controls/VXSidePaneList.h"
#include "window/index/VXIndexRecordBrowserController.h"
#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "controls/bottombar/VXDocumentBottomBarButton.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/tags/VXTagFilter.h"

#include "pf/Array.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXCogwheelPopupButton;
class VXDocumentStyleEnvironment;
class VXIndex;
class VXIndexPaneViewController;
class VXIndexRecord;
class VXIndexRecordContainer;
class VXMarkerFilter;
class VXPlatformUndoManager;
class VXSnippetExpander;
class VXSoup;
class VXTarsinDocumentModel;
namespace pf::ui {
class Menu;
class Pasteboard;
class PopUpButton;
class Timer;
class TextField;
class View;
}


class VXIndexPaneViewController : public VXDocumentBottomBarButtonDelegate,
                                  public VXIndexRecordBrowserControllerOwner,
                                  public VXNewTableViewDataSource,
                                  public VXTagFilterOwner,
                                  public VXNewTableViewCellTitleEditControllerOwner,
                                  public VXIndexRecordEditControllerOwner {
public:
    VXIndexPaneViewController();
    ~VXIndexPaneViewController() override;
    VXIndexPaneViewController(const VXIndexPaneViewController&) = delete;
    VXIndexPaneViewController& operator=(const VXIndexPaneViewController&) = delete;

    VXIndexPaneViewControllerOwner* owner() const { return owner_; }
    void setOwner(VXIndexPaneViewControllerOwner* owner) { owner_ = owner; }
    VXIndexRecordBrowserController* recordBrowserController() const { return recordBrowserController_.get(); }

    // The pane's root view, made on first request; whoever embeds it takes
    // it with releaseView.
    pf::ui::View* view();
    std::unique_ptr<pf::ui::View> releaseView();
    pf::ui::PopUpButton* documentIndexesPopup() const { return documentIndexesPopup_; }
    VXCogwheelPopupButton* documentIndexOptionsButton() const { return documentIndexOptionsButton_; }
    VXNewTableView* recordsTable() const { return recordsTable_; }
    pf::ui::TextField* recordFilterField() const { return recordFilterField_; }
    VXTagFilter* recordTagFilter() const { return recordTagFilter_; }
    VXMarkerFilter* recordMarkerFilter() const { return recordMarkerFilter_; }
    VXDocumentBottomBarButton* newRecordButton() const { return newRecordButton_; }
    VXDocumentBottomBarButton* insertIndexMarkButton() const { return insertIndexMarkButton_; }
    // The caption shown instead of the rows; empty while the rows show.
    QString browserBlockingCaption() const;

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl);
    double minWidthForView() const;

    // ---- the document's side ----
    // The text model's indexes go to the browser.
    void refresh();
    void purgeModel();
    // Commits an in-place name edit and the open record's editor.
    void flushChanges();
    VXIndex* selectedDocumentIndex() const { return recordBrowserController_->currentDocumentIndex(); }
    QString selectedDocumentIndexID() const;
    void setSelectedDocumentIndexID(const QString& soupKey);
    VXIndexRecord* selectedRecord() const;
    pf::Ref<pf::Array> allSelectedRecords() const;
    void takeSnapshot(VXPlatformUndoManager* undoManager) { recordBrowserController_->takeSnapshot(undoManager); }

    // ---- commands ----
    // The index menu, built afresh for the chosen index.
    std::unique_ptr<pf::ui::Menu> documentIndexOptionsMenu();
    // "newDocumentIndexAction:" (asks for a name), "renameDocumentIndex:",
    // "deleteDocumentIndex:", "insertIndexForDocumentIndex:",
    // "flattenIndexMarksInDocument:"; false when not enabled.
    bool validateAction(const QString& action) const;
    bool performAction(const QString& action);
    // Without asking, "untitled index" is the name.
    pf::Ref<VXIndex> newDocumentIndex(bool ask);
    void chooseDocumentIndex(const VXIndex* index);
    // A record of the name under the current index (making an index first
    // when the document has none); none without a current index.
    pf::Ref<VXIndexRecord> createRecordWithName(const QString& name);
    pf::Ref<VXIndexRecord> addNewRecordToParent(VXIndexRecordContainer* parent, const pf::AttributedString* name);
    void newRecordButtonAction();
    // The beep with no selected record.
    void insertMarkForSelectedRecord();

    // ---- the open record (one at a time) ----
    void expandIndexRecord(VXIndexRecord* record, std::function<void()> completion = {});
    void collapseIndexRecord();
    VXIndexRecord* expandedRecord() const;
    VXIndexRecordEditController* indexRecordEditController() const { return indexRecordEditController_.get(); }

    // ---- record commands (VXIndexPaneViewControllerRecords.cpp) ----
    // The menu of the record, or of the selected records with none.
    std::unique_ptr<pf::ui::Menu> menuForRecord(VXIndexRecord* record);
    void addChildRecord(VXIndexRecord* record);
    void addSiblingRecord(VXIndexRecord* record);
    pf::Ref<VXIndexRecord> duplicateRecord(VXIndexRecord* record);
    // The record, or the selected records with none.
    void deleteRecords(VXIndexRecord* record);
    void moveRecordsToIndex(VXIndexRecord* record, VXIndex* target);
    void manageManualLocators(VXIndexRecord* record);
    VXManualLocatorsPopover* manualLocatorsPopover() const { return manualLocatorsPopover_.get(); }
    void insertMarksForRecords(VXIndexRecord* record);
    // The parent of a record in the current index (the index for a top
    // record); none when the index does not hold it.
    pf::Ref<VXIndexRecordContainer> parentOfRecord(const VXIndexRecord* record) const;
    // Whether row a is row b or lies inside it.
    bool rowIsOrDescendantOf(uint64_t a, uint64_t b);

    // ---- renaming a record where it stands ----
    void startEditingRecordNameAtRow(uint64_t row);
    void doFinishEditingForRecordNameEditController();
    void cancelRecordNameEditing();
    VXNewTableViewCellTitleEditController* recordNameEditController() const { return recordNameEditController_.get(); }

    // ---- VXIndexRecordBrowserControllerOwner ----
    void refreshDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void refreshRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadFilterDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadExpandedItemForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadTagRepertoireDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    VXPlatformUndoManager* undoManager() override;

    // ---- VXNewTableViewDataSource ----
    uint64_t rowCountInTableView(VXNewTableView&) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override;
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet& from, const VXIndexSet& to) override;
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent& event, VXNewTableView&) override;
    bool handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool doCommandForTableView(VXCommand command, VXNewTableView&) override;
    std::unique_ptr<pf::ui::Menu> menuForRowTableView(uint64_t row, VXNewTableView&) override;
    bool implementsDeleteSelectedRows() const override { return true; }
    void deleteSelectedRows(VXNewTableView&) override;
    VXIndexSet tableViewFilterDragIndexSet(VXNewTableView&, const VXIndexSet& rows) override;
    bool implementsWriteToDragPasteboard() const override { return true; }
    void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& pasteboard,
                                                   const VXIndexSet& rows) override;
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                     const pf::ui::Pasteboard& pasteboard) override;
    bool implementsAcceptDrop() const override { return true; }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard& pasteboard) override;

    // ---- VXIndexRecordEditControllerOwner ----
    VXSoup* soupForRecordEditController(VXIndexRecordEditController&) override;
    pf::Ref<pf::Array> documentIndexesForRecordEditController(VXIndexRecordEditController&) override;
    VXIndex* currentDocumentIndexForRecordEditController(VXIndexRecordEditController&) override;
    void recordEditCellControllerCollapse(VXIndexRecordEditController&) override { collapseIndexRecord(); }
    VXDocumentStyleEnvironment* styleEnvironmentForRecordEditController(VXIndexRecordEditController&) override;

    // ---- VXTagFilterOwner ----
    pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter&) override { return recordBrowserController_->tagRepertoire(); }
    void tagFilterChanged(VXTagFilter& filter) override;

    // ---- VXNewTableViewCellTitleEditControllerOwner ----
    VXDocumentStyleEnvironment* styleEnvironmentForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    void flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    void adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&) override {}
    VXTarsinDocumentModel* trackChangesInfoProviderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    bool paragraphDirectionIsRTLForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { return isRTL_; }
    VXSnippetExpander* snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    bool cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&, const QString& selector) override;

    // ---- VXDocumentBottomBarButtonDelegate ----
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override;

private:
    VXTarsinDocumentModel* documentModel() const;
    pf::Array* textModelIndexes() const;
    void loadView();
    void refreshDocumentIndexesPopup();
    void adjustBrowserBlocking();
    void setRecordBrowserBlocked(bool blocked);
    void adjustBottomBarButtons();
    void adjustRecordFilter();
    void scrollToShowRowOfInterest();
    void renameDocumentIndex();
    void deleteDocumentIndex();
    void dropRecordNameEditController();
    void dropIndexRecordEditController();
    std::vector<uint64_t> draggedRows(const pf::ui::Pasteboard& pasteboard) const;
    VXIndexRecord* recordAtRow(uint64_t row) const;
    uint64_t recordNameEditRow() const;
    static void beep();

    VXIndexPaneViewControllerOwner* owner_ = nullptr;
    pf::Ref<VXIndexRecordBrowserController> recordBrowserController_;
    std::unique_ptr<VXNewTableViewCellTitleEditController> recordNameEditController_;
    pf::Ref<VXIndexRecordEditController> indexRecordEditController_;
    pf::Ref<VXManualLocatorsPopover> manualLocatorsPopover_;
    int64_t blockReloadExpandedItem_ = 0;
    std::unique_ptr<pf::ui::Timer> menuCommandTimer_;
    pf::Ref<VXIndexRecord> recordNameEditRecord_;
    int64_t finishingNameEdit_ = 0;
    uint64_t nameEditSerial_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool isRTL_ = false;

    std::unique_ptr<pf::ui::View> ownedView_;
    pf::ui::View* view_ = nullptr;
    pf::ui::PopUpButton* documentIndexesPopup_ = nullptr;
    VXCogwheelPopupButton* documentIndexOptionsButton_ = nullptr;
    pf::ui::TextField* recordFilterField_ = nullptr;
    VXTagFilter* recordTagFilter_ = nullptr;
    VXMarkerFilter* recordMarkerFilter_ = nullptr;
    VXSidePaneList list_;
    VXNewTableView* recordsTable_ = nullptr;   // the list's
    VXDocumentBottomBarButton* newRecordButton_ = nullptr;
    VXDocumentBottomBarButton* insertIndexMarkButton_ = nullptr;
    VXDocumentBottomBarButton* indexPaneMiddleBackground_ = nullptr;
};
