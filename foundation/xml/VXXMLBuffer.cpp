#include "foundation/xml/VXXMLBuffer.h"

#include "pf/CNumericLocale.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"
#include "pf/WholeFileWriter.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t kInitialSize = 256;
constexpr uint64_t kGrowthStep = 256;

// What a character below 0x80 becomes in text and attribute values: itself,
// an entity, or a space for control characters other than tab, line feed
// and carriage return. A null entry means "copy as is".
struct Escapes {
    const char* text[128] = {};
    constexpr Escapes()
    {
        for (int c = 0; c < 0x20; ++c)
            text[c] = (c == '\t' || c == '\n' || c == '\r') ? nullptr : " ";
        text[int('"')] = "&quot;";
        text[int('&')] = "&amp;";
        text[int('\'')] = "&apos;";
        text[int('<')] = "&lt;";
        text[int('>')] = "&gt;";
    }
};
constexpr Escapes kEscapes;

// One byte of an attribute value, escaped where the quotes or the markup
// need it; bytes of UTF-8 sequences go as they are.
inline char* putEscapedValueByte(char* out, uint8_t b)
{
    const char* escape = b < 0x80 ? kEscapes.text[b] : nullptr;
    if (!escape) {
        *out = char(b);
        return out + 1;
    }
    const size_t n = std::strlen(escape);
    std::memcpy(out, escape, n);
    return out + n;
}

// The longest form of one UTF-16 unit: an entity of six bytes.
constexpr uint64_t kMaxBytesPerUnit = 6;
constexpr uint64_t kTextChunk = 4096;

#ifdef __SSE2__
// For eight units of text: -1 when one of them needs an entity, a space,
// a three- or four-byte form, or is a tab, line feed or carriage return
// (the unit loop writes those); else a bit per unit of 0x80 and above
// (0 for all ASCII).
inline int plainTextUnits(__m128i v)
{
    const __m128i sign = _mm_set1_epi16(int16_t(0x8000));
    const __m128i biased = _mm_xor_si128(v, sign);   // unsigned order as signed
    const __m128i control = _mm_cmplt_epi16(biased, _mm_set1_epi16(int16_t(0x20 ^ 0x8000)));
    const __m128i long3 = _mm_cmpgt_epi16(biased, _mm_set1_epi16(int16_t(0x7FF ^ 0x8000)));
    __m128i markup = _mm_cmpeq_epi16(v, _mm_set1_epi16('&'));
    markup = _mm_or_si128(markup, _mm_cmpeq_epi16(v, _mm_set1_epi16('<')));
    markup = _mm_or_si128(markup, _mm_cmpeq_epi16(v, _mm_set1_epi16('>')));
    markup = _mm_or_si128(markup, _mm_cmpeq_epi16(v, _mm_set1_epi16('"')));
    markup = _mm_or_si128(markup, _mm_cmpeq_epi16(v, _mm_set1_epi16('\'')));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, long3), markup)) != 0)
        return -1;
    const __m128i wide = _mm_cmpgt_epi16(biased, _mm_set1_epi16(int16_t(0x7F ^ 0x8000)));
    return _mm_movemask_epi8(wide);
}

inline char* putAsciiUnits(char* out, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
    return out + 8;
}

// Units below 0x800, `wide` (two mask bits per unit) marking those of two
// bytes.
inline char* putTwoByteUnits(char* out, __m128i v, int wide)
{
    // Each unit as the bytes it becomes, the first in its low byte: an
    // ASCII unit itself, any other the lead 0xC0 | u >> 6 and the trail
    // 0x80 | u & 0x3F. Two bytes of each are stored, and the next unit's
    // overwrite the second of an ASCII unit's.
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i pairs = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
    const __m128i isWide = _mm_cmpgt_epi16(_mm_xor_si128(v, _mm_set1_epi16(int16_t(0x8000))),
                                           _mm_set1_epi16(int16_t(0x7F ^ 0x8000)));
    alignas(16) uint16_t words[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), _mm_or_si128(_mm_and_si128(isWide, pairs), _mm_andnot_si128(isWide, v)));
    for (int k = 0; k < 8; ++k) {
        std::memcpy(out, &words[k], 2);
        out += 1 + ((wide >> (2 * k)) & 1);
    }
    return out;
}
#endif

} // namespace

