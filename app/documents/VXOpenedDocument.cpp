/*
 * Ties one document to its window and passes calls between them. The opening functions end in one
 * shared step that lays out the first pages, and a timer lays out the rest whenever the main loop
 * is idle. The window is made later and separately, so much of the code must work with no window
 * yet: calls meant for the panes then do nothing, or answer null, zero or false. The document, by
 * contrast, is set before an object is handed out, and several methods use it unchecked. Teardown
 * runs in a fixed order: timer, palettes, style sets, document, then window.
 */
#include "app/documents/VXOpenedDocument.h"

#include "window/container/VXTarsinDocumentWindow.h"
#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentTypes.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "palettes/framework/VXTPaletteManager.h"

#include "pf/ui/Application.h"
#include "pf/ui/Timer.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXDocumentBottomBar.h"
#include "window/views/VXTextDocumentView.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// The document windows open now: each new one cascades from the last.
int openDocumentWindows = 0;
// The step between cascaded windows, and how many steps before they start
// again at the screen's corner.
constexpr double kCascadeStep = 22;
// With eight steps the offsets run 0, 22, 44 up to 154; with eight windows open, 8 % 8 is 0 and
// the next one starts at the corner again.
constexpr int kCascadeSteps = 8;

} // namespace

VXOpenedDocument::~VXOpenedDocument()
{
    // First, because the timer's work calls into this object, and because stopping also sets the
    // step on the model, which needs the document still here.
    stopLayingOutTheRest();
    VXTPaletteManager& palettes = VXTPaletteManager::sharedManager();
    // A document closed in full screen gives the palettes back their places.
    if (window_ && window_->inFullScreenMode() && palettes.inFullScreenMode())
        palettes.exitFullScreenMode();
    // palettesFollowFullScreen() hands this object to the manager as its owner view, so the
    // manager hears of its end while the object is still whole, whether or not it is in full
    // screen now.
    palettes.fullScreenOwnerWillDealloc(this);
    if (joinedStyleSets_)
        VXStyleSetManager::sharedManager()->unregisterDocument(this);
    // The window side is detached only after close(), and the window goes later still, so whatever
    // closing asks of the panes still reaches them through this object.
    if (document_) {
        document_->close();
        document_->setWindowSide(nullptr);
    }
    // Matches the count made in makeWindowAndShow(): a document closed without ever having a
    // window was not counted.
    if (window_)
        --openDocumentWindows;
    window_.reset();
}

std::unique_ptr<VXOpenedDocument> VXOpenedDocument::openAtPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    // Made absolute once, so that openedPath_ still names the same file if the working directory
    // changes later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file that does not open is told of, by name and reason, there.
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::openDocumentWithContentsOfFile(absolute, outError);
    if (!document)
        return nullptr;
    return withDocument(std::move(document), absolute);
}

std::unique_ptr<VXOpenedDocument> VXOpenedDocument::newUntitled()
{
    return withDocument(VXTarsinDocument::create(), QString());
}

std::unique_ptr<VXOpenedDocument> VXOpenedDocument::openKeptCopy(const VXKeptCopy& copy, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::openKeptCopy(copy, outError);
    if (!document)
        return nullptr;
    // Read into a local first: as an argument beside std::move(document) it could be evaluated
    // after the move, when the reference no longer holds the document.
    const QString path = document->fileURL();
    return withDocument(std::move(document), path);
}

// The one place where an object is made, shared by the three ways of opening. It leaves the
// document laid out either to its end, with the step at 0, or for its first pages, with the timer
// running for the rest.
std::unique_ptr<VXOpenedDocument> VXOpenedDocument::withDocument(pf::Ref<VXTarsinDocument> document,
                                                                 const QString& openedPath)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<VXOpenedDocument> opened(new VXOpenedDocument());
    opened->document_ = std::move(document);
    opened->openedPath_ = openedPath;
    // Set before the first flow, so that calls the document makes on its window side during it
    // have somewhere to go; with window_ still null they find no panes.
    opened->document_->setWindowSide(opened.get());
    // With no store in existence the document stays out of it until joinStyleSets() is called.
    if (VXStyleSetManager::existingManager())
        opened->joinStyleSets();
    VXTarsinDocumentModel* model = opened->model();
    // The step limits how many pages one flow lays out. It is 4 for this flow, so that a long text
    // does not hold up its window, and then 6 for what follows.
    model->setFlowStepPages(kPagesBeforeTheWindow);
    model->flowTextAndUpdateXrefs();
    model->setFlowStepPages(kPagesWhenIdle);
    if (model->flowStoppedBeforeTheEnd()) {
        opened->layingOutTheRest_ = true;
        // A timer of no interval fires when the loop has no event waiting.
        VXOpenedDocument* self = opened.get();
        // The work holds a plain pointer. That pointer stays good when the unique_ptr is returned,
        // since the object itself does not move, and the destructor invalidates the timer before
        // the members go.
        opened->restTimer_ = pf::ui::Timer::scheduled(0, true, [self] { self->layOutMorePages(); });
    } else {
        // A step of 0 means no limit: later flows run to the end of the text.
        model->setFlowStepPages(0);
    }
    return opened;
}

