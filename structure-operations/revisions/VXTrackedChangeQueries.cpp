/*
 * Answers questions about tracked changes without altering the text. The search for changes walks
 * a text run by run, calls itself for the texts nested in a run and stops at the first find. The
 * exit of a selection first picks the text that the range's document part stands for, then tests
 * the range against the tracked runs around it from the outside in. A range that had to move is
 * finally turned back into a location of the document.
 */
#include "structure-operations/revisions/VXTrackedChangeQueries.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocationAccess.h"

#include <algorithm>

namespace {

// Null counts as a text without changes. Both flags are false, so header and footer overrides and
// floating text boxes are looked for in the outermost text alone, while the recursion follows
// inline nesting to any depth.
bool nestedTextHasChanges(const pf::AttributedString* text)
{
    return text && containsTrackedChangesDigInFloatingTextBoxes(text, false, false);
}

bool runHoldsTrackChange(const pf::Dictionary* attributes)
{
    // The presence of a key is enough; the record stored under it is not read.
    for (const QString& key : allTrackChangesAttributes())
        if (attributes->objectForKey(key))
            return true;
    return false;
}

// The first kind of object found on the run gives the answer, so the order of the tests matters
// when a run carries more than one of these keys.
bool runNestsTrackChange(const pf::Dictionary* attributes)
{
    if (auto* rowGroup = pf::as<VXNewTableRowGroup>(attributes->objectForKey(kInlineTableRowGroupKey))) {
        for (uint64_t i = 0; i < rowGroup->cellCount(); ++i) {
            auto* cell = rowGroup->cellAtIndex(i);
            if (cell && nestedTextHasChanges(cell->contents()))
                return true;
        }
        return false;
    }
    if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)))
        return nestedTextHasChanges(note->text());
    // The title comes back as an owning reference. The temporary lives until the whole return
    // expression is done, which keeps the raw pointer valid during the search.
    if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)))
        return nestedTextHasChanges(autotitle->attributedTitle().get());
    if (auto* citation = pf::as<VXExternalCitation>(attributes->objectForKey(kInlineExternalCitationKey)))
        return nestedTextHasChanges(citation->tempCitation()) || nestedTextHasChanges(citation->finalCitation());
    if (auto* hyperlink = pf::as<VXHyperlink>(attributes->objectForKey(kHyperlinkKey)))
        return nestedTextHasChanges(hyperlink->displayText());
    if (auto* box = pf::as<VXTextBox>(attributes->objectForKey(kInlineElementObjectKey)))
        return nestedTextHasChanges(box->text());
    return false;
}

// Calls the block with the attributes at the start of every page range until
// it answers true.
bool anyPageRangeStart(const pf::AttributedString* s, const std::function<bool(const pf::Dictionary*)>& block)
{
    uint64_t start = 0;
    while (start < s->length()) {
        if (block(s->attributesAtIndex(start, nullptr)))
            return true;
        // The lower bound of start + 1 guarantees progress, so the loop ends even if the page
        // range end found is not past start.
        start = std::max(findPageRangeEnd(VXTextView(*s), start), start + 1);
    }
    return false;
}

} // namespace

bool containsTrackedChangesDigInFloatingTextBoxes(const pf::AttributedString* s, bool digInHooters,
                                                  bool digInFloatingTextBoxes)
{
    if (!s)
        return false;
    uint64_t offset = 0;
    while (offset < s->length()) {
        pf::Range run;
        const pf::Dictionary* attributes = s->attributesAtIndex(offset, &run);
        if (runHoldsTrackChange(attributes) || runNestsTrackChange(attributes))
            return true;
        offset = std::max(run.location + run.length, offset + 1);
    }
    // Overrides and floating elements are read at the first character of each page range only, and
    // only after the run walk has found nothing.
    if (digInHooters && anyPageRangeStart(s, [](const pf::Dictionary* attributes) {
            for (const QString& key : allHooterTextOverrideKeys())
                if (nestedTextHasChanges(pf::as<pf::AttributedString>(attributes->objectForKey(key))))
                    return true;
            return false;
        }))
        return true;
    if (digInFloatingTextBoxes && anyPageRangeStart(s, [](const pf::Dictionary* attributes) {
            auto* container = pf::as<VXFloatingElementsContainer>(attributes->objectForKey(kFloatingElementsKey));
            if (!container)
                return false;
            for (const auto& element : container->allTextBoxes())
                if (auto* box = pf::as<VXTextBox>(element->graphicObject()); box && nestedTextHasChanges(box->text()))
                    return true;
            return false;
        }))
        return true;
    return false;
}

uint64_t getInsertOffsetForReplaceInRange(const pf::AttributedString* s, pf::Range range)
{
    const uint64_t end = range.location + range.length;
    // At or past the end there is no character whose attribute could be read, so the range's own
    // start is the answer.
    if (range.location >= s->length())
        return std::min<uint64_t>(range.location, end);
    pf::Range deletion;
    // The lookup is limited to start at the range's start, so the stretch cannot reach back before
    // it. With a deletion over offsets 2 to 4, the range {2, 6} gives min(8, 5) = 5, the range {2,
    // 2} gives min(4, 5) = 4, and {0, 8}, whose first character has no deletion, gives 2.
    s->attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, range.location, &deletion,
                                                    pf::makeRange(range.location, s->length() - range.location));
    return std::min(end, deletion.location + deletion.length);
}

