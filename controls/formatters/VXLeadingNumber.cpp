/*
 * Steps over spaces, a sign, digits and one decimal separator, then has Qt convert just that
 * stretch; the value is written only on success.
 */
#include "controls/formatters/VXLeadingNumber.h"

#include <QLocale>

bool VXScanLeadingFloat(const QString& text, float* value)
{
    const QLocale locale;
    const QChar point = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().front();
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Digits on one side of the separator are enough: ".5" and "5." pass, a lone "-" fails.
    bool digits = false;
    while (i < text.size() && text[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == point) {
        ++i;
        while (i < text.size() && text[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    QString number = text.mid(start, i - start);
    // toFloat() expects a point whatever the locale, so "1,5" becomes "1.5" first.
    number.replace(point, '.');
    bool ok = false;
    const float read = number.toFloat(&ok);
    if (!ok)
        return false;
    *value = read;
    return true;
}
