#pragma once
// Replacing a match that lies inside a nested object: an autotitle's title,
// a citation's or hyperlink's shown text, an inline text box's text, or a
// comment's words. The nested text is copied, the match replaced in the
// copy, and a new object made from the copy takes the old one's place in
// its container (the text itself, or a table cell's contents).
//
// Comments are never tracked. The other nested texts are replaced directly
// when the object was inserted by the same author (the whole object is his
// tracked insertion already), else as a tracked change of the author.

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXRegexSearch.h"

#include "text/locations/VXTextLocation.h"

#include "pf/MutableAttributedString.h"

#include <optional>

class VXCachingTableCellAccessor;

// The change of the nested text's length, or none when the location names
// no object the expression can be put into.
std::optional<int64_t> replaceCharactersInNestedLocation(pf::MutableAttributedString* text, VXTextLocation location,
                                                         const VXRegexMatchResult& backreferences,
                                                         const VXRegexGroup& replaceExpression,
                                                         const pf::Dictionary* replaceAttributes,
                                                         const VXReplaceEnvironment& environment, bool hideDeletions,
                                                         VXCachingTableCellAccessor* tableCellAccessor);
