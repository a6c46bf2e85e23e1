#pragma once
// A position in an expression tree as the expression editor counts it: a
// path whose first entry is a position in the root group. Inside a group
// every character of a literal is one position and every other element is
// one; when the path goes on, the element at the entry is a group (or a
// literal, for the last entry) and the rest lies inside it. Immutable.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXRegexPosition : public pf::Object {
public:
    static pf::Ref<VXRegexPosition> regexPosition() { return pf::make<VXRegexPosition>(std::vector<uint64_t>{}); }
    static pf::Ref<VXRegexPosition> regexPositionWithSinglePosition(uint64_t position)
    {
        return pf::make<VXRegexPosition>(std::vector<uint64_t>{position});
    }
    static pf::Ref<VXRegexPosition> regexPositionWithPositions(std::vector<uint64_t> positions)
    {
        return pf::make<VXRegexPosition>(std::move(positions));
    }
    explicit VXRegexPosition(std::vector<uint64_t> positions) : positions_(std::move(positions)) {}

    uint64_t count() const { return positions_.size(); }
    const std::vector<uint64_t>& positions() const { return positions_; }
    // "VXRegexPosition positionAtIndex index out of bounds"
    uint64_t positionAtIndex(uint64_t index) const;
    // The first entry. "VXRegexPosition enclosingPosition position empty"
    uint64_t enclosingPosition() const;
    pf::Ref<VXRegexPosition> regexPositionByEnclosingIn(uint64_t position) const;
    pf::Ref<VXRegexPosition> regexPositionByAddingPosition(uint64_t position) const;
    // The last entry moved; the empty path stays as it is.
    pf::Ref<VXRegexPosition> regexPositionByAdvancingLastPositionBy(int64_t delta) const;
    // "VXRegexPosition regexPositionByRemovingEnclosing nothing to remove"
    pf::Ref<VXRegexPosition> regexPositionByRemovingEnclosing() const;
    pf::Ref<VXRegexPosition> regexPositionByShorteningToLength(uint64_t length) const;
    // The deepest path both share and, in *range, the positions there that
    // run from this one to the other (the other's element included when it
    // goes deeper). "VXRegexPosition commonPositionWithHigherPosition empty position"
    pf::Ref<VXRegexPosition> commonPositionWithHigherPositionRange(const VXRegexPosition* other, pf::Range* range) const;

    bool isEqual(const pf::Object* other) const override;
    QString description() const override;
    const char* className() const override { return "VXRegexPosition"; }

private:
    std::vector<uint64_t> positions_;
};
