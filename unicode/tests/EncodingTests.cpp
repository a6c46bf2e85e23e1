// Text encodings: counting and capacity, replacements, UTF-8, right-to-left
// Macintosh text, the maps to code pages and character sets, and the
// multi-byte encodings against Perl's Encode and Python's codecs.

#include "unicode/tests/OracleProcess.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts in two passes, first counting with no buffer and then writing into a string of just
// that size. Each test that goes through here therefore also checks that both passes agree.
std::string toBytes(uint32_t encoding, const std::u16string& text, int32_t replacement = VXReplaceDrop)
{
    // The replacement has to be the same in both passes, since it changes the length: a dropped
    // character takes no byte, a question mark takes one.
    size_t needed = VXConvertFromUnicodeTo8Bit(encoding, replacement, text.data(), text.size(), nullptr, 0);
    std::string bytes(needed, '\0');
    size_t written = VXConvertFromUnicodeTo8Bit(encoding, replacement, text.data(), text.size(),
                                                reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(written, needed);
    return bytes;
}

// The way back, again counting first. The text is cut to what was really written, so a short
// second pass shows up as a shorter text and not as zeros at the end.
std::u16string toText(uint32_t encoding, const std::string& bytes)
{
    auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t needed = VXConvertFrom8BitToUnicode(encoding, data, bytes.size(), nullptr, 0);
    std::u16string text(needed, u'\0');
    text.resize(VXConvertFrom8BitToUnicode(encoding, data, bytes.size(), text.data(), text.size()));
    EXPECT_EQ(text.size(), needed);
    return text;
}

// Levels must hold one entry for each UTF-16 unit of the text: the converter gets a bare pointer
// and takes its length from the text. Unlike toBytes, this does not compare the counts of the two
// passes.
std::string rightToLeft(uint32_t encoding, const std::u16string& text, const std::vector<uint16_t>& levels,
                        int32_t replacement = VXReplaceDrop)
{
    // Anything but Mac Hebrew goes to the Arabic converter.
    auto convert = encoding == VXEncodingMacHebrew ? VXConvertFromUnicodeToMacHebrew : VXConvertFromUnicodeToMacArabic;
    size_t needed = convert(replacement, text.data(), levels.data(), text.size(), nullptr, 0);
    std::string bytes(needed, '\0');
    convert(replacement, text.data(), levels.data(), text.size(), reinterpret_cast<uint8_t*>(bytes.data()),
            bytes.size());
    return bytes;
}

}   // namespace

TEST(Encodings, SingleByteWriting)
{
    EXPECT_EQ(toBytes(VXEncodingWindowsLatin1, u"a\rb"), "a\r\nb");   // Windows line ends
    EXPECT_EQ(toBytes(VXEncodingMacRoman, u"a\rb"), "a\rb");
    EXPECT_EQ(toBytes(VXEncodingMacRoman, u"\u20AC"), "\xDB");
    EXPECT_EQ(toBytes(VXEncodingLatin1Bytes, u"\u20AC"), "\xDB");   // writes Mac OS Roman
    // An encoding number with no table of its own does not fail; it is written as Mac OS Roman,
    // where the euro is 0xDB.
    EXPECT_EQ(toBytes(987, u"\u20AC"), "\xDB");                     // unknown values too

    struct Replacement {
        uint32_t encoding;
        int32_t kind;
        std::string expected;
    };
    // The kinds 1 and 7, given as plain numbers, drop the character just as VXReplaceDrop does.
    // The literals are split after \xA5 and \x95 because b is a hex digit and would become part of
    // the escape.
    const Replacement replacements[] = {
        {VXEncodingISOLatin1, VXReplaceQuestionMark, "a?b"},
        {VXEncodingISOLatin1, VXReplaceBulletOrAsterisk, "a*b"},   // no bullet in ISO 8859-1
        {VXEncodingMacRoman, VXReplaceBulletOrAsterisk, "a\xA5" "b"},
        {VXEncodingWindowsLatin1, VXReplaceBulletOrAsterisk, "a\x95" "b"},
        {VXEncodingISOLatin1, VXReplaceSpace, "a b"},
        {VXEncodingISOLatin1, VXReplaceDrop, "ab"},
        {VXEncodingISOLatin1, 1, "ab"},
        {VXEncodingISOLatin1, 7, "ab"},
    };
    // Alef is missing from all the encodings in the table, so the middle character is the one
    // replaced.
    for (const Replacement& r : replacements)
        EXPECT_EQ(toBytes(r.encoding, u"a\u05D0b", r.kind), r.expected) << r.encoding << " kind " << r.kind;

    // An undefined byte is no character: U+FFFD itself is replaced, not
    // written as one of them.
    EXPECT_EQ(toBytes(VXEncodingWindowsLatin1, u"\uFFFD", VXReplaceQuestionMark), "?");
}