VXXMLBuffer::VXXMLBuffer(const char* namespacePrefix)
{
    grow(kInitialSize);
    setNamespacePrefix(namespacePrefix);
}

VXXMLBuffer::VXXMLBuffer(const VXXMLBuffer& other)
    : pf::Object(),
      storage_(other.storage_.constData(), other.storage_.size()),   // its own: both are written through their address
      bytes_(storage_.data()),
      capacity_(uint64_t(storage_.size())),
      logicalSize_(other.logicalSize_),
      insideOpenTag_(other.insideOpenTag_),
      namespacePrefix_(other.namespacePrefix_)
{
}

void VXXMLBuffer::setNamespacePrefix(const char* prefix)
{
    namespacePrefix_ = prefix ? QByteArray(prefix) : QByteArray();
}

void VXXMLBuffer::ensureBufferForAddedSize(uint64_t addedSize)
{
    room(addedSize);
}

void VXXMLBuffer::grow(uint64_t addedSize)
{
    const uint64_t physical = uint64_t(storage_.size());
    if (logicalSize_ + addedSize <= physical)
        return;
    // Grow by at least the shortfall rounded up to the step, and at least
    // double, so that long documents are written in linear time.
    const uint64_t shortfall = logicalSize_ + addedSize - physical;
    const uint64_t step = std::max(kGrowthStep, (shortfall + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
    storage_.resize(qsizetype(physical + std::max(step, physical)));
    bytes_ = storage_.data();
    capacity_ = uint64_t(storage_.size());
}

void VXXMLBuffer::appendName(const char* name)
{
    if (!namespacePrefix_.isEmpty())
        append(namespacePrefix_.constData(), uint64_t(namespacePrefix_.size()));
    append(name, std::strlen(name));
}

namespace {

// Whether each of the four UTF-16 units in the word lies in 1 to 0x7F.
bool fourAsciiUnitsWithoutZero(uint64_t word)
{
    constexpr uint64_t kHighBits = 0xFF80FF80FF80FF80ull;
    constexpr uint64_t kOnes = 0x0001000100010001ull;
    constexpr uint64_t kSigns = 0x8000800080008000ull;
    // With every unit below 0x80, a unit's sign bit after subtracting one is
    // set only where the unit was zero.
    return (word & kHighBits) == 0 && ((word - kOnes) & kSigns) == 0;
}

} // namespace

bool VXXMLBuffer::appendAsciiName(QStringView name)
{
    const auto prefixLength = uint64_t(namespacePrefix_.size());
    const auto length = uint64_t(name.size());
    char* out = room(prefixLength + length);
    if (prefixLength) {
        std::memcpy(out, namespacePrefix_.constData(), prefixLength);
        out += prefixLength;
    }
    const char16_t* units = name.utf16();
    uint64_t i = 0;
    // Four units at a time: a start or end tag names one or two words.
    for (; i + 4 <= length; i += 4) {
        uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        if (!fourAsciiUnitsWithoutZero(word))
            return false;
        for (int k = 0; k < 4; ++k)
            out[i + k] = char(units[i + k]);
    }
    for (; i < length; ++i) {
        const char16_t u = units[i];
        if (u == 0 || u >= 0x80)
            return false;
        out[i] = char(u);
    }
    logicalSize_ += prefixLength + length;
    return true;
}

void VXXMLBuffer::appendName(QStringView name)
{
    if (!appendAsciiName(name))
        appendName(name.toUtf8().constData());
}

bool VXXMLBuffer::appendAsciiEscapedAttributeValue(QStringView value)
{
    const auto length = uint64_t(value.size());
    char* const start = room(length * kMaxBytesPerUnit + 2);
    char* out = start;
    *out++ = '\'';
    const char16_t* units = value.utf16();
    for (uint64_t i = 0; i < length; ++i) {
        const char16_t u = units[i];
        if (u == 0 || u >= 0x80)
            return false;
        out = putEscapedValueByte(out, uint8_t(u));
    }
    *out++ = '\'';
    logicalSize_ += uint64_t(out - start);
    return true;
}

void VXXMLBuffer::appendAttribute(QStringView name, QStringView value)
{
    appendByte(' ');
    appendName(name);
    appendByte('=');
    if (!appendAsciiEscapedAttributeValue(value))
        appendEscapedAttributeValue(value.toUtf8().constData());
}

void VXXMLBuffer::appendAttribute(QStringView name, const char* value)
{
    appendByte(' ');
    appendName(name);
    appendByte('=');
    appendEscapedAttributeValue(value);
}

void VXXMLBuffer::addXMLDeclaration()
{
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    append(declaration, sizeof declaration - 1);
}

void VXXMLBuffer::openElement(const char* name)
{
    if (insideOpenTag_)
        appendByte('>');
    appendByte('<');
    appendName(name);
    insideOpenTag_ = true;
}

void VXXMLBuffer::requireOpenTag(const QString& reason) const
{
    if (!insideOpenTag_)
        throw pf::Exception(VXXMLWriteError, reason);
}

void VXXMLBuffer::appendEscapedAttributeValue(const char* value)
{
    const uint64_t length = std::strlen(value);
    char* const start = room(length * kMaxBytesPerUnit + 2);
    char* out = start;
    *out++ = '\'';
    for (const char* p = value; *p; ++p) {
        out = putEscapedValueByte(out, uint8_t(*p));
    }
    *out++ = '\'';
    logicalSize_ += uint64_t(out - start);
}

void VXXMLBuffer::appendAttribute(const char* name, const char* value)
{
    appendByte(' ');
    appendName(name);
    appendByte('=');
    appendEscapedAttributeValue(value);
}

void VXXMLBuffer::addStringAttributeValue(const char* name, const char* value)
{
    requireOpenTag(QStringLiteral("Added string attribute while not inside tag"));
    appendAttribute(name, value);
}

void VXXMLBuffer::addIntegerAttributeValue(const char* name, int64_t value)
{
    // The message is made only when it is needed: this runs for every
    // number of a document.
    if (!insideOpenTag_)
        requireOpenTag(QStringLiteral("Added integer attribute while not inside tag (%1)").arg(QString::fromUtf8(name)));
    appendAttribute(name, integerToString(value));
}

void VXXMLBuffer::addFloatAttributeValue(const char* name, double value)
{
    requireOpenTag(QStringLiteral("Added vxfloat_t attribute while not inside tag"));
    appendAttribute(name, floatToString(value));
}

void VXXMLBuffer::addDoubleAttributeValue(const char* name, double value)
{
    requireOpenTag(QStringLiteral("Added double attribute while not inside tag"));
    appendAttribute(name, doubleToString(value));
}

void VXXMLBuffer::closeElement(const char* name)
{
    if (insideOpenTag_) {
        append("/>", 2);
        insideOpenTag_ = false;
        return;
    }
    append("</", 2);
    appendName(name);
    appendByte('>');
}

namespace {

// Most element names are a few ASCII letters: copied into `out` unit by
// unit, false (with `out` partly written) for a unit that is not ASCII or
// is zero.
bool copyShortAsciiName(QStringView name, char* out)
{
    const char16_t* units = name.utf16();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = units[i];
        if (u == 0 || u >= 0x80)
            return false;
        out[i] = char(u);
    }
    return true;
}

constexpr qsizetype kShortName = 8;

} // namespace

void VXXMLBuffer::openElement(QStringView name)
{
    // A short name without a prefix goes in with its brackets through one
    // check for room; anything else takes the general road, which writes
    // over what this one left unfinished.
    if (name.size() <= kShortName && namespacePrefix_.isEmpty()) {
        char* out = room(uint64_t(name.size()) + 2);
        uint64_t n = 0;
        if (insideOpenTag_)
            out[n++] = '>';
        out[n++] = '<';
        if (copyShortAsciiName(name, out + n)) {
            logicalSize_ += n + uint64_t(name.size());
            insideOpenTag_ = true;
            return;
        }
    }
    if (insideOpenTag_)
        appendByte('>');
    appendByte('<');
    appendName(name);
    insideOpenTag_ = true;
}

void VXXMLBuffer::closeElement(QStringView name)
{
    if (insideOpenTag_) {
        append("/>", 2);
        insideOpenTag_ = false;
        return;
    }
    if (name.size() <= kShortName && namespacePrefix_.isEmpty()) {
        char* out = room(uint64_t(name.size()) + 3);
        out[0] = '<';
        out[1] = '/';
        if (copyShortAsciiName(name, out + 2)) {
            out[2 + name.size()] = '>';
            logicalSize_ += uint64_t(name.size()) + 3;
            return;
        }
    }
    append("</", 2);
    appendName(name);
    appendByte('>');
}

void VXXMLBuffer::addStringAttributeValue(QStringView name, QStringView value)
{
    requireOpenTag(QStringLiteral("Added string attribute while not inside tag"));
    appendAttribute(name, value);
}

void VXXMLBuffer::addIntegerAttributeValue(QStringView name, int64_t value)
{
    if (!insideOpenTag_)
        requireOpenTag(QStringLiteral("Added integer attribute while not inside tag (%1)").arg(name.toString()));
    appendByte(' ');
    appendName(name);
    // Digits and a sign need no escaping: they go straight into the buffer.
    constexpr uint64_t longest = 20;   // "-9223372036854775808"
    char* const start = room(longest + 3);
    start[0] = '=';
    start[1] = '\'';
    char* const end = std::to_chars(start + 2, start + 2 + longest, value).ptr;
    *end = '\'';
    logicalSize_ += uint64_t(end + 1 - start);
}

void VXXMLBuffer::addFloatAttributeValue(QStringView name, double value)
{
    requireOpenTag(QStringLiteral("Added vxfloat_t attribute while not inside tag"));
    appendAttribute(name, floatToString(value));
}

void VXXMLBuffer::addDoubleAttributeValue(QStringView name, double value)
{
    requireOpenTag(QStringLiteral("Added double attribute while not inside tag"));
    appendAttribute(name, doubleToString(value));
}

QByteArray VXXMLBuffer::bytesSince(uint64_t from) const
{
    if (!insideOpenTag_ || from > logicalSize_)
        return {};
    return QByteArray(bytes_ + from, qsizetype(logicalSize_ - from));
}

void VXXMLBuffer::addAttributeBytes(const QByteArray& bytes)
{
    requireOpenTag(QStringLiteral("Added attribute bytes while not inside tag"));
    append(bytes.constData(), uint64_t(bytes.size()));
}

void VXXMLBuffer::ensureDocumentText()
{
    if (insideOpenTag_) {
        appendByte('>');
        insideOpenTag_ = false;
    }
}

void VXXMLBuffer::pushString(const QString& text)
{
    pushUnishortBufferLength(reinterpret_cast<const char16_t*>(text.constData()), uint64_t(text.size()));
}

void VXXMLBuffer::pushStringRange(const QString& text, pf::Range range)
{
    const uint64_t size = uint64_t(text.size());
    const uint64_t location = std::min(range.location, size);
    const uint64_t length = std::min(range.length, size - location);
    pushUnishortBufferLength(reinterpret_cast<const char16_t*>(text.constData()) + location, length);
}

void VXXMLBuffer::pushUnishortBufferLength(const char16_t* units, uint64_t length)
{
    if (length == 0)
        return;   // no text: an element with nothing else stays an empty-element tag
    ensureDocumentText();
    uint64_t i = 0;
    while (i < length) {
        // Room for a whole chunk; a pair that straddles the chunk's end is
        // finished inside it (the spare bytes cover it).
        const uint64_t chunkEnd = std::min(length, i + kTextChunk);
        char* const start = room((chunkEnd - i) * kMaxBytesPerUnit + 4);
        char* out = start;
        while (i < chunkEnd) {
            uint64_t unitsEnd = chunkEnd;
#ifdef __SSE2__
            // Eight units that need no escaping and are ASCII or two-byte
            // letters (Hebrew, Arabic, Greek, Cyrillic, accented Latin) go
            // together: most of a document's text. Eight that do not go
            // one by one before the next eight are tried.
            if (i + 8 <= chunkEnd) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
                if (const int wide = plainTextUnits(v); wide >= 0) {
                    out = wide == 0 ? putAsciiUnits(out, v) : putTwoByteUnits(out, v, wide);
                    i += 8;
                    continue;
                }
                unitsEnd = i + 8;
            }
#endif
            while (i < unitsEnd) {
                const char16_t u = units[i++];
                if (u < 0x80) {
                    const char* escape = kEscapes.text[u];
                    if (!escape) {
                        *out++ = char(u);
                    } else {
                        const size_t n = std::strlen(escape);
                        std::memcpy(out, escape, n);
                        out += n;
                    }
                } else if (u < 0x800) {
                    *out++ = char(0xC0 | (u >> 6));
                    *out++ = char(0x80 | (u & 0x3F));
                } else if (u >= 0xD800 && u <= 0xDBFF && i < length && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
                    const uint32_t scalar = 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(units[i++]) - 0xDC00);
                    *out++ = char(0xF0 | (scalar >> 18));
                    *out++ = char(0x80 | ((scalar >> 12) & 0x3F));
                    *out++ = char(0x80 | ((scalar >> 6) & 0x3F));
                    *out++ = char(0x80 | (scalar & 0x3F));
                } else {
                    // Also an unpaired surrogate, in the three-byte form of its own
                    // value: the reader shows it as a marker instead of losing it.
                    *out++ = char(0xE0 | (u >> 12));
                    *out++ = char(0x80 | ((u >> 6) & 0x3F));
                    *out++ = char(0x80 | (u & 0x3F));
                }
            }
        }
        logicalSize_ += uint64_t(out - start);
    }
}

