/*
 * Supplies marker strings, conversions between bytes, scalars and UTF-16 text, and small parsing
 * and trimming helpers. Offsets and lengths count UTF-16 units, so a scalar above U+FFFF takes
 * two. Scalars are written through appendScalar and read through unilongAtOffsetLength, which both
 * handle surrogate pairs. The functions keep no state apart from marker strings built once.
 */
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Format.h"
#include "pf/Number.h"

#include <QStringDecoder>
#include <QUuid>

#include <charconv>
#include <limits>
#include <stdexcept>

namespace {

QString singleUnit(char16_t unit) { return QString(QChar(unit)); }

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Appends one scalar: one unit below U+10000, a pair up to U+10FFFF, and the
// replacement character for anything larger.
void appendScalar(QString& out, unilong scalar)
{
    if (scalar > 0x10FFFF) {
        out.append(QChar(0xFFFD));
    } else if (scalar >= 0x10000) {
        // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same step. U+1F600
        // gives 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
        out.append(QChar(static_cast<char16_t>(0xD7C0 + (scalar >> 10))));
        out.append(QChar(static_cast<char16_t>(0xDC00 + (scalar & 0x3FF))));
    } else {
        out.append(QChar(static_cast<char16_t>(scalar)));
    }
}

// The upper half of Mac OS Roman (bytes 0x80–0xFF).
constexpr char16_t MacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

char16_t macRomanToUnicode(uint8_t byte)
{
    return byte < 0x80 ? byte : MacRomanHigh[byte - 0x80];
}

} // namespace

// The functions that return a reference build their string on the first call and share it from
// then on; those that return by value build a new one each time.
const QString& noteString() { static const QString s = singleUnit(0xF600); return s; }
const QString& externalCitationString() { static const QString s = singleUnit(0xF6FE); return s; }
const QString& referenceString() { static const QString s = singleUnit(0xF6FA); return s; }
const QString& autotitleString() { static const QString s = singleUnit(0xF6FD); return s; }
const QString& tabString() { static const QString s = singleUnit(0x0009); return s; }
const QString& eotString() { static const QString s = singleUnit(VXEndOfTextCharacter); return s; }
const QString& spaceString() { static const QString s = singleUnit(0x0020); return s; }
const QString& returnString() { static const QString s = singleUnit(VXParagraphSeparatorCharacter); return s; }
const QString& blackDiamondString() { static const QString s = singleUnit(0x25C6); return s; }
const QString& pageStyleBreakString() { static const QString s = singleUnit(0xF501); return s; }
QString sectionBreakString() { return singleUnit(0xF502); }
QString columnBreakString() { return singleUnit(0xF503); }
QString commandString() { return singleUnit(0x2318); }
QString optionString() { return singleUnit(0x2325); }
QString daggerString() { return singleUnit(0x2020); }
QString doubleDaggerString() { return singleUnit(0x2021); }
QString sectionSignString() { return singleUnit(0x00A7); }

void Buffer16FlipEndianess(uint16_t* buffer, size_t count)
{
    // The operands widen to int, so the cast is needed to drop the bits above 16: 0x1234 becomes
    // 0x3412. A second flip restores the buffer.
    for (size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<uint16_t>((buffer[i] >> 8) | (buffer[i] << 8));
}

void Buffer32FlipEndianess(uint32_t* buffer, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = buffer[i];
        buffer[i] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    }
}

QString generateUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString generateUUIDWithFormat(const char* format)
{
    return pf::stringWithFormat(format, generateUUID());
}

QString stringWithFourCharCode(uint32_t code)
{
    QString out;
    // Takes the highest byte first and stops at the first zero byte: 0x41420043 gives "AB", and a
    // code of 0 gives an empty string.
    for (int shift = 24; shift >= 0; shift -= 8) {
        auto byte = static_cast<uint8_t>(code >> shift);
        if (byte == 0)
            break;
        out.append(QChar(macRomanToUnicode(byte)));
    }
    return out;
}

std::optional<QString> stringWithUTF8BytesLength(const char* bytes, size_t length)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is turned into a QString, so hasError() can be asked only
    // after this line.
    QString s = decoder.decode(QByteArrayView(bytes, static_cast<qsizetype>(length)));
    if (decoder.hasError())
        return std::nullopt;
    return s;
}

QString stringWithSingleUnicode(char16_t unit) { return singleUnit(unit); }

QString stringWithUnicodeLength(char16_t unit, size_t count)
{
    return QString(static_cast<qsizetype>(count), QChar(unit));
}

QString stringWithSingleUnilong(unilong scalar)
{
    QString out;
    appendScalar(out, scalar);
    return out;
}

QString stringWithUnilongStringLength(const unilong* scalars, size_t count)
{
    QString out;
    // Reserves one unit per scalar; the string grows further when some need a pair.
    out.reserve(static_cast<qsizetype>(count));
    for (size_t i = 0; i < count; ++i)
        appendScalar(out, scalars[i]);
    return out;
}

QString stringByAppendingEOT(const QString& s) { return s + eotString(); }