TEST(Encodings, OutputStopsAtCapacityWhileCounting)
{
    const std::u16string text = u"a\u00E9\r\u20AC";
    // a, é and the euro take one byte each, and the carriage return becomes CR LF: 1 + 1 + 2 + 1 =
    // 5.
    EXPECT_EQ(VXConvertFromUnicodeTo8Bit(VXEncodingWindowsLatin1, 0, text.data(), text.size(), nullptr, 0), 5u);

    uint8_t bytes[8] = {};
    // CR LF does not fit after two bytes: nothing more is written.
    EXPECT_EQ(VXConvertFromUnicodeTo8Bit(VXEncodingWindowsLatin1, 0, text.data(), text.size(), bytes, 3), 2u);
    // The euro would have fitted in the third byte, but output ends at the first character that
    // does not fit, so what is written is a true beginning of the text.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 2), "a\xE9");

    const uint8_t in[] = {'a', 'b', 'c'};
    char16_t out[2];
    // With a buffer the answer is the number of units written, here 2 of 3; without one it is the
    // number needed. A full buffer alone does not tell that input was left over.
    EXPECT_EQ(VXConvertFrom8BitToUnicode(VXEncodingMacRoman, in, 3, out, 2), 2u);
    EXPECT_EQ(VXConvertFrom8BitToUnicode(VXEncodingMacRoman, in, 3, nullptr, 0), 3u);
}

TEST(Encodings, EmptyInputMayComeWithoutABuffer)
{
    // An empty vector hands out no storage at all.
    const std::vector<uint8_t> noBytes;
    // data() of an empty vector may be null. Here the null is the input while the output has room
    // for four, so this is not a counting call and the answer must be 0.
    const std::vector<char16_t> noText;
    char16_t text[4];
    uint8_t bytes[4];
    for (uint32_t encoding : {0u, 1u, 20u, 21u, 35u}) {
        EXPECT_EQ(VXConvertFrom8BitToUnicode(encoding, noBytes.data(), 0, text, 4), 0u) << encoding;
        EXPECT_EQ(VXConvertFromUnicodeTo8Bit(encoding, VXReplaceQuestionMark, noText.data(), 0, bytes, 4), 0u)
            << encoding;
    }
}

TEST(Encodings, ReadingSpecialEncodings)
{
    // Reading takes each byte as the character with the same number, while writing this encoding
    // goes through Mac OS Roman, so the two directions are not inverses.
    EXPECT_EQ(toText(VXEncodingLatin1Bytes, "\xE9\x80"), u"\u00E9\u0080");
    EXPECT_EQ(toText(VXEncodingMacRoman, "\xDB"), u"\u20AC");
    // Byte 0x80 has no character in Symbol and reads as U+FFFD, so each byte still gives one unit.
    EXPECT_EQ(toText(VXEncodingSymbol, "a\x80\xF0"), u"\u03B1\uFFFD\uF8FF");
    EXPECT_EQ(toText(VXEncodingDingbats, "!%\xD6\xFF"), u"\u2701\u260E\u2194\uFFFD");

    // UTF-16 in the machine's order; counting answers units, not bytes.
    const char16_t units[] = u"\u05D0b";
    // Four bytes are the two units without the terminating zero.
    std::string bytes(reinterpret_cast<const char*>(units), 4);
    // The length given is 5, one more than the text has. The odd byte makes no unit, so 5 bytes
    // count as 2. It can still be read, since a std::string keeps a zero behind its last
    // character.
    EXPECT_EQ(VXConvertFrom8BitToUnicode(VXEncodingUTF16, reinterpret_cast<const uint8_t*>(bytes.data()), 5, nullptr,
                                         0),
              2u);
    EXPECT_EQ(toText(VXEncodingUTF16, bytes), u"\u05D0b");
}

