#pragma once
// Where the matcher runs in a text: one flat text inside a range, with or
// without searched attributes, and a text part with the texts nested in it
// (table cells, comments, autotitle titles, citations, hyperlinks, inline
// text boxes), visited in reading order through the segment walk.
//
// An empty match (a match of no characters, as `a*` or `(x)?y?` give at every
// place that has no a) is not reported: the search goes on from the next
// start offset, so `a*` over "bbbaaa" finds "aaa". A stopped or failed
// matcher ends the search with that result, so callers can tell "the search
// was stopped" from "nothing found".

#include "find/matching/VXRegexSearch.h"

#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

class VXAutotitleConfiguration;
class VXRegex;

// Whether one run's attributes satisfy the searched attributes (a null value
// or a null font: any value).
bool matchSearchedAttributes(const pf::Dictionary* runAttributes, const pf::Dictionary* searchedAttributes);
// Whether any run could fail them: false for none, and for searched
// attributes whose every value reads as any value (an action that searches
// for no attribute still holds every key, each with a null value).
bool searchedAttributesNarrowSearch(const pf::Dictionary* searchedAttributes);
// Whether every run inside the range does; an empty range does.
bool matchSearchedAttributesAtRange(const pf::AttributedString* text, const pf::Dictionary* searchedAttributes,
                                    pf::Range range);

// Whether a search of the text in the match location would meet a comment's
// text anywhere: a search of a text without one may leave comments out.
bool searchMeetsComments(const pf::AttributedString* text, VXMatchLocation matchLocation,
                         const VXAutotitleConfiguration* autotitleConfiguration);

// The next match inside the range (forward from its start, backward from its
// end) whose characters carry the searched attributes. An expression that is
// the anything node alone finds the next stretch of runs with the attributes.
VXRegexSearchResult searchForRegexOptionsAttributesRangeBackwards(const pf::AttributedString* text,
                                                                  const VXRegex& regex, VXMatchOptions options,
                                                                  const pf::Dictionary* searchedAttributes,
                                                                  pf::Range range, bool backwards,
                                                                  VXRegexWorkBudget budget = {});

// The next match in the text and the texts nested in it from *location, in
// the texts the match location selects. Found: *location is the match start
// (its fine offset the start inside the text that holds the match) and the
// ranges are in that text. Otherwise *location is left as it was.
VXRegexSearchResult searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
    const pf::AttributedString* text, const VXRegex& regex, const pf::Dictionary* searchedAttributes,
    VXMatchOptions options, VXTextLocation* location, bool backwards, VXMatchLocation matchLocation,
    const VXAutotitleConfiguration* autotitleConfiguration, VXRegexWorkBudget budget = {});
