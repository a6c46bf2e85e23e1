#pragma once
// The walk over the inline graphic objects (images, equations, text boxes on
// U+FFFC) of a document's main text and of the notes met in it, in document
// order: an object in a note comes where the note's placeholder stands.
// Headers, footers and the texts of text boxes are not entered.

#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/AttributedString.h"

// The next object at or after the location of the part (the main column, a
// note of this text, or any other part: from the start), length 1, and the
// part it lies in through `foundPart`; the plain location pf::NotFound with
// length 0 and no part when none is left, or when a note part names a note
// the text no longer holds.
VXTextLocationRange findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(
    const pf::AttributedString* mainText, VXTextLocation location, VXDocumentPart* part,
    pf::Ref<VXDocumentPart>* foundPart);
