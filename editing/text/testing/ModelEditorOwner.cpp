/*
 * Lets a text editor run on a bare document model by forwarding its requests to that model, with
 * the whole main text as its range. Edits are counted on the way, and the document view is needed
 * only for text frames.
 */
#include "editing/text/testing/ModelEditorOwner.h"

#include "model/text/parts/VXDocumentPart.h"

namespace editingtest {

ModelEditorOwner::ModelEditorOwner(VXTarsinDocumentModel* model, HeadlessDocumentView* documentView)
    : model(model), documentView(documentView)
{
}

void ModelEditorOwner::willPerformEditForTextEditor(VXTextEditor*)
{
    // Counts announcements of an edit, whether or not the text then changes.
    ++edits;
    model->willPerformEdit();
}

VXUndoManager* ModelEditorOwner::undoManagerForTextEditor(VXTextEditor*) { return model->undoManager(); }

const VXTrackChangesDisplayMode* ModelEditorOwner::trackChangesDisplayModeForTextEditor(VXTextEditor*)
{
    return model->trackChangesDisplayMode();
}

VXChangeAuthor* ModelEditorOwner::changeAuthor() { return model->changeAuthor(); }

pf::Ref<VXDocumentTextRange> ModelEditorOwner::documentTextRangeForTextEditor(VXTextEditor*)
{
    // The length is taken at the time of the call, so a range obtained before an edit does not
    // grow with the text.
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::mainColumnPart(), pf::makeRange(0, model->mainTextString()->length()));
}

VXDocumentStyleEnvironment* ModelEditorOwner::styleEnvironmentForTextEditor(VXTextEditor*)
{
    return model->styleEnvironment();
}

pf::Ref<VXTextFrameAccessorProvider> ModelEditorOwner::textFrameAccessorProviderForTextEditor(VXTextEditor*)
{
    // An owner made without a view answers null here, so callers must check before using frames.
    if (!documentView)
        return nullptr;
    pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0));
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(documentView, model, at.get());
}

} // namespace editingtest
