/*
 * Stores pane selections as mark characters in the text and turns such marks back into selections.
 * Insertion normalizes the ranges, then marks them one by one while a length change client is told
 * of each change, so that the places already marked and the selections still waiting can follow.
 * Removal walks the answered places in the same way. Extraction needs no such list: it scans the
 * text, takes out each mark and reads from its character code which pane it belongs to and which
 * end it is. Throughout, a selection's position in the array is its pane's aspect index.
 */
#include "document/format/VXSelectionSentinels.h"

#include "text/locations/VXCharacterSearch.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include <vector>

namespace {

// Both the number of panes and the distance between the three blocks of marks; a pane index of 16
// would already be a mark of the next block.
constexpr uint64_t kSentinelAspectCount = 16;

// Covers 3 * 16 = 48 consecutive characters from the anchor character on, which holds only while
// the start, end and insertion point blocks follow one another without a gap.
const VXCharacterSet& sentinelCharacterSet()
{
    static const VXCharacterSet set = [] {
        VXCharacterSet s;
        for (char16_t c = VXSelectionAnchorCharacter; c < VXSelectionAnchorCharacter + 3 * kSentinelAspectCount; ++c)
            s.add(c);
        return s;
    }();
    return set;
}

// The text a location counts in: the main text or a note's own text, and
// in there a cell's text for a location in a cell; none when the note or
// the cell is not there.
pf::MutableAttributedString* textHoldingLocation(pf::MutableAttributedString* mainText, const VXDocumentTextRange* location)
{
    pf::MutableAttributedString* text = mainText;
    VXDocumentPart* part = location->documentPart();
    if (part->type() == kDP_Note) {
        // With no finder registered, or no note found for the part, the text becomes null; the
        // callers then log and change nothing.
        VXDocumentPartNoteFinder* finder = VXDocumentPartNoteFinder::registeredFinder();
        auto* note = finder ? pf::as<VXNoteInterface>(finder->noteObjectWithDocumentPart(mainText, part)) : nullptr;
        text = note ? note->skankyGetMutableAttributedString() : nullptr;
    }
    // Must come after the note step: the cell is looked up in the text chosen so far, so a cell
    // inside a note is sought in the note's text and not in the main text.
    if (text && VXTextLocationInTableCell(location->location())) {
        auto* cell = dynamic_cast<VXTableCellInterface*>(tableCellAtTextLocation(text, location->location()));
        text = cell ? cell->contents() : nullptr;
    }
    return text;
}

// The selection a saved pane can have: in the main text or a note, and
// outside inline objects.
pf::Ref<VXDocumentTextRange> normalizedSelection(const pf::Object* member)
{
    // A member that cannot be kept becomes the zero range instead of being dropped, since dropping
    // it would shift every later pane to a lower aspect index.
    auto* range = pf::as<VXDocumentTextRange>(member);
    if (!range || (range->documentPart()->type() != kDP_MainColumn && range->documentPart()->type() != kDP_Note))
        return VXDocumentTextRange::zeroRange();
    // Works on a copy, so that stepping out of inline objects starts from an object other than the
    // caller's.
    auto copied = pf::dynamicCast<VXDocumentTextRange>(range->copy());
    return copied->locationBySteppingOutOfInline();
}

// The empty range that stands for a pane whose marks have not been met
// (yet): an end mark finding one has no start of its own.
class VXUnmarkedSelectionRange final : public VXDocumentTextRange {
public:
    // Its value equals a real empty selection at offset 0, so only the type tells the two apart;
    // the end mark's handling tests for it with a dynamic_cast.
    VXUnmarkedSelectionRange()
        : VXDocumentTextRange(VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0), true)
    {
    }
};

} // namespace

void insertSentinelAtIndex(pf::MutableAttributedString* text, char16_t sentinel, uint64_t index)
{
    // An index equal to the length is allowed and appends the mark, as for a selection that ends
    // with the text.
    if (!text || index > text->length()) {
        VXLog_imp(1, "%s offset %lu past the text", "-[NSMutableAttributedString insertSentinel:atIndex:]", index);
        return;
    }
    // At the end of the text there is no character to take attributes from, so the last one's are
    // used; in an empty text the mark gets none.
    pf::Dictionary* attributes = nullptr;
    if (index < text->length())
        attributes = text->attributesAtIndex(index, nullptr);
    else if (index > 0)
        attributes = text->attributesAtIndex(index - 1, nullptr);
    text->insertAttributedStringAtIndex(pf::AttributedString::create(QString(QChar(sentinel)), attributes).get(), index);
}

