/*
 * Converts between line weights and their text in the field. Two localized words stand for special
 * values, the multiple mark (pf::Null) and the hairline; other text goes through
 * VXScanLeadingFloat().
 */
#include "controls/formatters/VXLineWeightFormatter.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/formatters/VXLeadingNumber.h"

#include "pf/Null.h"
#include "pf/Number.h"

#include <cmath>

QString VXLineWeightFormatter::stringForObjectValue(const pf::Object* value) const
{
    if (value == pf::Null::null())
        return VXLocalizedString("<multiple>");
    const auto* number = dynamic_cast<const pf::Number*>(value);
    // An absent value or another kind of object shows as empty text.
    if (!number)
        return QString();
    const double weight = number->doubleValue();
    // The tolerance still recognizes a hairline that has lost digits in single precision, as typed
    // weights do.
    if (std::fabs(weight - VXHairlineWeight) < 0.0001)
        return VXLocalizedString("Hairline");
    const QString amount = QString::asprintf(VXLocalizedString("%.2g").toUtf8().constData(), weight);
    return VXLocalizedString("%@ pt").replace("%@", amount);
}

bool VXLineWeightFormatter::getObjectValueForString(pf::Ref<pf::Object>* value, const QString& string) const
{
    // The words must match exactly, and come before the number scan, which would refuse them for
    // having no digits.
    if (string == VXLocalizedString("<multiple>")) {
        *value = pf::Ref<pf::Object>(pf::Null::null());
        return true;
    }
    if (string == VXLocalizedString("Hairline")) {
        *value = pf::Number::withDouble(VXHairlineWeight);
        return true;
    }
    float read = 0;
    // On failure the caller's value stays untouched.
    if (!VXScanLeadingFloat(string, &read))
        return false;
    *value = pf::Number::withFloat(read);
    return true;
}

const std::vector<double>& VXLineThicknessComboWeights()
{
    static const std::vector<double> weights{0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 1, 2, 3, 4, 5};
    return weights;
}
