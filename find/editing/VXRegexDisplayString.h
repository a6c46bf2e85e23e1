#pragma once
// The expression editor's display string of an expression tree: literal text
// as itself, every other node as one or more tokens (VXRegexInlineGlypher),
// a group between its bracket tokens (the open bracket numbered with its
// capture number up to 9), a group shown by name as its name between
// brackets, a set or range as its members between brackets; and the mapping
// between display offsets and positions (VXRegexPosition) by which a
// selection in the display snaps to whole elements of one group.

#include "find/editing/VXRegexPosition.h"
#include "find/expressions/VXRegexGroup.h"

#include "pf/AttributedString.h"

// On a group's name (1) and on a set's or range's members (2): the editor
// draws a background under them.
inline const QString kRegexBackgroundDrawingKey = QStringLiteral("VXBackgroundDrawingKey");

// The node's display string; a capturing group counts itself in
// *capturingGroupIndex (the root, external, does not).
pf::Ref<pf::AttributedString> regexDisplayString(const VXRegex& node, bool externalGroup, int64_t* capturingGroupIndex);
uint64_t regexDisplayLength(const VXRegex& node, bool externalGroup);

// The position a display offset stands for: the second half of a token run
// counts as after the element.
pf::Ref<VXRegexPosition> regexPositionForDisplayOffset(const VXRegexGroup& group, uint64_t offset, bool externalGroup);
uint64_t regexDisplayOffsetForPosition(const VXRegexGroup& group, const VXRegexPosition* position, bool externalGroup);

// The path both ends of a display range share and, in *range, the positions
// there it covers; the display range snapped to them.
pf::Ref<VXRegexPosition> regexPositionRangeForDisplayRange(const VXRegexGroup& root, pf::Range displayRange,
                                                           pf::Range* range);
pf::Range quantizeDisplayRange(const VXRegexGroup& root, pf::Range displayRange);

// The word around a position, in positions of the group the path ends in
// (answered): inside a literal the word of its text, any other element its
// own position, the group's total an empty range there.
// "VXRegexGroup wordRangeAtPosition position out of bounds"
pf::Ref<VXRegexPosition> regexWordRangeAtPosition(const VXRegexGroup& group, const VXRegexPosition* position,
                                                  pf::Range* wordRange);
// The same for a display offset, as a display range (what a double click
// selects).
pf::Range regexWordRangeAtDisplayOffset(const VXRegexGroup& root, uint64_t offset);
