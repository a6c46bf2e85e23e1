/*
 * Switches the story pane between its lists and carries requests between the document and the list
 * that shows. loadView builds the views and picks the points list; setSelectedSubpane then takes
 * the old list down and puts the new one up, whether the call comes from the selector, from
 * outside or from an undo step. That method changes selectedSubpaneController_ and
 * selectedSubpaneID_ together, and the forwarding methods read them. Undo steps hold a selection
 * state and go through ensureStateUndoManagerDoIt, which records the present state before it
 * applies the stored one.
 */
#include "window/story/VXStoryPaneViewController.h"

#include "window/story/VXStoryElementPaneViewController.h"
#include "window/story/VXStoryElementView.h"
#include "window/story/VXStoryPointsPaneViewController.h"

#include "multipart-editing/controller/VXEditorController.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/buttons/VXSegmentedControl.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"

#include <algorithm>
#include <mutex>

namespace {

// The name under which the setting is stored: with another string, a value already saved would no
// longer be found.
const QString kLimitStoryElementImageSizesKey = QStringLiteral("limit-story-element-image-sizes");
constexpr double kStoryPaneSelectorHeight = 26;
constexpr double kStoryPaneSortingPopupWidth = 28;
constexpr int32_t kStoryPaneBackgroundColorType = 11;

void registerStoryPaneDefaults()
{
    // Registered defaults are only a fallback: true counts until a value is set for the key. Once
    // per process is enough, however many panes are made.
    static std::once_flag once;
    std::call_once(once, [] {
        pf::UserDefaults::standard()->registerDefaults(
            pf::Dictionary::withStringKeys({{kLimitStoryElementImageSizesKey, pf::Number::withBool(true)}}).get());
    });
}

// The switch and the sorting popup (at the trailing end) in a strip along
// the top, the visible list below.
class VXStoryPaneRootView : public VXSimpleColorView {
public:
    // The three pointers below must be set before the first frameDidChange, which uses them
    // unchecked. The views belong to the root as its subviews.
    explicit VXStoryPaneRootView(const pf::Rect& frame) : VXSimpleColorView(frame) {}
    pf::ui::View* selector = nullptr;
    pf::ui::View* popup = nullptr;
    pf::ui::View* container = nullptr;
    void frameDidChange() override
    {
        VXSimpleColorView::frameDidChange();
        const pf::Size size = bounds().size;
        // The strip follows the direction of the interface; the pane's own isRTL_ goes to the
        // lists and has no part in this layout.
        const bool rtl = pf::ui::Appearance::interfaceIsRTL();
        const double strip = std::min(kStoryPaneSelectorHeight, size.height);
        const double y = size.height - strip + 2;
        // The 12 is three gaps of 4: before, between and after the two controls. At 200 by 400,
        // left to right, the selector is 160 wide at x 4, the popup starts at 168, both sit at y
        // 376 with height 22, and the container gets the lower 374. Right to left, the popup is at
        // 4 and the selector at 36. The limits at 0 keep a narrow pane from giving a negative
        // width.
        const double selectorWidth = std::max(0.0, size.width - 12 - kStoryPaneSortingPopupWidth);
        selector->setFrame(pf::makeRect(rtl ? 8 + kStoryPaneSortingPopupWidth : 4, y, selectorWidth, strip - 4));
        popup->setFrame(pf::makeRect(rtl ? 4 : std::max(4.0, size.width - 4 - kStoryPaneSortingPopupWidth), y,
                                     kStoryPaneSortingPopupWidth, strip - 4));
        container->setFrame(pf::makeRect(0, 0, size.width, std::max(0.0, size.height - strip)));
    }
};

// Holds the visible list at its own size.
class VXStoryPaneContainerView : public pf::ui::View {
public:
    explicit VXStoryPaneContainerView(const pf::Rect& frame) : View(frame) {}
    void frameDidChange() override
    {
        for (const auto& subview : subviews())
            subview->setFrame(bounds());
    }
};

std::unique_ptr<VXStorySubpaneViewController> makeStorySubpane(const QString& identifier)
{
    if (identifier == VXStoryPanePointsSubpaneID)
        return std::make_unique<VXStoryPointsPaneViewController>();
    if (identifier == VXStoryPaneCharacterSubpaneID)
        return std::make_unique<VXStoryCharacterPaneViewController>();
    if (identifier == VXStoryPaneLocationSubpaneID)
        return std::make_unique<VXStoryLocationPaneViewController>();
    // Null is a valid answer: setSelectedSubpane then leaves the container empty.
    return nullptr;
}

} // namespace

// ---- class settings ----

bool VXStoryPaneViewController::limitStoryElementsImageSizes()
{
    // Static, so it can be called before a pane exists; without registering here the fallback of
    // true could be missing.
    registerStoryPaneDefaults();
    return pf::UserDefaults::standard()->boolForKey(kLimitStoryElementImageSizesKey);
}

