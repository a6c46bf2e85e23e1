/*
 * Keeps one fill value in step between the fill type popup, the colour table and the apply block.
 * A picked colour or a chosen type builds a new VXFillAttributes from the current one, or from a
 * default when there is none, and goes through store. A value set from outside through
 * setFillAttributesValue refreshes the controls without calling the block.
 */
#include "controls/pickers/VXFillAttributesPopoverController.h"

#include "pf/Null.h"

namespace {

constexpr double FillTypeRowHeight = 30;

// A missing value or a missing type does not count as none; only a type whose value is 0 does.
bool fillTypeIsNone(const VXFillAttributes* value)
{
    const VXFillType* type = value ? value->fillType() : nullptr;
    return type && type->value() == 0;
}

} // namespace

pf::Ref<VXFillAttributesPopoverController> VXFillAttributesPopoverController::initWithTitleAllowsAnyValueApplyBlock(
    const QString& title, bool allowsAnyValue, ApplyBlock block)
{
    return pf::make<VXFillAttributesPopoverController>(title, allowsAnyValue, std::move(block));
}

void VXFillAttributesPopoverController::setFillAttributesValue(VXFillAttributes* value)
{
    value_ = value;
    adjustToFillAttributes();
}

void VXFillAttributesPopoverController::adjustToFillAttributes()
{
    // The popup exists only while a root view does, so a value may arrive before it.
    if (fillTypePopup_)
        fillTypePopup_->setFillType(value_ ? value_->type() : nullptr);
    effectiveColorChanged();
}

VXColor* VXFillAttributesPopoverController::effectiveColor() const
{
    if (!allowsAnyValue_ && fillTypeIsNone(value_.get()))
        return nullptr;
    return value_ ? value_->fillColor() : nullptr;
}

void VXFillAttributesPopoverController::store(const pf::Ref<VXFillAttributes>& value)
{
    // The value is kept before the block runs, so a block that reads fillAttributesValue gets the
    // new one.
    setFillAttributesValue(value.get());
    if (applyBlock_)
        applyBlock_(value.get());
}

void VXFillAttributesPopoverController::setEffectiveColor(pf::Object* value)
{
    if (value == pf::Null::null())
        return;
    auto* color = dynamic_cast<VXColor*>(value);
    const pf::Ref<VXFillAttributes> current = value_ ? value_ : VXFillAttributes::fillAttributes();
    pf::Ref<VXFillAttributes> picked = current->fillAttributesBySettingColor(color);
    // The type is checked after the colour is set, so an existing type other than none is kept.
    if (!allowsAnyValue_ && fillTypeIsNone(picked.get()))
        picked = picked->fillAttributesBySettingType(VXFillType::fillTypeWithValue(1));
    store(picked);
}

void VXFillAttributesPopoverController::fillTypePopupAction()
{
    if (!fillTypePopup_)
        return;
    const pf::Ref<VXFillAttributes> current = value_ ? value_ : VXFillAttributes::fillAttributes();
    store(current->fillAttributesBySettingType(fillTypePopup_->fillType()));
}

void VXFillAttributesPopoverController::addControlsToRootView(pf::ui::View& root)
{
    // A row on top for the type: the root grows upwards, its views stay.
    const pf::Rect frame = root.frame();
    root.setFrame(pf::makeRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height + FillTypeRowHeight));
    // The popup takes its place from the old height: it starts 2 above the former top edge and is
    // 22 high, inside the added 30.
    auto popup = std::make_unique<VXFillTypePopup>(
        pf::makeRect(10, frame.size.height + 2, frame.size.width - 20, FillTypeRowHeight - 8));
    popup->setAllowNilValue(allowsAnyValue_);
    popup->action = [this](pf::ui::PopUpButton&) { fillTypePopupAction(); };
    // The root owns the popup; this plain pointer is valid until rootViewDidGo clears it.
    fillTypePopup_ = static_cast<VXFillTypePopup*>(root.addSubview(std::move(popup)));
    fillTypePopup_->setFillType(value_ ? value_->type() : nullptr);
}
