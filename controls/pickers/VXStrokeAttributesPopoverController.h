#pragma once
// The stroke picker's popover: the stroke type and weight pop-ups above the
// colour table. It keeps no value of its own making: each choice is handed
// to the apply block as a value of only what changed (a type, a width or a
// colour; a solid type first when a width or colour would go on no stroke),
// and the owner hands the combined value back.

#include "controls/pickers/VXColorPickerControllerBase.h"
#include "controls/popups/VXLineThicknessPopup.h"
#include "controls/popups/VXStrokeTypePopup.h"

#include "attributes/values/VXStrokeAttributes.h"

#include <optional>

class VXStrokeAttributesPopoverController : public VXColorPickerControllerBase {
public:
    using ApplyBlock = std::function<void(VXStrokeAttributes*)>;
    static pf::Ref<VXStrokeAttributesPopoverController> initWithTitleApplyBlock(const QString& title, ApplyBlock block);
    VXStrokeAttributesPopoverController(const QString& title, ApplyBlock block);

    void setStrokeAttributesValue(VXStrokeAttributes* value);
    VXStrokeAttributes* strokeAttributesValue() const { return value_.get(); }
    void adjustToStrokeAttributes();

    // The first colour; none when the value has none.
    VXColor* effectiveColor() const override;
    void setEffectiveColor(pf::Object* color) override;

    void strokeTypePopupAction();
    void strokeWeightPopupAction();
    // 0 removes the stroke; another weight first gives no stroke a type.
    void applyLineWeight(double width);
    // Where another weight is asked for; a test answers in its place.
    std::function<std::optional<double>(double current)> promptLineWeight;

    // The pop-ups of the view made last; none before.
    VXStrokeTypePopup* strokeTypePopup() const { return strokeTypePopup_; }
    VXLineThicknessPopup* strokeWeightPopup() const { return strokeWeightPopup_; }

protected:
    void addControlsToRootView(pf::ui::View& root) override;
    void rootViewDidGo() override
    {
        strokeTypePopup_ = nullptr;
        strokeWeightPopup_ = nullptr;
    }

private:
    bool firstTypeIsNone() const;
    void report(const pf::Ref<VXStrokeAttributes>& change);

    ApplyBlock applyBlock_;
    pf::Ref<VXStrokeAttributes> value_;
    VXStrokeTypePopup* strokeTypePopup_ = nullptr;
    VXLineThicknessPopup* strokeWeightPopup_ = nullptr;
};
