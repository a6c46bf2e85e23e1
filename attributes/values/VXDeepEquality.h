#pragma once
// Deep equality: the comparison of attribute values, dictionaries and texts
// that may refer to styles. With ignoreStyleIDs, styles that differ only in
// their identifiers compare equal; values that hold no styles ignore the flag.

#include "pf/Object.h"

class VXDeepEquality {
public:
    virtual ~VXDeepEquality() = default;
    virtual bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const = 0;
};

// Deep equality of any two objects: the same object (two missing ones
// included) is equal; exactly one missing is not; arrays compare member by
// member and dictionaries key by key, deeply; objects that know deep equality
// use it; everything else falls back to isEqual.
bool VXObjectsOrNilsDeeplyEqual(const pf::Object* a, const pf::Object* b, bool ignoreStyleIDs);
inline bool VXObjectsOrNilsDeeplyEqual(const pf::Ref<pf::Object>& a, const pf::Ref<pf::Object>& b, bool ignoreStyleIDs)
{
    return VXObjectsOrNilsDeeplyEqual(a.get(), b.get(), ignoreStyleIDs);
}
