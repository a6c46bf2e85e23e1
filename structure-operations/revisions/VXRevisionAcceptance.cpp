/*
 * Settles tracked changes in one forward walk over a text and repeats that walk inside the nested
 * texts it enters. At an offset it settles one insertion or deletion record, or failing that one
 * attribute change; only when neither is left does it look for a nested object or move on. Edits
 * go through a copy-on-write holder, so the current text has to be fetched again after every step.
 * A walk only reads its settings, and a nested walk gets an adjusted copy with a base place of its
 * own.
 */
#include "structure-operations/revisions/VXRevisionAcceptance.h"

#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structure-operations/revisions/VXNestedTextRewriting.h"
#include "structure-operations/revisions/VXRevisionRunOperations.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

// Settings of one walk. The base is held by reference count, while client, style set and
// configuration are plain pointers that must outlive the walk.
struct RevisionAcceptance {
    bool accept;
    // Break characters handed to the run helpers. The caller's value holds for the outermost text
    // only; acceptOrRejectNestedText sets its own for nested ones.
    uint16_t mask;
    pf::Ref<VXDocumentTextRange> base;
    VXElementLengthChangeNotificationClient* client;
    const VXStyleSet* styleSet;
    const VXAutotitleConfiguration* configuration;
    bool digInAutotitles;
    bool digInHooters;
    bool digInFloatingTextBoxes;
    bool digInInlines;

    // The fine range counts in the text being walked, and the base supplies the rest of the place.
    // Removing 5 characters at offset 10 is told as range {10, 5} with delta -5. Without a client
    // or a base, or with delta 0, nothing is told.
    void tell(pf::Range fine, int64_t delta) const
    {
        if (!client || !base || delta == 0)
            return;
        client->elementLengthChangedAtTextLocationRangeDelta(base->documentTextRangeBySettingFineRange(fine).get(), delta);
    }
};

pf::Ref<pf::AttributedString> acceptOrRejectText(const pf::AttributedString* s, const RevisionAcceptance& how);

// The base range of a nested text, or none when the outer walk has none.
pf::Ref<VXDocumentTextRange> nestedBaseRange(const RevisionAcceptance& outer, const VXNestedTextPlace& place)
{
    const VXDocumentTextRange* base = outer.base.get();
    // Starts from the base location and swaps in the holder's offset, so an inline object inside a
    // table cell keeps its cell. The length is 0 because tell sets the fine range for each change.
    auto inlineAt = [&](VXInlineLocationType type) -> pf::Ref<VXDocumentTextRange> {
        if (!base)
            return nullptr;
        const VXTextLocation atHolder = VXTextLocationMakeByChangingFineOffset(place.offset, base->range().location);
        return base->documentTextRangeBySettingRange(
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(type, 0, atHolder), 0));
    };
    switch (place.kind) {
    case VXNestedTextKind::TableCell:
        if (!base)
            return nullptr;
        return base->documentTextRangeBySettingRange(
            VXTextLocationRangeMake(VXTextLocationMakeTableCell(place.offset, place.cellIndex, 0), 0));
    // A note is addressed through a document part of its own, so it gets a base even when the
    // outer walk has none; plain location 0 then stands in for the outer start.
    case VXNestedTextKind::Note: {
        const VXTextLocation start = base ? base->range().location : VXTextLocationMakePlain(0);
        auto part = VXDocumentPart::documentPartWithNotePointer(
            VXNotePointerMake(place.noteRuntimeID, VXTextLocationMakeByChangingFineOffset(place.offset, start)));
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            part, VXTextLocationRangeMake(VXTextLocationMakePlain(0), 1));
    }
    case VXNestedTextKind::AutotitleTitle:
        if (!base)
            return nullptr;
        return base->documentTextRangeBySettingRange(
            VXTextLocationRangeMake(VXTextLocationMakeAutotitle(place.offset, 0), 0));
    // Both texts of a citation map to the same location, which is why acceptOrRejectNestedText
    // lets only the shown one report.
    case VXNestedTextKind::CitationTemporaryText:
    case VXNestedTextKind::CitationFinalText:
        return inlineAt(kILT_Citation);
    case VXNestedTextKind::HyperlinkText:
        return inlineAt(kILT_Hyperlink);
    case VXNestedTextKind::InlineTextBox:
        return inlineAt(kILT_TextBox);
    case VXNestedTextKind::HooterOverride:
        return nullptr;
    case VXNestedTextKind::FloatingTextBox:
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(place.offset,
                                                                                             place.floatingElementID),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TextBox, 0, VXTextLocationMakePlain(0)), 0));
    }
    return nullptr;
}

