#include "foundation/numerals/VXNumeralSystems.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Hebrew written in the letters a … v for alef … tav (a=1 … i=9, j=10 … r=90,
// s=100, t=200, u=300, v=400); space and quotation mark stand for themselves.
QString hebrew(const char* spelled)
{
    static const char16_t letters[] = {0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,
                                       0x05D8, 0x05D9, 0x05DB, 0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2,
                                       0x05E4, 0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA};
    QString out;
    for (const char* p = spelled; *p; ++p)
        out += (*p >= 'a' && *p <= 'v') ? QChar(letters[*p - 'a']) : QChar(QLatin1Char(*p));
    return out;
}

QString u8(const char* text) { return QString::fromUtf8(text); }

struct Row {
    int64_t n;
    const char* roman;
    const char* hebrewPlain;
    const char* hebrewGershayim;
    const char* greekPlain;     // UTF-8
    const char* greekStandard;  // UTF-8; the numeral signs as escapes
    const char* latin;
    const char* symbol;         // UTF-8
};

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

const Row Rows[] = {
    {0, "i", "a", "a", "α", "α\u0374", "a", "*"},
    {-7, "i", "a", "a", "α", "α\u0374", "a", "*"},
    {Min, "i", "a", "a", "α", "α\u0374", "a", "*"},
    {1, "i", "a", "a", "α", "α\u0374", "a", "*"},
    {4, "iv", "d", "d", "δ", "δ\u0374", "d", "§"},
    {9, "ix", "i", "i", "θ", "θ\u0374", "i", "***"},
    {14, "xiv", "jd", "j\"d", "ιδ", "ιδ\u0374", "n", "††††"},
    {15, "xv", "if", "i\"f", "ιε", "ιε\u0374", "o", "‡‡‡‡"},
    {16, "xvi", "ig", "i\"g", "ιϛ", "ιϛ\u0374", "p", "§§§§"},
    {26, "xxvi", "kf", "k\"f", "κϛ", "κϛ\u0374", "z", "†††††††"},
    {27, "xxvii", "kg", "k\"g", "κζ", "κζ\u0374", "aa", "‡‡‡‡‡‡‡"},
    {52, "lii", "nb", "n\"b", "νβ", "νβ\u0374", "az", "§§§§§§§§§§§§§"},
    {53, "liii", "nc", "n\"c", "νγ", "νγ\u0374", "ba", "**************"},
    {100, "c", "s", "s", "ρ", "ρ\u0374", "cv", "§§§§§§§§§§§§§§§§§§§§§§§§§"},
    {415, "cdxv", "vif", "vi\"f", "υιε", "υιε\u0374", "oy", nullptr},
    {499, "cdxcix", "vri", "vr\"i", "υϟθ", "υϟθ\u0374", "se", nullptr},
    {702, "dccii", "vub", "vu\"b", "ψβ", "ψβ\u0374", "zz", nullptr},
    {703, "dcciii", "vuc", "vu\"c", "ψγ", "ψγ\u0374", "aaa", nullptr},
    {1000, "m", "a ", "a\" ", "α", "\u0375α", "all", nullptr},
    {1994, "mcmxciv", "a vvsrd", "a vvsr\"d", "αϡϟδ", "\u0375αϡϟδ\u0374", "bxr", nullptr},
    {2000, "mm", "b ", "b\" ", "β", "\u0375β", "bxx", nullptr},
    {3999, "mmmcmxcix", "c vvsri", "c vvsr\"i", "γϡϟθ", "\u0375γϡϟθ\u0374", "ewu", nullptr},
    {4000, "mmmm", "d ", "d\" ", "δ", "\u0375δ", "ewv", nullptr},
    {5784, "mmmmmdcclxxxiv", "e vuqd", "e vuq\"d", "εψπδ", "\u0375εψπδ\u0374", "hnl", nullptr},
    {12345, "mmmmmmmmmcccxlv", "i ume", "i um\"e", "ιβτμε", "\u0375ι\u0375βτμε\u0374", "rfu", nullptr},
    {999999, "mmmmmmmmmcmxcix", "i vvsri", "i vvsr\"i", "ϡϟθϡϟθ", "\u0375ϡ\u0375ϟ\u0375θϡϟθ\u0374", "bdwgm", nullptr},
    {1000000, "mmmmmmmmm", "i ", "i\" ", "ϡϟθϡϟθ", "\u0375ϡ\u0375ϟ\u0375θϡϟθ\u0374", "bdwgn", nullptr},
    {Max, "mmmmmmmmmdcccvii", "i vvg", "i vv\"g", "ϡϟθϡϟθ", "\u0375ϡ\u0375ϟ\u0375θϡϟθ\u0374", "crpxnlskvljfhg", nullptr},
};

} // namespace

