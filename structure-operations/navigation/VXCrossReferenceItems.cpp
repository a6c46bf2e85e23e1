/*
 * Walks a main text and the notes standing in it for cross-reference items, and reads, collects
 * and replaces their identifiers. The main search loop serves both directions: it compares the
 * next note with the next item and takes the one met first. The range walk calls that loop
 * forwards, item by item, and carries both the collecting of identifiers and the renaming of
 * duplicates. Renaming sets attributes and leaves the characters alone, so locations found during
 * the walk still hold. A shorter loop finds references forwards without reading identifiers, and
 * the bookmark name conversion works on a string alone.
 */
#include "structure-operations/navigation/VXCrossReferenceItems.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXInlineImage.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/objects/VXReference.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "text/editing/VXString.h"
#include "text/editing/VXStringEnclosing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include <optional>

namespace {

constexpr qsizetype kBookmarkNameLimit = 40;
const QString kXRefCopySeparator = QStringLiteral(" copy ");

// Both out-parameters are overwritten on a miss, so nothing from an earlier call stays in them.
// Either pointer may be null.
VXTextLocationRange xrefNotFound(pf::Ref<VXDocumentPart>* foundPart, VXTextLocation* mainFlow)
{
    if (foundPart)
        *foundPart = nullptr;
    if (mainFlow)
        *mainFlow = VXTextLocationMakePlain(pf::NotFound);
    return VXTextLocationRangeMakeEmpty();
}

// A location that was not found gives null, so a search result can be passed on untested and the
// caller need only check the note.
VXNote* xrefNoteAt(const pf::AttributedString* text, VXTextLocation location)
{
    return VXTextLocationNotFound(location) ? nullptr : pf::as<VXNote>(noteAtTextLocation(text, location));
}

// The next member of the set from the location, answered in the plain
// (forward) form whichever the direction.
VXTextLocation xrefSearch(const pf::AttributedString* text, const VXCharacterSet& set, VXTextLocation from, bool backwards)
{
    if (!backwards)
        return searchForNextCharacterFromSetStartingAtBackwards(text, set, from, false);
    // The backward search takes and gives locations in a form of its own, so the start is
    // converted on the way in and the hit on the way out.
    const VXTextLocation hit =
        searchForNextCharacterFromSetStartingAtBackwards(text, set, VXTextLocationAdaptToBackwards(from), true);
    // A miss is passed on unconverted, so that the caller's not-found test still recognizes it.
    return VXTextLocationNotFound(hit) ? hit : VXTextLocationAdaptFromBackwards(hit);
}

// Converts like xrefSearch. The results of the two are compared to see which comes first, so both
// must be in the forward form.
VXTextLocation xrefSearchNote(const pf::AttributedString* text, VXTextLocation from, bool backwards)
{
    if (!backwards)
        return searchForNextNoteStartingAtNoteStreamBackwards(text, from, nullptr, false);
    const VXTextLocation hit = searchForNextNoteStartingAtNoteStreamBackwards(text, VXTextLocationAdaptToBackwards(from), nullptr, true);
    return VXTextLocationNotFound(hit) ? hit : VXTextLocationAdaptFromBackwards(hit);
}

// The whole item at a location: the run of a reference or autotitle (a
// backward search meets its last character first), else the one character.
VXTextLocationRange xrefItemRange(const pf::AttributedString* text, VXTextLocation location)
{
    // The run is looked up in the string that directly encloses the location, not in the text
    // passed in, because the fine offset counts in that string.
    const pf::AttributedString* enclosing = attributedStringEnclosingTextLocation(text, location);
    const uint64_t offset = VXTextLocationGetFineOffset(location);
    pf::Range run = enclosing ? rangeOfVariableLengthInlineAtOffset(enclosing, offset) : pf::makeRange(offset, 0);
    // With no enclosing string or no run the length is 0. Raising it to 1 keeps a forward walk
    // from standing still on the item.
    if (run.length == 0)
        run = pf::makeRange(offset, 1);
    return VXTextLocationRangeMakeBySettingFineRange(run, location);
}

// Where a walk goes on after an item: past it forwards, before it backwards.
VXTextLocation xrefPastItem(VXTextLocationRange range, bool backwards)
{
    // An item at 5 with length 3 sends a forward walk on to 8 and a backward walk to 5. The
    // backward search looks before its start, so 5 does not meet the item again.
    return backwards ? range.location : VXTextLocationRangeGetLocationAfter(range);
}

// The state has two levels: mainLocation is a place in the main text throughout, while
// noteLocation counts only as long as note is set. Each pass either searches the current note or
// decides what comes next in the main text.
VXTextLocationRange xrefFindNextItemWithSet(const pf::AttributedString* mainText, VXTextLocation start, VXDocumentPart* part,
                                        pf::Ref<VXDocumentPart>* foundPart, const VXCharacterSet& set,
                                        VXTextLocation* mainFlow, bool backwards)
{
    const uint64_t length = mainText->length();
    VXNote* note = nullptr;
    VXTextLocation mainLocation;
    VXTextLocation noteLocation;
    // For a note the start counts in the note's own text. The placeholder is looked up as well,
    // because the walk goes on from there once the note is done.
    if (part && part->type() == kDP_Note) {
        mainLocation = findNoteTextLocationWithDocumentPart(mainText, part);
        note = xrefNoteAt(mainText, mainLocation);
        noteLocation = start;
    } else if (part && part->isMainColumn()) {
        mainLocation = start;
    } else {
        // The start is dropped here: with no part, or one that is neither a note nor the main
        // column, it does not count in the main text.
        mainLocation = VXTextLocationMakePlain(backwards ? length : 0);
    }
    // The end of the main text is where a backward walk from the end starts,
    // so it counts as inside.
    const pf::Range mainRange = pf::makeRange(0, length + 1);
    while (VXTextLocationInRootRange(mainRange, mainLocation)) {
        if (note) {
            const pf::AttributedString* noteText = note->text();
            const VXTextLocation hit = xrefSearch(noteText, set, noteLocation, backwards);
            if (!VXTextLocationNotFound(hit)) {
                const VXTextLocationRange range = xrefItemRange(noteText, hit);
                // An item without an identifier does not end the search. The walk goes on past its
                // whole run and stays in the same note.
                if (!xrefItemIdentifierAtTextLocation(noteText, hit).isEmpty()) {
                    // The part carries the runtime id and the placeholder, so a caller can hand it
                    // back with the location after the range and continue inside this note.
                    if (foundPart)
                        *foundPart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), mainLocation));
                    if (mainFlow)
                        *mainFlow = mainLocation;
                    return range;
                }
                noteLocation = xrefPastItem(range, backwards);
                continue;
            }
            // Leave the note: on after its placeholder, or before it backwards.
            note = nullptr;
            // Forwards the placeholder would be found again without this step. Backwards its own
            // location is already right, since the search looks before it.
            if (!backwards)
                mainLocation = VXTextLocationStepOneCharacter(mainLocation);
            continue;
        }
        // Both searches start afresh from the same place on each pass. With a note at 9 and an
        // item at 12, a forward walk enters the note, comes back at 10 and then finds the item at
        // 12 again.
        const VXTextLocation nextNote = xrefSearchNote(mainText, mainLocation, backwards);
        const VXTextLocation nextItem = xrefSearch(mainText, set, mainLocation, backwards);
        const bool noteFound = !VXTextLocationNotFound(nextNote);
        const bool itemFound = !VXTextLocationNotFound(nextItem);
        // Missing ones are told apart by being missing, not by standing at
        // the edge of the text: an item at offset 0 is met backwards too.
        if (!noteFound && !itemFound)
            break;
        const int order = noteFound && itemFound ? VXTextLocationsCompare(nextNote, nextItem) : 0;
        // Forwards the smaller location wins, backwards the larger. Going backwards with a note at
        // 9 and an item at 12, order is negative, so the item is taken first. If just one of the
        // two was found, order plays no part.
        const bool noteFirst = noteFound && (!itemFound || (backwards ? order > 0 : order < 0));
        if (noteFirst) {
            mainLocation = nextNote;
            note = xrefNoteAt(mainText, nextNote);
            // A placeholder without a usable note is passed over. Forwards that takes a step, or
            // the same placeholder would be met on every pass.
            if (!note) {
                if (!backwards)
                    mainLocation = VXTextLocationStepOneCharacter(mainLocation);
                continue;
            }
            // A note is entered at the end the walk comes from: offset 0 forwards, the end of its
            // text backwards.
            noteLocation = VXTextLocationMakePlain(backwards ? note->text()->length() : 0);
            continue;
        }
        const VXTextLocationRange range = xrefItemRange(mainText, nextItem);
        if (!xrefItemIdentifierAtTextLocation(mainText, nextItem).isEmpty()) {
            if (foundPart)
                *foundPart = VXDocumentPart::mainColumnPart();
            if (mainFlow)
                *mainFlow = nextItem;
            return range;
        }
        // Reached for an item without an identifier, which is passed like one in a note.
        mainLocation = xrefPastItem(range, backwards);
    }
    return xrefNotFound(foundPart, mainFlow);
}

