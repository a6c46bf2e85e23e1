/*
 * Holds a double with a flag telling absolute from relative, and gives it equality, hashing, a
 * text form and an XML form. Encoding writes the flag and the number as two attributes; decoding
 * reads the same two and goes through the ordinary factory. Nothing here changes a value after
 * construction.
 */
#include "attributes/values/VXAbsorelativeFloat.h"

#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"

#include "pf/Format.h"

#include <typeinfo>

VXAbsorelativeFloat* VXAbsorelativeFloat::zero()
{
    // Built on the first call and held by the static reference, so callers get a borrowed pointer
    // to one object.
    static const pf::Ref<VXAbsorelativeFloat> shared = absorelativeFloatWithAbsoluteValue(0);
    return shared.get();
}

bool VXAbsorelativeFloat::isEqual(const pf::Object* other) const
{
    // The typeid test comes first because the static_cast relies on it; an object of a subclass is
    // unequal to a plain value.
    return other && typeid(*other) == typeid(*this)
           && isEqualToAbsorelativeFloat(static_cast<const VXAbsorelativeFloat*>(other));
}

size_t VXAbsorelativeFloat::hash() const
{
    // The flag takes part because absolute 50 and relative 50 are unequal.
    return pf::hashCombine(VXHashOfDouble(value_), isAbsolute_ ? 1 : 0);
}

pf::Ref<pf::Object> VXAbsorelativeFloat::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    // Only "relative" makes a relative value; a missing type reads as absolute.
    const bool relative = VXXMLAttributeText(attributes, VXXMLType) == QLatin1String("relative");
    // The factory takes "is absolute", hence the negation: "relative" passes false, and any other
    // text passes true.
    return initWithValueIsAbsolute(VXXMLSinglePrecisionValue(VXXMLAttributeText(attributes, VXXMLValue)), !relative);
}

const VXXMLClass* VXAbsorelativeFloat::xmlClass()
{
    static const VXXMLClass xmlClass{"VXAbsorelativeFloat", &VXAbsorelativeFloat::initWithVXXMLCoderAttributes, &VXAbsorelativeFloat::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXAbsorelativeFloat::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

void VXAbsorelativeFloat::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(VXXMLType, isAbsolute_ ? QStringLiteral("absolute") : QStringLiteral("relative"));
    encoder->addAttributeFloatValue(VXXMLValue, value_);
}

QString VXAbsorelativeFloat::description() const
{
    // Three decimals are printed, so an absolute 12.5 ends in "value: 12.500 - Absolute".
    return pf::stringWithFormat("%@, value: %.3f - %@", pf::Object::description(), value_,
                                isAbsolute_ ? "Absolute" : "Relative");
}
