#pragma once
// The story pane's lists of the story's characters and of its locations:
// one class for both, told apart by the kind it is made for. The rows are
// the browser model's, sorted by the story's sorting order for the kind and
// filtered by text, tags and markers. The bottom bar adds an element (named
// after the selected text of a focused editing pane) and toggles how story
// points show in the text; the delete key removes the selected elements
// from the story, its story points and the soup, the context menu's delete
// from the story's list only. Undo brings back the list's filters and
// selection through the browser's selection state.

#include "window/story/VXStoryElementBrowserController.h"
#include "window/story/VXStoryElementEditCellController.h"
#include "window/story/VXStorySubpaneViewController.h"

// The browsers hold the story.
#include "structures/story/VXStory.h"

class VXStoryElement;

class VXStoryElementPaneViewController : public VXStorySubpaneViewController,
                                         public VXStoryElementBrowserControllerOwner,
                                         public VXStoryElementEditCellControllerOwner {
public:
    explicit VXStoryElementPaneViewController(int32_t type);
    ~VXStoryElementPaneViewController() override;

    bool listsCharacters() const { return type_ == VXStoryElementBrowserController::kStoryCharacters; }
    // Made with the view, once the owner can name the undo manager.
    VXStoryElementBrowserController* browserController() const { return browser_.get(); }
    VXDocumentBottomBarButton* storyPointModeButton() const { return storyPointModeButton_; }
    VXDocumentBottomBarButton* addButton() const { return addButton_; }

    double minWidthForView() const override { return editController_ ? kMinWidthWhileEditing : kMinWidth; }
    void reloadStoryPoints() override;
    void purgeModel() override;
    // Commits a name edit under way.
    void flushChanges() override;
    pf::Ref<pf::Object> currentSelectionState() const override;
    void applySelectionState(pf::Object* state) override;

    // The row's element, or none.
    VXStoryElement* elementAtRow(uint64_t row) const;
    // A new element in the story, named after the focused editing pane's
    // selection; it is selected with the text filter cleared.
    void addNewElement();
    // The selected elements leave the story, every story point and the
    // soup, in one change; a beep with none selected.
    void deleteSelectedElements();
    // The row's element leaves the story's list only.
    void deleteElementAtRow(uint64_t row);

    // ---- the element open in its row ----
    // One at a time: the open one is written and closes first.
    void expandStoryElementAtRow(uint64_t row);
    void collapseCurrentStoryElement();
    VXStoryElementEditCellController* storyElementEditController() const { return editController_.get(); }
    void storyElementEditControllerCollapse(VXStoryElementEditCellController&) override { collapseCurrentStoryElement(); }
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override;

    // ---- renaming in place (VXStoryElementPaneViewControllerNaming.cpp) ----
    // A field over the row's name, its text selected; nothing when that
    // row's name is edited already.
    void startEditingStoryElementNameAtRow(uint64_t row);
    // The edited name goes to the element (one undo step when it differs).
    void doFinishEditingForStoryCharacterNameEditController() { finishNameEditing(); }

    // ---- VXStoryElementBrowserControllerOwner ----
    void refreshStoryElementDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    void reloadStoryElementDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    void reloadExpandedItemForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    void reloadTagRepertoireDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    void reloadFilterDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    void reloadSortingTypeDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    void adjustExpandStoryPointInlineDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override;
    VXPlatformUndoManager* undoManager() override;

    // ---- VXNewTableViewDataSource ----
    uint64_t rowCountInTableView(VXNewTableView&) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet& from, const VXIndexSet& to) override;
    void deleteSelectedRows(VXNewTableView&) override { deleteSelectedElements(); }
    bool handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event) override;
    bool doCommandForTableView(VXCommand command, VXNewTableView&) override;
    std::unique_ptr<pf::ui::Menu> menuForRowTableView(uint64_t row, VXNewTableView&) override;

    // ---- VXTagFilterOwner ----
    pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter&) override;
    void tagFilterChanged(VXTagFilter& filter) override;

    // ---- VXDocumentBottomBarButtonDelegate ----
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override;

protected:
    void viewDidLoad() override;
    void textFilterChanged(const QString& text) override;
    void markerFilterChanged(VXMarkerFilter& filter) override;
    void sortingTypeChosen(VXStorySortingType* type) override;
    void commitEditedName(const QString& name) override;
    void nameEditingDidEnd() override { nameEditKey_.clear(); }

private:
    VXStory* story() const;
    void adjustBrowserBlocking();
    void showBrowserSelection();
    bool isNameEditedRow(uint64_t row) const;
    bool isOpenElement(const VXStoryElement* element) const;

    int32_t type_;
    pf::Ref<VXStoryElementBrowserController> browser_;
    VXDocumentBottomBarButton* storyPointModeButton_ = nullptr;
    VXDocumentBottomBarButton* addButton_ = nullptr;
    // The element whose name is edited (its soup key), as the edit began.
    QString nameEditKey_;
    std::unique_ptr<VXStoryElementEditCellController> editController_;
};

class VXStoryCharacterPaneViewController : public VXStoryElementPaneViewController {
public:
    VXStoryCharacterPaneViewController() : VXStoryElementPaneViewController(VXStoryElementBrowserController::kStoryCharacters) {}
};

class VXStoryLocationPaneViewController : public VXStoryElementPaneViewController {
public:
    VXStoryLocationPaneViewController() : VXStoryElementPaneViewController(VXStoryElementBrowserController::kStoryLocations) {}
};
