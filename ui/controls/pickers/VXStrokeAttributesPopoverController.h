#pragma once
// The stroke picker's popover: the colour of the stroke picked from the
// colour table, handed to the apply block as a value of only that colour
// (after a solid type when there was no stroke).

#include "ui/controls/pickers/VXColorPickerControllerBase.h"

#include "model/attributes/values/VXStrokeAttributes.h"

class VXStrokeAttributesPopoverController : public VXColorPickerControllerBase {
public:
    using ApplyBlock = std::function<void(VXStrokeAttributes*)>;
    static pf::Ref<VXStrokeAttributesPopoverController> initWithTitleApplyBlock(const QString& title, ApplyBlock block);
    VXStrokeAttributesPopoverController(const QString& title, ApplyBlock block)
        : VXColorPickerControllerBase(title), applyBlock_(std::move(block))
    {
    }

    void setStrokeAttributesValue(VXStrokeAttributes* value);
    VXStrokeAttributes* strokeAttributesValue() const { return value_.get(); }

protected:
    VXColor* shownColor() const override;
    void applyPickedColor(VXColor* color) override;

private:
    ApplyBlock applyBlock_;
    pf::Ref<VXStrokeAttributes> value_;
};
