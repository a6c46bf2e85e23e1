#pragma once
// Attributed-text helpers: the end-of-text marker that closes every text
// part, splitting at a separator, and walking and rewriting attribute runs.

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <QStringList>

#include <functional>
#include <vector>

// The text without its last character (the caller knows it is the marker);
// an empty text comes back as it is.
pf::Ref<pf::AttributedString> attributedStringByDeletingEOT(const pf::AttributedString* s);
// The receiver when it ends with the marker, else a copy with appendEOT.
pf::Ref<pf::AttributedString> attributedStringByAppendingEOTIfNeeded(const pf::AttributedString* s);
// Appends the marker with all the attributes of the last character (none in
// an empty text).
void appendEOT(pf::MutableAttributedString* s);
void appendEOTIfNeeded(pf::MutableAttributedString* s);
void deleteEOTifNeeded(pf::MutableAttributedString* s);
// Appends the terminating character with the last character's attributes
// restricted to the listed keys (all of them when the list is empty).
void appendEOTAllowedAttributes(pf::MutableAttributedString* s, QChar terminator, const QStringList& allowedKeys);

// The ranges of the pieces between the separator's occurrences; the last may
// be empty. Without the separator (or for an empty text): (0, length).
std::vector<pf::Range> rangesOfComponantsSeperatedByString(const pf::AttributedString* s, const QString& separator);
// The pieces as attributed texts; the receiver itself when there is one piece.
std::vector<pf::Ref<pf::AttributedString>> componentsSeparatedByString(const pf::AttributedString* s,
                                                                       const QString& separator);
pf::Ref<pf::AttributedString> attributedStringByAppendingAttributedString(const pf::AttributedString* s,
                                                                          const pf::AttributedString* other);

// The attribute's value at the offset only when a run of it starts there.
pf::Object* attributeStartingAtOffset(const pf::AttributedString* s, const QString& key, uint64_t offset);
// Calls the block for each run from the range's start on, with the run's full
// range cut at the range's end (its start may lie before the range), until the
// block sets the flag or the range is covered.
void scanAttributesInRangeBlock(const pf::AttributedString* s, pf::Range range,
                                const std::function<void(pf::Range, pf::Dictionary*, bool*)>& block);
// Replaces, run by run within the range, the attributes with what the block
// answers; runs it answers none for are left alone.
void mapAttributesInRangeWithBlock(pf::MutableAttributedString* s, pf::Range range,
                                   const std::function<pf::Ref<pf::Dictionary>(pf::Dictionary*)>& block);
pf::Ref<pf::AttributedString> attributedStringByMappingAttributesWithBlock(
    const pf::AttributedString* s, const std::function<pf::Ref<pf::Dictionary>(pf::Dictionary*)>& block);
