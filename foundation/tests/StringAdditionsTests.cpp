/*
 * Feeds the string helpers small tables of inputs and compares the results with literals, with raw
 * UTF-16 units or with the output of another program. The tests share no state and can run in any
 * order. Two of them take their expected values from outside: MacRoman decoding from python3 and
 * romanisation from ICU's uconv, so both programs must be installed for the file to pass. Where a
 * test needs half a surrogate pair it builds the string unit by unit, since valid UTF-8 cannot
 * carry one.
 */
#include "foundation/tests/ProcessRunner.h"
#include "foundation/strings/VXLatinTransliteration.h"
#include "foundation/strings/VXNoncharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/strings/VXStringTransform.h"
#include "foundation/strings/VXURLDetection.h"
#include "foundation/strings/VXUnilongStringIterator.h"
#include "foundation/strings/VXW3CDate.h"

#include "pf/Number.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {
// Takes code units and not characters, so a list may hold a lone surrogate; units({0xD83D,
// 0xDE00}) is one character in two units.
QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t u : list)
        s.append(QChar(u));
    return s;
}
}

TEST(SpecialStrings, CachedOnesShareOneInstanceAndAllHoldTheirCharacter)
{
    // isSharedWith() compares the underlying data and not the text, so a function that built an
    // equal string on each call would fail here.
    EXPECT_TRUE(noteString().isSharedWith(noteString()));
    // Comparing addresses requires eotString() to return a reference to one lasting object.
    EXPECT_EQ(&eotString(), &eotString());
    const std::pair<QString, char16_t> table[] = {
        {noteString(), 0xF600}, {externalCitationString(), 0xF6FE}, {referenceString(), 0xF6FA},
        {autotitleString(), 0xF6FD}, {tabString(), 0x09}, {eotString(), 0x03}, {spaceString(), 0x20},
        {returnString(), 0x0D}, {blackDiamondString(), 0x25C6}, {pageStyleBreakString(), 0xF501},
        {sectionBreakString(), 0xF502}, {columnBreakString(), 0xF503}, {commandString(), 0x2318},
        {optionString(), 0x2325}, {daggerString(), 0x2020}, {doubleDaggerString(), 0x2021},
        {sectionSignString(), 0x00A7},
    };
    for (const auto& [s, unit] : table) {
        // Stops the test before at(0) could read from an empty string.
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s.at(0).unicode(), unit);
    }
}

TEST(StringConstruction, FourCharCodeReadsMacRomanLikePython)
{
    // Bytes are taken from the most significant end: 0x67, 0x73, 0x75, 0x62 give g, s, u, b.
    EXPECT_EQ(stringWithFourCharCode(0x67737562), QStringLiteral("gsub"));   // 'gsub'
    // The 0x63 after the zero byte is dropped too, so a zero ends the string and is not merely
    // skipped.
    EXPECT_EQ(stringWithFourCharCode(0x61620063), QStringLiteral("ab"));     // a zero byte ends it
    EXPECT_EQ(stringWithFourCharCode(0), QString());

    // Every upper-half byte against python3's mac_roman codec.
    QByteArray bytes;
    // The counter is an int because an unsigned 8-bit one would wrap from 0xFF to 0 and the loop
    // would never end.
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.append(static_cast<char>(b));
    // The bytes go in on standard input and come back as UTF-16 in little-endian order without a
    // byte order mark, so the output can be read directly as char16_t on a little-endian machine.
    ProcessResult r = runProcess(QStringLiteral("python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import sys; sys.stdout.buffer.write(sys.stdin.buffer.read()"
                                                 ".decode('mac_roman').encode('utf-16-le'))")},
                                 bytes);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // 128 input bytes give 128 characters of two bytes each. The check also keeps the pointer
    // arithmetic below inside the buffer.
    ASSERT_EQ(r.out.size(), 256);
    for (int b = 0x80; b <= 0xFF; b += 4) {
        // Packs four neighbouring bytes with the first on top: b = 0x80 gives 0x80818283. The
        // casts come before the shifts because 0x80 << 24 does not fit in a signed int.
        uint32_t code = (uint32_t(b) << 24) | (uint32_t(b + 1) << 16) | (uint32_t(b + 2) << 8) | uint32_t(b + 3);
        // The offset is added after the cast, so it counts characters and not bytes: b = 0x84
        // reads units 4 to 7.
        QString expected = QString::fromUtf16(reinterpret_cast<const char16_t*>(r.out.constData()) + (b - 0x80), 4);
        EXPECT_EQ(stringWithFourCharCode(code), expected) << "bytes from " << std::hex << b;
    }
}

