/*
 * Builds a document window and keeps its parts in step with the document model. The menu bar and
 * toolbar share the top row; below them a split holds the side pane, the strips and a container
 * with one or two editing panes, the aspects. Model changes come in through reactToModelChange and
 * finished layouts through textWasRendered, and both pass work on to the panes, mostly through
 * scanAspects. The owner supplies the model and may be absent, so the model is looked up and
 * tested at each use. Saved outline and story states are restored once per loaded document,
 * tracked by flags that also guard what is written back.
 */
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/index/VXQuickIndexPanel.h"

#include "window/sheets/VXProgressPanel.h"
#include "window/views/VXTextDocumentView.h"

#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/navigation/VXNavigationHistory.h"
#include "document/model/VXTarsinDocumentModelOwner.h"
#include "document/settings/VXAspectConfiguration.h"
#include "document/settings/VXViewOptions.h"
#include "document/maps/VXStoryPointMap.h"
#include "find/document/VXDocumentSearch.h"
#include "structures/indexes/VXIndex.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/Appearance.h"
#include "window/container/VXSplitView.h"
#include "window/container/VXDocumentBottomBar.h"
#include "find-ui/strip/VXFindStripController.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "window/aspect/VXDocumentAspect.h"
#include "pf/ui/MenuBar.h"
#include "window/outline/VXOutlinePaneViewController.h"
#include "window/index/VXIndexPaneViewController.h"
#include "window/story/VXStoryPaneViewController.h"
#include "window/controls/VXParagraphToolbarController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "multipart-editing/controller/VXEditorController.h"

#include <cmath>

namespace {

// How long the shown outline's rows may lag behind a text laid out in steps.
constexpr double kOutlineReloadWhileFlowingSeconds = 1.0;

} // namespace

// The window's content: the menu bar along the top, the window container
// below it.
class VXTarsinDocumentWindowContentView : public pf::ui::View {
public:
    // Lets the window do its layout without the view knowing about it; while empty, a change of
    // frame does nothing.
    std::function<void()> didResize;
    void frameDidChange() override
    {
        if (didResize)
            didResize();
    }
};