TEST(Encodings, UTF8)
{
    EXPECT_EQ(toBytes(VXEncodingUTF8, u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A lone surrogate has no UTF-8 form: it is written as U+FFFD, which
    // takes the same three bytes.
    EXPECT_EQ(toBytes(VXEncodingUTF8, u"\xD800" "a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(toBytes(VXEncodingUTF8, u"a\xDC00"), "a\xEF\xBF\xBD");

    const std::u16string euro = u"a\u20AC";
    uint8_t bytes[3];
    // The count differs from VXConvertFromUnicodeTo8Bit for the code pages: it stays at the full 1
    // + 3 = 4 even when the buffer holds 3. A caller must compare it with the capacity before
    // using it as the length written.
    EXPECT_EQ(VXConvertFromUnicodeToUTF8(euro.data(), euro.size(), bytes, 3), 4u);   // all bytes needed
    // The array starts uninitialized and the euro did not fit, so only the first byte may be
    // looked at.
    EXPECT_EQ(bytes[0], 'a');   // only whole sequences are written
    EXPECT_EQ(VXConvertFromUnicodeToUTF8(euro.data(), euro.size(), nullptr, 0), 4u);

    struct Decode {
        std::string bytes;
        std::u16string text;
    };
    // Decoding ends at the first bad sequence and keeps the text before it. F4 90 80 80 would be
    // 0x110000, one past the last code point. The surrogate ED A0 80 is let through here although
    // writing replaces it, so such text does not survive a round trip.
    const Decode decodes[] = {
        {"A\xF0\x9F\x98\x80", u"A\U0001F600"},
        {"ab\xE2\x82", u"ab"},               // cut short
        {"\xC0\x80", u""},                   // overlong
        {"x\xE0\x80\x80", u"x"},             // overlong
        {"\xF4\x90\x80\x80", u""},           // above U+10FFFF
        {"\xED\xA0\x80", u"\xD800"},         // a surrogate is taken as it is
        {"\xC3\xA9\xFFz", u"\u00E9"},        // stops at the first fault
    };
    for (const Decode& d : decodes)
        EXPECT_EQ(toText(VXEncodingUTF8, d.bytes), d.text) << testing::PrintToString(d.bytes);
}

TEST(Encodings, MacintoshRightToLeftWriting)
{
    const std::u16string text = u"(\u05D0)";
    // At an odd level the brackets use their right-to-left bytes: the opening one is 0xA9 and the
    // closing one 0xA8.
    EXPECT_EQ(rightToLeft(VXEncodingMacHebrew, text, {1, 1, 1}), "\xA9\xE0\xA8");
    // Levels 0 and 2 are both even, so the brackets stay ASCII; it is the parity that counts, not
    // whether the level is zero. The letter is 0xE0 either way.
    EXPECT_EQ(rightToLeft(VXEncodingMacHebrew, text, {0, 1, 2}), "(\xE0)");
    EXPECT_EQ(toText(VXEncodingMacHebrew, "\xA9"), u"(");

    // Space, hyphen and guillemet take their upper bytes at level 1. In the next check, at level
    // 0, space and hyphen are ASCII while the letter beh keeps 0xC8.
    EXPECT_EQ(rightToLeft(VXEncodingMacArabic, u"\u0628 -\u00AB", {1, 1, 1, 1}), "\xC8\xA0\xAD\x8C");
    EXPECT_EQ(rightToLeft(VXEncodingMacArabic, u"\u0628 -", {0, 0, 0}), "\xC8 -");

    struct Missing {
        int32_t kind;
        std::string expected;
    };
    // Kind 3 gives an asterisk in Mac Hebrew, not the bullet that Mac OS Roman has, and 0, 1 and 5
    // drop the character.
    const Missing missing[] = {{0, "ab"}, {1, "ab"}, {2, "a?b"}, {3, "a*b"}, {4, "a b"}, {5, "ab"}};
    for (const Missing& m : missing)
        EXPECT_EQ(rightToLeft(VXEncodingMacHebrew, u"a\u0628b", {0, 1, 0}, m.kind), m.expected) << m.kind;
    // The explicit length keeps the zero inside the text; built from the literal alone, the string
    // would end after the a.
    EXPECT_EQ(rightToLeft(VXEncodingMacHebrew, std::u16string(u"a\0b", 3), {0, 0, 0}), "ab");   // byte 0 dropped
}

TEST(Encodings, MacintoshRightToLeftRepairs)
{
    struct Case {
        std::string in;
        std::string out;
        bool hebrew;
    };
    // Digits of a number are reversed in place, together with a separator that has digits on both
    // sides: B1 AE B2 B5 becomes B5 B2 AE B1. In B1 AE, space, B2 the separator is followed by a
    // space, so there are two numbers of one digit and nothing moves. The percent sign 0xA5 moves
    // behind ASCII digits only if it touches them, and only in Hebrew.
    const Case cases[] = {
        {"\xB1\xB2", "\xB2\xB1", true},
        {"\xE0 \xB1\xAE\xB2\xB5 \xE1", "\xE0 \xB5\xB2\xAE\xB1 \xE1", true},   // separator inside the number
        {"\xB1\xAE \xB2", "\xB1\xAE \xB2", true},                             // separator not followed by a digit
        {"\xB1/\xB2-", "\xB2/\xB1-", false},
        {"\xA5" "12.5 x", "12.5\xA5 x", true},                                // percent behind its number
        {"\xA5" "3,", "3\xA5,", true},
        {"\xA5 3", "\xA5 3", true},
        {"\xA5" "12", "\xA5" "12", false},                                    // Arabic: numbers only
    };
    for (const Case& c : cases) {
        // The repairs work in place and keep the length, so they get a copy and c.in stays whole
        // for the failure message.
        std::string bytes = c.in;
        auto* data = reinterpret_cast<uint8_t*>(bytes.data());
        if (c.hebrew)
            VXFixMacHebrewForTarsin(data, bytes.size());
        else
            VXFixMacArabicForTarsin(data, bytes.size());
        EXPECT_EQ(bytes, c.out) << testing::PrintToString(c.in);
    }

    std::string lines = "a\r\nb\nc\rd\n\r\n";
    // CR LF, a lone LF and a lone CR each become one CR, so the text can only shrink, here from 11
    // bytes to 9. The string itself keeps its old size, and what lies past the returned length is
    // left over, which is why only the first part is compared.
    size_t length = VXFix8BitLineEndsForTarsin(reinterpret_cast<uint8_t*>(lines.data()), lines.size());
    EXPECT_EQ(lines.substr(0, length), "a\rb\rc\rd\r\r");
}

TEST(Encodings, SingleCharacters)
{
    uint8_t byte = 0;
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(0x00E9, &byte, VXEncodingISOLatin1));
    EXPECT_EQ(byte, 0xE9);
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(0x05D0, &byte, VXEncodingWindowsHebrew));
    EXPECT_EQ(byte, 0xE0);
    // Refused although Mac OS Roman can write them: the bullet, for one, is its byte 0xA5. A false
    // result here therefore does not mean that the encoding lacks the character.
    for (uint32_t c : {0x03A9u, 0x03C0u, 0x2022u})
        EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(c, &byte, VXEncodingMacRoman)) << std::hex << c;
    // The refusal depends on the encoding: the same omega is accepted for Mac Greek.
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(0x03A9, &byte, VXEncodingMacGreek));
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(0x05D0, &byte, VXEncodingISOLatin1));
    // Tables use U+FFFD for undefined bytes, so a plain search would find one of those and report
    // success.
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(0xFFFD, &byte, VXEncodingWindowsLatin1));
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(0x1F600, &byte, VXEncodingMacRoman));

    // The result is 0xF000 plus the character's Mac OS Roman byte: A is 0x41, and Ä (U+00C4) is
    // 0x80. Codes already in that range, and characters without such a byte, come back unchanged.
    EXPECT_EQ(VXConvertToSymbolEncoding('A'), 0xF041u);
    EXPECT_EQ(VXConvertToSymbolEncoding(0x00C4), 0xF080u);
    EXPECT_EQ(VXConvertToSymbolEncoding(0xF020), 0xF020u);
    EXPECT_EQ(VXConvertToSymbolEncoding(0x4E00), 0x4E00u);
}

