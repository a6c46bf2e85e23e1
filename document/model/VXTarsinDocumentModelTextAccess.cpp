// Finding and changing every text of a document: the main text, notes, table
// cells, text boxes (inline and floating), headers and footers and the
// comment being edited. Each text is owned by some object; a document text
// range names it by part and location, and these operations resolve the
// range to that text, replace text or table rows in it with undo, record the
// damage and tell the editor clients.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/adaptors/VXAnnotationAdapter.h"
#include "document/adaptors/VXHooterAdaptor.h"
#include "document/flow/VXPlannedPage.h"

#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "foundation/containers/VXExceptionNames.h"
#include "structures/objects/VXFloatingElement.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "text/editing/VXString.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/story/VXStory.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXTextView.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Dispatch.h"
#include "pf/Exception.h"

#include <memory>
#include <stdexcept>

namespace {

// Used where the model's own state fails an expectation, such as a part with no wrapper to edit.
// Bad arguments from a caller are reported with the std exceptions instead, so the two kinds stay
// distinguishable.
[[noreturn]] void raiseTextAccessInconsistency(const QString& reason)
{
    throw pf::Exception(VXInternalInconsistencyExceptionName, reason);
}

// Accepts null so that an error message can be built from whatever part the caller had.
QString textAccessPartDescription(const VXDocumentPart* part)
{
    return part ? part->description() : QStringLiteral("(none)");
}

// A replacement must stay inside its text and keep the end-of-text
// character last: an edit past it would break the text's one invariant.
// The end-of-text character may only be replaced by text that ends in one.
void requireReplaceableRange(const pf::AttributedString* text, pf::Range range, const pf::AttributedString* replacement,
                             const VXDocumentTextRange* where)
{
    // A null text counts as length 0 and is refused below like an empty one, since a text here
    // holds at least its end-of-text character.
    const uint64_t length = text ? text->length() : 0;
    const uint64_t replacementLength = replacement->length();
    // An empty replacement is tested first, because the index of its last character would wrap
    // around.
    const bool keepsEndOfText = replacementLength > 0 && replacement->characterAtIndex(replacementLength - 1) == u'\u0003';
    // For a text of length 5, an ordinary replacement may reach up to offset 4, so range (4,0)
    // inserts before the end-of-text character while (4,1) is refused. A replacement ending in
    // that character may reach 5, which admits (4,1).
    const uint64_t reachable = keepsEndOfText ? length : length - 1;
    // The order of the tests matters with unsigned numbers: length 0 is caught before the wrapped
    // value of reachable is used, and a location past the last character is caught before the
    // subtraction. Comparing the length with what remains also avoids an overflow in location plus
    // length.
    if (length == 0 || range.location > length - 1 || range.length > reachable - range.location)
        throw std::out_of_range(
            QStringLiteral("replaceTextInRange:withAttributedString: range %1 lies outside its text of length %2")
                .arg(where->description())
                .arg(length)
                .toStdString());
}

// Part types are the notes' own: a note-symbol part names the note whose
// text it sits in.
VXNote* textAccessNoteForPart(const pf::AttributedString* mainText, const VXDocumentPart* part)
{
    // The part's placeholder hint is a cache every holder shares.
    auto* mutablePart = const_cast<VXDocumentPart*>(part);
    // The note is found through its anchor in the main text, so a note whose anchor has been
    // removed gives null here even if some other object still holds it.
    const VXTextLocation location = findNoteTextLocationWithDocumentPart(mainText, mutablePart);
    if (VXTextLocationNotFound(location))
        return nullptr;
    return pf::as<VXNote>(noteAtTextLocation(mainText, location));
}

// Shares the caller's part rather than copying it; the cast is needed because the reference type
// holds a non-const object.
pf::Ref<VXDocumentPart> textAccessPartRef(const VXDocumentPart* part)
{
    return pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(part));
}

} // namespace

// ---- text lookup ----

VXString* VXTarsinDocumentModel::mainTextWrapper() const { return textModel_->textWrapper(); }

// This is the live string, not a copy: edits made through the wrapper show up here, and offsets
// taken from it go stale after an edit.
pf::MutableAttributedString* VXTarsinDocumentModel::mainTextString() const { return textModel_->text(); }

