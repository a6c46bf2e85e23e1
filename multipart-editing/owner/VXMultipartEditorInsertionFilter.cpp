// What may be inserted into which text, decided for every sub-editor: text
// from outside (pasted, dropped, inserted) loses what its target part cannot
// hold — notes in notes, headers and footers; comments inside inline
// elements; tracked changes in a comment; the continuation of an outline
// outside the main text — and its cross-reference targets are kept unique.
// Also the other decisions of the owner services: the author of edits in the
// text of an element its own author inserted, moving the edited note to
// another stream, and length changes passed on in document terms.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structure-operations/editing/VXNotesAndBookmarksFromText.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/MutableAttributedString.h"

#include <QSet>

namespace {

pf::Range insertionFilterWhole(const pf::AttributedString* text) { return pf::makeRange(0, text->length()); }

} // namespace

void VXMultipartEditor::filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text,
                                                                             VXTextEditor*)
{
    if (!text)
        return;
    if (owner_)
        owner_->filterMutableAttributedStringForInsertionInMultipartEditor(text, this);
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    pf::Ref<VXDocumentPart> part = currentPart();
    if (!current || !part)
        return;
    const bool inHooter = part->isHooterType();
    const bool inInline = current->inlineType() != kILT_None;

    // Targets pasted over themselves keep their names; others already in
    // the document are renamed.
    if (!inHooter && part->type() != kDP_FloatingElement && !inInline && documentEditor_) {
        QSet<QString> allowed;
        if (current->length() > 0)
            if (pf::Ref<pf::AttributedString> partText = documentEditor_->stringForDocumentPart(part.get()))
                if (pf::AttributedString* enclosing = attributedStringEnclosingTextLocation(partText.get(), current->location()))
                    scanForXRefElementsIDsInRangeCollectedIDs(enclosing, current->range(), &allowed);
        ensureUniquenessInRangeXrefMapAllowedIDs(text, VXTextLocationRangeMakeFromNSRange(insertionFilterWhole(text)), xrefMap(),
                                                 allowed);
    }
    // No note in a note, a header or a footer.
    if (part->isNoteType() || inHooter)
        for (qsizetype at = text->string().indexOf(QChar(VXNoteCharacter)); at >= 0;
             at = text->string().indexOf(QChar(VXNoteCharacter)))
            text->deleteCharactersInRange(pf::makeRange(uint64_t(at), 1));
    if (inInline)
        text->removeAttributeRange(kAnnotationsKey, insertionFilterWhole(text));
    // A comment's text carries no tracked changes: their accepted form.
    if (current->inlineType() == kILT_Annotation) {
        VXRevisionSettling settling;
        settling.text = text;
        settling.accept = true;
        settling.possibleBreakCharacters = 1;
        VXDocumentStyleEnvironment* environment = styleEnvironmentForTextEditor(nullptr);
        settling.styleSet = environment ? environment->styleSet() : nullptr;
        settling.digInAutotitles = settling.digInHooters = settling.digInFloatingTextBoxes = settling.digInInlines = false;
        pf::Ref<pf::AttributedString> accepted =
            attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
                settling);
        if (accepted)
            text->setAttributedString(accepted.get());
    }
    // An outline continues only in the main text.
    if (!current->fitsWithDocumentTextRange(VXDocumentTextRange::zeroRange().get()))
        for (const QString* key : {&xml_continuation_stream, &xml_continuation_indent, &xml_continuation_margin})
            text->removeAttributeRange(*key, insertionFilterWhole(text));
}

VXChangeAuthor* VXMultipartEditor::changeAuthor()
{
    VXChangeAuthor* author = owner_ ? owner_->changeAuthorForMultipartEditor(this) : nullptr;
    if (!author || !currentEditor_)
        return author;
    // The text of an element is part of its author's own tracked insertion.
    VXChangeAuthor* inserter = nullptr;
    if (currentEditor_ == autotitleEditor_.get() && autotitleAdapter_)
        inserter = autotitleAdapter_->autotitleInsertionAuthor();
    else if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter())
        inserter = adapter->insertionAuthor();
    return inserter == author ? nullptr : author;
}

VXElementLengthChangeNotificationClient* VXMultipartEditor::lengthChangeNotificationClientForTextEditor(VXTextEditor*)
{
    pf::Ref<pf::Object> client = owner_ ? owner_->lengthChangeClientForMultipartEditor(this) : nullptr;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!client || !current)
        return nullptr;
    lengthChangeRelay_ = VXLengthChangeRelay::initWithLengthChangeClientDocumentTextRange(client, current);
    return lengthChangeRelay_.get();
}

VXNoteStreamContainer* VXMultipartEditor::noteStreamContainerForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->noteStreamContainerForMultipartEditor(this) : nullptr;
}

void VXMultipartEditor::changeStreamForEditedNoteForTextEditor(VXNoteStream* stream, VXTextEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    pf::Ref<VXDocumentPart> part = currentPart();
    if (!stream || !current || !part || !part->isNoteType())
        return;
    pf::Ref<VXNote> note(documentEditor_->noteObjectWithDocumentPart(part.get()));
    if (!note || note->stream().get() == stream)
        return;
    VXString* main = documentEditor_->mainTextWrapper();
    const VXTextLocation placeholder = findNoteTextLocationWithDocumentPart(main->attributedString(), part.get());
    if (VXTextLocationNotFound(placeholder)) {
        VXLog_imp(1, "%s", "changeStreamForEditedNote: the note's placeholder is not in the main text");
        return;
    }
    pf::Ref<VXNote> converted = noteByConvertingToNoteStream(note.get(), stream);
    if (!converted)
        return;
    disableTriggers();
    const auto apply = [&] {
        pf::Ref<VXString> enclosing = main->editableVXStringEnclosingTextLocationAccessCache(placeholder, nullptr);
        applyInlineAttributeValueRange(enclosing.get(), kInlineNoteKey, converted,
                                       pf::makeRange(VXTextLocationGetFineOffset(placeholder), 1));
    };
    if (owner_)
        owner_->wrapAtomicModificationForMultipartEditor(this, apply);
    else
        apply();
    selectDocumentTextRangeScroll(current.get(), 2);
    enableTriggers();
}
