/*
 * Builds a pane's view tree, hooks its callbacks to the pane, and carries selection, zoom and
 * scroll position between the document model, the editor controller and the paged view. The views
 * are made late, by takeRootView or textWasRendered, whichever comes first; the raw pointers to
 * them stay set after the tree is handed over, and the destructor still calls through them. View
 * options live in the model: a setter stores a changed configuration there, and
 * syncDocumentViewToViewOptions reads it back and passes it to the document view, as it also does
 * after resizes and flows. Closing clears owner_ while the pane still exists, so callbacks that
 * can run later test it first.
 */
#include "window/aspect/VXDocumentAspect.h"
#include "window/fields/VXEquationPanel.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/pages/VXPageEditorView.h"
#include "window/pages/VXPageView.h"
#include "window/styles/VXStyleEditorSupport.h"
#include "window/views/VXTextDocumentView.h"

#include "palettes/autotitles/VXAutotitleEditController.h"
#include "palettes/autotitles/VXAutotitlePalette.h"
#include "palettes/crossrefs/VXCrossReferencePalette.h"
#include "window/outline/VXBookmarkEditController.h"
#include "palettes/tables/VXTableFormulaEditPopover.h"
#include "window/index/VXEditIndexMarkPopover.h"
#include "window/story/VXStoryPointEditPopover.h"
#include "window/pages/VXGhostInlinePickerPopover.h"

#include "palettes/markers/VXMarkingsPalette.h"
#include "palettes/notes/VXNoteManager.h"
#include "palettes/objects/VXGraphicObjectEditPopover.h"
#include "palettes/popovers/VXTableAttributesPopover.h"
#include "palettes/statistics/VXStatisticsPalette.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "text/locations/VXDocumentTextRange.h"
#include "document/settings/VXAspectConfiguration.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"

#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

#include "document/flow/VXPlannedPage.h"
#include "text/parts/VXDocumentPart.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "text-editing/typing/VXTextEditor.h"
#include "multipart-editing/editor/VXMultipartEditor.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// The pane's root view: the scroll view fills it.
class VXDocumentAspectRootView : public pf::ui::View {
public:
    pf::ui::ScrollView* scrollView = nullptr;
    // Shown above the scroll view when set.
    pf::ui::View* ruler = nullptr;
    std::function<void()> didResize;
    // Called when the window's main status changes; the block buildViews sets asks for the key
    // status itself, later.
    std::function<void()> keyStatusChanged;

    void windowDidChangeMainStatus() override
    {
        if (keyStatusChanged)
            keyStatusChanged();
    }

    // The y axis points up here, so the ruler's strip at the top starts where the pages end. With
    // bounds of 800 by 600 and a ruler, the pages get 568 points and the ruler sits at y 568. In a
    // view lower than the ruler the pages shrink to height 0, never below, and the ruler keeps its
    // full height.
    void layOut()
    {
        pf::Rect pages = bounds();
        if (ruler) {
            const double height = VXDocumentAspect::kRulerHeight;
            pages.size.height = std::max(0.0, pages.size.height - height);
            ruler->setFrame(pf::makeRect(pages.origin.x, pages.origin.y + pages.size.height, pages.size.width, height));
        }
        if (scrollView)
            scrollView->setFrame(pages);
    }

    void frameDidChange() override
    {
        // The layout must come first: didResize leads to syncDocumentViewToViewOptions, which
        // measures the fitting size from the scroll view's new frame.
        layOut();
        if (didResize)
            didResize();
    }
};

namespace {

// Seconds, on a clock that only goes forwards.
double vxDocumentAspectNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// In seconds; idleBeatAtTime waits until strictly more than this has passed since the last
// request.
constexpr double kCursorUpdateDelay = 0.1;

} // namespace

VXDocumentAspect::VXDocumentAspect(uint64_t aspectIndex, VXTarsinDocumentModel* documentModel,
                                   VXDocumentAspectOwner* owner)
    : aspectIndex_(aspectIndex), documentModel_(documentModel), owner_(owner)
{
    // Once close has cleared the owner there is nobody to ask, and the answer is no.
    hyperlinkOpener_.confirm = [this](const QString& address, const QString& scheme) {
        return owner_ && owner_->confirmOpeningAddressForDocumentAspect(*this, address, scheme);
    };
    makeEditorController();
    // The manager is given a plain pointer to the pane, so the destructor has to unregister it.
    VXIdleBeatManager::sharedManager()->registerForIdleBeat(this);
}

