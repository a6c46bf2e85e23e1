/*
 * Mirrors a running tracker in a value box and on a ruler, either of which may be null; start and
 * move both end in show(), and the finish undoes what was shown.
 */
#include "object-editing/trackers/VXTrackingValueFeedback.h"

void VXTrackingValueFeedback::startedTrackingAtPointInViewForTracker(pf::Point point, VXEditorView* view,
                                                                     VXTracker* tracker)
{
    if (box_)
        box_->openInViewTypingEnabled(view, false);
    show(point, view, tracker);
}

void VXTrackingValueFeedback::movedTrackingToPointInViewTracker(pf::Point point, VXEditorView* view,
                                                                VXTracker* tracker)
{
    show(point, view, tracker);
}

void VXTrackingValueFeedback::finishedTrackingForTracker(VXTracker*)
{
    if (box_)
        box_->close();
    // The ruler is touched only if show() drew a line on it, which a tracker without a vertical
    // component does not cause.
    if (ruler_ && rulerLineShown_)
        ruler_->hideTrackingLine();
    rulerLineShown_ = false;
}

void VXTrackingValueFeedback::show(pf::Point point, VXEditorView* view, VXTracker* tracker)
{
    if (box_) {
        box_->setValue(tracker->value());
        box_->setPosition(point);
    }
    if (ruler_ && tracker->hasVerticalTrackingComponent()) {
        ruler_->showTrackingLineAtXInView(point.x, view);
        rulerLineShown_ = true;
    }
}