// Builds the parts from the inside out: the split needs its views ready, and the strip's container
// link and the callbacks need the split and the bars to exist. The window, its controls and the
// observers then hold callbacks that capture this object, which the destructor has to account for.
VXTarsinDocumentWindow::VXTarsinDocumentWindow(VXTarsinDocumentWindowOwner* owner, const pf::Rect& contentRect)
    : owner_(owner),
      window_(std::make_unique<pf::ui::Window>(contentRect, pf::ui::Window::Titled | pf::ui::Window::Closable
                                                                | pf::ui::Window::Resizable))
{
    // Its panes are reached by F6; Tab keeps to the text and its fields.
    window_->setTabReachesDrawnControls(false);
    auto content = std::make_unique<VXTarsinDocumentWindowContentView>();
    content->didResize = [this] { layOutContent(); };
    pf::ui::View* root = window_->setContentView(std::move(content));
    menuBar_ = static_cast<pf::ui::MenuBar*>(root->addSubview(std::make_unique<pf::ui::MenuBar>(pf::makeRect(0, 0, 10, 10))));
    VXTarsinDocumentSplit::Parts parts;
    auto container = std::make_unique<VXSplitView>(pf::makeRect(0, 0, 10, 10));
    // The plain pointer is taken before ownership moves on to the split, and the same is done for
    // the bottom bar below.
    aspectContainer_ = container.get();
    // Side by side, neither pane is narrower than the minimum; stacked
    // panes keep the split view's own rule.
    aspectContainer_->limitPair = [this](double total, double& a, double& b) {
        if (aspectContainer_->isVertical())
            limitSplitWithTotal(total, a, b);
    };
    parts.aspectContainerView = std::move(container);
    auto bar = std::make_unique<VXDocumentBottomBar>(pf::makeRect(0, 0, 10, VXDocumentBottomBar::kHeight), this);
    bottomBar_ = bar.get();
    parts.documentBottomBar = std::move(bar);
    parts.auxView = makeSidePane();
    trackChangesStrip_ = std::make_unique<VXTrackChangesStripController>(this);
    // The controller stays with the window while its view goes to the split, so the two have
    // separate owners; the find strip is handled the same way.
    parts.trackChangesStrip = trackChangesStrip_->takeView();
    findStrip_ = std::make_unique<VXFindStripController>(this, nullptr);
    findStrip_->setProgressNotifier(VXProgressPanel::sharedPanel());
    parts.findStrip = findStrip_->takeView();
    split_ = static_cast<VXTarsinDocumentSplit*>(
        root->addSubview(std::make_unique<VXTarsinDocumentSplit>(pf::makeRect(0, 0, 10, 10), std::move(parts), false)));
    split_->setDelegate(this);
    // From here on the find strip's height changes and requests to close go straight to the split.
    findStrip_->setContainer(split_);
    // The toolbar starts hidden and owned here; setToolbarShown moves it into the content view.
    toolbar_ = std::make_unique<VXNormalToolbar>(pf::makeRect(0, 0, 10, kToolbarHeight),
                                                 QStringLiteral("tarsin_document_toolbar"));
    toolbar_->setAllowsUserCustomization(true);
    toolbar_->setAutosavesConfiguration(true);
    toolbar_->setShowsBaselineSeparator(false);
    toolbar_->makeKeyboardBar([this] { giveKeyboardBackToPage(); });
    bottomBar_->makeKeyboardBar([this] { giveKeyboardBackToPage(); });
    makeToolbarOverflowButton();
    makeToolbarItems();
    // Without an owner there is nobody to object, so the window may close.
    window_->shouldClose = [this] { return !owner_ || owner_->windowShouldClose(); };
    window_->didClose = [this] {
        if (owner_)
            owner_->windowDidClose();
    };
    window_->willChangeFullScreen = [this](bool entering) { windowWillChangeFullScreen(entering); };
    window_->didChangeFullScreen = [this](bool entered) { windowDidChangeFullScreen(entered); };
    window_->didChangeScreen = [this] { windowDidChangeScreen(); };
    window_->didChangeMainStatus = [this](bool main) { windowDidChangeMainStatus(main); };
    window_->willBeginSheet = [this] {
        if (owner_)
            owner_->windowWillBeginSheet();
    };
    window_->didEndSheet = [this] {
        if (owner_)
            owner_->windowDidEndSheet();
    };
    bottomBar_->styleWell()->setDelegate(this);
    bottomBar_->styleSetPopup()->action = [this](pf::ui::PopUpButton&) { styleSetPopupAction(); };
    bottomBar_->navigationButton()->setAction([this](VXNavigationButton& button) { navigationButtonAction(button); });
    navigationObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXNavigationHistoryChangedNotification, nullptr,
        [this](const pf::Notification& notification) { navigationHistoryChanged(notification.object); });
    toolbarItemsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        toolbarItemsChangedNotification(), nullptr, [this](const pf::Notification&) { makeToolbarItems(); });
    // Three kinds of palette change lead to the same handler. The tokens are collected so that the
    // destructor can remove each observer.
    for (const QString& name : {VXTPaletteDidShowPaletteHeapGroup, VXTPaletteDidHidePaletteHeapGroup,
                                VXTPaletteDidChangeTabDisplayModeOrSize})
        paletteObservers_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this](const pf::Notification&) { paletteArrangementDidChange(); }));
    layOutContent();
    // Once the split has its size: it makes the bottom bar's room out of
    // the panes' container, which must not be smaller than the bar.
    adjustToWindowViewOptions();
    updateTitle();
    adjustTrackChangesStrip();
}

// Cuts the links from longer-lived objects and from the window before any member goes. The shared
// panels may still have this window as their front client.
VXTarsinDocumentWindow::~VXTarsinDocumentWindow()
{
    forgetAsLastMainWindow();
    VXQuickIndexPanel::sharedPanel().resignFrontClient(this);
    VXSpellingPanel::sharedPanel().resignFrontClient(this);
    // These callbacks capture this object and window_ is destroyed only after this body, so an
    // event during its teardown must not find them set.
    window_->shouldClose = nullptr;
    window_->didClose = nullptr;
    window_->willChangeFullScreen = nullptr;
    window_->didChangeFullScreen = nullptr;
    window_->didChangeScreen = nullptr;
    window_->didChangeMainStatus = nullptr;
    window_->willBeginSheet = nullptr;
    window_->didEndSheet = nullptr;
    pf::NotificationCenter::defaultCenter().removeObserver(navigationObserver_);
    pf::NotificationCenter::defaultCenter().removeObserver(toolbarItemsObserver_);
    for (uint64_t observer : paletteObservers_)
        pf::NotificationCenter::defaultCenter().removeObserver(observer);
    // The panes are closed while the members they may call back into still exist.
    scanAspects([](VXDocumentAspect& aspect) { aspect.close(); });
}

