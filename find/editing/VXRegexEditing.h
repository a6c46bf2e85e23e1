#pragma once
// What the expression editor does to an expression tree, by positions
// (VXRegexPosition): finding the node at a position, deleting, inserting,
// replacing, grouping, ungrouping and extracting, and counting the
// capturing groups before a position. Every operation answers a new tree
// and leaves the one given as it was; new groups keep the edited group's
// settings, so literals merge again and alternatives are found anew.
//
// A position or range outside the group raises VXRegexError with the reason
// given at each operation.

#include "find/editing/VXRegexPosition.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"

// Every character of a literal is one position, any other element one.
uint64_t regexPositionTotal(const VXRegexGroup& group);
// The element holding the position; the element count past the last.
uint64_t regexElementIndexForPositionIndex(const VXRegexGroup& group, uint64_t position);
// The element's first position.
// "VXRegexGroup positionIndexForElementIndex elementIndex out of bounds"
uint64_t regexPositionIndexForElementIndex(const VXRegexGroup& group, uint64_t elementIndex);

// "VXRegexGroup regexAtPosition position out of bounds"
pf::Ref<VXRegex> regexAtPosition(const VXRegexGroup& group, const VXRegexPosition* position);
// The range's positions taken out of the group the path names (the path's
// last entry stands for a literal's characters when it ends in one).
// "VXRegexGroup regexByDeletingInPosition position out of bounds"
pf::Ref<VXRegexGroup> regexByDeletingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                     pf::Range range);
// Before the element at the path's last entry, splitting a literal there;
// at the group's total, after its last element.
// "VXRegexGroup regexByInsertingRegexElements position out of bounds"
pf::Ref<VXRegexGroup> regexByInsertingRegexElementsInPosition(const VXRegexGroup& group,
                                                              const VXRegexGroup::Elements& elements,
                                                              const VXRegexPosition* position);
pf::Ref<VXRegexGroup> regexByInsertingRegexInPosition(const VXRegexGroup& group, const pf::Ref<VXRegex>& regex,
                                                      const VXRegexPosition* position);
// "VXRegexGroup regexByReplacingRegexInPosition position out of bounds",
// "VXRegexGroup regexByReplacingRegexInPosition position not on element boundery"
pf::Ref<VXRegexGroup> regexByReplacingRegexInPositionWithRegex(const VXRegexGroup& group,
                                                               const VXRegexPosition* position,
                                                               const pf::Ref<VXRegex>& regex);
// The range's positions become a capturing group in their place.
// "VXRegexGroup regexByGroupingInPosition position out of bounds"
pf::Ref<VXRegexGroup> regexByGroupingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                     pf::Range range);
// Each group among the elements the range covers gives way to its elements.
// "VXRegexGroup regexByUngroupingInPosition position out of bounds"
pf::Ref<VXRegexGroup> regexByUngroupingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                       pf::Range range);
// The group that grouping the range makes.
pf::Ref<VXRegex> regexByExtractingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                  pf::Range range);
// A copy with another name and display setting.
pf::Ref<VXRegexGroup> regexGroupBySettingNameDisplayAsName(const VXRegexGroup& group, const QString& name,
                                                           bool displayAsName);
// How many capturing groups open before the position (the root not
// counted): those entered along the path and those wholly before it.
int64_t countGroupIndexUpToPosition(const VXRegexGroup& root, const VXRegexPosition* position);

// A literal cut at a one-entry path: the first half answered, the second in
// *otherHalf (either none at the ends).
// "VXRegexLiteral literalBySplittingAtPosition empty or too big position",
// "VXRegexLiteral literalBySplittingAtPosition position out of bounds"
pf::Ref<VXRegexLiteral> literalBySplittingAtPosition(const VXRegexLiteral& literal, const VXRegexPosition* position,
                                                     pf::Ref<VXRegexLiteral>* otherHalf);
// None when the whole text goes.
// "VXRegexLiteral regexByDeletingInPosition position out of bounds (tried to nest)"
pf::Ref<VXRegexLiteral> literalByDeletingInPositionRange(const VXRegexLiteral& literal, const VXRegexPosition* position,
                                                         pf::Range range);
