#pragma once
// Dates in the W3C date-time form that DOCX and EPUB files carry.

#include <QDateTime>
#include <QString>

// "YYYY-MM-DDThh:mm:ssZ". The fields are taken in UTC, so that the "Z" the
// text ends in is true whatever the user's time zone.
QString wc3dtfStringWithDate(const QDateTime& date);

// The date of a text "YYYY-MM-DDThh:mm:ss" followed by a zone ("Z", "+hhmm",
// "-hhmm" or "+hh:mm"); an invalid QDateTime when the text is not of that form.
QDateTime dateAsWc3dtString(const QString& s);
