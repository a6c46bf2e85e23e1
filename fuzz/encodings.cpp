// Converts arbitrary text and bytes with every encoding, both ways. Each
// conversion runs three times: counting, into a buffer of exactly the counted
// size (which must take all of it, byte for byte what counting promised), and
// into a smaller buffer (which must get a prefix of the full output and
// nothing past its end). Buffers are separate heap blocks, so AddressSanitizer
// sees a write past the end.
//
// Input: one byte choosing the encoding (the values past the last fall back
// to Mac OS Roman), one byte choosing the replacement kind and how much
// smaller the short buffer is, then the payload, read as UTF-16 units for
// writing and as bytes for reading.

#include "unicode/encodings/VXTextEncodings.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// `convert(buffer, capacity)` answers the units written, or needed when the
// buffer is null. `answersNeeded`: the converter answers every unit the input
// takes even when its buffer held fewer (UTF-8), so what it wrote into a
// short buffer is unknown.
template <class Unit>
void checkCounts(const std::function<size_t(Unit*, size_t)>& convert, size_t shortBy, bool answersNeeded)
{
    const size_t needed = convert(nullptr, 0);
    std::unique_ptr<Unit[]> full(new Unit[needed + 1]);   // never empty; only `needed` units are offered
    require(convert(full.get(), needed) == needed);

    if (needed == 0)
        return;
    const size_t capacity = needed > shortBy ? needed - shortBy : 0;
    std::unique_ptr<Unit[]> part(new Unit[capacity + 1]);
    const size_t written = convert(capacity ? part.get() : full.get() + needed, capacity);
    if (answersNeeded) {
        require(written == needed);
        return;
    }
    require(written <= capacity);
    require(written == 0 || std::memcmp(part.get(), full.get(), written * sizeof(Unit)) == 0);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t encoding = data[0] % (VXEncodingDOSChineseTraditional2 + 2);
    const int32_t replacementKind = data[1] % 6;
    const size_t shortBy = 1 + data[1] / 6 % 8;
    const uint8_t* payload = data + 2;
    const size_t length = size - 2;

    const size_t count = length / 2;
    std::unique_ptr<char16_t[]> text(new char16_t[count + 1]);
    std::unique_ptr<uint16_t[]> levels(new uint16_t[count + 1]);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&text[i], payload + 2 * i, 2);
        levels[i] = text[i] & 1;
    }
    const bool utf8 = encoding == VXEncodingUTF8;

    checkCounts<uint8_t>(
        [&](uint8_t* bytes, size_t capacity) {
            return VXConvertFromUnicodeTo8Bit(encoding, replacementKind, text.get(), count, bytes, capacity);
        },
        shortBy, utf8);
    if (encoding == VXEncodingMacHebrew || encoding == VXEncodingMacArabic) {
        auto rightToLeft = encoding == VXEncodingMacHebrew ? VXConvertFromUnicodeToMacHebrew
                                                           : VXConvertFromUnicodeToMacArabic;
        checkCounts<uint8_t>(
            [&](uint8_t* bytes, size_t capacity) {
                return rightToLeft(replacementKind, text.get(), levels.get(), count, bytes, capacity);
            },
            shortBy, false);
    }

    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length + 1]);
    std::memcpy(bytes.get(), payload, length);
    checkCounts<char16_t>(
        [&](char16_t* out, size_t capacity) {
            return VXConvertFrom8BitToUnicode(encoding, bytes.get(), length, out, capacity);
        },
        shortBy, utf8);
    return 0;
}