void VXStoryPaneViewController::setLimitStoryElementsImageSizes(bool limit)
{
    registerStoryPaneDefaults();
    pf::UserDefaults::standard()->setBoolForKey(limit, kLimitStoryElementImageSizesKey);
}

// ---- life ----

VXStoryPaneViewController::VXStoryPaneViewController() { registerStoryPaneDefaults(); }

VXStoryPaneViewController::~VXStoryPaneViewController()
{
    // The registered steps capture this as a plain pointer, so one run after the pane is gone
    // would reach a dead object.
    if (registeredUndoManager_)
        registeredUndoManager_->removeAllActionsWithTarget(this);
    // The list lets go of its views and of the popup while they stand; the
    // views go with the window.
    selectedSubpaneController_.reset();
}

pf::ui::View* VXStoryPaneViewController::view()
{
    if (!view_)
        loadView();
    return view_;
}

std::unique_ptr<pf::ui::View> VXStoryPaneViewController::releaseView()
{
    view();
    // Only the first call hands over the view; later ones return null, while view_ still points at
    // the view its new holder keeps.
    return std::move(ownedView_);
}

void VXStoryPaneViewController::loadView()
{
    auto root = std::make_unique<VXStoryPaneRootView>(pf::makeRect(0, 0, 200, 400));
    subpaneSelectorControl_ = static_cast<VXSegmentedControl*>(
        root->addSubview(std::make_unique<VXSegmentedControl>(pf::makeRect(4, 376, 160, 22))));
    subpaneSortingPopup_ =
        static_cast<VXFlatPopupButton*>(root->addSubview(std::make_unique<VXFlatPopupButton>(pf::makeRect(168, 376, 28, 22))));
    subpaneContainer_ = root->addSubview(std::make_unique<VXStoryPaneContainerView>(pf::makeRect(0, 0, 200, 374)));
    // Set before the explicit frameDidChange below, which lays out through these pointers.
    root->selector = subpaneSelectorControl_;
    root->popup = subpaneSortingPopup_;
    root->container = subpaneContainer_;
    // Must be set before setSelectedSubpane at the end: that calls view(), which would start
    // loadView again if view_ were still null.
    view_ = root.get();
    ownedView_ = std::move(root);

    subpaneSelectorControl_->addItemWithIdentificationTitleIcon(VXStoryPanePointsSubpaneID, VXLocalizedString("Points"),
                                                                VXStoryPointIcon(nullptr));
    subpaneSelectorControl_->addItemWithIdentificationTitleIcon(VXStoryPaneCharacterSubpaneID,
                                                                VXLocalizedString("Characters"), VXDefaultStoryCharacterIcon());
    subpaneSelectorControl_->addItemWithIdentificationTitleIcon(VXStoryPaneLocationSubpaneID,
                                                                VXLocalizedString("Locations"), VXDefaultStoryLocationIcon());
    subpaneSelectorControl_->setAction(
        [this](VXSegmentedControl& control) { setSelectedSubpane(control.selectedItemIdentification()); });
    view_->setBackgroundColorType(kStoryPaneBackgroundColorType);
    // The root got its frame before it had children, so they are laid out here by hand. The
    // container then has its final bounds when the first list is sized to them.
    view_->frameDidChange();
    setSelectedSubpane(VXStoryPanePointsSubpaneID);
}

VXTarsinDocumentModel* VXStoryPaneViewController::documentModel()
{
    return owner_ ? owner_->documentModelForStoryPaneViewController(*this) : nullptr;
}

// ---- the visible list ----

void VXStoryPaneViewController::setSelectedSubpane(const QString& identifier)
{
    // An empty identifier is settled before the comparison, so it does not rebuild a points list
    // that already shows.
    const QString wanted = identifier.isEmpty() ? VXStoryPanePointsSubpaneID : identifier;
    // The list is made in the view: the view comes first.
    view();
    // On the first call, view() has already put up the points list through loadView, so asking for
    // points ends here and asking for characters replaces that list at once.
    if (wanted == selectedSubpaneID_)
        return;
    std::unique_ptr<VXStorySubpaneViewController> controller = makeStorySubpane(wanted);
    // The old list drops the popup's menu as it goes, so it goes before the
    // new one fills it.
    if (selectedSubpaneController_) {
        // The list lets go of its views before they go.
        pf::ui::View* old = selectedSubpaneController_->view();
        // The view pointer was fetched first because the controller that answers for it ends here;
        // the view itself is held by the container.
        selectedSubpaneController_.reset();
        if (old)
            old->removeFromSuperview();
    }
    if (controller) {
        // Owner and direction are given before the view is requested, so both are in place while
        // it is built.
        controller->setOwner(this);
        controller->setIsRTL(isRTL_);
        std::unique_ptr<pf::ui::View> subview = controller->releaseView();
        // The container sizes its subviews only when its own frame changes, so a list added later
        // needs its frame set here.
        subview->setFrame(subpaneContainer_->bounds());
        subpaneContainer_->addSubview(std::move(subview));
    }
    // Up to this point the pane has no controller and selectedSubpaneID_ still names the former
    // list, so a call back from the new list during its setup finds minWidthForView at 0.
    selectedSubpaneController_ = std::move(controller);
    // Stored before the selector is touched, and stored for an unknown identifier too, so a
    // repeated request for it returns early.
    selectedSubpaneID_ = wanted;
    subpaneSelectorControl_->selectItemWithIdentification(wanted);
    subpaneSelectorControl_->setNeedsDisplay();
}

