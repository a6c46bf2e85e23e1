/*
 * Carries a line spacing, a method and a number, between display text, XML attributes and older
 * archives. Both readers end in initWithMethodNumber, which stores the pair as given. The range
 * and step from minMaxValues apply only through limitNumberForMethod, so a caller who wants a
 * limited number calls that before making the object.
 */
#include "attributes/measures/VXLineSpacing.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/Number.h"

#include <cmath>
#include <typeinfo>

void VXLineSpacing::methodNumber(int32_t* method, double* number) const
{
    if (method)
        *method = method_;
    if (number)
        *number = number_;
}

VXLineSpacingMinMaxValues VXLineSpacing::minMaxValues()
{
    return VXLineSpacingMinMaxValues{0.5, 7.0, 0.5, 1.0, 255.0, 1.0};
}

double VXLineSpacing::limitNumberForMethod(double number, int32_t method)
{
    const VXLineSpacingMinMaxValues limits = minMaxValues();
    const bool lines = method == 0;
    const double minimum = lines ? limits.linesMinimum : limits.pointsMinimum;
    const double maximum = lines ? limits.linesMaximum : limits.pointsMaximum;
    const double step = lines ? limits.linesStep : limits.pointsStep;
    if (number > maximum)
        number = maximum;
    if (number < minimum)
        number = minimum;
    // Clamping comes first, and both ends of each range are whole steps, so rounding cannot leave
    // the range. For lines, 1.3 / 0.5 is 2.6, which rounds to 3 steps, or 1.5; 9 is first cut to
    // 7.
    return std::round(number / step) * step;
}

QString VXLineSpacing::stringDescription() const
{
    return pf::stringWithFormat(VXLocalizedString(method_ == 0 ? "%.1f lines" : "%.1f points"), number_);
}

QString VXLineSpacing::localizedValueString() const
{
    // Unit 0 as the single unit keeps the number unscaled even when the user works in centimetres,
    // and the hidden unit leaves room for the word added below.
    auto formatter = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(
        0, true, false, 3, false);
    const QString value = formatter->stringForObjectValue(pf::Number::withDouble(number_).get());
    return pf::stringWithFormat(VXLocalizedString(method_ == 1 ? "%@ points" : "%@ lines"), value);
}

pf::Ref<pf::Object> VXLineSpacing::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    // Only "fixed" counts in points; a missing type reads as automatic.
    const int32_t method = VXXMLAttributeText(attributes, VXXMLType) == QLatin1String("fixed") ? 1 : 0;
    return initWithMethodNumber(method, VXXMLSinglePrecisionValue(VXXMLAttributeText(attributes, VXXMLValue)));
}

const VXXMLClass* VXLineSpacing::xmlClass()
{
    static const VXXMLClass xmlClass{"VXLineSpacing", &VXLineSpacing::initWithVXXMLCoderAttributes, &VXLineSpacing::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXLineSpacing::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

void VXLineSpacing::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(VXXMLType, method_ == 1 ? QStringLiteral("fixed") : QStringLiteral("auto"));
    encoder->addAttributeFloatValue(VXXMLValue, number_);
}

bool VXLineSpacing::isEqual(const pf::Object* other) const
{
    // The exact type is compared before the cast, which makes the static_cast valid.
    return other && typeid(*other) == typeid(*this) && isEqualToLineSpacing(static_cast<const VXLineSpacing*>(other));
}

size_t VXLineSpacing::hash() const
{
    // Mixes the two fields that equality compares; a field dropped from the comparison must leave
    // the hash too, or equal objects could hash differently.
    return pf::hashCombine(std::hash<int32_t>()(method_), VXHashOfDouble(number_));
}

pf::Ref<pf::Object> VXLineSpacing::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is read in sequence, so method and number go into locals first: C++ leaves the
    // evaluation order of function arguments open.
    const int32_t method = coder.decodeInt();
    const double number = coder.decodeFloat();
    return initWithMethodNumber(method, number);
}
