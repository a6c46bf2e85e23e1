#include "structures/tables/VXTableFormulaNumberFormatter.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

VXTableFormulaNumberFormatter::VXTableFormulaNumberFormatter(const QLocale& locale)
    : locale_(locale), decimalSeparator_(locale.decimalPoint()), groupingSeparator_(locale.groupSeparator())
{
}

const VXTableFormulaNumberFormatter& VXTableFormulaNumberFormatter::commonFormulaFormatter()
{
    // One per locale, so that a program (or a test) that changes the user's
    // locale gets that locale's numbers; the formatters are kept for the
    // life of the process, so references stay valid.
    // Formulas ask for every cell they read: the last answer is kept per
    // thread and given again while the locale stays.
    const QLocale locale;
    thread_local QLocale lastLocale = QLocale::c();
    thread_local const VXTableFormulaNumberFormatter* last = nullptr;
    if (last && locale == lastLocale && locale.numberOptions() == lastLocale.numberOptions())
        return *last;
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<VXTableFormulaNumberFormatter>> formatters;
    const QString key = locale.name() + QLatin1Char('/') + QString::number(int(locale.numberOptions()));
    std::lock_guard guard(lock);
    auto& formatter = formatters[key];
    if (!formatter)
        formatter = std::make_unique<VXTableFormulaNumberFormatter>(locale);
    lastLocale = locale;
    last = formatter.get();
    return *formatter;
}

QString VXTableFormulaNumberFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return locale_.toString(value);
    // Three fraction digits at most, the last one rounded half to even
    // (the default rounding mode of nearbyint). Beyond 1e15 a double has no
    // thousandths left to round.
    double rounded = std::fabs(value) < 1e15 ? std::nearbyint(value * 1000) / 1000 : value;
    if (rounded == 0)
        rounded = 0;   // no "-0"
    QString text = locale_.toString(rounded, 'f', 3);
    const qsizetype point = text.lastIndexOf(decimalSeparator_);
    if (point < 0 || decimalSeparator_.isEmpty())
        return text;
    const QString zero = locale_.zeroDigit();
    qsizetype end = text.size();
    while (end > point + decimalSeparator_.size() && text.mid(end - zero.size(), zero.size()) == zero)
        end -= zero.size();
    if (end == point + decimalSeparator_.size())
        end = point;
    text.truncate(end);
    return text;
}

std::optional<double> VXTableFormulaNumberFormatter::numberFromString(const QString& text) const
{
    std::string ascii;
    bool sawPoint = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text.at(i);
        if (unit.isDigit()) {
            ascii.push_back(char('0' + unit.digitValue()));
            ++i;
        } else if (!decimalSeparator_.isEmpty() && QStringView(text).mid(i).startsWith(decimalSeparator_)) {
            if (sawPoint || ascii.empty())
                return std::nullopt;
            sawPoint = true;
            ascii.push_back('.');
            i += decimalSeparator_.size();
        } else if (!groupingSeparator_.isEmpty() && QStringView(text).mid(i).startsWith(groupingSeparator_)) {
            if (ascii.empty() || sawPoint)
                return std::nullopt;
            i += groupingSeparator_.size();
        } else {
            return std::nullopt;
        }
    }
    if (!ascii.empty() && ascii.back() == '.')
        ascii.pop_back();   // "12." at the end of a sentence is 12
    if (ascii.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, status] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (status != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool VXTableFormulaNumberFormatter::isNumberOrSeparatorCharacter(char16_t unit) const
{
    return QChar(unit).isDigit() || decimalSeparator_.contains(QChar(unit)) || groupingSeparator_.contains(QChar(unit));
}