// The end of a main-text range as a plain location: a range inside a table
// cell counts as its whole table.
VXTextLocation xrefRangeEnd(VXTextLocationRange range)
{
    // A table at root offset 12 gives 13 whatever the length of the range, because that length
    // counts inside the cell and not in the main text.
    if (VXTextLocationInTableCell(range.location))
        return VXTextLocationMakePlain(VXTextLocationGetTableOffset(range.location) + 1);
    // The end is exclusive: a range at 20 with length 5 gives 25.
    return VXTextLocationMakePlain(VXTextLocationRootOffset(range.location) + range.length);
}

// A walk over the items of a range of the main text, notes included: the
// block gets each item's range, the part it lies in and its note (none in
// the main text).
template <class Visit>
void walkXRefItemsInRange(const pf::AttributedString* mainText, VXTextLocationRange range, Visit visit)
{
    const VXTextLocation end = xrefRangeEnd(range);
    // Starting at the root offset makes a range inside a cell begin with its whole table, which
    // matches the end computed above.
    VXTextLocation mainFlow = VXTextLocationMakePlain(VXTextLocationRootOffset(range.location));
    VXTextLocation location = mainFlow;
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    while (VXTextLocationsCompare(mainFlow, end) < 0) {
        pf::Ref<VXDocumentPart> found;
        VXTextLocation itemFlow;
        const VXTextLocationRange item = xrefFindNextItemWithSet(mainText, location, part.get(), &found, xrefItemsCharacterSet(),
                                                             &itemFlow, false);
        // The limit is tested on the place in the main flow. An item in a note whose placeholder
        // stands at 24 belongs to a range ending at 25, however far into the note it lies.
        if (!found || VXTextLocationsCompare(itemFlow, end) >= 0)
            return;
        VXNote* note = found->type() == kDP_Note ? xrefNoteAt(mainText, itemFlow) : nullptr;
        // The visitor may set attributes but must keep the number of characters, since the next
        // start is computed from the item's range after the visit.
        visit(item, itemFlow, note);
        // Location and part have to move together: after an item in a note, the location counts in
        // that note's text.
        location = VXTextLocationRangeGetLocationAfter(item);
        part = found;
        // Only a location in the main text can be compared with the end. During a note mainFlow
        // stays where it was, and the test on itemFlow ends the walk instead.
        if (!note)
            mainFlow = location;
    }
}

