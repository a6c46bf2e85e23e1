#pragma once
// What the three lists of the story pane (story points, characters,
// locations) share: the owner they ask for the document and the shared
// sorting popup, and the view every list sits in: a filter strip (text,
// tags, markers) over the list, a caption in the list's place while it has
// no rows, and a bottom bar of flat buttons. Each list fills the sorting
// popup's menu itself while it shows; the pane makes a list when it becomes
// visible and drops it when another is chosen.

#include "window/controls/VXSidePaneList.h"
#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "controls/bottombar/VXDocumentBottomBarButton.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/tags/VXTagFilter.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"
#include "pf/Set.h"

#include <QString>

#include <memory>
#include <vector>

class VXEditorController;
class VXFlatPopupButton;
class VXMarkerFilter;
class VXMultipartEditor;
class VXStorySortingType;
class VXStorySubpaneViewController;
class VXTarsinDocumentModel;
namespace pf::ui {
class ScrollView;
class TextField;
class View;
}

// The story pane answers every list; the three lists ask the same things.
class VXStorySubpaneViewControllerOwner {
public:
    virtual ~VXStorySubpaneViewControllerOwner() = default;
    virtual VXTarsinDocumentModel* documentModel() = 0;
    virtual VXFlatPopupButton* sortingPopupButton() = 0;
    virtual void minWidthChangedForStorySubpane(VXStorySubpaneViewController& subpane) = 0;
    // The current editing pane's controller and its editor, or none.
    virtual VXEditorController* editorControllerForStorySubpane(VXStorySubpaneViewController& subpane) = 0;
    virtual VXMultipartEditor* editorForStorySubpane(VXStorySubpaneViewController& subpane) = 0;
};
using VXStoryPointsPaneViewControllerOwner = VXStorySubpaneViewControllerOwner;
using VXStoryCharacterPaneViewControllerOwner = VXStorySubpaneViewControllerOwner;
using VXStoryLocationPaneViewControllerOwner = VXStorySubpaneViewControllerOwner;

class VXStorySubpaneViewController : public VXNewTableViewDataSource,
                                     public VXTagFilterOwner,
                                     public VXDocumentBottomBarButtonDelegate,
                                     public VXNewTableViewCellTitleEditControllerOwner {
public:
    static constexpr double kMinWidth = 170;
    static constexpr double kMinWidthWhileEditing = 265;

    VXStorySubpaneViewController() = default;
    ~VXStorySubpaneViewController() override;
    VXStorySubpaneViewController(const VXStorySubpaneViewController&) = delete;
    VXStorySubpaneViewController& operator=(const VXStorySubpaneViewController&) = delete;

    VXStorySubpaneViewControllerOwner* owner() const { return owner_; }
    void setOwner(VXStorySubpaneViewControllerOwner* owner) { owner_ = owner; }

    // The list's root view, made on first request. Whoever embeds it takes
    // it with releaseView; the subpane keeps pointing at it.
    pf::ui::View* view();
    std::unique_ptr<pf::ui::View> releaseView();

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl);
    virtual double minWidthForView() const { return kMinWidth; }
    virtual void reloadStoryPoints() = 0;
    virtual void purgeModel() = 0;
    virtual void flushChanges() {}
    // What undo brings back of the list; none for a list that keeps nothing.
    virtual pf::Ref<pf::Object> currentSelectionState() const { return nullptr; }
    virtual void applySelectionState(pf::Object*) {}

    VXNewTableView* table() const { return table_; }
    pf::ui::TextField* textFilterField() const { return textFilterField_; }
    VXTagFilter* tagFilter() const { return tagFilter_; }
    VXMarkerFilter* markerFilter() const { return markerFilter_; }
    pf::ui::ScrollView* browserScrollView() const { return list_.scrollView(); }
    pf::ui::View* browserBlockView() const;
    // The caption shown in the list's place; empty while the rows show.
    QString browserBlockingCaption() const;
    bool browserBlocked() const { return list_.isBlocked(); }
    // The bottom bar's buttons in order from the leading edge.
    const std::vector<VXDocumentBottomBarButton*>& bottomBarButtons() const { return bottomBarButtons_; }

    // ---- renaming a row in place ----
    // The edited name is written (one undo step when it differs) and the
    // field closes.
    void finishNameEditing();
    // Escape: the field closes, the name stays.
    void cancelNameEditing();
    VXNewTableViewCellTitleEditController* nameEditController() const { return nameEditController_.get(); }

    // ---- VXNewTableViewDataSource ----
    bool implementsDeleteSelectedRows() const override { return true; }

    // ---- VXNewTableViewCellTitleEditControllerOwner ----
    VXDocumentStyleEnvironment* styleEnvironmentForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    void flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    void adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&) override {}
    // Names are never tracked.
    VXTarsinDocumentModel* trackChangesInfoProviderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    bool paragraphDirectionIsRTLForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { return isRTL_; }
    VXSnippetExpander* snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override;
    bool cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&, const QString& selector) override;