// Finds the text for reading. The main text, an open header or footer and a note give their own
// string; a header or footer not being edited is resolved from the main text. Null means there is
// no such text, whereas note-symbol and floating parts throw, so callers must handle those before
// calling.
pf::Ref<pf::AttributedString> VXTarsinDocumentModel::stringForDocumentPart(const VXDocumentPart* part)
{
    if (!part)
        return nullptr;
    switch (part->type()) {
    case kDP_MainColumn:
        return pf::Ref<pf::AttributedString>(mainTextString());
    case kDP_Header:
    case kDP_Footer: {
        VXHooterAdaptor* adaptor = hooterAdaptor();
        // A header or footer being edited is read from its adaptor, ahead of the resolver, so that
        // readers see the same text that replaceTextInRangeWithAttributedString changes.
        if (adaptor && adaptor->documentPart()->isEqualToDocumentPart(part))
            return pf::Ref<pf::AttributedString>(adaptor->textWrapper()->attributedString());
        VXHooterTextResolver* resolver = services_.hooterTextResolver;
        return resolver ? resolver->resolveHooterStringForHooterDocumentPartHeightAutoHeight(mainTextString(), part,
                                                                                            nullptr, nullptr)
                        : nullptr;
    }
    case kDP_Note: {
        // Both the part type and the anchor must lead to a note; if the anchor is gone the caller
        // gets null, not an exception.
        VXNote* note = textAccessNoteForPart(mainTextString(), part);
        return note ? pf::Ref<pf::AttributedString>(note->text()) : nullptr;
    }
    case kDP_NoteSymbol:
    case kDP_FloatingElement:
        throw std::invalid_argument("stringForDocumentPart: bad document part type");
    default:
        return nullptr;
    }
}

// Finds the wrapper through which a part's text is edited and damaged. With unsafeTemp false, a
// header or footer has a wrapper only while its adaptor is open. With unsafeTemp true a temporary
// adaptor is made, and its wrapper must not be kept beyond the current event.
pf::Ref<VXString> VXTarsinDocumentModel::textWrapperForDocumentPartUnsafeTemp(const VXDocumentPart* part,
                                                                              bool unsafeTemp)
{
    if (!part)
        return nullptr;
    switch (part->type()) {
    case kDP_MainColumn:
        return pf::Ref<VXString>(mainTextWrapper());
    case kDP_Header:
    case kDP_Footer: {
        VXHooterAdaptor* adaptor = hooterAdaptor();
        if (adaptor && adaptor->documentPart()->isEqualToDocumentPart(part))
            return pf::Ref<VXString>(adaptor->textWrapper());
        if (!unsafeTemp)
            return nullptr;
        // The temporary adaptor gets neither an undo manager nor an owner, so an operation that
        // edits through it has to register its own undo, as replaceTableRowsInRangeWithTableRows
        // does.
        pf::Ref<VXHooterAdaptor> temporary = VXHooterAdaptor::initWithDocumentStringDocumentPartUndoManagerOwner(
            mainTextWrapper(), textAccessPartRef(part), nullptr, nullptr);
        if (!temporary)
            return nullptr;
        temporary->setImmediateMode(true);
        // The wrapper is only the adaptor's client: the adaptor must live as
        // long as the wrapper is used, which is until the event ends.
        pf::Ref<pf::MutableArray>& held = *temporaryTextAdaptors_;
        // The first temporary adaptor of an event creates the array and queues its release. Later
        // ones find the array present and join it, so one queued block releases them all.
        if (!held) {
            held = pf::MutableArray::create();
            // The block holds the slot weakly: if the model is gone before the block runs, the
            // lock fails and nothing is touched.
            std::weak_ptr<pf::Ref<pf::MutableArray>> slot = temporaryTextAdaptors_;
            pf::dispatchAsyncMain([slot] {
                if (auto alive = slot.lock())
                    *alive = nullptr;
            });
        }
        // The adaptor must be in the held array before this function returns, because the local
        // reference to it ends here and the returned wrapper does not stand in for it.
        held->addObject(temporary);
        return pf::Ref<VXString>(temporary->textWrapper());
    }
    case kDP_Note:
    case kDP_NoteSymbol: {
        // Unlike stringForDocumentPart, a note-symbol part is accepted here and leads to the
        // wrapper of the note it names.
        VXNote* note = textAccessNoteForPart(mainTextString(), part);
        return note ? pf::Ref<VXString>(note->vxStringWrapper()) : nullptr;
    }
    case kDP_FloatingElement:
        // A floating text box is edited through an editor adapter of the
        // editing layer, which is not part of this program yet; its text is
        // changed through replaceTextInRange at a text-box location.
        if (unsafeTemp)
            VXLog_message(1, QStringLiteral("textWrapperForDocumentPart: no editor for the floating text box of %1")
                                 .arg(part->description()));
        return nullptr;
    default:
        return nullptr;
    }
}

pf::Ref<pf::AttributedString> VXTarsinDocumentModel::floatingTextBoxText(const VXDocumentTextRange* range)
{
    // The element is looked up from the main text, and the result is the box's own mutable string.
    // A missing element, or one whose graphic is not a text box, gives null.
    VXFloatingElement* element = floatingElementAtDocumentTextRange(mainTextString(), range);
    auto* box = element ? pf::as<VXTextBox>(element->graphicObject()) : nullptr;
    return box ? pf::Ref<pf::AttributedString>(box->mutableTextString()) : nullptr;
}

