// The field's reactions to its changes, deferred through brackets so that
// an edit of many steps (a paste, an undo) reflows once and tells the owner
// once; the notifications it follows; its focus; and the questions it asks
// its owner.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewCellText.h"
#include "window/fields/VXHooterViewTextBoxText.h"

#include "table-editing/editor/VXTableEditor.h"
#include "window/styles/VXStyleEditorSupport.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "foundation/logging/VXLog.h"
#include "structures/textmodel/VXOverrideCleanup.h"

#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

#include "pf/ui/Application.h"

#include <utility>

// ---- brackets

void VXHooterView::disableTriggers()
{
    // Brackets nest, and the editors are bracketed along with the field, so one call here must be
    // matched by one enableTriggers().
    ++triggerNestingLevel_;
    if (editor_)
        editor_->disableEditorTriggers();
    if (cellEditor_)
        cellEditor_->disableEditorTriggers();
    if (boxEditor_)
        boxEditor_->disableEditorTriggers();
}

void VXHooterView::enableTriggers()
{
    if (triggerNestingLevel_ <= 0)
        VXLog_imp(1, "VXHooterView: Illigal disabling level");
    // Only the outermost bracket reacts: going from 2 to 1 runs nothing, from 1 to 0 runs what was
    // collected. The field's reactions come before the editors get their own triggers back, so the
    // editors resume on text that is laid out.
    if (--triggerNestingLevel_ == 0)
        runPendingReactions();
    if (editor_)
        editor_->enableEditorTriggers();
    if (cellEditor_)
        cellEditor_->enableEditorTriggers();
    if (boxEditor_)
        boxEditor_->enableEditorTriggers();
}

void VXHooterView::runPendingReactions()
{
    // Each flag is cleared before its work. Leaving a cell or a box opens and closes a bracket of
    // its own, which comes back here at level 0; a flag still set would run the same reaction
    // again, while a request made during the work is kept as a new one.
    if (textFlowPending_) {
        textFlowPending_ = false;
        flowText();
        // The change may have removed the table or box being edited, so the nested editors are
        // checked right after the layout and before the status work asks for the current editor's
        // state.
        leaveTableCellIfGone();
        leaveTextBoxIfGone();
        leaveCellSelectionIfStale();
    }
    if (statusAdjustPending_) {
        statusAdjustPending_ = false;
        hooterViewAdjustUI();
        adjustObjectEditPopover();
        adjustObjectOverlay();
    }
    // The owner is told last, when the layout and the status are up to date, and once however many
    // changes the bracket held.
    if (changeNotificationPending_) {
        changeNotificationPending_ = false;
        hooterViewTextDidChange();
    }
}

void VXHooterView::wrapChangesBlock(const std::function<void(VXTextEditor*)>& block)
{
    // The block gets whichever editor has the keys at the start, which may be a cell's or a box's.
    // A null block is allowed and leaves an empty bracket.
    disableTriggers();
    if (block)
        block(currentEditor());
    enableTriggers();
}

void VXHooterView::triggerTextFlow()
{
    // Inside a bracket the request waits for the outermost enableTriggers(); outside one it runs
    // at once, together with anything else pending. The two triggers below work the same way.
    textFlowPending_ = true;
    if (triggerNestingLevel_ == 0)
        runPendingReactions();
}

void VXHooterView::triggerStatusAdjust()
{
    statusAdjustPending_ = true;
    if (triggerNestingLevel_ == 0)
        runPendingReactions();
}

void VXHooterView::triggerChangeNotification()
{
    changeNotificationPending_ = true;
    if (triggerNestingLevel_ == 0)
        runPendingReactions();
}

void VXHooterView::vxStringClientStringChangedDemage(VXString*, VXTextModelDemage)
{
    // The nested texts hear of the change at once, even inside a bracket, because their editors
    // work on text taken from the field's and must not go on with an outdated one.
    if (cellText_)
        cellText_->fieldTextChanged();
    if (boxText_)
        boxText_->fieldTextChanged();
    textFlowPending_ = true;
    // A silent change still reflows the text; just the message to the owner is held back.
    if (silentChangeLevel_ == 0)
        changeNotificationPending_ = true;
    if (triggerNestingLevel_ == 0)
        runPendingReactions();
}

// ---- notifications

void VXHooterView::observeNotifications()
{
    // An undo of many steps becomes one bracket: the "will" message opens it and the "did" message
    // closes it. Observing this undo manager alone keeps the undo of another text from upsetting
    // the nesting level.
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    const pf::Object* undo = undoManager_->undoManager();
    for (const QString& name : {VXUndoManagerWillUndoChangeNotification, VXUndoManagerWillRedoChangeNotification})
        observers_.push_back(center.addObserver(name, undo, [this](const pf::Notification&) { disableTriggers(); }));
    for (const QString& name : {VXUndoManagerDidUndoChangeNotification, VXUndoManagerDidRedoChangeNotification})
        observers_.push_back(center.addObserver(name, undo, [this](const pf::Notification&) { enableTriggers(); }));
    // No sender is named, so a style change posted by any object is heard.
    observers_.push_back(center.addObserver(VXStylesHasBeenModifiedNotification, nullptr,
                                            [this](const pf::Notification&) { stylesChanged(); }));
}