protected:
    VXTarsinDocumentModel* documentModel() const { return owner_ ? owner_->documentModel() : nullptr; }
    VXFlatPopupButton* sortingPopup() const { return owner_ ? owner_->sortingPopupButton() : nullptr; }

    // The subclass's part of the set-up, once the views exist.
    virtual void viewDidLoad() = 0;
    virtual void textFilterChanged(const QString& text) = 0;
    virtual void markerFilterChanged(VXMarkerFilter& filter) = 0;
    // A bottom-bar button; the subpane is its delegate.
    VXDocumentBottomBarButton* addBottomBarButton(const QString& imageName, const QString& toolTip);
    // The filter strip shows the browser's filters.
    void showFilters(const QString& text, VXTagSet* tags, const pf::Set* markers);

    // The sorting popup's menu: the empty title item, then one item a
    // sorting value; a choice calls the subclass with its value.
    void installSortingMenu(int32_t lastValue);
    virtual void sortingTypeChosen(VXStorySortingType* type) = 0;
    // The item of the current type checked, its icon on the button.
    void updateSortingPopup(const VXStorySortingType* current);

    // No rows: the caption in the list's place; rows: the list.
    void setBrowserBlockedWithCaption(bool blocked, const QString& caption);

    static void beep();

    // The field over the row's title: the editor (its title and row view
    // set) replaces an edit under way without committing it.
    void beginNameEditing(std::unique_ptr<VXNewTableViewCellTitleEditController> editor, uint64_t row);
    // The subclass writes the name of the row it started editing.
    virtual void commitEditedName(const QString& name) = 0;
    virtual void nameEditingDidEnd() {}
    // Drops the field without writing.
    void dropNameEditController();
    // The cell of the edited row, handed to the list.
    std::unique_ptr<VXNewTableViewCellView> nameEditCell();
    // Whether the press (in the list) lies on the title of the row's view.
    bool eventHitsTitleOfRow(uint64_t row, const pf::ui::MouseEvent& event) const;

    VXStorySubpaneViewControllerOwner* owner_ = nullptr;
    bool isRTL_ = false;

private:
    void loadView();
    // The user's tag list changed: the rows show the tags anew.
    void tagInfoChanged();

    std::unique_ptr<pf::ui::View> ownedView_;
    pf::ui::View* view_ = nullptr;
    pf::ui::TextField* textFilterField_ = nullptr;
    VXTagFilter* tagFilter_ = nullptr;
    VXMarkerFilter* markerFilter_ = nullptr;
    VXSidePaneList list_;
    VXNewTableView* table_ = nullptr;   // the list's
    std::vector<VXDocumentBottomBarButton*> bottomBarButtons_;
    std::unique_ptr<VXNewTableViewCellTitleEditController> nameEditController_;
    pf::NotificationCenter::Token tagObserver_ = 0;
    uint64_t nameEditSerial_ = 0;
    int64_t finishingNameEdit_ = 0;
    // Gone with the subpane: a menu item chosen later checks it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