// Gives the toolbar its width first and the menu bar the rest of the row, then the split
// everything below. It runs on each change of the content view's frame and when the toolbar is
// shown or hidden.
void VXTarsinDocumentWindow::layOutContent()
{
    const pf::Rect bounds = window_->contentView()->bounds();
    // The toolbar's few items share the menu bar's row, at its trailing
    // end, so that showing or hiding them moves nothing else: the row is
    // as high as they need whether they show or not. The menus keep the
    // width their titles need and the toolbar gives way to them (labels
    // off, then items into its overflow), so that no menu goes behind the
    // bar's own overflow while the window has room for every title.
    const VXNormalToolbar* toolbarView = documentToolbar();
    const pf::Size items = toolbarView ? toolbarView->fittingSize() : pf::ZeroSize;
    const double bar = std::ceil(std::max(menuBar_->preferredHeight(), items.height));
    // Widths are rounded up to whole points. In a window 1000 wide whose menus need 600.2, the
    // room is 1000 - 601 = 399; if the toolbar answers 350.4 it gets 351 and the menu bar 649.
    const double room = std::max(0.0, bounds.size.width - std::ceil(menuBar_->preferredWidth()));
    const double toolbar =
        shownToolbar_ ? std::min(bounds.size.width, std::ceil(shownToolbar_->widthGivingWayTo(room))) : 0;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    menuBar_->setFrame(pf::makeRect(rtl ? toolbar : 0, bounds.size.height - bar, bounds.size.width - toolbar, bar));
    if (shownToolbar_)
        shownToolbar_->setFrame(pf::makeRect(rtl ? 0 : bounds.size.width - toolbar, bounds.size.height - bar, toolbar, bar));
    // In a window lower than the top row the split gets a height of zero, not a negative one.
    split_->setFrame(pf::makeRect(0, 0, bounds.size.width, std::max(0.0, bounds.size.height - bar)));
}

// Moves the toolbar between toolbar_, which owns it while hidden, and the content view, which owns
// it while shownToolbar_ points to it. One of the two is empty at any time.
void VXTarsinDocumentWindow::setToolbarShown(bool shown)
{
    if (shown == toolbarShown())
        return;
    if (shown) {
        shownToolbar_ = static_cast<VXNormalToolbar*>(window_->contentView()->addSubview(std::move(toolbar_)));
    } else {
        // The view tree hands back a pointer to the base class, so ownership is released and taken
        // up again under the toolbar's own type.
        toolbar_.reset(static_cast<VXNormalToolbar*>(shownToolbar_->removeFromSuperview().release()));
        shownToolbar_ = nullptr;
    }
    layOutContent();
}

void VXTarsinDocumentWindow::show() { window_->makeKeyAndShow(); }

void VXTarsinDocumentWindow::updateTitle() { window_->setTitle(owner_ ? owner_->displayNameForWindow() : QString()); }

// The aspect's view goes into the container here, while the aspect itself is returned for the
// caller to own. The index selects which pane's settings of the document it stands for.
std::unique_ptr<VXDocumentAspect> VXTarsinDocumentWindow::makeAspect(uint64_t index, bool rendered)
{
    auto aspect = std::make_unique<VXDocumentAspect>(index, owner_ ? owner_->documentModelForWindow() : nullptr, this);
    aspectContainer_->addPane(aspect->takeRootView());
    aspect->setRulerVisible(rulerWanted());
    aspect->loadUIAndViewSettings();
    // A pane made after the text was laid out has missed that message, so it gets it now, once its
    // ruler and settings are in place.
    if (rendered)
        aspect->textWasRendered();
    return aspect;
}

// Brings the number of panes in line with the model and can be called repeatedly: panes that exist
// already are kept. The flag says whether the text is laid out already, which matters only to
// panes made here.
void VXTarsinDocumentWindow::configureAspects(bool rendered)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    // Side by side when the document prefers it, else one above the other.
    aspectContainer_->setVertical(model && model->preferVerticalSplit());
    if (!primaryAspect_) {
        primaryAspect_ = makeAspect(0, rendered);
        currentAspect_ = primaryAspect_.get();
    }
    // Without a model the window still keeps one pane.
    if (!model || model->aspectCount() < 2) {
        if (secondaryAspect_) {
            // The order matters: the aspect closes while its views are still in place, the
            // container gives the views up, and only after the aspect is gone are they destroyed.
            secondaryAspect_->close();
            // The pane lets go of its views before they go.
            std::unique_ptr<pf::ui::View> views = aspectContainer_->removePane(secondaryAspect_->rootView());
            secondaryAspect_.reset();
            views.reset();
        }
        // The pane just removed may have been the current one, and the pointer must not outlive
        // it.
        currentAspect_ = primaryAspect_.get();
        adjustToRulerVisibility(rulerWanted());
        adjustBottomBar();
        return;
    }
    if (!secondaryAspect_) {
        secondaryAspect_ = makeAspect(1, rendered);
        // The container shares out its room between both panes before the divider is put in its
        // stored place.
        aspectContainer_->adjustSubviews();
    }
    placeDivider();
    adjustToRulerVisibility(rulerWanted());
    adjustBottomBar();
}