TEST(StringConstruction, UTF8RefusesWhatIsNotUTF8)
{
    // The length counts bytes: "é" takes two, so two characters need a length of 3.
    EXPECT_EQ(stringWithUTF8BytesLength("h\xC3\xA9", 3), QString::fromUtf8("h\xC3\xA9"));
    EXPECT_EQ(stringWithUTF8BytesLength("", 0), QString());
    // Refused input gives a result that tests false, which callers can tell from the empty string
    // that zero bytes give above.
    EXPECT_FALSE(stringWithUTF8BytesLength("\xC3", 1));           // cut short
    EXPECT_FALSE(stringWithUTF8BytesLength("\xC0\x80", 2));       // overlong
    EXPECT_FALSE(stringWithUTF8BytesLength("\xED\xA0\x80", 3));   // an encoded surrogate
}

TEST(StringConstruction, ScalarsBecomeUnitsOrPairs)
{
    const unilong scalars[] = {0x41, 0x1F600, 0x110000, 0x10FFFF};
    // 0x1F600 - 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200,
    // give 0xDE00. 0x110000 is one past the last code point and becomes a single U+FFFD, so four
    // scalars make 1 + 2 + 1 + 2 = 6 units.
    EXPECT_EQ(stringWithUnilongStringLength(scalars, 4),
              units({0x41, 0xD83D, 0xDE00, 0xFFFD, 0xDBFF, 0xDFFF}));
    EXPECT_EQ(stringWithUnilongStringLength(scalars, 0), QString());
    EXPECT_EQ(stringWithSingleUnilong(0x1F600), units({0xD83D, 0xDE00}));
    // Here the length is a repeat count for one unit.
    EXPECT_EQ(stringWithUnicodeLength(u'x', 3), QStringLiteral("xxx"));
}

