/*
 * Turns an integer into the text of a counter. Roman, Hebrew and Greek numerals split the number
 * into decimal places and look each digit up in a table for its place; Latin letters come from
 * repeated division, the decimal scripts from swapping digits, and the symbols from repetition.
 * All but the decimal scripts treat values below 1 as 1.
 */
#include "foundation/numerals/VXNumeralSystems.h"

#include <algorithm>

namespace {

// Indexed by the digit, so forms such as "cm" and "iv" need no logic of their own, and a 0 adds
// nothing.
const char* const RomanHundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
const char* const RomanTens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
const char* const RomanUnits[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};

// Hebrew letters by their place: alef … tav (non-final forms only).
constexpr char16_t Alef = 0x05D0, Bet = 0x05D1, Gimel = 0x05D2, Dalet = 0x05D3, He = 0x05D4, Vav = 0x05D5,
                   Zayin = 0x05D6, Het = 0x05D7, Tet = 0x05D8, Yod = 0x05D9, Kaf = 0x05DB, Lamed = 0x05DC,
                   Mem = 0x05DE, Nun = 0x05E0, Samekh = 0x05E1, Ayin = 0x05E2, Pe = 0x05E4, Tsadi = 0x05E6,
                   Qof = 0x05E7, Resh = 0x05E8, Shin = 0x05E9, Tav = 0x05EA;
// Entry 0 only keeps the index equal to the digit. Appending it would put a null character into
// the text, so the code tests for 0 first.
constexpr char16_t HebrewUnits[] = {0, Alef, Bet, Gimel, Dalet, He, Vav, Zayin, Het, Tet};
constexpr char16_t HebrewTens[] = {0, Yod, Kaf, Lamed, Mem, Nun, Samekh, Ayin, Pe, Tsadi};
// The single letters end at 400, so higher hundreds add up: 900 is 400 + 400 + 100.
const std::u16string HebrewHundreds[] = {
    u"", {Qof}, {Resh}, {Shin}, {Tav}, {Tav, Qof}, {Tav, Resh}, {Tav, Shin}, {Tav, Tav}, {Tav, Tav, Qof},
};

constexpr char16_t GreekHundreds[] = {0, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03E1};
constexpr char16_t GreekTens[] = {0, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03DF};
constexpr char16_t GreekUnits[] = {0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03DB, 0x03B6, 0x03B7, 0x03B8};
constexpr char16_t GreekNumeralSign = 0x0374, GreekLowerNumeralSign = 0x0375;

int64_t atLeastOne(int64_t n) { return n < 2 ? 1 : n; }

// Relies on the target script's ten digits following one another from its zero.
QString decimalWithDigitsFrom(int64_t n, char16_t zero)
{
    QString text = QString::number(n);
    for (QChar& c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(static_cast<char16_t>(zero + (c.unicode() - '0')));
    return text;
}

// Finds the last letter first. Taking 1 off before each division leaves no letter for zero: 28
// gives 27 % 26 = 1, "b", then 27 / 26 = 1 gives "a", reversed to "ab".
QString latinLetters(int64_t n, char16_t a)
{
    QString reversed;
    for (auto v = static_cast<uint64_t>(atLeastOne(n)); v > 0; v = (v - 1) / 26)
        reversed += QChar(static_cast<char16_t>(a + (v - 1) % 26));
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

// 1994 is written as "m", "cm", "xc" and "iv".
QString smallCapsRomanNumeralsWithInt(int64_t n)
{
    n = atLeastOne(n);
    const int64_t thousands = std::min<int64_t>(n / 1000, 9);
    const int64_t rest = n % 1000;
    QString text(static_cast<qsizetype>(thousands), QLatin1Char('m'));
    text += QLatin1String(RomanHundreds[rest / 100]);
    text += QLatin1String(RomanTens[rest / 10 % 10]);
    text += QLatin1String(RomanUnits[rest % 10]);
    return text;
}

// QString::toUpper ignores the user's locale, so "i" becomes a plain "I" under Turkish settings
// too.
QString capitalRomanNumeralsWithInt(int64_t n) { return smallCapsRomanNumeralsWithInt(n).toUpper(); }

QString hebrewNumeralsWithIntAddGershayim(int64_t n, bool addGershayim)
{
    n = atLeastOne(n);
    const int64_t thousands = std::min<int64_t>(n / 1000, 9);
    const int64_t rest = n % 1000;
    std::u16string text;
    if (thousands > 0) {
        text += HebrewUnits[thousands];
        text += u' ';
    }
    text += HebrewHundreds[rest / 100];
    const int64_t tensAndUnits = rest % 100;
    if (tensAndUnits == 15 || tensAndUnits == 16) {
        // written tet-vav and tet-zayin, never as a spelling of the divine name
        text += Tet;
        text += tensAndUnits == 15 ? Vav : Zayin;
    } else {
        if (tensAndUnits / 10)
            text += HebrewTens[tensAndUnits / 10];
        if (tensAndUnits % 10)
            text += HebrewUnits[tensAndUnits % 10];
    }
    // A single letter gets no mark; 15 becomes tet, mark, vav.
    if (addGershayim && text.size() > 1)
        text.insert(text.size() - 1, 1, u'"');
    return QString::fromStdU16String(text);
}

QString greekNumeralsWithIntStandard(int64_t n, bool standard)
{
    // The upper bound fits the six digits below, and the lower one ensures that at least one
    // letter is written.
    n = std::clamp<int64_t>(n, 1, 999999);
    int digits[6];
    for (int i = 0; i < 6; ++i, n /= 10)
        digits[i] = static_cast<int>(n % 10);
    const char16_t* const letters[] = {GreekUnits, GreekTens, GreekHundreds};
    QString text;
    // Thousands reuse the tables for units, tens and hundreds, each letter with its own sign in
    // front: 1234 is sign, alpha, then sigma, lambda, delta and the closing sign.
    for (int place = 5; place >= 3; --place) {
        if (digits[place] == 0)
            continue;
        if (standard)
            text += QChar(GreekLowerNumeralSign);
        text += QChar(letters[place - 3][digits[place]]);
    }
    // Set once a letter below the thousands is written; 2000 has none and so gets no closing sign.
    bool below = false;
    for (int place = 2; place >= 0; --place) {
        if (digits[place] == 0)
            continue;
        text += QChar(letters[place][digits[place]]);
        below = true;
    }
    if (standard && below)
        text += QChar(GreekNumeralSign);
    return text;
}

QString smallCapsLatinNumeralsWithInt(int64_t n) { return latinLetters(n, u'a'); }
QString capitalLatinNumeralsWithInt(int64_t n) { return latinLetters(n, u'A'); }
QString arabicIndicNumeralsWithInt(int64_t n) { return decimalWithDigitsFrom(n, 0x0660); }
QString persianNumeralsWithInt(int64_t n) { return decimalWithDigitsFrom(n, 0x06F0); }

QString asteriskNumeralsWithInt(int64_t n)
{
    return QString(static_cast<qsizetype>(std::clamp<int64_t>(n, 1, 100)), QLatin1Char('*'));
}

QString symbolNumeralsWithInt(int64_t n)
{
    static const char16_t symbols[] = {u'*', 0x2020, 0x2021, 0x00A7};
    // Counting from 0 lets division choose the repeats and the remainder the symbol: 6 gives k =
    // 5, so 5 / 4 + 1 = 2 copies of symbol 1, a double dagger made of two single ones.
    const uint64_t k = n < 1 ? 0 : static_cast<uint64_t>(n) - 1;
    const uint64_t repeats = std::min<uint64_t>(k / 4 + 1, 100);
    return QString(static_cast<qsizetype>(repeats), QChar(symbols[k % 4]));
}