void insertSentinelAtLocationLengthChangeClient(pf::MutableAttributedString* text, char16_t sentinel,
                                                const VXDocumentTextRange* location,
                                                VXElementLengthChangeNotificationClient* client)
{
    pf::MutableAttributedString* holder = location ? textHoldingLocation(text, location) : nullptr;
    const uint64_t offset = location ? VXTextLocationGetFineOffset(location->location()) : pf::NotFound;
    if (!holder || offset > holder->length()) {
        VXLog_imp(1, "%s no text at %@", "-[NSMutableAttributedString insertSentinel:atLocation:lengthChangeClient:]",
                  location ? location->description() : QStringLiteral("nothing"));
        return;
    }
    // The client is told only after the text has changed, and not at all when the place was
    // refused above, so tracked locations move only for marks that went in.
    insertSentinelAtIndex(holder, sentinel, offset);
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(location, 1);
}

// Expects the text that owns the location: unlike the variant with a client, it resolves cells but
// not notes, so a note's own text must be passed in. It reports the change to nobody.
void removeSentinelAtTextLocation(pf::MutableAttributedString* text, VXTextLocation location)
{
    pf::MutableAttributedString* holder = text;
    if (holder && VXTextLocationInTableCell(location)) {
        auto* cell = dynamic_cast<VXTableCellInterface*>(tableCellAtTextLocation(text, location));
        holder = cell ? cell->contents() : nullptr;
    }
    const uint64_t offset = VXTextLocationGetFineOffset(location);
    // Stricter than for insertion, as a character must stand at the offset: in a text of length 5,
    // a mark can be inserted at 5 but nothing can be deleted there.
    if (!holder || offset >= holder->length()) {
        VXLog_imp(1, "%s no character at %@", "-[NSMutableAttributedString removeSentinelAtTextLocation:]",
                  VXTextLocationDescription(location));
        return;
    }
    holder->deleteCharactersInRange(pf::makeRange(offset, 1));
}

void removeSentinelAtLocationLengthChangeClient(pf::MutableAttributedString* text, const VXDocumentTextRange* location,
                                                VXElementLengthChangeNotificationClient* client)
{
    pf::MutableAttributedString* holder = location ? textHoldingLocation(text, location) : nullptr;
    const uint64_t offset = location ? VXTextLocationGetFineOffset(location->location()) : pf::NotFound;
    if (!holder || offset >= holder->length()) {
        VXLog_imp(1, "%s no character at %@", "-[NSMutableAttributedString removeSentinelAtLocation:lengthChangeClient:]",
                  location ? location->description() : QStringLiteral("nothing"));
        return;
    }
    holder->deleteCharactersInRange(pf::makeRange(offset, 1));
    // The reported range has length 1 to cover the deleted character, whereas an insertion reports
    // the bare location.
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(location->locationBySettingRangeLength(1).get(), -1);
}