VXDocumentAspect::~VXDocumentAspect()
{
    VXEquationPanel::sharedPanel().resignFrontClient(this);
    // An open object popover closes with the pane and writes nothing more.
    if (objectEditPopover_) {
        // The blocks are emptied before the popover goes, so that nothing it does while closing
        // can call into a pane that is being destroyed. The same order holds for the popovers
        // below.
        objectEditPopover_->setApplyBlock({});
        objectEditPopover_->setCompletionBlock({});
        objectEditPopover_.reset();
    }
    retiredObjectEditPopovers_.clear();
    if (tableAttributesPopover_) {
        tableAttributesPopover_->setCompletionBlock({});
        tableAttributesPopover_.reset();
    }
    retiredTableAttributesPopovers_.clear();
    // The local reference keeps the popover alive until dismiss has returned.
    if (pf::Ref<VXAutotitleEditPopover> popover = std::move(autotitleEditPopover_)) {
        popover->setCompletionBlock({});
        popover->dismiss();
    }
    if (pf::Ref<VXBookmarkEditPopover> popover = std::move(bookmarkEditPopover_)) {
        popover->setCompletionBlock({});
        popover->dismiss();
    }
    if (pf::Ref<VXTableFormulaEditPopover> popover = std::move(tableFormulaEditPopover_)) {
        popover->setCompletionBlock({});
        popover->dismiss();
    }
    if (pf::Ref<VXEditIndexMarkPopover> popover = std::move(indexMarkPopover_)) {
        popover->setCompletionBlock({});
        popover->dismiss();
    }
    if (pf::Ref<VXStoryPointEditPopover> popover = std::move(storyPointEditPopover_)) {
        popover->setCompletionBlock({});
        popover->setCommitBlock({});
        popover->dismiss();
    }
    if (pf::Ref<VXGhostInlinePickerPopover> popover = std::move(ghostInlinePicker_)) {
        popover->setCompletionBlock({});
        popover->dismiss();
    }
    VXIdleBeatManager::sharedManager()->unregisterForIdleBeat(this);
    VXStatisticsPalette::sharedPalette().resignFrontClient(this);
    VXAutotitlePalette::sharedPalette().resignFrontClient(this);
    VXCrossReferencePalette::sharedPalette().resignFrontClient(this);
    VXMarkingsPalette::sharedPalette().resignFrontMarkerNavigationClient(this);
    VXNoteManager::sharedManager().resignFrontClient(this);
    // Like the document view, a shown ruler lives on in the window's views.
    if (marginRuler_)
        marginRuler_->setRulerDelegate(nullptr);
    if (tabWell_)
        tabWell_->setDelegate(nullptr);
    if (documentView_)
        documentView_->stop();
    if (documentEditorView_)
        documentEditorView_->detach();
    // The controller may be held beyond the pane (by a delegate's drawing).
    if (editorController_)
        editorController_->setOwner(nullptr);
}

// Doesn't test whether the views exist already: callers check rootView_ first, since a second run
// would point every view member at a new tree.
void VXDocumentAspect::buildViews()
{
    auto root = std::make_unique<VXDocumentAspectRootView>();
    auto scroll = std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, 100, 100));
    scrollView_ = scroll.get();
    root->scrollView = static_cast<pf::ui::ScrollView*>(root->addSubview(std::move(scroll)));
    documentView_ = static_cast<VXTextDocumentView*>(scrollView_->setDocumentView(std::make_unique<VXTextDocumentView>()));
    documentView_->setOwner(this);
    documentEditorView_ = pf::make<VXPageEditorView>(documentView_);
    documentView_->setEnclosingScrollView(scrollView_);
    documentView_->documentViewScrolled = [this] { documentViewScrolled(); };
    documentView_->becameFirstResponder = [this] { textViewBecameFirstResponder(*documentView_); };
    // The caret shows while the window has the keyboard and the pages have
    // it in the window.
    // The keyboard reaches the views after the window's activation is told:
    // the pane looks once that is done.
    root->keyStatusChanged = [this] {
        // The block may run after the pane is gone. alive_ is freed with the pane, so the weak
        // pointer has then expired, and nothing is read through the captured pane before that
        // test.
        pf::ui::Application::shared()->performLater([this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired())
                return;
            setIsFocused(documentView_ && documentView_->isFirstResponder() && documentView_->window()
                         && documentView_->window()->isKeyWindow());
        });
    };
    // The fitting zooms depend on the room available, so each resize passes the options to the
    // view again. A closed pane has no owner and skips this.
    root->didResize = [this] {
        if (owner_)
            syncDocumentViewToViewOptions();
    };
    keptMarginRuler_ = std::make_unique<VXMarginRulerView>(pf::makeRect(0, 0, 100, kRulerHeight));
    marginRuler_ = keptMarginRuler_.get();
    marginRuler_->setRulerAppearance(0);
    marginRuler_->setRulerDelegate(this);
    tabWell_ = static_cast<VXTabWell*>(marginRuler_->addSubview(std::make_unique<VXTabWell>()));
    // Centred in the ruler's height: a well 20 points high would stand at y 6.
    tabWell_->setFrame(pf::makeRect(kTabWellInset, (kRulerHeight - tabWell_->frame().size.height) / 2,
                                    tabWell_->frame().size.width, tabWell_->frame().size.height));
    tabWell_->setDelegate(this);
    rootView_ = root.get();
    // The tree is held here only until takeRootView hands it over; rootView_ keeps pointing at it
    // afterwards.
    ownedRootView_ = std::move(root);
}

