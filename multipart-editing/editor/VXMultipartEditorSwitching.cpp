// Which text is edited: the switch that stops the current editor, manages
// the model's header/footer copy, binds the editor of the new part to its
// text and places the selection; and the current selection as a range of
// the document.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXCitationEditorAdapter.h"
#include "multipart-editing/adapters/VXHyperlinkEditorAdapter.h"
#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"
#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"

#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "document/adaptors/VXHooterAdaptor.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/adaptors/VXAnnotationAdapter.h"
#include "foundation/logging/VXLog.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXQuantizing.h"
#include "object-editing/editors/VXDocumentInlineElementModel.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/editor/VXTableEditor.h"
#include "table-editing/grid/VXEditableTable.h"
#include "text-editing/typing/VXTextEditor.h"

#include <algorithm>
#include <utility>

namespace {

// The part of a range, or the main column for a range without one.
pf::Ref<VXDocumentPart> partOf(const VXDocumentTextRange* range)
{
    // Callers can use the result without a null check, since a missing range or part counts as the
    // main column.
    return range && range->documentPart() ? pf::Ref<VXDocumentPart>(range->documentPart())
                                          : VXDocumentPart::mainColumnPart();
}

// Holds the flag true for one scope, so that each return path of the switch clears it again.
struct SwitchGuard {
    explicit SwitchGuard(bool* flag) : flag_(flag) { *flag_ = true; }
    ~SwitchGuard() { *flag_ = false; }
    bool* flag_;
};

// A range checked only against its page (a header's or footer's) may reach
// past the text it lands in; the selection stays inside that text.
pf::Range clampedToText(pf::Range range, uint64_t length)
{
    // In a text of 10 characters, {6, 9} becomes {6, 4} and {12, 5} becomes {10, 0}. Clamping the
    // start first keeps length - start from wrapping below zero.
    const uint64_t start = std::min(range.location, length);
    return pf::makeRange(start, std::min(range.length, length - start));
}

// A cell selection asked for past the table's last cell ends at it.
pf::Range clampedToCells(pf::Range range, VXTableEditor* editor)
{
    VXEditableTable* table = editor->tableRepresentation(false);
    const uint64_t cells = table ? table->cells().size() : 0;
    // Without this return, cells - 1 below would wrap around for a missing or empty table.
    if (cells == 0)
        return pf::makeRange(0, 0);
    // The length counts the cells after the first one, so a single cell has length 0. With 6
    // cells, {4, 5} becomes {4, 1}, which ends at cell 5, the last.
    const uint64_t start = std::min<uint64_t>(range.location, cells - 1);
    return pf::makeRange(start, std::min<uint64_t>(range.length, cells - 1 - start));
}

// Compares the parts alone, whatever the places inside them. Two missing ranges match, but a
// missing range never matches a present one, not even one in the main column.
bool samePart(const VXDocumentTextRange* a, const VXDocumentTextRange* b)
{
    if (!a || !b)
        return !a && !b;
    return partOf(a)->isEqualToDocumentPart(partOf(b).get());
}

} // namespace

bool VXMultipartEditor::selectDocumentTextRangeScroll(const VXDocumentTextRange* range, uint32_t scroll)
{
    // An owner that takes the range itself ends the call here as a success, and no editor of this
    // object is touched.
    if (owner_ && owner_->multipartEditorWillSwitchToDocumentTextRange(this, range))
        return true;
    // A plain selection has no recorded copy to reuse, may write working copies back and stops the
    // old editor gracefully.
    return selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(range, scroll, nullptr, true, true);
}

bool VXMultipartEditor::needToSwitchForDocumentTextRange(const VXDocumentTextRange* range)
{
    // A table editor whose table was replaced (by an undo) takes it again.
    if (currentTableEditor_ && (!currentTableEditor_->adapter() || !currentTableEditor_->adapter()->isIntact()))
        return true;
    // With no current range or no target there is nothing to compare, so a full switch is made.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || !range)
        return true;
    // Both fine ranges are set to {0, 0} before comparing, so a caret that moves from offset 5 to
    // 90 of the same text needs no switch. A different part, or a different inline or cell around
    // the text, still does.
    pf::Ref<VXDocumentTextRange> a = current->documentTextRangeBySettingFineRange(pf::makeRange(0, 0));
    pf::Ref<VXDocumentTextRange> b = range->documentTextRangeBySettingFineRange(pf::makeRange(0, 0));
    return !a->isEqualToDocumentTextRange(b.get());
}

