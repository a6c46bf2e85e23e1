#pragma once
// The story pane's list of the document's story points, as the last flow
// found them in the text: sorted, grouped under characters or locations
// and filtered by the browser model. Selecting one story point selects its
// placeholder in the text (the list keeps the keyboard); deleting removes
// the placeholders from the text in one undo step. The sorting order and the
// choice to show story points expanded in the text live in the story.

#include "window/story/VXStoryPointBrowserController.h"
#include "window/story/VXStoryPointEditCellController.h"
#include "window/story/VXStorySubpaneViewController.h"

// The browsers hold the story.
#include "structures/story/VXStory.h"

class VXStoryPointsPaneViewController : public VXStorySubpaneViewController,
                                        public VXStoryPointBrowserControllerOwner,
                                        public VXStoryPointEditCellControllerOwner {
public:
    VXStoryPointsPaneViewController();
    ~VXStoryPointsPaneViewController() override;

    VXStoryPointBrowserController* browserController() const { return browser_.get(); }
    VXDocumentBottomBarButton* storyPointModeButton() const { return storyPointModeButton_; }
    VXDocumentBottomBarButton* detailsVisibilityButton() const { return detailsButton_; }
    VXDocumentBottomBarButton* addStoryPointButton() const { return addButton_; }
    // Wider while a story point is open.
    double minWidthForView() const override { return editController_ ? kMinWidthWhileEditing : kMinWidth; }

    void reloadStoryPoints() override;
    void purgeModel() override;
    // Commits a name edit under way and the open story point's fields.
    void flushChanges() override;

    // ---- opening a story point in its row ----
    // One at a time: the open one closes first.
    void expandStoryPointAtRow(uint64_t row);
    void collapseCurrentStoryPoint();
    VXStoryPointEditCellController* storyPointEditController() const { return editController_.get(); }
    // The plus button: a story point at the text selection, opened with its
    // name ready for typing once the list shows it.
    void addStoryPoint();

    // The row's item, or none.
    VXStoryPointBrowserItem* itemAtRow(uint64_t row) const;
    // The selected story points leave the text; a beep with none selected.
    void deleteSelectedStoryPoints();

    // ---- renaming in place (VXStoryPointsPaneViewControllerNaming.cpp) ----
    // A field over a story point's name; nothing for a heading or when that
    // row's name is edited already.
    void startEditingStoryPointNameAtRow(uint64_t row);

    // ---- VXStoryPointBrowserControllerOwner ----
    void reloadFilterDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void reloadStoryPointDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void reloadStoryPointSelectionDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void reloadTagRepertoireForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void reloadSortingTypeDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void reloadExpandedItemForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void adjustDisplayDetailsDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override;
    void adjustExpandStoryPointInlineDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override;

    // ---- VXNewTableViewDataSource ----
    uint64_t rowCountInTableView(VXNewTableView&) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override;
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) override;
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet& from, const VXIndexSet& to) override;
    void deleteSelectedRows(VXNewTableView&) override { deleteSelectedStoryPoints(); }
    std::unique_ptr<pf::ui::Menu> menuForRowTableView(uint64_t row, VXNewTableView&) override;
    bool handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool doCommandForTableView(VXCommand command, VXNewTableView&) override;
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override;

    // ---- VXStoryPointEditCellControllerOwner ----
    void storyPointModifiedForStoryPointEditCellController(VXStoryPointEditCellController& editor) override;
    void storyPointEditControllerCollapse(VXStoryPointEditCellController&) override { collapseCurrentStoryPoint(); }

    // ---- VXTagFilterOwner ----
    pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter&) override { return browser_->tagRepertoire(); }
    void tagFilterChanged(VXTagFilter& filter) override;

    // ---- VXDocumentBottomBarButtonDelegate ----
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override;

protected:
    void viewDidLoad() override;
    void textFilterChanged(const QString& text) override;
    void markerFilterChanged(VXMarkerFilter& filter) override;
    void sortingTypeChosen(VXStorySortingType* type) override;
    void commitEditedName(const QString& name) override;
    void nameEditingDidEnd() override { nameEditItem_ = nullptr; }

private:
    bool isNameEditedRow(uint64_t row) const;
    void adjustBrowserBlocking();
    void moveDocumentSelectionToItem(const VXStoryPointBrowserItem& item);
    void deleteStoryPointAtRow(uint64_t row);

    pf::Ref<VXStoryPointBrowserController> browser_;
    VXDocumentBottomBarButton* storyPointModeButton_ = nullptr;
    VXDocumentBottomBarButton* detailsButton_ = nullptr;
    VXDocumentBottomBarButton* addButton_ = nullptr;
    std::unique_ptr<VXStoryPointEditCellController> editController_;
    int64_t blockReloadExpandedItem_ = 0;
    // A story point just added, opened once the list has its row.
    uint64_t pendingOpenRuntimeID_ = 0;
    bool openPendingStoryPoint();
    int64_t rowOfItem(const VXStoryPointBrowserItem* item) const;
    uint64_t selectionUpdateBlock_ = 0;
    // The row whose name is edited, as the edit began.
    pf::Ref<VXStoryPointBrowserItem> nameEditItem_;
};
