#pragma once
// Where something drawn in a container's coordinates (a text frame, a page)
// shows: the transform into a view, and the view.

#include "text-editing/accessors/VXEditorView.h"

#include "foundation/records/VXGeometryFunctions.h"

struct VXTransformAndView {
    VXAffineTransform transform;
    VXEditorView* view = nullptr;
};
