/*
 * Turns point values into text in a chosen unit, and typed text back into points. Both directions
 * take their unit from effectiveUnit and their scale from pointsPerUnit: showing divides by it,
 * reading multiplies. The two readers share scanNumber, which reports how much text the number
 * took, and then treat the remainder differently: getObjectValueForStringErrorDescription looks
 * for a unit inside it, while pointsForTypedMeasure needs the whole remainder to be one. The
 * setters change how later calls behave, so set them before formatting or reading.
 */
#include "attributes/measures/VXMeasureUnitFormatter.h"

#include "pf/CNumericLocale.h"

#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Format.h"
#include "pf/Null.h"
#include "pf/Number.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace {

// Written for a null object and recognised on reading, so both directions have to use this same
// text.
const QString kNullSentinel = QStringLiteral("--");

QString decimalSeparator()
{
    return QLocale().decimalPoint();
}

// Scans a number at the start of the text as the user's locale writes it:
// blanks, a sign, digits with the locale's decimal separator, an exponent.
// Answers the number of units read (0 when there is no number).
qsizetype scanNumber(const QString& text, float* number)
{
    const QString separator = decimalSeparator();
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // A copy of the number in C notation for strtof. The index i keeps counting in the original
    // text, so the result still marks where the unit starts, even if the locale's separator is
    // longer than one character.
    QString plain;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        plain += text[i++];
    qsizetype digits = 0;
    auto takeDigits = [&] {
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            plain += text[i++];
            ++digits;
        }
    };
    takeDigits();
    if (!separator.isEmpty() && text.mid(i, separator.size()) == separator) {
        const qsizetype before = i;
        i += separator.size();
        const qsizetype integerDigits = digits;
        plain += QLatin1Char('.');
        takeDigits();
        // Digits on either side are enough: "5." and ".5" are numbers, a lone separator is not. In
        // that case the index and the copied period are both taken back.
        if (digits == integerDigits && integerDigits == 0) {
            i = before;   // a separator without digits is no number
            plain.chop(1);
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // Looks ahead with j and takes the exponent only when a digit follows. "1e3" reads as
        // 1000, but "2em" reads as 2 and leaves "em" as the text after the number.
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        if (j < text.size() && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
            plain += text.mid(i, j - i);
            i = j;
            while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
                plain += text[i++];
        }
    }
    pf::CNumericLocaleScope cNumbers;   // `plain` uses the period, whatever the user's locale
    *number = std::strtof(plain.toLatin1().constData(), nullptr);
    return i;
}

double pointsPerUnit(int32_t unit)
{
    // A unit value other than 1 or 2 counts as points, so an unknown unit leaves numbers unscaled.
    switch (unit) {
    case 1: return VXPointsPerCentimeter;
    case 2: return VXPointsPerInch;
    default: return 1.0;
    }
}

} // namespace

VXMeasureUnitFormatter::VXMeasureUnitFormatter(int32_t measureUnit, bool usesSingleUnit, bool showsUnit,
                                               uint64_t precision, bool canBeNegative)
    : usesSingleUnit_(usesSingleUnit), showsUnit_(showsUnit), precision_(precision), canBeNegative_(canBeNegative),
      measureUnit_(measureUnit)
{
}

pf::Ref<VXMeasureUnitFormatter> VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(
    int32_t measureUnit, bool usesSingleUnit, bool showsUnit, uint64_t precision, bool canBeNegative)
{
    return pf::make<VXMeasureUnitFormatter>(measureUnit, usesSingleUnit, showsUnit, precision, canBeNegative);
}

pf::Ref<VXMeasureUnitFormatter> VXMeasureUnitFormatter::create()
{
    return initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, false, true, 3, false);
}

int32_t VXMeasureUnitFormatter::effectiveUnit() const
{
    // Without a single unit the user's default is asked for on each call, so an existing formatter
    // follows a change of unit the next time it is used.
    if (usesSingleUnit_)
        return measureUnit_;
    const VXMeasureUnit* unit = VXMeasureUnit::defaultMeasureUnit();
    return unit ? unit->value() : 0;
}

QString VXMeasureUnitFormatter::stringForObjectValue(const pf::Object* object) const
{
    // Comes before the casts, none of which matches a null object. With the sentinel off, such an
    // object falls through to the null string below.
    if (supportsNullSentinel_ && pf::isNull(object))
        return kNullSentinel;
    double x = 0;
    bool relative = false;
    if (auto absorelative = dynamic_cast<const VXAbsorelativeFloat*>(object)) {
        x = absorelative->value();
        relative = !absorelative->isAbsolute();
    } else if (auto number = dynamic_cast<const pf::Number*>(object)) {
        x = number->doubleValue();
    } else if (auto boxed = dynamic_cast<const VXFloat*>(object)) {
        x = boxed->number();
    } else {
        return QString();
    }

    QString suffix;
    // A relative value is a percentage, not a length, so it skips the division. A length is
    // converted: 144 points in inches becomes 144 / 72 = 2.
    if (relative) {
        suffix = QStringLiteral("%");
    } else {
        switch (effectiveUnit()) {
        case 1: suffix = VXLocalizedString("cm"); break;
        case 2: suffix = VXLocalizedString("in"); break;
        default: suffix = VXLocalizedString("pt"); break;
        }
        x /= pointsPerUnit(effectiveUnit());
    }

    // Written as C writes "%.Nf", with the decimal separator of the user's locale.
    const QString numberFormat = pf::stringWithFormat("%%.%luf", precision_);
    // The format is built in two passes: precision 3 first gives "%.3f", which then formats the
    // number.
    QString number = pf::stringWithFormat(numberFormat, x);
    // The locale's separator goes in before trimming, so the trimming step works on the text as
    // the user will see it.
    number.replace(QLatin1Char('.'), decimalSeparator());
    if (!dontTrimZeros_)
        number = substringByRemovingTrailingZerosAndDecimalPoint(number);
    // This leaves out the percent sign of a relative value as well as the unit of a length.
    if (!showsUnit_)
        return number;
    return relative ? pf::stringWithFormat(VXLocalizedString("%@%@"), number, suffix)
                    : pf::stringWithFormat(VXLocalizedString("%@ %@"), number, suffix);
}