pf::Ref<pf::AttributedString> VXTarsinDocumentModel::attributedStringAtRange(const VXDocumentTextRange* range)
{
    if (!range)
        return nullptr;
    // Floating text boxes are answered first because stringForDocumentPart throws for a floating
    // part. A floating range of another inline type does go on to that exception.
    if (range->documentPart()->type() == kDP_FloatingElement && range->inlineType() == kILT_TextBox)
        return floatingTextBoxText(range);
    VXAnnotationAdapter* adapter = annotationAdapter();
    // The comment being edited is read from its adapter, and only when the annotation IDs match;
    // other annotations are looked up in the text of their part.
    if (adapter && range->inlineType() == kILT_Annotation && adapter->annotationID() == range->annotationID())
        return pf::Ref<pf::AttributedString>(adapter->textWrapper()->attributedString());
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(range->documentPart());
    // The location steps from the part's text down to the text it names, for example a cell's
    // contents.
    return text ? attributedStringAtTextLocation(text.get(), range->location()) : nullptr;
}

// Differs from attributedStringAtRange in table cells only: there it returns the contents of the
// rendered cell rather than those of the cell at that index in the model.
pf::Ref<pf::AttributedString> VXTarsinDocumentModel::resolvedAttributedStringAtRange(const VXDocumentTextRange* range)
{
    if (!range || !range->inTableCell())
        return attributedStringAtRange(range);
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(range->documentPart());
    auto* rowGroup = text ? pf::as<VXTableRowGroupInterface>(tableAtTextLocation(text.get(), range->location())) : nullptr;
    // The cell index is relative to the row group at the table offset, not to the whole table, so
    // it is checked against that group's count alone.
    if (!rowGroup || range->cellIndex() >= rowGroup->cellCount())
        return nullptr;
    VXTableCellInterface* cell = rowGroup->renderedCellAtIndex(range->cellIndex());
    return cell ? pf::Ref<pf::AttributedString>(cell->contents()) : nullptr;
}

pf::Ref<pf::Object> VXTarsinDocumentModel::inlineAtLocationMarker(const VXDocumentTextRange* range,
                                                                  pf::Ref<pf::Object>* marker)
{
    // The marker is cleared before any lookup, so each early return leaves the caller with null
    // instead of an old value.
    if (marker)
        *marker = nullptr;
    if (!range)
        return nullptr;
    // The graphic of a floating element has no placeholder character in a text, so it is taken
    // from the element itself and the marker stays null.
    if (range->documentPart()->type() == kDP_FloatingElement && range->inlineType() == kILT_TextBox) {
        VXFloatingElement* element = floatingElementAtDocumentTextRange(mainTextString(), range);
        return element ? pf::Ref<pf::Object>(element->graphicObject()) : nullptr;
    }
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(range->documentPart());
    if (!text)
        return nullptr;
    pf::Object* foundMarker = nullptr;
    pf::Ref<pf::Object> found(inlineAtTextLocationMarker(text.get(), range->location(), &foundMarker));
    if (marker)
        *marker = pf::Ref<pf::Object>(foundMarker);
    return found;
}

// The result is the one row group at the location's table offset. A table can consist of several,
// which rangeOfTableAtLocation covers.
pf::Ref<pf::Object> VXTarsinDocumentModel::tableRowGroupAtLocation(const VXDocumentTextRange* range)
{
    pf::Ref<pf::AttributedString> text = range ? stringForDocumentPart(range->documentPart()) : nullptr;
    return text ? pf::Ref<pf::Object>(tableAtTextLocation(text.get(), range->location())) : nullptr;
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::rangeOfTextInlineAtLocation(const VXDocumentTextRange* range)
{
    pf::Ref<pf::AttributedString> text = range ? stringForDocumentPart(range->documentPart()) : nullptr;
    if (!text)
        return nullptr;
    // The result keeps the part of the given range and changes only the range within it.
    return range->documentTextRangeBySettingRange(::rangeOfTextInlineAtLocation(text.get(), range->location()));
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::rangeOfTableAtLocation(const VXDocumentTextRange* range)
{
    pf::Ref<pf::AttributedString> text = range ? stringForDocumentPart(range->documentPart()) : nullptr;
    if (!text || !range->isTableLocation())
        return nullptr;
    const pf::Range table = getTableRangeAtOffset(text.get(), range->tableOffset());
    if (table.location == pf::NotFound)
        return nullptr;
    // The range found is counted in the text that holds the table, so the location has to leave
    // the table before the range is set; otherwise the numbers would be read as cells or as cell
    // text.
    return range->locationBySteppingOutOfTable()->documentTextRangeBySettingFineRange(table);
}

// Turns a cell position counted from one row group into one counted from the table's first row
// group, the counting validateLocation uses for selected cells. A location outside a table, or
// already at the first group, comes back as the same object.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::relativeToAbsoluteTableInlineLocation(
    const pf::Ref<VXDocumentTextRange>& range)
{
    pf::Ref<pf::AttributedString> text = range ? stringForDocumentPart(range->documentPart()) : nullptr;
    if (!text || !range->isTableLocation())
        return range;
    const uint64_t tableOffset = range->tableOffset();
    const pf::Range table = getTableRangeAtOffset(text.get(), tableOffset);
    if (table.location == pf::NotFound || table.location == tableOffset)
        return range;
    // Say the table starts at offset 10 and its groups at 10 and 11 have 3 and 4 cells. A location
    // at table offset 12 with fine offset 2 gets 7 cells before it and becomes table offset 10,
    // fine offset 9.
    uint64_t cellsBefore = 0;
    for (uint64_t offset = table.location; offset < tableOffset; ++offset)
        if (auto* rowGroup = pf::as<VXTableRowGroupInterface>(
                text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)))
            cellsBefore += rowGroup->cellCount();
    return range->locationBySettingTableOffset(table.location)
        ->locationBySettingFineOffset(range->fineOffset(false) + cellsBefore);
}