// The views must have been built, as the root is used without a test. A null ruler gives the pages
// the whole height again. Either way the room for the pages changes, so the options are synced
// afterwards.
void VXDocumentAspect::setRootViewRuler(pf::ui::View* ruler)
{
    auto* root = static_cast<VXDocumentAspectRootView*>(rootView_);
    root->ruler = ruler;
    root->layOut();
    if (owner_)
        syncDocumentViewToViewOptions();
}

// Only the first call returns the tree. A later one returns null, because ownership has moved away
// while rootView_ is still set and prevents a rebuild.
std::unique_ptr<pf::ui::View> VXDocumentAspect::takeRootView()
{
    if (!rootView_)
        buildViews();
    return std::move(ownedRootView_);
}

void VXDocumentAspect::documentViewScrolled()
{
    // Each scroll step restarts the wait, so the cursor zones are rebuilt once scrolling pauses
    // and not at every step.
    softTriggerCursorUpdate();
    if (owner_)
        owner_->updatePageIndicatorForDocumentAspect(*this);
    adjustMarginRuler();
    adjustObjectEditPopover();
}

void VXDocumentAspect::loadUIAndViewSettings()
{
    if (editorController_ && documentModel_) {
        pf::Ref<VXDocumentTextRange> kept = documentModel_->aspectSelectionAtAspectIndex(aspectIndex_);
        // Without a stored selection the caret goes to the start of the main text.
        if (!kept)
            kept = VXDocumentTextRange::plainRange(pf::makeRange(0, 0));
        editorController_->selectDocumentTextRangeScrollMakeFirstResponder(kept.get(), 1, false);
        // The pages are laid out after the window is set up: the scroll
        // above finds none yet.
        restoredSelectionToShow_ = kept;
    }
    syncDocumentViewToViewOptions();
    adjustStatusWithOptions(1);
}

void VXDocumentAspect::textWasRendered()
{
    if (!rootView_)
        buildViews();
    // The order matters: the page views must match the new flow before the options are applied to
    // them, the restored selection is scrolled to and the object overlay is placed.
    documentView_->reloadPages();
    syncDocumentViewToViewOptions(false);
    showRestoredSelectionOnceLaidOut();
    documentView_->adjustObjectOverlay();
    softTriggerCursorUpdate();
}

VXAspectConfiguration* VXDocumentAspect::aspectConfiguration() const
{
    return documentModel_ ? documentModel_->aspectConfigurationAtIndex(aspectIndex_) : nullptr;
}

// The configuration is stored under this pane's index, so another pane's zoom and spread stay as
// they are. The sync then reads it back from the model, which is why the store has to come first.
void VXDocumentAspect::setAspectConfiguration(pf::Ref<VXAspectConfiguration> configuration)
{
    if (!documentModel_)
        return;
    documentModel_->setAspectConfigurationAtIndex(std::move(configuration), aspectIndex_);
    syncDocumentViewToViewOptions();
}

// The values 1 and 2 are not percentages but the fitting zooms, as actualZoomPercent shows.
// Without a stored configuration nothing changes.
void VXDocumentAspect::setNominalZoomValue(double value)
{
    if (VXAspectConfiguration* configuration = aspectConfiguration())
        setAspectConfiguration(configuration->aspectConfigurationBySettingNominalZoomValue(value));
}

void VXDocumentAspect::setSpreadMode(int32_t value)
{
    if (VXAspectConfiguration* configuration = aspectConfiguration())
        setAspectConfiguration(configuration->aspectConfigurationBySettingSpreadMode(VXSpreadMode::spreadModeWithValue(value)));
}

