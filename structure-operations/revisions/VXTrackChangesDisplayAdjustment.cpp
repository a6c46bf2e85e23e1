/*
 * Brings the insertions and deletions of a text, and of the texts nested in it, into the packed or
 * shown form that the display mode asks for. One walk goes from left to right: a run in the wrong
 * form is toggled and its change of length told to the client, and elsewhere the nested object at
 * the offset is rewritten. That rewriting calls back into the same walk with a context made for
 * the inner text. Offsets refer to the text as already adjusted, and page texts follow once the
 * walk is over.
 */
#include "structure-operations/revisions/VXTrackChangesDisplayAdjustment.h"

#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structure-operations/revisions/VXNestedTextRewriting.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

// The context of one text's walk, which stays unchanged during it. `part` and `base` serve to name
// places to the client and to derive the contexts of nested texts, while `mask` goes to the
// packing handler.
struct DisplayModeAdjustment {
    const VXTrackChangesDisplayMode* mode;
    VXElementLengthChangeNotificationClient* client;
    VXTextLocation base;
    uint16_t mask;
    pf::Ref<VXDocumentPart> part;
    const VXAutotitleConfiguration* configuration;
    bool digInAutotitles;
    bool digInHooters;
    bool digInFloatingTextBoxes;
};

// Declared ahead because this function and adjustNestedText call each other, once per level of
// nesting.
pf::Ref<pf::AttributedString> adjustTextToDisplayMode(const pf::AttributedString* s, const DisplayModeAdjustment& how);

// What a nested text is adjusted with: its own base, mask, part and client,
// and never digging further than notes, cells and inlines.
pf::Ref<pf::AttributedString> adjustNestedText(const DisplayModeAdjustment& outer, const pf::AttributedString* nested,
                                               const VXNestedTextPlace& place)
{
    DisplayModeAdjustment inner{outer.mode, outer.client, VXTextLocationMakePlain(0), 1, outer.part, nullptr,
                            false,      false,        false};
    // The place of the character that carries the nested object, seen from the outer base, so that
    // an object inside a cell is located through that cell.
    const VXTextLocation atHolder = VXTextLocationMakeByChangingFineOffset(place.offset, outer.base);
    switch (place.kind) {
    case VXNestedTextKind::TableCell:
        inner.base = VXTextLocationMakeTableCell(place.offset, place.cellIndex, 0);
        break;
    case VXNestedTextKind::Note:
        // A note is a part of its own, so places in it count from its own start and the base stays
        // at the plain 0.
        inner.part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(place.noteRuntimeID, atHolder));
        break;
    case VXNestedTextKind::AutotitleTitle:
        inner.base = VXTextLocationMakeAutotitle(place.offset, 0);
        inner.mask = 0;
        // A text that is kept but not shown is still adjusted, only without telling the client.
        inner.client = place.shown ? outer.client : nullptr;
        break;
    case VXNestedTextKind::CitationTemporaryText:
    case VXNestedTextKind::CitationFinalText:
        inner.base = VXTextLocationMakeByMakingInline(kILT_Citation, 0, atHolder);
        inner.mask = 0;
        inner.client = place.shown ? outer.client : nullptr;
        break;
    case VXNestedTextKind::HyperlinkText:
        inner.base = VXTextLocationMakeByMakingInline(kILT_Hyperlink, 0, atHolder);
        inner.mask = 0;
        break;
    case VXNestedTextKind::InlineTextBox:
        inner.base = VXTextLocationMakeByMakingInline(kILT_TextBox, 0, atHolder);
        break;
    // With no client no place is ever reported, here or in texts nested deeper, so the part can be
    // empty and the base stays as it was set.
    case VXNestedTextKind::HooterOverride:
        inner.mask = 0;
        inner.part = nullptr;
        inner.client = nullptr;
        break;
    case VXNestedTextKind::FloatingTextBox:
        // The box is named within its own part, from offset 0, and not from the place of its page
        // in the outer text.
        inner.base = VXTextLocationMakeByMakingInline(kILT_TextBox, 0, VXTextLocationMakePlain(0));
        inner.part = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
            place.offset, place.floatingElementID);
        break;
    }
    return adjustTextToDisplayMode(nested, inner);
}

// The key of the run at the offset whose hidden state does not fit the mode.
const QString* misfitKey(const pf::Dictionary* attributes, const VXTrackChangesDisplayMode* mode)
{
    // Insertions are looked at first, so a run that misfits under both marks has its insertion
    // toggled before its deletion. A mode that shows insertions, for example, misfits a packed
    // one. Text without a record fits every mode.
    auto* inserted = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterInsertionKey));
    if (inserted && inserted->isHidden() != mode->shouldHideInsertions())
        return &kCharacterInsertionKey;
    auto* deleted = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterDeletionKey));
    if (deleted && deleted->isHidden() != mode->shouldHideDeletions())
        return &kCharacterDeletionKey;
    return nullptr;
}

