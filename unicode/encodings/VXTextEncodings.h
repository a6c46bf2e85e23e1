// Conversions between UTF-16 text and the byte encodings of older documents
// and other programs, by our own encoding numbers: single-byte encodings by
// table, UTF-8 by our own coder, the East Asian multi-byte encodings through
// the system's converter (iconv), and the repairs that text written in the
// visual order of the old Macintosh Hebrew and Arabic systems needs.
//
// Every conversion takes an output buffer and its capacity and answers the
// number of units or bytes produced, or needed when the buffer is null. None
// fails: characters an encoding lacks are replaced or dropped, and output
// stops at the capacity while the count goes on.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

enum VXEncodingValue : uint32_t {
    VXEncodingUTF16 = 0,
    VXEncodingMacRoman = 1,
    VXEncodingISOLatin1 = 2,
    VXEncodingWindowsLatin1 = 3,
    VXEncodingMacHebrew = 4,
    VXEncodingISOHebrew = 5,
    VXEncodingWindowsHebrew = 6,
    VXEncodingMacGreek = 7,
    VXEncodingISOGreek = 8,
    VXEncodingWindowsGreek = 9,
    VXEncodingMacCyrillic = 10,
    VXEncodingISOCyrillic = 11,
    VXEncodingWindowsCyrillic = 12,
    VXEncodingMacCentralEuropean = 13,
    VXEncodingISOCentralEuropean = 14,
    VXEncodingWindowsCentralEuropean = 15,
    VXEncodingMacArabic = 16,
    VXEncodingISOArabic = 17,
    VXEncodingWindowsArabic = 18,
    VXEncodingMacFarsi = 19,
    VXEncodingUTF8 = 20,
    VXEncodingLatin1Bytes = 21,   // bytes as U+0000-U+00FF in, Mac OS Roman out
    VXEncodingSymbol = 22,
    VXEncodingMacTurkish = 23,
    VXEncodingISOTurkish = 24,
    VXEncodingWindowsTurkish = 25,
    VXEncodingISOBaltic = 26,
    VXEncodingWindowsBaltic = 27,
    VXEncodingMacCroatian = 28,
    VXEncodingMacIcelandic = 29,
    VXEncodingMacRomanian = 30,
    VXEncodingISOUkrainian = 31,
    VXEncodingDingbats = 32,
    VXEncodingMacJapanese = 33,
    VXEncodingDOSJapanese = 34,
    VXEncodingShiftJIS = 35,
    VXEncodingEUCJP = 36,
    VXEncodingMacChineseTraditional = 37,
    VXEncodingDOSChineseTraditional = 38,
    VXEncodingMacChineseSimplified = 39,
    VXEncodingDOSChineseSimplified = 40,
    VXEncodingGB18030 = 41,
    VXEncodingMacKorean = 42,
    VXEncodingDOSKorean = 43,
    VXEncodingISO2022KR = 44,
    VXEncodingEUCKR = 45,
    VXEncodingDOSChineseTraditional2 = 46,
};

// What to write for a character that an encoding lacks.
enum VXReplacementKind : int32_t {
    VXReplaceDrop = 0,
    VXReplaceQuestionMark = 2,
    VXReplaceBulletOrAsterisk = 3,   // the encoding's bullet, else "*"
    VXReplaceSpace = 4,
};

// The table of a single-byte encoding; Mac OS Roman for any value without one.
const uint16_t* VXEncodingTableForValue(uint32_t encoding);

size_t VXConvertFrom8BitToUnicode(uint32_t encoding, const uint8_t* bytes, size_t length, char16_t* text,
                                  size_t capacity);
size_t VXConvertFromUnicodeTo8Bit(uint32_t encoding, int32_t replacementKind, const char16_t* text, size_t count,
                                  uint8_t* bytes, size_t capacity);

// Each unit becomes the lowest byte whose table entry equals it; with none,
// the replacement byte, or nothing when that is 0. CR may be written CR LF.
size_t VXConvertFromUnicodeWithSimpleTable(const uint16_t* table, uint8_t replacement, const char16_t* text,
                                           size_t count, uint8_t* bytes, size_t capacity, bool crToCRLF);
size_t VXConvertToUnicodeWithSimpleTable(const uint16_t* table, const uint8_t* bytes, size_t length, char16_t* text,
                                         size_t capacity);

// Old Macintosh Hebrew and Arabic: a character on an odd (right-to-left)
// level takes the right-to-left byte of its punctuation when there is one.
size_t VXConvertFromUnicodeToMacHebrew(int32_t replacementKind, const char16_t* text, const uint16_t* levels,
                                       size_t count, uint8_t* bytes, size_t capacity);
size_t VXConvertFromUnicodeToMacArabic(int32_t replacementKind, const char16_t* text, const uint16_t* levels,
                                       size_t count, uint8_t* bytes, size_t capacity);

struct VXRTLBytePair {
    uint8_t byte;
    uint16_t unit;
};
size_t VXConvertFromUnicodeToMacRTL(const uint16_t* table, const VXRTLBytePair* rtlPairs, size_t rtlPairCount,
                                    int32_t replacementKind, const char16_t* text, const uint16_t* levels,
                                    size_t count, uint8_t* bytes, size_t capacity);

size_t VXConvertFromUnicodeToUTF8(const char16_t* text, size_t count, uint8_t* bytes, size_t capacity);

// Encodings 33 to 46, through iconv.
size_t VXConvertFromUnicodeToMultibyte(uint32_t encoding, const char16_t* text, size_t count, uint8_t* bytes,
                                       size_t capacity);
size_t VXConvertFromMultibyteToUnicode(uint32_t encoding, const uint8_t* bytes, size_t length, char16_t* text,
                                       size_t capacity);

// The system converter's name for an encoding: the multi-byte encodings 33
// to 45 by their own names, Mac OS Roman for every other value.
QByteArray NSStringEncodingFromVXEncodingValue(uint32_t encoding);

// The byte of a character when the encoding's table holds it, without any
// replacement. Mac OS Roman refuses U+03A9, U+03C0 and U+2022.
bool ConvertUnambiguouslyTo8Bit(uint32_t codePoint, uint8_t* outByte, uint32_t encoding);

// For symbol fonts: a Mac OS Roman character moves to U+F000 plus its byte.
uint32_t VXConvertToSymbolEncoding(uint32_t codePoint);

uint32_t VXConvertANSICodepageToEncodingValue(uint32_t codepage);
uint32_t VXConvertEncodingValueToANSICodepage(uint32_t encoding);
uint32_t VXConvertCharsetToEncodingValue(int32_t charset, uint32_t defaultEncoding);
int32_t VXConvertEncodingValueToCharset(uint32_t encoding);

// Repairs of old Macintosh right-to-left text, in place.
extern const uint8_t kVXMacRTLDigitSeparators[10];
bool IsDigitSeperator(uint8_t byte, const uint8_t* separators, size_t separatorCount);
void VXFlipMacRTLNumbers(uint8_t* bytes, size_t length, const uint8_t* separators, size_t separatorCount);
void VXRepositionMacHebrewPercent(uint8_t* bytes, size_t length);
void VXFixMacHebrewForTarsin(uint8_t* bytes, size_t length);
void VXFixMacArabicForTarsin(uint8_t* bytes, size_t length);
// CR LF and lone LF become CR; answers the new length.
size_t VXFix8BitLineEndsForTarsin(uint8_t* bytes, size_t length);