// The item at a location with a new identifier, and the key it stands under.
std::optional<std::pair<QString, pf::Ref<pf::Object>>> xrefItemWithIdentifier(const pf::AttributedString* text,
                                                                                VXTextLocation location,
                                                                                const QString& identifier)
{
    // The text is left as it is: the caller gets a new object and has to set it under the returned
    // key. The answer is empty when there are no attributes, the character is no item, or the
    // object is not of the expected class.
    const pf::Dictionary* attributes = attributesAtTextLocation(text, location);
    if (!attributes)
        return std::nullopt;
    switch (characterAtTextLocation(text, location)) {
    case VXReferenceCharacter:
        if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey)))
            return std::pair{kInlineReferenceKey, pf::Ref<pf::Object>(reference->referenceWithNewUniqueID(identifier))};
        break;
    case VXBookmarkCharacter:
        if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey)))
            return std::pair{kInlineBookmarkKey, pf::Ref<pf::Object>(bookmark->bookmarkWithNewXrefTargetID(identifier))};
        break;
    case VXAutotitleCharacter:
        if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)))
            return std::pair{kInlineAutotitleKey, pf::Ref<pf::Object>(autotitle->autotitleByReplacingXRefTargetID(identifier))};
        break;
    case VXInlineElementCharacter:
        if (auto* image = pf::as<VXInlineImage>(attributes->objectForKey(kInlineElementObjectKey)))
            return std::pair{kInlineElementObjectKey, pf::Ref<pf::Object>(image->indlineImageWithNewXRefTargetID(identifier))};
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Changes of the items of one note, made in a copy of its text; the note is
// replaced when the walk leaves it.
struct XRefNoteChanges {
    // Null means that no change is pending. The other fields count only while this is set.
    VXNote* note = nullptr;
    VXTextLocation placeholder;
    // The copy is made at the first change in a note, so a note whose items all keep their
    // identifiers is not copied.
    pf::Ref<pf::MutableAttributedString> text;
    // Kept apart from the cache of the main text, because its locations belong to the copy.
    VXTextLocationAccessCache cache;
};

} // namespace

