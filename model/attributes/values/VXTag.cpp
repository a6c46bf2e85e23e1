#include "VXTag.h"

#include "VXValueHashing.h"

#include <typeinfo>

bool VXTag::isEqual(const pf::Object* other) const
{
    return other && typeid(*other) == typeid(*this) && isEqualToTag(static_cast<const VXTag*>(other));
}

size_t VXTag::hash() const
{
    return VXHashOfString(value_);
}
