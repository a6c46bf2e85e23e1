#pragma once
// Keeping the attributes that must be constant over a paragraph, a section
// or a page range constant after text was inserted, and replacing groups of
// attributes over a range.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <QStringList>

#include <cstdint>

// Makes the paragraphs the range touches (and, with doPagesAndSections, its
// sections and page ranges) consistent: the text continuing the unit before
// the range takes that unit's attributes, every unit the range starts takes
// those of its own first character. The character before the range is read
// from `stringToMatch` at `stringLocation` when one is given (the text the
// insertion came into), else from the text itself.
void fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(pf::MutableAttributedString* text,
                                                                              pf::Range range, bool doPagesAndSections,
                                                                              const pf::AttributedString* stringToMatch,
                                                                              uint64_t stringLocation);
void fixRangingAttributesInRangeDoPagesAndSections(pf::MutableAttributedString* text, pf::Range range,
                                                   bool doPagesAndSections);
// The whole text takes the paragraph-, section- and page-ranging attributes
// of the dictionary.
void matchRangingAttributesWithDict(pf::MutableAttributedString* text, const pf::Dictionary* attributes);
// Removes every key of the group over the range, then adds the dictionary.
void replaceAttributesFromGroupWithAttributesRange(pf::MutableAttributedString* text, const QStringList& group,
                                                   const pf::Dictionary* attributes, pf::Range range);