TEST(Encodings, CodePagesAndCharacterSets)
{
    // Several pages can share a value: 5200 and 10000 both give 1, while 437 and 0 both end at 21.
    const std::pair<uint32_t, uint32_t> codepages[] = {
        {1250, 15}, {1251, 12}, {1252, 3}, {1253, 9}, {1254, 25}, {1255, 6}, {1256, 18}, {1257, 27},
        {5200, 1},  {10000, 1}, {10001, 33}, {10004, 16}, {10005, 4}, {10006, 7}, {437, 21}, {0, 21},
    };
    for (auto [codepage, value] : codepages)
        EXPECT_EQ(VXConvertANSICodepageToEncodingValue(codepage), value) << codepage;
    // These are the values of the Windows pages 1250 to 1257, which survive the way there and
    // back. Mac Hebrew does not: it gives page 10000, which reads back as 1.
    for (uint32_t value : {3u, 6u, 9u, 12u, 15u, 18u, 25u, 27u})
        EXPECT_EQ(VXConvertANSICodepageToEncodingValue(VXConvertEncodingValueToANSICodepage(value)), value);
    EXPECT_EQ(VXConvertEncodingValueToANSICodepage(VXEncodingMacHebrew), 10000u);

    // The second argument comes back for a charset that is not known, as with 255 and -1. Since 99
    // is no result of any other row, a fallback cannot pass for a match. Some rows share a value,
    // such as 178, 179 and 180.
    const std::pair<int32_t, uint32_t> charsets[] = {
        {0, 3},    {2, 22},   {77, 1},   {78, 33},  {79, 37},  {80, 42},  {81, 16},  {82, 4},
        {83, 7},   {84, 10},  {102, 39}, {106, 13}, {128, 35}, {134, 40}, {136, 46}, {161, 9},
        {162, 25}, {177, 6},  {181, 6},  {178, 18}, {179, 18}, {180, 18}, {186, 27}, {204, 12},
        {238, 15}, {255, 99}, {-1, 99},
    };
    for (auto [charset, value] : charsets)
        EXPECT_EQ(VXConvertCharsetToEncodingValue(charset, 99), value) << charset;
    EXPECT_EQ(VXConvertEncodingValueToCharset(3), 0);
    EXPECT_EQ(VXConvertEncodingValueToCharset(1), 77);
    // The way back is not an inverse: charsets 177 and 181 both give 6, yet 6 gives charset 1.
    EXPECT_EQ(VXConvertEncodingValueToCharset(6), 1);

    EXPECT_EQ(NSStringEncodingFromVXEncodingValue(VXEncodingEUCKR), QByteArray("EUC-KR"));
    // MACINTOSH is also the answer for encodings that have converters of their own, as these two
    // do, so the name alone does not tell which encoding was asked for.
    EXPECT_EQ(NSStringEncodingFromVXEncodingValue(VXEncodingDOSChineseTraditional2), QByteArray("MACINTOSH"));
    EXPECT_EQ(NSStringEncodingFromVXEncodingValue(VXEncodingWindowsHebrew), QByteArray("MACINTOSH"));
}

