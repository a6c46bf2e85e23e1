// Writing and repairing text of the old Macintosh Hebrew and Arabic systems.
// Those systems kept separate bytes for punctuation that stands in
// right-to-left runs, and stored numbers inside right-to-left text in visual
// order.

#include "unicode/encodings/VXTextEncodings.h"

#include "unicode/encodings/VXEncodingTables.h"

#include <algorithm>
#include <iterator>

namespace {

// Each pair gives the byte that a character takes on a right-to-left level. Most bytes are the
// ASCII code plus 0x80, such as 0xAE for the full stop, but the parentheses are crossed: "(" is
// 0xA9 and ")" is 0xA8. 0xA6 belongs to U+20AA, so "&" has no pair and goes through the encoding's
// table.
constexpr VXRTLBytePair kHebrewRTLBytes[] = {
    {0xA0, 0x0020}, {0xA1, 0x0021}, {0xA2, 0x0022}, {0xA3, 0x0023}, {0xA4, 0x0024}, {0xA5, 0x0025},
    {0xA6, 0x20AA}, {0xA7, 0x0027}, {0xA9, 0x0028}, {0xA8, 0x0029}, {0xAA, 0x002A}, {0xAB, 0x002B},
    {0xAC, 0x002C}, {0xAD, 0x002D}, {0xAE, 0x002E}, {0xAF, 0x002F}, {0xBA, 0x003A}, {0xBB, 0x003B},
    {0xBC, 0x003C}, {0xBD, 0x003D}, {0xBE, 0x003E}, {0xBF, 0x003F}, {0xC9, 0x2026}, {0xD0, 0x2013},
    {0xD1, 0x2014}, {0xFD, 0x007D}, {0xFB, 0x007B}, {0xFE, 0x005D}, {0xFC, 0x005B}, {0xFF, 0x007C},
};

// Unlike the Hebrew list, the parentheses are not crossed here. Percent sign, comma, semicolon and
// question mark have no pair, so on a right-to-left level they too are looked up in the encoding's
// table.
constexpr VXRTLBytePair kArabicRTLBytes[] = {
    {0x81, 0x00A0}, {0x8C, 0x00AB}, {0x93, 0x2026}, {0x98, 0x00BB}, {0x9B, 0x00F7}, {0xA0, 0x0020},
    {0xA1, 0x0021}, {0xA2, 0x0022}, {0xA3, 0x0023}, {0xA4, 0x0024}, {0xA6, 0x0026}, {0xA7, 0x0027},
    {0xA8, 0x0028}, {0xA9, 0x0029}, {0xAA, 0x002A}, {0xAB, 0x002B}, {0xAD, 0x002D}, {0xAE, 0x002E},
    {0xAF, 0x002F}, {0xBA, 0x003A}, {0xBC, 0x003C}, {0xBD, 0x003D}, {0xBE, 0x003E}, {0xC0, 0x274A},
    {0xDB, 0x005B}, {0xDC, 0x005C}, {0xDD, 0x005D}, {0xDE, 0x005E}, {0xDF, 0x005F}, {0xFB, 0x007B},
    {0xFC, 0x007C}, {0xFD, 0x007D},
};

// The right-to-left digits are the ASCII digits plus 0x80: 0xB0 is 0 and 0xB9 is 9.
bool isRTLDigit(uint8_t byte) { return byte >= 0xB0 && byte <= 0xB9; }
bool isASCIIDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

}   // namespace

// The first six are right-to-left bytes, in kHebrewRTLBytes the characters - + . , / and =; the
// last four are ASCII. Either sort may stand between right-to-left digits.
const uint8_t kVXMacRTLDigitSeparators[10] = {0xAD, 0xAB, 0xAE, 0xAC, 0xAF, 0xBD, '-', '.', ',', '/'};

// Needs one embedding level per UTF-16 unit in `levels`, parallel to `text`. With a null buffer
// nothing is written and the answer is the size needed; otherwise it is the number of bytes
// stored.
size_t VXConvertFromUnicodeToMacRTL(const uint16_t* table, const VXRTLBytePair* rtlPairs, size_t rtlPairCount,
                                    int32_t replacementKind, const char16_t* text, const uint16_t* levels,
                                    size_t count, uint8_t* bytes, size_t capacity)
{
    size_t written = 0;
    size_t needed = 0;
    auto put = [&](uint8_t byte) {
        // Once a byte has not fitted, `needed` runs ahead of `written` and nothing more is stored,
        // so the output is an unbroken beginning of the full result.
        if (bytes && written < capacity && written == needed)
            bytes[written++] = byte;
        ++needed;
    };
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = text[i];
        int byte = -1;
        // The pairs must be tried before the table: a table search knows nothing of levels and
        // would give "(" the same byte in both directions. In Hebrew text "(" on level 1 becomes
        // 0xA9 here.
        if (levels[i] & 1) {
            for (size_t k = 0; k < rtlPairCount && byte < 0; ++k)
                if (rtlPairs[k].unit == unit)
                    byte = rtlPairs[k].byte;
        }
        // U+FFFD fills the undefined entries, so searching for it would wrongly find the first
        // undefined byte.
        if (byte < 0 && unit != 0xFFFD) {
            const uint16_t* found = std::find(table, table + 256, uint16_t(unit));
            if (found != table + 256)
                byte = int(found - table);
        }
        if (byte > 0) {
            put(uint8_t(byte));
        } else if (byte < 0) {
            switch (replacementKind) {
            case VXReplaceQuestionMark:
                put('?');
                break;
            // Here this kind gives an asterisk without looking for a bullet in the table, unlike
            // VXConvertFromUnicodeTo8Bit.
            case VXReplaceBulletOrAsterisk:
                put('*');
                break;
            case VXReplaceSpace:
                put(' ');
                break;
            default:
                break;   // dropped
            }
        }
        // byte 0: the character is dropped
    }
    return bytes ? written : needed;
}

