#include "object-editing/editors/VXInlineCropTracker.h"

#include "structures/objects/VXGraphicObject.h"

VXInlineCropTracker::VXInlineCropTracker(VXInlineElementEditor* editor) : editor_(editor)
{
    view_ = editor_ ? editor_->getObjectFrameAndView(&frame_) : nullptr;
}

void VXInlineCropTracker::startTrackingWithViewPoint(pf::Point point)
{
    if (!editor_ || !view_)
        return;
    // The editor answers the picture's offset inside its outline but takes
    // one measured from the frame's edge, half the outline further out:
    // counted from the edge here, the picture does not jump when pressed.
    const pf::Ref<VXGraphicObject> object = editor_->model() ? editor_->model()->modelObject() : nullptr;
    const double halfBleed = object ? object->bleed() / 2 : 0;
    const pf::Point offset = editor_->offsetFromOrigin();
    delta_ = pf::makePoint(frame_.origin.x + offset.x + halfBleed - point.x,
                           frame_.origin.y + offset.y + halfBleed - point.y);
    editor_->beginDirectManipulationSession();
    started_ = true;
}

void VXInlineCropTracker::trackToViewPoint(pf::Point point)
{
    if (!started_)
        return;
    editor_->setElementOffsetFromOrigin(
        pf::makePoint(point.x + delta_.x - frame_.origin.x, point.y + delta_.y - frame_.origin.y));
}

void VXInlineCropTracker::stopTracking()
{
    if (!started_)
        return;
    started_ = false;
    editor_->endDirectManipulationSession();
}