// One tick of the idle timer: it lays out one step, times it and sizes the next step from the
// result.
void VXOpenedDocument::layOutMorePages()
{
    VXTarsinDocumentModel* laidOut = document_ ? model() : nullptr;
    // The end may also have been reached by another flow since the last tick, a reflow() for
    // instance; then only the timer is left to stop.
    if (!laidOut || !laidOut->flowStoppedBeforeTheEnd()) {
        stopLayingOutTheRest();
        return;
    }
    // Not inside a change the model is making: its flow comes at the end.
    if (laidOut->triggerNestingLevel() != 0)
        return;
    // A caret taken into text not laid out yet (Control+End meanwhile)
    // is shown once its page arrives, which bigger steps bring sooner.
    const bool caretBeyond = caretBeyondThePages();
    // With the caret beyond the pages, a step of 6 becomes 18, at the cost of a longer wait for
    // keys during that step.
    laidOut->setFlowStepPages(caretBeyond ? pagesWhenIdle_ * 3 : pagesWhenIdle_);
    // The document tells the panes when the flow is done.
    QElapsedTimer clock;
    clock.start();
    laidOut->flowNextPages();
    // As many pages as take about the time of a frame, so that a key
    // pressed meanwhile waits no longer.
    const double milliseconds = std::max<double>(1, double(clock.elapsed()));
    // Scales the step towards 30 milliseconds: 6 pages in 10 ms give 6 * 30 / 10 = 18 next time,
    // while 6 pages in 60 ms give 3, raised to the least step of 6. The most is 60. A time of 0 ms
    // counts as 1, which avoids dividing by zero. Tripled steps are left out, since their time is
    // not that of pagesWhenIdle_ pages.
    if (!caretBeyond)
        pagesWhenIdle_ = std::clamp<uint64_t>(uint64_t(double(pagesWhenIdle_) * kMillisecondsWhenIdle / milliseconds),
                                              kPagesWhenIdle, 10 * kPagesWhenIdle);
    // Scrolls just once, on the tick whose pages reach the caret; on other ticks the person's own
    // scrolling is left alone.
    if (caretBeyond && !caretBeyondThePages())
        if (VXDocumentAspect* aspect = window_ ? window_->currentAspect() : nullptr)
            if (VXMultipartEditor* editor = aspect->multipartEditor())
                editor->scrollToShowSelection(1);
    if (!laidOut->flowStoppedBeforeTheEnd())
        stopLayingOutTheRest();
}

// Compares the end of the current pane's selection with the end of the last page planned so far.
// False when there is no window, no editor, no page yet, or a caret outside the main column, whose
// offsets cannot be held against these pages. It uses model() unchecked, so the caller makes sure
// there is a document.
bool VXOpenedDocument::caretBeyondThePages() const
{
    VXDocumentAspect* aspect = window_ ? window_->currentAspect() : nullptr;
    VXMultipartEditor* editor = aspect ? aspect->multipartEditor() : nullptr;
    pf::Ref<VXDocumentTextRange> caret = editor ? editor->currentDocumentTextRange() : nullptr;
    const pf::Array* pages = model()->plannedPages();
    if (!caret || !caret->documentPart() || !caret->documentPart()->isMainColumn() || !pages || pages->count() == 0)
        return false;
    const auto* last = static_cast<const VXPlannedPage*>(pages->objectAtIndex(pages->count() - 1));
    const uint64_t end = last->logicalOffset() + last->logicalLength();
    const uint64_t at = pf::maxRange(caret->fineRange());
    // If the pages end at 1000, a caret at 999 is on them and one at 1001 is not. At exactly 1000
    // it counts as beyond only while more text is to come, because the next page may be where it
    // shows; once the flow is finished, 1000 is simply the end of the text.
    return at > end || (at == end && model()->flowStoppedBeforeTheEnd());
}