// Checks the target first, then writes back and drops the working copies being left, binds the new
// editor, and at last starts it and places the selection. False means the target was refused. True
// does not promise a current editor, because the old one may have been stopped and no new one
// found. With canApplyChanges false, copies are not written back to the model. When the target
// lies in the text already being edited, just the last stage runs.
bool VXMultipartEditor::selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(
    const VXDocumentTextRange* range, uint32_t scroll, pf::Ref<pf::Object> cachedAdaptor, bool canApplyChanges,
    bool graceful)
{
    if (!documentEditor_)
        return false;
    // An owner answering a question of the switch (the validation after a
    // header's write-back, the editor-changed notice) may not start another.
    if (switching_) {
        VXLog_imp(1, "%s", "selectDocumentTextRange: nested switch refused");
        return false;
    }
    // Stays set until the method returns, so it also covers the calls to the owner near the end.
    SwitchGuard guard(&switching_);
    // Taken before anything is stopped, because stopCurrentEditor clears the members this range is
    // computed from.
    pf::Ref<VXDocumentTextRange> old = currentDocumentTextRange();
    // A null range ends editing: the editor is stopped and both overrides are cleared without
    // applying them here. A caller that wants a copy's changes kept has to apply them beforehand.
    if (!range) {
        stopCurrentEditor(graceful);
        documentEditor_->setHooterOverrideCachedAdaptor(nullptr, nullptr);
        documentEditor_->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(nullptr, nullptr);
        if (owner_)
            owner_->editorChangedForMultipartEditor(this);
        return true;
    }
    pf::Ref<VXDocumentTextRange> target(const_cast<VXDocumentTextRange*>(range));
    // A note symbol stands for the caret just after the note's placeholder.
    if (target->documentPart() && target->documentPart()->type() == kDP_NoteSymbol) {
        // The search runs over the main text, where the placeholder stands. A placeholder at plain
        // offset 40 gives an empty range at 41 in the main column, and the rest of the method sees
        // just that range.
        const VXTextLocation at =
            findNoteTextLocationWithDocumentPart(documentEditor_->mainTextString(), target->documentPart());
        if (VXTextLocationNotFound(at)) {
            VXLog_imp(1, "%s", "selectDocumentTextRange: trouble finding note location for note symbol");
            return false;
        }
        target = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationStepOneCharacter(at), 0));
    }
    // A range the model no longer holds (its part was deleted meanwhile). A
    // header or footer is edited in a copy made or reused below, so only its
    // page range must still exist.
    // An object selected as one has no text of its own to check: the object
    // must still stand at its place.
    const VXInlineLocationType inlineType = target->inlineType();
    const bool exists = partOf(target.get())->isHooterType()
        ? partOf(target.get())->pageRangeStart() < documentEditor_->mainTextString()->length()
        : inlineType == kILT_InlineElement || inlineType == kILT_WrappableInline
        ? pf::make<VXDocumentInlineElementModel>(documentEditor_, target)->modelObject() != nullptr
        : documentEditor_->validateLocation(target.get());
    if (!exists) {
        VXLog_imp(1, "%s", "selectDocumentTextRange: range no longer in the document");
        return false;
    }
    // Computed once and kept, because after the switch the same question would be answered
    // differently. It later decides whether the owner is told that the editor changed.
    const bool need = needToSwitchForDocumentTextRange(target.get());
    if (need) {
        // Moving within the same header or footer, say from its text into one of its table cells,
        // is not leaving it, so the copy is kept.
        const bool leavingHooter = old && !samePart(old.get(), target.get()) && partOf(old.get())->isHooterType();
        // The write-back comes before the old editor is stopped. It may flow the document and
        // remove the target, so the owner is asked again, but just when the apply call returned
        // true. If the owner rejects the target, the old editor is still current.
        if (canApplyChanges && leavingHooter && documentEditor_->applyHooterChanges() && owner_ &&
            !owner_->validateDocumentTextRangeForMultipartEditor(target.get(), this))
            return false;
        // From here on the old editor is gone, even if no editor for the target can be found
        // below.
        stopCurrentEditor(graceful);
        // Becomes true once a working copy has been applied, dropped or made, so that the owner is
        // told of it after the new editor is chosen.
        bool atomic = false;
        // Leaving a comment writes its copy back, except while a recorded
        // state is being restored.
        if (old && old->inlineType() == kILT_Annotation) {
            atomic = true;
            if (canApplyChanges) {
                // Applying has to come first, since the next call takes the override away.
                documentEditor_->applyAnnotationOverrideChanges();
                documentEditor_->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(nullptr, nullptr);
            }
        }
        // With no old range this also holds, so a first selection inside a header or footer gets
        // its copy here.
        if (!samePart(old.get(), target.get())) {
            // The copy of the part being left is dropped before one for the target is set up. Any
            // write-back has already happened above.
            if (documentEditor_->hooterOverride()) {
                documentEditor_->setHooterOverrideCachedAdaptor(nullptr, nullptr);
                atomic = true;
            }
            if (partOf(target.get())->isHooterType()) {
                // The cached adaptor comes from a recorded editing state and lets undo take up the
                // copy that was in use then. A plain selection passes null.
                documentEditor_->setHooterOverrideCachedAdaptor(target->documentPart(),
                                                                pf::Ref<VXHooterAdaptor>(pf::as<VXHooterAdaptor>(cachedAdaptor)));
                atomic = true;
            }
        }
        // Must come after stopCurrentEditor, which empties the pointer, and before the editor is
        // chosen. currentPart builds the note's part from it.
        currentNotePointer_ = partOf(target.get())->isNoteType() ? partOf(target.get())->notePointer()
                                                                 : VXNotePointerMakeEmpty();
        const bool chosen = chooseEditorForRange(target.get(), cachedAdaptor, &atomic);
        // The empty block asks the owner for the bracketing alone. It happens even when no editor
        // was chosen, because the copies have changed all the same.
        if (atomic && owner_)
            owner_->wrapAtomicModificationForMultipartEditor(this, nullptr);
        // The switch took place, but there is nothing to start or select in. Callers that need an
        // editor must look for it themselves, as retakeReplacedTable does.
        if (!chosen)
            return true;
    } else if (partOf(target.get())->isNoteType()) {
        // The same note, perhaps as a new object after an undo or with its
        // placeholder moved: found again.
        currentNotePointer_ = partOf(target.get())->notePointer();
        updateCurrentNoteObject();
    }
    // Each kind of editor below follows the same order: start working, place the selection if it
    // has one, report a real switch to the owner, then take the focus if the owner wants it. The
    // owner is therefore told when the new editor is already running.
    if (floatingElementCurrent_) {
        floatingElementEditor_->startWorking();
        if (need && owner_)
            owner_->editorChangedForMultipartEditor(this);
        if (owner_ && owner_->shouldFocusEditorAfterSwitchForMultipartEditor(this))
            floatingElementEditor_->setIsFocused(true);
        return true;
    }
    // An object selected as a whole has no selection inside it, so the target's fine range plays
    // no part here.
    if (currentInlineEditor_) {
        currentInlineEditor_->startWorking();
        if (need && owner_)
            owner_->editorChangedForMultipartEditor(this);
        if (owner_ && owner_->shouldFocusEditorAfterSwitchForMultipartEditor(this))
            currentInlineEditor_->setIsFocused(true);
        return true;
    }
    if (currentTableEditor_) {
        // A cell selection's fine range counts cells.
        currentTableEditor_->startWorking();
        // The cells are counted in the table as it is now, which may have fewer than when the
        // range was made.
        currentTableEditor_->setSelectedRange(clampedToCells(target->fineRange(), currentTableEditor_));
        if (need && owner_)
            owner_->editorChangedForMultipartEditor(this);
        if (owner_ && owner_->shouldFocusEditorAfterSwitchForMultipartEditor(this))
            currentTableEditor_->setIsFocused(true);
        return true;
    }
    if (!currentEditor_)
        return true;
    currentEditor_->startWorking();
    // The length is that of the text just bound, so a range from before an edit, or one checked
    // only against its page, cannot reach past the end.
    currentEditor_->setSelectedRange(clampedToText(target->fineRange(), currentEditor_->textLength()));
    if (need && owner_)
        owner_->editorChangedForMultipartEditor(this);
    if (owner_ && owner_->shouldFocusEditorAfterSwitchForMultipartEditor(this))
        currentEditor_->setIsFocused(true);
    // Comes last, once the selection is in place. Object and table editors have returned before
    // this point.
    scrollToShowSelection(scroll);
    return true;
}