pf::Ref<pf::Array> insertSelectionSentinelsForRanges(pf::MutableAttributedString* mainText, const pf::Array* ranges)
{
    auto answer = pf::MutableArray::create();
    auto pending = pf::MutableArray::create();
    if (ranges)
        for (const auto& member : *ranges)
            pending->addObject(normalizedSelection(member.get()));
    // Panes past the sixteenth are cut off, because their marks would run into the next block and
    // be read back as another kind of mark for another pane.
    if (pending->count() > kSentinelAspectCount) {
        VXLog_imp(1, "%s only %lu panes are kept", "-[NSMutableAttributedString insertSelectionSentinelsForRanges:]",
                  kSentinelAspectCount);
        pending->removeObjectsInRange(kSentinelAspectCount, pending->count() - kSentinelAspectCount);
    }
    // The marks not yet put in follow each insertion, and so do those put in.
    auto clients = pf::Array::withObjects({answer, pending});
    VXLengthChangeClientArray client(clients.get());
    // The aspect grows by one for each selection, of either kind, and so matches the position in
    // the given array.
    for (char16_t aspect = 0; pending->count() > 0; ++aspect) {
        pf::Ref<VXDocumentTextRange> selection(pf::as<VXDocumentTextRange>(pending->objectAtIndex(0)));
        // Once out of the pending array, the selection is no longer among the locations the client
        // reaches, so the shift by its own start mark is added by hand below.
        pending->removeObjectAtIndex(0);
        if (selection->length() > 0) {
            auto start = selection->startLocation();
            // The start joins the answer only after its own insertion, so the client passes this
            // change on to earlier marks and waiting selections, not to the start itself.
            insertSentinelAtLocationLengthChangeClient(mainText, VXSelectionAnchorCharacter + aspect, start.get(), &client);
            answer->addObject(start);
            // The end stands one further: the start's mark is now in front of it.
            auto end = selection->endLocation();
            // For a selection from 3 to 7, the start mark goes in at 3, the four selected
            // characters move to 4 to 7, and the end mark goes in at 8.
            end = end->locationBySettingFineOffset(end->fineOffset() + 1);
            insertSentinelAtLocationLengthChangeClient(mainText, VXSelectionEndCharacter + aspect, end.get(), &client);
            answer->addObject(end);
        } else {
            insertSentinelAtLocationLengthChangeClient(mainText, VXSelectionInsertionPointCharacter + aspect, selection.get(),
                                                       &client);
            answer->addObject(selection);
        }
    }
    return answer;
}

void removeSelectionSentinelsInLocations(pf::MutableAttributedString* mainText, const pf::Array* locations)
{
    if (!locations)
        return;
    // The loop empties this list, so it works on a copy and leaves the caller's array its members.
    auto rest = locations->mutableCopy();
    auto clients = pf::Array::withObjects({rest});
    VXLengthChangeClientArray client(clients.get());
    while (rest->count() > 0) {
        pf::Ref<pf::Object> first(rest->objectAtIndex(0));
        // Taken off the list before the deletion, so the client adjusts only the places still to
        // be cleared.
        rest->removeObjectAtIndex(0);
        if (auto* location = pf::as<VXDocumentTextRange>(first))
            removeSentinelAtLocationLengthChangeClient(mainText, location, &client);
    }
}

void addSentinelAtDocumentTextLocationToRangesArray(char16_t sentinel, const VXDocumentTextRange* location,
                                                    pf::MutableArray* ranges)
{
    if (!location || !ranges || !sentinelCharacterSet().contains(sentinel))
        return;
    // Tested from the highest block down; the set check above has already ruled out other
    // characters. For U+F312 the base is U+F310 and the aspect 2.
    const char16_t base = sentinel >= VXSelectionInsertionPointCharacter ? VXSelectionInsertionPointCharacter
                          : sentinel >= VXSelectionEndCharacter         ? VXSelectionEndCharacter
                                                                        : VXSelectionAnchorCharacter;
    const uint64_t aspect = sentinel - base;
    // Marks may arrive in any pane order: aspect 2 met first in an empty array adds three
    // placeholders, for indexes 0 to 2.
    while (ranges->count() <= aspect)
        ranges->addObject(pf::make<VXUnmarkedSelectionRange>());
    pf::Ref<pf::Object> found(const_cast<VXDocumentTextRange*>(location));
    // A start or insertion point replaces whatever the slot holds, so of several for one pane the
    // last one met stays until an end is handled.
    if (base != VXSelectionEndCharacter) {
        ranges->replaceObjectAtIndexWithObject(aspect, found);
        return;
    }
    auto* anchor = pf::as<VXDocumentTextRange>(ranges->objectAtIndex(aspect));
    const char* operation = "-[NSMutableAttributedString addSentinel:atDocumentTextLocation:toRangesArray:]";
    // An end without a start of its own is kept alone, as one in another
    // text is, rather than made a selection from the start of the text.
    const bool started = anchor && !dynamic_cast<const VXUnmarkedSelectionRange*>(anchor);
    // The fit is checked before the offsets are compared, since offsets in different texts say
    // nothing about each other.
    if (started && location->fitsWithDocumentTextRange(anchor)) {
        if (location->fineOffset() >= anchor->fineOffset()) {
            // The start's mark is already out when the end is met: marks at 3 and 8 are found at 3
            // and 7, which gives length 4.
            ranges->replaceObjectAtIndexWithObject(aspect,
                                                   anchor->locationBySettingRangeLength(location->fineOffset() - anchor->fineOffset()));
            return;
        }
        VXLog_imp(1, "%s end location less then start location?!. Start = %@ End = %@", operation, anchor->description(),
                  location->description());
    } else {
        VXLog_imp(1, "%s start/end locations don't fit. Start = %@ End = %@", operation,
                  anchor ? anchor->description() : QStringLiteral("(null)"), location->description());
    }
    // Reached by an end before its start, in another text or without a start; the end's place then
    // takes over the slot.
    ranges->replaceObjectAtIndexWithObject(aspect, found);
}

