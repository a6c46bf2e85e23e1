#pragma once
// The story side pane of a document window: a segmented control that
// switches between the lists of story points, characters and locations,
// the sorting popup that the visible list fills, and the area that holds
// that list. A list exists only while it shows: switching away drops it,
// switching back makes a fresh one from the model (the sorting orders and
// display options live in the story and so survive). The pane passes the
// document's requests to the visible list and answers the lists as their
// owner; beside every undo step it records which list showed and, for the
// characters and locations lists, their filters and selection.

#include "window/story/VXStoryPaneViewControllerOwner.h"
#include "window/story/VXStorySubpaneViewController.h"

#include "pf/Object.h"

#include <QString>

#include <memory>

class VXEditorController;
class VXFlatPopupButton;
class VXPlatformUndoManager;
class VXSegmentedControl;
class VXSimpleColorView;
class VXStoryPaneViewController;
class VXTarsinDocumentModel;
namespace pf::ui {
class View;
}


// Which list showed, and what that list keeps of itself (characters and
// locations only).
class VXStoryPaneViewControllerSelectionState : public pf::Object {
public:
    static pf::Ref<VXStoryPaneViewControllerSelectionState> create()
    {
        return pf::make<VXStoryPaneViewControllerSelectionState>();
    }
    const QString& subpaneID() const { return subpaneID_; }
    void setSubpaneID(const QString& identifier) { subpaneID_ = identifier; }
    pf::Object* subpaneSelectionState() const { return subpaneSelectionState_.get(); }
    void setSubpaneSelectionState(pf::Ref<pf::Object> state) { subpaneSelectionState_ = std::move(state); }
    const char* className() const override { return "VXStoryPaneViewControllerSelectionState"; }

private:
    QString subpaneID_;
    pf::Ref<pf::Object> subpaneSelectionState_;
};

inline const QString VXStoryPanePointsSubpaneID = QStringLiteral("points");
inline const QString VXStoryPaneCharacterSubpaneID = QStringLiteral("character");
inline const QString VXStoryPaneLocationSubpaneID = QStringLiteral("location");

class VXStoryPaneViewController : public pf::Object, public VXStorySubpaneViewControllerOwner {
public:
    VXStoryPaneViewController();
    ~VXStoryPaneViewController() override;
    static pf::Ref<VXStoryPaneViewController> create() { return pf::make<VXStoryPaneViewController>(); }

    // ---- class settings (user defaults) ----
    // Whether the element editors shrink pictures given to them.
    static bool limitStoryElementsImageSizes();
    static void setLimitStoryElementsImageSizes(bool limit);

    VXStoryPaneViewControllerOwner* owner() const { return owner_; }
    void setOwner(VXStoryPaneViewControllerOwner* owner) { owner_ = owner; }

    // The pane's root view, made on first request; whoever embeds it takes
    // it with releaseView, and the pane keeps pointing at it.
    pf::ui::View* view();
    std::unique_ptr<pf::ui::View> releaseView();
    VXSegmentedControl* subpaneSelectorControl() const { return subpaneSelectorControl_; }
    VXFlatPopupButton* subpaneSortingPopup() const { return subpaneSortingPopup_; }
    pf::ui::View* subpaneContainer() const { return subpaneContainer_; }

    // "points", "character" or "location"; none means "points". Another
    // identifier leaves the pane without a list.
    const QString& selectedSubpane() const { return selectedSubpaneID_; }
    void setSelectedSubpane(const QString& identifier);
    VXStorySubpaneViewController* selectedSubpaneController() const { return selectedSubpaneController_.get(); }

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl);
    // The visible list's least width; 0 without one.
    double minWidthForView() const;

    void refreshStoryPoints();
    void purgeModel();
    // Reaches the story points list only.
    void flushChanges();

    // ---- undo ----
    // Called as the document opens an undo group.
    void takeSnapshot(VXPlatformUndoManager* undoManager);
    pf::Ref<VXStoryPaneViewControllerSelectionState> currentSelectionState() const;
    void applySelectionState(const VXStoryPaneViewControllerSelectionState* state);

    // ---- VXStorySubpaneViewControllerOwner ----
    VXTarsinDocumentModel* documentModel() override;
    VXFlatPopupButton* sortingPopupButton() override { return subpaneSortingPopup_; }
    void minWidthChangedForStorySubpane(VXStorySubpaneViewController&) override;
    VXEditorController* editorControllerForStorySubpane(VXStorySubpaneViewController&) override;
    VXMultipartEditor* editorForStorySubpane(VXStorySubpaneViewController&) override;

    const char* className() const override { return "VXStoryPaneViewController"; }

private:
    void loadView();
    void ensureStateUndoManagerDoIt(pf::Ref<VXStoryPaneViewControllerSelectionState> state,
                                    VXPlatformUndoManager* undoManager, bool doIt);
    bool showsElementList() const;

    VXStoryPaneViewControllerOwner* owner_ = nullptr;
    VXSegmentedControl* subpaneSelectorControl_ = nullptr;
    VXFlatPopupButton* subpaneSortingPopup_ = nullptr;
    pf::ui::View* subpaneContainer_ = nullptr;
    QString selectedSubpaneID_;
    std::unique_ptr<VXStorySubpaneViewController> selectedSubpaneController_;
    pf::Ref<VXStoryPaneViewControllerSelectionState> lastSelectionState_;
    bool isRTL_ = false;
    std::unique_ptr<pf::ui::View> ownedView_;
    VXSimpleColorView* view_ = nullptr;
    // The undo manager that holds steps aimed at the pane: they go with it.
    pf::Ref<VXPlatformUndoManager> registeredUndoManager_;
};
