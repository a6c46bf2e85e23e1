/*
 * Implements the parts of the boxed number that need other modules: display, comparison, hashing,
 * XML and the older archive form. XML reading runs through a small builder that collects the
 * element's attributes and turns one of them into a new value, while writing adds that same
 * attribute.
 */
#include "attributes/values/VXFloat.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "attributes/values/VXXMLReading.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/Number.h"

#include <typeinfo>

VXFloat* VXFloat::zero()
{
    // The static reference owns the object for the life of the program, so callers get a plain
    // pointer they need not release.
    static const pf::Ref<VXFloat> shared = initWithNumber(0);
    return shared.get();
}

QString VXFloat::stringValueWithMesureUnits() const
{
    auto formatter = VXMeasureUnitFormatter::create();
    return formatter->stringForObjectValue(pf::Number::withFloat(static_cast<float>(number_)).get());
}

bool VXFloat::isEqual(const pf::Object* other) const
{
    // The null test must come first, because typeid dereferences the pointer. Matching exact types
    // also makes the static_cast valid and keeps a subclass from equalling a plain VXFloat.
    return other && typeid(*other) == typeid(*this) && isEqualToFloat(static_cast<const VXFloat*>(other));
}

size_t VXFloat::hash() const
{
    return VXHashOfDouble(number_);
}

namespace {

// Keeps the element's attributes and makes a float of "value".
class VXXMLVXFloatBuilder : public VXXMLTagAttributesRetainer {
public:
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        auto attributes = pf::dynamicCast<pf::Dictionary>(VXXMLTagAttributesRetainer::makeObject(context));
        // Reading narrows the number, so a stored 0.1 comes back as about 0.10000000149 and no
        // longer equals a VXFloat made from the double 0.1.
        return VXFloat::floatWithNumber(VXXMLSinglePrecisionValue(VXXMLAttributeText(attributes.get(), VXXMLValue)));
    }
    const char* className() const override { return "VXXMLVXFloatBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLVXFloatBuilder>(); }
};

} // namespace

pf::Ref<VXXMLObjectBuilding> VXFloat::xmlBuilder()
{
    // Each thread gets its own builder, made on its first call, so threads never share one
    // builder's state.
    thread_local const pf::Ref<VXXMLObjectBuilding> shared = pf::make<VXXMLVXFloatBuilder>();
    return shared;
}

void VXFloat::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeFloatValue(VXXMLValue, number_);
}

QString VXFloat::description() const
{
    return pf::stringWithFormat("%@, value: %.3f", pf::Object::description(), number_);
}

pf::Ref<pf::Object> VXFloat::initWithCoder(VXSequentialArchiveReader& coder)
{
    return floatWithNumber(coder.decodeFloat());
}