void VXXMLBuffer::pushFloat(double value)
{
    ensureDocumentText();
    const char* text = floatToString(value);
    append(text, std::strlen(text));
}

void VXXMLBuffer::pushInteger(int64_t value)
{
    ensureDocumentText();
    const char* text = integerToString(value);
    append(text, std::strlen(text));
}

void VXXMLBuffer::pushHexByte(uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    ensureDocumentText();
    const char text[2] = {digits[byte >> 4], digits[byte & 0xF]};
    append(text, 2);
}

void VXXMLBuffer::pushCString(const char* bytes)
{
    append(bytes, std::strlen(bytes));
}

void VXXMLBuffer::pushHexEndcodedUnishortEntity(char16_t unit)
{
    char text[12];
    const int n = std::snprintf(text, sizeof text, "&#x%04X;", unsigned(unit));
    append(text, uint64_t(n));
}

void VXXMLBuffer::appendXMLBuffer(const VXXMLBuffer* other)
{
    ensureDocumentText();
    if (other)
        append(other->storage_.constData(), other->logicalSize_);
}

void VXXMLBuffer::prependXMLBuffer(const VXXMLBuffer* other)
{
    const uint64_t head = other ? other->logicalSize_ : 0;
    const uint64_t added = head + (other && other->insideOpenTag_ ? 1 : 0);
    if (added > 0) {
        // Only the room the head needs: doubling a document-sized buffer
        // for a few hundred bytes would be wasted.
        if (logicalSize_ + added > capacity_) {
            storage_.resize(qsizetype(logicalSize_ + added + kGrowthStep));
            bytes_ = storage_.data();
            capacity_ = uint64_t(storage_.size());
        }
        std::memmove(bytes_ + added, bytes_, logicalSize_);
        std::memcpy(bytes_, other->storage_.constData(), head);
        if (added > head)
            bytes_[head] = '>';
        logicalSize_ += added;
    }
    insideOpenTag_ = false;
}

