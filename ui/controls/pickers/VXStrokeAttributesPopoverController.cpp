/*
 * Shows a stroke's colour in the table and sends picks out as partial stroke attributes. The value
 * set last decides both the mark and whether a pick needs a stroke type too; picking does not
 * change value_.
 */
#include "ui/controls/pickers/VXStrokeAttributesPopoverController.h"

pf::Ref<VXStrokeAttributesPopoverController> VXStrokeAttributesPopoverController::initWithTitleApplyBlock(
    const QString& title, ApplyBlock block)
{
    return pf::make<VXStrokeAttributesPopoverController>(title, std::move(block));
}

void VXStrokeAttributesPopoverController::setStrokeAttributesValue(VXStrokeAttributes* value)
{
    value_ = value;
    adjustShownColor();
}

VXColor* VXStrokeAttributesPopoverController::shownColor() const
{
    // Several colours mark none of them.
    return value_ && value_->colors().size() == 1 ? value_->colors().front().get() : nullptr;
}

void VXStrokeAttributesPopoverController::applyPickedColor(VXColor* color)
{
    if (!applyBlock_)
        return;
    // As in the button's menu: a colour alone would not show on no stroke.
    const bool none = !value_ || value_->types().empty() || !value_->types().front() ||
                      value_->types().front()->value() == 0;
    if (none)
        applyBlock_(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(1)).get());
    // With no stroke the block is called twice, type first and then colour; an existing stroke
    // gets the colour alone and keeps its type out of the call.
    applyBlock_(VXStrokeAttributes::strokeAttributesWithColor(color).get());
}