void VXTarsinDocumentWindow::adjustBottomBar()
{
    adjustZoomButton();
    adjustToggleSplitButton();
    updatePageIndicator();
}

// Puts the divider at the first pane's stored share of the width or height, whichever way the
// panes are split.
void VXTarsinDocumentWindow::placeDivider()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    VXAspectConfiguration* first = model ? model->aspectConfigurationAtIndex(0) : nullptr;
    // A share stored out of range (none, the whole, or a stale or hostile
    // figure) splits the room evenly.
    const double stored = first ? first->viewSize() : 0;
    const double share = restorableShare(stored);
    // An unchanged value means the stored share was usable, and it is applied as it is. A
    // substituted one is centred on the divider: for an even split of 1000 points with a divider
    // of 9, the position is 500 - 5 = 495.
    const double halfDivider = share == stored ? 0 : std::ceil(aspectContainer_->dividerThickness() / 2);
    const pf::Size size = aspectContainer_->bounds().size;
    aspectContainer_->setPositionOfDivider(share * (aspectContainer_->isVertical() ? size.width : size.height)
                                           - halfDivider);
}

// The primary pane comes first. Code that matches panes to array entries by position depends on
// this order. The pointers are borrowed and hold only until a pane is removed.
std::vector<VXDocumentAspect*> VXTarsinDocumentWindow::allAspects() const
{
    std::vector<VXDocumentAspect*> aspects;
    if (primaryAspect_)
        aspects.push_back(primaryAspect_.get());
    if (secondaryAspect_)
        aspects.push_back(secondaryAspect_.get());
    return aspects;
}

// Works on a list taken beforehand, so a block must not destroy a pane that is still to be
// visited.
void VXTarsinDocumentWindow::scanAspects(const std::function<void(VXDocumentAspect&)>& block) const
{
    for (VXDocumentAspect* aspect : allAspects())
        block(*aspect);
}

// Called after each layout of the text, including each step of a long one, so whatever it does
// unconditionally has to be cheap.
void VXTarsinDocumentWindow::textWasRendered()
{
    // A newly read document has its window state put back before the panes react to the layout.
    if (storedStateToReapply_)
        reapplyStoredWindowState();
    scanAspects([](VXDocumentAspect& aspect) { aspect.textWasRendered(); });
    updatePageIndicator();
    if (outlinePane_) {
        VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
        if (!outlinePaneShown()) {
            // Nobody sees the rows: they are read once the pane shows.
            outlinePane_->setNeedsReload();
        } else if (model && model->flowStoppedBeforeTheEnd() && model->lastFlowOnlyContinued()) {
            // A long text lays out the rest in many short steps, each adding
            // headings after the rows there are: reading the whole outline
            // after each cost more than the steps themselves. The rows follow
            // about once a second instead, and at once when the flow is done.
            // A flow that brings an edit is read at once, so that the pane's
            // commands never act on rows an edit has moved.
            outlinePane_->setNeedsReload();
            // A timer that is already waiting is left alone. Restarting it at each step would put
            // the reload off for as long as steps kept coming: with steps every 50 ms and a wait
            // of 1 second, one reload serves about 20 steps.
            if (!outlineReloadTimer_ || !outlineReloadTimer_->isValid())
                outlineReloadTimer_ = pf::ui::Timer::scheduled(kOutlineReloadWhileFlowingSeconds, false, [this] {
                    // The pane may have been hidden during the wait, in which case the reload is
                    // left for when it shows.
                    if (outlinePaneShown())
                        reloadOutlinePane();
                    else if (outlinePane_)
                        outlinePane_->setNeedsReload();
                });
        } else {
            reloadOutlinePane();
        }
    }
    // The first flow of a document read brings its story points; later
    // flows tell of new ones through the model's change.
    if (!storyStateApplied_)
        adjustStoryPane();
}

// Reads the rows, then applies the saved disclosures to them, then sets the selection, as each
// step needs the one before. Any reload still waiting on the timer is dropped, since this one
// covers it.
void VXTarsinDocumentWindow::reloadOutlinePane()
{
    if (!outlinePane_)
        return;
    // Stopped, not destroyed: this may run inside the timer's own work.
    if (outlineReloadTimer_)
        outlineReloadTimer_->invalidate();
    outlinePane_->reload();
    applyStoredOutlineStateOnce();
    outlinePane_->refreshSelection();
}

