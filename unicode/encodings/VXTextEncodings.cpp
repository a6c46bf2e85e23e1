/*
 * Converts between UTF-16 and the byte encodings by encoding number. The two general functions,
 * one for each direction, send UTF-8 and the multi-byte encodings to their own coders and leave
 * the rest to a 256-entry table from VXEncodingTableForValue. Reading indexes that table by byte;
 * writing searches it for the unit through byteForUnit and passes the bytes to a VXConversionSink.
 * Mac OS Roman stands in wherever a number has no table, so the special encodings have to be
 * picked out before the table is asked for.
 */
#include "unicode/encodings/VXTextEncodings.h"

#include "foundation/codec/VXUnicodeConversion.h"

#include "unicode/encodings/VXConversionSink.h"
#include "unicode/encodings/VXEncodingTables.h"

#include <algorithm>
#include <cstring>

namespace {

// Decides whether VXConvertFromUnicodeTo8Bit writes a CR as CR LF. An encoding not listed keeps
// the bare CR.
bool isWindowsEncoding(uint32_t encoding)
{
    switch (encoding) {
    case VXEncodingWindowsLatin1:
    case VXEncodingWindowsHebrew:
    case VXEncodingWindowsGreek:
    case VXEncodingWindowsCyrillic:
    case VXEncodingWindowsCentralEuropean:
    case VXEncodingWindowsArabic:
    case VXEncodingWindowsTurkish:
    case VXEncodingWindowsBaltic:
        return true;
    default:
        return false;
    }
}

// Relies on the multi-byte encodings having consecutive numbers, 33 to 46.
bool isMultibyte(uint32_t encoding)
{
    return encoding >= VXEncodingMacJapanese && encoding <= VXEncodingDOSChineseTraditional2;
}

// The lowest byte whose entry is the unit, or -1. U+FFFD marks the bytes an
// encoding leaves undefined, so it is no character of the table.
int byteForUnit(const uint16_t* table, char16_t unit)
{
    if (unit == 0xFFFD)
        return -1;
    const uint16_t* found = std::find(table, table + 256, uint16_t(unit));
    return found == table + 256 ? -1 : int(found - table);
}

}   // namespace

// Never answers null. The null entries (0, 20 and 21) and all numbers above 32 lead to Mac OS
// Roman, so a caller cannot tell from the result whether the encoding has a table of its own.
const uint16_t* VXEncodingTableForValue(uint32_t encoding)
{
    // The index is the VXEncodingValue number, so an entry must stay at its place; a new encoding
    // needs its entry at exactly its own number.
    static const uint16_t* const tables[] = {
        nullptr,                       // 0 UTF-16
        gRomanMacTable,                // 1
        gRomanISOTable,                // 2
        gRomanWindowsTable,            // 3
        gHebrewMacTable,               // 4
        gHebrewISOTable,               // 5
        gHebrewWindowsTable,           // 6
        gGreekMacTable,                // 7
        gGreekISOTable,                // 8
        gGreekWindowsTable,            // 9
        gCyrillicMacTable,             // 10
        gCyrillicISOTable,             // 11
        gCyrillicWindowsTable,         // 12
        gCentralEuropeanMacTable,      // 13
        gCentralEuropeanISOTable,      // 14
        gCentralEuropeanWindowsTable,  // 15
        gArabicMacTable,               // 16
        gArabicISOTable,               // 17
        gArabicWindowsTable,           // 18
        gFarsiMacTable,                // 19
        nullptr,                       // 20 UTF-8
        nullptr,                       // 21 bytes as code points
        gSymbolTable,                  // 22
        gTurkishMacTable,              // 23
        gTurkishISOTable,              // 24
        gTurkishWindowsTable,          // 25
        gBalticISOTable,               // 26
        gBalticWindowsTable,           // 27
        gCroatianMacTable,             // 28
        gIcelandicMacTable,            // 29
        gRomanianMacTable,             // 30
        gUkrainianISOTable,            // 31
        gDingbatsTable,                // 32
    };
    if (encoding < std::size(tables) && tables[encoding])
        return tables[encoding];
    return gRomanMacTable;
}