// Built once and handed out by reference. Reading and replacing identifiers each switch over the
// same four characters, so a new kind of item has to be added in all three places.
const VXCharacterSet& xrefItemsCharacterSet()
{
    static const VXCharacterSet set{VXReferenceCharacter, VXBookmarkCharacter, VXInlineElementCharacter, VXAutotitleCharacter};
    return set;
}

// The finders use the empty answer to pass over an item, so a character whose attribute is missing
// or of another class is treated like an item with no identifier.
QString xrefItemIdentifierAtTextLocation(const pf::AttributedString* text, VXTextLocation location)
{
    const pf::Dictionary* attributes = attributesAtTextLocation(text, location);
    if (!attributes)
        return QString();
    switch (characterAtTextLocation(text, location)) {
    case VXReferenceCharacter:
        if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey)))
            return reference->uniqueID();
        break;
    case VXBookmarkCharacter:
        if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey)))
            return bookmark->xRefTargetID();
        break;
    case VXAutotitleCharacter:
        if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)))
            return autotitle->xRefTargetID();
        break;
    case VXInlineElementCharacter:
        // A graphic object is asked for its xref target, and just an inline image there gives an
        // identifier. Any other object on this character counts as no item.
        if (auto* object = pf::as<VXGraphicObject>(attributes->objectForKey(kInlineElementObjectKey)))
            if (auto* image = pf::as<VXInlineImage>(object->xrefTarget()))
                return image->xRefTargetID();
        break;
    default:
        break;
    }
    return QString();
}

