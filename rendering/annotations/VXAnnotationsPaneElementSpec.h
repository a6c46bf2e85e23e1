#pragma once
// The address of one bubble of the annotations pane (its bubble page and
// its place there), and what a point of the pane names: an element type of
// VXAnnotationBubble.h with the bubble it belongs to. Bubble elements (1 to
// 3) name their bubble; nothing and the paging buttons carry (0, 0).

#include "rendering/annotations/VXAnnotationBubble.h"

#include <cstdint>

struct VXAnnotationsPaneBubbleSpec {
    uint64_t bubblePageIndex = 0;
    uint64_t bubbleIndex = 0;
};

struct VXAnnotationsPaneElementSpec {
    VXAnnotationsPaneElementType elementType = VXAnnotationsPaneElementNone;
    VXAnnotationsPaneBubbleSpec bubbleSpec;
};

inline VXAnnotationsPaneElementSpec VXAnnotationsPaneElementSpecMake(VXAnnotationsPaneElementType type,
                                                                     uint64_t bubblePageIndex, uint64_t bubbleIndex)
{
    return {type, {bubblePageIndex, bubbleIndex}};
}

inline bool VXAnnotationsPaneBubbleSpecsEqual(VXAnnotationsPaneBubbleSpec a, VXAnnotationsPaneBubbleSpec b)
{
    return a.bubblePageIndex == b.bubblePageIndex && a.bubbleIndex == b.bubbleIndex;
}