// A missing configuration counts as zoom 100 and spread mode 0. Does nothing before the views are
// made, so it can be called at any time.
void VXDocumentAspect::syncDocumentViewToViewOptions(bool redraw)
{
    if (!documentView_ || !documentModel_)
        return;
    VXAspectConfiguration* configuration = aspectConfiguration();
    const double zoom = configuration ? configuration->nominalZoomValue() : 100;
    const int32_t spread = configuration && configuration->spreadMode() ? configuration->spreadMode()->value() : 0;
    const bool annotations = documentModel_->annotationsPaneVisible();
    // With the annotations pane visible this is false whatever the tracking mode; otherwise any
    // mode but 0 turns the marks on.
    const bool revisionMarks = !annotations && documentModel_->trackChangesMode() != 0;
    const bool sideMarks = owner_ && owner_->sideMarksVisibleForDocumentAspect(*this);
    // The room the scroll view's frame leaves beside its vertical bar, which
    // pages that do not fit the height need.
    const pf::Size fitting =
        scrollView_ ? scrollView_->contentSizeForFrameSize(scrollView_->frame().size, true, false) : pf::ZeroSize;
    documentView_->setSpreadMode(spread, zoom, documentModel_->compactViewMode(), annotations, revisionMarks, sideMarks,
                                 fitting);
    documentView_->setScreenBackgroundColor(screenBackgroundColor());
    // A typing change redraws what it changed itself.
    if (redraw && !documentView_->inhibitPageRefresh())
        documentView_->setNeedsDisplay();
    // Comes after setSpreadMode because the zoom the pane reports to the ruler is, for a fitting
    // zoom, read from the page views' scale.
    adjustMarginRuler();
}

// A nominal 150 is returned as it is. For 1 or 2 the scale of the first page view answers: a
// pageScale of 0.83 gives 83. Until a page view has been made, a fitting zoom reports 100.
double VXDocumentAspect::actualZoomPercent() const
{
    VXAspectConfiguration* configuration = aspectConfiguration();
    const double nominal = configuration ? configuration->nominalZoomValue() : 100;
    if (nominal != 1 && nominal != 2)
        return nominal;
    // Every page is shown at one scale: any page view made answers.
    const std::vector<VXPageView*> made = documentView_ ? documentView_->madePageViews() : std::vector<VXPageView*>{};
    if (made.empty())
        return 100;
    return made.front()->measurements().pageScale * 100;
}

// The position is kept as fractions, so it survives a change of zoom or pane size: referencePoint
// is a place in the document, anchorPoint the place in the visible part where it belongs. In a
// document 4000 high with 1000 to 1600 visible and no selection in sight, the top edge is kept as
// 0.25. If the document grows to 8000, setViewState scrolls to 2000.
VXDocumentAspectViewState VXDocumentAspect::viewState() const
{
    VXDocumentAspectViewState state;
    if (editorController_)
        state.documentTextRange = editorController_->currentDocumentTextRange();
    if (!scrollView_ || !documentView_)
        return state;
    const pf::Rect v = scrollView_->documentVisibleRect();
    const pf::Size size = documentView_->bounds().size;
    VXTextEditor* editor = currentTextEditor();
    const pf::Rect s = editor && documentEditorView_ ? editor->selectionBoundsInView(documentEditorView_.get())
                                                     : pf::ZeroRect;
    // The document view is flipped: its top edge is the smaller y.
    const bool selectionShown =
        editor && s.size.height > 0 && pf::minY(s) >= pf::minY(v) && pf::maxY(s) <= pf::maxY(v);
    double y = pf::minY(v);
    state.anchorPoint = {0.5, 0};
    // With 1000 to 1600 visible and the selection at 1500 to 1520, the gaps are 500 above and 80
    // below, so the bottom edge is kept: 1600 of 4000 is 0.4. In a document grown to 8000,
    // setViewState computes 3200 less the visible 600 and scrolls to 2600. Equal gaps keep the top
    // edge.
    if (selectionShown && pf::minY(s) - pf::minY(v) > pf::maxY(v) - pf::maxY(s)) {
        // Nearer the bottom edge: that edge stays where it is.
        y = pf::maxY(v);
        state.anchorPoint = {0.5, 1};
    }
    // An empty document view would mean dividing by zero; its fractions are 0.
    state.referencePoint = {size.width > 0 ? pf::midX(v) / size.width : 0, size.height > 0 ? y / size.height : 0};
    return state;
}

