/*
 * Turns a typed measure that cannot be used into a localized sentence and shows it at the text
 * field with a beep. The strict reading and the range check answer with an empty string when there
 * is nothing to object to, so callers test for emptiness. VXTakeTypedMeasure chains the reading
 * and the range check and hands out points only when both pass. No state is kept between calls.
 */
#include "controls/formatters/VXMeasureRefusal.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/values/VXFloat.h"
#include "foundation/ui/VXInterfaceServices.h"

#include "pf/String.h"
#include "pf/ui/TextField.h"

QString VXMeasureReadingRefusal(const VXMeasureUnitFormatter& formatter, const QString& typed)
{
    // The text is read again just to fetch the formatter's own reason. The general sentence steps
    // in when that reading succeeds or names no reason.
    QString reason;
    if (!formatter.pointsForTypedMeasure(typed, &reason) && !reason.isEmpty())
        return reason;
    // The strict reading takes what the field's own reading refused (a
    // relative value, a trailing word): say what the field takes.
    return pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a measure: type a number, then pt, cm, mm or in."),
                                typed.trimmed());
}

QString VXStrictMeasureRefusal(const VXMeasureUnitFormatter& formatter, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.contains(QLatin1Char('%')) || text == QLatin1String("--"))
        return QString();
    QString reason;
    if (formatter.pointsForTypedMeasure(text, &reason))
        return QString();
    return reason.isEmpty() ? VXMeasureReadingRefusal(formatter, text) : reason;
}

QString VXMeasureRangeRefusal(const VXMeasureUnitFormatter& formatter, double points, double least, double most)
{
    const auto shown = [&](double value) { return formatter.stringForObjectValue(VXFloat::floatWithNumber(value).get()); };
    // Both limits belong to the range: with 0 to 100 points, 100 passes and 100.5 is refused.
    if (points > most)
        return pf::stringWithFormat(VXLocalizedString("Too large: at most %@."), shown(most));
    if (points < least)
        return pf::stringWithFormat(VXLocalizedString("Too small: at least %@."), shown(least));
    return QString();
}

void VXRefuseTypedMeasure(pf::ui::TextField& field, const QString& reason)
{
    VXInterfaceServices::shared().beep();
    field.showRefusal(reason);
}

std::optional<double> VXTakeTypedMeasure(pf::ui::TextField& field, const VXMeasureUnitFormatter& formatter, double least,
                                         double most)
{
    QString reason;
    const std::optional<double> points = formatter.pointsForTypedMeasure(field.stringValue(), &reason);
    if (!points) {
        VXRefuseTypedMeasure(field, reason.isEmpty() ? VXMeasureReadingRefusal(formatter, field.stringValue()) : reason);
        return std::nullopt;
    }
    // This runs only after the empty case has returned, since *points needs a value.
    if (const QString outside = VXMeasureRangeRefusal(formatter, *points, least, most); !outside.isEmpty()) {
        VXRefuseTypedMeasure(field, outside);
        return std::nullopt;
    }
    return points;
}
