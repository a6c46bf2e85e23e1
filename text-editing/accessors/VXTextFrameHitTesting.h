#pragma once
// Hit testing across the text frames of one view (a page view with its
// columns, notes, header and footer, a field), the selection region of a
// range in one box and the translucent picture of a range being dragged.
// These work on text frame accessors, which belong to the editing layer, so
// they live here rather than with the strike boxes they ask.
//
// Points and rectangles are in the space of the parent view the caller
// names (none: each accessor's own view).

#include "text-editing/accessors/VXTextFrameAccessor.h"

#include "foundation/records/VXTextRecords.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"

#include <memory>
#include <optional>
#include <vector>

// The accessor (VXTextFrameAccessor) whose frame holds the point, the first
// in the array when frames overlap; else the nearest; none without any.
VXTextFrameAccessor* VXTextFrameAccessorHitByPointInTextFramesWithParentView(const pf::Array* accessors,
                                                                             const VXEditorView* parentView,
                                                                             pf::Point point);
// The character edge the point names in the frame it hits; NotFound with the
// leading edge without any frame.
VXCharacterEdge VXHitTestPointInTextFramesWithParentView(const pf::Array* accessors, const VXEditorView* parentView,
                                                         pf::Point point);
// The range's selection rectangles in the container's space, with their
// bounding rectangle; none (and the zero rectangle) for an empty range or
// one that shares no character with the container.
std::optional<std::vector<pf::Rect>> VXSelectionRegionForRangeInContainer(pf::Range range,
                                                                          const VXStrikeContainer* container,
                                                                          pf::Rect* outBounds);

// The picture of a range being dragged: the range's text at 70 % opacity,
// clipped to its selection, where its origin stands in the accessor's view.
struct VXDragImage {
    std::unique_ptr<pf::GraphicsContext> image;   // none for an empty range
    pf::Size size;
    pf::Point origin;
};
VXDragImage VXImageForRangeInTextFrameAccessor(uint64_t location, uint64_t length, VXTextFrameAccessor* accessor,
                                               bool dark);
