#pragma once
// Accepting or rejecting every tracked change of a text at once, in the text
// and in what is nested in it (table cells and notes always; autotitle
// titles, citation, hyperlink and text-box texts, header and footer
// overrides and floating text boxes when asked). Accepted insertions and
// rejected deletions become plain text, rejected insertions and accepted
// deletions go, accepted attribute changes lose their records and rejected
// ones bring back the attributes from before them.
//
// The receiver never changes: the answer is the receiver itself when it held
// no change, else a new text. Every change of length is told to the client
// with its place: the base range with its fine range set to the change.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"

class VXAutotitleConfiguration;
class VXStyleSet;

// Settling every revision of a text: accept or reject, the break characters
// that may end a deleted run, where the text stands in the document, the
// client told of length changes, the style set and autotitle configuration,
// and which nested texts are settled too (all by default).
struct VXRevisionSettling {
    const pf::AttributedString* text = nullptr;
    bool accept = false;
    uint16_t possibleBreakCharacters = 0;
    const VXDocumentTextRange* baseRange = nullptr;
    VXElementLengthChangeNotificationClient* client = nullptr;
    const VXStyleSet* styleSet = nullptr;
    const VXAutotitleConfiguration* configuration = nullptr;
    bool digInAutotitles = true;
    bool digInHooters = true;
    bool digInFloatingTextBoxes = true;
    bool digInInlines = true;
};

pf::Ref<pf::AttributedString>
attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
    const VXRevisionSettling& settling);
