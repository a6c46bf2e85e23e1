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

#include "model/text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"

class VXAutotitleConfiguration;
class VXStyleSet;

pf::Ref<pf::AttributedString>
attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
    const pf::AttributedString* s, bool accept, uint16_t possibleBreakCharacters, const VXDocumentTextRange* baseRange,
    VXElementLengthChangeNotificationClient* client, const VXStyleSet* styleSet,
    const VXAutotitleConfiguration* configuration, bool digInAutotitles, bool digInHooters, bool digInFloatingTextBoxes,
    bool digInInlines);
