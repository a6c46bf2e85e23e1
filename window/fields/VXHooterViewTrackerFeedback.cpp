/*
 * Feeds a drag tracker's value and guide line into the field's popup box and margin ruler. The
 * tracker reaches both through the owner object that trackerOwner() hands out; points arrive in
 * the tracker's view and pass through window space into the field's or the ruler's coordinates.
 * The field owns the popup box, so the feedback looks it up on each call and keeps just an open
 * flag and the view it was opened in.
 */
#include "window/fields/VXHooterViewTrackerFeedback.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/fields/VXHooterView.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include <memory>

namespace {

// A point of the tracker's view (none: the field's own) in window space.
pf::Point windowPointOfTrackerPoint(VXHooterView& field, VXEditorView* view, pf::Point point)
{
    return view ? view->convertPointToView(point, nullptr) : VXWindowTrackingEvents::windowPointOfViewPoint(field, point);
}

} // namespace

void VXHooterViewTrackerFeedback::ValueBox::openInViewTypingEnabled(VXEditorView* view, bool typingEnabled)
{
    auto box = std::make_unique<VXValuePopupBox>(&field_);
    box->setInputEnabled(typingEnabled);
    field_.setValuePopupBox(std::move(box));
    openedIn_ = view;
    open_ = true;
}

void VXHooterViewTrackerFeedback::ValueBox::setValue(double value)
{
    // A box the field has closed meanwhile is null here, so late values are dropped.
    if (VXValuePopupBox* box = open_ ? field_.valuePopupBox() : nullptr)
        box->setValue(value);
}

void VXHooterViewTrackerFeedback::ValueBox::setPosition(pf::Point point)
{
    VXValuePopupBox* box = open_ ? field_.valuePopupBox() : nullptr;
    if (!box)
        return;
    // With the offset of 14, a point at y 200 puts the box at 186 in an unflipped field and at 214
    // in a flipped one.
    const pf::Point inField =
        VXWindowTrackingEvents::viewPointOfWindowPoint(field_, windowPointOfTrackerPoint(field_, openedIn_, point));
    // Below on the screen: the field's y runs upwards unless it is flipped.
    const double below = field_.isFlipped() ? BoxOffsetBelowPoint : -BoxOffsetBelowPoint;
    box->setPopupPosition(pf::makePoint(inField.x, inField.y + below));
    // Shown after the first placing, so it does not appear at a stale position.
    if (!box->isShown())
        box->show();
}

void VXHooterViewTrackerFeedback::ValueBox::close()
{
    // Without an open box of its own it must not kill a popup the field holds for something else.
    if (open_)
        field_.killValuePopupBox();
    open_ = false;
    openedIn_ = nullptr;
}

void VXHooterViewTrackerFeedback::Ruler::showTrackingLineAtXInView(double x, VXEditorView* view)
{
    VXMarginRulerView* ruler = field_.owner() ? field_.owner()->marginRulerForHooterView(field_) : nullptr;
    if (!ruler)
        return;
    const pf::Point inWindow = windowPointOfTrackerPoint(field_, view, pf::makePoint(x, 0));
    const double inRuler = VXWindowTrackingEvents::viewPointOfWindowPoint(*ruler, inWindow).x;
    // The first call of a drag starts the guide; later ones move it until hideTrackingLine() stops
    // it.
    if (ruler->trackingGuide())
        ruler->moveTrackingGuideTo(inRuler);
    else
        ruler->startTrackingGuide(inRuler);
}

void VXHooterViewTrackerFeedback::Ruler::hideTrackingLine()
{
    if (VXMarginRulerView* ruler = field_.owner() ? field_.owner()->marginRulerForHooterView(field_) : nullptr)
        ruler->stopTrackingGuide();
}

// ---- the field's side

VXTrackerOwner* VXHooterView::trackerOwner()
{
    if (!trackerFeedback_)
        trackerFeedback_ = std::make_unique<VXHooterViewTrackerFeedback>(*this);
    return trackerFeedback_->owner();
}

void VXHooterView::setValuePopupBox(std::unique_ptr<VXValuePopupBox> box)
{
    // Whatever box was there is closed before its owner pointer is overwritten; passing null just
    // closes it.
    if (valuePopupBox_ && valuePopupBox_ != box)
        valuePopupBox_->close();
    valuePopupBox_ = std::move(box);
}

void VXHooterView::killValuePopupBox()
{
    if (valuePopupBox_)
        valuePopupBox_->close();
    valuePopupBox_.reset();
}