VXTextLocationRange findNextXRefItemStartingAtDocumentPartFoundDocumentPartLookForTargetsTextLocationInMainFlowBackwards(
    const pf::AttributedString* mainText, VXTextLocation start, VXDocumentPart* part, pf::Ref<VXDocumentPart>* foundPart,
    bool lookForTargets, VXTextLocation* textLocationInMainFlow, bool backwards)
{
    static const VXCharacterSet referencesOnly{VXReferenceCharacter};
    // Looking for targets widens the search and does not replace it: references are in the full
    // set too and are still found.
    return xrefFindNextItemWithSet(mainText, start, part, foundPart, lookForTargets ? xrefItemsCharacterSet() : referencesOnly,
                               textLocationInMainFlow, backwards);
}

VXTextLocationRange findNextReferenceStartingAtDocumentPartFoundDocumentPartBackwards(const pf::AttributedString* mainText,
                                                                                     VXTextLocation start,
                                                                                     VXDocumentPart* part,
                                                                                     pf::Ref<VXDocumentPart>* foundPart,
                                                                                     bool backwards)
{
    return findNextXRefItemStartingAtDocumentPartFoundDocumentPartLookForTargetsTextLocationInMainFlowBackwards(
        mainText, start, part, foundPart, false, nullptr, backwards);
}

VXTextLocationRange quickFindNextReferenceStartingAtDocumentPartFoundDocumentPart(const pf::AttributedString* mainText,
                                                                                 VXTextLocation start,
                                                                                 VXDocumentPart* part,
                                                                                 pf::Ref<VXDocumentPart>* foundPart)
{
    const VXCharacterSet& notesAndReferences = diggingPlacesCharacterSetWithDiggingPlaceType(0x102);
    // Whatever is not a note, null included, is walked as the main column. Unlike in the search
    // loop above, the start is kept in that case.
    pf::Ref<VXDocumentPart> currentPart = part && part->type() == kDP_Note ? pf::Ref<VXDocumentPart>(part)
                                                                          : VXDocumentPart::mainColumnPart();
    VXTextLocation notePlaceholder = VXTextLocationMakePlain(pf::NotFound);
    VXNote* note = nullptr;
    if (currentPart->type() == kDP_Note) {
        notePlaceholder = findNoteTextLocationWithDocumentPart(mainText, currentPart.get());
        note = xrefNoteAt(mainText, notePlaceholder);
        // The start counts in the text of the missing note and would mean nothing in the main
        // text, so the search ends here.
        if (!note)
            return xrefNotFound(foundPart, nullptr);
    }
    VXTextLocation location = start;
    for (;;) {
        const pf::AttributedString* text = note ? note->text() : mainText;
        // One search covers both notes and references. The character at the hit then tells which
        // was met, so no two locations need comparing.
        const VXTextLocation hit = searchForNextCharacterFromSetStartingAtBackwards(text, notesAndReferences, location, false);
        if (VXTextLocationNotFound(hit)) {
            // The end of the main text ends the search, while the end of a note leads back to the
            // character after its placeholder.
            if (!note)
                return xrefNotFound(foundPart, nullptr);
            note = nullptr;
            location = VXTextLocationStepOneCharacter(notePlaceholder);
            currentPart = VXDocumentPart::mainColumnPart();
            continue;
        }
        if (characterAtTextLocation(text, hit) == VXNoteCharacter) {
            // Notes are entered from the main text only, as a single placeholder is remembered for
            // the way back. A note character inside a note is stepped over.
            VXNote* entered = note ? nullptr : xrefNoteAt(mainText, hit);
            if (!entered) {
                location = VXTextLocationStepOneCharacter(hit);
                continue;
            }
            note = entered;
            notePlaceholder = hit;
            currentPart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), hit));
            location = VXTextLocationMakePlain(0);
            continue;
        }
        const pf::AttributedString* enclosing = attributedStringEnclosingTextLocation(text, hit);
        const pf::Range run = enclosing ? rangeOfVariableLengthInlineAtOffset(enclosing, VXTextLocationGetFineOffset(hit))
                                        : pf::makeRange(0, 1);
        if (foundPart)
            *foundPart = currentPart;
        // The hit is taken as the start and only the run's length is used, with 1 as the least, so
        // going on after the range makes progress.
        return VXTextLocationRangeMake(hit, std::max<uint64_t>(run.length, 1));
    }
}

