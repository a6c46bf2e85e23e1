#pragma once
// The picker button of a text stroke whose weight may be a share of the
// font size: a sample of the stroke in its colour, "No stroke", or the any
// placeholder of a mixed selection. Its menu holds the stroke types and
// weights before the colours. Each change is kept as the button's whole
// value and sent as its action.

#include "controls/buttons/VXColorPickerButtonBase.h"
#include "controls/pickers/VXStrokeAttributesRelativePopoverController.h"

#include "attributes/values/VXStrokeAttributesRelative.h"

class VXStrokeAttributesRelativePickerButton : public VXColorPickerButtonBase {
public:
    explicit VXStrokeAttributesRelativePickerButton(const pf::Rect& frame);

    VXStrokeAttributesRelative* strokeAttributes() const { return strokeAttributes_.get(); }
    // Shows the value; an equal one changes nothing. Sends no action.
    void setStrokeAttributes(VXStrokeAttributesRelative* attributes);
    void setStrokeAttributesAndPropogateAction(VXStrokeAttributesRelative* attributes);
    double weightReferenceFontSize() const { return weightReferenceFontSize_; }
    void setWeightReferenceFontSize(double size) { weightReferenceFontSize_ = size; }
    double weightConvertionFactor() const { return weightConvertionFactor_; }
    void setWeightConvertionFactor(double factor) { weightConvertionFactor_ = factor; }
    // Made on first use, gone when the popover closes.
    VXStrokeAttributesRelativePopoverController* popoverController();
    // Where another weight is asked for; a test answers in its place.
    std::function<pf::Ref<VXAbsorelativeFloat>(const VXAbsorelativeFloat* current, double fontSize, double factor)>
        askOtherWeight;

    std::optional<QString> drawButtonLabelInContentRectBigStateDarkModeRtl(pf::GraphicsContext& context,
                                                                           const pf::Rect& contentRect, bool big,
                                                                           int state, bool darkMode, bool rtl) override;
    VXColorPickerControllerBase* pickerPopoverController() override { return popoverController(); }
    void disposePickerPopover() override { popoverController_ = nullptr; }
    // A colour given to no stroke makes it solid, unless the any value is
    // offered: then it is ignored.
    void setEffectiveColor(VXColor* color) override;
    VXColor* effectiveColor() const override;
    void addPrefixItemsToMenu(pf::ui::Menu& menu) override;

    void adjustToStrokeAttributes();
    void applyTypeAction(pf::ui::MenuItem& item);
    void applyWeightAction(pf::ui::MenuItem& item);
    void applyWeight(pf::Object* weight);

private:
    VXStrokeAttributesRelative* current();

    pf::Ref<VXStrokeAttributesRelative> strokeAttributes_;
    double weightReferenceFontSize_ = 12;
    double weightConvertionFactor_ = 1;
    pf::Ref<VXStrokeAttributesRelativePopoverController> popoverController_;
};