void VXXMLBuffer::pushElementBufferItems(const std::vector<pf::Ref<VXXMLCaptureItem>>& items)
{
    for (const auto& item : items) {
        if (!item)
            continue;
        switch (item->type()) {
        case VXXMLCaptureItem::StartElement:
            openElement(item->elementName().toUtf8().constData());
            if (pf::Dictionary* attributes = item->attributes())
                for (const auto& entry : *attributes)
                    addStringAttributeValue(pf::stringValue(entry.key).toUtf8().constData(),
                                            pf::stringValue(entry.value).toUtf8().constData());
            break;
        case VXXMLCaptureItem::EndElement:
            closeElement(item->elementName().toUtf8().constData());
            break;
        case VXXMLCaptureItem::Characters:
            pushString(item->characters());
            break;
        default:
            break;
        }
    }
}

const char* VXXMLBuffer::asCString()
{
    *room(1) = '\0';
    return bytes_;
}

const char* VXXMLBuffer::integerToString(int64_t value)
{
    const std::to_chars_result end = std::to_chars(conversionBuffer_, conversionBuffer_ + sizeof conversionBuffer_ - 1, value);
    *end.ptr = '\0';
    return conversionBuffer_;
}

const char* VXXMLBuffer::floatToString(double value)
{
    // "%0.17g" needs at most 24 bytes ("-1.2345678901234567e-308"). The
    // conversion of charconv writes the same digits as printf in the C
    // locale, without switching the locale for every number; infinities
    // and NaN keep printf's spelling.
    if (std::isfinite(value)) {
        const std::to_chars_result end = std::to_chars(conversionBuffer_, conversionBuffer_ + sizeof conversionBuffer_ - 1,
                                                       value, std::chars_format::general, 17);
        *end.ptr = '\0';
        return conversionBuffer_;
    }
    pf::CNumericLocaleScope cNumbers;
    std::snprintf(conversionBuffer_, sizeof conversionBuffer_, "%0.17g", value);
    return conversionBuffer_;
}

