/*
 * One scan turns text into a sign and a saturating 64-bit magnitude, which the integer and boolean
 * readers then clamp or test. The object readers pick by dynamic type and pass a string's text on
 * to a text reader. Nothing reports failure: text without a number, a null object or another type
 * ends as 0 or false.
 */
#include "foundation/xml/VXXMLScalarText.h"

#include "foundation/strings/VXStringAdditions.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <limits>

namespace {

// Skips whitespace, reads a sign and the digits; the magnitude saturates.
struct LeadingInteger {
    bool negative = false;
    bool hasDigits = false;
    uint64_t magnitude = 0;
};

LeadingInteger leadingInteger(const QString& text)
{
    LeadingInteger n;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text.at(i).isSpace())
        ++i;
    if (i < size && (text.at(i) == u'-' || text.at(i) == u'+'))
        n.negative = text.at(i++) == u'-';
    for (; i < size && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        n.hasDigits = true;
        const uint64_t digit = uint64_t(text.at(i).unicode() - u'0');
        // Tested before multiplying, as the product could wrap: 1844674407370955161 still takes a
        // 5 but saturates on a 6, and further digits then keep it at the maximum.
        if (n.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            n.magnitude = std::numeric_limits<uint64_t>::max();
        else
            n.magnitude = n.magnitude * 10 + digit;
    }
    return n;
}

} // namespace

int32_t VXXMLIntValue(const QString& text)
{
    const LeadingInteger n = leadingInteger(text);
    // The magnitude 2147483648 is allowed here because its negation is INT32_MIN; negating in 64
    // bits avoids overflowing int32_t.
    if (n.negative)
        return n.magnitude > uint64_t(INT32_MAX) + 1 ? INT32_MIN : int32_t(-int64_t(n.magnitude));
    return n.magnitude > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(n.magnitude);
}

uint64_t VXXMLUnsignedValue(const QString& text)
{
    const LeadingInteger n = leadingInteger(text);
    return n.negative ? 0 : n.magnitude;
}

bool VXXMLBoolValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar first = t.at(0);
    if (first == u'Y' || first == u'y' || first == u'T' || first == u't')
        return true;
    // The sign plays no part, so "-1" is true; "No" has no digits, leaving magnitude 0 and false.
    const LeadingInteger n = leadingInteger(t);
    return n.magnitude != 0;
}

bool VXXMLObjectBoolValue(const pf::Object* value)
{
    // A null value fails both casts and falls through to false.
    if (auto* n = dynamic_cast<const pf::Number*>(value))
        return n->boolValue();
    if (auto* s = dynamic_cast<const pf::String*>(value))
        return VXXMLBoolValue(s->value());
    return false;
}

int32_t VXXMLObjectIntValue(const pf::Object* value)
{
    if (auto* n = dynamic_cast<const pf::Number*>(value))
        return n->intValue();
    if (auto* s = dynamic_cast<const pf::String*>(value))
        return VXXMLIntValue(s->value());
    return 0;
}

float VXXMLObjectFloatValue(const pf::Object* value)
{
    if (auto* n = dynamic_cast<const pf::Number*>(value))
        return n->floatValue();
    if (auto* s = dynamic_cast<const pf::String*>(value))
        return float(vxfloatValue(s->value()));
    return 0;
}
