#pragma once
// How a document view or a header and footer view answers a tracker that
// talks back (VXTrackerOwner): a value box beside the tracking point shows
// the tracker's value, with typing off, 14 points below the point as the
// screen shows it; the
// margin ruler shows a line at the point's x for trackers with a vertical
// component. The box and the ruler are the window's; a view without a
// margin ruler (a rich-text field) passes none.

#include "object-editing/trackers/VXTracker.h"

// The value box as the feedback drives it; the window's box stands behind it.
class VXTrackingValueBox {
public:
    static constexpr double BoxOffsetBelowPoint = 14;

    virtual ~VXTrackingValueBox() = default;
    virtual void openInViewTypingEnabled(VXEditorView* view, bool typingEnabled) = 0;
    virtual void setValue(double value) = 0;
    // The tracking point, in the coordinates of the view the box was opened
    // in; the box stands BoxOffsetBelowPoint below it on the screen. The box
    // places itself: only the window knows which way a view's y runs.
    virtual void setPosition(pf::Point point) = 0;
    virtual void close() = 0;
};

class VXTrackingRuler {
public:
    virtual ~VXTrackingRuler() = default;
    // x in the coordinates of the view.
    virtual void showTrackingLineAtXInView(double x, VXEditorView* view) = 0;
    virtual void hideTrackingLine() = 0;
};

class VXTrackingValueFeedback : public VXTrackerOwner {
public:
    VXTrackingValueFeedback(VXTrackingValueBox* box, VXTrackingRuler* ruler) : box_(box), ruler_(ruler) {}

    void startedTrackingAtPointInViewForTracker(pf::Point point, VXEditorView* view, VXTracker* tracker) override;
    void movedTrackingToPointInViewTracker(pf::Point point, VXEditorView* view, VXTracker* tracker) override;
    void finishedTrackingForTracker(VXTracker* tracker) override;

private:
    void show(pf::Point point, VXEditorView* view, VXTracker* tracker);

    VXTrackingValueBox* box_;
    VXTrackingRuler* ruler_;
    bool rulerLineShown_ = false;
};
