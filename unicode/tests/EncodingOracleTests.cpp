// Every byte of every single-byte encoding, read and written back, against
// outside converters: Perl's Encode (which knows the old Macintosh
// right-to-left encodings) for all of them, and iconv as well for the ISO and
// Windows encodings. Both run only here, as separate processes.

#include "unicode/tests/OracleProcess.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// What an outside converter makes of one byte: the characters it reads
// (none when the byte is undefined) and the bytes it writes for them again.
struct OracleByte {
    std::u32string text;
    std::string written;
};
using OracleTable = std::vector<OracleByte>;

const char* const kPerlOracle = R"PERL(
use Encode;
my $name = shift;
for my $b (0..255) {
    my $s = decode($name, chr($b), Encode::FB_DEFAULT);
    if ($s eq "" || $s eq "\x{FFFD}") { print "-|\n"; next; }
    my $copy = $s;
    my $back = encode($name, $copy, Encode::FB_QUIET);
    $back = "" if length($copy);
    print join(" ", map { sprintf "%X", ord } split //, $s), "|",
          join(" ", map { sprintf "%X", ord } split //, $back), "\n";
}
)PERL";

std::optional<OracleTable> perlTable(const char* name)
{
    auto output = runOracle("perl", {"-e", kPerlOracle, name}, {});
    if (!output)
        return std::nullopt;
    OracleTable table;
    for (const QByteArray& line : output->split('\n')) {
        if (line.isEmpty())
            continue;
        QList<QByteArray> halves = line.split('|');
        OracleByte entry;
        if (halves[0] != "-") {
            for (const QByteArray& code : halves[0].split(' '))
                entry.text += char32_t(code.toUInt(nullptr, 16));
            for (const QByteArray& byte : halves.value(1).split(' '))
                if (!byte.isEmpty())
                    entry.written += char(byte.toUInt(nullptr, 16));
        }
        table.push_back(entry);
    }
    if (table.size() != 256)
        return std::nullopt;
    return table;
}

// iconv reads each byte on a line of its own (dropping what it cannot read),
// then writes each character it read back, again one to a line. Line feed
// itself is ASCII in every encoding here and is left out.
std::optional<OracleTable> iconvTable(const char* name)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            bytes += char(b);
        bytes += '\n';
    }
    auto decoded = runOracle("iconv", {"-c", "-f", name, "-t", "UTF-32BE"}, bytes);
    if (!decoded || decoded->size() % 4)
        return std::nullopt;
    OracleTable table(1);
    for (qsizetype i = 0; i < decoded->size(); i += 4) {
        auto* p = reinterpret_cast<const unsigned char*>(decoded->constData() + i);
        char32_t c = (char32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (c == U'\n')
            table.emplace_back();
        else
            table.back().text += c;
    }
    table.pop_back();   // after the last line feed
    if (table.size() != 256)
        return std::nullopt;

    QByteArray characters;
    for (const OracleByte& entry : table) {
        for (char32_t c : entry.text + U"\n")
            for (int shift : {24, 16, 8, 0})
                characters += char((c >> shift) & 0xFF);
    }
    table['\n'].text = U"\n";
    auto encoded = runOracle("iconv", {"-c", "-f", "UTF-32BE", "-t", name}, characters);
    if (!encoded)
        return std::nullopt;
    QList<QByteArray> lines = encoded->split('\n');
    for (size_t b = 0; b < 256; ++b) {
        if (b == '\n')
            table[b].written = "\n";
        else if (!table[b].text.empty())
            table[b].written = lines.value(qsizetype(b)).toStdString();
    }
    return table;
}

struct Case {
    uint32_t encoding;
    const char* perlName;
    const char* iconvName;       // or none
    bool asciiAsIs;              // the converter leaves some bytes below 0x80 undefined; we read them as ASCII
    std::set<int> ourOwnBytes;   // bytes where our table differs on purpose
    const char* why;
    bool windowsLineEnds = false;   // we write carriage return as CR LF
};

