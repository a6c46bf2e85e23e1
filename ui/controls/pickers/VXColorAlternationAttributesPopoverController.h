#pragma once
// The row colour alternation's popover: the colour picked from the colour
// table, handed to the apply block with the interval (1 when there was none,
// as a colour alone alternates nothing).

#include "ui/controls/pickers/VXColorPickerControllerBase.h"

#include "model/attributes/values/VXColorAlternationAttributes.h"

class VXColorAlternationAttributesPopoverController : public VXColorPickerControllerBase {
public:
    using ApplyBlock = std::function<void(VXColorAlternationAttributes*)>;
    static pf::Ref<VXColorAlternationAttributesPopoverController> initWithTitleApplyBlock(const QString& title,
                                                                                          ApplyBlock block);
    VXColorAlternationAttributesPopoverController(const QString& title, ApplyBlock block)
        : VXColorPickerControllerBase(title, false, false), applyBlock_(std::move(block))
    {
    }

    void setColorAlternationAttributesValue(VXColorAlternationAttributes* value);
    VXColorAlternationAttributes* colorAlternationAttributesValue() const { return value_.get(); }

    VXColor* effectiveColor() const override { return value_ ? value_->color() : nullptr; }
    void setEffectiveColor(pf::Object* color) override;

private:
    ApplyBlock applyBlock_;
    pf::Ref<VXColorAlternationAttributes> value_;
};
