// The pane inserts a document index: the dialog's choice, generated at the
// caret of the main text in one undo step.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "structures/indexes/VXIndex.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "window/index/VXIndexAttributesEditor.h"
#include "window/sheets/VXInsertIndexDialog.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/ui/Window.h"

namespace {

// Lets the user choose a document index in a dialog and has the model generate it at the caret.
// The pane's state is checked before the dialog and again after it, since both can differ by then.
// A runner kept in one static slot, shared by all panes, can take the place of the dialog's own
// run; what follows the choice is the same either way.
VXDocumentAspect::InsertIndexDialogRunner& insertIndexDialogRunner()
{
    static VXDocumentAspect::InsertIndexDialogRunner runner;
    return runner;
}

} // namespace

void VXDocumentAspect::setInsertIndexDialogRunner(InsertIndexDialogRunner runner)
{
    // An empty runner brings back the dialog's own run, because performInsertIndex tests the slot
    // before calling it.
    insertIndexDialogRunner() = std::move(runner);
}

bool VXDocumentAspect::validateInsertIndex()
{
    VXMultipartEditor* editor = multipartEditor();
    if (!documentModel_ || !editor || !editingEnabled() || !documentModel_->textModel())
        return false;
    // With no index defined in the document the dialog would have nothing to offer.
    pf::Array* indexes = documentModel_->textModel()->documentIndexes();
    if (!indexes || indexes->count() == 0)
        return false;
    // An index stands in the main text only.
    pf::Ref<VXDocumentTextRange> at = editor->currentDocumentTextRange();
    return at && at->isPlain();
}

bool VXDocumentAspect::performInsertIndex()
{
    if (!validateInsertIndex()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (documentView_)
        documentView_->flushKeyBuffer();
    VXInsertIndexDialog dialog;
    dialog.setDocumentIndexes(pf::Ref<pf::Array>(documentModel_->textModel()->documentIndexes()));
    pf::ui::Window* parent = documentView_ ? documentView_->window() : nullptr;
    VXTarsinDocumentModel* model = documentModel_;
    dialog.setEditAttributes([model, &dialog](VXIndex* index) {
        VXEditIndexAttributes(index, model->styleSet(), nullptr, dialog.window());
    });
    const InsertIndexDialogRunner& runner = insertIndexDialogRunner();
    pf::Ref<VXIndex> index = runner ? runner(dialog, parent) : dialog.run(parent);
    // A null index means nothing was chosen. The second validation covers what happened while the
    // dialog was up: editing may have been switched off or the caret moved out of the main text.
    if (!index || !documentModel_ || !validateInsertIndex())
        return false;
    // Read after the dialog, so the index goes where the caret is now and not where it was when
    // the command started.
    pf::Ref<VXDocumentTextRange> at = multipartEditor()->currentDocumentTextRange();
    if (!at)
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    if (undo) {
        // Groups left open by earlier edits are closed first, so that they do not become part of
        // the index's undo step.
        undo->closeAllOpenGroups();
        undo->setIgnoreNextLeaveOpen(true);
    }
    // The index and its second generation after the pages it takes are
    // one step: the group stays open between them.
    documentModel_->insertIndexAtLocationForDocumentIndex(at->locationByIgnoringEdge().get(), index.get());
    if (undo)
        undo->closeAllOpenGroups();
    return true;
}