// Brings editing back to a usable place after the model has replaced the table being edited. It
// does nothing while the table editor's adapter is intact or when no table is being edited.
void VXMultipartEditor::retakeReplacedTable()
{
    VXTableEditor* table = currentTableEditor_;
    if (!table || (table->adapter() && table->adapter()->isIntact()))
        return;
    // Both places are read before the switch, whose call to stopCurrentEditor unbinds the table
    // editor. The broken adapter makes needToSwitchForDocumentTextRange answer true, so the same
    // range still leads to a full rebind.
    pf::Ref<VXDocumentTextRange> where = currentDocumentTextRange();
    pf::Ref<VXDocumentTextRange> at = table->tableRange() ? table->tableRange()->startLocation() : nullptr;
    // The same table at the same place when it is still there, else the
    // caret where it stood.
    if (where && selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(where.get(), 0, nullptr, true, false) &&
        currentTableEditor_ && currentTableEditor_->adapter() && currentTableEditor_->adapter()->isIntact())
        return;
    VXLog_imp(1, "%s", "the edited table is gone; the caret goes where it stood");
    // The attempt may have been refused before it stopped anything, which would leave the editor
    // of the lost table current. Stopping here covers both outcomes.
    stopCurrentEditor(false);
    // Without a valid old place the caret goes before the last character: a length of 10 gives 9,
    // and an empty text gives 0 instead of wrapping around.
    const uint64_t length = documentEditor_->mainTextString()->length();
    pf::Ref<VXDocumentTextRange> caret = at && documentEditor_->validateLocation(at.get())
        ? at
        : VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(length > 0 ? length - 1 : 0, 0));
    // If this range is refused too, the main flow editor is made current directly, so that
    // commands still have a text editor to go to.
    if (!selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(caret.get(), 0, nullptr, true, false))
        currentEditor_ = mainFlowEditor_.get();
}