void scanForXRefElementsIDsInRangeCollectedIDs(const pf::AttributedString* mainText, VXTextLocationRange range,
                                               QSet<QString>* collectedIDs)
{
    walkXRefItemsInRange(mainText, range, [&](VXTextLocationRange item, VXTextLocation, VXNote* note) {
        // The item's location counts in the note's text when there is a note, so the text has to
        // be chosen to match.
        const QString identifier = xrefItemIdentifierAtTextLocation(note ? note->text() : mainText, item.location);
        // The set is added to and not cleared first, so several ranges can be collected into one
        // set.
        if (!identifier.isEmpty())
            collectedIDs->insert(identifier);
    });
}

void ensureUniquenessInRangeXrefMapAllowedIDs(pf::MutableAttributedString* mainText, VXTextLocationRange range,
                                              const VXXRefMap* xrefMap, const QSet<QString>& allowedIDs)
{
    // Serves the writes to the main text, both for items there and for replaced notes.
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    // Identifiers met in this walk, kept or given: a second pasted copy of
    // an identifier the map does not know must not keep it too.
    QSet<QString> usedTargetIDs;
    QSet<QString> usedReferenceIDs;
    XRefNoteChanges noteChanges;

    // Puts the changed note in place of the old one. It does nothing when no change is pending, so
    // it can be called at any point of the walk.
    auto finishNote = [&]() {
        if (!noteChanges.note)
            return;
        // The new note takes over the stream and the runtime id of the old one. Document parts for
        // notes are built from that id.
        auto changed = VXNote::initWithTextStreamRuntimeID(noteChanges.text.get(), noteChanges.note->stream().get(),
                                                           noteChanges.note->runtimeID());
        pf::MutableAttributedString* holder =
            mutableAttributedStringEnclosingTextLocationAccessCache(mainText, noteChanges.placeholder, &cache);
        // The note object is an attribute of its single placeholder character, so replacing it
        // leaves the length of the main text as it was.
        if (changed && holder)
            holder->addAttributeValueRange(kInlineNoteKey, changed,
                                           pf::makeRange(VXTextLocationGetFineOffset(noteChanges.placeholder), 1));
        noteChanges = XRefNoteChanges();
    };

    walkXRefItemsInRange(mainText, range, [&](VXTextLocationRange item, VXTextLocation itemFlow, VXNote* note) {
        // Changes are written back at the first item outside the note, when the walk no longer
        // needs the old text. The placeholder is compared too, so the same note object at another
        // place is handled as a separate note.
        if (noteChanges.note && (note != noteChanges.note || !VXTextLocationsEqual(itemFlow, noteChanges.placeholder)))
            finishNote();
        const pf::AttributedString* text = note ? note->text() : mainText;
        const QString identifier = xrefItemIdentifierAtTextLocation(text, item.location);
        // Allowed identifiers are not recorded as used, so an allowed one is kept even by several
        // items of the range.
        if (identifier.isEmpty() || allowedIDs.contains(identifier))
            return;
        const bool isReference = characterAtTextLocation(text, item.location) == VXReferenceCharacter;
        // References and targets are counted apart, so a reference met in this walk does not make
        // a target with the same identifier a duplicate.
        QSet<QString>& used = isReference ? usedReferenceIDs : usedTargetIDs;
        auto known = [&](const QString& candidate) {
            if (used.contains(candidate))
                return true;
            if (!xrefMap)
                return false;
            // The map's uniqueness test leaves references out, so a reference
            // is known when the map holds anything under its identifier.
            return isReference ? xrefMap->xRefItemForKey(candidate) != nullptr : !xrefMap->xRefItemIDIsUnique(candidate);
        };
        // The first item with an identifier that is not yet known keeps it and makes it known for
        // those that follow.
        if (!known(identifier)) {
            used.insert(identifier);
            return;
        }
        QString fresh;
        if (isReference) {
            // Repeated until an identifier turns up that neither this walk nor the map knows.
            do
                fresh = VXReference::generateReferenceUniqueID();
            while (known(fresh));
        } else {
            int64_t number = 0;
            // The number continues from the one extracted. With base "Fig" and number 2 the first
            // try is "Fig copy 3", with number 0 it is "Fig copy 1", and known names are counted
            // past.
            const QString base = stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(identifier, kXRefCopySeparator, &number);
            do
                fresh = base + kXRefCopySeparator + QString::number(++number);
            while (known(fresh));
        }
        // Recorded so that the next duplicate gets another name: three targets "Fig" unknown to
        // the map become "Fig", "Fig copy 1" and "Fig copy 2".
        used.insert(fresh);
        const auto replacement = xrefItemWithIdentifier(text, item.location, fresh);
        if (!replacement)
            return;
        pf::MutableAttributedString* holder = nullptr;
        if (note) {
            // Further changes in the same note go into the same copy. Making a new one here each
            // time would lose the earlier changes.
            if (!noteChanges.note) {
                noteChanges.note = note;
                noteChanges.placeholder = itemFlow;
                noteChanges.text = note->text()->mutableCopy();
                VXTextLocationAccessCacheInit(&noteChanges.cache);
            }
            // Written to the copy while the walk reads on in the old text. The item's location
            // fits both, since they differ in attributes only.
            holder = mutableAttributedStringEnclosingTextLocationAccessCache(noteChanges.text.get(), item.location,
                                                                             &noteChanges.cache);
        } else {
            holder = mutableAttributedStringEnclosingTextLocationAccessCache(mainText, item.location, &cache);
        }
        // The object is set over the whole run, so that each character of a longer reference
        // carries the new identifier.
        if (holder)
            holder->addAttributeValueRange(replacement->first, replacement->second,
                                           pf::makeRange(VXTextLocationGetFineOffset(item.location), item.length));
    });
    // The walk writes a note back when it meets an item beyond it, so changes in the last note are
    // still pending here.
    finishNote();
}

