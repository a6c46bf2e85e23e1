#include "web/css/VXCSSValues.h"

#include "attributes/colors/VXColor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VXCSSValues {

QString roundedValue(double value, int precision, const QString& suffix)
{
    // A length that is no number is none; one past any page is cut to a
    // billion, which whole numbers still hold.
    value = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0.0;
    const double scale = std::pow(10.0, precision);
    const double rounded = std::round(value * scale) / scale;   // half away from zero
    if (rounded == std::floor(rounded))
        return QString::number(int64_t(rounded)) + suffix;
    return QString::number(rounded, 'f', precision) + suffix;
}

QString color(const VXColor* color)
{
    if (!color)
        return QStringLiteral("inherit");
    pf::Ref<VXColor> rgb = color->colorByConvertingToColorSpaceType(VXColorSpaceType(1));
    const double* c = rgb ? rgb->components() : nullptr;
    if (!c || rgb->numberOfComponents() < 3)
        return QStringLiteral("inherit");
    if (c[0] == 0 && c[1] == 0 && c[2] == 0)
        return QStringLiteral("black");
    const auto byte = [](double component) { return int(std::lround(std::clamp(component, 0.0, 1.0) * 255)); };
    return QStringLiteral("#%1%2%3")
        .arg(byte(c[0]), 2, 16, QLatin1Char('0'))
        .arg(byte(c[1]), 2, 16, QLatin1Char('0'))
        .arg(byte(c[2]), 2, 16, QLatin1Char('0'));
}

QString border(int32_t strokeType, double width, const QString& color)
{
    if (strokeType == 0)
        return QStringLiteral("none");
    const QString style = strokeType == 1 ? QStringLiteral("solid") : QStringLiteral("dashed");
    // CSS has no border narrower than none.
    const QString line = style + QLatin1Char(' ') + pixels(width > 0 ? width : 0);
    // Without a colour the line takes the text's.
    return color.isEmpty() ? line : line + QLatin1Char(' ') + color;
}

QString listStyleType(int32_t notation)
{
    static const char* const names[] = {
        "decimal",     "upper-roman", "lower-roman", "hebrew",      "upper-latin", "lower-latin", "arabic-indic",
        "persian",     "lower-greek", "disc",        "circle",      nullptr,       nullptr,       nullptr,
        nullptr,       nullptr,       nullptr,       nullptr,       nullptr,       "none",        nullptr,
        nullptr,       nullptr,       nullptr,       "lower-greek", "hebrew",
    };
    // Symbols CSS has no name for, written as a string of the symbol.
    static const char16_t symbols[] = {0,      0,      0,      0,      0,      0,      0,      0,      0,
                                       0,      0,      0x25A1, 0x25C7, 0x2013, 0x25A0, 0x2751, 0x25C6, 0x2756,
                                       0x27A2, 0,      0x2713, 0x2714, 0x2605, u'*',   0,      0};
    if (notation < 0 || notation >= int32_t(std::size(names)))
        return QStringLiteral("decimal");
    if (names[notation])
        return QString::fromLatin1(names[notation]);
    return QStringLiteral("\"\\%1\"").arg(int(symbols[notation]), 4, 16, QLatin1Char('0')).toUpper();
}

namespace {

struct WeightPoint {
    double from;
    double to;
};

// Linear between the points around the value; the points ascend, and the
// value lies within the first and last.
double interpolated(const WeightPoint* points, size_t count, double value)
{
    for (size_t i = 1; i < count; ++i)
        if (points[i].from > value || i + 1 == count) {
            const WeightPoint& low = points[i - 1];
            const WeightPoint& high = points[i];
            return low.to + (value - low.from) / (high.from - low.from) * (high.to - low.to);
        }
    return points[0].to;
}

} // namespace

int fontWeight(double platformWeight)
{
    // The named weights, ultra-light to black, with a point beyond each end
    // so that the lightest and heaviest fonts still differ from them.
    static const WeightPoint points[] = {{-2.0, 0},   {-0.8, 100}, {-0.6, 200}, {-0.4, 300}, {0.0, 400}, {0.23, 500},
                                         {0.3, 600},  {0.4, 700},  {0.56, 800}, {0.62, 900}, {2.0, 1000}};
    // A weight that is no number is the regular one.
    const double weight = std::isnan(platformWeight) ? 0.0 : std::clamp(platformWeight, -1.0, 1.0);
    return int(std::round(interpolated(points, std::size(points), weight)));
}

double platformFontWeight(int fontconfigWeight)
{
    static const WeightPoint points[] = {{0, -0.8},   {40, -0.6},  {50, -0.4},  {80, 0.0},   {100, 0.23},
                                         {180, 0.3},  {200, 0.4},  {205, 0.56}, {210, 0.62}, {215, 1.0}};
    return interpolated(points, std::size(points), std::clamp(double(fontconfigWeight), 0.0, 215.0));
}

QString quotedString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool escaped = u < 0x20 || u == 0x7F || u == '"' || u == '\\' || u == '<' || u == '>' || u == '&' ||
                             u == '*' || (u >= 0x80 && !c.isPrint());
        if (escaped)
            // The space ends the escape, so a hexadecimal digit after it
            // stays a character of its own.
            quoted += QStringLiteral("\\%1 ").arg(int(u), 0, 16).toUpper();
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace VXCSSValues
