/*
 * Turns attribute text into strings, single-precision numbers and 32-bit integers, with a defined
 * result for absent or overlong input.
 */
#include "VXXMLReading.h"

#include "VXStringAdditions.h"

#include "pf/String.h"

#include <limits>

QString VXXMLAttributeText(const pf::Dictionary* attributes, const QString& name)
{
    const pf::Object* value = attributes ? attributes->objectForKey(name) : nullptr;
    return value ? pf::stringValue(value) : QString();
}

double VXXMLSinglePrecisionValue(const QString& text)
{
    // Rounding through float makes "0.1" come back as about 0.100000001.
    return static_cast<float>(vxfloatValue(text));
}

int32_t VXXMLInt32Value(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int64_t magnitude = 0;
    // No digits give 0, and text after the digits is ignored: "12px" gives 12.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        // Stopping here keeps int64_t from overflowing: "99999999999" stops at 9999999999 and is
        // clamped to 2147483647. The extra 1 lets -2147483648 through.
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break;   // held to 32 bits below
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
