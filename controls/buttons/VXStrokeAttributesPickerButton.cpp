/*
 * Shows a stroke value and reports edits to it without changing it. Edits from the menu, the
 * popover and setEffectiveColor end in propogateStrokeAttributes, which records a partial value
 * and sends the action. The shown value changes only through setStrokeAttributes, which also
 * brings an open popover and the colour panel up to date.
 */
#include "controls/buttons/VXStrokeAttributesPickerButton.h"

#include "controls/popups/VXLineThicknessPopup.h"
#include "controls/popups/VXStrokeTypePopup.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "strikes/strokes/VXStrokeDashes.h"

#include <cmath>
#include <set>

namespace {

constexpr int32_t PickerStrokeNone = 0;
constexpr int32_t PickerStrokeSolid = 1;

} // namespace

VXStrokeAttributesPickerButton::VXStrokeAttributesPickerButton(const pf::Rect& frame) : VXColorPickerButtonBase(frame)
{
    setMainTitle(VXLocalizedString("Stroke Attributes"));
    setNoneTitle(VXLocalizedString("No stroke"));
    promptLineWeight = [](double current) { return VXLineThicknessPopup::promptLineWeightWithCurrentValue(current); };
}

// Only the first type decides, so a mixed value has to be ruled out before this is asked, as the
// label drawing does.
bool VXStrokeAttributesPickerButton::firstTypeIsNone() const
{
    // A stroke without a type is no stroke either.
    return !strokeAttributes_ || strokeAttributes_->types().empty() || !strokeAttributes_->types().front() ||
           strokeAttributes_->types().front()->value() == PickerStrokeNone;
}

void VXStrokeAttributesPickerButton::setStrokeAttributes(VXStrokeAttributes* attributes)
{
    // A null value clears the shown stroke; it is ignored only when there is none already.
    if (attributes == strokeAttributes_.get() || (attributes && attributes->isEqual(strokeAttributes_.get())))
        return;
    strokeAttributes_ = attributes;
    adjustToStrokeAttributes();
}

void VXStrokeAttributesPickerButton::adjustToStrokeAttributes()
{
    adjustColorPanel();
    if (popoverController_)
        popoverController_->setStrokeAttributesValue(strokeAttributes_.get());
    setNeedsDisplay();
}

VXStrokeAttributesPopoverController* VXStrokeAttributesPickerButton::popoverController()
{
    if (!popoverController_) {
        popoverController_ = VXStrokeAttributesPopoverController::initWithTitleApplyBlock(
            mainTitle(), [this](VXStrokeAttributes* attributes) { propogateStrokeAttributes(attributes); });
        // adjustToStrokeAttributes updates only a controller that exists, so a new one must be
        // given the current value here.
        popoverController_->setStrokeAttributesValue(strokeAttributes_.get());
    }
    return popoverController_.get();
}

std::optional<QString> VXStrokeAttributesPickerButton::drawButtonLabelInContentRectBigStateDarkModeRtl(
    pf::GraphicsContext& context, const pf::Rect& contentRect, bool, int, bool darkMode, bool)
{
    if (strokeAttributes_ && strokeAttributes_->isMultiple())
        return VXLocalizedString("<multiple>");
    if (firstTypeIsNone())
        return noneTitle();
    // From here a sample is drawn and no label text is returned. A stroke without a colour is
    // sampled in black, which then goes through the dark mode conversion like a given colour. The
    // stroke's own widths play no part in the sample.
    const pf::Rect r = pf::insetRect(contentRect, 0, 4);
    VXColor* color = effectiveColor();
    VXFColor stroke = color ? color->fColor() : VXFColorBlack();
    if (darkMode)
        stroke = VXFColorConvertToDarkMode(stroke, true);
    VXDrawStroke(&context, strokeAttributes_->types().front()->value(), stroke, 2, pf::minX(r), pf::midY(r), pf::maxX(r),
                 pf::midY(r));
    return std::nullopt;
}

VXColor* VXStrokeAttributesPickerButton::effectiveColor() const
{
    if (!strokeAttributes_ || strokeAttributes_->colors().empty())
        return nullptr;
    return strokeAttributes_->colors().front().get();
}

// On a stroke of none this sends two actions, first the solid type and then the colour. Each
// carries only its own part, and the second replaces the first in appliedStrokeAttributes_, so the
// owner has to take up each part as its action arrives.
void VXStrokeAttributesPickerButton::setEffectiveColor(VXColor* color)
{
    // A colour alone would not show on a stroke of none.
    if (firstTypeIsNone())
        propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(PickerStrokeSolid)).get());
    propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithColor(color).get());
}

void VXStrokeAttributesPickerButton::addPrefixItemsToMenu(pf::ui::Menu& menu)
{
    // The set folds repeated types into one: two solid strokes and a missing type give a single
    // entry. The widths are passed on as they are, repeats included.
    std::set<int32_t> types;
    std::vector<double> widths;
    if (strokeAttributes_) {
        for (const auto& type : strokeAttributes_->types())
            if (type)
                types.insert(type->value());
        widths = strokeAttributes_->widths();
    }
    // The samples take about two thirds of the button's width: 100 gives 66.
    const pf::Size imageSize{std::round(bounds().size.width * 0.66), 12};
    menu.addItem(VXStrokeTypePopup::submenuItemForSelectedStrokeTypes(
        types, false, true, false, imageSize, [this](pf::ui::MenuItem& item) { applyTypeAction(item); }));
    menu.addItem(VXLineThicknessPopup::submenuItemForSelectedLineWeightsAllowNoneValue(
        widths, true, [this](pf::ui::MenuItem& item) { applyWidthAction(item); }));
}

void VXStrokeAttributesPickerButton::propogateStrokeAttributes(VXStrokeAttributes* attributes)
{
    // The part is stored before the action goes out, because the owner reads it from the button
    // while handling the action.
    appliedStrokeAttributes_ = attributes;
    sendAction();
}

// An item that carries no VXStrokeType changes nothing.
void VXStrokeAttributesPickerButton::applyTypeAction(pf::ui::MenuItem& item)
{
    if (auto* type = dynamic_cast<VXStrokeType*>(item.representedObject.get()))
        propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithType(type).get());
}

void VXStrokeAttributesPickerButton::applyWidthAction(pf::ui::MenuItem& item)
{
    std::optional<double> width;
    // The item for another weight is known by the identity of its tag object, not by a value. The
    // question starts from the first width, or from 1 when there is none.
    if (item.representedObject.get() == VXLineThicknessPopup::otherItemTag()) {
        const bool hasWidth = strokeAttributes_ && !strokeAttributes_->widths().empty();
        if (promptLineWeight)
            width = promptLineWeight(hasWidth ? strokeAttributes_->widths().front() : 1);
    } else if (auto* number = dynamic_cast<pf::Number*>(item.representedObject.get())) {
        width = number->doubleValue();
    }
    // An empty width, from an unanswered question or an item without a number, leaves the stroke
    // alone.
    if (width)
        applyWidthValue(*width);
}

void VXStrokeAttributesPickerButton::applyWidthValue(double width)
{
    // Zero is sent as the type none and not as a width. For 2.5 on a stroke of none, the solid
    // type goes out first and then the width 2.5; on a visible stroke only the width is sent.
    if (width == 0) {
        propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(PickerStrokeNone)).get());
        return;
    }
    if (firstTypeIsNone())
        propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(PickerStrokeSolid)).get());
    propogateStrokeAttributes(VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(width).get());
}
