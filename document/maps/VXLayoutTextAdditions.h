#pragma once
// What layout does to a title before it shows it: line separators as
// spaces (one-line renderings), the rendering's character attributes put on
// while each run keeps its style variation, and tracked changes applied as
// the final text reads.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>

// Every U+2028 as a space; the receiver itself when it has none.
pf::Ref<pf::AttributedString> attributedStringByReplacingLineBreaksWithSpaces(const pf::AttributedString* s);

// Every run gets exactly the dictionary's attributes, keeping its own style
// variation, except that a run in the variation `ignoreVariation` takes the
// dictionary's variation instead (the base variation sets none).
void applyCharacterAttributesAndMapVariations(pf::MutableAttributedString* s, const pf::Dictionary* attributes,
                                              int32_t ignoreVariation);
pf::Ref<pf::MutableAttributedString> attributedStringByApplyingCharacterAttributesAndMappingVariations(
    const pf::AttributedString* s, const pf::Dictionary* attributes, int32_t ignoreVariation);

// Deleted text removed, hidden insertions unpacked, insertions unmarked; the
// receiver itself when nothing changes.
pf::Ref<pf::AttributedString> attributedStringByCrudlyApplyingTrackChanges(const pf::AttributedString* s);
