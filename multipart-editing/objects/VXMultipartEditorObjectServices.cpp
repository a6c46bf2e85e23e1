// What the editors of a selected image or text box (in the text, or
// floating on a page) ask of the pane's editor: the document's answers, and
// the ways out of the object (Return after an object placed in its line;
// the other kind of editor when the object was made wrapped or placed in
// its line).

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

// Answers the object editors by passing their requests to the owner or to the document editor,
// adding this pane and, where an object is meant, the current selection. Without an owner a
// request does nothing or yields a neutral answer such as null. Moves out of an object or to its
// other kind all go through selectDocumentTextRangeScroll, with a location first stepped out of
// the inline, because the current one lies inside the object. Inline and floating editors have
// separate overloads that act alike where both exist.
void VXMultipartEditor::adjustToEditorStatus(VXInlineElementEditor*)
{
    if (owner_)
        owner_->adjustToStatusForMultipartEditor(this);
}

VXUndoManager* VXMultipartEditor::undoManager()
{
    return owner_ ? owner_->undoManagerForMultipartEditor(this) : nullptr;
}

// The object to edit is the one currently selected; the editor passed in is not consulted. With no
// selection the owner is not called.
void VXMultipartEditor::editInlineElementForEditor(VXInlineElementEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (owner_ && current)
        owner_->editObjectAtLocationForMultipartEditor(current.get(), this);
}

void VXMultipartEditor::editInlineElementEquationForEditor(VXInlineElementEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (owner_ && current)
        owner_->editEquationAtLocationForMultipartEditor(current.get(), this);
}

// The comparison by identity matters because a deletion can be reported by an editor that is no
// longer the current one. The selection has then already gone elsewhere and must not be pulled
// back to the deleted object.
void VXMultipartEditor::inlineElementDeletedAtLocationForEditor(const VXDocumentTextRange* location,
                                                               VXInlineElementEditor* editor)
{
    // Still on the deleted object: a caret where it stood (where the text
    // that followed it now starts).
    if (!location || editor != currentInlineEditor_)
        return;
    // The given location lies in the object that is gone, so only the enclosing text still offers
    // a valid place. For an object that stood at offset 57 the caret goes to 57.
    pf::Ref<VXDocumentTextRange> out = location->locationBySteppingOutOfInline();
    if (out)
        selectDocumentTextRangeScroll(out->startLocation().get(), 0);
}

void VXMultipartEditor::insertImageForEditor(VXInlineElementEditor*)
{
    if (owner_)
        owner_->insertImageForMultipartEditor(this);
}

void VXMultipartEditor::navigateToReferenceToTargetForInlineElementEditor(const QString& target, VXInlineElementEditor*)
{
    navigateToReferenceToTarget(target);
}

pf::Size VXMultipartEditor::limitingSizeForInlineObjectForInlineElementEditor(VXInlineElementEditor*)
{
    // Without an owner the size is so large that it does not limit an object in practice.
    return owner_ ? owner_->limitingSizeForInlineObjectForMultipartEditor(this) : pf::Size{1e9, 1e9};
}

pf::Ref<VXTextFrameAccessorProvider> VXMultipartEditor::textFrameAccessorProviderForLocationForInlineElementEditor(
    const VXDocumentTextRange* location, VXInlineElementEditor*)
{
    return owner_ && location ? owner_->textFrameAccessorProviderForLocationForMultipartEditor(location, this) : nullptr;
}

// Gives the owner the first chance, as textEditorDoCommand does for the text editors. After that
// only Return on an object placed in its line is handled; for a wrapped object it gives false.
bool VXMultipartEditor::inlineElementEditorDoCommand(VXInlineElementEditor*, VXCommand command)
{
    if (owner_ && owner_->doCommandForMultipartEditor(command, this))
        return true;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (command != VXCommand::InsertNewline || !current || current->inlineType() != kILT_InlineElement)
        return false;
    pf::Ref<VXDocumentTextRange> outside = current->locationBySteppingOutOfInline();
    // Stepping out gives the offset of the object's own character, and one more puts the caret
    // behind it: an object at 40 gives a caret at 41. Without the 1 the caret would stand in front
    // of the object.
    selectDocumentTextRangeScroll(outside->locationBySettingFineRange(pf::makeRange(outside->fineOffset() + 1, 0)).get(), 1);
    return true;
}

// The selection still names the object by its former inline type. Stepping out and in again keeps
// the same character of the text but changes the type, and with it the kind of editor that is
// selected.
void VXMultipartEditor::switchToWrappableInlineForEditor(VXInlineElementEditor*)
{
    if (pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange())
        selectDocumentTextRangeScroll(current->locationBySteppingOutOfInline()->locationByMakingInline(kILT_WrappableInline).get(), 1);
}

// The counterpart of switchToWrappableInlineForEditor, for an object that now stands in its line.
void VXMultipartEditor::switchToNormalInlineForEditor(VXInlineElementEditor*)
{
    if (pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange())
        selectDocumentTextRangeScroll(current->locationBySteppingOutOfInline()->locationByMakingInline(kILT_InlineElement).get(), 1);
}

// ---- a floating element ----

VXRenderedPageContainer* VXMultipartEditor::renderedPageContainerForFloatingElementEditor(VXFloatingElementEditor*)
{
    return owner_ ? owner_->renderedPageContainerForMultipartEditor(this) : nullptr;
}

void VXMultipartEditor::adjustToEditorStatus(VXFloatingElementEditor*)
{
    if (owner_)
        owner_->adjustToStatusForMultipartEditor(this);
}

// The element is identified by its ID together with the start of its page range, both taken from
// the editor that asks and not from the selection. Unlike the deletion of an inline object,
// nothing is selected here afterwards.
void VXMultipartEditor::deleteFloatingElementForEditor(VXFloatingElementEditor* editor)
{
    if (editor && documentEditor_)
        documentEditor_->deleteFloatingElementWithIdentificationPageRangeStart(editor->floatingElementID(), editor->pageRangeStart());
}

VXFloatingElementDocumentModel* VXMultipartEditor::documentModelForFloatingElementEditor(VXFloatingElementEditor*)
{
    return documentEditor_ ? documentEditor_->floatingElementDocumentModel() : nullptr;
}

// Uses the same owner call as editInlineElementForEditor; the owner can tell a floating element
// from an inline one only by the location passed.
void VXMultipartEditor::editFloatingElementForEditor(VXFloatingElementEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (owner_ && current)
        owner_->editObjectAtLocationForMultipartEditor(current.get(), this);
}

void VXMultipartEditor::editFloatingElementEquationForEditor(VXFloatingElementEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (owner_ && current)
        owner_->editEquationAtLocationForMultipartEditor(current.get(), this);
}

void VXMultipartEditor::insertImageForEditor(VXFloatingElementEditor*)
{
    if (owner_)
        owner_->insertImageForMultipartEditor(this);
}
