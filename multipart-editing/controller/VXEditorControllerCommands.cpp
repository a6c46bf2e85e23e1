// The pane's document-level commands: the selection moved by the document,
// the next comment, leaving a header or footer, the outline and bookmark maps, the index, and
// the selection kept with the window's state.

#include "multipart-editing/controller/VXEditorController.h"

#include "text-editing/typing/VXPageAttributesEditor.h"

#include "find/document/VXDocumentSearch.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexPositions.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/maps/VXAutotitleMap.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"

namespace {

// Values for the scroll argument of the selection calls. They are separate bits, and 0 selects
// without asking for a scroll.
constexpr uint32_t kScrollToRange = 1;
constexpr uint32_t kScrollToCenter = 2;
constexpr uint32_t kScrollToTop = 4;

pf::Ref<VXDocumentTextRange> plainCaret(uint64_t offset)
{
    return VXDocumentTextRange::plainLocation(offset);
}

} // namespace

// ---- the selection moved by the document ----

void VXEditorController::applySelectionTransformBlock(const SelectionTransform& block)
{
    // An empty std::function would throw when called, so it is turned away first.
    if (!block)
        return;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    const QString identifier = owner_ ? owner_->identifierForEditorController(this) : QString();
    // The block may be handed a null current range, when nothing is selected, and an empty
    // identifier, when there is no owner. A null answer leaves this pane's selection alone.
    pf::Ref<VXDocumentTextRange> moved = block(identifier, current.get());
    if (!moved)
        return;
    // The undo manager is told before the selection moves, while the old selection is still in
    // place.
    documentModel_->undoManager()->willChange();
    editor_->selectDocumentTextRangeScroll(moved.get(), 0);
}

// ---- comments ----

void VXEditorController::gotoNextAnnotation(bool backwards)
{
    pf::Ref<VXDocumentTextRange> start = currentDocumentTextRange();
    if (start && start->inlineType() == kILT_Annotation) {
        // From inside a comment the search starts past its whole text.
        uint64_t offset = 0;
        // Going forwards, the start is the length of the comment's text; going backwards it stays
        // 0. With the caret at 12 in a comment of 40 characters, the search starts at 40 or at 0,
        // so the comment being left does not match again on its own text. A comment without
        // content also gives 0.
        if (!backwards)
            if (auto* annotation = pf::as<VXAnnotation>(documentModel_->inlineAtLocation(start.get()).get()))
                offset = annotation->content() ? annotation->content()->length() : 0;
        start = start->locationBySettingFineOffset(offset);
    }
    // The pattern matches anything, and the search is limited to comments, so what it finds is
    // simply the next stretch of comment text in the given direction.
    VXRegexGroup::Elements anything{VXRegexAnything::anything()};
    pf::Ref<VXRegexGroup> regex = VXRegexGroup::groupWithElements(std::move(anything));
    pf::Ref<VXDocumentTextRange> found = documentSearch()->findRegexAttributesMatchOptionsMatchLocationStartFromBackwards(
        *regex, nullptr, 4, VXMatchLocationComments, start.get(), backwards);
    if (found)
        editor_->selectDocumentTextRangeScroll(found.get(), kScrollToRange);
    else
        beep();
}

// Leaves a comment for the text around it, with the caret at the end of the range that stepping
// out gives. Outside a comment it answers false and the selection stays.
bool VXEditorController::acceptAnnotation()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || current->inlineType() != kILT_Annotation)
        return false;
    editor_->selectDocumentTextRangeScroll(current->locationBySteppingOutOfInline()->endLocation().get(),
                                           kScrollToRange);
    return true;
}

// ---- headers and footers ----

bool VXEditorController::acceptHooter()
{
    // The part is borrowed from the range, so current has to stay alive for as long as part is
    // read.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    const VXDocumentPart* part = current ? current->documentPart() : nullptr;
    if (!part || !part->isHooterType())
        return false;
    // The page's text starts where the page before it ends.
    uint64_t offset = 0;
    // The first page starts at 0 and needs no lookup. For page index 3 the entry at index 2 is
    // read: if that page starts at 4000 and is 1500 long, the caret goes to 5500.
    if (part->pageIndex() > 0) {
        const pf::Array* pages = documentModel_->plannedPages();
        // The comparison is <= because the entry read is one below the page index, so a page just
        // past the last planned one still finds its predecessor. When there is none, the start
        // kept in the part itself is used.
        auto* previous = pages && part->pageIndex() <= pages->count()
                             ? pf::as<VXPlannedPage>(pages->objectAtIndex(part->pageIndex() - 1))
                             : nullptr;
        offset = previous ? previous->logicalOffset() + previous->logicalLength() : part->pageRangeStart();
    }
    editor_->selectDocumentTextRangeScroll(plainCaret(offset).get(), kScrollToRange);
    return true;
}

