/*
 * Finds the next inline object forwards through a main text and its notes. The walk holds a
 * position in the main text and, while inside a note, a second one in the note's text. On each
 * pass in the main text it compares the next note with the next object, and either answers the
 * object or enters the note. When a note has nothing left, the walk goes on after its placeholder.
 * The search includes its start, so a caller continues with the returned part and the location
 * after the returned range.
 */
#include "structure-operations/navigation/VXInlineGraphicObjectSearch.h"

#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "structures/segments/VXSegmentTraversal.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Dictionary.h"

namespace {

const VXCharacterSet& inlineElementSet()
{
    static const VXCharacterSet set{VXInlineElementCharacter};
    return set;
}

VXTextLocation nextInlineElement(const pf::AttributedString* text, VXTextLocation from)
{
    return searchForNextCharacterFromSetStartingAtBackwards(text, inlineElementSet(), from, false);
}

// A placeholder character whose object has gone is passed over.
bool holdsObject(const pf::AttributedString* text, VXTextLocation location)
{
    // Both the attributes and the object under the key must be there. The object's class is not
    // tested, so any kind counts.
    const pf::Dictionary* attributes = attributesAtTextLocation(text, location);
    return attributes && attributes->objectForKey(kInlineElementObjectKey);
}

VXTextLocationRange notFound() { return VXTextLocationRangeMake(VXTextLocationMakePlain(pf::NotFound), 0); }

// Where the walk stands: in the main text, and inside a note while `note`
// is set (`notePosition` in its text, `notePlaceholder` in the main text).
struct Walk {
    // The main loop tests mainPosition even while a note is being searched, so it must stay inside
    // the main text all that time.
    const pf::AttributedString* mainText;
    VXTextLocation mainPosition;
    VXNote* note = nullptr;
    VXTextLocation notePlaceholder{};
    VXTextLocation notePosition{};
};

// Stepping past the placeholder keeps the same note from being entered again. notePlaceholder must
// be set before this is called.
void leaveNote(Walk& walk)
{
    walk.mainPosition = VXTextLocationStepOneCharacter(walk.notePlaceholder);
    walk.note = nullptr;
}

} // namespace

VXTextLocationRange findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(
    const pf::AttributedString* mainText, VXTextLocation location, VXDocumentPart* part,
    pf::Ref<VXDocumentPart>* foundPart)
{
    // Cleared before the first return, so each miss leaves no part behind.
    if (foundPart)
        *foundPart = nullptr;
    if (!mainText)
        return notFound();
    // This start at 0 stands for a null part and for parts other than a note or the main column,
    // and their location is ignored.
    Walk walk{mainText, VXTextLocationMakePlain(0)};
    if (part && part->type() == kDP_Note) {
        walk.note = dynamic_cast<VXNote*>(VXMainTextNoteFinder::shared()->noteObjectWithDocumentPart(mainText, part));
        walk.notePlaceholder = findNoteTextLocationWithDocumentPart(mainText, part);
        // Starting over from the top would meet the same objects again.
        if (!walk.note || VXTextLocationNotFound(walk.notePlaceholder))
            return notFound();
        // Keeps the loop condition true while the note is searched. leaveNote moves the position
        // on afterwards.
        walk.mainPosition = walk.notePlaceholder;
        walk.notePosition = location;
    } else if (part && part->type() == kDP_MainColumn) {
        walk.mainPosition = location;
    }

    // The walk only goes forwards, so a position at the very end of the text has nothing after it
    // and ends the loop.
    const pf::Range whole = pf::makeRange(0, mainText->length());
    while (VXTextLocationInRootRange(whole, walk.mainPosition)) {
        if (walk.note) {
            const pf::AttributedString* noteText = walk.note->text();
            // A note without a text is treated like one with no object left.
            const VXTextLocation found = noteText ? nextInlineElement(noteText, walk.notePosition)
                                                  : VXTextLocationMakePlain(pf::NotFound);
            if (VXTextLocationNotFound(found)) {
                leaveNote(walk);
                continue;
            }
            if (holdsObject(noteText, found)) {
                if (foundPart)
                    *foundPart = VXDocumentPart::documentPartWithNotePointer(
                        VXNotePointerMake(walk.note->runtimeID(), walk.notePlaceholder));
                return VXTextLocationRangeMake(found, 1);
            }
            // Without this step the same empty placeholder would be found on the next pass.
            walk.notePosition = VXTextLocationStepOneCharacter(found);
            continue;
        }
        const VXTextLocation note = searchForNextNoteStartingAtNoteStreamBackwards(mainText, walk.mainPosition, nullptr, false);
        const VXTextLocation object = nextInlineElement(mainText, walk.mainPosition);
        const bool noNote = VXTextLocationNotFound(note);
        const bool noObject = VXTextLocationNotFound(object);
        if (noNote && noObject)
            break;
        // With a note at 9 and an object at 12 the note is entered first. The walk then comes back
        // at 10 and finds the object at 12 again. An object at 7 would be answered before the note
        // is entered.
        if (noNote || (!noObject && VXTextLocationsCompare(object, note) < 0)) {
            if (holdsObject(mainText, object)) {
                if (foundPart)
                    *foundPart = VXDocumentPart::mainColumnPart();
                return VXTextLocationRangeMake(object, 1);
            }
            walk.mainPosition = VXTextLocationStepOneCharacter(object);
            continue;
        }
        walk.note = dynamic_cast<VXNote*>(noteAtTextLocation(mainText, note));
        walk.notePlaceholder = note;
        walk.notePosition = VXTextLocationMakePlain(0);
        // A placeholder without a usable note is passed over. The placeholder was stored just
        // above, which leaveNote relies on.
        if (!walk.note)
            leaveNote(walk);
    }
    return notFound();
}
