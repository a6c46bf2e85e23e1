#pragma once
// What the pane of comment and change bubbles beside a page asks of the
// view that shows it. Kept apart from the pane so that page views can serve
// it without reading how the pane lays out its bubbles.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXDocumentTextRange;

// What the pane asks of the view that shows it.
class VXAnnotationsPaneOwner {
public:
    virtual ~VXAnnotationsPaneOwner() = default;
    // The editor's current selection, or none.
    virtual pf::Ref<VXDocumentTextRange> currentDocumentTextRange() = 0;
    // Redraw this rectangle of the pane (pane space).
    virtual void refreshRectForAnnotationsPaneRect(pf::Rect rect) = 0;
    // Redraw the whole pane and its connections.
    virtual void refreshViewForAnnotationPane() = 0;
    // The index of the page the pane stands beside (for the editing engine).
    virtual uint64_t pageIndexForAnnotaionsPane() = 0;
};