// ---- damage ----

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::damageRangeForChangedRange(const VXDocumentTextRange* range)
{
    // Damage is expressed in the text of the part, since that is what is laid out. An edit deep in
    // a cell or inline object is therefore mapped to its placeholder and then widened to whole
    // paragraphs.
    if (!range)
        return nullptr;
    // A floating part has no string to widen in, and stringForDocumentPart would throw for it. The
    // copy is enough because applyDamageInRangeDelta looks only at the part.
    if (range->documentPart()->type() == kDP_FloatingElement)
        return pf::dynamicCast<VXDocumentTextRange>(range->copy());
    // An edit anywhere in a cell of the row group at offset 12 becomes (12,1), whatever the offset
    // inside the cell was.
    pf::Range changed = range->fineRange();
    if (range->inTableCell())
        changed = pf::makeRange(range->tableOffset(), 1);
    else if (range->inlineType() != kILT_None)
        changed = pf::makeRange(range->locationBySteppingOutOfInline()->fineOffset(), 1);
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(range->documentPart());
    if (text)
        changed = extendRangeToParagraphBounderiesIncludeEOT(VXTextView(*text), changed, true);
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(range->documentPartRef(), changed);
}

// The delta is the change in length of the part's own text, not of a cell or text box inside it. A
// part without an active wrapper, such as a header not being edited, records no damage here.
void VXTarsinDocumentModel::applyDamageInRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    if (!range)
        return;
    if (range->documentPart()->type() == kDP_FloatingElement) {
        damagePageOfFloatingElement(range->documentPart());
        return;
    }
    if (pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(range->documentPart(), false))
        wrapper->applyRawDamageDelta(range->fineRange(), delta);
}

// A floating element stands on one page and only that page's text wraps
// around it: the text of that page is laid out again, so that the flow
// keeps the pages before and settles after it. A flow with no damage
// would lay out every page, which a letter typed into a text box on a
// long book's page cannot wait for. Where its page is not known (no flow
// yet, an element past the pages of its range, a page of no text) every
// page is laid out again, as before.
void VXTarsinDocumentModel::damagePageOfFloatingElement(const VXDocumentPart* part)
{
    // The bounds test on the next lines also takes care of an index that matches no planned page,
    // including a not-found value.
    const uint64_t pageIndex = pageIndexForFloatingElementWithIDPageRangeStart(part->uniqueID(), part->pageRangeStart());
    const pf::Array* pages = plannedPages_.get();
    auto* page = pages && pageIndex < pages->count() ? pf::as<VXPlannedPage>(pages->objectAtIndex(pageIndex)) : nullptr;
    if (!page || page->logicalLength() == 0) {
        triggerTextFlow();
        return;
    }
    // The delta is 0 because the main text keeps its characters; only the layout around the
    // element has changed.
    mainTextWrapper()->applyRawDamageDelta(pf::makeRange(page->logicalOffset(), page->logicalLength()), 0);
}

// For changes of appearance that leave the length alone: the range is widened as for an edit and
// applied with delta 0.
void VXTarsinDocumentModel::damageRenderingInRange(const VXDocumentTextRange* range)
{
    pf::Ref<VXDocumentTextRange> damaged = damageRangeForChangedRange(range);
    applyDamageInRangeDelta(damaged.get(), 0);
}

// ---- primitive edits ----