// Binds the header/footer editor or the note editor to its part's text and makes it current.
// stopCurrentEditor undoes this by unbinding the editor and then releasing partWrapper_.
void VXMultipartEditor::bindTextEditor(VXTextEditor* editor, pf::Ref<VXString> text)
{
    // The editor is handed a raw pointer, so the member keeps the text referenced for as long as
    // the editor is bound to it.
    partWrapper_ = std::move(text);
    // The four flags follow the order in the method's name. Headers, footers, notes and table
    // cells take normal inlines and paragraphs. Comments and text boxes take paragraphs alone, and
    // autotitles, citations and hyperlinks take none of the four.
    editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        partWrapper_.get(), true, false, true, false);
    editor->adaptToNewString(true);
    currentEditor_ = editor;
}

// Makes the editor of the range's text current; false (none current) when
// the range has no text that one of the editors edits.
bool VXMultipartEditor::chooseEditorForRange(const VXDocumentTextRange* range, const pf::Ref<pf::Object>& cachedAdaptor,
                                             bool* atomic)
{
    const VXDocumentPart* part = partOf(range).get();
    // The element itself; a place inside a floating text box's text goes to
    // the text-box editor below.
    if (part->type() == kDP_FloatingElement && !VXTextLocationIsInlineLocation(range->location())) {
        // The element is found by its page's start together with its ID, and currentPart rebuilds
        // the part from the same two values.
        floatingElementEditor_->setPageRangeStartFloatingElementID(part->pageRangeStart(), part->uniqueID());
        floatingElementCurrent_ = true;
        return true;
    }
    // Inline places are tested before cells and part types, so a hyperlink inside a note goes to
    // the hyperlink editor and not to the note editor.
    if (VXTextLocationIsInlineLocation(range->location()))
        return chooseEditorForInline(range, cachedAdaptor, atomic);
    // Tested before the part types below. A cell in a header has a header part too, and would
    // otherwise open the header's whole text.
    if (VXTextLocationInTableCell(range->location())) {
        if (!part->isMainColumn() && !part->isNoteType() && !part->isHooterType())
            VXLog_imp(1, "%s", "selectDocumentTextRange: unexpected document part");
        // Kept in a member because the cell editor gets just raw pointers to it. It is released in
        // stopCurrentEditor after those pointers are cleared.
        tableCellEditorAdapter_ = VXNewTableCellEditorAdapter::initWithTableCellLocationDocumentEditor(
            pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(range)), documentEditor_);
        tableCellEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            tableCellEditorAdapter_.get(), true, false, true, false);
        // A cell of a header or footer may take autotitles (page numbers).
        tableCellEditor_->setCellEditorOwnerAdapterAllowAutotitles(this, tableCellEditorAdapter_.get(), part->isHooterType());
        setFacetsForEnteredPart(tableCellEditor_.get(), part);
        tableCellEditor_->adaptToNewString(true);
        currentEditor_ = tableCellEditor_.get();
        return true;
    }
    // The caller has already set the model's copy for this part, so the copy exists when its text
    // is asked for here.
    if (part->isHooterType()) {
        bindTextEditor(hooterEditor_.get(), currentDocumentPartWrapperWithOverrideDocumentPart(part));
        return true;
    }
    if (part->isNoteType()) {
        VXNote* note = documentEditor_->noteObjectWithDocumentPart(const_cast<VXDocumentPart*>(part));
        bindTextEditor(noteEditor_.get(), currentDocumentPartWrapperWithOverrideDocumentPart(part));
        // Set after the text is bound, and cleared again in stopCurrentEditor when the note editor
        // stops.
        setCurrentNoteObject(note);
        return true;
    }
    // Takes every part not handled above. The main flow editor is not bound here, and
    // stopCurrentEditor does not unbind it either, so it keeps its text across switches.
    currentEditor_ = mainFlowEditor_.get();
    return true;
}

// Makes one of two table editors current: one for the table selected as an object, the other for
// cell selections. currentTableEditor_ is set as the last step, so a failure leaves no table
// editor current.
bool VXMultipartEditor::chooseTableEditor(const VXDocumentTextRange* range, bool objectMode)
{
    // The location names a place inside the table. The adapter needs the table's own run in the
    // surrounding text, so the inline step is taken off first.
    pf::Ref<VXDocumentTextRange> outside = range->locationBySteppingOutOfInline();
    pf::Ref<pf::AttributedString> text = documentEditor_->stringForDocumentPart(partOf(range).get());
    const uint64_t tableOffset = VXTextLocationRootOffset(range->location());
    // The offset must lie inside the text before the table's run is looked up at it.
    if (!text || tableOffset >= text->length()) {
        VXLog_imp(1, "%s", "selectDocumentTextRange: no table at the location");
        return false;
    }
    // Widens the one offset to the table's whole run, so any offset within the run leads to the
    // same table.
    const pf::Range run = getTableRangeAtOffset(text.get(), tableOffset);
    pf::Ref<VXNewTableEditorAdapter> adapter = VXNewTableEditorAdapter::initWithDocumentModelTableRange(
        documentEditor_, outside->locationBySettingFineRange(run).get());
    if (!adapter) {
        VXLog_imp(1, "%s", "selectDocumentTextRange: no table at the location");
        return false;
    }
    VXTableEditor* editor = objectMode ? tableObjectEditor_.editor : tableEditor_.editor;
    // In object mode the hint is the distance from the start of the run: a run at 100 and an
    // offset of 103 give 3. For cell selections it is 0.
    editor->setModelFocusedSectionHint(adapter, objectMode ? tableOffset - run.location : 0);
    currentTableEditor_ = editor;
    return true;
}

