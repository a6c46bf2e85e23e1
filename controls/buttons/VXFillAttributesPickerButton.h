#pragma once
// The picker button of a fill (a shape's or a table cell's background): a
// box of the colour, the none title when there is no fill, the any
// placeholder for a mixed selection. Its menu holds the fill types before
// the colours. Every change the user makes sends the action; the owner then
// reads fillAttributes().

#include "controls/buttons/VXColorPickerButtonBase.h"
#include "controls/pickers/VXFillAttributesPopoverController.h"

#include "attributes/values/VXFillAttributes.h"

class VXFillAttributesPickerButton : public VXColorPickerButtonBase {
public:
    explicit VXFillAttributesPickerButton(const pf::Rect& frame);

    VXFillAttributes* fillAttributes() const { return fillAttributes_.get(); }
    // Shows the value; an equal one changes nothing. Sends no action.
    void setFillAttributes(VXFillAttributes* attributes);
    void setFillAttributesAndPropogateAction(VXFillAttributes* attributes);
    void adjustToFillAttributes();
    // Made on first use, gone when the popover closes.
    VXFillAttributesPopoverController* popoverController();
    // A menu item standing for a fill type (or the any value).
    void applyTypeAction(pf::ui::MenuItem& item);

    std::optional<QString> drawButtonLabelInContentRectBigStateDarkModeRtl(pf::GraphicsContext& context,
                                                                           const pf::Rect& contentRect, bool big,
                                                                           int state, bool darkMode, bool rtl) override;
    VXColorPickerControllerBase* pickerPopoverController() override { return popoverController(); }
    void disposePickerPopover() override { popoverController_ = nullptr; }
    void setEffectiveColor(VXColor* color) override;
    VXColor* effectiveColor() const override { return fillAttributes_ ? fillAttributes_->fillColor() : nullptr; }
    void addPrefixItemsToMenu(pf::ui::Menu& menu) override;

private:
    pf::Ref<VXFillAttributes> fillAttributes_;
    pf::Ref<VXFillAttributesPopoverController> popoverController_;
};
