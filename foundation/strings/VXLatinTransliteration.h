#pragma once
// Romanisation used before text is turned into identifiers (CSS class names,
// link targets): Greek, Cyrillic, Hebrew, Arabic and Syriac letters are
// written in Latin letters, then every combining mark is dropped, so that
// accented Latin letters lose their accents as well. Other scripts pass
// through unchanged.

#include <QString>

QString VXTransliterateToLatinStrippingMarks(const QString& s);