// The caller makes sure that the outline pane exists.
void VXTarsinDocumentWindow::applyStoredOutlineStateOnce()
{
    // The saved display state names one disclosure per row: it waits
    // for the first rows of the document it belongs to.
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    // An outline without rows leaves the flag unset, so the next reload tries again. Until it
    // succeeds, flushChangesInEveryPane leaves the stored state alone.
    if (!outlineStateApplied_ && model && outlinePane_->outlineMap()->count() > 0) {
        outlineStateApplied_ = true;
        outlinePane_->setStateFromDictionaryXML(model->storedOutlineStateDictionary());
    }
}

// Maps each kind of model change to the least work that shows it, from a plain redraw up to
// setting up the panes anew. Kinds not named here are ignored.
void VXTarsinDocumentWindow::reactToModelChange(int32_t kind)
{
    switch (kind) {
    case kDMC_NoteStreamContainerChanged:
    case kDMC_PageCountChanged:
    case kDMS_AnnotationsChanged:
    case kDMC_StyleSetChanged:
        // Status belongs to the current pane alone, whereas annotation panes are refreshed in
        // both.
        if (currentAspect_)
            currentAspect_->adjustStatusWithOptions(kind == kDMC_StyleSetChanged ? 1 : 0);
        if (kind == kDMC_StyleSetChanged)
            updateStyleSetPopup();
        if (kind == kDMS_AnnotationsChanged)
            scanAspects([](VXDocumentAspect& aspect) {
                if (aspect.documentView())
                    aspect.documentView()->refreshAnnotationPane();
            });
        break;
    case kDMC_TrackChangesModeChanged:
    case kDMC_AnnotationPaneVisibilityChanged:
        // A change of mode or of the annotation pane also alters how the panes are shown, so it
        // carries on into the syncing of view options below.
        adjustTrackChangesStrip();
        [[fallthrough]];
    case kDMC_AspectConfigurationChanged:
    case kDMC_DocumentSetupChanged:
    case kDMC_CompactViewModeChanged:
    case kDMC_DocumentIndexesChanged:
    case kDMS_StoryPointsChanged:
        // The cached answer is dropped before the panes are synced, so that a pane asking about
        // side marks meanwhile gets a fresh one.
        if (kind == kDMC_DocumentIndexesChanged || kind == kDMS_StoryPointsChanged)
            sideMarksVisibleValid_ = false;
        if (kind == kDMC_DocumentIndexesChanged && indexPane_)
            indexPane_->refresh();
        if (kind == kDMC_DocumentSetupChanged)
            adjustIndexPaneDirection();
        if (kind == kDMS_StoryPointsChanged || kind == kDMC_DocumentSetupChanged)
            adjustStoryPane();
        syncViewOptions();
        if (kind == kDMC_AspectConfigurationChanged && currentAspect_) {
            adjustZoomButton();
            updatePageIndicatorForDocumentAspect(*currentAspect_);
            currentAspect_->adjustStatusWithOptions(0);
        }
        break;
    case kDMC_TrackChangesDisplayMode:
        adjustTrackChangesStrip();
        break;
    case kDMC_AuthorListChanged:
        trackChangesStrip_->authorListChanged();
        break;
    case kDMC_WindowViewOptionsChanged:
        adjustToWindowViewOptions();
        break;
    case kDMC_AspectCountChanged:
        // The text is laid out already, so a pane added here is told so at once. The sync comes
        // afterwards in order to include it.
        configureAspects(true);
        syncViewOptions();
        break;
    case kDMC_DocumentInfoChanged:
    case kDMC_DocumentViewOptionsChanged:
        scanAspects([](VXDocumentAspect& aspect) {
            if (aspect.documentView())
                aspect.documentView()->refreshAllPages();
        });
        break;
    case kDMC_AuthorMarkupOptionsChanged:
        scanAspects([](VXDocumentAspect& aspect) {
            if (aspect.documentView())
                aspect.documentView()->setNeedsDisplay();
        });
        break;
    case kDMS_DocumentStringWrapperManipulated:
        scanAspects([](VXDocumentAspect& aspect) {
            // Adapters may hold what they derived from the text's former wrapper, so each pane's
            // editor drops them.
            if (VXMultipartEditor* editor = aspect.multipartEditor())
                editor->invalidateAdapterCaches();
        });
        break;
    default:
        // The rest concern interface parts the window does not have.
        break;
    }
}

