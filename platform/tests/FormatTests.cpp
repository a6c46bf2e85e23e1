/*
 * Checks stringWithFormat in two ways. Where C defines the result, expectSameAsC passes one format
 * and the same arguments to stringWithFormat and, through cFormat, to snprintf, and compares the
 * two texts. Where C has no such conversion, leaves the result open or makes the call undefined,
 * the expected text is written out or built in the test. The last test changes the numeric locale,
 * which snprintf follows and stringWithFormat must not.
 */
#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace pf;

namespace {

// The C library's own output for the same directive and arguments.
template <class... T> QString cFormat(const char* format, T... values)
{
    // The longest numeric text here is DBL_MAX under "%.20f": 309 digits, a point and 20 more, 330
    // characters. Output past 2047 would be cut by snprintf and the comparison would fail.
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return QString::fromUtf8(buffer);
}

template <class... T> void expectSameAsC(const char* format, T... values)
{
    // The format is added to the message because the callers loop over many formats from a single
    // line.
    EXPECT_EQ(stringWithFormat(format, values...), cFormat(format, values...)) << "format: " << format;
}

} // namespace

TEST(Format, DoublesMatchTheCLibrary)
{
    // The edges covered include the sign of -0.0, the smallest subnormal (5e-324), exact ties
    // (-2.5 under "%.0e" gives -2e+00) and a carry that adds a digit (9.999999 under "%.3f" gives
    // 10.000).
    const double values[] = {0.0, -0.0, 0.1, 1.0 / 3.0, 2.0 / 3.0, -2.5, 1e300, -1e-300, 5e-324,
                             DBL_MAX, DBL_MIN, 123456789.125, 1e21, 1e-7, 0.5, 100.0, 9.999999,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    // The closing bar in a left-justified format makes the trailing padding visible in a failure.
    const char* formats[] = {"%0.17g", "%g", "%f", "%.3f", "%+.3e", "%10.4f", "%-12.5g|", "%#g", "%#.0f",
                             "%a", "%A", "%E", "%G", "%F", "%08.2f", "% f", "%.0e", "%+010.3G", "%.20f"};
    for (double v : values)
        for (const char* f : formats)
            expectSameAsC(f, v);
}

TEST(Format, IntegersMatchTheCLibrary)
{
    // 255 under "%hhd" and 65535 under "%hd" both print -1, so the length modifiers must really
    // narrow. INT_MIN has no positive counterpart in int, and 0 under "%#x" takes no prefix.
    const int ints[] = {0, 1, -1, 7, 42, -42, 255, 65535, INT_MAX, INT_MIN};
    const char* intFormats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%8.3d", "%-+8.3d|",
                                "%x", "%X", "%#x", "%#X", "%08x", "%o", "%#o", "%u", "%hhd", "%hd", "%hu", "%hhx"};
    for (int v : ints)
        for (const char* f : intFormats)
            expectSameAsC(f, v);

    // 4294967296 is 2^32, which would print as 0 if cut to 32 bits.
    const unsigned long longs[] = {0, 1, 9, 10, 59, 2024, 4294967296UL, ULONG_MAX};
    const char* longFormats[] = {"%lu", "%02lu", "%20lu", "%-20lu|", "%lx", "%#lo", "%ld", "%lld", "%llu", "%qu"};
    for (unsigned long v : longs)
        for (const char* f : longFormats)
            expectSameAsC(f, v);

    expectSameAsC("%zu %zd", size_t(12345), ptrdiff_t(-3));
    expectSameAsC("%jd", intmax_t(LLONG_MIN));
    expectSameAsC("%lu-%02lu-%02lu %02lu:%02lu:%02lu", 2024UL, 3UL, 5UL, 14UL, 7UL, 9UL);
}

// A star takes its argument before the value does: width first, then precision. With 14 and 3,
// 6.022e+23 is nine characters and gets five spaces in front.
TEST(Format, StarWidthAndPrecisionMatchTheCLibrary)
{
    expectSameAsC("%*d|", 5, 42);
    expectSameAsC("%*d|", -5, 42);   // a negative width left-justifies
    expectSameAsC("%-*d|", 6, -3);
    expectSameAsC("%.*f", 2, 3.14159);
    expectSameAsC("%.*f", -1, 3.14159);   // a negative precision counts as none
    expectSameAsC("%*.*e|", 14, 3, 6.02214076e23);
    expectSameAsC("%0*x", 8, 0xBEEFu);
}

// C counts the width and precision of %s in bytes, which equal characters only for ASCII.
TEST(Format, TextConversionsMatchTheCLibraryForAscii)
{
    expectSameAsC("[%s]", "abc");
    expectSameAsC("[%10s]", "abc");
    expectSameAsC("[%-10s]", "abc");
    expectSameAsC("[%.2s]", "abc");
    // Precision cuts before width pads: "abc" becomes "a", then four spaces go in front.
    expectSameAsC("[%5.1s]", "abc");
    expectSameAsC("[%c%c]", 'A', 'z');
    expectSameAsC("[%3c]", 'x');
    expectSameAsC("100%% sure");
}