// Binds the editor for a place inside an inline: a comment, an autotitle, a citation or hyperlink,
// a table, an object or a text box. Each case sets its current-editor member after its checks have
// passed, so false leaves no editor current.
bool VXMultipartEditor::chooseEditorForInline(const VXDocumentTextRange* range, const pf::Ref<pf::Object>& cachedAdaptor,
                                              bool* atomic)
{
    switch (range->inlineType()) {
    case kILT_Annotation: {
        // The model has to be given the override first, since the text asked for below is the text
        // of that copy.
        documentEditor_->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(
            range, pf::Ref<VXAnnotationAdapter>(pf::as<VXAnnotationAdapter>(cachedAdaptor)));
        *atomic = true;
        VXString* copy = documentEditor_->annotationOverrideTextWrapper();
        if (!copy) {
            VXLog_imp(1, "%s", "selectDocumentTextRange: no comment at the location");
            return false;
        }
        annotationEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            copy, false, false, true, false);
        annotationEditor_->adaptToNewString(true);
        currentEditor_ = annotationEditor_.get();
        return true;
    }
    case kILT_Autotitle: {
        VXString* main = documentEditor_->mainTextWrapper();
        const uint64_t at = VXTextLocationRootOffset(range->location());
        // The length test keeps an offset at or past the end from being looked up, and treats it
        // like a place without an autotitle.
        const pf::Range run = at < main->length() ? main->getAutotitleRangeAtOffset(at) : pf::makeRange(pf::NotFound, 0);
        if (run.location == pf::NotFound) {
            VXLog_imp(1, "%s", "selectDocumentTextRange: no autotitle at the location");
            return false;
        }
        // Bound to the start of the run, not to the offset asked for: a run that starts at 20 and
        // is entered at 22 gives 20. currentDocumentTextRange reports that same start.
        autotitleAdapter_ = VXAutotitleInlineEditorAdapter::initWithParentStringAutotitleOffsetDelegate(
            pf::Ref<VXString>(main), run.location, this);
        autotitleEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            autotitleAdapter_.get(), false, false, false, false);
        autotitleEditor_->adaptToNewString(true);
        currentEditor_ = autotitleEditor_.get();
        return true;
    }
    case kILT_Citation:
    case kILT_Hyperlink: {
        // Both adapters are bound to the inline's place in its parent text.
        // currentDocumentTextRange later adds the inline step again.
        pf::Ref<VXDocumentTextRange> placeholder = range->locationBySteppingOutOfInline();
        pf::Ref<VXString> parent = documentEditor_->textWrapperForDocumentPartUnsafeTemp(partOf(range).get(), false);
        // The two kinds differ in adapter and editor but are bound in the same way, so the
        // branches just pick the pair.
        VXTextEditor* editor = nullptr;
        VXRenderedInlineEditorAdapter* adapter = nullptr;
        if (range->inlineType() == kILT_Citation) {
            citationAdapter_ = VXCitationEditorAdapter::initWithParentStringCitationLocation(parent, placeholder);
            editor = citationEditor_.get();
            adapter = citationAdapter_.get();
        } else {
            hyperlinkAdapter_ = VXHyperlinkEditorAdapter::initWithParentStringHyperlinkLocation(parent, placeholder);
            editor = hyperlinkEditor_.get();
            adapter = hyperlinkAdapter_.get();
        }
        setFacetsForEnteredPart(editor, partOf(range).get());
        editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            adapter, false, false, false, false);
        editor->adaptToNewString(true);
        currentEditor_ = editor;
        return true;
    }
    case kILT_Table:
    case kILT_TableObject:
        // Both types share one method, and the flag picks the table editor.
        return chooseTableEditor(range, range->inlineType() == kILT_TableObject);
    case kILT_InlineElement:
    case kILT_WrappableInline: {
        VXInlineElementEditor* editor =
            range->inlineType() == kILT_WrappableInline ? wrappableInlineEditor_.get() : inlineEditor_.get();
        pf::Ref<VXDocumentTextRange> location(const_cast<VXDocumentTextRange*>(range));
        inlineAdaptor_ = pf::make<VXDocumentInlineElementModel>(documentEditor_, location);
        // The adaptor can be made for a place that holds no object, so the object itself has to be
        // asked for.
        if (!inlineAdaptor_->modelObject()) {
            VXLog_imp(1, "%s", "selectDocumentTextRange: no object at the location");
            // Cleared by hand, because stopCurrentEditor releases it only when an inline editor is
            // current, and none is after this failure.
            inlineAdaptor_ = nullptr;
            return false;
        }
        // The flag is true just for objects in the main column, so objects in notes, headers and
        // other parts are set up differently.
        setSectionAndPageFacetsOfObjectEditor(editor, partOf(range)->isMainColumn());
        editor->setLocationStringModel(location, inlineAdaptor_);
        currentInlineEditor_ = editor;
        return true;
    }
    case kILT_TextBox:
        // The adapter takes the place of the box in its surrounding text. The caret's place inside
        // the box is set later from the target's fine range.
        textBoxAdapter_ = VXTextBoxEditorAdapter::initWithTextBoxLocationDocumentEditor(range->locationBySteppingOutOfInline(),
                                                                                       documentEditor_);
        setFacetsForEnteredPart(textBoxEditor_.get(), partOf(range).get());
        textBoxEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            textBoxAdapter_.get(), false, false, true, false);
        textBoxEditor_->adaptToNewString(true);
        currentEditor_ = textBoxEditor_.get();
        return true;
    default:
        // Until the next switch no editor is current; commands do nothing.
        VXLog_imp(1, "selectDocumentTextRange: no editor for inline type %d", int(range->inlineType()));
        return false;
    }
}

