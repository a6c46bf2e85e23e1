/*
 * Adds an interval row above a colour picker's views and joins the interval and the chosen colour
 * into one value. Edits from the text field and the stepper pass through applyInterval, colour
 * choices through setEffectiveColor. Both end in setColorAlternationAttributesValueAndPropogate,
 * which stores the value, refreshes the controls and then runs the apply block. Setting a value
 * through the plain setter refreshes the controls without running the block.
 */
#include "controls/pickers/VXColorAlternationAttributesPopoverController.h"

#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXParagraphStepper.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <algorithm>

namespace {

constexpr double IntervalRowHeight = 30;
constexpr double IntervalMargin = 10;
constexpr double IntervalLabelWidth = 110;
constexpr double IntervalFieldWidth = 48;

} // namespace

pf::Ref<VXColorAlternationAttributesPopoverController> VXColorAlternationAttributesPopoverController::initWithTitleApplyBlock(
    const QString& title, ApplyBlock block)
{
    return pf::make<VXColorAlternationAttributesPopoverController>(title, std::move(block));
}

void VXColorAlternationAttributesPopoverController::setColorAlternationAttributesValue(VXColorAlternationAttributes* value)
{
    value_ = value;
    adjustToColorAlternationAttributes();
}

void VXColorAlternationAttributesPopoverController::setColorAlternationAttributesValueAndPropogate(
    VXColorAlternationAttributes* value)
{
    // The block may hand the value back through the picker button: keep it
    // alive across the call.
    const pf::Ref<VXColorAlternationAttributes> kept(value);
    // The controls are brought up to date before the block runs. The block gets the kept
    // reference, since a nested set may have replaced the stored value by then.
    setColorAlternationAttributesValue(value);
    if (applyBlock_)
        applyBlock_(kept.get());
}

void VXColorAlternationAttributesPopoverController::adjustToColorAlternationAttributes()
{
    // No value shows as 0. The field and stepper are null until addControlsToRootView has run, so
    // a value may be set before that.
    const uint64_t interval = value_ ? value_->interval() : 0;
    if (intervalField_)
        intervalField_->setStringValue(QString::number(interval));
    if (intervalStepper_)
        intervalStepper_->setDoubleValue(double(interval));
    effectiveColorChanged();
}

void VXColorAlternationAttributesPopoverController::applyInterval(uint64_t interval)
{
    // Without a current value there is no colour to carry over, so the new one starts with a null
    // colour.
    pf::Ref<VXColorAlternationAttributes> changed =
        value_ ? value_->colorAlternationAttributesWithInterval(interval)
               : VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, nullptr);
    setColorAlternationAttributesValueAndPropogate(changed.get());
}

void VXColorAlternationAttributesPopoverController::intervalFieldAction()
{
    if (!intervalField_)
        return;
    // What is not a count, or is below zero, alternates nothing.
    bool ok = false;
    // "abc" and "2.5" fail to parse and give 0, "-3" is clamped to 0, and a parsed number above
    // the maximum becomes the maximum.
    const qlonglong typed = intervalField_->stringValue().trimmed().toLongLong(&ok);
    const auto most = qlonglong(VXColorAlternationAttributesPickerButton::MaximumInterval);
    applyInterval(uint64_t(ok ? std::clamp(typed, 0LL, most) : 0));
}

void VXColorAlternationAttributesPopoverController::intervalStepperAction()
{
    // Negative values are cut off before the cast, as converting a negative double to an unsigned
    // type is undefined.
    if (intervalStepper_)
        applyInterval(uint64_t(std::max(0.0, intervalStepper_->doubleValue())));
}

void VXColorAlternationAttributesPopoverController::setEffectiveColor(pf::Object* value)
{
    // Neither the any nor the none slot is offered: only colours come here.
    auto* color = dynamic_cast<VXColor*>(value);
    if (!color)
        return;
    // Picking a colour while the interval is 0 or no value is set starts at 1; an interval of 3
    // stays 3.
    const uint64_t interval = value_ && value_->interval() ? value_->interval() : 1;
    setColorAlternationAttributesValueAndPropogate(
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, color).get());
}

void VXColorAlternationAttributesPopoverController::addControlsToRootView(pf::ui::View& root)
{
    // A row on top for the interval: the root grows upwards, its views stay.
    // In a right-to-left interface the row reads from the right.
    const pf::Rect frame = root.frame();
    root.setFrame(pf::makeRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height + IntervalRowHeight));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const double width = frame.size.width;
    // Mirrors x for right-to-left: at width 260 the label at 10, 110 wide, moves to 260 - 10 - 110
    // = 140.
    const auto place = [&](double x, double w) {
        return pf::makeRect(rtl ? width - x - w : x, frame.size.height + 4, w, IntervalRowHeight - 8);
    };
    auto label = std::make_unique<VXLabelView>(place(IntervalMargin, IntervalLabelWidth),
                                               VXLocalizedString("Alternation Interval:"), 12, false);
    root.addSubview(std::move(label));
    const double fieldX = IntervalMargin + IntervalLabelWidth + 4;
    auto field = std::make_unique<pf::ui::TextField>(place(fieldX, IntervalFieldWidth));
    field->setRightToLeft(false);
    // Return, Tab or a click elsewhere takes the interval typed.
    field->didEndEditing = [this] { intervalFieldAction(); };
    // The root owns the field; only a plain pointer is kept here.
    intervalField_ = static_cast<pf::ui::TextField*>(root.addSubview(std::move(field)));
    auto stepper = std::make_unique<VXParagraphStepper>(place(fieldX + IntervalFieldWidth + 2, VXParagraphStepper::Width));
    stepper->setMinimumMaximumIncrement(0, double(VXColorAlternationAttributesPickerButton::MaximumInterval), 1);
    stepper->action = [this] { intervalStepperAction(); };
    intervalStepper_ = static_cast<VXParagraphStepper*>(root.addSubview(std::move(stepper)));
    // Fills the new controls from a value set earlier.
    adjustToColorAlternationAttributes();
}
