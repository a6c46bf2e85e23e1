#include "foundation/codec/VXUnicodeConversion.h"

#include <cstdio>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Following bytes announced by a lead byte, from the standard UTF-8 table.
int trailingBytesForLead(uint8_t b)
{
    if (b < 0xC0) return 0;
    if (b < 0xE0) return 1;
    if (b < 0xF0) return 2;
    if (b < 0xF8) return 3;
    if (b < 0xFC) return 4;
    return 5;
}

constexpr uint32_t kOffsetsFromUTF8[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};

// Whether the sequence at p (lead byte and `trail` following bytes, all
// present) is one the lenient decoder accepts.
bool isLenientSequence(const uint8_t* p, int trail)
{
    uint8_t lead = p[0];
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4)
        return false;
    for (int i = 1; i <= trail; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return false;
    if (trail >= 1) {
        if (lead == 0xE0 && p[1] < 0xA0) return false;
        if (lead == 0xF0 && p[1] < 0x90) return false;
        if (lead == 0xF4 && p[1] > 0x8F) return false;
    }
    return true;
}

} // namespace

int VXDecodeUTF8SequenceLeniently(const uint8_t* bytes, uint64_t count, unilong* scalar)
{
    if (count == 0)
        return 0;
    const int trail = trailingBytesForLead(bytes[0]);
    if (trail > 3 || count <= uint64_t(trail))
        return 0;   // more than four bytes, or the sequence runs past the end
    if (!isLenientSequence(bytes, trail))
        return 0;
    uint32_t value = 0;
    for (int k = 0; k <= trail; ++k) {
        if (k)
            value <<= 6;
        value += bytes[k];
    }
    *scalar = value - kOffsetsFromUTF8[trail];
    return trail + 1;
}

uint64_t VXConvertFromUTF8ToUnicode(const uint8_t* bytes, uint64_t count, char16_t* out, uint64_t capacity)
{
    uint64_t produced = 0;
    auto putUnit = [&](char16_t unit) {
        if (produced < capacity)
            out[produced] = unit;
        ++produced;
    };
    uint64_t i = 0;
    while (i < count) {
        unilong scalar = 0;
        const int used = VXDecodeUTF8SequenceLeniently(bytes + i, count - i, &scalar);
        if (used == 0)
            break;
        i += uint64_t(used);
        char16_t units[2];
        if (VXConvertUnicodeScalarToSurrogatePair(scalar, units)) {
            putUnit(units[0]);
            putUnit(units[1]);
        } else {
            putUnit(units[0]);
        }
    }
    return produced;
}

bool VXConvertUnicodeScalarToSurrogatePair(unilong scalar, char16_t out[2])
{
    if (scalar >= 0x10000 && scalar <= 0x10FFFF) {
        out[0] = char16_t(0xD7C0 + (scalar >> 10));
        out[1] = char16_t(0xDC00 + (scalar & 0x3FF));
        return true;
    }
    out[0] = scalar > 0x10FFFF ? char16_t(0xFFFD) : char16_t(scalar);
    return false;
}

QString byteToHex(uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    const char16_t text[2] = {char16_t(digits[byte >> 4]), char16_t(digits[byte & 0xF])};
    return QString(reinterpret_cast<const QChar*>(text), 2);
}

int hexToInt(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return int(c) - 55;
}

int hex_char_to_nibble_value(int c)
{
    if (c > 96)
        return c - 87;
    if (c <= 64)
        return c - 48;
    return c - 55;
}

unilong hexStringToUnilong(const QString& s)
{
    const qsizetype n = s.size();
    if (n == 0 || n > 8)
        return 0;
    unilong value = 0;
    int shift = 0;
    for (qsizetype i = n - 1; i >= 0; --i, shift += 4)
        value |= unilong(hexToInt(s.at(i).unicode()) & 0xF) << shift;
    return value;
}

