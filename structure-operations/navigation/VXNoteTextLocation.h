#pragma once
// Where the note a note part names stands in a main text. The part carries
// the note's runtime identifier and the last known place of its placeholder;
// that place is tried first, and the text is searched (its table cells
// included) only when the note has moved.

#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"

// The location of the placeholder (the part's hint is updated); the plain
// location pf::NotFound for a part that is no note part, or whose note the
// text does not hold.
VXTextLocation findNoteTextLocationWithDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part);