pf::Ref<pf::AttributedString> adjustTextToDisplayMode(const pf::AttributedString* s, const DisplayModeAdjustment& how)
{
    VXCopyOnWriteText text(s);
    // The callback keeps only a reference to the context, so it must not outlive this call.
    const VXNestedTextProcessor nested = [&how](const pf::AttributedString* inner, const VXNestedTextPlace& place) {
        return adjustNestedText(how, inner, place);
    };
    VXNestedTextDigging digging;
    digging.digInAutotitles = how.digInAutotitles;
    digging.configuration = how.configuration;
    digging.digInHooters = how.digInHooters;
    digging.digInFloatingTextBoxes = how.digInFloatingTextBoxes;
    uint64_t offset = 0;
    // The length is read again each round, because toggling a run makes the text longer or
    // shorter.
    while (offset < text.current()->length()) {
        const pf::AttributedString* current = text.current();
        pf::Range run;
        const pf::Dictionary* attributes = current->attributesAtIndexLongestEffectiveRangeInRange(
            offset, &run, pf::makeRange(offset, current->length() - offset));
        // The key points at a shared constant and stays valid through the toggle. The attributes
        // and `current` were read before the edit and must not be used after it.
        if (const QString* key = misfitKey(attributes, how.mode)) {
            int64_t delta = 0;
            const uint64_t length = handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(
                text.writable(), offset, *key, how.mask, &delta);
            // The client gets the length from before the toggle together with the change: packing
            // 12 characters into a placeholder tells a length of 12 and a delta of -11.
            if (delta != 0 && how.client) {
                auto place = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    how.part, VXTextLocationRangeMake(VXTextLocationMakeByChangingFineOffset(offset, how.base), length));
                how.client->elementLengthChangedAtTextLocationRangeDelta(place.get(), delta);
            }
            // An unpacked insertion may begin with a deletion of another
            // author, which the next round must see; a toggled deletion is
            // done with.
            if (*key == kCharacterDeletionKey) {
                // The step is the length after the toggle: 12 - 11 = 1 passes a new placeholder, 1
                // + 11 = 12 passes text just unpacked. The floor of 1 keeps the walk moving if
                // nothing is left.
                offset += uint64_t(std::max<int64_t>(int64_t(length) + delta, 1));
            } else {
                // A run the toggle could not bring to the mode (a record
                // placed where nothing can be packed) is passed over, so the
                // walk always ends.
                const pf::Dictionary* after = text.current()->attributesAtIndex(offset, nullptr);
                // An insertion that now fits leaves the offset where it is, so the next round
                // examines the same place for a deletion mark or a nested object.
                const QString* still = misfitKey(after, how.mode);
                if (still && *still == kCharacterInsertionKey)
                    offset += std::max<uint64_t>(length, 1);
            }
            continue;
        }
        // The rewriting answers where to go on. Without such an offset the whole run is passed at
        // once, since its characters share the attributes just examined.
        const uint64_t after = rewriteNestedObjectAtOffset(text, offset, attributes, digging, nested);
        offset = after == pf::NotFound ? run.location + run.length : after;
    }
    // This comes after the walk because the offsets in the text no longer move then.
    rewriteNestedPageTexts(text, digging, nested);
    return text.result();
}

} // namespace

pf::Ref<pf::AttributedString>
attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
    const VXTrackChangesDisplayAdjusting& adjusting)
{
    const pf::AttributedString* s = adjusting.text;
    const VXTrackChangesDisplayMode* mode = adjusting.mode;
    VXElementLengthChangeNotificationClient* client = adjusting.client;
    VXTextLocation baseLocation = adjusting.baseLocation;
    uint16_t possibleBreakCharacters = adjusting.possibleBreakCharacters;
    const VXDocumentPart* documentPart = adjusting.documentPart;
    const VXAutotitleConfiguration* configuration = adjusting.configuration;
    bool digInAutotitles = adjusting.digInAutotitles;
    bool digInHooters = adjusting.digInHooters;
    bool digInFloatingTextBoxes = adjusting.digInFloatingTextBoxes;
    // Without a mode the given text itself comes back, and a null text comes back as null.
    if (!s || !mode)
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(s));
    // The values fill the struct by position, so their order has to follow its members; swapping
    // two of the trailing booleans would still compile.
    const DisplayModeAdjustment how{mode,
                                client,
                                baseLocation,
                                possibleBreakCharacters,
                                pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(documentPart)),
                                configuration,
                                digInAutotitles,
                                digInHooters,
                                digInFloatingTextBoxes};
    return adjustTextToDisplayMode(s, how);
}
