#pragma once
// Accepting and rejecting one tracked change of a text part. Accepting makes
// the change part of the text and drops its mark; rejecting brings back what
// was there before. Each operation works through the text part's own edits
// and brackets, so one acceptance tells the clients once and undoes as one
// step.
//
// The flat operations act on one marked run of the receiver's own text; the
// record is read at the range's first character. The dispatcher finds the
// text that holds a revision (the receiver, or a table cell in it) from a
// document text range and a revision type:
//   0 insertion, 1 deletion, 2 replacement (a deletion followed by an
//   insertion), 3 character, 4 paragraph, 5 list, 6 section and 7 page
//   attribute change; any other type changes nothing.

#include "text/locations/VXDocumentTextRange.h"
#include "text/editing/VXString.h"

#include "pf/Geometry.h"

#include <cstdint>

class VXAutotitleConfiguration;
class VXStyleSet;

// Answers the change of length of the text.
int64_t flatAcceptOrRejectAtRangeAcceptInsertion(VXString* string, pf::Range range, bool accept, bool insertion);
void flatAcceptOrRejectCharacterAttributesChangeAtRangeAccept(VXString* string, pf::Range range, bool accept);
void flatAcceptOrRejectParagraphAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                       const VXStyleSet* styleSet);
void flatAcceptOrRejectListAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                  const VXStyleSet* styleSet);
void flatAcceptOrRejectSectionAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                     const VXStyleSet* styleSet);
void flatAcceptOrRejectPageAttributesChangeAtRangeAcceptStyleSet(VXString* string, pf::Range range, bool accept,
                                                                  const VXStyleSet* styleSet);

// Insertions, deletions and replacements tell the client the change of
// length once, with the document text range.
void acceptOrRejectRevisionAtDocumentTextRangeRevisionTypeAcceptAutotitleConfigurationLengthChangeClientStyleSet(
    VXString* string, VXDocumentTextRange* range, int32_t revisionType, bool accept,
    const VXAutotitleConfiguration* configuration, VXElementLengthChangeNotificationClient* client,
    const VXStyleSet* styleSet);
