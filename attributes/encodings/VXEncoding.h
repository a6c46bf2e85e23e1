#pragma once
// The encoding of a plain text: offered by the plain-text open and import
// panels, remembered as the user's default for opening plain text, taken by
// the plain-text exporter, and handed to the text-encoding conversions of the
// typesetting layer as their encoding identifier. Value 0 is Unicode in
// 16-bit units, 20 UTF-8, 33 to 46 the multi-byte East Asian encodings, 65535
// asks the reader to detect the encoding; the rest are single-byte encodings.

#include "attributes/enums/VXEnum.h"

#include <QString>

// The user default holding the value of the encoding plain text is opened in.
inline const QString VXDefaultEncodingForPlainTextOpeningKey = QStringLiteral("defaultEncodingForPlainTextOpening");

VX_ENUM_CLASS_BEGIN(VXEncoding, encodingWithValue, None,
    {0, "Unicode", nullptr},
    {1, "Roman-Mac", nullptr},
    {2, "Roman-ISO", nullptr},
    {3, "Roman-Windows", nullptr},
    {4, "Hebrew-Mac", nullptr},
    {5, "Hebrew-ISO", nullptr},
    {6, "Hebrew-Windows", nullptr},
    {7, "Greek-Mac", nullptr},
    {8, "Greek-ISO", nullptr},
    {9, "Greek-Windows", nullptr},
    {10, "Cyrillic-Mac", nullptr},
    {11, "Cyrillic-ISO", nullptr},
    {12, "Cyrillic-Windows", nullptr},
    {13, "Central-European-Mac", nullptr},
    {14, "Central-European-ISO", nullptr},
    {15, "Central-European-Windows", nullptr},
    {16, "Arabic-Mac", nullptr},
    {17, "Arabic-ISO", nullptr},
    {18, "Arabic-Windows", nullptr},
    {19, "Farsi-Mac", nullptr},
    {20, "UTF8", nullptr},
    {65535, "Auto-Detect", nullptr},
    {21, "ASCII", nullptr},
    {22, "Symbol", nullptr},
    {23, "Turkish-Mac", nullptr},
    {24, "Turkish-ISO", nullptr},
    {25, "Turkish-Windows", nullptr},
    {26, "Baltic-ISO", nullptr},
    {27, "Baltic-Windows", nullptr},
    {28, "Croatian-Mac", nullptr},
    {29, "Icelandic-Mac", nullptr},
    {30, "Romanian-Mac", nullptr},
    {31, "Ukrainian-ISO", nullptr},
    {32, "Dingbats", nullptr},
    {33, "Japanese-Mac", nullptr},
    {34, "Japanese-Windows", nullptr},
    {35, "Japanese-ShiftJIS", nullptr},
    {36, "Japanese-EUC", nullptr},
    {37, "Traditional-Chinese-Mac", nullptr},
    {38, "Traditional-Chinese-Windows", nullptr},
    {39, "Simplified-Chinese-Mac", nullptr},
    {40, "Simplified-Chinese-Windows", nullptr},
    {41, "Chinese-GB18030", nullptr},
    {42, "Korean-Mac", nullptr},
    {43, "Korean-Windows", nullptr},
    {44, "Korean-ISO2022-KR", nullptr},
    {45, "Korean-EUC", nullptr},
    {46, "Traditional-Chinese-DOS", nullptr})
    // The encoding the user default names; none when it names no encoding.
    // A fresh installation opens plain text in "Roman-Mac".
    static VXEncoding* defaultForPlainTextOpen();
    void makeDefaultForPlainTextOpen() const;
VX_ENUM_CLASS_END
