#pragma once
// The fill picker's popover: the fill type popup above the colour table.
// A colour picked or a type chosen is stored and handed to the apply block
// at once. Without the any value, a colour picked while there is no fill
// makes the fill solid.

#include "controls/pickers/VXColorPickerControllerBase.h"
#include "controls/popups/VXFillTypePopup.h"

#include "attributes/values/VXFillAttributes.h"

class VXFillAttributesPopoverController : public VXColorPickerControllerBase {
public:
    using ApplyBlock = std::function<void(VXFillAttributes*)>;
    static pf::Ref<VXFillAttributesPopoverController> initWithTitleAllowsAnyValueApplyBlock(const QString& title,
                                                                                           bool allowsAnyValue,
                                                                                           ApplyBlock block);
    VXFillAttributesPopoverController(const QString& title, bool allowsAnyValue, ApplyBlock block)
        : VXColorPickerControllerBase(title, allowsAnyValue, false), allowsAnyValue_(allowsAnyValue), applyBlock_(std::move(block))
    {
    }

    bool allowsAnyValue() const { return allowsAnyValue_; }
    VXFillAttributes* fillAttributesValue() const { return value_.get(); }
    void setFillAttributesValue(VXFillAttributes* value);
    void adjustToFillAttributes();
    // The colour the table marks: none while there is no fill, unless the
    // any value is allowed.
    VXColor* effectiveColor() const override;
    // The any marker leaves the value as it is.
    void setEffectiveColor(pf::Object* color) override;
    void fillTypePopupAction();
    // The popup of the view made last; none before.
    VXFillTypePopup* fillTypePopup() const { return fillTypePopup_; }

protected:
    void addControlsToRootView(pf::ui::View& root) override;
    void rootViewDidGo() override { fillTypePopup_ = nullptr; }

private:
    void store(const pf::Ref<VXFillAttributes>& value);

    bool allowsAnyValue_;
    ApplyBlock applyBlock_;
    pf::Ref<VXFillAttributes> value_;
    VXFillTypePopup* fillTypePopup_ = nullptr;
};