size_t VXConvertFromUnicodeToMacHebrew(int32_t replacementKind, const char16_t* text, const uint16_t* levels,
                                       size_t count, uint8_t* bytes, size_t capacity)
{
    return VXConvertFromUnicodeToMacRTL(gHebrewMacTable, kHebrewRTLBytes, std::size(kHebrewRTLBytes),
                                        replacementKind, text, levels, count, bytes, capacity);
}

size_t VXConvertFromUnicodeToMacArabic(int32_t replacementKind, const char16_t* text, const uint16_t* levels,
                                       size_t count, uint8_t* bytes, size_t capacity)
{
    return VXConvertFromUnicodeToMacRTL(gArabicMacTable, kArabicRTLBytes, std::size(kArabicRTLBytes),
                                        replacementKind, text, levels, count, bytes, capacity);
}

bool IsDigitSeperator(uint8_t byte, const uint8_t* separators, size_t separatorCount)
{
    return std::find(separators, separators + separatorCount, byte) != separators + separatorCount;
}

// A number starts and ends with a right-to-left digit and may hold single separators between
// digits. It is reversed as a whole, so B3 AE B2 B1 (3.21) becomes B1 B2 AE B3 (12.3). A second
// call would turn the numbers back, so run this once per text.
void VXFlipMacRTLNumbers(uint8_t* bytes, size_t length, const uint8_t* separators, size_t separatorCount)
{
    size_t i = 0;
    while (i < length) {
        if (!isRTLDigit(bytes[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // A separator counts only with a digit right behind it; a comma that ends a clause, or two
        // separators in a row, end the number and stay in place.
        while (end < length) {
            if (isRTLDigit(bytes[end]))
                ++end;
            else if (end + 1 < length && IsDigitSeperator(bytes[end], separators, separatorCount)
                     && isRTLDigit(bytes[end + 1]))
                end += 2;
            else
                break;
        }
        std::reverse(bytes + i, bytes + end);
        i = end;
    }
}

// Looks for byte 0xA5, the right-to-left percent sign, directly before an ASCII number and moves
// it behind: A5 "12.5" becomes "12.5" A5. The length does not change.
void VXRepositionMacHebrewPercent(uint8_t* bytes, size_t length)
{
    // Written as i + 1 < length because length - 1 would wrap around for empty input.
    for (size_t i = 0; i + 1 < length; ++i) {
        if (bytes[i] != 0xA5 || !isASCIIDigit(bytes[i + 1]))
            continue;
        size_t end = i + 1;
        while (end < length) {
            if (isASCIIDigit(bytes[end]))
                ++end;
            else if ((bytes[end] == '.' || bytes[end] == ',') && end + 1 < length && isASCIIDigit(bytes[end + 1]))
                end += 2;
            else
                break;
        }
        // The percent sign goes behind its number.
        std::rotate(bytes + i, bytes + i + 1, bytes + end);
        // The percent sign now stands at end - 1, so the loop's increment goes on with the first
        // byte after it.
        i = end - 1;
    }
}

// The two passes do not disturb each other: the first moves runs of the digits 0xB0 to 0xB9, the
// second only ASCII numbers.
void VXFixMacHebrewForTarsin(uint8_t* bytes, size_t length)
{
    VXFlipMacRTLNumbers(bytes, length, kVXMacRTLDigitSeparators, std::size(kVXMacRTLDigitSeparators));
    VXRepositionMacHebrewPercent(bytes, length);
}

// Only the numbers are turned; 0xA5 is not among the right-to-left bytes of kArabicRTLBytes, so
// there is no percent step.
void VXFixMacArabicForTarsin(uint8_t* bytes, size_t length)
{
    VXFlipMacRTLNumbers(bytes, length, kVXMacRTLDigitSeparators, std::size(kVXMacRTLDigitSeparators));
}

// Works in place: `out` never passes `i`, so no byte is overwritten before it is read. 41 0D 0A 42
// becomes 41 0D 42 with the answer 3; what lies beyond the answered length is left over and must
// be ignored.
size_t VXFix8BitLineEndsForTarsin(uint8_t* bytes, size_t length)
{
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') {
            bytes[out++] = '\r';
            ++i;
        } else if (bytes[i] == '\n') {
            bytes[out++] = '\r';
        } else {
            bytes[out++] = bytes[i];
        }
    }
    return out;
}
