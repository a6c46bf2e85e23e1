#pragma once
// Walking a whole document in reading order, one segment at a time: from a
// document text range, the next run of text in one text (a text segment) or
// the next inline element without a text of its own (an element segment,
// one character long). The walk goes down into headers and footers,
// floating elements, comments, table cells, notes and inline objects, and
// comes back out after each. The index-mark map, the lists of index-record
// references and the searches for the next index mark or story point rest
// on it.
//
// Order, forwards through the main text: at each page-range start first
// every visible header and footer (first-page, odd, even) with everything in
// it, then every floating element of the range, then the comments anchored
// there; then the text up to the next segment start; each table's cells in
// order; each note's text right after its placeholder; each inline's text or
// the inline itself.
//
// The walk is made of three pieces: a scan that finds where the next segment
// starts in one text and its kind, a dig that turns a segment start into the
// first position inside it, and a step that moves from the end of a nested
// text to where the walk goes on outside it.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"

#include <array>
#include <cstdint>
#include <functional>

// What starts at a position.
enum VXSegmentType : int32_t {
    VXSegmentTypeNone = 0,
    VXSegmentTypeHooters = 1,
    VXSegmentTypeFloatingElements = 2,
    VXSegmentTypeAnnotations = 3,
    VXSegmentTypeTable = 4,
    VXSegmentTypeNote = 5,
    VXSegmentTypeAutotitle = 6,
    VXSegmentTypeCitation = 7,
    VXSegmentTypeHyperlink = 8,
    VXSegmentTypeDate = 9,
    VXSegmentTypeFormula = 10,
    VXSegmentTypeReference = 11,
    VXSegmentTypeGraphicObject = 12,
    VXSegmentTypeBookmark = 13,
    VXSegmentTypeIndexMark = 14,
    VXSegmentTypeStoryPoint = 15,
};

// What the walk has already visited at a page-range start or comment anchor
// when it comes back there.
enum VXSegmentSkipLevel : int32_t {
    VXSegmentSkipNothing = 0,
    VXSegmentSkipHooters = 1,
    VXSegmentSkipFloatingElements = 2,
    VXSegmentSkipAnnotations = 3,
};

// The segment type of a placeholder; any other character is logged and
// answers none.
VXSegmentType VXSegmentTypeFromCharacter(char16_t c);

// Which of the six headers and footers (by hooter type index) are visible
// in the page range at the offset.
std::array<bool, 6> availableHooterTypesAtOffset(const pf::AttributedString* text, uint64_t offset);

// Where the next segment starts in the text from the offset, past what the
// skip level says was visited; its type through the pointer (none when
// nothing starts before the end, and then the answer is the text's length,
// or the offset itself when it is at or past the end).
uint64_t scanForNextSegmentTypeFromOffsetSkippingSegmenTypeSkipAnnotations(const pf::AttributedString* text,
                                                                           uint64_t offset, int32_t skipLevel,
                                                                           VXSegmentType* type, bool skipAnnotations);

// The first position inside the segment that starts at the location, or none
// (logged) when no such segment stands there.
pf::Ref<VXDocumentTextRange> digIntoSegmentTypeAtLocation(const pf::AttributedString* mainText, VXSegmentType type,
                                                          const VXDocumentTextRange* location);

// Where the walk goes on after the end of the location's text or element;
// none at the end of the document. Sets the skip level for the scan there.
pf::Ref<VXDocumentTextRange> stepLocationToNextSkipImmediateElementsOfType(const pf::AttributedString* mainText,
                                                                           const VXDocumentTextRange* location,
                                                                           int32_t* skipLevel);

// The next segment (leading edge) from the location; none at the end. A
// caller goes on with the segment's endLocation.
pf::Ref<VXDocumentTextRange> nextSegmentWithLocationSkipAnnotations(const pf::AttributedString* mainText,
                                                                    const VXDocumentTextRange* location,
                                                                    bool skipAnnotations);

// The next element segment of an index mark (or story point); none.
pf::Ref<VXDocumentTextRange> findNextIndexMarkStartingAt(const pf::AttributedString* mainText,
                                                         const VXDocumentTextRange* location);
pf::Ref<VXDocumentTextRange> findNextStoryPointStartingAt(const pf::AttributedString* mainText,
                                                          const VXDocumentTextRange* location);

// Calls the block for each segment of the range, the last one cut at the
// range's end.
void processSegmentsInRangeSkipAnnotationsWithBlock(const pf::AttributedString* mainText,
                                                    const VXDocumentTextRange* range, bool skipAnnotations,
                                                    const std::function<void(VXDocumentTextRange*)>& block);
