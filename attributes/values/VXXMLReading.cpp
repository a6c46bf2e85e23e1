/*
 * Looks up attribute texts, a null dictionary counting as one without the attribute, and rounds
 * parsed numbers.
 */
#include "attributes/values/VXXMLReading.h"

#include "foundation/strings/VXStringAdditions.h"

#include "pf/String.h"


QString VXXMLAttributeText(const pf::Dictionary* attributes, const QString& name)
{
    const pf::Object* value = attributes ? attributes->objectForKey(name) : nullptr;
    return value ? pf::stringValue(value) : QString();
}

double VXXMLSinglePrecisionValue(const QString& text)
{
    // The trip through float turns 0.1 into about 0.10000000149.
    return static_cast<float>(vxfloatValue(text));
}
