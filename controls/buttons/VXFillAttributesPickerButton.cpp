/*
 * Holds a fill and keeps the colour panel, the popover and the label in step with it. Choices from
 * the menu, the popover and the colour handler meet in setFillAttributesAndPropogateAction, which
 * stores the fill and then sends the action. Edits derive a new fill from the current one, or from
 * a default when there is none.
 */
#include "controls/buttons/VXFillAttributesPickerButton.h"

#include "controls/pickers/VXColorTableView.h"
#include "controls/popups/VXFillTypePopup.h"

#include "attributes/interface/VXLocalization.h"

VXFillAttributesPickerButton::VXFillAttributesPickerButton(const pf::Rect& frame) : VXColorPickerButtonBase(frame)
{
    setMainTitle(VXLocalizedString("Fill Attributes"));
    setNoneTitle(VXLocalizedString("No fill"));
}

void VXFillAttributesPickerButton::setFillAttributes(VXFillAttributes* attributes)
{
    // The pointer test also covers null over null. A null replacing a fill passes both tests and
    // clears it.
    if (attributes == fillAttributes_.get() || (attributes && attributes->isEqual(fillAttributes_.get())))
        return;
    fillAttributes_ = attributes;
    adjustToFillAttributes();
}

void VXFillAttributesPickerButton::setFillAttributesAndPropogateAction(VXFillAttributes* attributes)
{
    // The fill is stored first so the receiver reads the new one. The action goes out even if the
    // fill was equal and nothing was redrawn.
    setFillAttributes(attributes);
    sendAction();
}

void VXFillAttributesPickerButton::adjustToFillAttributes()
{
    adjustColorPanel();
    // The member is tested directly because popoverController() would create a popover just to
    // update it.
    if (popoverController_)
        popoverController_->setFillAttributesValue(fillAttributes_.get());
    setNeedsDisplay();
}

VXFillAttributesPopoverController* VXFillAttributesPickerButton::popoverController()
{
    if (!popoverController_) {
        popoverController_ = VXFillAttributesPopoverController::initWithTitleAllowsAnyValueApplyBlock(
            mainTitle(), allowsAnyValue(),
            [this](VXFillAttributes* attributes) { setFillAttributesAndPropogateAction(attributes); });
        // A new popover needs the current fill here, since adjustToFillAttributes skips it while
        // it does not exist.
        popoverController_->setFillAttributesValue(fillAttributes_.get());
    }
    return popoverController_.get();
}

void VXFillAttributesPickerButton::setEffectiveColor(VXColor* color)
{
    const pf::Ref<VXFillAttributes> current = fillAttributes_ ? fillAttributes_ : VXFillAttributes::fillAttributes();
    pf::Ref<VXFillAttributes> picked = current->fillAttributesBySettingColor(color);
    const auto isNone = [](const VXFillAttributes* value) {
        return value->fillType() && value->fillType()->value() == 0;
    };
    // Without the any value, a type 0 fill given a colour moves to type 1 before it is sent. A
    // fill with a null fillType does not count as none and is sent as it is.
    if (!allowsAnyValue() && isNone(picked.get()))
        picked = picked->fillAttributesBySettingType(VXFillType::fillTypeWithValue(1));
    // With the any value allowed, no fill stays no fill: nothing is sent.
    if (!isNone(picked.get()))
        setFillAttributesAndPropogateAction(picked.get());
}

void VXFillAttributesPickerButton::addPrefixItemsToMenu(pf::ui::Menu& menu)
{
    std::vector<pf::Object*> selected;
    if (fillAttributes_ && fillAttributes_->type())
        selected.push_back(fillAttributes_->type());
    menu.addItem(VXFillTypePopup::submenuItemForSelectedFillTypesAllowAnyValueAction(
        selected, allowsAnyValue(), [this](pf::ui::MenuItem& item) { applyTypeAction(item); }));
}

void VXFillAttributesPickerButton::applyTypeAction(pf::ui::MenuItem& item)
{
    // An item that carries no object is ignored and sends no action.
    if (!item.representedObject)
        return;
    const pf::Ref<VXFillAttributes> current = fillAttributes_ ? fillAttributes_ : VXFillAttributes::fillAttributes();
    setFillAttributesAndPropogateAction(current->fillAttributesBySettingType(item.representedObject.get()).get());
}

std::optional<QString> VXFillAttributesPickerButton::drawButtonLabelInContentRectBigStateDarkModeRtl(
    pf::GraphicsContext& context, const pf::Rect& contentRect, bool, int, bool darkMode, bool)
{
    const VXFillAttributes* value = fillAttributes_.get();
    const VXFillType* type = value ? value->fillType() : nullptr;
    // A mixed fill gets the placeholder even if it has a colour. Text is returned, not drawn here;
    // no value comes back after the box is drawn or when the text is empty.
    if (value && !value->anyIsAny() && type && type->value() != 0) {
        VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            &context, value->color(), pf::insetRect(contentRect, 0, 4), false, false, false, darkMode, false, true);
        return std::nullopt;
    }
    const QString text = value && value->anyIsAny() ? anyPlaceholder() : noneTitle();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