// A style the text uses may have changed: its overrides are checked again
// and the whole text is laid out anew, once.
void VXHooterView::stylesChanged()
{
    disableTriggers();
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
        text_->attributedString(), true, true, false, nullptr);
    // Damage over the full length with a delta of 0 says that the look changed and the length did
    // not. It follows the cleanup so that the layout sees the cleaned attributes.
    text_->applyRawDamageDelta(pf::makeRange(0, text_->length()), 0);
    enableTriggers();
}

// ---- focus

void VXHooterView::didBecomeFirstResponder()
{
    // Selected table cells have an editor of their own. While it exists it takes the focus in
    // place of the text editor, and the methods below make the same choice.
    if (VXTableEditor* cells = cellSelectionEditor()) {
        cells->startWorking();
        cells->setIsFocused(true);
    } else {
        currentEditor()->startWorking();
        currentEditor()->setIsFocused(true);
    }
    hooterViewDidGetFocus();
    setNeedsDisplay();
}

void VXHooterView::didResignFirstResponder()
{
    // Text still being composed is dropped while the editor is working, before it is stopped.
    resetMarkedText();
    if (VXTableEditor* cells = cellSelectionEditor())
        cells->stopWorking(true);
    else
        currentEditor()->stopWorking(true);
    triggerStatusAdjust();
    hooterViewDidLoseFocus();
    setNeedsDisplay();
}

// The focus that came with the window's activation is not told to the
// view: the first key or click finds it.
void VXHooterView::ensureEditorWorks()
{
    VXTableEditor* cells = cellSelectionEditor();
    const bool working = cells ? cells->isWorking() : currentEditor()->isWorking();
    if (enabled_ && !working && isFirstResponder())
        didBecomeFirstResponder();
}

void VXHooterView::windowDidChangeMainStatus()
{
    if (!isFirstResponder() || !window())
        return;
    // The editor keeps working while the window is in the background; just its focused look
    // follows the key status. An editor not yet working is started instead, which also sets it
    // focused.
    VXTableEditor* cells = cellSelectionEditor();
    if (!(cells ? cells->isWorking() : currentEditor()->isWorking())) {
        ensureEditorWorks();
        return;
    }
    if (cells)
        cells->setIsFocused(window()->isKeyWindow());
    else
        currentEditor()->setIsFocused(window()->isKeyWindow());
    setNeedsDisplay();
}

void VXHooterView::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    // The focus is given up while the field still counts as enabled, so the usual path through
    // didResignFirstResponder() runs.
    if (!enabled && isFirstResponder())
        resignFirstResponder();
    enabled_ = enabled;
    // Catches an editor that is still working after that, for instance when the field was not
    // first responder.
    if (!enabled && currentEditor()->isWorking())
        currentEditor()->stopWorking(false);
    if (VXTableEditor* cells = cellSelectionEditor(); !enabled && cells && cells->isWorking())
        cells->stopWorking(false);
    firstResponderAcceptanceChanged();
    setNeedsDisplay();
}

// ---- the owner's answers, through the field's own hooks

VXDocumentStyleEnvironment* VXHooterView::hooterViewStyleEnvironment()
{
    return owner_ ? owner_->hooterViewStyleEnvironment(*this) : nullptr;
}

VXDocumentStyleEnvironment* VXHooterView::hooterViewUnarchiverEnvironment()
{
    return owner_ ? owner_->hooterViewUnarchiverEnvironment(*this) : nullptr;
}

bool VXHooterView::hooterViewDoCommandBySelector(const QString& selector)
{
    return owner_ && owner_->hooterViewDoCommandBySelector(*this, selector);
}

bool VXHooterView::hooterViewPerformKeyEquivalent(const pf::ui::KeyEvent& event)
{
    return owner_ && owner_->hooterViewPerformKeyEquivalent(*this, event);
}

void VXHooterView::hooterViewTextDidChange()
{
    if (owner_)
        owner_->hooterViewTextDidChange(*this);
}

void VXHooterView::hooterViewDidGetFocus()
{
    if (owner_)
        owner_->hooterViewDidGetFocus(*this);
}

void VXHooterView::hooterViewDidLoseFocus()
{
    if (owner_)
        owner_->hooterViewDidLoseFocus(*this);
}

void VXHooterView::hooterViewAdjustUI()
{
    if (owner_)
        owner_->hooterViewAdjustUI(*this);
}