TEST(EndOfText, AddsAndRemovesOnlyOneMarker)
{
    const QString eot = eotString();
    // The plain form appends without looking, so text that already ends in the marker gets a
    // second one; the IfNeeded form below leaves such text alone.
    EXPECT_EQ(stringByAppendingEOT(QStringLiteral("a") + eot), QStringLiteral("a") + eot + eot);
    EXPECT_EQ(stringByAppendingEOTIfNeeded(QStringLiteral("a")), QStringLiteral("a") + eot);
    EXPECT_EQ(stringByAppendingEOTIfNeeded(QStringLiteral("a") + eot), QStringLiteral("a") + eot);
    EXPECT_EQ(stringByAppendingEOTIfNeeded(QString()), eot);
    // Takes off one marker per call, so two at the end leave one.
    EXPECT_EQ(stringByDeletingEOTIfNeeded(QStringLiteral("a") + eot + eot), QStringLiteral("a") + eot);
    EXPECT_EQ(stringByDeletingEOTIfNeeded(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(stringByDeletingEOTIfNeeded(QString()), QString());
}

TEST(NumberText, TrailingZerosAndSeparatorGo)
{
    // Both the point and the comma count as separators. Zeros are removed only after a separator,
    // which is why "100" stays whole and "10.00" stops at "10"; a separator left bare, as in "7.",
    // goes as well.
    const std::pair<const char*, const char*> table[] = {
        {"12.500", "12.5"}, {"3,000", "3"}, {"0.0", "0"}, {"10.00", "10"}, {"100", "100"},
        {"-2.50", "-2.5"}, {"7.", "7"}, {"0.05", "0.05"},
    };
    for (const auto& [in, out] : table)
        EXPECT_EQ(substringByRemovingTrailingZerosAndDecimalPoint(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(NumberText, FloatValueParsesTheLeadingNumber)
{
    // Leading spaces and a sign are accepted, an exponent is applied (-3e2 is -300) and text after
    // the number, such as "pt", is ignored. Input without a number gives 0 and no error, so a
    // caller cannot tell "abc" from "0".
    const std::pair<const char*, double> table[] = {
        {"12.5", 12.5}, {"  -3e2pt", -300}, {"+4", 4}, {"abc", 0}, {"", 0}, {".5", 0.5},
    };
    for (const auto& [in, value] : table)
        EXPECT_DOUBLE_EQ(vxfloatValue(QString::fromLatin1(in)), value) << in;
    EXPECT_DOUBLE_EQ(vxfloatValue(pf::Number::withInt(7).get()), 7);
}

TEST(Matching, SplitAndMatchPattern)
{
    // Cuts at the first separator only, so later ones stay in the second part.
    EXPECT_EQ(splitStringByString(QStringLiteral("a=b=c"), QStringLiteral("=")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b=c")}));
    EXPECT_EQ(splitStringByString(QStringLiteral("abc"), QStringLiteral("=")), QStringList{QStringLiteral("abc")});
    // A separator at the end still gives two parts, the second empty, while a missing separator
    // gives a list of one. Callers must check the size before they read the second part.
    EXPECT_EQ(splitStringByString(QStringLiteral("abc="), QStringLiteral("=")),
              (QStringList{QStringLiteral("abc"), QString()}));

    const QString s = QStringLiteral("abcdef");
    struct Case { const char* pattern; uint64_t offset; bool match; };
    // The text has six units. "efg" at 4 would run past the end and has to be a mismatch, not a
    // read beyond the string. An empty pattern matches even at 9, past the end, where "a" does
    // not.
    const Case cases[] = {
        {"cd", 2, true}, {"cd", 3, false}, {"ef", 4, true}, {"efg", 4, false},
        {"", 6, true}, {"", 9, true}, {"a", 9, false}, {"abcdef", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchPatternAtOffset(s, QString::fromLatin1(c.pattern), c.offset), c.match)
            << c.pattern << " at " << c.offset;
}

TEST(Surrogates, OffsetsAndScalars)
{
    // x, U+1F600 as a pair, a lone low, a lone high at the end
    const QString s = units({'x', 0xD83D, 0xDE00, 0xDC00, 0xD800});
    // The string has five units, so 5 is the end position. Offset 2 is the only one with a high
    // half before it and a low half after it; offset 3 has a low half on both sides.
    EXPECT_FALSE(offsetBetweenSurrogates(s, 0));
    EXPECT_FALSE(offsetBetweenSurrogates(s, 1));
    EXPECT_TRUE(offsetBetweenSurrogates(s, 2));
    EXPECT_FALSE(offsetBetweenSurrogates(s, 3));
    EXPECT_FALSE(offsetBetweenSurrogates(s, 5));

    struct Case { uint64_t offset; unilong scalar; uint64_t length; };
    // Offset 2 starts inside the pair and yields its low half alone with length 1: the function
    // does not step back to find the start of the character.
    const Case cases[] = {{0, 'x', 1}, {1, 0x1F600, 2}, {2, 0xDE00, 1}, {3, 0xDC00, 1}, {4, 0xD800, 1}};
    for (const Case& c : cases) {
        // Cleared for each case so that a length left from the case before cannot satisfy the
        // check.
        uint64_t length = 0;
        EXPECT_EQ(unilongAtOffsetLength(s, c.offset, &length), c.scalar) << c.offset;
        EXPECT_EQ(length, c.length) << c.offset;
    }
    // Offset 5 equals the size, so the end position is already out of range for reading.
    EXPECT_THROW(unilongAtOffset(s, 5), std::out_of_range);
}

TEST(Surrogates, IteratorJoinsPairsAcrossTheWholeText)
{
    // Pairs placed around unit 64, where a chunked reader would cut.
    QString s = QString(63, QChar('a')) + units({0xD83D, 0xDE00, 0xD800, 'b', 0xDBFF});
    auto it = VXUnilongStringIterator::unilongIteratorWithString(s);
    std::vector<std::pair<unilong, uint64_t>> got;
    uint64_t count = 0;
    // The loop ends on a count of 0 and not on the returned value; count is the number of units
    // the scalar took.
    for (unilong u = it->nextUnilong(&count); count != 0; u = it->nextUnilong(&count))
        got.emplace_back(u, count);
    // 63 letters, the pair, a lone high half, 'b' and another lone high half: 67 scalars from 68
    // units.
    ASSERT_EQ(got.size(), 63u + 4u);
    EXPECT_EQ(got[63], std::make_pair(unilong(0x1F600), uint64_t(2)));
    EXPECT_EQ(got[64], std::make_pair(unilong(0xD800), uint64_t(1)));   // high without its low
    EXPECT_EQ(got[65], std::make_pair(unilong('b'), uint64_t(1)));
    EXPECT_EQ(got[66], std::make_pair(unilong(0xDBFF), uint64_t(1)));   // high at the very end
    // The loop has already met the end once, so this shows that asking again is harmless and gives
    // the same answer.
    EXPECT_EQ(it->nextUnilong(&count), VXNoMoreUnilongs);
    EXPECT_EQ(count, 0u);
}

TEST(Newlines, CRLFAndLFBecomeCR)
{
    // CR followed by LF is one line break and gives one CR, while the two LFs in the next check
    // stay two breaks.
    EXPECT_EQ(stringByConvertingNewlinesToTarsin(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a\rb\rc\rd"));
    EXPECT_EQ(stringByConvertingNewlinesToTarsin(QStringLiteral("\n\n")), QStringLiteral("\r\r"));
    const QString plain = QString::fromLatin1("no line feeds\r");
    // Text without line feeds must come back as the same shared data, with no copy made.
    EXPECT_TRUE(stringByConvertingNewlinesToTarsin(plain).isSharedWith(plain));
}

TEST(ByteOrder, FlipsEachValue)
{
    uint16_t u16[] = {0x1234, 0x00FF};
    // The second argument counts values, not bytes, and the array is changed in place.
    Buffer16FlipEndianess(u16, 2);
    EXPECT_EQ(u16[0], 0x3412);
    EXPECT_EQ(u16[1], 0xFF00);
    uint32_t u32[] = {0x12345678, 0x000000FF};
    Buffer32FlipEndianess(u32, 2);
    EXPECT_EQ(u32[0], 0x78563412u);
    EXPECT_EQ(u32[1], 0xFF000000u);
}

TEST(UUIDs, RandomLowerCaseStandardForm)
{
    // The fixed 4 is the version digit of a random UUID, and 8, 9, a or b is how its variant bits
    // appear in hex. Upper-case digits do not match.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    std::set<QString> seen;
    for (int i = 0; i < 50; ++i) {
        QString u = generateUUID();
        EXPECT_TRUE(form.match(u).hasMatch()) << u.toStdString();
        seen.insert(u);
    }
    // A set drops duplicates, so 50 entries mean that all 50 values differed.
    EXPECT_EQ(seen.size(), 50u);
    QString id = generateUUIDWithFormat("VXCS-%@");
    EXPECT_TRUE(id.startsWith(QStringLiteral("VXCS-")));
    // mid(5) skips the five characters of "VXCS-", leaving what replaced %@.
    EXPECT_TRUE(form.match(id.mid(5)).hasMatch()) << id.toStdString();
}

TEST(StringTransform, IdentifierKinds)
{
    struct Case { const char* in; int kind; const char* out; };
    // For CSS a leading digit is kept behind an added underscore, and a forbidden character
    // becomes one: "1st Heading!" gives "_1st_Heading_". The two fragment kinds differ in more
    // than the escape: the escaped kind keeps ' and & where the plain kind writes underscores.
    // Romanisation comes first, so "é" is kept as "e".
    const Case cases[] = {
        {"1st Heading!", VXStringTransformCSS, "_1st_Heading_"},
        {"a-b_c9", VXStringTransformCSS, "a-b_c9"},
        {"Caf\xC3\xA9 Cr\xC3\xA8me", VXStringTransformCSS, "Cafe_Creme"},
        {"a b#c", VXStringTransformURLFragment, "a_b_c"},
        {"a b", VXStringTransformURLFragmentPercentEscaped, "a%20b"},
        {"x'y&z\"<", VXStringTransformURLFragmentPercentEscaped, "x'y&z%22%3C"},
        {"x'y&z", VXStringTransformURLFragment, "x_y_z"},
        {"?/:@-._~!$()*+,;=", VXStringTransformURLFragment, "?/:@-._~!$()*+,;="},
        {"\xC3\x9F\xC3\x86", VXStringTransformURLFragment, "__"},     // no Latin base letter
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", VXStringTransformCSS, "slwm"},
        {"\xC3\xA9 x", 7, "e x"},                                      // other kinds only romanise
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringByApplyingVXStringTransform(QString::fromUtf8(c.in), c.kind), QString::fromUtf8(c.out))
            << c.in << " kind " << c.kind;

    // A mapping can return a marker added to a character code. '7' asks for an underscore before
    // it, as in "_1st_Heading_" above, and the space asks for a percent escape, as in "a%20b".
    EXPECT_EQ(map_char_to_valid_css('7', true), VXInsertBeforeMarker + '_');
    EXPECT_EQ(map_char_to_valid_url_fragment(' ', false), VXPercentEscapeMarker + ' ');
}

TEST(StringTransform, RomanisationAgreesWithICU)
{
    // uconv (ICU) as the reference for the scripts the romanisation covers.
    const QStringList words = {
        QStringLiteral("Κεφάλαιο Θέμα ψυχή Ωμέγα Χάος Ευαγγέλιο ἄγκυρα αὐτός ουρανός Ῥόδος Ἑλλάς ΟΥΡΑΝΟΣ"),
        QStringLiteral("Глава Щука Жизнь ёж Юля Україна ґанок"),
        QStringLiteral("כּוֹתֶרֶת שָׁלוֹם ישראל עִבְרִית"),
        QStringLiteral("عنوان الفصل أحمد"),
        QStringLiteral("ܫܠܡܐ ܟܬܒܐ"),
        QStringLiteral("Überschrift Ça Łódź Æsir"),
    };
    // Without uconv the test fails and is not skipped, so the comparison cannot drop out
    // unnoticed.
    ASSERT_TRUE(programAvailable(QStringLiteral("uconv")));
    for (const QString& w : words) {
        // NFD splits an accented letter into its base and combining marks, so that the loop below
        // can drop the marks: "Ü" becomes U and U+0308, and the U stays.
        ProcessResult r = runProcess(QStringLiteral("uconv"), {QStringLiteral("-x"), QStringLiteral("Any-Latin; NFD")},
                                     w.toUtf8());
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        QString expected;
        for (QChar c : QString::fromUtf8(r.out).trimmed())
            if (!c.isMark())
                expected += c;
        EXPECT_EQ(VXTransliterateToLatinStrippingMarks(w), expected) << w.toStdString();
    }
}

TEST(URLDetection, RecognisesURLsAtTheStart)
{
    struct Case { const char* in; const char* url; };
    const Case cases[] = {
        {"  https://example.org/a?b=1 more", "https://example.org/a?b=1"},
        {"mailto:a@b", "mailto:a@b"},
        {"www.example.zzz", "http://www.example.zzz"},             // "www" needs no known domain
        {"example.zzz", nullptr},                                 // unknown domain
        {"example.com/path", "http://example.com/path"},
        {"name@host", "mailto:name@host"},                        // one-word domain
        {"@host.com", nullptr},                                   // empty host
        {"localhost", nullptr},                                   // one part
        {"", nullptr},
        {"   ", nullptr},
        {"\xD7\xA9\xD7\x9C", nullptr},                            // no URL characters
    };
    for (const Case& c : cases) {
        QList<QUrl> urls = myDetectURLS(QString::fromUtf8(c.in));
        if (!c.url) {
            EXPECT_TRUE(urls.isEmpty()) << c.in;
        } else {
            // Stops before first() could be called on an empty list.
            ASSERT_EQ(urls.size(), 1) << c.in;
            EXPECT_EQ(urls.first().toString(), QString::fromLatin1(c.url)) << c.in;
        }
    }
    EXPECT_EQ(detectURLs(QStringLiteral("www.tarsin.org")).size(), 1);
}

TEST(W3CDates, WrittenInUTCAndReadWithTheirZone)
{
    // 23:59:59 at UTC+3 is 20:59:59 UTC the same day; at UTC-5 it is the next day.
    QDateTime east(QDate(2024, 3, 5), QTime(23, 59, 59), QTimeZone(3 * 3600));
    // The last day of the year makes the shift to UTC carry through day, month and year.
    QDateTime west(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone(-5 * 3600));
    EXPECT_EQ(wc3dtfStringWithDate(east), QStringLiteral("2024-03-05T20:59:59Z"));
    EXPECT_EQ(wc3dtfStringWithDate(west), QStringLiteral("2025-01-01T04:59:59Z"));

    // QDateTime compares instants, not zones, so a value read as UTC equals one built at UTC-5.
    EXPECT_EQ(dateAsWc3dtString(QStringLiteral("2025-01-01T04:59:59Z")), west);
    EXPECT_EQ(dateAsWc3dtString(QStringLiteral("2024-03-05T23:59:59+0300")), east);
    EXPECT_EQ(dateAsWc3dtString(QStringLiteral("2024-03-05T23:59:59+03:00")), east);
    // A bare date, month 13 and a time without a zone are refused along with plain junk. The
    // failure shows as an invalid date, not as an exception.
    for (const char* bad : {"2024-03-05", "2024-13-05T00:00:00Z", "2024-03-05T00:00:00", "junk"})
        EXPECT_FALSE(dateAsWc3dtString(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(Noncharacters, EachNoncharacterAndUnpairedSurrogateBecomesOneReplacement)
{
    const QString r(QChar(0xFFFD));
    struct Case {
        std::u16string in;
        QString out;
        qsizetype replaced;
    };
    // U+FDCF and U+FDF0 lie just outside the noncharacter range U+FDD0 to U+FDEF and must stay.
    // The count is of replacements, not units: U+10FFFF and U+1FFFE fill four units, count as 2
    // and leave two. After a high half without its low, the next unit must be looked at afresh, or
    // the good pair in D83D D83D DE00 would be lost.
    const Case cases[] = {
        {u"plain \u05D0 \U0001F600", QString::fromStdU16String(u"plain \u05D0 \U0001F600"), 0},
        {u"a\uFFFFb\uFFFEc", "a" + r + "b" + r + "c", 2},
        {u"\uFDCF\uFDD0\uFDEF\uFDF0", QChar(0xFDCF) + r + r + QChar(0xFDF0), 2},
        {u"\U0010FFFF\U0001FFFE", r + r, 2},           // a pair, one replacement
        {u"x\xD83D", "x" + r, 1},                        // a high half at the end
        {u"\xDE00x\xD83Dy", r + "x" + r + "y", 2},       // halves out of order
        {u"\xD83D\xD83D\xDE00", r + QString::fromStdU16String(u"\U0001F600"), 1},
        {u"\uE000\uF8FF", QString::fromStdU16String(u"\uE000\uF8FF"), 0},   // private use is text
    };
    for (const Case& c : cases) {
        // The text is changed in place, so each case works on its own copy.
        QString text = QString::fromStdU16String(c.in);
        EXPECT_EQ(VXReplaceNoncharacters(text), c.replaced) << c.out.toStdString();
        EXPECT_EQ(text, c.out);
    }
}
