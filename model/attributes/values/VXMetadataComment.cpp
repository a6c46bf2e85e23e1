/*
 * Compares comments by exact class and content; the hash uses the content alone, so equal comments
 * hash alike.
 */
#include "VXMetadataComment.h"

#include "VXValueHashing.h"

#include <typeinfo>

bool VXMetadataComment::isEqual(const pf::Object* other) const
{
    return other && typeid(*other) == typeid(*this)
           && static_cast<const VXMetadataComment*>(other)->content_ == content_;
}

size_t VXMetadataComment::hash() const
{
    return VXHashOfString(content_);
}
