/*
 * Answers a text editor's questions from one document model, so undo, tracked changes, styles and
 * notes all come from the model the edits go to.
 */
#include "text-editing/testing/ModelEditorOwner.h"

#include "text/parts/VXDocumentPart.h"

namespace editingtest {

// Both pointers are borrowed: the model and the view must outlive the owner.
ModelEditorOwner::ModelEditorOwner(VXTarsinDocumentModel* model, HeadlessDocumentView* documentView)
    : model(model), documentView(documentView), part(VXDocumentPart::mainColumnPart())
{
}

void ModelEditorOwner::willPerformEditForTextEditor(VXTextEditor*)
{
    // Counted as the edit is announced, before any text changes.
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
    // The length is read anew at each call, so the range follows the text as it grows and a
    // changed `part`; a part without a text gives the empty range at 0.
    pf::Ref<VXString> text = model->textWrapperForDocumentPartUnsafeTemp(part.get(), false);
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, text ? text->length() : 0));
}

VXDocumentStyleEnvironment* ModelEditorOwner::styleEnvironmentForTextEditor(VXTextEditor*)
{
    return model->styleEnvironment();
}

pf::Ref<VXTextFrameAccessorProvider> ModelEditorOwner::textFrameAccessorProviderForTextEditor(VXTextEditor*)
{
    if (!documentView)
        return nullptr;
    // The location is the start of the part, whatever its length.
    pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0));
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(documentView, model, at.get());
}

} // namespace editingtest

namespace editingtest {

VXNoteStreamContainer* ModelEditorOwner::noteStreamContainerForTextEditor(VXTextEditor*)
{
    return model->noteStreamContainer();
}

} // namespace editingtest
