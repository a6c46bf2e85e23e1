/*
 * Edits one whole stroke value through a type pop-up, a weight pop-up and a colour table. Each
 * choice starts from current(), derives a changed value and ends in store(), which shows it and
 * then calls the apply block. Whether the any value is allowed, fixed at construction, decides if
 * type and weight are tied together: without it, zero weight and no stroke stand for each other in
 * the pop-ups.
 */
#include "controls/pickers/VXStrokeAttributesRelativePopoverController.h"

#include "pf/Null.h"

namespace {

constexpr double RelativeStrokeRowHeight = 30;

// Null and the pf::Null marker both fail the cast, so neither counts as no stroke.
bool isNoStrokeType(const pf::Object* type)
{
    const auto* stroke = dynamic_cast<const VXStrokeType*>(type);
    return stroke && stroke->value() == 0;
}

} // namespace

pf::Ref<VXStrokeAttributesRelativePopoverController>
VXStrokeAttributesRelativePopoverController::initWithTitleAllowsAnyValueWeightReferenceFontSizeWeightConvertionFactorApplyBlock(
    const QString& title, bool allowsAnyValue, double referenceFontSize, double convertionFactor, ApplyBlock block)
{
    return pf::make<VXStrokeAttributesRelativePopoverController>(title, allowsAnyValue, referenceFontSize,
                                                                 convertionFactor, std::move(block));
}

VXStrokeAttributesRelativePopoverController::VXStrokeAttributesRelativePopoverController(
    const QString& title, bool allowsAnyValue, double referenceFontSize, double convertionFactor, ApplyBlock block)
    : VXColorPickerControllerBase(title, allowsAnyValue, false), applyBlock_(std::move(block)),
      weightReferenceFontSize_(referenceFontSize), weightConvertionFactor_(convertionFactor)
{
}

// Makes a value on first need and keeps it in value_, so an action can build on it even if no
// value was ever set.
VXStrokeAttributesRelative* VXStrokeAttributesRelativePopoverController::current()
{
    if (!value_)
        value_ = VXStrokeAttributesRelative::strokeAttributes();
    return value_.get();
}

void VXStrokeAttributesRelativePopoverController::setStrokeAttributesValue(VXStrokeAttributesRelative* value)
{
    value_ = value;
    adjustToStrokeAttributes();
}

void VXStrokeAttributesRelativePopoverController::adjustToStrokeAttributes()
{
    pf::Object* type = value_ ? value_->type() : nullptr;
    if (strokeTypePopup_) {
        // The marker object stands for any type and is not a VXStrokeType. The cast in the other
        // branch would turn it into null, so it is selected by its represented object.
        if (type == pf::Null::null())
            strokeTypePopup_->selectItemAtIndex(strokeTypePopup_->indexOfItemWithRepresentedObject(type));
        else
            strokeTypePopup_->setStrokeType(dynamic_cast<VXStrokeType*>(type));
    }
    if (strokeWeightPopup_) {
        // Only the display becomes zero; the value keeps its weight. Type 0 with weight 2 shows
        // zero here, and choosing type 1 again shows 2.
        const bool zero = !allowsAnyValue() && isNoStrokeType(type);
        strokeWeightPopup_->setStrokeWeight(zero ? VXAbsorelativeFloat::zero() : (value_ ? value_->weight() : nullptr));
    }
    effectiveColorChanged();
}

pf::Object* VXStrokeAttributesRelativePopoverController::effectiveColor() const
{
    if (!value_ || (!allowsAnyValue() && value_->typeIsNone()))
        return nullptr;
    return value_->color();
}

void VXStrokeAttributesRelativePopoverController::store(const pf::Ref<VXStrokeAttributesRelative>& value)
{
    // The value is set before the block runs, so the block already finds it in
    // strokeAttributesValue(). The caller's reference keeps it alive even if the block sets
    // another one.
    setStrokeAttributesValue(value.get());
    if (applyBlock_)
        applyBlock_(value.get());
}

pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelativePopoverController::valueByApplyingWeight(
    const VXStrokeAttributesRelative* value, pf::Object* weight, bool allowsAnyValue)
{
    // With the any value allowed, type and weight are independent: the weight is set as it is,
    // even zero, and the type is left alone.
    if (allowsAnyValue)
        return value->strokeAttributesBySettingWeight(weight);
    // Zero is recognised by identity with the shared zero object, not by its number. If the type
    // is already none, the same object comes back, not a copy; the const_cast is there only to
    // hold it in a Ref.
    if (weight == VXAbsorelativeFloat::zero()) {
        // No weight is no stroke; the weight stays for when it comes back.
        if (value->typeIsNone())
            return pf::Ref<VXStrokeAttributesRelative>(const_cast<VXStrokeAttributesRelative*>(value));
        return value->strokeAttributesBySettingType(VXStrokeType::withValue(0));
    }
    pf::Ref<VXStrokeAttributesRelative> changed = value->strokeAttributesBySettingWeight(weight);
    // The test looks at the value before the change. Weight 3 on type 0 gives weight 3 with type
    // 1; on any other type only the weight changes.
    if (value->typeIsNone())
        changed = changed->strokeAttributesBySettingType(VXStrokeType::withValue(1));
    return changed;
}

pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelativePopoverController::valueByApplyingColor(
    const VXStrokeAttributesRelative* value, pf::Object* color, bool allowsAnyValue)
{
    pf::Ref<VXStrokeAttributesRelative> changed = value->strokeAttributesBySettingColor(color);
    // A colour would not show on no stroke, so it brings the solid type along; with the any value
    // allowed the type stays as it was.
    if (!allowsAnyValue && value->typeIsNone())
        changed = changed->strokeAttributesBySettingType(VXStrokeType::withValue(1));
    return changed;
}

void VXStrokeAttributesRelativePopoverController::setEffectiveColor(pf::Object* color)
{
    store(valueByApplyingColor(current(), color, allowsAnyValue()));
}

void VXStrokeAttributesRelativePopoverController::strokeTypePopupAction()
{
    const pf::ui::MenuItem* item = strokeTypePopup_ ? strokeTypePopup_->selectedItem() : nullptr;
    // The represented object is stored unchanged, be it a type or the any marker; an item without
    // one changes nothing.
    if (!item || !item->representedObject)
        return;
    store(current()->strokeAttributesBySettingType(item->representedObject.get()));
}

void VXStrokeAttributesRelativePopoverController::strokeWeightPopupAction()
{
    if (!strokeWeightPopup_)
        return;
    // Held in a Ref so that the weight lives until the new value is stored. A null answer ends the
    // action without calling the apply block.
    pf::Ref<pf::Object> weight = strokeWeightPopup_->getStrokeWeightWithCurrentValueFontSizeConversionFactor(
        current()->weight(), weightReferenceFontSize_, weightConvertionFactor_);
    if (!weight)
        return;
    store(valueByApplyingWeight(current(), weight.get(), allowsAnyValue()));
}

void VXStrokeAttributesRelativePopoverController::addControlsToRootView(pf::ui::View& root)
{
    const pf::Rect frame = root.frame();
    root.setFrame(pf::makeRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height + RelativeStrokeRowHeight));
    // The frame was copied before the root grew, so its height is still the old one and marks
    // where the new row starts. A width of 250 gives pop-ups 110 wide at x 10 and 130.
    const double half = (frame.size.width - 30) / 2;
    auto type = std::make_unique<VXStrokeTypePopup>(pf::makeRect(10, frame.size.height + 2, half, RelativeStrokeRowHeight - 8));
    type->setAllowNilValue(allowsAnyValue());
    type->action = [this](pf::ui::PopUpButton&) { strokeTypePopupAction(); };
    strokeTypePopup_ = static_cast<VXStrokeTypePopup*>(root.addSubview(std::move(type)));
    auto weight = std::make_unique<VXStrokeWeightAbsorelativePopup>(
        pf::makeRect(20 + half, frame.size.height + 2, half, RelativeStrokeRowHeight - 8));
    // The weight pop-up offers either none or any, never both: none leads to the zero rule in
    // valueByApplyingWeight, which applies only without the any value.
    weight->setAllowsNoneValue(!allowsAnyValue());
    weight->setAllowsAnyValue(allowsAnyValue());
    weight->action = [this](pf::ui::PopUpButton&) { strokeWeightPopupAction(); };
    strokeWeightPopup_ = static_cast<VXStrokeWeightAbsorelativePopup*>(root.addSubview(std::move(weight)));
    // Needs both pop-up pointers, as the current value is shown in them here.
    adjustToStrokeAttributes();
}
