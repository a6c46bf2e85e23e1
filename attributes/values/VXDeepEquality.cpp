/*
 * Compares two objects deeply by picking a rule from the class of the left one and requiring a
 * fitting class on the right. Containers come back to the same entry point for their members and
 * hand the style flag down unchanged, while attributed texts go to their own comparator. The first
 * difference ends the work.
 */
#include "attributes/values/VXDeepEquality.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXPrintSettings.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

bool arraysDeeplyEqual(const pf::Array& a, const pf::Array& b, bool ignoreStyleIDs)
{
    if (a.count() != b.count())
        return false;
    for (size_t i = 0; i < a.count(); ++i) {
        if (!VXObjectsOrNilsDeeplyEqual(a.objectAtIndex(i), b.objectAtIndex(i), ignoreStyleIDs))
            return false;
    }
    return true;
}

bool dictionariesDeeplyEqual(const pf::Dictionary& a, const pf::Dictionary& b, bool ignoreStyleIDs)
{
    // Equal counts, with each key of the first found in the second, mean the same set of keys, so
    // the second needs no walk of its own: {a, b} against {a, c} passes here and fails at b.
    if (a.count() != b.count())
        return false;
    for (const auto& entry : a) {
        const pf::Object* other = b.objectForKey(entry.key.get());
        if (!other || !VXObjectsOrNilsDeeplyEqual(entry.value.get(), other, ignoreStyleIDs))
            return false;
    }
    return true;
}

} // namespace

bool VXObjectsOrNilsDeeplyEqual(const pf::Object* a, const pf::Object* b, bool ignoreStyleIDs)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // This test comes ahead of the container and text tests, so a class with a deep equality of
    // its own is never compared by a general rule.
    if (auto deep = dynamic_cast<const VXDeepEquality*>(a))
        return deep->isDeeplyEqualIgnoreStyleIDs(b, ignoreStyleIDs);
    if (auto array = dynamic_cast<const pf::Array*>(a)) {
        auto other = dynamic_cast<const pf::Array*>(b);
        return other && arraysDeeplyEqual(*array, *other, ignoreStyleIDs);
    }
    if (auto dictionary = dynamic_cast<const pf::Dictionary*>(a)) {
        auto other = dynamic_cast<const pf::Dictionary*>(b);
        return other && dictionariesDeeplyEqual(*dictionary, *other, ignoreStyleIDs);
    }
    if (auto text = dynamic_cast<const pf::AttributedString*>(a)) {
        auto other = dynamic_cast<const pf::AttributedString*>(b);
        return other && VXAttributedStringsDeeplyEqual(text, other, ignoreStyleIDs);
    }
    // Values that compare by plain equality; any other class without deep
    // equality of its own is compared the same way, and the gap is logged.
    if (!pf::isString(a) && !dynamic_cast<const pf::Number*>(a) && !dynamic_cast<const VXPrintSettings*>(a))
        VXLog_imp(1, "%s not implemented by class: %@", "-[NSObject(VXDeepEquality) isDeeplyEqual:ignoreStyleIDs:]",
                  QString::fromUtf8(a->className()));
    return a->isEqual(b);
}