namespace {

struct MultibyteCase {
    uint32_t encoding;
    const char* program;   // the outside converter
    const char* name;      // its name for the encoding
    const char16_t* text;
};

// Each sample starts with a character of two or more bytes; the test below cuts that character in
// half.
const char16_t kJapanese[] = u"日本語のテキスト、カタカナ。";
const char16_t kTraditional[] = u"中文繁體字測試，臺灣。";
const char16_t kSimplified[] = u"简体中文测试，汉字。";
const char16_t kKorean[] = u"한국어 텍스트입니다.";

// Some encodings share a reference: Mac Japanese and Shift JIS are both held to Perl's shiftjis,
// so they must agree on this text.
const MultibyteCase kMultibyte[] = {
    {VXEncodingMacJapanese, "perl", "shiftjis", kJapanese},
    {VXEncodingDOSJapanese, "perl", "cp932", kJapanese},
    {VXEncodingShiftJIS, "perl", "shiftjis", kJapanese},
    {VXEncodingEUCJP, "perl", "euc-jp", kJapanese},
    {VXEncodingMacChineseTraditional, "perl", "big5-eten", kTraditional},
    {VXEncodingDOSChineseTraditional, "perl", "cp950", kTraditional},
    {VXEncodingMacChineseSimplified, "perl", "euc-cn", kSimplified},
    {VXEncodingDOSChineseSimplified, "perl", "cp936", kSimplified},
    {VXEncodingGB18030, "python3", "gb18030", kSimplified},
    {VXEncodingMacKorean, "perl", "euc-kr", kKorean},
    {VXEncodingDOSKorean, "perl", "cp949", kKorean},
    {VXEncodingISO2022KR, "perl", "iso-2022-kr", kKorean},
    {VXEncodingEUCKR, "perl", "euc-kr", kKorean},
    {VXEncodingDOSChineseTraditional2, "perl", "cp950", kTraditional},
};

// The text goes in as UTF-8 on standard input and the encoding name as an argument. An empty
// optional means that the converter gave no result.
std::optional<QByteArray> encodeOutside(const MultibyteCase& c, const QByteArray& utf8)
{
    // Comparing through QString compares the characters; == on two C strings would compare
    // addresses. In the script, binmode keeps Perl from altering the bytes it prints, and the
    // undefined $/ makes it read all input at once.
    if (QString(c.program) == "perl")
        return runOracle("perl", {"-MEncode", "-e", "binmode STDOUT; local $/; my $t = decode('UTF-8', <STDIN>);"
                                                    " print encode($ARGV[0], $t);", c.name},
                         utf8);
    return runOracle("python3", {"-c", "import sys; sys.stdout.buffer.write("
                                       "sys.stdin.buffer.read().decode('utf-8').encode(sys.argv[1]))", c.name},
                     utf8);
}

// GoogleTest finds this through the namespace of its argument, so it must stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MultibyteCase& c, std::ostream* out)
{
    *out << "encoding " << c.encoding << " (" << c.name << ")";
}

class MultibyteEncoding : public ::testing::TestWithParam<MultibyteCase> {};

}   // namespace

