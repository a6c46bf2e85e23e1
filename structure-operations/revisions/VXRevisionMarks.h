#pragma once
// Where tracked changes and comments show on the page, and stepping from
// comment to comment: the revision bars of a range (for the range and every
// text nested in it, each nested mark widened to its whole object in the
// root text, and touching marks of one strength merged), the coloured
// underlays of comments, the comments that begin at an offset, the next
// comment after a place in the document and the most relevant comment at an
// offset.

#include "structures/objects/VXAnnotation.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structure-operations/revisions/VXRevisionMarkRange.h"

#include "pf/AttributedString.h"

#include <vector>

class VXAutotitleConfiguration;

using VXRevisionMarkRangeArray = std::vector<pf::Ref<VXRevisionMarkRange>>;
using VXAnnotationMarkupRangeArray = std::vector<pf::Ref<VXAnnotationMarkupRange>>;

// The marks of this one text's range, `base` being the text's start.
void flatCollectRevisionMarkRangesInRangeBaseLocationArray(const pf::AttributedString* s, pf::Range range,
                                                           VXTextLocation base, VXRevisionMarkRangeArray* array);
VXRevisionMarkRangeArray collectRevisionMarkRangesInRangeAutotitleConfiguration(
    const pf::AttributedString* s, pf::Range range, const VXAutotitleConfiguration* configuration);

// One range per comment and stretch it covers, in the order they close.
VXAnnotationMarkupRangeArray collectAnnotationLevelInRange(const pf::AttributedString* s, pf::Range range);

// The comments at the offset that the character before it does not carry,
// in comment order.
std::vector<pf::Ref<VXAnnotation>> annotationsStartingAtOffset(const pf::AttributedString* s, uint64_t offset);

// The next comment in document order from the range's start (main text,
// table cells and notes), taking at that very place only identifiers above
// `annotationID`. The range becomes the comment's place, or none.
pf::Ref<VXAnnotation> findNextAnnotationAnnotationID(const pf::AttributedString* s,
                                                     pf::Ref<VXDocumentTextRange>* range, uint64_t annotationID);

// Of the comments on the character at the offset, the one that began last
// (the larger identifier among equals).
pf::Ref<VXAnnotation> getMostRelevantAnnotationForOffset(const pf::AttributedString* s, uint64_t offset);

// Whether the main text holds a comment the walk above can reach.
bool probeForAnnotations(const pf::AttributedString* s);