void VXStoryPaneViewController::setIsRTL(bool rtl)
{
    if (rtl == isRTL_)
        return;
    isRTL_ = rtl;
    // A list made later gets the value from setSelectedSubpane instead.
    if (selectedSubpaneController_)
        selectedSubpaneController_->setIsRTL(rtl);
}

double VXStoryPaneViewController::minWidthForView() const
{
    return selectedSubpaneController_ ? selectedSubpaneController_->minWidthForView() : 0;
}

void VXStoryPaneViewController::refreshStoryPoints()
{
    if (selectedSubpaneController_)
        selectedSubpaneController_->reloadStoryPoints();
}

void VXStoryPaneViewController::purgeModel()
{
    if (selectedSubpaneController_)
        selectedSubpaneController_->purgeModel();
}

void VXStoryPaneViewController::flushChanges()
{
    if (selectedSubpaneController_ && selectedSubpaneID_ == VXStoryPanePointsSubpaneID)
        selectedSubpaneController_->flushChanges();
}

bool VXStoryPaneViewController::showsElementList() const
{
    // True only with a controller present, so callers may use it without a check of their own.
    return selectedSubpaneController_
           && (selectedSubpaneID_ == VXStoryPaneCharacterSubpaneID || selectedSubpaneID_ == VXStoryPaneLocationSubpaneID);
}

// ---- undo ----

void VXStoryPaneViewController::takeSnapshot(VXPlatformUndoManager* undoManager)
{
    // With doIt false the step is only recorded, and the null state is not used.
    ensureStateUndoManagerDoIt(nullptr, undoManager, false);
}

void VXStoryPaneViewController::ensureStateUndoManagerDoIt(pf::Ref<VXStoryPaneViewControllerSelectionState> state,
                                                           VXPlatformUndoManager* undoManager, bool doIt)
{
    if (!undoManager)
        return;
    // One undo manager is tracked at a time. Steps left in a former one are removed on the change,
    // so the destructor has a single manager to clear.
    if (registeredUndoManager_.get() != undoManager) {
        if (registeredUndoManager_)
            registeredUndoManager_->removeAllActionsWithTarget(this);
        registeredUndoManager_ = pf::Ref<VXPlatformUndoManager>(undoManager);
    }
    // Each undo or redo first records what shows now, for the way back.
    undoManager->registerUndoWithTarget(this, [this, present = currentSelectionState(), undoManager] {
        ensureStateUndoManagerDoIt(present, undoManager, true);
    });
    if (!doIt)
        return;
    lastSelectionState_ = std::move(state);
    pf::Ref<VXStoryPaneViewControllerSelectionState> applied = std::move(lastSelectionState_);
    applySelectionState(applied.get());
}

pf::Ref<VXStoryPaneViewControllerSelectionState> VXStoryPaneViewController::currentSelectionState() const
{
    auto state = VXStoryPaneViewControllerSelectionState::create();
    state->setSubpaneID(selectedSubpaneID_);
    // The points list adds nothing but its identifier.
    if (showsElementList())
        state->setSubpaneSelectionState(selectedSubpaneController_->currentSelectionState());
    return state;
}

void VXStoryPaneViewController::applySelectionState(const VXStoryPaneViewControllerSelectionState* state)
{
    if (!state)
        return;
    // The list must be switched first, as the filters and selection belong to that list;
    // showsElementList then judges the new one. An empty identifier, from a state taken before the
    // view was loaded, gives points.
    setSelectedSubpane(state->subpaneID());
    if (showsElementList())
        selectedSubpaneController_->applySelectionState(state->subpaneSelectionState());
}

// ---- the lists' owner ----

void VXStoryPaneViewController::minWidthChangedForStorySubpane(VXStorySubpaneViewController&)
{
    // The pane's least width is that of its visible list, so a change there is a change of the
    // pane.
    if (owner_)
        owner_->minWidthChangedForStoryPaneViewController(*this);
}

VXEditorController* VXStoryPaneViewController::editorControllerForStorySubpane(VXStorySubpaneViewController&)
{
    return owner_ ? owner_->editorControllerForStoryPaneViewController(*this) : nullptr;
}

VXMultipartEditor* VXStoryPaneViewController::editorForStorySubpane(VXStorySubpaneViewController& subpane)
{
    VXEditorController* controller = editorControllerForStorySubpane(subpane);
    return controller ? controller->editor() : nullptr;
}
