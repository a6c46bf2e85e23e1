#pragma once
// The program's table of built-in text languages and its reader. Each line
// is one language: three quoted fields (the language code, the OpenType
// language-system tag as four characters, the spelling dictionary or
// nothing), then the Windows language identifiers RTF uses for it, the first
// being the one written. The none language has the line "none".

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct VXLanguageDataLine {
    QString identifier;
    QString openTypeTag;        // four characters
    QString spellingLanguage;   // empty when none
    std::vector<int32_t> rtfCodes;
};

// The built-in table.
const QString& VXBuiltInLanguageData();

// The lines of a table. Lines are separated by line feeds; fields by commas,
// each trimmed of spaces and tabs. A line with fewer than three fields, a
// tag that is not four characters or a code that is not a decimal number is
// skipped with a log line; the codes after a bad one are dropped with it.
std::vector<VXLanguageDataLine> VXParseLanguageData(const QString& data);