// One byte gives one unit, so the needed size is the length itself. Bytes the encoding leaves
// undefined come out as U+FFFD, the value of their entries.
size_t VXConvertToUnicodeWithSimpleTable(const uint16_t* table, const uint8_t* bytes, size_t length, char16_t* text,
                                         size_t capacity)
{
    if (!text)
        return length;
    size_t n = std::min(length, capacity);
    for (size_t i = 0; i < n; ++i)
        text[i] = table[bytes[i]];
    return n;
}

size_t VXConvertFrom8BitToUnicode(uint32_t encoding, const uint8_t* bytes, size_t length, char16_t* text,
                                  size_t capacity)
{
    switch (encoding) {
    case VXEncodingUTF16: {
        // A trailing odd byte is ignored: 5 bytes give 2 units. The units are copied in the
        // machine's own byte order, and no byte order mark is looked for.
        size_t units = length / 2;
        if (!text)
            return units;
        units = std::min(units, capacity);
        if (units > 0)   // empty input may come without a buffer
            std::memcpy(text, bytes, units * 2);   // bytes need not be aligned
        return units;
    }
    case VXEncodingUTF8:
        return VXConvertFromUTF8ToUnicode(bytes, length, text, capacity);
    case VXEncodingLatin1Bytes: {
        if (!text)
            return length;
        size_t n = std::min(length, capacity);
        // Each byte is its own code point, so 0xE9 becomes U+00E9 and no table is needed.
        for (size_t i = 0; i < n; ++i)
            text[i] = bytes[i];
        return n;
    }
    default:
        // This test has to come before the table lookup, which would answer Mac OS Roman for a
        // multi-byte encoding and turn each byte into a character of its own.
        if (isMultibyte(encoding))
            return VXConvertFromMultibyteToUnicode(encoding, bytes, length, text, capacity);
        return VXConvertToUnicodeWithSimpleTable(VXEncodingTableForValue(encoding), bytes, length, text, capacity);
    }
}

size_t VXConvertFromUnicodeWithSimpleTable(const uint16_t* table, uint8_t replacement, const char16_t* text,
                                           size_t count, uint8_t* bytes, size_t capacity, bool crToCRLF)
{
    VXConversionSink<uint8_t> sink(bytes, capacity);
    for (size_t i = 0; i < count; ++i) {
        char16_t unit = text[i];
        // Tested before the table, since a CR found there would be written as a single byte. With
        // crToCRLF, "a", CR, "b" needs four bytes.
        if (unit == u'\r' && crToCRLF) {
            const uint8_t crlf[2] = {'\r', '\n'};
            sink.put(crlf, 2);
            continue;
        }
        int byte = byteForUnit(table, unit);
        // Byte 0 is a valid find, hence the comparison with -1's side of zero. A replacement of 0,
        // in contrast, means that the character is dropped. For "A", D83D, DE00, "B" the result is
        // "A?B" with a question mark and "AB" without a replacement.
        if (byte >= 0)
            sink.put(uint8_t(byte));
        else if (replacement != 0)
            sink.put(replacement);
        // A character beyond the first plane is one character: its second
        // unit gets no replacement of its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
    }
    return sink.result();
}

