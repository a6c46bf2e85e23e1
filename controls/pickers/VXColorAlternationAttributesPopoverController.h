#pragma once
// The row colour alternation's popover: an interval field with its stepper
// above the colour table. Every change is handed to the apply block as a new
// value (a colour chosen while nothing alternates comes with interval 1, as a
// colour alone alternates nothing); the owner hands the value it settles on
// back, and the controls follow it.

#include "controls/pickers/VXColorPickerControllerBase.h"

#include "attributes/values/VXColorAlternationAttributes.h"

namespace pf::ui {
class TextField;
}
class VXParagraphStepper;

class VXColorAlternationAttributesPopoverController : public VXColorPickerControllerBase {
public:
    using ApplyBlock = std::function<void(VXColorAlternationAttributes*)>;
    static pf::Ref<VXColorAlternationAttributesPopoverController> initWithTitleApplyBlock(const QString& title,
                                                                                          ApplyBlock block);
    VXColorAlternationAttributesPopoverController(const QString& title, ApplyBlock block)
        : VXColorPickerControllerBase(title, false, false), applyBlock_(std::move(block))
    {
    }

    // Shows the value; reports nothing.
    void setColorAlternationAttributesValue(VXColorAlternationAttributes* value);
    // Shows the value, then hands it to the apply block.
    void setColorAlternationAttributesValueAndPropogate(VXColorAlternationAttributes* value);
    VXColorAlternationAttributes* colorAlternationAttributesValue() const { return value_.get(); }
    void adjustToColorAlternationAttributes();

    void intervalFieldAction();
    void intervalStepperAction();

    VXColor* effectiveColor() const override { return value_ ? value_->color() : nullptr; }
    void setEffectiveColor(pf::Object* color) override;

    // The controls of the view made last; none before and after it.
    pf::ui::TextField* intervalField() const { return intervalField_; }
    VXParagraphStepper* intervalStepper() const { return intervalStepper_; }

protected:
    void addControlsToRootView(pf::ui::View& root) override;
    void rootViewDidGo() override
    {
        intervalField_ = nullptr;
        intervalStepper_ = nullptr;
    }

private:
    void applyInterval(uint64_t interval);

    ApplyBlock applyBlock_;
    pf::Ref<VXColorAlternationAttributes> value_;
    pf::ui::TextField* intervalField_ = nullptr;
    VXParagraphStepper* intervalStepper_ = nullptr;
};
