#include "foundation/codec/VXUnicodeConversion.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<char16_t> decodeLeniently(const std::string& bytes, uint64_t* count = nullptr)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint64_t n = VXConvertFromUTF8ToUnicode(p, bytes.size(), nullptr, 0);
    std::vector<char16_t> units(n);
    VXConvertFromUTF8ToUnicode(p, bytes.size(), units.data(), units.size());
    if (count)
        *count = n;
    return units;
}

} // namespace

TEST(CodecUnicode, LenientDecoderStopsAtTheFirstFaultAndCountsEverything)
{
    struct Case {
        std::string bytes;
        std::vector<char16_t> units;
    } cases[] = {
        {"A\xF0\x9F\x98\x80", {u'A', 0xD83D, 0xDE00}},
        {"AB\xE2\x82", {u'A', u'B'}},                 // cut inside a three-byte sequence
        {std::string("\xC0\x80", 2), {}},             // overlong
        {"x\xE0\x80\x80y", {u'x'}},                   // overlong three-byte form
        {"x\xF0\x80\x80\x80", {u'x'}},                // overlong four-byte form
        {"x\xF4\x90\x80\x80", {u'x'}},                // above U+10FFFF
        {"x\xF8\x88\x80\x80\x80", {u'x'}},            // five-byte form
        {"x\x80y", {u'x'}},                           // stray continuation byte
        {"x\xC3(y", {u'x'}},                          // bad continuation byte
        {"\xED\xA0\x80!", {0xD800, u'!'}},            // encoded surrogates are accepted
        {"\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF", {0xE9, 0x20AC, 0xDBFF, 0xDFFF}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeLeniently(c.bytes), c.units) << c.bytes;
}

TEST(CodecUnicode, LenientDecoderWritesOnlyWhatFits)
{
    const std::string bytes = "ab\xF0\x9F\x98\x80";
    char16_t units[3] = {0, 0, 0x7777};
    EXPECT_EQ(VXConvertFromUTF8ToUnicode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), units, 2), 4u);
    EXPECT_EQ(units[0], u'a');
    EXPECT_EQ(units[1], u'b');
    EXPECT_EQ(units[2], 0x7777);
}

TEST(CodecUnicode, StrictDecoderAgreesWithQtOnValidTextAndRefusesMalformedText)
{
    // Random scalars of every UTF-8 length, encoded by Qt, decode back.
    std::mt19937 rng(7);
    const std::pair<uint32_t, uint32_t> bands[] = {{0, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
    for (int round = 0; round < 200; ++round) {
        std::u32string scalars;
        for (int k = 0; k < 40; ++k) {
            const auto& band = bands[rng() % std::size(bands)];
            scalars.push_back(char32_t(band.first + rng() % (band.second - band.first + 1)));
        }
        const QString expected = QString::fromUcs4(scalars.data(), qsizetype(scalars.size()));
        const QByteArray utf8 = expected.toUtf8();
        QString decoded;
        ASSERT_TRUE(VXDecodeUTF8Strictly(utf8.constData(), size_t(utf8.size()), decoded));
        EXPECT_EQ(decoded, expected);
    }
    const std::string malformed[] = {
        std::string("\xC0\x80", 2), "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80", "abc\xBF", "\xE2\x82", "\xC3", "\xF0\x9F\x98", "\xC3\x28",
        "\xFE", "\xFF", "valid then bad \xE2\x28\xA1",
    };
    for (const auto& bytes : malformed) {
        QString out;
        EXPECT_FALSE(VXDecodeUTF8Strictly(bytes.data(), bytes.size(), out)) << bytes;
    }
    QString withNul;
    ASSERT_TRUE(VXDecodeUTF8Strictly("a\0b", 3, withNul));
    EXPECT_EQ(withNul.size(), 3);
}

TEST(CodecUnicode, ScalarsBecomeOneUnitOrASurrogatePair)
{
    char16_t units[2];
    EXPECT_TRUE(VXConvertUnicodeScalarToSurrogatePair(0x1F600, units));
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_TRUE(VXConvertUnicodeScalarToSurrogatePair(0x10FFFF, units));
    EXPECT_EQ(units[0], 0xDBFF);
    EXPECT_EQ(units[1], 0xDFFF);
    EXPECT_FALSE(VXConvertUnicodeScalarToSurrogatePair(0xFFFF, units));
    EXPECT_EQ(units[0], 0xFFFF);
    EXPECT_FALSE(VXConvertUnicodeScalarToSurrogatePair(0x110000, units));
    EXPECT_EQ(units[0], 0xFFFD);
}

TEST(CodecUnicode, HexadecimalHelpers)
{
    EXPECT_EQ(byteToHex(0x0A), "0A");
    EXPECT_EQ(byteToHex(0xFF), "FF");
    struct { char16_t c; int value; } digits[] = {{u'0', 0}, {u'9', 9}, {u'a', 10}, {u'f', 15}, {u'A', 10}, {u'F', 15}, {u'G', 16}};
    for (auto d : digits)
        EXPECT_EQ(hexToInt(d.c), d.value) << char(d.c);
    EXPECT_EQ(hex_char_to_nibble_value('7'), 7);
    EXPECT_EQ(hex_char_to_nibble_value('c'), 12);
    EXPECT_EQ(hex_char_to_nibble_value('C'), 12);
    EXPECT_EQ(hexStringToUnilong("1F600"), 0x1F600u);
    EXPECT_EQ(hexStringToUnilong("d800"), 0xD800u);
    EXPECT_EQ(hexStringToUnilong("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(hexStringToUnilong("123456789"), 0u);
    EXPECT_EQ(hexStringToUnilong(""), 0u);
    EXPECT_EQ(unilongToHexString(0xD800), "D800");
    EXPECT_EQ(unilongToHexString(0x41), "0041");
    EXPECT_EQ(unilongToHexString(0x1F600), "0001F600");
}