VXTrackChangesInfoProvider* VXHooterView::hooterViewTrackChangesInfoProvider()
{
    return owner_ ? owner_->hooterViewTrackChangesInfoProvider(*this) : nullptr;
}

const VXAutotitleConfiguration* VXHooterView::autotitleConfiguration()
{
    // Autotitles need both an owner and the field's flag; without either the answer is null.
    return owner_ && flags_.allowAutotitles ? owner_->autotitleConfigurationForHooterView(*this) : nullptr;
}

VXSnippetExpander* VXHooterView::snippetExpander()
{
    return owner_ ? owner_->snippetExpanderForHooterView(*this) : nullptr;
}

VXChangeAuthor* VXHooterView::changeAuthor()
{
    // Asked through the hook, so the author follows whatever provider the owner names at the
    // moment.
    VXTrackChangesInfoProvider* provider = hooterViewTrackChangesInfoProvider();
    return provider ? provider->changeAuthor() : nullptr;
}

std::optional<int> VXHooterView::authorColorForChangeAuthorID(uint64_t authorID)
{
    return owner_ ? owner_->authorColorForChangeAuthorIDForHooterView(authorID, *this) : std::nullopt;
}

// ---- the editor's other questions

void VXHooterView::selectionChangedForTextEditor(VXTextEditor*)
{
    validateMarkedText();
    invalidateCursorMap();
    accessibilitySelectionChanged();
}

pf::Size VXHooterView::limitingSizeForInlineObjectForTextEditor(VXTextEditor*)
{
    // The width is that of the laid out text, or of the view before there is a layout. A field of
    // fixed frame gives a square; otherwise the height is the visible height of the scroll view. A
    // 300 wide text in a scroll view 120 high gives 300 by 120, and 300 by 300 without a scroll
    // view.
    const double width = strikeBox_ ? strikeBox_->box().size.width : bounds().size.width;
    if (usesFixedFrame_)
        return {width, width};
    pf::ui::ScrollView* scroll = enclosingScrollView();
    return {width, scroll ? scroll->contentSize().height : width};
}

void VXHooterView::beepForTextEditor(VXTextEditor*) { pf::ui::Application::beep(); }

void VXHooterView::snapshotEditingState(VXPlatformUndoManager* undoManager)
{
    if (!undoManager || !editor_)
        return;
    // The state is taken now, by value, since the closure runs after later edits have moved the
    // selection.
    const pf::Range selected = editor_->selectedRange();
    // The caret in a cell comes back into that cell, and selected cells
    // are selected again.
    pf::Ref<VXDocumentTextRange> cell = currentCellRange();
    // So does the caret in a text box.
    pf::Ref<VXDocumentTextRange> box = currentTextBoxRange();
    VXTableEditor* cells = cellSelectionEditor();
    const std::pair<uint64_t, uint64_t> selectedCells =
        cells ? std::make_pair(cells->selectionAnchor(), cells->selectionEnd()) : std::make_pair(uint64_t(0), uint64_t(0));
    // Undoing puts the selection back, and leaves the present one for redo.
    undoManager->registerUndo([this, selected, cell, box, cells = cells != nullptr, selectedCells, undoManager] {
        // Registered first, while the selection is still the present one; since this happens
        // during an undo, it lands on the redo side, and the other way round.
        snapshotEditingState(undoManager);
        // Tried from the most specific state to the plainest: selected cells, a caret in a text
        // box, a caret in a cell, then the field's own selection. Each restoring call reports
        // whether its place still exists.
        if (cells && selectTableCells(selected.location)) {
            cellSelectionEditor()->setSelectionAnchorSelectionEnd(selectedCells.first, selectedCells.second);
            return;
        }
        if (box && selectTextBoxRange(box.get()))
            return;
        // With no box to go back to, the box being edited is left. If one was recorded but is
        // gone, the caret goes to the place where it stood.
        leaveTextBox(box ? pf::makeRange(box->inlineOffset(), 0) : selected);
        if (!cell || !selectTableCellRange(cell.get()))
            leaveTableCell(cell ? pf::makeRange(cell->tableOffset(), 0) : selected);
        // Set for a recorded plain selection; with a recorded cell the selection has been placed
        // above.
        if (!cell)
            editor_->setSelectedRange(selected);
    });
}

// ---- the palettes and the style editors

VXEditUIProvider* VXHooterView::editUIProviderForTextEditor(VXTextEditor*)
{
    return VXEditUIProvider::applicationProvider();
}

void VXHooterView::showLockedStyleSetAlertForTextEditor(VXTextEditor*) { VXShowLockedStyleAlert(); }

bool VXHooterView::editStyleForTextEditor(VXStyle* style, VXTextEditor*)
{
    // Without an owner, or without its environment, the style editor runs with no style set.
    VXDocumentStyleEnvironment* environment = hooterViewStyleEnvironment();
    return VXRunStyleEditorForNewStyle(style, environment ? environment->styleSet() : nullptr);
}