// Brings pending edits and the side panes' display state into the model, as is needed before the
// document is saved. The editing panes go first, since their changes can affect the outline read
// after them.
void VXTarsinDocumentWindow::flushChangesInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.flushChanges(); });
    // The outline's display state is saved with the document.
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (indexPane_)
        indexPane_->flushChanges();
    if (outlinePane_ && model) {
        outlinePane_->flushChanges();
        // The saved disclosures name the rows one by one: rows older than
        // the document's would close the wrong headings when it is read
        // again. A pane that missed flows reads them first; one nobody
        // sees reads only the map they come from, and builds its rows
        // when it shows.
        if (outlinePane_->needsReload() && outlinePaneShown()) {
            reloadOutlinePane();
        } else if (outlinePane_->needsReload()) {
            outlinePane_->reloadMapOnly();
            applyStoredOutlineStateOnce();
        }
        // While the saved state has not been applied, the pane shows only its defaults, and
        // storing those would overwrite what the document brought along.
        if (outlineStateApplied_)
            model->setStoredOutlineStateDictionary(outlinePane_->stateDictionaryXML().get());
    }
    // So is the story pane's visible list, once it shows the document's.
    if (storyPane_ && model) {
        storyPane_->flushChanges();
        // The same guard as for the outline: a subpane that does not yet reflect the document is
        // not written to it.
        if (storyStateApplied_)
            model->setSelectedStorySubpane(storyPane_->selectedSubpane());
    }
}

// Moves both panes to location 0 and scrolls them there. Focus goes to the current pane last,
// after the selections are set.
void VXTarsinDocumentWindow::selectDocumentStartInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) {
        if (VXMultipartEditor* editor = aspect.multipartEditor())
            editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0);
        if (aspect.documentView())
            aspect.documentView()->scrollToBeginningOfDocument();
    });
    if (currentAspect_)
        currentAspect_->focus();
}

// Does the selecting half of selectDocumentStartInEveryPane, with no scrolling and no change of
// focus.
void VXTarsinDocumentWindow::parkSelectionAtTextStartInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) {
        if (VXMultipartEditor* editor = aspect.multipartEditor())
            editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0);
    });
}

pf::Ref<pf::Array> VXTarsinDocumentWindow::selectionInEveryPane() const
{
    auto selections = pf::MutableArray::create();
    scanAspects([&selections](VXDocumentAspect& aspect) {
        VXMultipartEditor* editor = aspect.multipartEditor();
        pf::Ref<VXDocumentTextRange> current = editor ? editor->currentDocumentTextRange() : nullptr;
        // A pane without an editor or selection still adds an entry, so that entry i belongs to
        // pane i: with only the second pane selecting, the array is the zero range followed by
        // that selection.
        selections->addObject(current ? current : VXDocumentTextRange::zeroRange());
    });
    return selections;
}

// Null when there is no current pane or it has no editor, unlike selectionInEveryPane, which fills
// in a zero range.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentWindow::currentPaneSelection() const
{
    VXMultipartEditor* editor = currentAspect_ ? currentAspect_->multipartEditor() : nullptr;
    return editor ? editor->currentDocumentTextRange() : nullptr;
}

void VXTarsinDocumentWindow::documentTextChangedInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.documentTextChanged(); });
}

void VXTarsinDocumentWindow::resetMarkedTextInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.resetMarkedText(); });
}

void VXTarsinDocumentWindow::spellingMarksChangedInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.renderSpellingMarksAgain(); });
}

// Besides telling the panes, this clears the flags for restored state, so that the next layout
// applies the new document's outline, story and window states instead of keeping the old ones.
void VXTarsinDocumentWindow::didLoadDocumentDictionaryInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.didLoadDocumentDictionary(); });
    outlineStateApplied_ = false;
    if (storyPane_)
        storyPane_->purgeModel();
    storyStateApplied_ = false;
    storedStateToReapply_ = true;
}

void VXTarsinDocumentWindow::snapshotEditingStateInEveryPane(VXPlatformUndoManager* undoManager)
{
    scanAspects([undoManager](VXDocumentAspect& aspect) {
        if (VXMultipartEditor* editor = aspect.multipartEditor())
            editor->takeSnapshot(undoManager);
    });
    // The index pane's rows, filters and selection come back with an undo.
    if (indexPane_)
        indexPane_->takeSnapshot(undoManager);
    if (storyPane_)
        storyPane_->takeSnapshot(undoManager);
}

void VXTarsinDocumentWindow::setTriggersDisabledInEveryPane(bool disabled)
{
    scanAspects([disabled](VXDocumentAspect& aspect) { disabled ? aspect.disableTriggers() : aspect.enableTriggers(); });
}

// Reaches just the text editor in use in each pane; renderingDidFinishInEveryPane is its
// counterpart after the layout.
void VXTarsinDocumentWindow::renderingWillBeginInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) {
        if (VXTextEditor* editor = aspect.currentTextEditor())
            editor->renderingWillBegin();
    });
}