TEST_P(MultibyteEncoding, AgreesWithAnOutsideConverter)
{
    const MultibyteCase& c = GetParam();
    const std::u16string text = c.text;
    auto theirs = encodeOutside(c, QString::fromStdU16String(text).toUtf8());
    // A missing converter skips the whole case, including the checks below that need no outside
    // bytes.
    if (!theirs)
        GTEST_SKIP() << c.program << " does not know " << c.name;

    const std::string ours = toBytes(c.encoding, text);
    EXPECT_EQ(QByteArray::fromStdString(ours), *theirs);
    // Reads their bytes, not ours, so a mistake made alike in our reader and writer cannot cancel
    // out.
    EXPECT_EQ(toText(c.encoding, theirs->toStdString()), text);

    // What the encoding cannot take (here a lone surrogate) becomes a
    // question mark; a sequence cut short at the end is left out.
    EXPECT_EQ(toText(c.encoding, toBytes(c.encoding, u"\xD800" + text)), u"?" + text);
    // ISO-2022-KR switches character sets with escape and shift codes, so the first byte of an
    // encoded character is not half of that character.
    if (c.encoding != VXEncodingISO2022KR) {
        std::string firstCharacter = toBytes(c.encoding, text.substr(0, 1));
        // With a character of one byte the cut below would append a whole character, and the
        // comparison would fail for the wrong reason.
        ASSERT_GE(firstCharacter.size(), 2u);
        EXPECT_EQ(toText(c.encoding, ours + firstCharacter.substr(0, 1)), text);
    }

    // A character the encoding lacks, last in the text, still fits a buffer
    // of exactly the counted size (toBytes checks that count and output agree).
    const std::u16string lacking = text + u"\u0E01";
    // GB 18030 covers all of Unicode, so the Thai letter comes back as itself. The others write a
    // question mark even though toBytes asks for VXReplaceDrop, which the single-byte encodings do
    // obey.
    EXPECT_EQ(toText(c.encoding, toBytes(c.encoding, lacking)),
              c.encoding == VXEncodingGB18030 ? lacking : text + u"?");

    // Output stops at the capacity.
    std::vector<uint8_t> small(3);
    // Three bytes hold one character of two bytes and half of another. Only the limit is checked,
    // not how much is written.
    size_t written = VXConvertFromUnicodeToMultibyte(c.encoding, text.data(), text.size(), small.data(), small.size());
    EXPECT_LE(written, small.size());
}

INSTANTIATE_TEST_SUITE_P(Oracles, MultibyteEncoding, ::testing::ValuesIn(kMultibyte),
                         [](const testing::TestParamInfo<MultibyteCase>& info) {
                             // Test names allow letters, digits and underscores, which rules out
                             // names like iso-2022-kr. Converter names also repeat in the table,
                             // while names here must be unique.
                             return "encoding_" + std::to_string(info.param.encoding);
                         });

TEST(Encodings, MultibyteWithoutConverter)
{
    const char16_t text[] = u"a";
    // Zero is the answer for an encoding this function does not handle, even when only counting,
    // so it can mean more than empty input.
    EXPECT_EQ(VXConvertFromUnicodeToMultibyte(VXEncodingMacRoman, text, 1, nullptr, 0), 0u);
}