// Stops whichever editor is current and takes its text or model away. The order matters: the
// editor stops while still bound, the owner is told next, and text editors are unbound last.
// Working copies held by the model are neither applied nor dropped here, which is left to the
// callers.
void VXMultipartEditor::stopCurrentEditor(bool graceful)
{
    // Remembered because the member is cleared before the owner is told, while the branches at the
    // end still need to know which editor to unbind.
    VXTextEditor* stopped = currentEditor_;
    if (stopped)
        stopped->stopWorking(graceful);
    currentEditor_ = nullptr;
    // The exchange clears the member before the editor stops, so anything that asks during
    // stopWorking finds no current table editor.
    if (VXTableEditor* table = std::exchange(currentTableEditor_, nullptr)) {
        table->stopWorking(graceful);
        table->setModelFocusedSectionHint(nullptr, 0);
    }
    if (std::exchange(floatingElementCurrent_, false)) {
        floatingElementEditor_->stopWorking(graceful);
        // NotFound and an empty ID leave the editor without an element until the next switch gives
        // it one.
        floatingElementEditor_->setPageRangeStartFloatingElementID(pf::NotFound, QString());
    }
    if (VXInlineElementEditor* object = std::exchange(currentInlineEditor_, nullptr)) {
        object->stopWorking(graceful);
        // The editor is given a location at NotFound and no model before the adaptor is released
        // below.
        object->setLocationStringModel(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                            pf::makeRange(pf::NotFound, 0)),
            nullptr);
        inlineAdaptor_ = nullptr;
    }
    if (owner_)
        owner_->willStopCurrentEditorForMultipartEditor(this);
    // A switch to a note sets this again right after the call, so it must not be cleared any later
    // than here.
    currentNotePointer_ = VXNotePointerMakeEmpty();
    // The main flow editor matches none of these branches and stays bound. In each branch the
    // editor loses its raw pointer before the member that keeps the text or adapter is released.
    if (stopped == hooterEditor_.get() || stopped == noteEditor_.get()) {
        stopped->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            nullptr, true, false, true, false);
        partWrapper_ = nullptr;
        if (stopped == noteEditor_.get())
            setCurrentNoteObject(nullptr);
    } else if (stopped == tableCellEditor_.get()) {
        stopped->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            nullptr, true, false, true, false);
        // The cell editor holds the adapter in a second place besides its string provider, so both
        // are cleared before the adapter goes.
        tableCellEditor_->setCellEditorOwnerAdapterAllowAutotitles(nullptr, nullptr, false);
        tableCellEditorAdapter_ = nullptr;
    } else if (stopped == autotitleEditor_.get()) {
        stopped->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            nullptr, false, false, false, false);
        autotitleAdapter_ = nullptr;
    } else if (stopped == citationEditor_.get() || stopped == hyperlinkEditor_.get()) {
        stopped->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            nullptr, false, false, false, false);
        // Just one of the two was in use, but clearing both saves asking which editor stopped.
        citationAdapter_ = nullptr;
        hyperlinkAdapter_ = nullptr;
    } else if (stopped == annotationEditor_.get()) {
        // There is no adapter to release, since the comment's text came from the model's override.
        stopped->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            nullptr, false, false, false, false);
    } else if (stopped == textBoxEditor_.get()) {
        stopped->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            nullptr, false, false, false, false);
        textBoxAdapter_ = nullptr;
    }
}

