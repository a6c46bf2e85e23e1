// A text editor asks to go into a note, back to its reference, into a
// comment's text or into a selected inline object; each is a switch of the
// edited part.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXGraphicObject.h"
#include "text-editing/typing/VXTextEditor.h"

namespace {

// The scroll argument of the switches that go to a reference, a comment or an object.
constexpr uint32_t kShowTheRange = 1;
// Used for entering a note.
constexpr uint32_t kShowCentred = 2;

} // namespace

VXNote* VXMultipartEditor::enclosingNoteForTextEditor(VXTextEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // The part is borrowed from the current range, so that range must stay held while the part is
    // used.
    VXDocumentPart* part = current ? current->documentPart() : nullptr;
    return part && part->isNoteType() ? documentEditor_->noteObjectWithDocumentPart(part) : nullptr;
}

// Builds the part twice: first with the identifier and no location, which is enough for the
// search, then with the location found. The caret goes to the note's start.
void VXMultipartEditor::switchToEditNote(VXNote* note)
{
    if (!note)
        return;
    // The placeholder is found by the note's identifier.
    pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(pf::NotFound)));
    const VXTextLocation anchor = findNoteTextLocationWithDocumentPart(documentEditor_->mainTextString(), part.get());
    // A note without a placeholder in the main text cannot be entered; the selection stays as it
    // was.
    if (VXTextLocationGetFineOffset(anchor) == pf::NotFound)
        return;
    part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), anchor));
    selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0)).get(),
        kShowCentred);
}

// The switch leaves the caret at offset 0; here it moves on to the end of the note. The switch may
// have done nothing, hence the test that the note editor is current.
void VXMultipartEditor::switchToEditNoteForTextEditor(VXNote* note, VXTextEditor*)
{
    switchToEditNote(note);
    if (currentEditor_ && currentEditor_ == noteEditor_.get())
        currentEditor_->selectEnd();
}

void VXMultipartEditor::gotoNoteReferenceForTextEditor(VXTextEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    VXDocumentPart* part = current ? current->documentPart() : nullptr;
    if (!part || !part->isNoteType())
        return;
    // The switch puts the caret just after the reference.
    pf::Ref<VXDocumentPart> symbol = VXDocumentPart::documentPartWithNoteSymbolPointer(part->notePointer());
    selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(symbol, pf::makeRange(0, 0)).get(),
        kShowTheRange);
}

// Works from plain text only, not from inside another inline element. The range counts in the
// current part and is set before the comment's identifier is added, so that the location names
// both the commented text and the comment.
void VXMultipartEditor::switchToEditAnnotationRangeForEditor(VXAnnotation* annotation, pf::Range range, VXTextEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!annotation || !current || current->inlineType() != kILT_None)
        return;
    selectDocumentTextRangeScroll(
        current->locationBySettingFineRange(range)->locationByMakingAnnotationWithID(annotation->annotationID()).get(),
        kShowTheRange);
}

void VXMultipartEditor::switchToSelectedInlineForTextEditor(VXTextEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || current->inlineType() != kILT_None)
        return;
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(current.get());
    const uint64_t at = current->fineOffset();
    // A caret at the end has no character behind its offset: in a text of length 10, offset 10
    // stops here, before the attribute lookup.
    if (!text || at >= text->length())
        return;
    auto* object = pf::as<VXGraphicObject>(text->attributeAtIndex(kInlineElementObjectKey, at, nullptr));
    if (!object)
        return;
    // A missing wrap type counts like the value 0: the object is edited as a plain inline element.
    const bool wraps = object->wrapAroundType() && object->wrapAroundType()->value() != 0;
    // A selected object covers a character, say 5 to 6; the target is its start, 5, with length 0
    // inside the object.
    selectDocumentTextRangeScroll(current->startLocation()
                                      ->locationByMakingInline(wraps ? kILT_WrappableInline : kILT_InlineElement)
                                      ->locationBySettingRangeLength(0)
                                      .get(),
                                  kShowTheRange);
}
