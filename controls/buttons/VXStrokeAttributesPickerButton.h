#pragma once
// The picker button of a stroke: a sample of the stroke's type in its
// colour, "No stroke" or "<multiple>". Its menu holds the stroke types and
// the weights before the colours. A change is handed on as the part that
// changed (appliedStrokeAttributes), for the owner to apply to its selection.

#include "controls/buttons/VXColorPickerButtonBase.h"
#include "controls/pickers/VXStrokeAttributesPopoverController.h"

#include "attributes/values/VXStrokeAttributes.h"

class VXStrokeAttributesPickerButton : public VXColorPickerButtonBase {
public:
    explicit VXStrokeAttributesPickerButton(const pf::Rect& frame);

    VXStrokeAttributes* strokeAttributes() const { return strokeAttributes_.get(); }
    // Shows the value; an equal one changes nothing. Sends no action.
    void setStrokeAttributes(VXStrokeAttributes* attributes);
    VXStrokeAttributes* appliedStrokeAttributes() const { return appliedStrokeAttributes_.get(); }
    // Made on first use, gone when the popover closes.
    VXStrokeAttributesPopoverController* popoverController();
    // Where another weight is asked for; a test answers in its place.
    std::function<std::optional<double>(double current)> promptLineWeight;

    std::optional<QString> drawButtonLabelInContentRectBigStateDarkModeRtl(pf::GraphicsContext& context,
                                                                           const pf::Rect& contentRect, bool big,
                                                                           int state, bool darkMode, bool rtl) override;
    VXColorPickerControllerBase* pickerPopoverController() override { return popoverController(); }
    void disposePickerPopover() override { popoverController_ = nullptr; }
    void setEffectiveColor(VXColor* color) override;
    VXColor* effectiveColor() const override;
    void addPrefixItemsToMenu(pf::ui::Menu& menu) override;

    void adjustToStrokeAttributes();
    // Records the change and sends the action.
    void propogateStrokeAttributes(VXStrokeAttributes* attributes);
    void applyTypeAction(pf::ui::MenuItem& item);
    void applyWidthAction(pf::ui::MenuItem& item);
    // 0 removes the stroke; another weight first gives a stroke of none a type.
    void applyWidthValue(double width);

private:
    bool firstTypeIsNone() const;

    pf::Ref<VXStrokeAttributes> strokeAttributes_;
    pf::Ref<VXStrokeAttributes> appliedStrokeAttributes_;
    pf::Ref<VXStrokeAttributesPopoverController> popoverController_;
};