// Hides the header or footer being edited. It first leaves it through acceptHooter, then sets the
// page attribute through the main text's editor.
void VXEditorController::rejectHooter()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    const VXDocumentPart* part = current ? current->documentPart() : nullptr;
    if (!part || !part->isHooterType())
        return;
    // The key is worked out before leaving, from the page type and the header or footer kind of
    // the part the selection is still in.
    const QString key = hooterVisibilityOverrideKeyForPageTypeHeader(part->pageType(), part->type() == kDP_Header);
    acceptHooter();
    // Asked for after acceptHooter, since moving the caret into the main text can change the
    // current editor, and the page attributes are wanted from the one working there.
    VXTextEditor* editor = editor_->currentEditor();
    auto* pageFacet =
        editor ? dynamic_cast<VXPageAttributesEditor*>(editor->attributesEditorForKey(VXPageAttributesEditorKey))
               : nullptr;
    // By now the caret has already left the header or footer. Without a usable page facet the
    // visibility stays as it was, and the log is the only sign of it.
    if (!pageFacet || pageFacet->isBlocker()) {
        VXLog_imp(1, "%s", "rejectHooter: the main text editor offers no page attributes");
        return;
    }
    pageFacet->setCurrentPageAttribute(key, pf::Ref<pf::Object>(VXBool::no()));
}

void VXEditorController::insertIndexForDocumentIndex(const VXIndex* index)
{
    // The index goes in at the current selection; with none, nothing is inserted.
    if (pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange())
        documentModel_->insertIndexAtLocationForDocumentIndex(current.get(), index);
}

// ---- the outline and bookmark maps ----

void VXEditorController::navigateToAutotitleWithMapIndexPositionAtTopFocus(uint64_t mapIndex, bool positionAtTop,
                                                                           bool focus)
{
    pf::Ref<VXDocumentTextRange> range = documentModel_->autotitleRangeForAutotitleMapIndex(mapIndex);
    if (!range)
        return;
    if (positionAtTop) {
        // Two selections are needed here. The first takes the whole heading, to bring it to the
        // top, and leaves the focus alone; the second puts the caret at its end with scroll 0, so
        // the position just reached is not asked to change.
        selectDocumentTextRangeScrollMakeFirstResponder(range.get(), kScrollToTop, false);
        selectDocumentTextRangeScrollMakeFirstResponder(range->endLocation().get(), 0, focus);
    } else {
        selectDocumentTextRangeScrollMakeFirstResponder(range->endLocation().get(), kScrollToCenter, focus);
    }
}

void VXEditorController::navigateToBookmarkWithMapIndexFocus(uint64_t mapIndex, bool focus)
{
    // Selects the bookmark's whole range, where the heading navigation leaves a caret at the end.
    // An index without a range does nothing.
    if (pf::Ref<VXDocumentTextRange> range = documentModel_->documentTextRangeForBookmarkMapIndex(mapIndex))
        selectDocumentTextRangeScrollMakeFirstResponder(range.get(), kScrollToCenter, focus);
}

bool VXEditorController::moveAutotitleMapRangeToMapLocation(pf::Range mapRange, uint64_t mapLocation)
{
    // The mode is checked before the selection is touched, so a refusal costs only the beep.
    if (!documentModel_->ensureEditableTrackChangesMode()) {
        beep();
        return false;
    }
    // The map range is turned into a text range before the move, while the map indexes still
    // describe the old order.
    editor_->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(documentModel_->documentTextRangeForAutotitleMapRange(mapRange)).get(),
        kScrollToRange);
    // If the model gives no new range, the selection stays on the headings chosen above, and the
    // answer is still true.
    if (pf::Ref<VXDocumentTextRange> moved = documentModel_->moveAutotitleMapRangeToMapLocation(mapRange, mapLocation))
        editor_->selectDocumentTextRangeScroll(moved.get(), kScrollToRange);
    return true;
}

