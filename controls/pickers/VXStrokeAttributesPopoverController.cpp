/*
 * Turns choices of stroke type, weight and colour into partial stroke values for the apply block.
 * Nothing here writes a choice into value_: it changes only through setStrokeAttributesValue,
 * which then brings the two pop-ups and the colour table into line. Type and weight actions come
 * from the pop-ups that addControlsToRootView adds; colours come through setEffectiveColor. One
 * choice can call the apply block twice, the type first.
 */
#include "controls/pickers/VXStrokeAttributesPopoverController.h"

#include "pf/Number.h"

#include <set>

namespace {

constexpr int32_t PopoverStrokeNone = 0;
constexpr int32_t PopoverStrokeSolid = 1;
constexpr double StrokeRowHeight = 30;

} // namespace

pf::Ref<VXStrokeAttributesPopoverController> VXStrokeAttributesPopoverController::initWithTitleApplyBlock(
    const QString& title, ApplyBlock block)
{
    return pf::make<VXStrokeAttributesPopoverController>(title, std::move(block));
}

VXStrokeAttributesPopoverController::VXStrokeAttributesPopoverController(const QString& title, ApplyBlock block)
    : VXColorPickerControllerBase(title, false, false), applyBlock_(std::move(block))
{
    promptLineWeight = [](double current) { return VXLineThicknessPopup::promptLineWeightWithCurrentValue(current); };
}

void VXStrokeAttributesPopoverController::setStrokeAttributesValue(VXStrokeAttributes* value)
{
    value_ = value;
    adjustToStrokeAttributes();
}

void VXStrokeAttributesPopoverController::adjustToStrokeAttributes()
{
    const std::vector<pf::Ref<VXStrokeType>> none;
    const auto& types = value_ ? value_->types() : none;
    if (strokeTypePopup_) {
        // No type or one type shows as a single choice, null when there is none. Several go in as
        // a set, so repeats merge and null entries drop out: types 1, 1 and 0 give {0, 1}.
        if (types.size() < 2) {
            strokeTypePopup_->setStrokeType(types.empty() ? nullptr : types.front().get());
        } else {
            std::set<int32_t> values;
            for (const auto& type : types)
                if (type)
                    values.insert(type->value());
            strokeTypePopup_->setMultipleStrokeTypes(values);
        }
    }
    // The pop-ups exist only while a root view does, so a value may be set before that; the colour
    // update below runs either way.
    if (strokeWeightPopup_)
        strokeWeightPopup_->selectLineWeights(value_ ? value_->widths() : std::vector<double>{});
    effectiveColorChanged();
}

// Only the first type decides: a mixed value with types 0 and 1, in that order, counts as no
// stroke.
bool VXStrokeAttributesPopoverController::firstTypeIsNone() const
{
    // A stroke without a type is no stroke either.
    return !value_ || value_->types().empty() || !value_->types().front() ||
           value_->types().front()->value() == PopoverStrokeNone;
}

void VXStrokeAttributesPopoverController::report(const pf::Ref<VXStrokeAttributes>& change)
{
    if (applyBlock_)
        applyBlock_(change.get());
}

VXColor* VXStrokeAttributesPopoverController::effectiveColor() const
{
    return value_ && !value_->colors().empty() ? value_->colors().front().get() : nullptr;
}

void VXStrokeAttributesPopoverController::setEffectiveColor(pf::Object* value)
{
    // Neither the any nor the none slot is offered: only colours come here.
    auto* color = dynamic_cast<VXColor*>(value);
    // The cast also gives null for a null value, so that reports nothing either.
    if (!color)
        return;
    if (firstTypeIsNone())
        report(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(PopoverStrokeSolid)));
    report(VXStrokeAttributes::strokeAttributesWithColor(color));
}

void VXStrokeAttributesPopoverController::strokeTypePopupAction()
{
    if (VXStrokeType* type = strokeTypePopup_ ? strokeTypePopup_->strokeType() : nullptr)
        report(VXStrokeAttributes::strokeAttributesWithType(type));
}

void VXStrokeAttributesPopoverController::strokeWeightPopupAction()
{
    // The tag for another weight is told apart by identity, before the number cast. A dismissed
    // prompt or an object that is neither leaves width empty, and nothing is applied.
    pf::Object* chosen = strokeWeightPopup_ ? strokeWeightPopup_->lineWeight() : nullptr;
    std::optional<double> width;
    if (chosen && chosen == VXLineThicknessPopup::otherItemTag()) {
        const bool hasWidth = value_ && !value_->widths().empty();
        if (promptLineWeight)
            width = promptLineWeight(hasWidth ? value_->widths().front() : 1);
    } else if (auto* number = dynamic_cast<pf::Number*>(chosen)) {
        width = number->doubleValue();
    }
    if (width)
        applyLineWeight(*width);
}

void VXStrokeAttributesPopoverController::applyLineWeight(double width)
{
    // Zero goes out as a type change and no width is reported. On no stroke, 2.5 makes two
    // reports, type 1 and then width 2.5; on a solid stroke only the width.
    if (width == 0) {
        report(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(PopoverStrokeNone)));
        return;
    }
    if (firstTypeIsNone())
        report(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::withValue(PopoverStrokeSolid)));
    report(VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(width));
}

void VXStrokeAttributesPopoverController::addControlsToRootView(pf::ui::View& root)
{
    // A row on top for the type and the weight: the root grows upwards,
    // its views stay.
    const pf::Rect frame = root.frame();
    root.setFrame(pf::makeRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height + StrokeRowHeight));
    // The 30 is three gaps of 10: left, middle and right. A root 230 wide and 200 high gives
    // pop-ups 100 wide at x 10 and 120, at y 202 in a root now 230 high.
    const double half = (frame.size.width - 30) / 2;
    auto type = std::make_unique<VXStrokeTypePopup>(pf::makeRect(10, frame.size.height + 2, half, StrokeRowHeight - 8));
    type->action = [this](pf::ui::PopUpButton&) { strokeTypePopupAction(); };
    // The root owns the pop-up; this plain pointer is for use until rootViewDidGo clears it.
    strokeTypePopup_ = static_cast<VXStrokeTypePopup*>(root.addSubview(std::move(type)));
    auto weight = std::make_unique<VXLineThicknessPopup>(pf::makeRect(20 + half, frame.size.height + 2, half, StrokeRowHeight - 8));
    weight->setAllowNoneValue(true);
    weight->action = [this](pf::ui::PopUpButton&) { strokeWeightPopupAction(); };
    strokeWeightPopup_ = static_cast<VXLineThicknessPopup*>(root.addSubview(std::move(weight)));
    // Comes after both pointers are set, so that a value given before the view was built shows in
    // the new pop-ups.
    adjustToStrokeAttributes();
}
