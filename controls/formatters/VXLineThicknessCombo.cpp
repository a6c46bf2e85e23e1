/*
 * Sets up two combo boxes whose items are numbers and whose formatters turn them into text and
 * back. The value lives in the combo's object value: a pf::Number, or pf::Null as the mark for
 * several differing weights.
 */
#include "controls/formatters/VXLineThicknessCombo.h"

#include "controls/formatters/VXLineWeightFormatter.h"
#include "controls/formatters/VXRelativeTablePositionFormatter.h"

#include "pf/Null.h"
#include "pf/Number.h"

VXLineThicknessCombo::VXLineThicknessCombo(const pf::Rect& frame) : ComboBox(frame)
{
    setFormatter(std::make_unique<VXLineWeightFormatter>());
    removeAllItems();
    for (double weight : VXLineThicknessComboWeights())
        addItemWithObjectValue(pf::Number::withDouble(weight));
}

bool VXLineThicknessCombo::isMultipleValues() const { return pf::isNull(objectValue().get()); }

void VXLineThicknessCombo::setMultpleValues() { setObjectValue(pf::Ref<pf::Object>(pf::Null::null())); }

// Answers 0 for the multiple mark too, so ask isMultipleValues() before taking 0 as a weight.
double VXLineThicknessCombo::lineThickness() const
{
    const auto* number = dynamic_cast<const pf::Number*>(objectValue().get());
    return number ? number->doubleValue() : 0;
}

void VXLineThicknessCombo::setLineThickness(double thickness) { setObjectValue(pf::Number::withDouble(thickness)); }

VXRelativeTablePositionCombo::VXRelativeTablePositionCombo(const pf::Rect& frame) : ComboBox(frame)
{
    setFormatter(std::make_unique<VXRelativeTablePositionFormatter>());
    removeAllItems();
    for (double position : VXRelativeTablePositionComboValues())
        addItemWithObjectValue(pf::Number::withDouble(position));
}

bool VXRelativeTablePositionCombo::rightToLeft() const
{
    // The unchecked cast relies on the formatter being the one set by the constructor or
    // setRightToLeft(); setting another kind breaks it.
    return static_cast<const VXRelativeTablePositionFormatter*>(formatter())->rightToLeft();
}

void VXRelativeTablePositionCombo::setRightToLeft(bool rtl)
{
    // The direction is kept in the formatter alone, not in the combo.
    auto formatter = std::make_unique<VXRelativeTablePositionFormatter>();
    formatter->setRightToLeft(rtl);
    // A new formatter shows the list and the value again in the new sense.
    setFormatter(std::move(formatter));
}