void extractAspectSelectionsIntoRangesArrayDocumentPart(pf::MutableAttributedString* text, pf::MutableArray* ranges,
                                                        VXDocumentPart* part)
{
    if (!text)
        return;
    pf::Ref<VXDocumentPart> owner(part);
    VXTextLocation location = VXTextLocationMakePlain(0);
    // The length is read anew in each round because every mark taken out shortens the text.
    while (VXTextLocationInRootRange(pf::makeRange(0, text->length()), location)) {
        const VXTextLocation found = searchForNextCharacterFromSetStartingAt(text, sentinelCharacterSet(), location);
        if (VXTextLocationNotFound(found))
            break;
        const char16_t sentinel = characterAtTextLocation(text, found);
        removeSentinelAtTextLocation(text, found);
        addSentinelAtDocumentTextLocationToRangesArray(
            sentinel, VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(owner, found).get(), ranges);
        // Searches on from the same place, as the next character has moved into it. Of two marks
        // at 3 and 4, the second stands at 3 once the first is out; a step forward would miss it.
        location = found;
    }
}

pf::Ref<pf::MutableArray> extractAspectSelections(pf::MutableAttributedString* mainText)
{
    auto ranges = pf::MutableArray::create();
    if (!mainText)
        return ranges;
    // One walk over the main text and its cells takes out its marks and
    // notes where the notes stand, so that the cells of a book's tables are
    // searched once. A note's place is final when it is met: the marks
    // before it are out, and those after it move nothing in front of them.
    // The notes' own marks are taken out after the main text's, in text
    // order, as panes are numbered.
    static const VXCharacterSet marksAndNotes = [] {
        VXCharacterSet set = sentinelCharacterSet();
        set.add(VXNoteCharacter);
        return set;
    }();
    struct NoteMet {
        pf::Ref<pf::Object> note;
        VXTextLocation location;
    };
    std::vector<NoteMet> notes;
    pf::Ref<VXDocumentPart> mainColumn = VXDocumentPart::mainColumnPart();
    VXTextLocation location = VXTextLocationMakePlain(0);
    while (VXTextLocationInRootRange(pf::makeRange(0, mainText->length()), location)) {
        const VXTextLocation found = searchForNextCharacterFromSetStartingAt(mainText, marksAndNotes, location);
        if (VXTextLocationNotFound(found))
            break;
        const char16_t character = characterAtTextLocation(mainText, found);
        if (character == VXNoteCharacter) {
            pf::Dictionary* attributes = attributesAtTextLocation(mainText, found);
            pf::Object* note = attributes ? attributes->objectForKey(kInlineNoteKey) : nullptr;
            if (pf::as<VXNoteInterface>(note))
                notes.push_back({pf::Ref<pf::Object>(note), found});
            // The note's character stays in the text, so the search has to step past it or it
            // would find the same note again without end.
            location = VXTextLocationStepOneCharacter(found);
            continue;
        }
        removeSentinelAtTextLocation(mainText, found);
        addSentinelAtDocumentTextLocationToRangesArray(
            character, VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(mainColumn, found).get(), ranges.get());
        location = found;
    }
    for (const NoteMet& met : notes) {
        auto* note = pf::as<VXNoteInterface>(met.note.get());
        auto part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), met.location));
        // All notes write into the same array, and the mark's code picks the slot: if the main
        // text held only pane 2's marks, slot 1 is a placeholder until a note supplies pane 1's.
        extractAspectSelectionsIntoRangesArrayDocumentPart(note->skankyGetMutableAttributedString(), ranges.get(), part.get());
    }
    return ranges;
}
