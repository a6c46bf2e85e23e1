/*
 * Appends RTF to one byte array and remembers in lastWasTag_ whether it ends in a control word
 * that still lacks a delimiter. writeTag and writeTagParameter put their backslash straight into
 * the array, since a backslash ends any earlier word, and then set the flag. Text and braces go
 * through appendLength, which looks at the bytes on both sides of the join, adds a space if the
 * word would run on, and clears the flag. Code that touches bytes_ directly has to leave the flag
 * right itself.
 */
#include "rtf/rtfexport/VXRTFBuffer.h"

#include "unicode/encodings/VXTextEncodings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kGrowthStep = 4096;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The minus counts because it can start a parameter: \b followed by the text -1 would be read as
// the word b with the number -1.
bool isWordCharacter(char c) { return isDigit(c) || isLetter(c) || c == '-'; }

// What follows the backslash for the units RTF writes as control symbols or
// words; a null entry when the unit has none.
const char* specialWord(char16_t unit)
{
    switch (unit) {
    case 0x000D: return "\n";
    case 0x0009: return "tab";
    case 0x005C: return "\\";
    case 0x007B: return "{";
    case 0x007D: return "}";
    case 0x2028: return "line";
    case 0x201C: return "ldblquote";
    case 0x201D: return "rdblquote";
    case 0x2022: return "bullet";
    case 0x2013: return "endash";
    case 0x2014: return "emdash";
    case 0x2018: return "lquote";
    case 0x2019: return "rquote";
    case 0xF6FF: return "'3f";
    case 0x00A0: return "~";
    case 0xF504: return "~";
    case 0x2011: return "_";
    case 0x200B: return "zwbo";
    case 0x200D: return "zwj";
    case 0x200C: return "zwnj";
    case 0xF600: return "chftn";
    case 0x00AD: return "-";
    case 0xF502: return "sect";
    case 0x000C: return "page";
    case 0xF501: return "sect";
    case 0xF503: return "column";
    case 0xF800: return "chpgn";
    case 0xF500: return "'20";
    default: return nullptr;
    }
}

// End-of-text characters and the placeholders of bookmarks, index marks and
// story points stand for nothing a reader could show.
bool isSilent(char16_t unit)
{
    return unit == 0x0003 || unit == 0xF41A || unit == 0xF41B || unit == 0xF6FB || unit == 0xF703 || unit == 0xF704;
}

} // namespace

VXRTFBuffer::VXRTFBuffer(int32_t encoding) : encoding_(encoding) { bytes_.reserve(kGrowthStep); }

pf::Ref<VXRTFBuffer> VXRTFBuffer::initWithEncoding(int32_t encoding) { return pf::make<VXRTFBuffer>(encoding); }

void VXRTFBuffer::grow(size_t more)
{
    // With 4000 bytes used of 4096, asking for 200 more gives 4200, so the capacity is raised by
    // one step to 8192. A request above one step raises it by its own size plus a step, so the
    // result holds it in either case.
    const size_t needed = size_t(bytes_.size()) + more;
    if (needed <= size_t(bytes_.capacity()))
        return;
    const size_t step = more <= kGrowthStep ? kGrowthStep : more + kGrowthStep;
    bytes_.reserve(qsizetype(size_t(bytes_.capacity()) + step));
}

void VXRTFBuffer::appendLength(const char* bytes, size_t length)
{
    // After \fs24 only another digit could be read into the number, so "a" follows directly while
    // "5" gets a space. After \b a letter, digit or minus gets one. Braces, backslashes and line
    // feeds end a word by themselves.
    if (lastWasTag_ && length > 0 && !bytes_.isEmpty()) {
        const char last = bytes_.back();
        const char next = bytes[0];
        bool space = false;
        if (next == ' ')
            space = true;   // the first space ends the word, the second is text
        else if (isDigit(last))
            space = isDigit(next);
        else if (isLetter(last))
            space = isWordCharacter(next);
        if (space) {
            grow(1);
            bytes_.append(' ');
        }
    }
    lastWasTag_ = false;
    if (length == 0)
        return;
    grow(length);
    bytes_.append(bytes, qsizetype(length));
}

void VXRTFBuffer::appendString(const char* bytes) { appendLength(bytes, std::strlen(bytes)); }

