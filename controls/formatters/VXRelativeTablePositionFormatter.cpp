/*
 * Converts between a stored percentage and the words or number shown for it, in both directions.
 * The stored number counts from the leading side, so the right-to-left flag exchanges only the
 * words for 0 and 100 and leaves the numbers alone.
 */
#include "controls/formatters/VXRelativeTablePositionFormatter.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/formatters/VXLeadingNumber.h"

#include "pf/Number.h"

QString VXRelativeTablePositionFormatter::leftString() { return VXLocalizedString("Left"); }
QString VXRelativeTablePositionFormatter::rightString() { return VXLocalizedString("Right"); }
QString VXRelativeTablePositionFormatter::centerString() { return VXLocalizedString("Center"); }

QString VXRelativeTablePositionFormatter::stringForObjectValue(const pf::Object* value) const
{
    const auto* number = dynamic_cast<const pf::Number*>(value);
    if (!number)
        return QString();
    const double position = number->doubleValue();
    // The words need an exact match: 99.6 is no end and shows as "100%".
    if (position == 0)
        return rightToLeft_ ? rightString() : leftString();
    if (position == 100)
        return rightToLeft_ ? leftString() : rightString();
    if (position == 50)
        return centerString();
    return QString::asprintf("%.0f%%", position);
}

bool VXRelativeTablePositionFormatter::getObjectValueForString(pf::Ref<pf::Object>* value, const QString& string) const
{
    const QString lower = string.toLower();
    if (lower == centerString().toLower()) {
        *value = pf::Number::withInteger(50);
        return true;
    }
    // In a right-to-left table "Left" is stored as 100, which is shown as "Left" again.
    if (lower == leftString().toLower()) {
        *value = pf::Number::withInteger(rightToLeft_ ? 100 : 0);
        return true;
    }
    if (lower == rightString().toLower()) {
        *value = pf::Number::withInteger(rightToLeft_ ? 0 : 100);
        return true;
    }
    // Only text that is none of the three words is read as a number. It is kept as read, without a
    // limit to 0 to 100.
    float read = 0;
    if (!VXScanLeadingFloat(lower, &read))
        return false;
    *value = pf::Number::withFloat(read);
    return true;
}

const std::vector<double>& VXRelativeTablePositionComboValues()
{
    static const std::vector<double> values{0, 25, 50, 75, 100};
    return values;
}
