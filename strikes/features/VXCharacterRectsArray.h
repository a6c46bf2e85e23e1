#pragma once
// The characters of a stretch of bidirectional text in visual order, left
// to right, each with the edges and x positions of its two sides. Caret
// movement walks this array to step over mixed-direction text.

#include "foundation/containers/VXStructMutableArray.h"
#include "foundation/records/VXTextRecords.h"

#include <cstdint>

struct VXCharacterSide {
    VXCharacterEdge edge;
    double x = 0;
};

struct VXCharacterRect {
    VXCharacterSide left;
    VXCharacterSide right;
};

// The offset of an edge that no character has.
inline constexpr uint64_t VXCharacterRectsNotFound = uint64_t(INT64_MAX);

class VXCharacterRectsArray : public pf::Object {
public:
    VXCharacterRectsArray();
    static pf::Ref<VXCharacterRectsArray> init() { return pf::make<VXCharacterRectsArray>(); }

    uint64_t count() const { return rects_->count(); }
    // Kept ordered by each record's middle; equal middles keep their order.
    void addCharacterRect(const VXCharacterRect& rect);
    VXCharacterRect rectAtIndex(uint64_t index) const;

    // The first record with a side at that edge; VXCharacterRectsNotFound when none.
    uint64_t indexForEdge(VXCharacterEdge edge) const;
    // The x of the first side at that edge, left sides first in each record; 0 when none.
    double positionForEdge(VXCharacterEdge edge) const;
    // The edge of the side nearest to x; of two at the same distance the
    // one further left.
    VXCharacterEdge edgeForPosition(double x) const;
    // The right side of the first character from the left that ends right of x.
    VXCharacterEdge rightEdgeForPosition(double x) const;
    // The left side of the first character from the right that starts left of x.
    VXCharacterEdge leftEdgeForPosition(double x) const;

    const char* className() const override { return "VXCharacterRectsArray"; }

private:
    pf::Ref<VXStructMutableArray> rects_;
};
