/*
 * Holds a whole stroke value and edits it in place of its owner. A choice from the menu, the
 * popover or setEffectiveColor yields a complete new value, which
 * setStrokeAttributesAndPropogateAction stores before it sends the action. Where the any value is
 * allowed, a part of the stroke may be left open, and the label, the menu and the edits take that
 * into account.
 */
#include "controls/buttons/VXStrokeAttributesRelativePickerButton.h"

#include "controls/popups/VXStrokeTypePopup.h"
#include "controls/popups/VXStrokeWeightAbsorelativePopup.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "pf/Null.h"
#include "strikes/strokes/VXStrokeDashes.h"

#include <cmath>
#include <set>

VXStrokeAttributesRelativePickerButton::VXStrokeAttributesRelativePickerButton(const pf::Rect& frame)
    : VXColorPickerButtonBase(frame)
{
    setMainTitle(VXLocalizedString("Stroke Attributes"));
    setNoneTitle(VXLocalizedString("No stroke"));
    // The asking is held in a replaceable function; applyWeightAction treats an empty one like a
    // question without an answer.
    askOtherWeight = [](const VXAbsorelativeFloat* current, double fontSize, double factor) {
        return VXStrokeWeightAbsorelativePopup::getOtherValueThroughPanelWithInitialValueReferenceFontSizeConvertionFactor(
            current, fontSize, factor);
    };
}

// Makes the default value on first need and keeps it, so callers get an object they can use
// without a null check. Drawing the label or filling the menu is enough to create it, and no
// action is sent for that.
VXStrokeAttributesRelative* VXStrokeAttributesRelativePickerButton::current()
{
    if (!strokeAttributes_)
        strokeAttributes_ = VXStrokeAttributesRelative::strokeAttributes();
    return strokeAttributes_.get();
}

// Shows a value without sending an action. An equal value is dropped before the panel, the popover
// and the display are touched, while null clears the stored value until current() makes a default
// again.
void VXStrokeAttributesRelativePickerButton::setStrokeAttributes(VXStrokeAttributesRelative* attributes)
{
    if (attributes == strokeAttributes_.get() || (attributes && attributes->isEqual(strokeAttributes_.get())))
        return;
    strokeAttributes_ = attributes;
    adjustToStrokeAttributes();
}

void VXStrokeAttributesRelativePickerButton::setStrokeAttributesAndPropogateAction(VXStrokeAttributesRelative* attributes)
{
    // The action is sent even when the value equals the shown one, since only the update inside
    // setStrokeAttributes is skipped.
    setStrokeAttributes(attributes);
    sendAction();
}

void VXStrokeAttributesRelativePickerButton::adjustToStrokeAttributes()
{
    adjustColorPanel();
    if (popoverController_)
        popoverController_->setStrokeAttributesValue(strokeAttributes_.get());
    setNeedsDisplay();
}

VXStrokeAttributesRelativePopoverController* VXStrokeAttributesRelativePickerButton::popoverController()
{
    if (!popoverController_) {
        // The title, the any setting, the reference font size and the factor are read when the
        // controller is made. Its edits come back as whole values through the same path as those
        // from the menu.
        popoverController_ = VXStrokeAttributesRelativePopoverController::
            initWithTitleAllowsAnyValueWeightReferenceFontSizeWeightConvertionFactorApplyBlock(
                mainTitle(), allowsAnyValue(), weightReferenceFontSize_, weightConvertionFactor_,
                [this](VXStrokeAttributesRelative* value) { setStrokeAttributesAndPropogateAction(value); });
        popoverController_->setStrokeAttributesValue(strokeAttributes_.get());
    }
    return popoverController_.get();
}

std::optional<QString> VXStrokeAttributesRelativePickerButton::drawButtonLabelInContentRectBigStateDarkModeRtl(
    pf::GraphicsContext& context, const pf::Rect& contentRect, bool, int, bool darkMode, bool)
{
    VXStrokeAttributesRelative* value = current();
    // An open part is tested first, so a value with one shows the placeholder even if its type is
    // none. The test for a missing type also guards the use of strokeType() in the drawing below.
    if (value->anyIsAny())
        return anyPlaceholder();
    if (value->typeIsNone() || !value->strokeType())
        return noneTitle();
    const pf::Rect r = pf::insetRect(contentRect, 0, 4);
    VXColor* color = effectiveColor();
    VXFColor stroke = color ? color->fColor() : VXFColorBlack();
    if (darkMode)
        stroke = VXFColorConvertToDarkMode(stroke, true);
    VXDrawStroke(&context, value->strokeType()->value(), stroke, 2, pf::minX(r), pf::midY(r), pf::maxX(r), pf::midY(r));
    return std::nullopt;
}

