#pragma once
// How index headings compare as text: case-insensitively in the index's
// language, and, where two headings differ only in case (or in what the
// language's collation ignores), still in a fixed order, so that sorting an
// index always gives the same result.

#include <QLocale>
#include <QString>

// A negative, zero or positive answer; zero only for equal strings.
int VXIndexCompareStringsCaseInsensitiveForcedOrdering(const QString& first, const QString& second, const QLocale& locale);
// The same without the forced order: zero for strings that differ only in
// case.
int VXIndexCompareStringsCaseInsensitive(const QString& first, const QString& second, const QLocale& locale);

// The locale of an index language name ("en", "he_IL"); the C locale for
// an empty name.
QLocale VXIndexLocaleWithLanguage(const QString& language);
