/*
 * Makes stroke values of three parts and derives changed copies from them. Each part is a plain
 * object because it may be the shared null object, which marks a part that differs within the
 * selection. All the factories go through strokeAttributesWithTypeWeightColor, and a changed copy
 * shares the parts it keeps with its source.
 */
#include "attributes/values/VXStrokeAttributesRelative.h"

#include "pf/Null.h"

pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelative::strokeAttributesWithTypeWeightColor(pf::Object* type,
                                                                                                   pf::Object* weight,
                                                                                                   pf::Object* color)
{
    return pf::make<VXStrokeAttributesRelative>(pf::Ref<pf::Object>(type), pf::Ref<pf::Object>(weight),
                                                pf::Ref<pf::Object>(color));
}

pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelative::strokeAttributes()
{
    return strokeAttributesWithTypeWeightColor(VXStrokeType::withValue(1),
                                               VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100).get(),
                                               VXColor::blackColor());
}

// The other two parts are carried over as they are, null objects included, so choosing a type for
// a mixed selection leaves its weight and colour mixed.
pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelative::strokeAttributesBySettingType(pf::Object* type) const
{
    return strokeAttributesWithTypeWeightColor(type, weight_.get(), color_.get());
}

pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelative::strokeAttributesBySettingWeight(pf::Object* weight) const
{
    return strokeAttributesWithTypeWeightColor(type_.get(), weight, color_.get());
}

pf::Ref<VXStrokeAttributesRelative> VXStrokeAttributesRelative::strokeAttributesBySettingColor(pf::Object* color) const
{
    return strokeAttributesWithTypeWeightColor(type_.get(), weight_.get(), color);
}

// There is one shared null object, so comparing pointers is enough. A part that is a null pointer
// is not that object and doesn't count as mixed.
bool VXStrokeAttributesRelative::anyIsAny() const
{
    pf::Object* any = pf::Null::null();
    return type_.get() == any || weight_.get() == any || color_.get() == any;
}

bool VXStrokeAttributesRelative::isEqualToStrokeAttributes(const VXStrokeAttributesRelative* other) const
{
    if (!other)
        return false;
    // Types are shared instances; weights and colours compare by value.
    const auto sameValue = [](const pf::Object* a, const pf::Object* b) { return a == b || (a && b && a->isEqual(b)); };
    // Types need the very same instance. For weight and colour the identity test comes first, so
    // two null pointers match, while a null pointer against an object gives false without calling
    // isEqual.
    return type_.get() == other->type_.get() && sameValue(weight_.get(), other->weight_.get()) &&
           sameValue(color_.get(), other->color_.get());
}

bool VXStrokeAttributesRelative::isEqual(const pf::Object* other) const
{
    // An object of another class, or null, becomes null in the cast and compares as unequal.
    return other == this || isEqualToStrokeAttributes(dynamic_cast<const VXStrokeAttributesRelative*>(other));
}