uint64_t VXEditorController::insertAutotitleWithStreamIdentificationBeforeMapLocation(const QString& streamIdentification,
                                                                                     uint64_t mapLocation)
{
    VXAutotitleConfiguration* configuration = documentModel_->autotitleConfiguration();
    VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(streamIdentification) : nullptr;
    const pf::AttributedString* text = documentModel_->mainTextString();
    // The order of the tests matters. An empty text is refused here because length() - 1 below
    // would wrap around, and the editable mode is asked for last, once the rest is known to hold.
    if (!stream || !text || text->length() == 0 || !documentModel_->ensureEditableTrackChangesMode()) {
        beep();
        return 0;
    }
    // The end-of-text character closes the text: past the last autotitle
    // the heading goes in before it.
    VXAutotitleMap* map = documentModel_->autotitleMap();
    // In a text of 500 characters with three autotitles, map location 1 gives the offset of the
    // second one, while 3 is past the last and gives 499. A missing map gives 499 too.
    const uint64_t offset = map && mapLocation < map->elementsCount() ? map->elementOffsetAtIndex(mapLocation)
                                                                      : text->length() - 1;
    // The new title takes its attributes from the text at the insertion point. The clamp keeps the
    // index on an existing character even if the map gave an offset at or past the end.
    pf::Ref<pf::Dictionary> surrounding(text->attributesAtIndex(std::min(offset, text->length() - 1), nullptr));
    VXAutotitle::Values values;
    values.streamIdentification = streamIdentification;
    values.attributedTitle = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
        nullptr, stream->mainFormat(), surrounding.get());
    // The length depends on the title compiled just above, so the two steps cannot be swapped. A
    // stream without a main format falls back to the default length.
    values.modelStringLength = stream->mainFormat()
                                   ? stream->mainFormat()->modelStringLengthWithTitle(values.attributedTitle.get())
                                   : VXAutotitle::defaultModelStringLength();
    pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
    pf::Ref<VXDocumentTextRange> placed =
        documentModel_->insertAutotitleAtLocation(autotitle.get(), VXDocumentTextRange::plainLocation(offset).get());
    // Nothing was placed, so the selection stays and 0 is answered in place of an identification.
    if (!placed)
        return 0;
    editor_->selectDocumentTextRangeScroll(placed.get(), kScrollToRange);
    return autotitle->identification();
}

bool VXEditorController::deleteAutotitleMapRange(pf::Range mapRange)
{
    if (!documentModel_->ensureEditableTrackChangesMode()) {
        beep();
        return false;
    }
    // This has to come before the deletion: afterwards the map range would no longer name the
    // headings being removed.
    editor_->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(documentModel_->documentTextRangeForAutotitleMapRange(mapRange)).get(),
        kScrollToRange);
    documentModel_->deleteAutotitleMapRange(mapRange);
    return true;
}

// ---- the selection kept with the window's state ----

pf::Ref<pf::Dictionary> VXEditorController::currentSelectionAsEncodableDictionary()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // No selection gives null, which setCurrentSelectionAsEncodableDictionary accepts and ignores.
    return current ? current->encodableDictionaryRepresentation() : nullptr;
}

// Restores a kept selection if the document still has a place for it. Whatever cannot be decoded,
// found or validated leaves the present selection untouched.
void VXEditorController::setCurrentSelectionAsEncodableDictionary(const pf::Dictionary* dictionary)
{
    static const char* const kMethod = "-[VXEditorController setCurrentSelectionAsEncodableDictionary:]";
    pf::Ref<VXDocumentTextRange> range =
        dictionary ? VXDocumentTextRange::documentTextRangeWithEncodedDictionaryRepresentation(dictionary) : nullptr;
    if (!range)
        return;
    if (range->documentPart() && range->documentPart()->type() == kDP_Note) {
        // A note is found again by its placeholder at the kept location; the
        // runtime identifier of the note read back is a new one.
        const VXTextLocation anchor = range->documentPart()->notePointer().cache_noteTextLocation;
        pf::Ref<VXDocumentTextRange> anchorRange = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            VXDocumentPart::mainColumnPart(), anchor);
        // The anchor is checked against the document before the text is read there, since the text
        // may have become shorter since the selection was kept.
        if (!documentModel_->validateLocation(anchorRange.get())) {
            if (VXDiagnosticLoggingOn)
                VXLog_imp(3, "%s can't restore note location for document text range: %@", kMethod, range.get());
            return;
        }
        auto* note = pf::as<VXNote>(noteAtTextLocation(documentModel_->textModel()->text(), anchor));
        // A valid location need not hold a note any more; another character may stand there now.
        if (!note) {
            VXLog_imp(1, "%s unable to restore actual note from note location: %@", kMethod, range.get());
            return;
        }
        // Only the document part is exchanged, for one that points at the note found now. The
        // offsets inside the note are kept from the dictionary.
        range = range->locationBySettingDocumentPart(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), anchor)));
    }
    // The finished range is validated as well, because a note that was found again may be too
    // short for the kept offsets. The selection is made without a scroll.
    if (documentModel_->validateLocation(range.get()))
        editor_->selectDocumentTextRangeScroll(range.get(), 0);
}