QString unilongToHexString(unilong scalar)
{
    char text[12];
    int n = std::snprintf(text, sizeof text, scalar < 0x10000 ? "%04X" : "%08X", unsigned(scalar));
    return QString::fromLatin1(text, n);
}

namespace {

// Decodes into `dst`, which has room for `count` units (the most the bytes can
// give); answers the end of the units written, or none.
char16_t* decodeUTF8StrictlyInto(const char* bytes, size_t count, char16_t* dst)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* const end = p + count;
    while (p < end) {
        if (*p < 0x80) {
            // Most text of the system's files is ASCII: widen sixteen or
            // eight bytes at a time, then byte by byte up to the next
            // non-ASCII byte.
#ifdef __SSE2__
            while (end - p >= 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                if (_mm_movemask_epi8(chunk))
                    break;
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(chunk, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(chunk, zero));
                dst += 16;
                p += 16;
            }
#endif
            while (end - p >= 8) {
                uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                for (int k = 0; k < 8; ++k)
                    dst[k] = p[k];
                dst += 8;
                p += 8;
            }
            while (p < end && *p < 0x80)
                *dst++ = *p++;
            continue;
        }
        // A run of multi-byte sequences (a word of a non-Latin script).
        do {
            const uint8_t b = *p;
            if (b < 0xC2 || b > 0xF4)
                return nullptr;
            if (b < 0xE0) {
                if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                    return nullptr;
                *dst++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            } else if (b < 0xF0) {
                if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                    return nullptr;
                if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F))
                    return nullptr;   // overlong, or a surrogate
                *dst++ = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                p += 3;
            } else {
                if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
                    return nullptr;
                if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F))
                    return nullptr;   // overlong, or above U+10FFFF
                const uint32_t scalar = (uint32_t(b & 0x07) << 18) | (uint32_t(p[1] & 0x3F) << 12)
                                      | (uint32_t(p[2] & 0x3F) << 6) | uint32_t(p[3] & 0x3F);
                dst[0] = char16_t(0xD7C0 + (scalar >> 10));
                dst[1] = char16_t(0xDC00 + (scalar & 0x3FF));
                dst += 2;
                p += 4;
            }
        } while (p < end && *p >= 0x80);
    }
    return dst;
}

} // namespace

bool VXDecodeUTF8Strictly(const char* bytes, size_t count, QString& out)
{
    // One allocation of the largest size the text can have (one unit per byte).
    out = QString(qsizetype(count), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* const end = decodeUTF8StrictlyInto(bytes, count, begin);
    if (!end)
        return false;
    if (end - begin != qsizetype(count))
        out.truncate(qsizetype(end - begin));
    return true;
}

bool VXAppendUTF8Strictly(const char* bytes, size_t count, QString& out)
{
    const qsizetype start = out.size();
    out.resize(start + qsizetype(count));   // in place when the storage is ours and has room
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* const end = decodeUTF8StrictlyInto(bytes, count, begin + start);
    if (!end)
        return false;
    if (end - begin != out.size())
        out.truncate(qsizetype(end - begin));
    return true;
}

bool VXDecodeUTF8StrictlyReusing(const char* bytes, size_t count, QString& out)
{
    if (!out.isDetached() || out.capacity() < qsizetype(count))
        out = QString(qsizetype(count), Qt::Uninitialized);   // someone kept a copy, or too small
    if (count == 0) {
        out.resize(0);   // empty, not null
        return true;
    }
    // The units go into the storage's room and the length is set once they
    // are known: most texts and values are short, and a resize costs about
    // as much as decoding one. The storage is ours alone (detached) and
    // holds `count` units and the terminator.
    QString::DataPointer& storage = out.data_ptr();
    char16_t* const begin = storage.data();
    char16_t* const end = decodeUTF8StrictlyInto(bytes, count, begin);
    if (!end)
        return false;
    storage.size = qsizetype(end - begin);
    *end = u'\0';
    return true;
}
