// Keeping the places the editor holds in step with text that changes length
// elsewhere: the range being edited, the cached place of the current note's
// placeholder and the navigation history are handed out together, shifted
// and taken back; the editor then follows its element to where it now
// stands. And a note found anew after its text was replaced or moved.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"
#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"

#include "multipart-editing/revalidation/VXDocumentTextRangeRevalidation.h"
#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/Array.h"

// Gives the range that is shifted when text elsewhere changes length. With the annotation editor
// current, the document editor's annotation override stands in for the selection. The result can
// be null, which atomicSnapshot and setLengthChangeReferencePointRangeForce both check.
pf::Ref<VXDocumentTextRange> VXMultipartEditor::getLengthChangeReferencePointRange()
{
    if (currentEditor_ && currentEditor_ == annotationEditor_.get() && documentEditor_->annotationOverride())
        return pf::Ref<VXDocumentTextRange>(documentEditor_->annotationOverride());
    return currentDocumentTextRange();
}

// The slots have a fixed order: reference range, note place, navigation history. Slots without a
// value take a zero range instead of being left out, because setAtomicSnapshot reads by index.
pf::Ref<pf::Array> VXMultipartEditor::atomicSnapshot()
{
    pf::Ref<pf::MutableArray> snapshot = pf::MutableArray::create();
    pf::Ref<VXDocumentTextRange> reference = getLengthChangeReferencePointRange();
    snapshot->addObject(reference ? reference : VXDocumentTextRange::zeroRange());
    // A runtime id of 0 means there is no current note. The bare cached location is wrapped as a
    // range here so that it can be shifted along with the other entries.
    snapshot->addObject(currentNotePointer_.runtimeID != 0
                            ? VXDocumentTextRange::location(currentNotePointer_.cache_noteTextLocation)
                            : VXDocumentTextRange::zeroRange());
    // Put in so that the loop over the snapshot reaches the history too; setAtomicSnapshot reads
    // back slots 0 and 1 alone.
    snapshot->addObject(navigationHistory_);
    return snapshot;
}

// Takes back what atomicSnapshot handed out. A missing or short array, or a first slot that is no
// range, leaves the editor as it was.
void VXMultipartEditor::setAtomicSnapshot(const pf::Array* snapshot)
{
    if (!snapshot || snapshot->count() < 2)
        return;
    pf::Ref<VXDocumentTextRange> reference(pf::as<VXDocumentTextRange>(snapshot->objectAtIndex(0)));
    if (!reference)
        return;
    if (currentNotePointer_.runtimeID != 0) {
        auto* note = pf::as<VXDocumentTextRange>(snapshot->objectAtIndex(1));
        const VXTextLocation moved = note ? note->location() : VXTextLocation{};
        if (!VXTextLocationsEqual(moved, currentNotePointer_.cache_noteTextLocation)) {
            // The cache is written before the part is built, since the part is made from the note
            // pointer and would otherwise name the old place. The reference then gets that part,
            // so both agree on where the note stands.
            currentNotePointer_.cache_noteTextLocation = moved;
            reference = reference->locationBySettingDocumentPart(VXDocumentPart::documentPartWithNotePointer(currentNotePointer_));
        }
    }
    // Forced, so even a range equal to the present one goes on to the element checks, which decide
    // for themselves what has moved.
    setLengthChangeReferencePointRangeForce(reference.get(), true);
}

void VXMultipartEditor::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    // Only a deletion can take away the text under the caret, so growth skips this. It has to come
    // before the snapshot, which records the current range as its reference.
    if (delta < 0 && range) {
        // What the caret stood in may be gone: a valid place first.
        pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
        pf::Ref<VXDocumentTextRange> valid =
            current ? VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(current.get(), range,
                                                                                  documentEditor_->mainTextString())
                    : nullptr;
        if (valid)
            selectDocumentTextRangeScroll(valid.get(), 0);
    }
    pf::Ref<pf::Array> snapshot = atomicSnapshot();
    // The call returns nothing, so an entry takes the shift within itself, and setAtomicSnapshot
    // then reads the same objects. Entries that do not implement the interface are passed over.
    for (uint64_t i = 0; i < snapshot->count(); ++i)
        if (auto* client = dynamic_cast<VXElementLengthChangeNotificationClient*>(snapshot->objectAtIndex(i)))
            client->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    setAtomicSnapshot(snapshot.get());
}

void VXMultipartEditor::setLengthChangeReferencePointRangeForce(const VXDocumentTextRange* range, bool force)
{
    pf::Ref<VXDocumentTextRange> present = getLengthChangeReferencePointRange();
    if (!range || !present)
        return;
    // Without force, a range equal to the present one is dropped here and neither adapters nor
    // selection are touched.
    if (force || !range->isEqualToDocumentTextRange(present.get()))
        setReferenceLocationRangeOldRange(range, present.get());
}

