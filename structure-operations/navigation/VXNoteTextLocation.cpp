/*
 * Finds a note's placeholder by testing the part's cached location, then going through the text's
 * notes from offset 0; a hit from that search is written back to the part for the next lookup.
 */
#include "structure-operations/navigation/VXNoteTextLocation.h"

#include "structures/notes/VXNote.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "text/locations/VXTextLocationAccess.h"

VXTextLocation findNoteTextLocationWithDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part)
{
    if (!part || !part->isNoteType())
        return VXTextLocationMakePlain(pf::NotFound);
    const VXNotePointer pointer = part->notePointer();
    auto holdsTheNote = [&](VXTextLocation location) {
        const VXNote* note = pf::as<VXNote>(noteAtTextLocation(mainText, location));
        return note && note->runtimeID() == pointer.runtimeID;
    };
    // The cache may predate edits, so its range is checked before the text is read there.
    if (validTextLocation(mainText, pointer.cache_noteTextLocation) && holdsTheNote(pointer.cache_noteTextLocation))
        return pointer.cache_noteTextLocation;
    VXTextLocation location = VXTextLocationMakePlain(0);
    for (;;) {
        location = searchForNextNoteStartingAtNoteStreamBackwards(mainText, location, nullptr, false);
        if (VXTextLocationNotFound(location))
            return location;
        if (holdsTheNote(location)) {
            part->skankySetNoteTextLocationHint(location);
            return location;
        }
        // Moves past the rejected placeholder, so the search can't hand it back again.
        location = VXTextLocationStepOneCharacter(location);
    }
}
