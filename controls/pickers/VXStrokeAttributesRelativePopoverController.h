#pragma once
// The popover of a text stroke whose weight may be a share of the font
// size: type and weight pop-ups above the colour table. Each choice makes
// the whole new value, shows it and hands it to the apply block. Without
// the any value, a zero weight turns the stroke off (keeping its weight)
// and a weight or colour given to no stroke makes it solid.

#include "controls/pickers/VXColorPickerControllerBase.h"
#include "controls/popups/VXStrokeTypePopup.h"
#include "controls/popups/VXStrokeWeightAbsorelativePopup.h"

#include "attributes/values/VXStrokeAttributesRelative.h"

class VXStrokeAttributesRelativePopoverController : public VXColorPickerControllerBase {
public:
    using ApplyBlock = std::function<void(VXStrokeAttributesRelative*)>;
    static pf::Ref<VXStrokeAttributesRelativePopoverController>
    initWithTitleAllowsAnyValueWeightReferenceFontSizeWeightConvertionFactorApplyBlock(const QString& title,
                                                                                      bool allowsAnyValue,
                                                                                      double referenceFontSize,
                                                                                      double convertionFactor,
                                                                                      ApplyBlock block);
    VXStrokeAttributesRelativePopoverController(const QString& title, bool allowsAnyValue, double referenceFontSize,
                                                double convertionFactor, ApplyBlock block);

    void setStrokeAttributesValue(VXStrokeAttributesRelative* value);
    VXStrokeAttributesRelative* strokeAttributesValue() const { return value_.get(); }
    void adjustToStrokeAttributes();
    double weightReferenceFontSize() const { return weightReferenceFontSize_; }
    double weightConvertionFactor() const { return weightConvertionFactor_; }

    // The value's colour; none for no stroke when the any value is not offered.
    pf::Object* effectiveColor() const override;
    void setEffectiveColor(pf::Object* color) override;
    void strokeTypePopupAction();
    void strokeWeightPopupAction();

    // What a weight chosen (or a colour) makes of a value: the rules the
    // picker button's menu follows as well.
    static pf::Ref<VXStrokeAttributesRelative> valueByApplyingWeight(const VXStrokeAttributesRelative* value,
                                                                     pf::Object* weight, bool allowsAnyValue);
    static pf::Ref<VXStrokeAttributesRelative> valueByApplyingColor(const VXStrokeAttributesRelative* value,
                                                                    pf::Object* color, bool allowsAnyValue);

    VXStrokeTypePopup* strokeTypePopup() const { return strokeTypePopup_; }
    VXStrokeWeightAbsorelativePopup* strokeWeightPopup() const { return strokeWeightPopup_; }

protected:
    void addControlsToRootView(pf::ui::View& root) override;
    void rootViewDidGo() override
    {
        strokeTypePopup_ = nullptr;
        strokeWeightPopup_ = nullptr;
    }

private:
    VXStrokeAttributesRelative* current();
    void store(const pf::Ref<VXStrokeAttributesRelative>& value);

    ApplyBlock applyBlock_;
    pf::Ref<VXStrokeAttributesRelative> value_;
    double weightReferenceFontSize_;
    double weightConvertionFactor_;
    VXStrokeTypePopup* strokeTypePopup_ = nullptr;
    VXStrokeWeightAbsorelativePopup* strokeWeightPopup_ = nullptr;
};