void VXTarsinDocumentModel::replaceTextInRangeWithAttributedString(const VXDocumentTextRange* range,
                                                                   const pf::AttributedString* text)
{
    // Replaces text inside one innermost text: a text box, a table cell or the part itself. The
    // steps are resolve, check, gather the old state, register the undo, edit, then report.
    // Everything that can refuse the range comes before the undo is registered, so a refused call
    // leaves no undo action behind.
    if (!range || !text)
        throw std::invalid_argument("replaceTextInRange:withAttributedString: no range or no text");
    const pf::Range fine = range->fineRange();
    const auto newLength = static_cast<int64_t>(text->length());
    // Signed, because a replacement can be shorter: 2 characters in place of 5 give -3.
    const int64_t lengthChange = newLength - static_cast<int64_t>(fine.length);

    // The undo puts the old text back through this same operation, so it
    // finds its text the way this call did.
    pf::Ref<pf::MutableAttributedString> target;
    // Stays 0 for a cell or text box, whose placeholder is still one character in the part. Typing
    // 2 characters into a cell tells the clients +2 but the damage 0; passing 2 to the damage
    // would shift layout offsets that have not moved.
    int64_t partLengthChange = 0;
    if (range->inlineType() != kILT_None) {
        if (range->inlineType() != kILT_TextBox)
            raiseTextAccessInconsistency(QStringLiteral("unsupported location"));
        // This one lookup serves inline and floating text boxes alike, since inlineAtLocation
        // resolves both.
        auto* box = pf::as<VXTextBox>(inlineAtLocation(range).get());
        if (!box)
            raiseTextAccessInconsistency(
                QStringLiteral("no text box at location %1").arg(range->description()));
        target = box->mutableTextString();
    } else if (range->inTableCell()) {
        pf::Ref<pf::Object> found = tableRowGroupAtLocation(range);
        auto* rowGroup = pf::as<VXNewTableRowGroup>(found.get());
        // The group must be checked before cellAtIndex, as the range may come from a time when the
        // table had more cells.
        if (!rowGroup || range->cellIndex() >= rowGroup->cellCount())
            throw std::out_of_range(
                QStringLiteral("replaceTextInRange:withAttributedString: no cell at %1").arg(range->description()).toStdString());
        target = rowGroup->cellAtIndex(range->cellIndex())->contents();
    } else {
        // No temporary adaptor is asked for, so text in a header or footer can be replaced only
        // while that header or footer is open for editing.
        pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(range->documentPart(), false);
        if (!wrapper)
            raiseTextAccessInconsistency(QStringLiteral("no active text wrapper for document part %1")
                                             .arg(textAccessPartDescription(range->documentPart())));
        target = wrapper->skankyGetMutableAttributedString();
        partLengthChange = lengthChange;
    }
    requireReplaceableRange(target.get(), fine, text, range);

    // Taken before the edit: the paragraph bounds must be those of the old text, because the delta
    // passed with them later describes the step from old to new.
    pf::Ref<VXDocumentTextRange> damage = damageRangeForChangedRange(range);
    // The old text, attributes included, has to be copied out before the replacement overwrites
    // it.
    pf::Ref<pf::AttributedString> old = target->attributedSubstringFromRange(fine);
    // The inverse covers what the new text will occupy. Replacing (4,3) by 5 characters gives the
    // inverse (4,5), which puts the 3 old ones back.
    pf::Ref<VXDocumentTextRange> inverseRange = range->documentTextRangeBySettingFineRange(
        pf::makeRange(fine.location, text->length()));
    // The undo manager belongs to this model, so its actions never outlive it.
    undoManager_->willChange()->registerUndoWithTarget(this, [this, inverseRange, old] {
        replaceTextInRangeWithAttributedString(inverseRange.get(), old.get());
    });
    target->replaceCharactersInRangeWithAttributedString(fine, text);

    // Runs after the edit, since the flags are worked out from the new contents. Text in a box
    // inside a cell is skipped because it is not the cell's own text.
    if (range->inTableCell() && range->inlineType() == kILT_None)
        updateFormulasAfterCellEdit(range);

    // The statistics are cached on the main text's wrapper, so they are dropped there whichever
    // part was edited.
    mainTextWrapper()->invalidateStatisticsCache();
    applyDamageInRangeDelta(damage.get(), partLengthChange);
    // Clients receive the range as it was before the edit together with the length change, from
    // which they can derive the new extent.
    pf::Ref<VXDocumentTextRange> changed = pf::dynamicCast<VXDocumentTextRange>(range->copy());
    notifyDocumentEditorClientsOnChangeInRangeDelta(changed.get(), lengthChange);
}

