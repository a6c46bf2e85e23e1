#pragma once
// A token of the expression editor's display string: one U+F701 character
// whose "custom-inline" attribute holds this record of what the token shows
// (its type, the node's repeats, greediness and negation, a capture number,
// a back-reference index or a character). The editor's interface draws the
// picture from it; the record never changes once made.

#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <cstdint>

class VXRegexInlineGlypher : public pf::Object {
public:
    // Types 15 and 17 (the negated boundaries) are negated whatever is given.
    VXRegexInlineGlypher(int32_t type, uint64_t minRepeats, uint64_t maxRepeats, bool greedy, bool negated,
                         int64_t capturingIndex, uint64_t indexExtra)
        : type_(type), minRepeats_(minRepeats), maxRepeats_(maxRepeats), greedy_(greedy),
          negated_(negated || type == 15 || type == 17), capturingIndex_(capturingIndex), indexExtra_(indexExtra)
    {
    }
    // The token as a one-character display string.
    static pf::Ref<pf::AttributedString> attributedStringWithRegInlineOfTypeMinRepeatsMaxRepeatsGreedyNegatedCapturingIndexIndexExtra(
        int32_t type, uint64_t minRepeats, uint64_t maxRepeats, bool greedy, bool negated, int64_t capturingIndex,
        uint64_t indexExtra);
    // Min 1, max 1, lazy, not negated, no indexes.
    static pf::Ref<pf::AttributedString> attributedStringWithRegInlineOfType(int32_t type);

    int32_t type() const { return type_; }
    uint64_t minRepeats() const { return minRepeats_; }
    uint64_t maxRepeats() const { return maxRepeats_; }
    bool greedy() const { return greedy_; }
    bool negated() const { return negated_; }
    int64_t capturingIndex() const { return capturingIndex_; }
    uint64_t indexExtra() const { return indexExtra_; }
    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXRegexInlineGlypher"; }

private:
    int32_t type_;
    uint64_t minRepeats_;
    uint64_t maxRepeats_;
    bool greedy_;
    bool negated_;
    int64_t capturingIndex_;
    uint64_t indexExtra_;
};