// Works through UTF-16 units, so a character outside the basic plane gives two codes: U+1F600 at
// the start becomes "AD83DDE00". An empty identifier stays empty.
QString stringByConveringToLegalWordBookmarkName(const QString& identifier)
{
    QString name;
    bool changed = false;
    // Cuts a piece to the room left. With 39 characters in the name, "E9" adds just "E", and the
    // cut counts as a change.
    auto append = [&](const QString& piece) {
        const qsizetype room = kBookmarkNameLimit - name.size();
        if (piece.size() > room)
            changed = true;
        name += piece.left(room);
    };
    for (QChar unit : identifier) {
        // Reached only when a further unit follows, so an identifier of exactly 40 legal
        // characters passes unchanged and one of 41 is cut.
        if (name.size() >= kBookmarkNameLimit) {
            changed = true;
            break;
        }
        const char16_t c = unit.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
            append(QString(unit));
        } else if (c >= '0' && c <= '9') {
            // A leading digit gets an "A" before it: "3 x" becomes "A3_x".
            if (name.isEmpty()) {
                append(QStringLiteral("A"));
                changed = true;
            }
            append(QString(unit));
        } else if (c == ' ') {
            append(QStringLiteral("_"));
            changed = true;
        } else {
            // The code may begin with a digit, as "-" gives "2D", so at the start it gets the "A"
            // too, whatever its first character: "été" becomes "AE9tE9".
            if (name.isEmpty())
                append(QStringLiteral("A"));
            // The code without leading zeros: U+00E9 gives "E9".
            append(QString::number(c, 16).toUpper());
            changed = true;
        }
    }
    return changed ? name : identifier;
}