// A cell whose text gained or lost its first formula changes the table's
// formula flag; a table with formulas is recomputed after every cell edit.
void VXTarsinDocumentModel::updateFormulasAfterCellEdit(const VXDocumentTextRange* range)
{
    pf::Ref<pf::Object> found = tableRowGroupAtLocation(range);
    auto* rowGroup = pf::as<VXNewTableRowGroup>(found.get());
    if (!rowGroup)
        return;
    // The flags must be refreshed before the early return is decided: a first formula typed into a
    // plain table shows up only here, as the definition does not know of it yet.
    const bool flagsChanged = rowGroup->cellAtIndex(range->cellIndex())->updateFlags();
    VXNewTableDefinition* definition = rowGroup->tableDefinition();
    if (!flagsChanged && !definition->containsFormulas())
        return;
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(range->documentPart());
    // The edited cell may lie in a later row group, while both the scan and the evaluation need
    // every group, so the table's first offset is found first.
    const pf::Range table = getTableRangeAtOffset(text.get(), range->tableOffset());
    const VXTableRowGroupArray rowGroups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text.get(), table.location);
    // The whole table is scanned again because one cell losing its formula says nothing about the
    // others.
    if (flagsChanged)
        definition->setContainsFormulas(VXNewTableRowGroup::scanForFormulas(rowGroups));
    // Asked again after the update above, so a table that has just lost its last formula is not
    // evaluated.
    if (definition->containsFormulas())
        VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(rowGroups, false);
}

void VXTarsinDocumentModel::replaceTableRowsInRangeWithTableRows(const VXDocumentTextRange* range,
                                                                 const std::vector<pf::Ref<VXNewTableRowGroup>>& rowGroups)
{
    if (!range || rowGroups.empty())
        throw std::invalid_argument("replaceTableRowsInRange:withTableRows: no range or no row groups");
    // Here a temporary adaptor is accepted, so rows can be replaced in a header or footer that is
    // not open for editing.
    pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(range->documentPart(), true);
    if (!wrapper)
        raiseTextAccessInconsistency(QStringLiteral("no active text wrapper for document part %1")
                                         .arg(textAccessPartDescription(range->documentPart())));
    pf::MutableAttributedString* target = wrapper->skankyGetMutableAttributedString();
    const pf::Range fine = range->fineRange();
    // Only whole row-group placeholders are replaced; anything else would
    // leave cells without their table. The groups replaced are kept for
    // the undo as they are met.
    bool onRowGroups = fine.length > 0 && fine.location + fine.length < target->length();
    std::vector<pf::Ref<VXNewTableRowGroup>> oldRowGroups;
    if (onRowGroups)
        oldRowGroups.reserve(size_t(fine.length));
    for (uint64_t offset = fine.location; onRowGroups && offset < fine.location + fine.length; ++offset) {
        // The first offset without a row group ends the loop and leads to the exception, before
        // anything has been changed.
        auto* group = pf::as<VXNewTableRowGroup>(target->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
        onRowGroups = group;
        oldRowGroups.emplace_back(group);
    }
    if (!onRowGroups)
        throw std::out_of_range(QStringLiteral("replaceTableRowsInRange:withTableRows: %1 is not a run of table rows")
                                    .arg(range->description())
                                    .toStdString());

    // Must run before the replacement: selections, and note anchors looked up in the main text,
    // are still expressed in the old offsets that the replaced range uses.
    ensureSelectionForTableRowsReplaceInRangeWithTableRows(range, rowGroups);
    pf::Ref<VXDocumentTextRange> damage = damageRangeForChangedRange(range);
    // Results are computed before the rows enter the text, so they are in place when layout and
    // clients are told.
    if (rowGroups.front()->tableDefinition()->containsFormulas())
        VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(rowGroups, false);

    // The new placeholders take the attributes of the first replaced character, which is why they
    // are built while the old rows are still there.
    pf::Ref<pf::AttributedString> placeholders = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
        rowGroups, target->attributesAtIndex(fine.location, nullptr));
    pf::Ref<VXDocumentTextRange> inverseRange = range->documentTextRangeBySettingFineRange(
        pf::makeRange(fine.location, placeholders->length()));
    // The captured references keep the old row groups alive after they leave the text.
    undoManager_->willChange()->registerUndoWithTarget(this, [this, inverseRange, oldRowGroups] {
        replaceTableRowsInRangeWithTableRows(inverseRange.get(), oldRowGroups);
    });
    target->replaceCharactersInRangeWithAttributedString(fine, placeholders.get());

    const int64_t lengthChange = static_cast<int64_t>(placeholders->length()) - static_cast<int64_t>(fine.length);
    mainTextWrapper()->invalidateStatisticsCache();
    // Applied on the wrapper at hand, because applyDamageInRangeDelta would ask for one without
    // allowing a temporary adaptor and would find none for a closed header or footer.
    wrapper->applyRawDamageDelta(damage->fineRange(), lengthChange);
    pf::Ref<VXDocumentTextRange> changed = pf::dynamicCast<VXDocumentTextRange>(range->copy());
    notifyDocumentEditorClientsOnChangeInRangeDelta(changed.get(), lengthChange);
}