void VXOpenedDocument::stopLayingOutTheRest()
{
    if (!layingOutTheRest_)
        return;
    // Cleared first, so that a second call, such as the destructor's after the last tick, returns
    // at once.
    layingOutTheRest_ = false;
    // Not destroyed here: this may run inside the timer's own work.
    if (restTimer_)
        restTimer_->invalidate();
    // Edits from now on flow the whole text, as they did before.
    if (document_ && model())
        model()->setFlowStepPages(0);
}

void VXOpenedDocument::adjustToFullScreenToolbar(bool toolbarVisible)
{
    VXTPaletteManager::sharedManager().adjustToFullScreenToolbar(toolbarVisible);
}

double VXOpenedDocument::paletteSpacerWidthForFullScreen()
{
    VXTPaletteManager& palettes = VXTPaletteManager::sharedManager();
    if (!palettes.palettesVisibleInFullScreen())
        return 0;
    // Without a delegate there is no padding. A group 200 wide with a padding of 10 takes 220, one
    // padding on each side.
    const double padding = palettes.delegate() ? palettes.delegate()->topRightFullScreenPadding().width : 0;
    return palettes.fullScreenHeapGroupWidth() + 2 * padding;
}

void VXOpenedDocument::makeWindowAndShow()
{
    if (window_)
        return;
    // As tall as the screen leaves room for, at most a page and a half wide.
    const pf::Rect screen = pf::ui::Application::mainScreen().visibleFrame;
    // A screen 1440 wide gives 900; one 800 wide gives 760, which leaves 20 at either side.
    const double width = std::min(900.0, screen.size.width - 40);
    // The bottom bar's row comes on top, so that the panes keep the room
    // they had without it.
    const double height = std::max(200.0, screen.size.height - 80 + VXDocumentBottomBar::kHeight);
    // Below and right of the windows open already (the screen's y runs
    // upwards: the top comes down, the bottom stays), not over them.
    const double step = kCascadeStep * (openDocumentWindows % kCascadeSteps);
    // The shift across stops where the window would come nearer than 20 to the right edge. On a
    // screen 920 wide the window takes 880 and 920 - 880 - 40 leaves 0, so there the cascade only
    // goes down.
    const double across = std::min(step, std::max(0.0, screen.size.width - width - 40));
    window_ = std::make_unique<VXTarsinDocumentWindow>(
        this, pf::makeRect(screen.origin.x + 20 + across, screen.origin.y + 20, width, std::max(200.0, height - step)));
    // Counted after the frame is worked out, so the first window gets a step of 0.
    ++openDocumentWindows;
    window_->configureAspects(false);
    window_->applyStoredWindowState();
    window_->show();
    // The first pages were laid out before there was a window to tell, so the new panes hear of
    // them now.
    window_->textWasRendered();
    if (VXDocumentAspect* aspect = window_->currentAspect())
        aspect->focus();
}

void VXOpenedDocument::joinStyleSets()
{
    if (joinedStyleSets_)
        return;
    // Set before registering, so that a call coming back here from the store returns at once
    // instead of registering twice.
    joinedStyleSets_ = true;
    VXStyleSetManager::sharedManager()->registerDocument(this);
}

VXStyleSet* VXOpenedDocument::styleSet() const { return model()->styleSet(); }

void VXOpenedDocument::setStyleSetMatchingMethod(VXStyleSet* styleSet, int32_t matchingMethod)
{
    document_->setStyleSetMatchingMethod(styleSet, matchingMethod);
}

void VXOpenedDocument::reflow()
{
    // The document tells the panes when the flow is done.
    model()->flowTextAndUpdateXrefs();
}

bool VXOpenedDocument::pasteText(const QString& text)
{
    VXDocumentAspect* aspect = window_ ? window_->currentAspect() : nullptr;
    VXTextEditor* editor = aspect ? aspect->currentTextEditor() : nullptr;
    if (!editor)
        return false;
    // A pasteboard of its own: the person's clipboard stays as it was.
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
    pasteboard->setStringForType(text, VXPasteboardTypeString);
    return editor->pasteFromPasteboardSelect(pasteboard.get(), false);
}

VXForwardedEditor* VXOpenedDocument::currentEditor() { return window_ ? window_->currentAspect() : nullptr; }