TEST(Numerals, EverySystemOnTheAwkwardValues)
{
    for (const Row& r : Rows) {
        SCOPED_TRACE(r.n);
        EXPECT_EQ(smallCapsRomanNumeralsWithInt(r.n), QString::fromLatin1(r.roman));
        EXPECT_EQ(capitalRomanNumeralsWithInt(r.n), QString::fromLatin1(r.roman).toUpper());
        EXPECT_EQ(hebrewNumeralsWithIntAddGershayim(r.n, false), hebrew(r.hebrewPlain));
        EXPECT_EQ(hebrewNumeralsWithIntAddGershayim(r.n, true), hebrew(r.hebrewGershayim));
        EXPECT_EQ(greekNumeralsWithIntStandard(r.n, false), u8(r.greekPlain));
        EXPECT_EQ(greekNumeralsWithIntStandard(r.n, true), u8(r.greekStandard));
        EXPECT_EQ(smallCapsLatinNumeralsWithInt(r.n), QString::fromLatin1(r.latin));
        EXPECT_EQ(capitalLatinNumeralsWithInt(r.n), QString::fromLatin1(r.latin).toUpper());
        if (r.symbol) {
            EXPECT_EQ(symbolNumeralsWithInt(r.n), u8(r.symbol));
        }
    }
}

TEST(Numerals, TheWorkedExamples)
{
    EXPECT_EQ(smallCapsRomanNumeralsWithInt(1994), QStringLiteral("mcmxciv"));
    EXPECT_EQ(capitalRomanNumeralsWithInt(3999), QStringLiteral("MMMCMXCIX"));
    // he, space, tav, shin, pe, quotation mark, dalet
    EXPECT_EQ(hebrewNumeralsWithIntAddGershayim(5784, true), u8("\u05D4 \u05EA\u05E9\u05E4\"\u05D3"));
    EXPECT_EQ(hebrewNumeralsWithIntAddGershayim(15, false), u8("\u05D8\u05D5"));
    EXPECT_EQ(greekNumeralsWithIntStandard(1994, true), u8("\u0375\u03B1\u03E1\u03DF\u03B4\u0374"));
    EXPECT_EQ(greekNumeralsWithIntStandard(2000, true), u8("\u0375\u03B2"));
    const std::pair<int64_t, const char*> latin[] = {{1, "a"}, {26, "z"}, {27, "aa"}, {52, "az"}, {53, "ba"},
                                                     {702, "zz"}, {703, "aaa"}};
    for (const auto& [n, text] : latin)
        EXPECT_EQ(smallCapsLatinNumeralsWithInt(n), QString::fromLatin1(text)) << n;
    const std::pair<int64_t, const char*> symbols[] = {{1, "*"}, {4, "§"}, {5, "**"}, {8, "§§"}, {9, "***"}};
    for (const auto& [n, text] : symbols)
        EXPECT_EQ(symbolNumeralsWithInt(n), u8(text)) << n;
}

TEST(Numerals, DigitsAndAsterisks)
{
    EXPECT_EQ(arabicIndicNumeralsWithInt(-42), u8("-\u0664\u0662"));
    EXPECT_EQ(arabicIndicNumeralsWithInt(0), u8("\u0660"));
    EXPECT_EQ(persianNumeralsWithInt(1909), u8("\u06F1\u06F9\u06F0\u06F9"));
    EXPECT_EQ(arabicIndicNumeralsWithInt(Min), u8("-\u0669\u0662\u0662\u0663\u0663\u0667\u0662\u0660\u0663\u0666"
                                                  "\u0668\u0665\u0664\u0667\u0667\u0665\u0668\u0660\u0668"));
    EXPECT_EQ(asteriskNumeralsWithInt(0), QStringLiteral("*"));
    EXPECT_EQ(asteriskNumeralsWithInt(3), QStringLiteral("***"));
    EXPECT_EQ(asteriskNumeralsWithInt(250), QString(100, '*'));
    EXPECT_EQ(symbolNumeralsWithInt(Max), QString(100, QChar(0x2021)));   // long, but bounded
}
