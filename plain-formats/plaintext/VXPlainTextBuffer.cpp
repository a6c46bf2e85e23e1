/*
 * Collects UTF-16 units together with a right-to-left flag for each, and encodes the result as
 * bytes in a chosen character set. The breaks and strings added go through addUnicodeIsRTL, which
 * keeps the two vectors equally long. The flags matter to the old Macintosh Hebrew and Arabic sets
 * alone, where macRightToLeftData uses them to resolve levels. Encoding leaves the buffer
 * unchanged, so one buffer can be encoded several times.
 */
#include "plain-formats/plaintext/VXPlainTextBuffer.h"

#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXUDB.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <QtEndian>

namespace {

constexpr size_t kPlainTextGrowthStep = 4096;

} // namespace

VXPlainTextBuffer::VXPlainTextBuffer()
{
    units_.reserve(kPlainTextGrowthStep);
    directions_.reserve(kPlainTextGrowthStep);
}

void VXPlainTextBuffer::addUnicodeIsRTL(char16_t unit, bool isRTL)
{
    // Room grows by a fixed 4096 units, so a full buffer of 4096 goes to at least 8192. Both
    // vectors are filled in step, so the test on one serves for the other.
    if (units_.size() == units_.capacity()) {
        units_.reserve(units_.capacity() + kPlainTextGrowthStep);
        directions_.reserve(directions_.capacity() + kPlainTextGrowthStep);
    }
    units_.push_back(unit);
    directions_.push_back(isRTL ? 1 : 0);
}

void VXPlainTextBuffer::addParagraphBreakOfTypeIsRTL(int32_t type, bool isRTL)
{
    switch (type) {
    case VXPlainTextBreakLineSeparator: addUnicodeIsRTL(0x2028, isRTL); break;
    case VXPlainTextBreakCR: addUnicodeIsRTL(0x000D, isRTL); break;
    case VXPlainTextBreakLF: addUnicodeIsRTL(0x000A, isRTL); break;
    case VXPlainTextBreakCRLF:
        addUnicodeIsRTL(0x000D, isRTL);
        addUnicodeIsRTL(0x000A, isRTL);
        break;
    default: break;
    }
}

void VXPlainTextBuffer::addStringIsRTL(const QString& text, bool isRTL)
{
    for (QChar unit : text)
        addUnicodeIsRTL(unit.unicode(), isRTL);
}

QString VXPlainTextBuffer::getString() const
{
    return QString(reinterpret_cast<const QChar*>(units_.data()), qsizetype(units_.size()));
}

QByteArray VXPlainTextBuffer::macRightToLeftData(int32_t encoding, int32_t behaviour) const
{
    // Levels are resolved paragraph by paragraph; a paragraph runs up to and
    // including its break, and is right-to-left when its first unit was
    // written in right-to-left text.
    const size_t count = units_.size();
    std::vector<uint16_t> levels(count, 0);
    std::vector<int32_t> classes(count);
    size_t start = 0;
    while (start < count) {
        size_t end = start;
        // Finds the paragraph's end, then takes in the break itself. With a break at index 2, the
        // first paragraph is units 0 to 2 and the next starts at 3; a last paragraph without a
        // break ends at count.
        while (end < count && !VXUDBCharacterIsParagraphBreak(units_[end]))
            ++end;
        if (end < count)
            ++end;
        for (size_t i = start; i < end; ++i)
            classes[i] = VXUDBGetCharacaterDirection(units_[i]);
        // Classes and levels are passed from the paragraph's start on, so each call sees one
        // paragraph and cannot carry levels over into the next.
        VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(directions_[start] ? 1 : 0, classes.data() + start,
                                                                       levels.data() + start, end - start);
        start = end;
    }
    const auto convert = encoding == 4 ? &VXConvertFromUnicodeToMacHebrew : &VXConvertFromUnicodeToMacArabic;
    // The first call has no output buffer and just gives the size; the second fills exactly that
    // many bytes. Both calls need the same arguments, or the size no longer fits. The other
    // converters below are used in the same way.
    const size_t needed = convert(behaviour, units_.data(), levels.data(), count, nullptr, 0);
    QByteArray bytes(qsizetype(needed), '\0');
    convert(behaviour, units_.data(), levels.data(), count, reinterpret_cast<uint8_t*>(bytes.data()), needed);
    return bytes;
}

QByteArray VXPlainTextBuffer::getDataForEncodingNoMappingBehaviour(int32_t encoding, int32_t behaviour) const
{
    const size_t count = units_.size();
    if (encoding == VXEncodingUTF16) {
        QByteArray bytes;
        // Two bytes per unit plus two for the byte-order mark: three units take 8 bytes.
        bytes.reserve(qsizetype(2 * count + 2));
        const auto put = [&](char16_t unit) {
            char pair[2];
            qToUnaligned(unit, pair);   // the machine's byte order
            bytes.append(pair, 2);
        };
        put(0xFEFF);
        for (char16_t unit : units_)
            put(unit);
        return bytes;
    }
    if (encoding == VXEncodingUTF8) {
        const size_t needed = VXConvertFromUnicodeToUTF8(units_.data(), count, nullptr, 0);
        QByteArray bytes(qsizetype(needed), '\0');
        VXConvertFromUnicodeToUTF8(units_.data(), count, reinterpret_cast<uint8_t*>(bytes.data()), needed);
        return bytes;
    }
    if (encoding == VXEncodingMacHebrew || encoding == VXEncodingMacArabic)
        return macRightToLeftData(encoding, behaviour);
    // The multi-byte sets take no replacement behaviour, so the caller's choice has no effect for
    // them.
    if (encoding >= 33 && encoding <= 46) {
        const size_t needed = VXConvertFromUnicodeToMultibyte(uint32_t(encoding), units_.data(), count, nullptr, 0);
        QByteArray bytes(qsizetype(needed), '\0');
        VXConvertFromUnicodeToMultibyte(uint32_t(encoding), units_.data(), count, reinterpret_cast<uint8_t*>(bytes.data()),
                                        needed);
        return bytes;
    }
    // The 8-bit tables, with the replacement the behaviour asks for; the
    // Windows code pages end lines with CR LF.
    const size_t needed = VXConvertFromUnicodeTo8Bit(uint32_t(encoding), behaviour, units_.data(), count, nullptr, 0);
    QByteArray bytes(qsizetype(needed), '\0');
    VXConvertFromUnicodeTo8Bit(uint32_t(encoding), behaviour, units_.data(), count, reinterpret_cast<uint8_t*>(bytes.data()),
                               needed);
    return bytes;
}