void VXOpenedDocument::registerCurrentPaneWithManagers()
{
    if (VXDocumentAspect* aspect = window_ ? window_->currentAspect() : nullptr)
        if (VXTextEditor* editor = aspect->currentTextEditor())
            editor->triggerPaletteRegistration();
}

void VXOpenedDocument::resignCurrentPaneFromManagers()
{
    if (VXDocumentAspect* aspect = window_ ? window_->currentAspect() : nullptr)
        if (VXTextEditor* editor = aspect->currentTextEditor())
            editor->resignClients();
}

void VXOpenedDocument::palettesFollowFullScreen(bool fullScreen, bool toolbarVisible)
{
    VXTPaletteManager& palettes = VXTPaletteManager::sharedManager();
    if (fullScreen)
        palettes.enterFullscreenForOwnerView(this, toolbarVisible);
    else
        palettes.exitFullScreenMode();
}

void VXOpenedDocument::fullScreenWindowDidChangeScreen()
{
    VXTPaletteManager& palettes = VXTPaletteManager::sharedManager();
    if (!palettes.inFullScreenMode() || !palettes.palettesVisibleInFullScreen())
        return;
    palettes.positionFullScreenPalette();
    palettes.didSwitchScreen();
}

pf::Rect VXOpenedDocument::paletteAreaOnScreen() const
{
    // The window covers its screen in full screen, though its frame may
    // not have reached that size when the palettes are placed: the screen
    // under the window's centre.
    const std::vector<pf::ui::Screen> screens = pf::ui::Application::screens();
    // The window's own content stands in only when no screen is reported.
    if (screens.empty())
        return window_ ? window_->window().contentRect() : pf::ZeroRect;
    const pf::Rect content = window_ ? window_->window().contentRect() : pf::ZeroRect;
    const pf::Point centre{pf::midX(content), pf::midY(content)};
    for (const pf::ui::Screen& screen : screens)
        if (pf::rectContainsPoint(screen.frame, centre))
            return screen.frame;
    // Reached when the centre lies on no screen, for example with the window dragged mostly off
    // the edge: the first screen is taken.
    return screens.front().frame;
}

void VXOpenedDocument::windowWillBeginSheet()
{
    // Only the first sheet does the work; a second one above it takes the count from 1 to 2 and
    // returns. The count moves even without a document, so that beginnings and ends stay paired.
    if (sheetsUp_++ > 0 || !document_)
        return;
    document_->resignFromManagers();
    document_->setSheetBlocking(true);
}

void VXOpenedDocument::windowDidEndSheet()
{
    // The mirror of the beginning: 2 to 1 returns, 1 to 0 goes on. An end with no beginning is
    // ignored, which keeps the count from going below 0.
    if (sheetsUp_ == 0 || --sheetsUp_ > 0 || !document_)
        return;
    // Unblocked before registering, the reverse of the order in windowWillBeginSheet().
    document_->setSheetBlocking(false);
    // The window takes the keyboard back as its sheet goes.
    document_->registerWithManagers();
}

void VXOpenedDocument::flushChanges()
{
    if (window_)
        window_->flushChangesInEveryPane();
}

void VXOpenedDocument::closePanes()
{
    if (window_)
        window_->scanAspects([](VXDocumentAspect& aspect) { aspect.close(); });
}

void VXOpenedDocument::textWasRenderedInEveryPane()
{
    if (window_)
        window_->textWasRendered();
}

void VXOpenedDocument::documentTextChangedInEveryPane()
{
    if (window_)
        window_->documentTextChangedInEveryPane();
}

void VXOpenedDocument::snapshotEditingStateInEveryPane(VXPlatformUndoManager* undoManager)
{
    if (window_)
        window_->snapshotEditingStateInEveryPane(undoManager);
}

void VXOpenedDocument::setTriggersDisabledInEveryPane(bool disabled)
{
    if (window_)
        window_->setTriggersDisabledInEveryPane(disabled);
}

void VXOpenedDocument::renderingWillBeginInEveryPane()
{
    if (window_)
        window_->renderingWillBeginInEveryPane();
}

void VXOpenedDocument::renderingDidFinishInEveryPane()
{
    if (window_)
        window_->renderingDidFinishInEveryPane();
}

void VXOpenedDocument::reactToModelChange(int32_t kind)
{
    if (window_)
        window_->reactToModelChange(kind);
}