pf::Ref<VXString> VXMultipartEditor::currentDocumentPartWrapperWithOverrideDocumentPart(const VXDocumentPart* part)
{
    // A null part stands for the part being edited now. With no editor current the result is null.
    pf::Ref<VXDocumentPart> which = part ? pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(part)) : currentPart();
    return which ? documentEditor_->textWrapperForDocumentPartUnsafeTemp(which.get(), false) : nullptr;
}

// Works out the part from whichever editor is current instead of storing it, so it follows the
// adapters. Null means that no editor is current, or that the current one has lost its adapter or
// table.
pf::Ref<VXDocumentPart> VXMultipartEditor::currentPart()
{
    if (floatingElementCurrent_)
        return VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
            floatingElementEditor_->pageRangeStart(), floatingElementEditor_->floatingElementID());
    if (currentInlineEditor_)
        return inlineAdaptor_ ? partOf(inlineAdaptor_->location()) : nullptr;
    if (currentTableEditor_)
        return currentTableEditor_->tableRange() ? partOf(currentTableEditor_->tableRange()) : nullptr;
    if (!currentEditor_)
        return nullptr;
    // The part comes from the model's override, so it is null once that copy has been dropped.
    if (currentEditor_ == hooterEditor_.get())
        return documentEditor_->hooterOverride();
    if (currentEditor_ == noteEditor_.get())
        return VXDocumentPart::documentPartWithNotePointer(currentNotePointer_);
    if (currentEditor_ == tableCellEditor_.get())
        return tableCellEditorAdapter_ ? partOf(tableCellEditorAdapter_->tableCellLocation()) : nullptr;
    if (currentEditor_ == textBoxEditor_.get())
        return textBoxAdapter_ ? partOf(textBoxAdapter_->textBoxLocation()) : nullptr;
    // Autotitles are bound to the main text alone, as chooseEditorForInline does.
    if (currentEditor_ == autotitleEditor_.get())
        return VXDocumentPart::mainColumnPart();
    if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter())
        return partOf(adapter->location());
    if (currentEditor_ == annotationEditor_.get())
        return documentEditor_->annotationOverride() ? partOf(documentEditor_->annotationOverride()) : nullptr;
    // What is left is the main flow editor.
    return VXDocumentPart::mainColumnPart();
}

VXRenderedInlineEditorAdapter* VXMultipartEditor::currentRenderedInlineAdapter() const
{
    // Testing currentEditor_ first keeps a state without a current editor from matching an editor
    // pointer that is null.
    if (currentEditor_ && currentEditor_ == citationEditor_.get())
        return citationAdapter_.get();
    if (currentEditor_ && currentEditor_ == hyperlinkEditor_.get())
        return hyperlinkAdapter_.get();
    return nullptr;
}

// The reverse of the switch: builds the range that would lead back to the present editor and
// selection. getEditingState records it, and needToSwitchForDocumentTextRange compares it with a
// target. Each branch must therefore produce the same kind of location that the choosing methods
// accept.
pf::Ref<VXDocumentTextRange> VXMultipartEditor::currentDocumentTextRange()
{
    if (floatingElementCurrent_)
        return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(currentPart(), pf::makeRange(0, 0));
    if (currentInlineEditor_)
        return inlineAdaptor_ ? pf::Ref<VXDocumentTextRange>(inlineAdaptor_->location()) : nullptr;
    if (VXTableEditor* table = currentTableEditor_) {
        if (!table->tableRange())
            return nullptr;
        const uint64_t start = table->tableRange()->fineOffset();
        // A table selected as an object has no cell range, so the result is an empty range at the
        // table's start marked as a table object.
        if (table->objectMode())
            return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
                currentPart(), VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TableObject, 0, VXTextLocationMakePlain(start)), 0),
                true);
        // The fine range counts cells, matching what the switch hands to the table editor. For a
        // table at 100 with selection {4, 1}, the location is cell 4 of the table at 100 and the
        // length is 1.
        const pf::Range cells = table->selectedRange();
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
            currentPart(), VXTextLocationRangeMake(VXTextLocationMakeTableInline(start, cells.location), cells.length), true);
    }
    if (!currentEditor_)
        return nullptr;
    pf::Ref<VXDocumentPart> part = currentPart();
    // Reached when a text editor is current but its adapter or copy is gone. The range then falls
    // back to the main column so that callers still get one.
    if (!part) {
        VXLog_imp(1, "%s can't find document part: %s", "-[VXMultipartEditor currentDocumentTextRange]",
                  currentEditor_->className());
        part = VXDocumentPart::mainColumnPart();
    }
    const pf::Range selected = currentEditor_->selectedRange();
    // The edge matters just for a caret. A selection with a length is reported with the leading
    // edge.
    const bool leading = selected.length != 0 || currentEditor_->selection()->leadingEdge();
    if (currentEditor_ == tableCellEditor_.get() && tableCellEditorAdapter_) {
        pf::Ref<VXDocumentTextRange> at =
            tableCellEditorAdapter_->tableCellLocation()->documentTextRangeBySettingFineRange(selected);
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(part, at->range(), leading);
    }
    // The autotitle's start in the main text and the caret's place inside the autotitle are kept
    // apart in one location.
    if (currentEditor_ == autotitleEditor_.get() && autotitleAdapter_)
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
            part, VXTextLocationRangeMake(VXTextLocationMakeAutotitle(autotitleAdapter_->autotitleOffset(), selected.location), selected.length),
            leading);
    if (currentEditor_ == textBoxEditor_.get() && textBoxAdapter_) {
        // The adapter holds the place of the box itself, so the inline step is added before the
        // selection inside the box is set.
        pf::Ref<VXDocumentTextRange> at =
            textBoxAdapter_->textBoxLocation()->locationByMakingInline(kILT_TextBox)->documentTextRangeBySettingFineRange(selected);
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(part, at->range(), leading);
    }
    if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter()) {
        // The adapter's location does not say which kind of inline it is for, so the type is taken
        // from the editor that is current.
        const VXInlineLocationType type = currentEditor_ == citationEditor_.get() ? kILT_Citation : kILT_Hyperlink;
        pf::Ref<VXDocumentTextRange> at = adapter->location()->locationByMakingInline(type)->documentTextRangeBySettingFineRange(selected);
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(part, at->range(), leading);
    }
    if (currentEditor_ == annotationEditor_.get() && documentEditor_->annotationOverride()) {
        // The comment's ID goes into the location along with the place it is attached to.
        pf::Ref<VXDocumentTextRange> at = documentEditor_->annotationOverride()
                                              ->locationByMakingAnnotationWithID(documentEditor_->annotationOverrideID())
                                              ->documentTextRangeBySettingFineRange(selected);
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(part, at->range(), leading);
    }
    // Main text, headers, footers and notes use plain offsets, and the part tells them apart.
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
        part, VXTextLocationRangeMake(VXTextLocationMakePlain(selected.location), selected.length), leading);
}

