#pragma once
// A tracker follows one mouse drag that began on a page of a document view
// or in a rich-text field: the view that took the mouse-down makes it, starts
// it with the press, hands it every drag position in the tracker's own view
// and stops it when the button goes up (VXTrackingLoop runs that order). The
// tracker changes a table grid, a table's size, an object's frame or a
// floating element's position as the mouse moves, draws its preview while it
// runs, and commits or hands on its result when it stops.
//
// A tracker lives for one drag and is never reused. It holds neither its
// owner nor its view.

#include "text-editing/accessors/VXEditorView.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

namespace pf { class GraphicsContext; }

class VXTracker : public pf::Object {
public:
    // The mouse-down point, in the coordinates of `view`.
    virtual void startTrackingWithViewPoint(pf::Point point) = 0;
    // One drag position, in the same coordinates.
    virtual void trackToViewPoint(pf::Point point) = 0;
    // The button went up.
    virtual void stopTracking() = 0;
    virtual VXEditorView* view() const = 0;
    // The running loop puts the pointer back on `mousePinningPoint` after
    // each step when this is true; the point is asked only then.
    virtual bool wantsToPinMouse() const { return false; }
    virtual pf::Point mousePinningPoint() const { return pf::ZeroPoint; }
    // What the owner's value box shows (0 where the tracker has no number).
    virtual double value() const { return 0; }
    // Whether the margin ruler shows a tracking line at the tracking point.
    virtual bool hasVerticalTrackingComponent() const = 0;

    const char* className() const override { return "VXTracker"; }
};

// The view that runs a table grid tracker: it shows the tracker's value in a
// box beside the tracking point and a line on the margin ruler.
class VXTrackerOwner {
public:
    virtual ~VXTrackerOwner() = default;
    virtual void startedTrackingAtPointInViewForTracker(pf::Point point, VXEditorView* view, VXTracker* tracker) = 0;
    virtual void movedTrackingToPointInViewTracker(pf::Point point, VXEditorView* view, VXTracker* tracker) = 0;
    virtual void finishedTrackingForTracker(VXTracker* tracker) = 0;
};

// Draws a tracker's preview over a view while the view draws itself.
class VXExtraDrawingHandler {
public:
    virtual ~VXExtraDrawingHandler() = default;
    virtual void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode) = 0;
};

// A view that takes an extra drawing handler (page views, header and footer
// views, the preview view). Rectangles are in the view's coordinates.
class VXExtraDrawingView {
public:
    virtual ~VXExtraDrawingView() = default;
    virtual void setExtraDrawingHandler(VXExtraDrawingHandler* handler) = 0;
    virtual void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) = 0;
    virtual void refreshExtraDrawingInRect(pf::Rect rect) = 0;
};

// The view as an extra drawing view, when it is one.
inline VXExtraDrawingView* VXExtraDrawingViewOf(VXEditorView* view)
{
    return dynamic_cast<VXExtraDrawingView*>(view);
}
