/*
 * A tag is hashed and written by its one string.
 */
#include "VXTag.h"

#include "VXValueHashing.h"
#include "VXXMLArchiveVocabulary.h"

#include <typeinfo>

bool VXTag::isEqual(const pf::Object* other) const
{
    // The exact typeid match makes the static_cast valid and keeps a subclass unequal to its base.
    return other && typeid(*other) == typeid(*this) && isEqualToTag(static_cast<const VXTag*>(other));
}

void VXTag::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(VXXMLValue, value_);
}

size_t VXTag::hash() const
{
    return VXHashOfString(value_);
}