pf::Ref<pf::AttributedString> acceptOrRejectNestedText(const RevisionAcceptance& outer,
                                                       const pf::AttributedString* nested,
                                                       const VXNestedTextPlace& place)
{
    RevisionAcceptance inner = outer;
    inner.base = nestedBaseRange(outer, place);
    // Autotitles, header and footer overrides and floating text boxes are entered from the
    // outermost text only. Inline objects are entered again inside cells and notes, but not inside
    // titles, links, citations or text boxes.
    inner.digInAutotitles = inner.digInHooters = inner.digInFloatingTextBoxes = false;
    inner.digInInlines = place.kind == VXNestedTextKind::TableCell || place.kind == VXNestedTextKind::Note;
    const bool textHolder = place.kind == VXNestedTextKind::TableCell || place.kind == VXNestedTextKind::Note ||
                            place.kind == VXNestedTextKind::InlineTextBox ||
                            place.kind == VXNestedTextKind::FloatingTextBox;
    inner.mask = textHolder ? 1 : 0;
    // A null base alone would not keep this branch silent, since a note inside it would be given a
    // base again; without a client nothing below can report.
    if (place.kind == VXNestedTextKind::HooterOverride)
        inner.client = nullptr;
    // The text that is not shown is settled as well, but its length changes are not told.
    if (place.kind == VXNestedTextKind::CitationTemporaryText || place.kind == VXNestedTextKind::CitationFinalText)
        inner.client = place.shown ? outer.client : nullptr;
    return acceptOrRejectText(nested, inner);
}

// Rule for a run with an insertion or deletion record; false when it has
// none.
bool settleInsertionDeletion(VXCopyOnWriteText& text, uint64_t offset, const pf::Dictionary* attributes,
                             const RevisionAcceptance& how)
{
    // Insertion is looked up first. Characters with both marks are settled in two rounds: on
    // accept the insertion mark goes first, and the next round at the same offset removes the text
    // for its deletion mark.
    const QString* key = attributes->objectForKey(kCharacterInsertionKey)   ? &kCharacterInsertionKey
                         : attributes->objectForKey(kCharacterDeletionKey) ? &kCharacterDeletionKey
                                                                           : nullptr;
    if (!key)
        return false;
    auto* record = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(*key));
    // Text stays for an accepted insertion (true == true) and a rejected deletion (false ==
    // false); in the two mixed cases it goes.
    const bool stays = (*key == kCharacterInsertionKey) == how.accept;
    pf::MutableAttributedString* s = text.writable();
    if (!stays) {
        const pf::Range removed = removeInsertionDeletionRunAtOffset(s, offset, *key, how.mask, s->length());
        how.tell(removed, -int64_t(removed.length));
        // When nothing was removed, the mark has to come off by hand. The walk stays at this
        // offset after a settled record and would otherwise find the same key forever.
        if (removed.length == 0)
            s->removeAttributeRange(*key, pf::makeRange(offset, 1));
        return true;
    }
    // A hidden record keeps its content packed, so bringing the text back changes the length and
    // the client must hear of it. A value of another type gives a null record and is handled as
    // visible text.
    if (record && record->isHidden()) {
        uint64_t packed = 0;
        const int64_t delta = unpackAndUnmarkInsertionDeletionAtOffset(s, offset, *key, how.mask, &packed);
        how.tell(pf::makeRange(offset, packed), delta);
        // A record that could not be unpacked still loses its mark.
        if (offset < s->length())
            s->removeAttributeRange(*key, pf::makeRange(offset, 1));
        return true;
    }
    // Visible text only loses its mark over the whole run from here on. The length stays the same,
    // so there is nothing to tell.
    pf::Range run;
    s->attributeAtIndexLongestEffectiveRangeInRange(*key, offset, &run, pf::makeRange(offset, s->length() - offset));
    s->removeAttributeRange(*key, run);
    return true;
}