bool VXMeasureUnitFormatter::getObjectValueForStringErrorDescription(pf::Ref<pf::Object>* object, const QString& text,
                                                                     QString* errorDescription) const
{
    auto fail = [&](const char* message) {
        if (errorDescription)
            *errorDescription = QString::fromUtf8(message);
        return false;
    };
    auto succeed = [&](pf::Ref<pf::Object> value) {
        if (object)
            *object = std::move(value);
        if (errorDescription)
            *errorDescription = QString();
        return true;
    };

    // Has to come before the scan, which finds no digits in "--" and would refuse it. The match is
    // exact, with no blanks trimmed.
    if (supportsNullSentinel_ && text == kNullSentinel)
        return succeed(pf::Ref<pf::Object>(pf::Null::null()));

    float number = 0;
    const qsizetype used = scanNumber(text, &number);
    // A number too large for a float ("1e40") scans as infinity: it is no
    // length, and would otherwise be stored as one.
    if (used == 0 || !std::isfinite(number))
        return fail("Couldn't convert to vxfloat_t");
    // The sign is tested before scaling; the factors are all positive, so conversion cannot change
    // it.
    if (number < 0 || std::isnan(number)) {
        if (!canBeNegative_)
            return fail("Negative Values are not allowed");
    }

    // A unit typed after the number wins over the formatter's unit.
    const QString rest = text.mid(used);
    bool relative = false;
    double factor = pointsPerUnit(effectiveUnit());
    // With the unit hidden, the text after the number is not looked at and the formatter's own
    // unit applies.
    if (showsUnit_) {
        if (supportsAbsorelative_ && rest.contains(QLatin1Char('%'))) {
            // A percentage is kept as typed: "50%" is stored as 50 and marked as not absolute,
            // whatever the unit.
            relative = true;
            factor = 1.0;
        } else if (rest.contains(VXLocalizedString("cm"))) {
            factor = VXPointsPerCentimeter;
        } else if (rest.contains(VXLocalizedString("in"))) {
            factor = VXPointsPerInch;
        } else if (rest.contains(VXLocalizedString("pt"))) {
            factor = 1.0;
        }
    }
    // A float that fits may still overflow once converted to points.
    const double points = double(number) * factor;
    // Compared as doubles, before narrowing, because converting a double outside the float range
    // is undefined. In inches, 3e38 fits a float but 72 times that does not.
    if (std::fabs(points) > double(std::numeric_limits<float>::max()))
        return fail("Couldn't convert to vxfloat_t");
    const float value = static_cast<float>(points);
    // With this flag on, plain lengths also come back as VXAbsorelativeFloat, marked absolute;
    // callers get a pf::Number only when it is off.
    if (supportsAbsorelative_)
        return succeed(VXAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(value, !relative));
    return succeed(pf::Number::withFloat(value));
}

std::optional<double> VXMeasureUnitFormatter::pointsForTypedMeasure(const QString& typed, QString* refusal) const
{
    auto refuse = [&](const QString& why) -> std::optional<double> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // The scan and the later cut both use the trimmed text, since the count from scanNumber is an
    // offset into the string it was given.
    const QString text = typed.trimmed();
    float number = 0;
    const qsizetype used = scanNumber(text, &number);
    if (used == 0 || !std::isfinite(number))
        return refuse(pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a measure: type a number, then pt, cm, mm or in."), text));
    // The whole remainder is compared, in lower case: "5 CM" is accepted, "5 cm x" is refused. A
    // percent sign is no unit here, even where relative values are supported.
    const QString unit = text.mid(used).trimmed().toLower();
    double factor = pointsPerUnit(effectiveUnit());
    auto named = [&unit](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (unit == QLatin1String(name) || unit == VXLocalizedString(name))
                return true;
        return false;
    };
    // With no unit typed, the factor set above stays in force. A millimetre is a tenth of the
    // centimetre constant, so "10 mm" gives 28.346456 points, the same as "1 cm".
    if (named({"pt", "pts", "point", "points"}))
        factor = 1.0;
    else if (named({"cm"}))
        factor = VXPointsPerCentimeter;
    else if (named({"mm"}))
        factor = VXPointsPerCentimeter / 10;
    else if (named({"in", "inch", "inches"}))
        factor = VXPointsPerInch;
    else if (!unit.isEmpty())
        return refuse(pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a unit: use pt, cm, mm or in."), text.mid(used).trimmed()));
    if (number < 0 && !canBeNegative_)
        return refuse(VXLocalizedString("The value cannot be negative."));
    // The result stays a double, but one beyond the float range is refused, the same limit the
    // other reader keeps.
    const double points = double(number) * factor;
    if (std::fabs(points) > double(std::numeric_limits<float>::max()))
        return refuse(pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a measure: type a number, then pt, cm, mm or in."), text));
    if (refusal)
        refusal->clear();
    return points;
}