bool VXOpenedDocument::revert(pf::Ref<pf::Error>* outError)
{
    // Nothing to go back to while untitled; a cancelled question is no error.
    if (path().isEmpty() || !document_->shouldRevertToSaved())
        return false;
    // Every false return leaves the text as laid out now; only a failure here can come with an
    // error, so a caller tells it from a cancelled question by outError.
    if (!document_->revertToSavedFromURLOfTypeError(path(), document_->fileType(), outError))
        return false;
    // The text just read back has to be laid out before the panes can show it.
    reflow();
    return true;
}

void VXOpenedDocument::selectDocumentStartInEveryPane()
{
    if (window_)
        window_->selectDocumentStartInEveryPane();
}

void VXOpenedDocument::parkSelectionAtTextStartInEveryPane()
{
    if (window_)
        window_->parkSelectionAtTextStartInEveryPane();
}

pf::Ref<pf::Array> VXOpenedDocument::selectionInEveryPane()
{
    return window_ ? window_->selectionInEveryPane() : nullptr;
}

pf::Ref<pf::Object> VXOpenedDocument::currentPaneSelection()
{
    return window_ ? pf::Ref<pf::Object>(window_->currentPaneSelection()) : nullptr;
}

bool VXOpenedDocument::validateToolbarItemForWindow(const QString& identifier)
{
    return document_ && document_->validateToolbarItem(identifier);
}

void VXOpenedDocument::toggleTrackChangesForWindow()
{
    if (document_)
        document_->trackChangesButton();
}

void VXOpenedDocument::storeWindowStateInModel(VXTarsinDocumentModel& model)
{
    if (window_)
        window_->storeWindowState(model);
}

void VXOpenedDocument::loadFindActionInFindStrip(const VXFindAction* action, const QString& findActionID,
                                                 const QString& findSetID)
{
    if (window_)
        window_->loadFindActionInFindStrip(action, findActionID, findSetID);
}

uint64_t VXOpenedDocument::primaryPaneViewCount()
{
    const std::vector<VXDocumentAspect*> aspects = window_ ? window_->allAspects() : std::vector<VXDocumentAspect*>();
    // Counts the pages of the first pane only; 0 without a window, a pane or a view in it.
    return aspects.empty() || !aspects.front()->documentView() ? 0 : aspects.front()->documentView()->pageCount();
}

// With no document there are no changes to ask about, so the window may close.
bool VXOpenedDocument::windowShouldClose() { return !document_ || document_->canCloseDocument(); }

void VXOpenedDocument::windowDidClose()
{
    if (didClose)
        didClose(*this);
}

bool VXOpenedDocument::confirmOpeningAddress(const QString& address, const QString& scheme)
{
    // With no handler set the answer is no, and the address is not opened.
    return confirmAddress && confirmAddress(address, scheme);
}

// Needs document_, which withDocument() sets before anything else can call this.
VXTarsinDocumentModel* VXOpenedDocument::model() const { return document_->documentModel(); }

QString VXOpenedDocument::path() const { return document_->fileURL(); }

QString VXOpenedDocument::displayNameForWindow() { return document_->displayName(); }

void VXOpenedDocument::undoForWindow() { document_->undo(); }

void VXOpenedDocument::redoForWindow() { document_->redo(); }

void VXOpenedDocument::setStyleSetForWindow(VXStyleSet* styleSet) { document_->setStyleSet(styleSet); }

pf::ui::Window* VXOpenedDocument::textEditorWindow() { return window_ ? &window_->window() : nullptr; }

bool VXOpenedDocument::inFullScreenMode() { return window_ && window_->inFullScreenMode(); }

void VXOpenedDocument::fileDidChange()
{
    if (window_)
        window_->updateTitle();
}

void VXOpenedDocument::resetMarkedTextInEveryPane()
{
    if (window_)
        window_->resetMarkedTextInEveryPane();
}

void VXOpenedDocument::spellingMarksChangedInEveryPane()
{
    if (window_)
        window_->spellingMarksChangedInEveryPane();
}

void VXOpenedDocument::didLoadDocumentDictionaryInEveryPane()
{
    if (window_)
        window_->didLoadDocumentDictionaryInEveryPane();
}

VXElementLengthChangeNotificationClient* VXOpenedDocument::lengthChangeClientOfPanes()
{
    return window_ ? window_->lengthChangeClientOfPanes() : nullptr;
}

VXAtomicElementLengthChangeNotificationClient* VXOpenedDocument::atomicLengthChangeClientOfPanes()
{
    return window_ ? window_->atomicLengthChangeClientOfPanes() : nullptr;
}
