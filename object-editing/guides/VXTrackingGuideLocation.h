#pragma once
// A snapping guide of a page: a vertical or horizontal line at a position
// (page coordinates, growing upwards), over a stretch along its own
// direction. While a floating element moves or is resized its edges and
// centre lines snap to the page's guides: the page's own edges and centres,
// the content area's, every text column's and the other floating elements'.

#include "object-editing/graphics/VXGraphicObjectRectPart.h"

#include "foundation/records/VXSmallRecords.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

class VXFloatingElementRendering;
class VXTextShowingPage;

// One edge of a rectangle: its coordinate across, where it starts along it
// and its length.
struct VXRectEdge {
    double coordinate;
    double start;
    double length;
};

enum : int32_t {
    VXRectEdgeNone = 0,
    VXRectEdgeMaxY = 1,
    VXRectEdgeMinY = 2,
    VXRectEdgeMinX = 3,
    VXRectEdgeMaxX = 4,
};

// Which edge of the rect a handle moves that a guide of the orientation can
// catch: a side handle never meets a horizontal guide, a top or bottom
// handle never a vertical one.
int32_t VXRectPartEdgeForGuide(VXGraphicObjectRectPart part, bool vertical);
VXRectEdge VXRectEdgeOfRect(int32_t edge, pf::Rect rect);
// The rect with the part's edge moved onto the position; with constrain the
// other dimension follows the rect's proportions.
pf::Rect VXRectSnapEdgeToPosition(VXGraphicObjectRectPart part, bool vertical, bool constrain, double position,
                                  pf::Rect rect);

class VXTrackingGuideLocation : public pf::Object {
public:
    static constexpr double MoveSnapDistance = 5;

    VXTrackingGuideLocation(double position, VXFloatRange limit, bool vertical)
        : position_(position), limit_(limit), vertical_(vertical)
    {
    }
    static pf::Ref<VXTrackingGuideLocation> trackingGuideLocationWithPositionLimitVertical(double position,
                                                                                          VXFloatRange limit,
                                                                                          bool vertical)
    {
        return pf::make<VXTrackingGuideLocation>(position, limit, vertical);
    }

    double position() const { return position_; }
    bool vertical() const { return vertical_; }
    VXFloatRange limit() const { return limit_; }
    void setLimit(VXFloatRange limit) { limit_ = limit; }

    // Moving: whether the frame's min, middle or max edge across the guide
    // (the first that is) lies within 5 points of it while the frame overlaps
    // the guide's stretch; `delta` is the shift that puts that edge on it.
    bool shouldSnapToRectDelta(pf::Rect rect, double* delta) const;
    // Resizing: whether the edge the part moves lies closer than the
    // tolerance and overlaps the stretch; `delta` (may be null) the distance.
    bool shouldSnapRectPartOfRectToleranceDelta(VXGraphicObjectRectPart part, pf::Rect rect, double tolerance,
                                                double* delta) const;
    pf::Rect snapRectPartOfRectConstrain(VXGraphicObjectRectPart part, pf::Rect rect, bool constrain) const;

    bool isEqualToTrackingGuideLocation(const VXTrackingGuideLocation* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // Same orientation and position, and the listed guide's stretch lies
    // inside this one's: this guide can stand for both.
    bool isBetterThenGuide(const VXTrackingGuideLocation* listed) const;

    QString description() const override;
    const char* className() const override { return "VXTrackingGuideLocation"; }

private:
    double position_;
    VXFloatRange limit_;
    bool vertical_;
};

// Puts the guide in place of the first listed one it is better than, or at
// the end.
void VXAddTrackingGuide(pf::Ref<VXTrackingGuideLocation> guide, pf::MutableArray* guides);

// The guides of a rendered page: the page's, the content area's, each
// column's, then those of every floating element but the one named (none:
// every element).
pf::Ref<pf::Array> VXPossibleTrackingGuideLocations(const VXTextShowingPage* page, const QString* excludedID);
// The drawn floating element of that identification on the page; none.
VXFloatingElementRendering* VXFloatingElementRenderingOnPage(const VXTextShowingPage* page,
                                                             const QString& identification);
