/*
 * Pairs a picked colour with the interval of the value last set and hands the result to the apply
 * block, leaving value_ itself unchanged.
 */
#include "ui/controls/pickers/VXColorAlternationAttributesPopoverController.h"

pf::Ref<VXColorAlternationAttributesPopoverController> VXColorAlternationAttributesPopoverController::initWithTitleApplyBlock(
    const QString& title, ApplyBlock block)
{
    return pf::make<VXColorAlternationAttributesPopoverController>(title, std::move(block));
}

void VXColorAlternationAttributesPopoverController::setColorAlternationAttributesValue(VXColorAlternationAttributes* value)
{
    value_ = value;
    effectiveColorChanged();
}

void VXColorAlternationAttributesPopoverController::setEffectiveColor(pf::Object* value)
{
    // Null and objects that are not colours end here without a call.
    auto* color = dynamic_cast<VXColor*>(value);
    if (!applyBlock_ || !color)
        return;
    // Interval 3 is kept; a missing value or interval 0 gives 1.
    const uint64_t interval = value_ && value_->interval() ? value_->interval() : 1;
    applyBlock_(VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, color).get());
}
