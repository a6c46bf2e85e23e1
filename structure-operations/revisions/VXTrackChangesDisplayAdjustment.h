#pragma once
// Bringing a text to a display mode of tracked changes: every insertion or
// deletion whose hidden state does not fit the mode is packed into its
// placeholder or unpacked from it, in the text and in the texts nested in it
// (table cells, notes, inline citations, hyperlinks and text boxes; autotitle
// titles, header and footer overrides and floating text boxes when asked).
//
// The receiver never changes: the answer is the receiver itself when nothing
// needed to change, else a new text. Every packing or unpacking that changes
// a length is told to the client with its place in the document (the base
// location with the change's offset, in the document part), so that held
// ranges follow.

#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"

class VXAutotitleConfiguration;

// Adjusting a text to a display mode of tracked changes: the text and the
// mode, the client told of length changes, where the text stands, the break
// characters that may end a hidden run, the document part, the autotitle
// configuration, and which nested texts are adjusted too (all by default).
struct VXTrackChangesDisplayAdjusting {
    const pf::AttributedString* text = nullptr;
    const VXTrackChangesDisplayMode* mode = nullptr;
    VXElementLengthChangeNotificationClient* client = nullptr;
    VXTextLocation baseLocation = VXTextLocationMakePlain(0);
    uint16_t possibleBreakCharacters = 0;
    const VXDocumentPart* documentPart = nullptr;
    const VXAutotitleConfiguration* configuration = nullptr;
    bool digInAutotitles = true;
    bool digInHooters = true;
    bool digInFloatingTextBoxes = true;
};

pf::Ref<pf::AttributedString>
attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
    const VXTrackChangesDisplayAdjusting& adjusting);
