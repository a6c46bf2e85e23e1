// The bar of action buttons under the object being edited in the field:
// one square button a step along it for each of the object editor's
// overlay actions, the bar centred 20 points below the object. A drag that
// resizes the object hides it until the button goes up.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewObjectEditing.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXObjectOverlayMeasures.h"

#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "text-editing/accessors/VXEditorView.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/colors/VXFColor.h"
#include "structures/shared/VXContextualActionItem.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/views/VXSimpleColorView.h"

#include <algorithm>

namespace {

// Between the object's lower edge and the bar's middle.
constexpr double kOverlayDistanceBelowObject = 20;

} // namespace

VXHooterViewObjectEditing& VXHooterView::objectEditing()
{
    if (!objectEditing_)
        objectEditing_ = std::make_unique<VXHooterViewObjectEditing>(*this);
    return *objectEditing_;
}

VXInlineElementEditor* VXHooterView::selectedInlineObjectEditor() { return objectEditing().selectedObjectEditor(); }

VXObjectEditor* VXHooterView::currentObjectEditor() { return selectedInlineObjectEditor(); }

void VXHooterView::adjustObjectOverlay()
{
    pf::Ref<pf::Array> actions;
    pf::Point point{};
    VXObjectEditor* objectEditor = objectOverlayBlockLevel_ == 0 ? currentObjectEditor() : nullptr;
    pf::Rect frame{};
    if (VXEditorView* shownIn = objectEditor ? objectEditor->getObjectFrameAndView(&frame) : nullptr) {
        auto inField = [&](pf::Point p) {
            return VXWindowTrackingEvents::viewPointOfWindowPoint(*this, shownIn->convertPointToView(p, nullptr));
        };
        const pf::Point a = inField(frame.origin);
        const pf::Point b = inField(pf::makePoint(pf::maxX(frame), pf::maxY(frame)));
        // Below the object as the screen shows it.
        const double lower = isFlipped() ? std::max(a.y, b.y) + kOverlayDistanceBelowObject
                                         : std::min(a.y, b.y) - kOverlayDistanceBelowObject;
        point = pf::makePoint((a.x + b.x) / 2, lower);
        actions = objectEditor->overlayContextActions();
    }
    setObjectOverlayActionsAtPoint(std::move(actions), point);
}

void VXHooterView::setObjectOverlayActionsAtPoint(pf::Ref<pf::Array> actions, pf::Point point)
{
    const bool sameActions = VXObjectsOrNilsEqual(actions.get(), objectOverlayActions_.get());
    if (sameActions && point.x == objectOverlayPoint_.x && point.y == objectOverlayPoint_.y)
        return;
    if (!actions || actions->count() == 0) {
        removeObjectOverlayView();
        objectOverlayActions_ = nullptr;
        return;
    }
    if (!sameActions) {
        removeObjectOverlayView();
        objectOverlayActions_ = pf::Array::withVector(actions->objects());
    }
    objectOverlayPoint_ = point;
    if (!objectOverlayView_)
        buildObjectOverlayView();
    const pf::Size size = objectOverlayView_->frame().size;
    objectOverlayView_->setFrame(
        pf::makeRect(point.x - size.width / 2, point.y - size.height / 2, size.width, size.height));
}

void VXHooterView::buildObjectOverlayView()
{
    const double length = kOverlayButtonStep * double(objectOverlayActions_->count()) + 4;
    auto bar = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, length, kOverlayThickness));
    bar->setCornerRadius(kOverlayCornerRadius);
    bar->setBackgroundColor(VXFColorMakeGray(1, 0.9));
    for (uint64_t i = 0; i < objectOverlayActions_->count(); ++i) {
        auto* item = dynamic_cast<VXContextualActionItem*>(objectOverlayActions_->objectAtIndex(i));
        if (!item)
            continue;
        auto button = std::make_unique<VXIconButton>(
            pf::makeRect(1 + kOverlayButtonStep * double(i), 1, kOverlayButtonSide, kOverlayButtonSide));
        button->setImageName(item->imageName());
        button->setToolTip(item->title());
        pf::Ref<VXContextualActionItem> held(item);
        button->setAction([held](VXBlockBasedButton&) {
            held->validate();
            held->performAction();
        });
        bar->addSubview(std::move(button));
    }
    // A subview of the field itself: a view put in the field's superview
    // would outlive the field whenever the superview goes first.
    objectOverlayView_ = addSubview(std::move(bar));
}

void VXHooterView::removeObjectOverlayView()
{
    if (!objectOverlayView_)
        return;
    // Kept until the next one goes: its button may be the one whose action
    // is running.
    retiredObjectOverlay_ = objectOverlayView_->removeFromSuperview();
    objectOverlayView_ = nullptr;
}

void VXHooterView::blockObjectOverlay()
{
    ++objectOverlayBlockLevel_;
    adjustObjectOverlay();
}

void VXHooterView::unblockObjectOverlay()
{
    --objectOverlayBlockLevel_;
    adjustObjectOverlay();
}
