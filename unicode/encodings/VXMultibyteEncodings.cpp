// The East Asian multi-byte encodings go through the system's converter
// (iconv). It has no Macintosh variants of them; those use the encoding they
// extend (Shift JIS, Big Five, GB 2312, EUC-KR).

#include "unicode/encodings/VXTextEncodings.h"

#include "unicode/encodings/VXConversionSink.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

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

bool isHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

// Converter output arrives in a scratch buffer, so the converter never sees how
// much room the caller has left: some converters refuse a character, even one
// they would replace, when the room is short of their longest sequence, which
// made a buffer of exactly the counted size lose the last character.
using Scratch = char[64];

// Puts converted bytes into the sink as one piece.
void putBytes(VXConversionSink<uint8_t>& sink, const char* bytes, size_t length)
{
    sink.put(reinterpret_cast<const uint8_t*>(bytes), length);
}

// Puts converted UTF-16 into the sink one character (unit or pair) at a time.
void putUnits(VXConversionSink<char16_t>& sink, const char* bytes, size_t length)
{
    const size_t count = length / sizeof(char16_t);
    char16_t units[sizeof(Scratch) / sizeof(char16_t)];
    std::memcpy(units, bytes, count * sizeof(char16_t));
    for (size_t i = 0; i < count;) {
        size_t n = isHighSurrogate(units[i]) && i + 1 < count && isLowSurrogate(units[i + 1]) ? 2 : 1;
        sink.put(units + i, n);
        i += n;
    }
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

    // Converts a stretch of input, handing the output to `put` scratch buffer
    // by scratch buffer. Input the target lacks, or that is ill-formed,
    // becomes `replacement` (skipping `skip` input bytes); a sequence cut
    // short at the end of the stretch is left out.
    template <class Sink, class Put>
    void convert(const char* in, size_t inLength, const typename Sink::Unit& replacement, size_t skip, Sink& sink,
                 Put put)
    {
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inLength;
        while (!sink.full()) {
            Scratch scratch;
            char* target = scratch;
            size_t targetRoom = sizeof scratch;
            size_t result = iconv(cd_, &inPtr, &inLeft, &target, &targetRoom);
            put(sink, scratch, size_t(target - scratch));
            if (result != size_t(-1) || (errno != E2BIG && (errno != EILSEQ || inLeft < skip)))
                return;
            if (errno == EILSEQ) {
                sink.put(replacement);
                inPtr += skip;
                inLeft -= skip;
            }
        }
    }

    // Writes what closes the output (a stateful encoding's shift back).
    template <class Sink, class Put> void finish(Sink& sink, Put put)
    {
        Scratch scratch;
        char* target = scratch;
        size_t targetRoom = sizeof scratch;
        iconv(cd_, nullptr, nullptr, &target, &targetRoom);
        put(sink, scratch, size_t(target - scratch));
    }

private:
    iconv_t cd_;
};

}   // namespace

// Text goes to the converter one character at a time, so each character's
// bytes (with any shift sequence before them) are one piece of output.
size_t VXConvertFromUnicodeToMultibyte(uint32_t encoding, const char16_t* text, size_t count, uint8_t* bytes,
                                       size_t capacity)
{
    Converter converter(iconvName(encoding), utf16Name());
    if (!converter.valid())
        return 0;
    VXConversionSink<uint8_t> sink(bytes, capacity);
    for (size_t i = 0; i < count && !sink.full();) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 == count)
            break;   // a character cut short at the end is left out
        const bool pair = isHighSurrogate(unit) && isLowSurrogate(text[i + 1]);
        const size_t units = pair ? 2 : 1;
        if (!pair && (isHighSurrogate(unit) || isLowSurrogate(unit)))
            sink.put(uint8_t('?'));   // an unpaired surrogate
        else
            converter.convert(reinterpret_cast<const char*>(text + i), units * 2, uint8_t('?'), units * 2, sink,
                              putBytes);
        i += units;
    }
    converter.finish(sink, putBytes);
    return sink.result();
}

size_t VXConvertFromMultibyteToUnicode(uint32_t encoding, const uint8_t* bytes, size_t length, char16_t* text,
                                       size_t capacity)
{
    Converter converter(utf16Name(), iconvName(encoding));
    if (!converter.valid())
        return 0;
    VXConversionSink<char16_t> sink(text, capacity);
    converter.convert(reinterpret_cast<const char*>(bytes), length, u'\uFFFD', 1, sink, putUnits);
    converter.finish(sink, putUnits);
    return sink.result();
}

QByteArray NSStringEncodingFromVXEncodingValue(uint32_t encoding)
{
    if (encoding >= VXEncodingMacJapanese && encoding <= VXEncodingEUCKR)
        return iconvName(encoding);
    return "MACINTOSH";
}
