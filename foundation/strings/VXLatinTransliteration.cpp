#include "foundation/strings/VXLatinTransliteration.h"

#include <QChar>
#include <QList>
#include <QString>

#include <vector>

namespace {

constexpr char32_t RoughBreathing = 0x0314;   // combining reversed comma above

struct Letter {
    char32_t ch;
    bool rough;   // Greek letter carrying a rough breathing
};

struct Mapping {
    char32_t from;
    const char* to;   // UTF-8; most are ASCII
};

// Lower-case Greek letters; context rules for gamma and upsilon are applied
// in romanizeGreek.
constexpr Mapping Greek[] = {
    {0x03B1, "a"}, {0x03B2, "b"}, {0x03B3, "g"}, {0x03B4, "d"}, {0x03B5, "e"}, {0x03B6, "z"},
    {0x03B7, "e"}, {0x03B8, "th"}, {0x03B9, "i"}, {0x03BA, "k"}, {0x03BB, "l"}, {0x03BC, "m"},
    {0x03BD, "n"}, {0x03BE, "x"}, {0x03BF, "o"}, {0x03C0, "p"}, {0x03C1, "r"}, {0x03C2, "s"},
    {0x03C3, "s"}, {0x03C4, "t"}, {0x03C5, "y"}, {0x03C6, "ph"}, {0x03C7, "ch"}, {0x03C8, "ps"},
    {0x03C9, "o"},
};

// Lower-case Cyrillic letters (Russian and Ukrainian); the hard and soft
// signs become modifier primes.
constexpr Mapping Cyrillic[] = {
    {0x0430, "a"}, {0x0431, "b"}, {0x0432, "v"}, {0x0433, "g"}, {0x0434, "d"}, {0x0435, "e"},
    {0x0436, "z"}, {0x0437, "z"}, {0x0438, "i"}, {0x0439, "j"}, {0x043A, "k"}, {0x043B, "l"},
    {0x043C, "m"}, {0x043D, "n"}, {0x043E, "o"}, {0x043F, "p"}, {0x0440, "r"}, {0x0441, "s"},
    {0x0442, "t"}, {0x0443, "u"}, {0x0444, "f"}, {0x0445, "h"}, {0x0446, "c"}, {0x0447, "c"},
    {0x0448, "s"}, {0x0449, "s"}, {0x044A, "\u02BA"}, {0x044B, "y"}, {0x044C, "\u02B9"}, {0x044D, "e"},
    {0x044E, "u"}, {0x044F, "a"}, {0x0451, "e"}, {0x0454, "e"}, {0x0456, "i"}, {0x0457, "i"},
    {0x0491, "g"},
};

constexpr Mapping Hebrew[] = {
    {0x05D0, "\u02BC"}, {0x05D1, "b"}, {0x05D2, "g"}, {0x05D3, "d"}, {0x05D4, "h"}, {0x05D5, "w"},
    {0x05D6, "z"}, {0x05D7, "h"}, {0x05D8, "t"}, {0x05D9, "y"}, {0x05DA, "k"}, {0x05DB, "k"},
    {0x05DC, "l"}, {0x05DD, "m"}, {0x05DE, "m"}, {0x05DF, "n"}, {0x05E0, "n"}, {0x05E1, "s"},
    {0x05E2, "\u02BB"}, {0x05E3, "p"}, {0x05E4, "p"}, {0x05E5, "z"}, {0x05E6, "z"}, {0x05E7, "q"},
    {0x05E8, "r"}, {0x05E9, "s"}, {0x05EA, "t"},
    // vowel points, written after their letter
    {0x05B0, "e"}, {0x05B1, "e"}, {0x05B2, "a"}, {0x05B3, "o"}, {0x05B4, "i"}, {0x05B5, "e"},
    {0x05B6, "e"}, {0x05B7, "a"}, {0x05B8, "a"}, {0x05B9, "o"}, {0x05BB, "u"},
};

bool isHebrewVowelPoint(char32_t c) { return (c >= 0x05B0 && c <= 0x05B9) || c == 0x05BB; }

// Hamza forms decompose to their carrier letter plus a mark, so only the
// plain letters are listed.
constexpr Mapping Arabic[] = {
    {0x0621, "\u02BE"}, {0x0627, "a"}, {0x0628, "b"}, {0x0629, "t"}, {0x062A, "t"}, {0x062B, "th"},
    {0x062C, "j"}, {0x062D, "h"}, {0x062E, "kh"}, {0x062F, "d"}, {0x0630, "dh"}, {0x0631, "r"},
    {0x0632, "z"}, {0x0633, "s"}, {0x0634, "sh"}, {0x0635, "s"}, {0x0636, "d"}, {0x0637, "t"},
    {0x0638, "z"}, {0x0639, "\u02BF"}, {0x063A, "gh"}, {0x0641, "f"}, {0x0642, "q"}, {0x0643, "k"},
    {0x0644, "l"}, {0x0645, "m"}, {0x0646, "n"}, {0x0647, "h"}, {0x0648, "w"}, {0x0649, "y"},
    {0x064A, "y"},
};

constexpr Mapping Syriac[] = {
    {0x0710, "\u02BE"}, {0x0712, "b"}, {0x0713, "g"}, {0x0714, "g"}, {0x0715, "d"}, {0x0716, "dr"},
    {0x0717, "h"}, {0x0718, "w"}, {0x0719, "z"}, {0x071A, "h"}, {0x071B, "t"}, {0x071C, "t"},
    {0x071D, "y"}, {0x071E, "yh"}, {0x071F, "k"}, {0x0720, "l"}, {0x0721, "m"}, {0x0722, "n"},
    {0x0723, "s"}, {0x0724, "s"}, {0x0725, "\u02BF"}, {0x0726, "p"}, {0x0727, "p"}, {0x0728, "s"},
    {0x0729, "q"}, {0x072A, "r"}, {0x072B, "sh"}, {0x072C, "t"},
};

template <size_t N> const char* lookup(const Mapping (&table)[N], char32_t ch)
{
    for (const Mapping& m : table)
        if (m.from == ch)
            return m.to;
    return nullptr;
}

bool isGreek(char32_t c) { return c >= 0x0370 && c <= 0x03FF; }
bool isCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
char32_t lower(char32_t c) { return QChar::toLower(c); }
bool isUpper(char32_t c) { return QChar::isUpper(c); }
bool isLowerLetter(char32_t c) { return QChar::isLower(c); }

// Writes a romanisation for a letter of the given case. A capital written
// with several Latin letters is title-cased before a small letter ("Th"),
// and all capitals otherwise ("TH"), so words keep their look.
void appendCased(QString& out, const char* latin, bool upper, char32_t next)
{
    QString text = QString::fromUtf8(latin);
    if (upper) {
        if (text.size() > 1 && isLowerLetter(next))
            text[0] = text[0].toUpper();
        else
            text = text.toUpper();
    }
    out += text;
}

const char* romanizeGreek(const std::vector<Letter>& letters, size_t i)
{
    char32_t c = lower(letters[i].ch);
    char32_t next = i + 1 < letters.size() ? lower(letters[i + 1].ch) : 0;
    char32_t prev = i > 0 ? lower(letters[i - 1].ch) : 0;
    bool afterDiphthongVowel = prev == 0x03B1 || prev == 0x03B5 || prev == 0x03B7 || prev == 0x03BF;
    // gamma is nasal before gamma, kappa, xi and chi
    if (c == 0x03B3 && (next == 0x03B3 || next == 0x03BA || next == 0x03BE || next == 0x03C7))
        return "n";
    // upsilon is "u" as the second vowel of a diphthong
    bool upsilonAsU = c == 0x03C5 && afterDiphthongVowel;
    if (letters[i].rough) {
        switch (c) {
        case 0x03C1: return "rh";
        case 0x03B1: return "ha";
        case 0x03B5: case 0x03B7: return "he";
        case 0x03B9: return "hi";
        case 0x03BF: case 0x03C9: return "ho";
        case 0x03C5: return upsilonAsU ? "hu" : "hy";
        default: break;
        }
    }
    if (upsilonAsU)
        return "u";
    return lookup(Greek, c);
}

} // namespace

