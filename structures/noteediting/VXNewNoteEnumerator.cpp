/*
 * Walks from note to note by repeated searches in the text, keeping just the current location and
 * whether a search has been made. Each call to nextNote() continues from where the last one
 * stopped, and noteLocation() turns that internal position into the one callers can read
 * attributes at.
 */
#include "structures/noteediting/VXNewNoteEnumerator.h"

#include "structures/notes/VXNote.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Dictionary.h"

// The const_cast is there because the member reference holds a non-const pointer.
VXNewNoteEnumerator::VXNewNoteEnumerator(const pf::AttributedString* string, VXTextLocation location, bool backwards)
    : string_(const_cast<pf::AttributedString*>(string)), location_(location), backwards_(backwards)
{
}

pf::Ref<VXNewNoteEnumerator> VXNewNoteEnumerator::noteEmumeratorWithString(const pf::AttributedString* string)
{
    return initWithStringLocationBackwards(string, VXTextLocationMakePlain(0), false);
}

pf::Ref<VXNewNoteEnumerator> VXNewNoteEnumerator::backwardsNoteEmumeratorWithString(const pf::AttributedString* string)
{
    // Without a text the start is 0, which has no effect, as nextNote() then answers none at once.
    return initWithStringLocationBackwards(string, VXTextLocationMakePlain(string ? string->length() : 0), true);
}

pf::Ref<VXNewNoteEnumerator> VXNewNoteEnumerator::initWithStringLocationBackwards(const pf::AttributedString* string,
                                                                                  VXTextLocation location, bool backwards)
{
    return pf::make<VXNewNoteEnumerator>(string, location, backwards);
}

VXNote* VXNewNoteEnumerator::nextNote()
{
    if (!string_)
        return nullptr;
    for (;;) {
        // Once a search has failed, the location stays at not-found, so later calls end here
        // without searching again.
        if (VXTextLocationNotFound(location_))
            return nullptr;
        // Forwards the walk goes on past the note last answered; backwards
        // the search already goes on before the location it answered.
        if (beenThere_ && !backwards_)
            location_ = VXTextLocationStepOneCharacter(location_);
        // Set before the search because noteLocation(), called below, converts a backward location
        // only when this is true. The first forward call has not stepped, so a note at the very
        // start is found.
        beenThere_ = true;
        location_ = searchForNextNoteStartingAtNoteStreamBackwards(string_.get(), location_, nullptr, backwards_);
        if (VXTextLocationNotFound(location_))
            return nullptr;
        pf::Dictionary* attributes = attributesAtTextLocation(string_.get(), noteLocation());
        // A location whose attributes hold no note is passed over, and the loop searches on from
        // there.
        if (auto* note = attributes ? pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)) : nullptr)
            return note;
    }
}

VXTextLocation VXNewNoteEnumerator::noteLocation() const
{
    // Reading a cell note at the backward form would read the next cell.
    if (backwards_ && beenThere_ && !VXTextLocationNotFound(location_))
        return VXTextLocationAdaptFromBackwards(location_);
    return location_;
}