// Moves the current editor's element to its new place first and sets the selection inside it
// afterwards. What counts as moved is judged by comparing the new range with the old one.
void VXMultipartEditor::setReferenceLocationRangeOldRange(const VXDocumentTextRange* range, const VXDocumentTextRange* old)
{
    if (!currentEditor_ || !range || !old)
        return;
    const VXDocumentPart* part = range->documentPart();
    const VXDocumentPart* oldPart = old->documentPart();
    // The override names its part by page range start. If the start goes from 3 to 4, the override
    // is replaced by one starting at 4; otherwise it would go on naming the old start.
    if (currentEditor_ == hooterEditor_.get() && part && oldPart && part->pageRangeStart() != oldPart->pageRangeStart() &&
        documentEditor_->hooterOverride())
        documentEditor_->updateHooterOverride(documentEditor_->hooterOverride()->documentPartByChangingPageRangeStart(part->pageRangeStart()));

    // Compares the places of the inlines alone, so a mere change of selection within the same
    // element does not count as a move.
    const auto sameElement = [&] {
        return VXTextLocationsEqual(VXTextLocationInlineLoation(range->location()), VXTextLocationInlineLoation(old->location()));
    };
    if (currentEditor_ == tableCellEditor_.get() && tableCellEditorAdapter_) {
        // The table offset is what ties the cell to its table in the text; while it stays the
        // same, the adapter keeps its location.
        if (VXTextLocationGetTableOffset(range->location()) != VXTextLocationGetTableOffset(old->location()))
            tableCellEditorAdapter_->setTableCellLocation(pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(range)));
    } else if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter()) {
        // The adapter holds the element's place in the parent text, while the range points inside
        // the element, hence the step out.
        if (range->isTextInline() && old->isTextInline() && !sameElement())
            adapter->setLocation(range->locationBySteppingOutOfInline());
    } else if (currentEditor_ == textBoxEditor_.get() && textBoxAdapter_) {
        // Unlike the rendered inline above, the location is set again here even when it has not
        // changed.
        if (range->isTextInline())
            textBoxAdapter_->setTextBoxLocation(range->locationBySteppingOutOfInline());
    } else if (currentEditor_ == annotationEditor_.get()) {
        // The override is replaced as a whole, and the return keeps the annotation's selection
        // from being set below.
        if (!range->isEqual(old))
            documentEditor_->updateAnnotationOverride(pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(range)));
        return;
    }
    // The fine range is the selection within the element's own text. A range at 10 of length 4 is
    // set as 10 to 14; an unchanged one, or one without a place, leaves the selection alone.
    const pf::Range fine = range->fineRange();
    if (fine != old->fineRange() && fine.location != pf::NotFound)
        currentEditor_->selection()->setAnchoredSelectionSpec(
            VXAnchoredSelectionSpecMake(fine.location, pf::maxRange(fine), true));
}

// Searches the main text for the current note, refreshes the cached place and fetches the note
// object again for the current editor. Needed once the text holding the placeholder has been
// replaced or moved.
void VXMultipartEditor::updateCurrentNoteObject()
{
    if (currentNotePointer_.runtimeID == 0)
        return;
    pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithNotePointer(currentNotePointer_);
    const VXTextLocation at = findNoteTextLocationWithDocumentPart(documentEditor_->mainTextString(), part.get());
    VXNote* note = nullptr;
    // A failed search keeps the old cached place. After a successful one the part is built again,
    // so that the lookup uses the new place.
    if (!VXTextLocationNotFound(at)) {
        currentNotePointer_.cache_noteTextLocation = at;
        note = documentEditor_->noteObjectWithDocumentPart(VXDocumentPart::documentPartWithNotePointer(currentNotePointer_).get());
    }
    // Reached both when no placeholder was found and when one was found but no object belongs to
    // it. The editors keep what they had.
    if (!note) {
        VXLog_imp(1, "%s unable to find note object for runtime id: %lu", "-[VXMultipartEditor updateCurrentNoteObject]",
                  (unsigned long)currentNotePointer_.runtimeID);
        return;
    }
    adjustToNewNoteObject(note);
}

void VXMultipartEditor::adjustToNewNoteObject(VXNote* note)
{
    pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithNotePointer(currentNotePointer_);
    if (currentEditor_ == noteEditor_.get()) {
        // The member holds the wrapper because the note editor is handed a bare pointer to it.
        partWrapper_ = documentEditor_->textWrapperForDocumentPartUnsafeTemp(part.get(), false);
        noteEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            partWrapper_.get(), true, false, true, false);
        setCurrentNoteObject(note);
    } else if (currentEditor_ == tableCellEditor_.get() && tableCellEditorAdapter_) {
        // A cell or rendered inline inside the note keeps its location there; just the document
        // part is exchanged for the new one.
        tableCellEditorAdapter_->setTableCellLocation(tableCellEditorAdapter_->tableCellLocation()->locationBySettingDocumentPart(part));
    } else if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter()) {
        adapter->setParentStringLocation(documentEditor_->textWrapperForDocumentPartUnsafeTemp(part.get(), false),
                                         adapter->location()->locationBySettingDocumentPart(part));
    }
}