// Settles at most one record per call, the outermost first; the walk calls again at the same
// offset until no key is left.
bool settleAttributesChange(VXCopyOnWriteText& text, uint64_t offset, const pf::Dictionary* attributes,
                            const RevisionAcceptance& how)
{
    for (const QString& key : attributeChangeKeysOuterFirst()) {
        auto* record = pf::as<VXAttributesChange>(attributes->objectForKey(key));
        if (!record)
            continue;
        // Keeps the record alive while the text that carries it is being edited.
        pf::Ref<VXAttributesChange> held(record);
        pf::MutableAttributedString* s = text.writable();
        pf::Range run;
        s->attributeAtIndexLongestEffectiveRangeInRange(key, offset, &run, pf::makeRange(offset, s->length() - offset));
        // On accept the new attributes are already in the text, so dropping the record is enough.
        // On reject the walk relies on the helper to take the record off too, because it comes
        // back to this offset.
        if (how.accept)
            s->removeAttributeRange(key, run);
        else
            restoreAttributesOfChangeInRange(s, run, key, held.get(), how.styleSet, s, 0);
        return true;
    }
    return false;
}

pf::Ref<pf::AttributedString> acceptOrRejectText(const pf::AttributedString* s, const RevisionAcceptance& how)
{
    VXCopyOnWriteText text(s);
    const VXNestedTextProcessor nested = [&how](const pf::AttributedString* inner, const VXNestedTextPlace& place) {
        return acceptOrRejectNestedText(how, inner, place);
    };
    VXNestedTextDigging digging;
    digging.wholeTables = true;
    digging.digInAutotitles = how.digInAutotitles;
    digging.configuration = how.configuration;
    digging.digInInlines = how.digInInlines;
    digging.digInHooters = how.digInHooters;
    digging.digInFloatingTextBoxes = how.digInFloatingTextBoxes;
    uint64_t offset = 0;
    while (offset < text.current()->length()) {
        const pf::AttributedString* current = text.current();
        pf::Range run;
        // Held by reference count because the settling calls edit the text while they still read
        // this dictionary.
        pf::Ref<pf::Dictionary> attributes(current->attributesAtIndexLongestEffectiveRangeInRange(
            offset, &run, pf::makeRange(offset, current->length() - offset)));
        // After a record is settled the walk stays put: the same characters
        // may carry further records.
        if (settleInsertionDeletion(text, offset, attributes.get(), how) ||
            settleAttributesChange(text, offset, attributes.get(), how))
            continue;
        // Reached only when no record is left here, so nested objects in text that is about to be
        // removed are not walked in vain. NotFound means there was no object to enter, and the
        // whole run can be skipped.
        const uint64_t after = rewriteNestedObjectAtOffset(text, offset, attributes.get(), digging, nested);
        offset = after == pf::NotFound ? run.location + run.length : after;
    }
    // Runs last, when the offsets of the main text no longer shift.
    rewriteNestedPageTexts(text, digging, nested);
    return text.result();
}

} // namespace

pf::Ref<pf::AttributedString>
attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
    const VXRevisionSettling& settling)
{
    const pf::AttributedString* s = settling.text;
    bool accept = settling.accept;
    uint16_t possibleBreakCharacters = settling.possibleBreakCharacters;
    const VXDocumentTextRange* baseRange = settling.baseRange;
    VXElementLengthChangeNotificationClient* client = settling.client;
    const VXStyleSet* styleSet = settling.styleSet;
    const VXAutotitleConfiguration* configuration = settling.configuration;
    bool digInAutotitles = settling.digInAutotitles;
    bool digInHooters = settling.digInHooters;
    bool digInFloatingTextBoxes = settling.digInFloatingTextBoxes;
    bool digInInlines = settling.digInInlines;
    if (!s)
        return nullptr;
    // Filled by position, so the order must match the fields of the struct; the four flags at the
    // end could be swapped without a compile error. The const_cast is there for the counted
    // reference, and the range itself is only read.
    const RevisionAcceptance how{accept,
                                 possibleBreakCharacters,
                                 pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(baseRange)),
                                 client,
                                 styleSet,
                                 configuration,
                                 digInAutotitles,
                                 digInHooters,
                                 digInFloatingTextBoxes,
                                 digInInlines};
    return acceptOrRejectText(s, how);
}