void VXTarsinDocumentWindow::renderingDidFinishInEveryPane()
{
    scanAspects([](VXDocumentAspect& aspect) {
        if (VXTextEditor* editor = aspect.currentTextEditor())
            editor->renderingFinished();
    });
}

// Returns one client that stands for the editors of all panes, or null when there are none. The
// caller does not own it, and with two panes the next call replaces it.
VXElementLengthChangeNotificationClient* VXTarsinDocumentWindow::lengthChangeClientOfPanes()
{
    std::vector<VXMultipartEditor*> editors;
    scanAspects([&editors](VXDocumentAspect& aspect) {
        if (VXMultipartEditor* editor = aspect.multipartEditor())
            editors.push_back(editor);
    });
    // A single editor is handed out directly and needs no array around it.
    if (editors.size() < 2)
        return editors.empty() ? nullptr : editors.front();
    // The array is kept as a member because the client is given only a raw pointer to it.
    paneEditors_ = pf::MutableArray::create();
    for (VXMultipartEditor* editor : editors)
        paneEditors_->addObject(pf::Ref<pf::Object>(editor));
    paneEditorsClient_ = std::make_unique<VXLengthChangeClientArray>(paneEditors_.get());
    return paneEditorsClient_.get();
}

// Takes a snapshot from each editor and bundles them in one client, whose block hands the changed
// snapshots back to the editors they came from. The window owns the client until the next call,
// and the caller gets null when no pane has an editor.
VXAtomicElementLengthChangeNotificationClient* VXTarsinDocumentWindow::atomicLengthChangeClientOfPanes()
{
    std::vector<VXMultipartEditor*> editors;
    auto snapshots = pf::MutableArray::create();
    scanAspects([&](VXDocumentAspect& aspect) {
        if (VXMultipartEditor* editor = aspect.multipartEditor()) {
            editors.push_back(editor);
            pf::Ref<pf::Array> snapshot = editor->atomicSnapshot();
            // An editor without a snapshot adds an empty array, since the block matches snapshots
            // to editors by position and a gap would shift the second pane's onto the first.
            snapshots->addObject(snapshot ? pf::Ref<pf::Object>(snapshot) : pf::Ref<pf::Object>(pf::Array::create()));
        }
    });
    if (editors.empty())
        return nullptr;
    // The editors are the panes', which outlive the change being made.
    atomicClient_ = VXAtomicElementLengthChangeNotificationClientImp::
        atomicElementLengthChangeNotificationClientImpWithClientApplicationBlock(
            snapshots, [editors](pf::Object* client) {
                // The block gets a general object, so a value of another type, or a list shorter
                // than the editors, simply ends the loop early.
                auto* list = dynamic_cast<pf::Array*>(client);
                for (size_t i = 0; list && i < editors.size() && i < list->count(); ++i)
                    editors[i]->setAtomicSnapshot(dynamic_cast<pf::Array*>(list->objectAtIndex(i)));
            });
    return atomicClient_.get();
}

void VXTarsinDocumentWindow::syncViewOptions()
{
    scanAspects([](VXDocumentAspect& aspect) { aspect.syncDocumentViewToViewOptions(); });
}

// Adjusts two proposed widths in place so that they add up to the total. With both above the
// minimum and a total of 1000, 700 and 400 become 600 and 400, while 600 and 300 become 600 and
// 400. When the widths are equal, the second is the one that changes.
void VXTarsinDocumentWindow::limitSplitWithTotal(double total, double& widthA, double& widthB)
{
    // Raising to the minimum comes first, so that the other pane pays for it. If the total cannot
    // hold two minimums, the sum still wins and one pane ends up below its minimum.
    widthA = std::max(widthA, kMinimumPaneWidth);
    widthB = std::max(widthB, kMinimumPaneWidth);
    const double sum = widthA + widthB;
    if (sum > total) {
        // The larger pane gives way.
        if (widthA > widthB)
            widthA = total - widthB;
        else
            widthB = total - widthA;
    } else if (sum < total) {
        // The smaller pane grows.
        if (widthB > widthA)
            widthA = total - widthB;
        else
            widthB = total - widthA;
    }
}

// The pointer is set first, so that anything asking for the current pane during the calls below
// gets the new one. The other pane resigns before this one takes over, and the ruler, zoom button
// and status then follow it.
void VXTarsinDocumentWindow::aspectDidBecameCurrent(VXDocumentAspect& aspect)
{
    currentAspect_ = &aspect;
    scanAspects([&aspect](VXDocumentAspect& other) {
        if (&other != &aspect)
            other.resignCurrentAspect();
    });
    aspect.becomeCurrentAspect();
    adjustRulerFocus();
    adjustZoomButton();
    adjustStatus();
}