void VXXMLBuffer::releaseUnusedRoom()
{
    storage_.resize(qsizetype(logicalSize_));
    storage_.squeeze();
    bytes_ = storage_.data();
    capacity_ = uint64_t(storage_.size());
}

QByteArray VXXMLBuffer::detacheData()
{
    QByteArray data = std::move(storage_);
    data.resize(qsizetype(logicalSize_));
    storage_ = QByteArray();
    bytes_ = nullptr;
    capacity_ = 0;
    logicalSize_ = 0;
    insideOpenTag_ = false;
    return data;
}

QByteArray VXXMLBuffer::makeDataYesCopy() const
{
    return QByteArray(storage_.constData(), qsizetype(logicalSize_));
}

bool VXXMLBuffer::writeToFile(const QString& path) const
{
    return pf::WholeFileWriter::writeWhole(path, QByteArray::fromRawData(storage_.constData(), qsizetype(logicalSize_)),
                                           nullptr);
}

QString VXXMLBuffer::description() const
{
    return QString::fromUtf8(storage_.constData(), qsizetype(logicalSize_));
}

VXXMLCaptureItem::VXXMLCaptureItem(int32_t type, const QString& characters, const QString& elementName,
                                   const pf::Dictionary* attributes)
    : type_(type), characters_(characters), elementName_(elementName),
      attributes_(attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr)
{
}

pf::Ref<VXXMLCaptureItem> VXXMLCaptureItem::startElementItemAttributes(const QString& name, const pf::Dictionary* attributes)
{
    return pf::make<VXXMLCaptureItem>(StartElement, QString(), name, attributes);
}

pf::Ref<VXXMLCaptureItem> VXXMLCaptureItem::endElementItem(const QString& name)
{
    return pf::make<VXXMLCaptureItem>(EndElement, QString(), name, nullptr);
}

pf::Ref<VXXMLCaptureItem> VXXMLCaptureItem::charactersItem(const QString& characters)
{
    return pf::make<VXXMLCaptureItem>(Characters, characters, QString(), nullptr);
}