void VXDocumentAspect::setViewState(const VXDocumentAspectViewState& state)
{
    // A state from validViewStateForSplit carries the index of the pane it was taken from. Applied
    // to that pane it only scrolls, so the pane keeps its real selection in a header or comment;
    // another pane also takes the replaced selection.
    if (state.excludeAspectIndex != aspectIndex_ && state.documentTextRange)
        if (VXMultipartEditor* editor = multipartEditor())
            editor->selectDocumentTextRangeScroll(state.documentTextRange.get(), 0);
    // The scroll comes after the selection so that the stored position decides what is in sight.
    if (!scrollView_ || !documentView_)
        return;
    const pf::Rect v = scrollView_->documentVisibleRect();
    const pf::Size size = documentView_->bounds().size;
    // Kept inside the document, then down to whole points.
    const double x = std::clamp(state.referencePoint.x * size.width - state.anchorPoint.x * v.size.width, 0.0,
                                std::max(0.0, size.width - v.size.width));
    const double y = std::clamp(state.referencePoint.y * size.height - state.anchorPoint.y * v.size.height, 0.0,
                                std::max(0.0, size.height - v.size.height));
    scrollView_->scrollPoint({std::floor(x), std::floor(y)});
}

VXDocumentAspectViewState VXDocumentAspect::validViewStateForSplit() const
{
    VXDocumentAspectViewState state = viewState();
    // Marks this pane as the one whose selection must not be changed when the state is applied to
    // it.
    state.excludeAspectIndex = aspectIndex_;
    const VXDocumentTextRange* range = state.documentTextRange.get();
    if (!range)
        return state;
    const VXDocumentPart* part = range->documentPart();
    if (part && part->isHooterType()) {
        // The start of the main text of the header's or footer's page.
        const uint64_t page = part->pageIndex();
        const pf::Array* planned = documentModel_ ? documentModel_->plannedPages() : nullptr;
        // Stays 0 for the first page, and also when the page index is beyond the planned pages or
        // there is no plan. Otherwise the planned page's logical offset is used: a footer on page
        // index 3 whose page starts at 5120 gives a caret at 5120.
        uint64_t start = 0;
        if (page > 0 && planned && page < planned->count())
            start = static_cast<VXPlannedPage*>(planned->objectAtIndex(page))->logicalOffset();
        state.documentTextRange = VXDocumentTextRange::plainRange(pf::makeRange(start, 0));
    } else if (range->inlineType() == kILT_Annotation) {
        state.documentTextRange = range->locationBySteppingOutOfInline();
    }
    return state;
}

// The false answer tells the caller that the cancel was not used here. When a part is found the
// editor controller exists, since the current range came from it.
bool VXDocumentAspect::escape()
{
    pf::Ref<VXDocumentTextRange> current = editorController_ ? editorController_->currentDocumentTextRange() : nullptr;
    const VXDocumentPart* part = current ? current->documentPart() : nullptr;
    if (!part || !part->isNoteType())
        return false;
    // The note's own pointer leads to the symbol that refers to it, so the selection lands on that
    // note's reference.
    pf::Ref<VXDocumentTextRange> symbol = VXDocumentTextRange::initWithDocumentPartRangeLeadingEdge(
        VXDocumentPart::documentPartWithNoteSymbolPointer(part->notePointer()), VXTextLocationRange{}, true);
    editorController_->selectDocumentTextRangeScrollMakeFirstResponder(symbol.get(), 1, false);
    return true;
}

void VXDocumentAspect::abortEditingAnnotation()
{
    pf::Ref<VXDocumentTextRange> current = editorController_ ? editorController_->currentDocumentTextRange() : nullptr;
    if (current && current->inlineType() == kILT_Annotation)
        editorController_->selectDocumentTextRangeScrollMakeFirstResponder(current->locationBySteppingOutOfInline().get(),
                                                                          1, false);
}

// Without an editor or a model there is nothing to hand over.
void VXDocumentAspect::didLoadDocumentDictionary()
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !documentModel_)
        return;
    // The flags follow the order in the method's name: normal inlines are allowed, custom inlines
    // are not, paragraph attributes and page and section attributes are.
    editor->mainFlowEditor()->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        documentModel_->mainTextWrapper(), true, false, true, true);
    // Runs after the provider is set, so that the editor adapts to the reloaded text and not to
    // the one it held before.
    editor->mainFlowEditor()->adaptToNewString(true);
}

