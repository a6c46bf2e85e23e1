/*
 * Moves an element's offset along with a drag: starting opens a direct manipulation session,
 * tracking sets offsets, stopping closes it, and the last two do nothing without a start.
 */
#include "editing/objects/editors/VXInlineCropTracker.h"

VXInlineCropTracker::VXInlineCropTracker(VXInlineElementEditor* editor) : editor_(editor)
{
    view_ = editor_ ? editor_->getObjectFrameAndView(&frame_) : nullptr;
}

void VXInlineCropTracker::startTrackingWithViewPoint(pf::Point point)
{
    if (!editor_ || !view_)
        return;
    const pf::Point offset = editor_->offsetFromOrigin();
    // Keeps the grab distance, so nothing jumps: offset 5 grabbed at 100 becomes 13 at 108.
    delta_ = pf::makePoint(frame_.origin.x + offset.x - point.x, frame_.origin.y + offset.y - point.y);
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