QString VXTransliterateToLatinStrippingMarks(const QString& s)
{
    const QList<uint> scalars = s.normalized(QString::NormalizationForm_D).toUcs4();
    std::vector<Letter> letters;
    letters.reserve(static_cast<size_t>(scalars.size()));
    for (uint c : scalars) {
        if (QChar::isMark(c)) {
            // Pointed Hebrew: the vowel points are read as vowels.
            if (isHebrewVowelPoint(c) && !letters.empty()) {
                letters.push_back({c, false});
                continue;
            }
            if (c == RoughBreathing && !letters.empty() && isGreek(letters.back().ch))
                letters.back().rough = true;
            continue;
        }
        letters.push_back({c, false});
    }

    QString out;
    out.reserve(s.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        char32_t c = letters[i].ch;
        char32_t next = i + 1 < letters.size() ? letters[i + 1].ch : 0;
        const char* latin = nullptr;
        if (isGreek(c))
            latin = romanizeGreek(letters, i);
        else if (isCyrillic(c))
            latin = lookup(Cyrillic, lower(c));
        else if ((c >= 0x05D0 && c <= 0x05EA) || isHebrewVowelPoint(c))
            latin = lookup(Hebrew, c);
        else if (c >= 0x0621 && c <= 0x064A)
            latin = lookup(Arabic, c);
        else if (c >= 0x0710 && c <= 0x072C)
            latin = lookup(Syriac, c);
        if (latin)
            appendCased(out, latin, isUpper(c), next);
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}
