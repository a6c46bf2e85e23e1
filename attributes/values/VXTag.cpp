/*
 * Compares, hashes and archives a tag by its text alone. The text is written as an attribute under
 * VXXMLValue, and the builder reads it back under the same name.
 */
#include "attributes/values/VXTag.h"

#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "attributes/values/VXXMLReading.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include <typeinfo>

// Comparing the dynamic types keeps equality symmetric between VXTag and a subclass, and makes the
// static_cast valid. The null test has to come first, since typeid would dereference the pointer.
bool VXTag::isEqual(const pf::Object* other) const
{
    return other && typeid(*other) == typeid(*this) && isEqualToTag(static_cast<const VXTag*>(other));
}

namespace {

class VXXMLVXTagBuilder : public VXXMLTagAttributesRetainer {
public:
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        // The base class hands back the element's attributes as a dictionary; only the value is
        // taken from it to make the tag.
        auto attributes = pf::dynamicCast<pf::Dictionary>(VXXMLTagAttributesRetainer::makeObject(context));
        return VXTag::tagWithValue(VXXMLAttributeText(attributes.get(), VXXMLValue));
    }
    const char* className() const override { return "VXXMLVXTagBuilder"; }
    // Starts from a new builder, so no attributes kept for one element carry over to another.
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLVXTagBuilder>(); }
};

} // namespace

pf::Ref<VXXMLObjectBuilding> VXTag::xmlBuilder()
{
    return pf::make<VXXMLVXTagBuilder>();
}

void VXTag::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(VXXMLValue, value_);
}

size_t VXTag::hash() const
{
    return VXHashOfString(value_);
}