VXColor* VXStrokeAttributesRelativePickerButton::effectiveColor() const
{
    // A colour entry that is not a VXColor gives null, and the label then falls back to black.
    // Being const, this reads the stored value directly and does not create a default.
    return strokeAttributes_ ? dynamic_cast<VXColor*>(strokeAttributes_->color()) : nullptr;
}

void VXStrokeAttributesRelativePickerButton::setEffectiveColor(VXColor* color)
{
    // The reference keeps the new value alive through the check and the call below. A colour that
    // still leaves the type at none would not be seen, so it is neither stored nor sent.
    pf::Ref<VXStrokeAttributesRelative> changed =
        VXStrokeAttributesRelativePopoverController::valueByApplyingColor(current(), color, allowsAnyValue());
    // The any type counts as a visible one.
    if (changed->typeIsNone())
        return;
    setStrokeAttributesAndPropogateAction(changed.get());
}

void VXStrokeAttributesRelativePickerButton::addPrefixItemsToMenu(pf::ui::Menu& menu)
{
    VXStrokeAttributesRelative* value = current();
    std::set<int32_t> types;
    // Without a stroke type the set stays empty and no type is passed as selected.
    if (VXStrokeType* type = value->strokeType())
        types.insert(type->value());
    const pf::Size imageSize{std::round(bounds().size.width * 0.66), 12};
    menu.addItem(VXStrokeTypePopup::submenuItemForSelectedStrokeTypes(
        types, allowsAnyValue(), true, false, imageSize, [this](pf::ui::MenuItem& item) { applyTypeAction(item); }));
    // Where any is not allowed, a stroke of none is passed as weight zero, whatever weight the
    // value still holds. The menu is asked for either an any item or a none item, never both.
    pf::Object* weight = !allowsAnyValue() && value->typeIsNone() ? VXAbsorelativeFloat::zero() : value->weight();
    menu.addItem(VXStrokeWeightAbsorelativePopup::submenuItemForSelectedStrokeWeightsAllowAnyValueAllowNoneValueAction(
        {weight}, allowsAnyValue(), !allowsAnyValue(), [this](pf::ui::MenuItem& item) { applyWeightAction(item); }));
}

void VXStrokeAttributesRelativePickerButton::applyTypeAction(pf::ui::MenuItem& item)
{
    if (!item.representedObject)
        return;
    // The object is handed on without a cast to VXStrokeType, unlike the weight's current value
    // below. The temporary result lives until the call ends, by which time strokeAttributes_ holds
    // it if it differed.
    setStrokeAttributesAndPropogateAction(current()->strokeAttributesBySettingType(item.representedObject.get()).get());
}

void VXStrokeAttributesRelativePickerButton::applyWeightAction(pf::ui::MenuItem& item)
{
    pf::Ref<pf::Object> weight = item.representedObject;
    if (weight.get() == VXStrokeWeightAbsorelativePopup::otherItemTag()) {
        // The cast gives null when the current weight is no VXAbsorelativeFloat, so the asking
        // function has to accept a null start value. A null answer ends the action with nothing
        // changed or sent.
        weight = askOtherWeight ? pf::Ref<pf::Object>(askOtherWeight(dynamic_cast<VXAbsorelativeFloat*>(current()->weight()),
                                                                     weightReferenceFontSize_, weightConvertionFactor_)
                                                           .get())
                                : nullptr;
        if (!weight)
            return;
    }
    applyWeight(weight.get());
}

// The popover controller's class works out the new value, as it does for a colour in
// setEffectiveColor. Unlike there, a result of type none is stored and sent too, so a weight can
// remove the stroke.
void VXStrokeAttributesRelativePickerButton::applyWeight(pf::Object* weight)
{
    setStrokeAttributesAndPropogateAction(
        VXStrokeAttributesRelativePopoverController::valueByApplyingWeight(current(), weight, allowsAnyValue()).get());
}