const Case kCases[] = {
    {VXEncodingMacRoman, "MacRoman", nullptr, true, {}, "0x7F is DEL"},
    {VXEncodingISOLatin1, "iso-8859-1", "ISO-8859-1", false, {}, ""},
    {VXEncodingWindowsLatin1, "cp1252", "CP1252", false, {}, "", true},
    {VXEncodingMacHebrew, "MacHebrew", nullptr, true, {0x81, 0xBC, 0xBE, 0xC0, 0xD0, 0xDE, 0xFB, 0xFC, 0xFD, 0xFE},
     "our own table: precomposed yod-yod-patah, single private characters, mirrored brackets, maqaf"},
    {VXEncodingISOHebrew, "iso-8859-8", "ISO-8859-8", false,
     {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
      0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
      0xAF, 0xFD, 0xFE},
     "no C1 controls or direction marks; 0xAF is the overline"},
    {VXEncodingWindowsHebrew, "cp1255", "CP1255", false, {}, "", true},
    {VXEncodingMacGreek, "MacGreek", nullptr, false, {0x9C, 0xFF}, "soft hyphen at 0x9C, a private character at 0xFF"},
    {VXEncodingISOGreek, "iso-8859-7", "ISO-8859-7", false, {0xA4, 0xA5, 0xAA}, "the 1987 edition"},
    {VXEncodingWindowsGreek, "cp1253", "CP1253", false, {}, "", true},
    {VXEncodingMacCyrillic, "MacCyrillic", nullptr, false, {}, ""},
    {VXEncodingISOCyrillic, "iso-8859-5", "ISO-8859-5", false, {}, ""},
    {VXEncodingWindowsCyrillic, "cp1251", "CP1251", false, {}, "", true},
    {VXEncodingMacCentralEuropean, "MacCentralEurRoman", nullptr, false, {}, ""},
    {VXEncodingISOCentralEuropean, "iso-8859-2", "ISO-8859-2", false, {}, ""},
    {VXEncodingWindowsCentralEuropean, "cp1250", "CP1250", false, {}, "", true},
    {VXEncodingMacArabic, "MacArabic", nullptr, true, {}, ""},
    {VXEncodingISOArabic, "iso-8859-6", "ISO-8859-6", false, {}, ""},
    {VXEncodingWindowsArabic, "cp1256", "CP1256", false, {}, "", true},
    {VXEncodingMacFarsi, "MacFarsi", nullptr, true, {0x7F}, "0x7F reads as a tilde"},
    {VXEncodingSymbol, "MacSymbol", nullptr, false, {0xE2, 0xE3, 0xE4}, "no sans-serif variants"},
    {VXEncodingMacTurkish, "MacTurkish", nullptr, false, {}, ""},
    {VXEncodingISOTurkish, "iso-8859-9", "ISO-8859-9", false, {}, ""},
    {VXEncodingWindowsTurkish, "cp1254", "CP1254", false, {}, "", true},
    {VXEncodingISOBaltic, "iso-8859-4", "ISO-8859-4", false, {}, ""},
    {VXEncodingWindowsBaltic, "cp1257", "CP1257", false, {}, "", true},
    {VXEncodingMacCroatian, "MacCroatian", nullptr, false, {}, ""},
    {VXEncodingMacIcelandic, "MacIcelandic", nullptr, false, {}, ""},
    {VXEncodingMacRomanian, "MacRomanian", nullptr, false, {}, ""},
    {VXEncodingISOUkrainian, "iso-8859-5", "ISO-8859-5", false, {}, ""},
    {VXEncodingDingbats, "MacDingbats", nullptr, false, {}, ""},
};

char16_t readByte(uint32_t encoding, uint8_t byte)
{
    char16_t unit = 0;
    EXPECT_EQ(VXConvertFrom8BitToUnicode(encoding, &byte, 1, &unit, 1), 1u);
    return unit;
}

