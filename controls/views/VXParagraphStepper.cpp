/*
 * Steps a number within limits when either half of the view is pressed. A press goes through step,
 * which stores the clamped value before it runs the action, so the action can read the result with
 * doubleValue. A value set from code through setDoubleValue is clamped as well but runs no action.
 */
#include "controls/views/VXParagraphStepper.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Events.h"

#include <algorithm>

VXParagraphStepper::VXParagraphStepper(const pf::Rect& frame) : pf::ui::View(frame) {}

void VXParagraphStepper::setDoubleValue(double value)
{
    value_ = std::clamp(value, minimum_, maximum_);
    setNeedsDisplay();
}

void VXParagraphStepper::setMinimumMaximumIncrement(double minimum, double maximum, double increment)
{
    minimum_ = minimum;
    // std::clamp needs ordered limits, so a maximum below the minimum is raised to it: 5 and 3
    // become 5 and 5.
    maximum_ = std::max(minimum, maximum);
    increment_ = increment;
    // Brings the present value inside the new limits, which can change it without the action
    // running.
    setDoubleValue(value_);
}

void VXParagraphStepper::setEnabled(bool enabled)
{
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXParagraphStepper::step(bool up)
{
    if (!enabled_)
        return;
    // With limits 0 and 100 and an increment of 1, a step up from 99.5 gives 100 and runs the
    // action; the next gives 100 again and ends at the test below.
    const double stepped = std::clamp(value_ + (up ? increment_ : -increment_), minimum_, maximum_);
    if (stepped == value_)
        return;
    setDoubleValue(stepped);
    if (action)
        action();
}

void VXParagraphStepper::mouseDown(const pf::ui::MouseEvent& event)
{
    // The view's coordinates grow upwards: the upper half raises.
    step(event.location.y >= bounds().size.height / 2);
}

void VXParagraphStepper::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect b = bounds();
    const double shade = enabled_ ? 0.25 : 0.65;
    context.setFillColor(shade, shade, shade, 1);
    const double midX = b.size.width / 2, half = b.size.height / 2;
    // An arrow up in the upper half, one down in the lower.
    context.beginPath();
    context.moveTo(pf::makePoint(midX - 4, half + 2));
    context.lineTo(pf::makePoint(midX + 4, half + 2));
    context.lineTo(pf::makePoint(midX, half + 7));
    context.closePath();
    context.fillPath();
    context.beginPath();
    context.moveTo(pf::makePoint(midX - 4, half - 2));
    context.lineTo(pf::makePoint(midX + 4, half - 2));
    context.lineTo(pf::makePoint(midX, half - 7));
    context.closePath();
    context.fillPath();
}

pf::ui::AccessibleControl VXParagraphStepper::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Button;
    control.enabled = enabled_;
    control.value = QString::number(value_);
    return control;
}
