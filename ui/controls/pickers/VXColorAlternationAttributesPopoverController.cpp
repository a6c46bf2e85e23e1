#include "ui/controls/pickers/VXColorAlternationAttributesPopoverController.h"

pf::Ref<VXColorAlternationAttributesPopoverController> VXColorAlternationAttributesPopoverController::initWithTitleApplyBlock(
    const QString& title, ApplyBlock block)
{
    return pf::make<VXColorAlternationAttributesPopoverController>(title, std::move(block));
}

void VXColorAlternationAttributesPopoverController::setColorAlternationAttributesValue(VXColorAlternationAttributes* value)
{
    value_ = value;
    adjustShownColor();
}

void VXColorAlternationAttributesPopoverController::applyPickedColor(VXColor* color)
{
    if (!applyBlock_)
        return;
    const uint64_t interval = value_ && value_->interval() ? value_->interval() : 1;
    applyBlock_(VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, color).get());
}