std::string writeUnit(uint32_t encoding, char16_t unit)
{
    uint8_t bytes[4];
    size_t n = VXConvertFromUnicodeTo8Bit(encoding, VXReplaceDrop, &unit, 1, bytes, sizeof bytes);
    return std::string(reinterpret_cast<char*>(bytes), n);
}

std::string writeInRightToLeftRun(uint32_t encoding, char16_t unit)
{
    const uint16_t level = 1;
    uint8_t bytes[4];
    size_t n = encoding == VXEncodingMacHebrew
        ? VXConvertFromUnicodeToMacHebrew(VXReplaceDrop, &unit, &level, 1, bytes, sizeof bytes)
        : VXConvertFromUnicodeToMacArabic(VXReplaceDrop, &unit, &level, 1, bytes, sizeof bytes);
    return std::string(reinterpret_cast<char*>(bytes), n);
}

void compareWithOracle(const Case& c, const OracleTable& oracle, const char* oracleName)
{
    for (int b = 0; b < 256; ++b) {
        if (c.ourOwnBytes.count(b))
            continue;
        SCOPED_TRACE(testing::Message() << oracleName << " byte 0x" << std::hex << b);
        const OracleByte& theirs = oracle[size_t(b)];
        char16_t ours = readByte(c.encoding, uint8_t(b));
        if (theirs.text.empty()) {
            if (c.asciiAsIs && b < 0x80)
                EXPECT_EQ(ours, char16_t(b));
            else
                EXPECT_EQ(ours, u'\uFFFD');
            continue;
        }
        ASSERT_EQ(theirs.text.size(), 1u);
        EXPECT_EQ(char32_t(ours), theirs.text[0]);
        // Written back, the character takes the same byte as theirs (the
        // lowest of several), and that byte reads as the character again.
        std::string written = writeUnit(c.encoding, ours);
        if (ours == u'\r' && c.windowsLineEnds) {
            EXPECT_EQ(written, "\r\n");
            continue;
        }
        if (c.asciiAsIs && written.size() == 1 && uint8_t(written[0]) < 0x80 && theirs.written.size() == 1
            && uint8_t(theirs.written[0]) >= 0x80) {
            // They write the right-to-left form of a character that also has
            // an ASCII byte. We write the lowest byte, and keep the other for
            // punctuation in right-to-left runs; digits stay ASCII there too,
            // since we write numbers in logical order.
            bool digit = ours >= u'0' && ours <= u'9';
            if ((c.encoding == VXEncodingMacHebrew || c.encoding == VXEncodingMacArabic) && !digit) {
                EXPECT_EQ(writeInRightToLeftRun(c.encoding, ours), theirs.written);
            }
        } else if (!theirs.written.empty() || !c.asciiAsIs) {
            EXPECT_EQ(written, theirs.written);
        }
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(readByte(c.encoding, uint8_t(written[0])), ours);
    }
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << "encoding " << c.encoding << " (" << c.perlName << ")";
}

class EncodingOracle : public ::testing::TestWithParam<Case> {};

}   // namespace

TEST_P(EncodingOracle, EveryByteReadsAndWritesBackAsTheConverterDoes)
{
    const Case& c = GetParam();
    bool anyOracle = false;
    if (auto table = perlTable(c.perlName)) {
        anyOracle = true;
        compareWithOracle(c, *table, "perl");
    }
    if (c.iconvName) {
        if (auto table = iconvTable(c.iconvName)) {
            anyOracle = true;
            compareWithOracle(c, *table, "iconv");
        }
    }
    if (!anyOracle)
        GTEST_SKIP() << "no converter on this machine knows " << c.perlName;
}

INSTANTIATE_TEST_SUITE_P(SingleByte, EncodingOracle, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.perlName;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + "_" + std::to_string(info.param.encoding);
                         });