void VXRTFBuffer::writeTag(const char* word)
{
    const size_t length = std::strlen(word);
    grow(length + 1);
    bytes_.append('\\');
    bytes_.append(word, qsizetype(length));
    // A hex escape has exactly two digits and ends by itself, as do one-character symbols such as
    // \~ or \{. A space after them would show as text, so they leave the flag off.
    const bool hexEscape = std::strcmp(word, "'3f") == 0 || std::strcmp(word, "'20") == 0;
    lastWasTag_ = !hexEscape && (length > 1 || isLetter(word[0]));
}

void VXRTFBuffer::writeTagParameter(const char* word, int64_t value)
{
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    char text[80];
    const int length = std::snprintf(text, sizeof text, "\\%s%lld", word, static_cast<long long>(value));
    if (length <= 0)
        return;
    // snprintf returns the length the full text would have had, so the count is capped at the 79
    // characters that text can really hold.
    const size_t written = std::min(size_t(length), sizeof text - 1);
    grow(written);
    bytes_.append(text, qsizetype(written));
    lastWasTag_ = true;
}

void VXRTFBuffer::writeRTFBuffer(const VXRTFBuffer* other)
{
    if (!other || other->bytes_.isEmpty())
        return;
    appendLength(other->bytes_.constData(), size_t(other->bytes_.size()));
    // appendLength has just cleared the flag, but if the copied bytes end in an open word, the
    // next text here still needs its space.
    if (other->lastWasTag_)
        lastWasTag_ = true;
}

void VXRTFBuffer::writeUnicodeCharacter(char16_t unit)
{
    if (isSilent(unit))
        return;
    // Looked up before the ASCII and 8-bit branches, so a backslash or brace in the text is
    // escaped and can't be taken for RTF syntax.
    if (const char* word = specialWord(unit)) {
        writeTag(word);
        return;
    }
    if (unit < 128) {
        const char byte = char(unit);
        appendLength(&byte, 1);
        return;
    }
    uint8_t byte = 0;
    char text[16];
    if (ConvertUnambiguouslyTo8Bit(unit, &byte, uint32_t(encoding_))) {
        // Backslash, apostrophe and two hex digits are always four bytes: é in Mac Roman is 0x8E
        // and gives \'8e.
        std::snprintf(text, sizeof text, "\\'%02x", unsigned(byte));
        appendLength(text, 4);
        return;
    }
    writeTagParameter("u", int16_t(unit));
    appendLength("\\'5f", 4);
}

void VXRTFBuffer::writeUnicodeString(const QString& text)
{
    for (QChar unit : text)
        writeUnicodeCharacter(unit.unicode());
}

void VXRTFBuffer::writeHexData(const QByteArray& data)
{
    static const char digits[] = "0123456789abcdef";
    // The line feed ends a preceding control word, so the first hex digits can't be read as part
    // of it.
    insertNonTextLinebreak();
    QByteArray line;
    line.reserve(130);
    // 64 bytes make 128 digits and a line feed, 129 characters, which fits the reserved 130; the
    // last line may be shorter.
    for (qsizetype start = 0; start < data.size(); start += 64) {
        line.clear();
        const qsizetype end = std::min(data.size(), start + 64);
        for (qsizetype i = start; i < end; ++i) {
            const auto byte = uint8_t(data[i]);
            line.append(digits[byte >> 4]);
            line.append(digits[byte & 15]);
        }
        line.append('\n');
        appendLength(line.constData(), size_t(line.size()));
    }
}

void VXRTFBuffer::writeBinData(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    writeTagParameter("bin", data.size());
    grow(size_t(data.size()) + 1);
    // This single space is the delimiter and isn't counted in the number after \bin. The data is
    // raw and must follow at once, so it bypasses appendLength.
    bytes_.append(' ');
    bytes_.append(data);
    lastWasTag_ = false;
}

int64_t VXRTFTruncated(double value)
{
    // Tested first because each comparison with NaN is false, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int64_t(value);
}

// 612 points give 12240 twips; 595.28 points give 11905.6, cut to 11905.
int64_t VXRTFTwips(double points) { return VXRTFTruncated(points * 20.0); }