// Maps the current selection to a place in the main text, whatever is being edited. Text outside
// the main flow or inside an inline gives an empty range at the place it belongs to. Just a
// selection in the main text itself or a table selected as an object can have a length.
pf::Range VXMultipartEditor::currentMainDocumentRange()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current)
        return pf::makeRange(0, 0);
    const VXDocumentPart* part = partOf(current.get()).get();
    // A header or footer has no offset of its own in the main text, so the start of its page range
    // stands for it.
    if (part->isHooterType())
        return pf::makeRange(part->pageRangeStart(), 0);
    if (part->isNoteType()) {
        const VXTextLocation at = findNoteTextLocationWithDocumentPart(documentEditor_->mainTextString(),
                                                                       const_cast<VXDocumentPart*>(part));
        // A note whose placeholder cannot be found maps to the start of the document.
        return pf::makeRange(VXTextLocationNotFound(at) ? 0 : VXTextLocationRootOffset(at), 0);
    }
    // Other parts, such as a floating element, are not mapped and give the start of the document.
    if (!part->isMainColumn())
        return pf::makeRange(0, 0);
    if (currentInlineEditor_ && inlineAdaptor_)
        return pf::makeRange(inlineAdaptor_->location()->rootOffset(), 0);
    // A table selected as an object covers its whole run, while a cell selection maps to an empty
    // range at the table's start.
    if (currentTableEditor_ && currentTableEditor_->tableRange())
        return currentTableEditor_->objectMode() ? currentTableEditor_->tableRange()->fineRange()
                                                 : pf::makeRange(currentTableEditor_->tableRange()->fineOffset(), 0);
    if (currentEditor_ == tableCellEditor_.get())
        return pf::makeRange(current->tableOffset(), 0);
    if (currentEditor_ == textBoxEditor_.get() && textBoxAdapter_)
        return pf::makeRange(textBoxAdapter_->textBoxLocation()->rootOffset(), 0);
    if (currentEditor_ == autotitleEditor_.get() && autotitleAdapter_)
        return pf::makeRange(autotitleAdapter_->autotitleOffset(), 0);
    if (currentEditor_ == annotationEditor_.get() && documentEditor_->annotationOverride())
        return pf::makeRange(documentEditor_->annotationOverride()->rootOffset(), 0);
    if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter())
        return pf::makeRange(adapter->location()->rootOffset(), 0);
    // Only the main flow editor's own offsets are meant here. Notes, headers and footers returned
    // earlier, and a table or object editor without a range made the current range null at the
    // top.
    return currentEditor_->selectedRange();
}

// A scroll value of 0 means no scrolling, which retakeReplacedTable uses to leave the view where
// it is.
void VXMultipartEditor::scrollToShowSelection(uint32_t scroll)
{
    // A table editor's selection is shown by the page's drawing of it.
    if (currentEditor_ && scroll != 0)
        currentEditor_->triggerScrollToSelection(int32_t(scroll));
}
