/*
 * Shows a resolution as text in the user's locale and reads typed text back as a number, clamped
 * rather than refused when out of range.
 */
#include "window/exports/VXDPIFormatter.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/Number.h"

#include <QLocale>

#include <algorithm>

QString VXDPIFormatter::stringForObjectValue(const pf::Object* value) const
{
    const auto* number = dynamic_cast<const pf::Number*>(value);
    if (!number)
        return QString();
    return VXLocalizedString("%1 DPI").arg(QLocale().toString(qulonglong(number->unsignedLongLongValue())));
}

bool VXDPIFormatter::getObjectValueForString(pf::Ref<pf::Object>* value, const QString& string) const
{
    // The leading digits, in the user's locale (group separators allowed).
    const QString text = string.trimmed();
    const QLocale locale;
    qsizetype end = 0;
    // A separator counts only after a first digit; the scan stops at the unit, so "300 DPI" leaves
    // "300".
    while (end < text.size() && (text[end].isDigit() || (end > 0 && text[end] == locale.groupSeparator().front())))
        ++end;
    if (end == 0)
        return false;
    bool ok = false;
    qulonglong read = locale.toULongLong(text.left(end), &ok);
    // Misplaced separators fail the locale's own reading: with a comma as separator, "1,20" is
    // refused there and read here as 120.
    if (!ok)
        read = text.left(end).remove(locale.groupSeparator()).toULongLong(&ok);
    if (!ok)
        read = kHighest;   // more digits than a number holds
    if (value)
        *value = pf::Number::withUnsignedLongLong(std::clamp<uint64_t>(read, kLowest, kHighest));
    return true;
}
