// How the model's changes reach the panes: most kinds through the trigger
// manager, so that a burst of changes inside one nested model change gives
// one reaction per kind once the change is whole; flows, text replacement
// and undo snapshots at once.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXDocumentCitationFormatting.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/String.h"

namespace {

// The keys the reactions of each kind are kept under, by kind; none for the
// kinds handled at once.
const char* const kModelChangeTriggerKeys[] = {
    "kDMC_NoteStreamContainerChanged",
    "kDMC_TrackChangesDisplayMode",
    "kDMC_TrackChangesModeChanged",
    "kDMC_PageCountChanged",
    "kDMC_AnnotationPaneVisibilityChanged",
    "kDMC_AuthorListChanged",
    "kDMC_StyleSetChanged",
    "kDMC_WindowViewOptionsChanged",
    "kDMC_AspectConfigurationChanged",
    "kDMC_AspectCountChanged",
    "kDMC_DocumentInfoChanged",
    "kDMC_DocumentSetupChanged",
    "kDMC_AuthorMarkupOptionsChanged",
    "kDMC_CompactViewModeChanged",
    "kDMC_DocumentViewOptionsChanged",
    "kDMC_AutotitleConfigurationChanged",
    "kDMC_DocumentIndexesChanged",
    "kDMS_StoryPointsChanged",
    "kDMS_AnnotationsChanged",
    nullptr,
    "kDMS_DocumentStringWrapperManipulated",
};

// Every kind is queued at this one priority, so it sets no order between one kind and another.
constexpr uint64_t kModelChangeTriggerPriority = 50;

} // namespace

void VXTarsinDocument::changeMadeForDocumentModel(int32_t change, VXTarsinDocumentModel*)
{
    // Citation changes only advance a counter and queue no reaction for the panes.
    if (change == kDMC_CitationsChanged) {
        ++citationChangeCount_;
        return;
    }
    // Handled before the table lookup, so the panes hear of new text even while the trigger
    // manager is blocked.
    if (change == kDMC_UnderlyingTextChanged) {
        if (windowSide_)
            windowSide_->documentTextChangedInEveryPane();
        return;
    }
    // The kind's number is the index into the key table, so the table's order must follow the
    // numbering of the kinds. Kind 6 finds "kDMC_StyleSetChanged"; kind 19 finds the null entry
    // and 21 lies past the end, so both are dropped here.
    if (change < 0 || size_t(change) >= std::size(kModelChangeTriggerKeys) || !kModelChangeTriggerKeys[change])
        return;
    if (!triggerManager_)
        triggerManager_ = VXTriggerManager::create();
    triggerManager_->doTriggerForKeyPriority(
        [this, change] {
            // Tested when the reaction runs, not when it is queued, as the window side may differ
            // by then.
            if (windowSide_)
                windowSide_->reactToModelChange(change);
        },
        pf::str(QString::fromLatin1(kModelChangeTriggerKeys[change])), kModelChangeTriggerPriority);
}

void VXTarsinDocument::triggerNestingChangedForDocumentModelDelta(VXTarsinDocumentModel*, int32_t delta)
{
    // Nesting can begin before any change has created the manager, and the block has to be counted
    // from the start.
    if (!triggerManager_)
        triggerManager_ = VXTriggerManager::create();
    // Only the sign of delta is read: a call moves the blocking level by one step, whatever the
    // size. The panes are enabled before the manager unblocks, so reactions let through by the
    // unblocking meet panes that already respond.
    if (delta < 0) {
        if (windowSide_)
            windowSide_->setTriggersDisabledInEveryPane(false);
        // A leave without a matching block finds level 0 and must not take it lower.
        if (triggerManager_->blockingLevel() > 0)
            triggerManager_->unblock();
        return;
    }
    if (windowSide_)
        windowSide_->setTriggersDisabledInEveryPane(true);
    triggerManager_->block();
}

void VXTarsinDocument::willMakeChangeForDocumentModel(int32_t change, VXTarsinDocumentModel*)
{
    // This runs before the mode changes, so pending changes are flushed while the old mode still
    // holds.
    if (change == kDMC_TrackChangesModeChanged)
        flushChanges();
}

void VXTarsinDocument::didLoadDocumentDictionaryForDocumentModel(VXTarsinDocumentModel*)
{
    if (windowSide_)
        windowSide_->didLoadDocumentDictionaryInEveryPane();
}

void VXTarsinDocument::documentModelDidFlowText(VXTarsinDocumentModel*)
{
    if (windowSide_)
        windowSide_->textWasRenderedInEveryPane();
}

// Sent directly, so that it keeps its order with the finishing call below.
void VXTarsinDocument::documentModelWillRender(VXTarsinDocumentModel*)
{
    if (windowSide_)
        windowSide_->renderingWillBeginInEveryPane();
}

void VXTarsinDocument::documentModelDidRender(VXTarsinDocumentModel*)
{
    if (windowSide_)
        windowSide_->renderingDidFinishInEveryPane();
}

void VXTarsinDocument::undo()
{
    // Flushed before canUndo is asked, so that the answer takes in whatever the flush registers.
    if (windowSide_)
        windowSide_->flushChanges();
    if (VXUndoManager* undo = documentModel_ ? documentModel_->undoManager() : nullptr)
        if (undo->undoManager()->canUndo()) {
            undo->undoManager()->undo();
            // Told only after an undo has really run, never when there was nothing to undo.
            citationFormatting().undoneOrRedone();
        }
}

void VXTarsinDocument::redo()
{
    // A flush that registers a new edit can empty the redo stack, so canRedo is asked only
    // afterwards.
    if (windowSide_)
        windowSide_->flushChanges();
    if (VXUndoManager* undo = documentModel_ ? documentModel_->undoManager() : nullptr)
        if (undo->undoManager()->canRedo()) {
            undo->undoManager()->redo();
            citationFormatting().undoneOrRedone();
        }
}