void VXDocumentAspect::softTriggerCursorUpdate() { softTriggerCursorUpdateAtTime(vxDocumentAspectNow()); }

void VXDocumentAspect::idleBeat() { idleBeatAtTime(vxDocumentAspectNow()); }

void VXDocumentAspect::idleBeatAtTime(double now)
{
    if (lastCursorUpdateTriggerTime_ == 0 || now - lastCursorUpdateTriggerTime_ <= kCursorUpdateDelay)
        return;
    // Cleared before the cursor map is invalidated, so that a request made during that call stays
    // pending for a later beat.
    lastCursorUpdateTriggerTime_ = 0;
    if (documentView_)
        documentView_->recursivelyInvalidateCursorMap();
}

// Calls the handler itself when the view accepts the keyboard. The view's becameFirstResponder
// callback leads to the same handler, so it may run twice for one change of focus.
void VXDocumentAspect::focus()
{
    if (documentView_ && documentView_->makeFirstResponder())
        textViewBecameFirstResponder(*documentView_);
}

// The same test decides the focus in the keyStatusChanged block of buildViews; the two must agree,
// or the caret and the focused drawing of the pages would differ.
bool VXDocumentAspect::documentIsFocused() const
{
    return documentView_ && documentView_->isFirstResponder() && documentView_->window()
           && documentView_->window()->isKeyWindow();
}

// The timers go first, so none fires into a closed pane. The owner is cleared before the editor is
// stopped, so whatever the stopping sets off finds no owner to call.
void VXDocumentAspect::close()
{
    cancelFollowingHyperlink();
    statisticsTimer_.reset();
    owner_ = nullptr;
    if (VXMultipartEditor* editor = multipartEditor())
        editor->stopCurrentEditor(false);
    // The destructor stops the view as well, so a pane that was closed first stops it twice.
    if (documentView_)
        documentView_->stop();
}

// A new request replaces the waiting timer, so of two links clicked within the delay only the
// second is opened. The address is captured by value because the caller's string may be gone when
// the timer fires.
void VXDocumentAspect::followHyperlink(const QString& address)
{
    followTimer_ = pf::ui::Timer::scheduled(kHyperlinkFollowDelay, false, [this, address] {
        followTimer_.reset();
        doFollowHyperlink(address);
    });
}

void VXDocumentAspect::cancelFollowingHyperlink() { followTimer_.reset(); }

// Opens at once, without the wait, and returns the opener's answer.
bool VXDocumentAspect::doFollowHyperlink(const QString& address) { return hyperlinkOpener_.openAddress(address); }

// A null answer means that there is no model; the two methods below then answer flow 0 and no
// change.
const pf::Array* VXDocumentAspect::plannedPagesForTextDocumentView(VXTextDocumentView&)
{
    return documentModel_ ? documentModel_->plannedPages() : nullptr;
}

uint64_t VXDocumentAspect::plannedPagesFlowForTextDocumentView(VXTextDocumentView&)
{
    return documentModel_ ? documentModel_->plannedPagesFlow() : 0;
}

std::optional<VXPagesChange> VXDocumentAspect::plannedPagesChangeForTextDocumentView(VXTextDocumentView&, uint64_t since)
{
    return documentModel_ ? documentModel_->plannedPagesChangeSince(since) : std::nullopt;
}

// A document without a setup or a binding direction counts as bound left to right.
bool VXDocumentAspect::documentBindingRTL()
{
    VXTarsinDocumentSetup* setup = documentModel_ ? documentModel_->documentSetup() : nullptr;
    return setup && setup->bindingDirection() && setup->bindingDirection()->isRTL();
}

// The colour counts only when the setup both switches it on and has one; otherwise the background
// is white. syncDocumentViewToViewOptions passes the answer on to the document view.
VXFColor VXDocumentAspect::screenBackgroundColor()
{
    VXTarsinDocumentSetup* setup = documentModel_ ? documentModel_->documentSetup() : nullptr;
    if (setup && setup->backgroundColorOn() && setup->backgroundColor())
        return setup->backgroundColor()->fColor();
    return VXFColorWhite();
}

// Without a controller or an environment the style editor still opens, with no style set.
bool VXDocumentAspect::editNewStyleForEditorController(VXStyle* style, VXEditorController* controller)
{
    VXDocumentStyleEnvironment* environment = controller ? controller->styleEnvironmentForMultipartEditor(nullptr) : nullptr;
    return VXRunStyleEditorForNewStyle(style, environment ? environment->styleSet() : nullptr);
}