// The replacement kind matters only for the table encodings; UTF-8 and the multi-byte encodings
// return before it is looked at. They also leave CR as it is.
size_t VXConvertFromUnicodeTo8Bit(uint32_t encoding, int32_t replacementKind, const char16_t* text, size_t count,
                                  uint8_t* bytes, size_t capacity)
{
    if (encoding == VXEncodingUTF8)
        return VXConvertFromUnicodeToUTF8(text, count, bytes, capacity);
    if (isMultibyte(encoding))
        return VXConvertFromUnicodeToMultibyte(encoding, text, count, bytes, capacity);

    const uint16_t* table = VXEncodingTableForValue(encoding);
    uint8_t replacement = 0;
    switch (replacementKind) {
    case VXReplaceQuestionMark:
        replacement = '?';
        break;
    case VXReplaceBulletOrAsterisk: {
        // The bullet has a different byte from one encoding to another, so it is looked up in the
        // target table; an encoding without one gets an asterisk.
        int bullet = byteForUnit(table, u'\u2022');
        replacement = bullet >= 0 ? uint8_t(bullet) : '*';
        break;
    }
    case VXReplaceSpace:
        replacement = ' ';
        break;
    // Any other kind leaves the replacement at 0, which drops the character.
    default:
        break;
    }
    return VXConvertFromUnicodeWithSimpleTable(table, replacement, text, count, bytes, capacity,
                                               isWindowsEncoding(encoding));
}

size_t VXConvertFromUnicodeToUTF8(const char16_t* text, size_t count, uint8_t* bytes, size_t capacity)
{
    VXConversionSink<uint8_t> sink(bytes, capacity);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = text[i];
        // Each half of a pair carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // U+1F600. The ++i in the expression takes the second unit, so the loop does not see it
        // again.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;   // an unpaired surrogate has no UTF-8 form; same length
        // Four bytes are enough, as the highest value a surrogate pair can give is U+10FFFF.
        uint8_t piece[4];
        size_t length;
        if (c < 0x80) {
            piece[0] = uint8_t(c);
            length = 1;
        } else if (c < 0x800) {
            piece[0] = uint8_t(0xC0 | (c >> 6));
            piece[1] = uint8_t(0x80 | (c & 0x3F));
            length = 2;
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: the top 4 bits go into the lead byte, then 6 bits into each
            // of the next two. Surrogates cannot get here, as they were combined or replaced
            // above.
            piece[0] = uint8_t(0xE0 | (c >> 12));
            piece[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            piece[2] = uint8_t(0x80 | (c & 0x3F));
            length = 3;
        } else {
            piece[0] = uint8_t(0xF0 | (c >> 18));
            piece[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
            piece[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            piece[3] = uint8_t(0x80 | (c & 0x3F));
            length = 4;
        }
        sink.put(piece, length);
    }
    // All bytes the text needs, also when the buffer held fewer: a caller can
    // tell that its output was cut short.
    return sink.needed();
}

// On false, *outByte is left untouched, so the caller must test the answer before using it.
bool ConvertUnambiguouslyTo8Bit(uint32_t codePoint, uint8_t* outByte, uint32_t encoding)
{
    const uint16_t* table = VXEncodingTableForValue(encoding);
    // Compares the table, not the number, so the three refusals also hold for every encoding that
    // falls back to Mac OS Roman.
    if (table == gRomanMacTable && (codePoint == 0x03A9 || codePoint == 0x03C0 || codePoint == 0x2022))
        return false;
    // Must precede the cast to char16_t, which would cut U+10041 down to U+0041 and find the byte
    // of "A".
    if (codePoint > 0xFFFF)
        return false;
    int byte = byteForUnit(table, char16_t(codePoint));
    if (byte < 0)
        return false;
    *outByte = uint8_t(byte);
    return true;
}

// "A" (U+0041) becomes U+F041. Values already in U+F000 to U+F0FF are returned as they are, so a
// second call changes nothing, and a character Mac OS Roman lacks also comes back unchanged.
uint32_t VXConvertToSymbolEncoding(uint32_t codePoint)
{
    if (codePoint >= 0xF000 && codePoint <= 0xF0FF)
        return codePoint;
    if (codePoint <= 0xFFFF) {
        int byte = byteForUnit(gRomanMacTable, char16_t(codePoint));
        if (byte >= 0)
            return 0xF000 + uint32_t(byte);
    }
    return codePoint;
}