TEST(Format, ObjectsAndStrings)
{
    Ref<Number> five = Number::withInt(5);
    Ref<String> text = str("abc");
    // An empty Ref, a null object pointer and a bare nullptr must all print as (null).
    Ref<Number> none;
    const Object* nothing = nullptr;

    // The %C row passes 0x1F600, which is above 0xFFFF, so one conversion has to yield two UTF-16
    // units.
    struct Case {
        QString actual;
        QString expected;
    } cases[] = {
        {stringWithFormat("%@", five), "5"},
        {stringWithFormat("%@-%@", text, text.get()), "abc-abc"},
        {stringWithFormat("%@", QStringLiteral("קדימה")), "קדימה"},
        {stringWithFormat("%@|%@", none, nothing), "(null)|(null)"},
        {stringWithFormat("%@", nullptr), "(null)"},
        {stringWithFormat("[%6@][%-6@]", text, text), "[   abc][abc   ]"},
        {stringWithFormat("%s", "שלום עולם"), "שלום עולם"},
        {stringWithFormat("%s", static_cast<const char*>(nullptr)), "(null)"},
        {stringWithFormat("%s", QStringLiteral("q")), "q"},
        {stringWithFormat("%S", u"ܫܠܡܐ"), "ܫܠܡܐ"},
        {stringWithFormat("%C%C", 0x05D0, 0x1F600), QString::fromUtf8("א😀")},
        {stringWithFormat("%c", 0xE9), QString::fromUtf8("é")},   // %c is Latin-1
        {stringWithFormat("%.1@", QString::fromUtf8("😀x")), ""},   // a surrogate pair is never split
        {stringWithFormat("αβ %d γ", 5), "αβ 5 γ"},
        {stringWithFormat(QStringLiteral("%@ → %d"), text, 3), "abc → 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, PointersAreHexadecimal)
{
    int x = 0;
    // The address differs between runs, so the expected text is built from it: base 16, with a
    // field width of 0 meaning no padding.
    EXPECT_EQ(stringWithFormat("%p", static_cast<const void*>(&x)),
              QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(&x), 0, 16));
    // C leaves the form of %p to the implementation, and glibc prints a null pointer as "(nil)",
    // so this is not compared with snprintf.
    EXPECT_EQ(stringWithFormat("%p", static_cast<const void*>(nullptr)), "0x0");
}

TEST(Format, MismatchedOrMissingArgumentsNeverCrash)
{
    // Every call runs while the array is being filled, so a crash ends the test before any row is
    // compared. A missing text argument gives nothing, unlike a null one, which gives (null).
    // 4294967297 is 2^32 + 1, whose low 32 bits are 1; 1e300 clamps to INT64_MAX, whose low 32
    // bits are all ones, hence -1. %n uses up its argument, while the unknown %y leaves 3 for %d.
    struct Case {
        QString actual;
        QString expected;
    } cases[] = {
        {stringWithFormat("%d|%s|%@|%f|%c"), "0|||0.000000|"},
        {stringWithFormat("%*d|", 7), "      0|"},         // the width consumed the only argument
        {stringWithFormat("%s", 5), "5"},                    // a number where text was expected
        {stringWithFormat("%@", 2.5), "2.5"},
        {stringWithFormat("%d", "text"), "0"},               // text where a number was expected
        {stringWithFormat("%x", QStringLiteral("t")), "0"},
        {stringWithFormat("%f", 2), "2.000000"},             // integers widen to double
        {stringWithFormat("%d", 7.9), "7"},                  // doubles truncate to integers
        {stringWithFormat("%d", int64_t(4294967297)), "1"},  // narrowed to int as C would
        {stringWithFormat("%d", 1e300), "-1"},               // clamped to 64 bits, then narrowed like C
        {stringWithFormat("%d", 1, 2, 3), "1"},              // extra arguments are ignored
        {stringWithFormat("%n%d", 4, 5), "5"},               // %n writes nothing anywhere
        {stringWithFormat("50%"), "50%"},
        {stringWithFormat("%5"), "%5"},
        {stringWithFormat("%y%d", 3), "%y3"},                 // unknown conversions stay as written
        {stringWithFormat("%c", 0), ""},
        {stringWithFormat(static_cast<const char*>(nullptr), 1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    // A huge width from a wrong argument is clamped, not allocated.
    EXPECT_LE(stringWithFormat("%*d", INT64_MAX, 1).size(), 100000);
}

TEST(Format, NumbersIgnoreTheUsersDecimalComma)
{
    pftest::CommaDecimalLocale comma;
    if (!comma.available())
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 0.5);
    // Without this check the test could pass under a locale that uses a point, proving nothing.
    ASSERT_STREQ(probe, "0,5") << "the locale is not in force";

    // 0.5 is exact in binary, so even 17 digits print as 0.5.
    EXPECT_EQ(pf::stringWithFormat("%0.17g|%.2f|%e", 0.5, 2.25, 1e10), "0.5|2.25|1.000000e+10");
}
