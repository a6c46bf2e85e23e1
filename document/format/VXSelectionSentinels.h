#pragma once
// The selections of a document window's panes travel inside the saved text:
// just before the document is archived a mark character is put at each end
// of each pane's selection, the text coder writes each mark as an element
// of its own, and after loading the marks are taken out again and become
// one selection per pane. Selections so survive every conversion the text
// undergoes on the way.
//
// For the pane of aspect index i (0 to 15): U+F300 + i marks the start of a
// selection, U+F310 + i its end, U+F320 + i an empty selection. A mark takes
// the attributes of the character it is put in front of. Only selections in
// the main text and in notes (table cells in them included) are kept; any
// other selection is kept as the empty range at the start of the main text.
//
// The marks are put into the texts in place (the main text's and the
// notes' own mutable texts), without undo or damage: nothing may look at the
// text between putting them in and taking them out.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

// Puts the mark at the offset, with the attributes of the character now
// there. An offset past the text is refused (logged).
void insertSentinelAtIndex(pf::MutableAttributedString* text, char16_t sentinel, uint64_t index);
// Puts the mark at the location's fine offset in the text that holds the
// location (a note's own text for a note part; a cell's text for a location
// in a cell), then tells the client (the location, +1).
void insertSentinelAtLocationLengthChangeClient(pf::MutableAttributedString* text, char16_t sentinel,
                                                const VXDocumentTextRange* location,
                                                VXElementLengthChangeNotificationClient* client);
// Deletes the character at the location's fine offset of the receiver (in
// the cell's text for a location in a cell).
void removeSentinelAtTextLocation(pf::MutableAttributedString* text, VXTextLocation location);
// The same in the text that holds the location, then tells the client (the
// location with length 1, −1).
void removeSentinelAtLocationLengthChangeClient(pf::MutableAttributedString* text, const VXDocumentTextRange* location,
                                                VXElementLengthChangeNotificationClient* client);

// Marks the selections (one VXDocumentTextRange per aspect index) in the
// main text and its notes; answers the places of the marks, in the order
// they were put in.
pf::Ref<pf::Array> insertSelectionSentinelsForRanges(pf::MutableAttributedString* mainText, const pf::Array* ranges);
// Takes out the marks at the places answered by insertSelectionSentinelsForRanges.
void removeSelectionSentinelsInLocations(pf::MutableAttributedString* mainText, const pf::Array* locations);

// Records one mark found at the place in the selections by aspect index
// (missing indexes up to its own become empty ranges at the start of the
// main text).
void addSentinelAtDocumentTextLocationToRangesArray(char16_t sentinel, const VXDocumentTextRange* location,
                                                    pf::MutableArray* ranges);
// Takes every mark out of the text of the given part and records it.
void extractAspectSelectionsIntoRangesArrayDocumentPart(pf::MutableAttributedString* text, pf::MutableArray* ranges,
                                                        VXDocumentPart* part);
// Takes every mark out of the main text and its notes: one selection per
// aspect index found.
pf::Ref<pf::MutableArray> extractAspectSelections(pf::MutableAttributedString* mainText);
