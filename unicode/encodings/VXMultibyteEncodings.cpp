// The East Asian multi-byte encodings go through the system's converter
// (iconv). It has no Macintosh variants of them; those use the encoding they
// extend (Shift JIS, Big Five, GB 2312, EUC-KR).

#include "VXTextEncodings.h"

#include <iconv.h>

#include <bit>
#include <cerrno>

namespace {

const char* iconvName(uint32_t encoding)
{
    switch (encoding) {
    case VXEncodingMacJapanese: return "SHIFT_JIS";
    case VXEncodingDOSJapanese: return "CP932";
    case VXEncodingShiftJIS: return "SHIFT_JIS";
    case VXEncodingEUCJP: return "EUC-JP";
    case VXEncodingMacChineseTraditional: return "BIG5";
    case VXEncodingDOSChineseTraditional: return "CP950";
    case VXEncodingMacChineseSimplified: return "EUC-CN";
    case VXEncodingDOSChineseSimplified: return "CP936";
    case VXEncodingGB18030: return "GB18030";
    case VXEncodingMacKorean: return "EUC-KR";
    case VXEncodingDOSKorean: return "CP949";
    case VXEncodingISO2022KR: return "ISO-2022-KR";
    case VXEncodingEUCKR: return "EUC-KR";
    case VXEncodingDOSChineseTraditional2: return "CP950";
    default: return nullptr;
    }
}

const char* utf16Name()
{
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(to && from ? iconv_open(to, from) : iconv_t(-1)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != iconv_t(-1); }

    // Converts all the input. Without an output buffer it converts in 64-byte
    // pieces only to count. Input the target lacks, or that is ill-formed, is
    // replaced by `replacement` (skipping `skip` input bytes); input cut short
    // at the end is left out.
    size_t run(const char* in, size_t inLength, char* out, size_t capacity, const char* replacement,
               size_t replacementLength, size_t skip)
    {
        char scratch[64];
        char* cursor = out;
        size_t room = capacity;
        size_t produced = 0;
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inLength;
        bool flushing = false;
        for (;;) {
            char* target = out ? cursor : scratch;
            size_t targetRoom = out ? room : sizeof scratch;
            char* start = target;
            size_t result = flushing ? iconv(cd_, nullptr, nullptr, &target, &targetRoom)
                                     : iconv(cd_, &inPtr, &inLeft, &target, &targetRoom);
            produced += size_t(target - start);
            if (out) {
                cursor = target;
                room = targetRoom;
            }
            if (result != size_t(-1)) {
                if (flushing)
                    break;
                flushing = true;   // then write any closing shift sequence
                continue;
            }
            if (errno == E2BIG) {
                if (out)
                    break;   // the caller's buffer is full
                continue;    // counting: the next piece
            }
            if (errno == EILSEQ && inLeft >= skip && !flushing) {
                if (out) {
                    if (replacementLength > room)
                        break;
                    for (size_t k = 0; k < replacementLength; ++k)
                        *cursor++ = replacement[k];
                    room -= replacementLength;
                }
                produced += replacementLength;
                inPtr += skip;
                inLeft -= skip;
                continue;
            }
            if (flushing)
                break;
            flushing = true;   // a sequence cut short at the end is left out
        }
        return produced;
    }

private:
    iconv_t cd_;
};

}   // namespace

size_t VXConvertFromUnicodeToMultibyte(uint32_t encoding, const char16_t* text, size_t count, uint8_t* bytes,
                                       size_t capacity)
{
    Converter converter(iconvName(encoding), utf16Name());
    if (!converter.valid())
        return 0;
    return converter.run(reinterpret_cast<const char*>(text), count * 2, reinterpret_cast<char*>(bytes), capacity,
                         "?", 1, 2);
}

size_t VXConvertFromMultibyteToUnicode(uint32_t encoding, const uint8_t* bytes, size_t length, char16_t* text,
                                       size_t capacity)
{
    Converter converter(utf16Name(), iconvName(encoding));
    if (!converter.valid())
        return 0;
    const char16_t replacement = u'\uFFFD';
    size_t producedBytes = converter.run(reinterpret_cast<const char*>(bytes), length, reinterpret_cast<char*>(text),
                                         capacity * 2, reinterpret_cast<const char*>(&replacement), 2, 1);
    return producedBytes / 2;
}

QByteArray NSStringEncodingFromVXEncodingValue(uint32_t encoding)
{
    if (encoding >= VXEncodingMacJapanese && encoding <= VXEncodingEUCKR)
        return iconvName(encoding);
    return "MACINTOSH";
}
