#pragma once
// Putting the compiled replacement of a replace expression in place of one
// match, directly or as a tracked change of a change author.
//
// Tracking is decided once per replacement: without an author the text is
// replaced directly; with one, an expression that only keeps the found text
// replaces directly and records its attribute changes as tracked; any other
// removes the old text as a tracked deletion and inserts the new as a
// tracked insertion.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXRegexSearch.h"

#include "text/locations/VXTextLocation.h"

#include "pf/MutableAttributedString.h"

#include <optional>

class VXAutotitleConfiguration;
class VXCachingTableCellAccessor;
class VXChangeAuthor;

// Replaces the range by the text as a tracked change of the author; answers
// the change of length (a kept deletion counts: the inserted length).
int64_t trackChangesReplaceCharactersInRangeWithAttributedStringChangeAuthorTimeStampHideDeletionsInsideTableAutotitleConfiguration(
    pf::MutableAttributedString* text, pf::Range range, const pf::AttributedString* replacement, VXChangeAuthor* author,
    double timeStamp, bool hideDeletions, bool insideTable, const VXAutotitleConfiguration* configuration);

// Replaces the match (its start `location` in `text`, its ranges `backreferences`)
// by the replace expression's text; answers the change of length. Matches in
// the text itself, in its table cells (through the accessor, which the
// caller flushes once at the end) and in the objects nested in either
// (autotitle titles, citations, hyperlinks, inline text boxes, comments) are
// replaced; the change is that of the text that holds the match.
std::optional<int64_t> replaceCharactersInLocation(pf::MutableAttributedString* text, VXTextLocation location,
                                                   const VXRegexMatchResult& backreferences,
                                                   const VXRegexGroup& replaceExpression,
                                                   const pf::Dictionary* replaceAttributes,
                                                   bool patchPagesAndSections, const VXReplaceEnvironment& environment,
                                                   bool hideDeletions,
                                                   VXCachingTableCellAccessor* tableCellAccessor = nullptr);