// A pane whose selection lies in a cell the new rows no longer have is moved
// to the table's start; a selection in a note inside such a cell goes with
// the note's anchor.
void VXTarsinDocumentModel::ensureSelectionForTableRowsReplaceInRangeWithTableRows(
    const VXDocumentTextRange* range, const std::vector<pf::Ref<VXNewTableRowGroup>>& rowGroups)
{
    // Without an owner there are no selections to correct.
    if (!owner_)
        return;
    const pf::Range replaced = range->fineRange();
    pf::Ref<VXDocumentTextRange> replacedRange = pf::dynamicCast<VXDocumentTextRange>(range->copy());
    // Returns the corrected selection, or null if the given one needs no change. Everything it
    // uses is captured by value.
    auto ensureValid = [replaced, replacedRange, rowGroups](const VXDocumentTextRange* selection)
        -> pf::Ref<VXDocumentTextRange> {
        if (!selection->documentPart()->isEqualToDocumentPart(replacedRange->documentPart()) ||
            !selection->isTableLocation())
            return nullptr;
        const uint64_t tableOffset = selection->tableOffset();
        // The replaced rows form a half-open range: with (10,3), table offsets 10 to 12 are
        // affected and 13 is not.
        if (tableOffset < replaced.location || tableOffset >= replaced.location + replaced.length)
            return nullptr;
        // Each row group stands on one character, so the distance from the start is the index of
        // its successor. A selection at table offset 11 in a range starting at 10 is checked
        // against new group 1; if just one group comes in, it has no successor and is moved.
        const uint64_t groupIndex = tableOffset - replaced.location;
        if (groupIndex < rowGroups.size() && selection->cellIndex() < rowGroups[groupIndex]->cellCount()) {
            // A selection of cells, as opposed to text within one, stays as long as its first cell
            // still exists.
            if (!selection->inTableCell())
                return nullptr;
            VXNewTableCell* cell = rowGroups[groupIndex]->cellAtIndex(selection->cellIndex());
            const pf::Range inCell = selection->fineRange();
            // The selection must end before the cell's last character. With 5 characters in the
            // new cell, (2,2) ends at 4 and stays, while (2,3) is moved.
            if (inCell.location + inCell.length < cell->contents()->length())
                return nullptr;
        }
        return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(replacedRange->documentPartRef(),
                                                                               pf::makeRange(replaced.location, 0));
    };
    const pf::AttributedString* mainText = mainTextString();
    owner_->transformSelectionForDocumentModel(
        [ensureValid, mainText](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            if (!selection)
                return nullptr;
            pf::Ref<VXDocumentTextRange> moved = ensureValid(selection);
            // A selection in a note never matches a table location in the main column directly, so
            // it is judged by its anchor instead.
            if (moved || selection->documentPart()->type() != kDP_Note)
                return moved;
            const VXTextLocation anchor =
                findNoteTextLocationWithDocumentPart(mainText, selection->documentPart());
            if (VXTextLocationNotFound(anchor))
                return nullptr;
            // The anchor is rewritten as a main-column range so that the same test applies. If the
            // replaced rows are in another part, the part comparison fails and the note's
            // selection is left alone.
            pf::Ref<VXDocumentTextRange> anchorRange =
                VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(), anchor);
            return ensureValid(anchorRange.get());
        },
        this);
}

// ---- validation ----

pf::Ref<pf::AttributedString> VXTarsinDocumentModel::textOfPartForValidation(const VXDocumentPart* part)
{
    return stringForDocumentPart(part);
}

