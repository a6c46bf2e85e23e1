/*
 * Writes a date as UTC text in whole seconds and reads such text back, with "Z" or a numeric zone.
 */
#include "foundation/strings/VXW3CDate.h"

#include <QRegularExpression>
#include <QTimeZone>

QString wc3dtfStringWithDate(const QDateTime& date)
{
    QDateTime utc = date.toUTC();
    QDate d = utc.date();
    QTime t = utc.time();
    return QString::asprintf("%d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

QDateTime dateAsWc3dtString(const QString& s)
{
    // The pattern checks digits and separators only; a month 13 matches and is turned away by the
    // isValid test below.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(Z|([+-])(\\d{2}):?(\\d{2}))$"));
    QRegularExpressionMatch m = form.match(s);
    if (!m.hasMatch())
        return {};
    QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    // Seconds east of UTC: "+05:30" gives 5 * 3600 + 30 * 60 = 19800, "-0800" gives -28800.
    int offsetSeconds = 0;
    if (m.captured(7) != QLatin1String("Z")) {
        offsetSeconds = m.captured(9).toInt() * 3600 + m.captured(10).toInt() * 60;
        if (m.captured(8) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds));
}