QString stringByAppendingEOTIfNeeded(const QString& s)
{
    // Only the last character is looked at, so calling this again on its own result adds nothing,
    // while an empty text gets the marker.
    if (!s.isEmpty() && s.back() == QChar(VXEndOfTextCharacter))
        return s;
    return stringByAppendingEOT(s);
}

QString stringByDeletingEOTIfNeeded(const QString& s)
{
    if (!s.isEmpty() && s.back() == QChar(VXEndOfTextCharacter))
        return s.left(s.size() - 1);
    return s;
}

QString substringByRemovingTrailingZerosAndDecimalPoint(const QString& s)
{
    // Either character counts as the decimal separator, and the later one is taken. "1.500"
    // becomes "1.5" and "2.00" becomes "2"; "100" has no separator and keeps its zeros.
    qsizetype separator = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    if (separator < 0)
        return s;
    qsizetype end = s.size();
    while (end > separator + 1 && s.at(end - 1) == QLatin1Char('0'))
        --end;
    // No decimals are left, so the separator goes too.
    if (end == separator + 1)
        end = separator;
    return s.left(end);
}

QStringList splitStringByString(const QString& s, const QString& separator)
{
    // An empty separator would be found at offset 0 and split off an empty piece, so it counts as
    // not found. Only the first occurrence splits: "a=b=c" at "=" gives "a" and "b=c".
    qsizetype at = separator.isEmpty() ? -1 : s.indexOf(separator);
    if (at < 0)
        return {s};
    return {s.left(at), s.mid(at + separator.size())};
}

bool matchPatternAtOffset(const QString& s, const QString& pattern, uint64_t offset)
{
    // An empty pattern matches at every offset, even one past the end.
    if (pattern.isEmpty())
        return true;
    auto length = static_cast<uint64_t>(s.size());
    // The offset is checked first because the unsigned subtraction would wrap if it were larger
    // than the length.
    if (offset > length || length - offset < static_cast<uint64_t>(pattern.size()))
        return false;
    return QStringView(s).mid(static_cast<qsizetype>(offset), pattern.size()) == pattern;
}

double vxfloatValue(const QString& s)
{
    QByteArray latin = s.trimmed().toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    // Reads the longest number at the start whatever the locale, so "12.5pt" gives 12.5. Text
    // without a number, or with one out of range, ends as 0.
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    return result.ec == std::errc() ? value : 0;
}

int64_t VXLeadingIntegerValue(const QString& s)
{
    QStringView v = QStringView(s).trimmed();
    bool negative = false;
    qsizetype i = 0;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        negative = v[i++] == QLatin1Char('-');
    // Accumulated as a negative number so that the smallest value fits.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    bool saturated = false;
    for (; i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'); ++i) {
        int digit = v[i].unicode() - '0';
        // Tests whether the next step would pass the lowest value, before it can overflow. At
        // -922337203685477580 a digit 8 still fits and gives exactly the lowest value, while a 9
        // saturates.
        if (value < (lowest + digit) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 - digit;
    }
    if (saturated)
        return negative ? lowest : std::numeric_limits<int64_t>::max();
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so negating it would overflow;
    // "9223372036854775808" answers the maximum instead.
    return value == lowest ? std::numeric_limits<int64_t>::max() : -value;
}

double vxfloatValue(const pf::Number* n) { return n ? n->doubleValue() : 0; }

bool offsetBetweenSurrogates(const QString& s, uint64_t offset)
{
    // The start and the end of the text have a unit on one side at most, so they cannot split a
    // pair; this also keeps both reads below in bounds.
    if (offset == 0 || offset >= static_cast<uint64_t>(s.size()))
        return false;
    auto at = static_cast<qsizetype>(offset);
    return isHighSurrogate(s.at(at - 1).unicode()) && isLowSurrogate(s.at(at).unicode());
}

unilong unilongAtOffsetLength(const QString& s, uint64_t offset, uint64_t* length)
{
    if (offset >= static_cast<uint64_t>(s.size()))
        throw std::out_of_range("unilongAtOffset: offset past the end of the string");
    auto at = static_cast<qsizetype>(offset);
    char16_t unit = s.at(at).unicode();
    // Only a high surrogate followed by a low one is read as a pair. A lone surrogate, or an
    // offset at the low half, answers the bare unit with length 1. Adding the length to the offset
    // steps to the next scalar.
    if (isHighSurrogate(unit) && at + 1 < s.size() && isLowSurrogate(s.at(at + 1).unicode())) {
        if (length)
            *length = 2;
        return QChar::surrogateToUcs4(unit, s.at(at + 1).unicode());
    }
    if (length)
        *length = 1;
    return unit;
}

unilong unilongAtOffset(const QString& s, uint64_t offset)
{
    return unilongAtOffsetLength(s, offset, nullptr);
}

QString stringByConvertingNewlinesToTarsin(const QString& s)
{
    if (!s.contains(QLatin1Char('\n')))
        return s;
    QString out = s;
    // Pairs go first; otherwise "\r\n" would leave its "\r" beside the separator. A "\r" without a
    // "\n" after it is kept.
    out.replace(QLatin1String("\r\n"), returnString());
    out.replace(QLatin1Char('\n'), QChar(VXParagraphSeparatorCharacter));
    return out;
}