bool VXTarsinDocumentModel::validateLocation(const VXDocumentTextRange* range)
{
    if (!range)
        return false;
    // Lookups may throw for a location that does not fit, for instance stringForDocumentPart for a
    // note-symbol part. The caller only wants a yes or no, so any exception counts as invalid.
    try {
        const VXDocumentPart* part = range->documentPart();
        // Handled before the text lookup, which throws for floating parts. The start of the page
        // range is checked against the main text before the element is searched for.
        if (part->type() == kDP_FloatingElement)
            return part->pageRangeStart() < mainTextString()->length() &&
                   floatingElementAtDocumentTextRange(mainTextString(), range) != nullptr;

        pf::Ref<pf::AttributedString> text = textOfPartForValidation(part);
        if (!text || range->rootOffset() >= text->length())
            return false;

        if (range->inlineType() == kILT_Table && !range->inTableCell()) {
            // Selected cells are counted through the whole table, from the
            // first cell of its first row group.
            uint64_t cells = 0;
            for (const auto& group : VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text.get(), range->tableOffset()))
                cells += group->cellCount();
            // With row groups of 3 and 3 cells, index 4 with length 2 reaches 6 and is valid;
            // length 3 is not. Index 6 is refused even with length 0, because a cell must exist
            // there.
            return range->cellIndex() < cells && range->cellIndex() + range->length() <= cells;
        }
        if (range->inTableCell()) {
            auto* rowGroup = pf::as<VXTableRowGroupInterface>(
                text->attributeAtIndex(kInlineTableRowGroupKey, range->tableOffset(), nullptr));
            if (!rowGroup || range->cellIndex() >= rowGroup->cellCount())
                return false;
            VXTableCellInterface* cell = rowGroup->cellAtIndex(range->cellIndex());
            if (!cell || !cell->contents())
                return false;
            // From here on the fine range is measured against the cell's contents, so the final
            // check applies to the innermost text.
            text = pf::Ref<pf::AttributedString>(cell->contents());
        } else if (range->inlineType() == kILT_TableObject) {
            // The table as an object is valid once a row group stands at its offset; there is no
            // inner text to measure.
            if (text->attributeAtIndex(kInlineTableRowGroupKey, range->tableOffset(), nullptr))
                return true;
        } else if (range->inlineType() != kILT_None) {
            const uint64_t placeholder = range->inlineOffset();
            if (placeholder >= text->length())
                return false;
            // Built with inner offset 0, so this asks only whether the object exists; the offsets
            // inside it are left to the final check.
            const VXTextLocation inlineLocation =
                range->inlineType() == kILT_Annotation
                    ? VXTextLocationMakeByMakingAnnotation(range->annotationID(), 0, VXTextLocationMakePlain(placeholder))
                    : VXTextLocationMakeByMakingInline(range->inlineType(), 0, VXTextLocationMakePlain(placeholder));
            if (!inlineAtTextLocation(text.get(), inlineLocation))
                return false;
            text = attributedStringAtTextLocation(text.get(), inlineLocation);
            if (!text)
                return false;
        }
        const pf::Range fine = range->fineRange();
        // The end must lie before the text's last character. In a text of length 5, (4,0) is valid
        // and (4,1) is not, so a selection cannot take in the end-of-text character.
        return fine.location + fine.length < text->length();
    } catch (...) {
        return false;
    }
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::validateSelectionRangeForSaving(const VXDocumentTextRange* range)
{
    if (!range)
        return VXDocumentTextRange::zeroRange();
    const VXDocumentPartType type = range->documentPart()->type();
    // Selections in headers, footers and floating elements are not kept; they fall back to the
    // zero range.
    if (type != kDP_MainColumn && type != kDP_Note)
        return VXDocumentTextRange::zeroRange();
    pf::Ref<VXDocumentTextRange> saved = pf::dynamicCast<VXDocumentTextRange>(range->copy());
    // A selection inside an inline object, such as a text box or comment, is reduced to the place
    // of that object in the surrounding text. Table locations keep their cell.
    if (saved->inlineType() != kILT_None && !saved->isTableLocation())
        saved = saved->locationBySteppingOutOfInline();
    // Checked after stepping out, so it is the range actually saved that has to be valid.
    return validateLocation(saved.get()) ? saved : VXDocumentTextRange::zeroRange();
}

// ---- queries ----

pf::Ref<pf::Array> VXTarsinDocumentModel::ghostInlineLocationsForDocumentTextRange(const VXDocumentTextRange* range)
{
    if (!range)
        return nullptr;
    const pf::MutableAttributedString* text = mainTextString();
    const VXStory* story = textModel_->story();
    // Story points expanded inline are ordinary visible content and are not reported. With no
    // story at all they count as ghosts.
    const bool storyPointsAreGhosts = !story || !story->expandStoryPointsInline();
    const pf::Range fine = range->fineRange();
    // Clamped so that a range reaching past the text is read only as far as characters exist.
    const uint64_t end = std::min<uint64_t>(fine.location + fine.length, text->length());
    const VXTextView view(*text);
    auto found = pf::MutableArray::create();
    for (uint64_t offset = fine.location; offset < end; ++offset) {
        const char16_t c = view.at(offset);
        VXInlineLocationType type = kILT_None;
        if (c == VXIndexMarkCharacter)
            type = kILT_IndexMark;
        else if (c == VXStoryPointCharacter && storyPointsAreGhosts)
            type = kILT_StoryPoint;
        if (type == kILT_None)
            continue;
        const VXTextLocation location = VXTextLocationMakeByMakingInline(type, 0, VXTextLocationMakePlain(offset));
        pf::Object* object = inlineAtTextLocation(text, location);
        // A marker character with no object behind it is passed over.
        if (!object)
            continue;
        // The location recorded is the first of a run: placeholders at 7, 8 and 9 for one story
        // point yield just offset 7. The loop below compares the objects as well as the
        // characters, so two story points side by side still give two locations.
        found->addObject(VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(range->documentPartRef(), location));
        // A story point shown as a marker still stands on a run of
        // placeholders: one location for the whole run.
        while (offset + 1 < end && view.at(offset + 1) == c &&
               inlineAtTextLocation(text, VXTextLocationMakeByMakingInline(type, 0, VXTextLocationMakePlain(offset + 1))) == object)
            ++offset;
    }
    // Null, not an empty array, tells the caller that nothing was found.
    return found->count() ? pf::Ref<pf::Array>(found) : nullptr;
}
