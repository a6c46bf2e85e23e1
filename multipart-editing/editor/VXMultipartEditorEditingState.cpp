// The editing state recorded beside every undoable change and restored once
// the model has undone or redone it.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"
#include "multipart-editing/editor/VXEditingState.h"

#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXPlatformUndoManager.h"

// Records where the user is editing and puts it back around undo. takeSnapshot registers the
// present state with the undo manager. When that action runs, it first registers the state of that
// moment, which serves the opposite direction, then leaves the recorded state in lastState_.
// setEditingState applies a state by switching to its range first and giving the text selection
// back second.
pf::Ref<VXEditingState> VXMultipartEditor::getEditingState()
{
    pf::Ref<pf::Dictionary> selection = currentEditor_ ? currentEditor_->selection()->snapshotDictionary() : nullptr;
    return VXEditingState::initWithDocumentTextRangeSelectionStateCachedAdaptor(
        currentDocumentTextRange(), std::move(selection), documentEditor_ ? documentEditor_->adaptorForCaching() : nullptr);
}

void VXMultipartEditor::setEditingState(const VXEditingState* state)
{
    if (!state)
        return;
    // The cell adapter hears of the changed model before the switch below compares and checks
    // ranges.
    if (tableCellEditorAdapter_)
        tableCellEditorAdapter_->underlyingModelChanged();
    // Restoring never writes a working copy back: the model was just put
    // back as the copy's owner recorded it.
    if (!selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(
            state->documentTextRange(), 1, pf::Ref<pf::Object>(state->cachedAdaptor()), false, false)) {
        VXLog_imp(1, "%s", "setEditingState: the recorded range is gone; the selection stays");
        return;
    }
    // This must follow the switch, because the selection belongs to the editor the switch made
    // current.
    if (currentEditor_ && state->selectionState())
        currentEditor_->selection()->setSnapshotDictionary(state->selectionState());
}

void VXMultipartEditor::ensureStateUndoManagerDoIt(pf::Ref<VXEditingState> state, VXPlatformUndoManager* undoManager,
                                                   bool doIt)
{
    if (!undoManager)
        return;
    registeredUndoManager_ = undoManager;
    // The init-capture reads the state now, at registration, not when the action runs.
    undoManager->registerUndoWithTarget(this, [this, present = getEditingState(), undoManager] {
        ensureStateUndoManagerDoIt(present, undoManager, true);
    });
    // False for a fresh snapshot, whose null state must not replace lastState_.
    if (doIt)
        lastState_ = std::move(state);
}

void VXMultipartEditor::takeSnapshot(VXPlatformUndoManager* undoManager)
{
    ensureStateUndoManagerDoIt(nullptr, undoManager, false);
}