namespace {

// The range quantized to the key's stretches and then to whole inline
// objects.
pf::Range trackedRunExitQuantized(const pf::AttributedString* s, pf::Range range, const QString& key)
{
    return quantizeRange(s, quantizeRangeToBounderiesOfKey(s, range, key));
}

// Tests the containers before the text itself, because a table or inline object that lies in a
// tracked run disappears with everything inside it. The answer is either the given range unchanged
// or a range of length 0, and the callers tell the two apart by comparing.
VXTextLocationRange trackedRunExitRange(const pf::AttributedString* root, VXTextLocationRange range, const QString& key)
{
    const VXTextLocation start = range.location;
    if (VXTextLocationInTableCell(start)) {
        const uint64_t tableOffset = VXTextLocationGetTableOffset(start);
        if (tableOffset < root->length() && root->attributeAtIndex(key, tableOffset, nullptr)) {
            const pf::Range whole = trackedRunExitQuantized(root, pf::makeRange(tableOffset, 1), key);
            // The exit leaves the cell: the result is a plain location in the root text, at the
            // start of the run that holds the table.
            return VXTextLocationRangeMake(VXTextLocationMakePlain(whole.location), 0);
        }
    }
    if (VXTextLocationIsInlineLocation(start)) {
        const pf::AttributedString* outer = attributedStringEnclosingTextLocation(root, start);
        const uint64_t inlineOffset = VXTextLocationInlineOffset(start);
        if (outer && inlineOffset < outer->length() && outer->attributeAtIndex(key, inlineOffset, nullptr)) {
            // The same for an inline object. The new offset is set on the location of the object,
            // not on the location inside it, so the result lies in the enclosing text.
            const pf::Range whole = trackedRunExitQuantized(outer, pf::makeRange(inlineOffset, 1), key);
            return VXTextLocationRangeMake(
                VXTextLocationMakeByChangingFineOffset(whole.location, VXTextLocationInlineLoation(start)), 0);
        }
    }
    auto text = attributedStringAtTextLocation(root, start);
    if (!text)
        return range;
    const pf::Range fine = VXTextLocationRangeGetRange(range);
    // An offset equal to the length is let through, since a caret may stand at the end of the
    // text.
    if (fine.location > text->length())
        return range;
    const pf::Range quantized = trackedRunExitQuantized(text.get(), fine, key);
    // An unchanged range is ambiguous: it lies outside the runs or covers one exactly. The
    // attribute at its start decides. With a run over offsets 4 to 8, the range {4, 5} stays the
    // same, carries the key and becomes {4, 0}; {6, 1} grows to {4, 5} and becomes {4, 0} below.
    if (quantized.location == fine.location && quantized.length == fine.length) {
        if (fine.location < text->length() && text->attributeAtIndex(key, fine.location, nullptr))
            return VXTextLocationRangeMake(start, 0);
        return range;
    }
    return VXTextLocationRangeMake(VXTextLocationMakeByChangingFineOffset(quantized.location, start), 0);
}

} // namespace

pf::Ref<VXDocumentTextRange> convertLocationByExitingInsertions(const pf::AttributedString* s,
                                                                VXDocumentTextRange* range, bool exitInsertions)
{
    const QString& key = exitInsertions ? kCharacterInsertionKey : kCharacterDeletionKey;
    // Whenever nothing has to move, the caller gets this same object back, not an equal copy.
    pf::Ref<VXDocumentTextRange> given(range);
    VXDocumentPart* part = range->documentPart();
    // A range without a document part is handled like one in the main text.
    const VXDocumentPartType type = part ? part->type() : VXDocumentPartType(1);
    const pf::AttributedString* text = s;
    VXTextLocationRange location = range->range();
    bool floating = false;
    if (type == 4) {
        const VXTextLocation noteLocation = findNoteTextLocationWithDocumentPart(s, part);
        if (VXTextLocationNotFound(noteLocation) || VXTextLocationRootOffset(noteLocation) >= s->length())
            return given;
        // The note's one-character reference in the main text is tested first. It has length 1 and
        // an exit has length 0, so a difference means that the reference lies in a tracked run and
        // the selection must leave the note for the main column.
        const VXTextLocationRange placeholder = VXTextLocationRangeMake(noteLocation, 1);
        const VXTextLocationRange exited = trackedRunExitRange(s, placeholder, key);
        if (!VXTextLocationRangesEqual(exited, placeholder))
            return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(), exited);
        auto* note = pf::as<VXNote>(noteAtTextLocation(s, noteLocation));
        if (!note || !note->text())
            return given;
        text = note->text();
    } else if (type == 6) {
        if (range->inlineType() != kILT_TextBox)
            return given;
        // The page range start is checked against the length before the attribute is read there; a
        // box that cannot be found leaves the range as given.
        auto* container = pf::as<VXFloatingElementsContainer>(
            part->pageRangeStart() < s->length()
                ? s->attributeAtIndex(kFloatingElementsKey, part->pageRangeStart(), nullptr)
                : nullptr);
        VXFloatingElement* element = container ? container->floatingElementWithIdentification(part->uniqueID()) : nullptr;
        auto* box = element ? pf::as<VXTextBox>(element->graphicObject()) : nullptr;
        if (!box || !box->text())
            return given;
        text = box->text();
        // The box's text is searched as a root text of its own, so the range is reduced to its
        // plain offsets here and made inline again after the exit.
        location = VXTextLocationRangeMakeFromNSRange(range->fineRange());
        floating = true;
    } else if (type != 1) {
        // Other part types answer the zero range, not the given one.
        return VXDocumentTextRange::zeroRange();
    }
    VXTextLocationRange exited = trackedRunExitRange(text, location, key);
    // A caret already at the start of a run exits to itself and also ends here.
    if (VXTextLocationRangesEqual(exited, location))
        return given;
    if (floating)
        exited = VXTextLocationRangeMake(
            VXTextLocationMakeByMakingInline(kILT_TextBox, VXTextLocationGetFineOffset(exited.location),
                                             VXTextLocationMakePlain(0)),
            exited.length);
    return range->documentTextRangeBySettingRange(exited);
}