// The answer holds for the whole window, so the pane asking makes no difference. It is cached
// until reactToModelChange reports a change of indexes or story points.
bool VXTarsinDocumentWindow::sideMarksVisibleForDocumentAspect(VXDocumentAspect&)
{
    if (sideMarksVisibleValid_)
        return sideMarksVisible_;
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    bool visible = false;
    if (model) {
        VXStoryPointMap* storyPoints = model->storyPointsMap();
        // Story points expanded inline appear in the text itself and so do not count as side
        // marks. The loop below looks for one index with records and stops at the first it finds.
        visible = !model->expandStoryPointsInline() && storyPoints && storyPoints->recordCount() > 0;
        const pf::Array* indexes = model->textModel() ? model->textModel()->documentIndexes() : nullptr;
        for (size_t i = 0; !visible && indexes && i < indexes->count(); ++i)
            if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)))
                visible = index->records() && index->records()->count() > 0;
    }
    sideMarksVisible_ = visible;
    sideMarksVisibleValid_ = true;
    return visible;
}

// Both panes share one search object, made at the first request that finds a model. Without a
// model and an earlier search the result is null.
VXDocumentSearch* VXTarsinDocumentWindow::documentSearchForDocumentAspect(VXDocumentAspect&)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!documentSearch_ && model)
        documentSearch_ = VXDocumentSearch::initWithDocumentModel(model);
    return documentSearch_.get();
}

// Returns true only if the other pane had a header or footer to write back; accepting an
// annotation still returns false. The pane that is switching is left out, as its own edit is not
// in the way.
bool VXTarsinDocumentWindow::documentAspectWillSwitchToDocumentTextRange(VXDocumentAspect& aspect,
                                                                        const VXDocumentTextRange* range)
{
    if (!range)
        return false;
    // A header, footer or comment edited in the other pane is written back
    // before this pane edits the same text.
    const VXDocumentPart* part = range->documentPart();
    if (part && part->isHooterType()) {
        bool accepted = false;
        scanAspects([&](VXDocumentAspect& other) {
            // The call stands before the test of the earlier result, so that short-circuiting
            // cannot skip a pane.
            if (&other != &aspect && other.editorController())
                accepted = other.editorController()->acceptHooter() || accepted;
        });
        return accepted;
    }
    if (range->inlineType() == kILT_Annotation)
        scanAspects([&](VXDocumentAspect& other) {
            if (&other != &aspect && other.editorController())
                other.editorController()->acceptAnnotation();
        });
    return false;
}

// The action then works on text that includes what was pending in the other pane. The acting pane
// is not flushed here.
void VXTarsinDocumentWindow::documentAspectWillPerformAction(VXDocumentAspect& aspect)
{
    scanAspects([&aspect](VXDocumentAspect& other) {
        if (&other != &aspect)
            other.flushChanges();
    });
}

void VXTarsinDocumentWindow::undoForDocumentAspect(VXDocumentAspect&)
{
    if (owner_)
        owner_->undoForWindow();
}

void VXTarsinDocumentWindow::redoForDocumentAspect(VXDocumentAspect&)
{
    if (owner_)
        owner_->redoForWindow();
}

QString VXTarsinDocumentWindow::documentDisplayNameForDocumentAspect(VXDocumentAspect&)
{
    return owner_ ? owner_->displayNameForWindow() : QString();
}

// With no owner to ask, the answer is no and the address stays unopened.
bool VXTarsinDocumentWindow::confirmOpeningAddressForDocumentAspect(VXDocumentAspect&, const QString& address,
                                                                    const QString& scheme)
{
    return owner_ && owner_->confirmOpeningAddress(address, scheme);
}

// The split uses this when it limits the side pane. In 700 points with a divider of 1 the pane can
// be at most 244 wide, and only 219 once changes are tracked, which is why the split checks its
// width again when the track-changes strip appears.
uint64_t VXTarsinDocumentWindow::minDocViewWidthForDocumentSplit(VXTarsinDocumentSplit&)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model && model->trackChangesMode() != 0 ? 480 : 455;
}

// Selection changes in the pane that is not current are ignored, since the menus and the index
// panel describe the current one.
void VXTarsinDocumentWindow::selectionDidChangeForDocumentAspect(VXDocumentAspect& aspect)
{
    if (&aspect == currentAspect_ && menuBar_)
        menuBar_->setNeedsRefresh();
    // The panel is shared between windows, so it is adjusted only while this window is the one it
    // serves.
    if (&aspect == currentAspect_ && VXQuickIndexPanel::sharedPanel().frontClient() == this)
        VXQuickIndexPanel::sharedPanel().adjust();
}
