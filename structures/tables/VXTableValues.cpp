/*
 * Converts between attribute values and plain doubles by testing a value's type at run time, one
 * known type after another.
 */
#include "structures/tables/VXTableValues.h"

#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Number.h"
#include "pf/String.h"

double VXTableNumberValue(const pf::Object* value)
{
    if (auto* number = dynamic_cast<const pf::Number*>(value))
        return number->doubleValue();
    if (auto* boxed = dynamic_cast<const VXFloat*>(value))
        return boxed->vxfloatValue();
    if (auto* relative = dynamic_cast<const VXAbsorelativeFloat*>(value))
        return relative->vxfloatValue();
    if (auto* text = dynamic_cast<const pf::String*>(value))
        return vxfloatValue(text->value());
    // Null ends here too, since each cast of a null pointer fails.
    return 0;
}

std::vector<double> VXTableNumbersOfArray(const pf::Array* array)
{
    std::vector<double> numbers;
    if (!array)
        return numbers;
    numbers.reserve(array->count());
    // Unreadable members become 0 instead of being skipped, so each number keeps the index of its
    // member.
    for (const auto& member : *array)
        numbers.push_back(VXTableNumberValue(member.get()));
    return numbers;
}

pf::Ref<pf::Array> VXTableFloatArray(const std::vector<double>& numbers)
{
    // Filled as a mutable array, then copied, so the caller gets the copy and not the array built
    // here.
    auto array = pf::MutableArray::withCapacity(numbers.size());
    for (double n : numbers)
        array->addObject(VXFloat::floatWithNumber(n));
    return pf::dynamicCast<pf::Array>(array->copy());
}
