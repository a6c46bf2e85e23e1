// Our encoding numbers beside Windows code pages and RTF character sets.

#include "unicode/encodings/VXTextEncodings.h"

// Several pages can share one encoding, so the mapping does not always reverse: 5200 becomes
// VXEncodingMacRoman, which goes back as 10000. An unlisted page, such as 0, gives
// VXEncodingLatin1Bytes rather than an error.
uint32_t VXConvertANSICodepageToEncodingValue(uint32_t codepage)
{
    switch (codepage) {
    case 1250: return VXEncodingWindowsCentralEuropean;
    case 1251: return VXEncodingWindowsCyrillic;
    case 1252: return VXEncodingWindowsLatin1;
    case 1253: return VXEncodingWindowsGreek;
    case 1254: return VXEncodingWindowsTurkish;
    case 1255: return VXEncodingWindowsHebrew;
    case 1256: return VXEncodingWindowsArabic;
    case 1257: return VXEncodingWindowsBaltic;
    case 5200:
    case 10000: return VXEncodingMacRoman;
    case 10001: return VXEncodingMacJapanese;
    case 10004: return VXEncodingMacArabic;
    case 10005: return VXEncodingMacHebrew;
    case 10006: return VXEncodingMacGreek;
    default: return VXEncodingLatin1Bytes;
    }
}

// The eight Windows encodings listed here survive a round trip through their code page. Everything
// else becomes 10000, so page 10001 read as VXEncodingMacJapanese comes back as 10000 and then
// reads as VXEncodingMacRoman.
uint32_t VXConvertEncodingValueToANSICodepage(uint32_t encoding)
{
    switch (encoding) {
    case VXEncodingWindowsLatin1: return 1252;
    case VXEncodingWindowsHebrew: return 1255;
    case VXEncodingWindowsGreek: return 1253;
    case VXEncodingWindowsCyrillic: return 1251;
    case VXEncodingWindowsCentralEuropean: return 1250;
    case VXEncodingWindowsArabic: return 1256;
    case VXEncodingWindowsTurkish: return 1254;
    case VXEncodingWindowsBaltic: return 1257;
    default: return 10000;
    }
}

uint32_t VXConvertCharsetToEncodingValue(int32_t charset, uint32_t defaultEncoding)
{
    switch (charset) {
    case 0: return VXEncodingWindowsLatin1;
    case 2: return VXEncodingSymbol;
    case 77: return VXEncodingMacRoman;
    case 78: return VXEncodingMacJapanese;
    case 79: return VXEncodingMacChineseTraditional;
    case 80: return VXEncodingMacKorean;
    case 81: return VXEncodingMacArabic;
    case 82: return VXEncodingMacHebrew;
    case 83: return VXEncodingMacGreek;
    case 84: return VXEncodingMacCyrillic;
    case 102: return VXEncodingMacChineseSimplified;
    case 106: return VXEncodingMacCentralEuropean;
    case 128: return VXEncodingShiftJIS;
    case 134: return VXEncodingDOSChineseSimplified;
    case 136: return VXEncodingDOSChineseTraditional2;
    case 161: return VXEncodingWindowsGreek;
    case 162: return VXEncodingWindowsTurkish;
    // The numbers from 177 to 181 are not one group: 181 is Hebrew like 177, while the three
    // between them are Arabic.
    case 177:
    case 181: return VXEncodingWindowsHebrew;
    case 178:
    case 179:
    case 180: return VXEncodingWindowsArabic;
    case 186: return VXEncodingWindowsBaltic;
    case 204: return VXEncodingWindowsCyrillic;
    case 238: return VXEncodingWindowsCentralEuropean;
    // Unknown numbers, negative ones included, leave the choice to the caller. Charset 1 has no
    // case either, so it too yields defaultEncoding.
    default: return defaultEncoding;
    }
}

// Only two encodings keep a charset of their own. Charset 177 reads as VXEncodingWindowsHebrew but
// is written as 1, which reads back as whatever default the caller passes, so the encoding must be
// recorded some other way to survive.
int32_t VXConvertEncodingValueToCharset(uint32_t encoding)
{
    switch (encoding) {
    case VXEncodingWindowsLatin1: return 0;
    case VXEncodingMacRoman: return 77;
    default: return 1;
    }
}
