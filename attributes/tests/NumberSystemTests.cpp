/*
 * Checks how numbers are written in the numbering systems and how those systems are listed and
 * described. Notations are looked up by XML name, page number types and list decorations by
 * integer value, and the resulting strings are compared with literals read as UTF-8. Menus are
 * flattened to names first, so that order and separators can be compared as one joined string. One
 * EXPECT line often serves a whole table, so the loops add the failing row to the message.
 */
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/numbering/VXNumberSystems.h"

#include "pf/Array.h"
#include "pf/Null.h"

#include <gtest/gtest.h>

namespace {

VXNumericNotationType* notation(const char* xmlName)
{
    return VXNumericNotationType::instanceWithXMLValue(xmlName);
}

TEST(NumberSystems, NumbersInEachSystem)
{
    struct Case {
        const char* system;
        int64_t n;
        const char* text;
    };
    // The name must match exactly: this enum knows lain-small, while the page number type below is
    // called latin-small. Latin letters start over after 26, so 27 is AA and 28 is ab. Hebrew 15
    // is written as 9 + 6, and the plain hebrew form sets a quote mark before the last letter. The
    // star is the same for 5 and -3, because a fixed symbol ignores the number.
    const Case cases[] = {
        {"arabic", 12, "12"},
        {"roman-caps", 7, "VII"},
        {"roman-small", 1994, "mcmxciv"},
        {"lain-small", 28, "ab"},
        {"latin-caps", 27, "AA"},
        {"hebrew", 15, "\u05D8\"\u05D5"},
        {"hebrew", 11, "\u05D9\"\u05D0"},
        {"hebrew-no-geresh", 11, "\u05D9\u05D0"},
        {"greek", 2, "\u03B2\u0374"},
        {"greek-academy", 2, "\u03B2"},
        {"arabic-indic", 42, "\u0664\u0662"},
        {"persian", 42, "\u06F4\u06F2"},
        {"black-star", 5, "\u2605"},
        {"black-star", -3, "\u2605"},
        {"blank", 1, " "},
        {"dash", 1, "\u2013"},
        {"bullet", 1, "\u2022"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notation(c.system)->stringWithInt(c.n), QString::fromUtf8(c.text)) << c.system << " " << c.n;

    for (const char* fixed : {"blank", "dash", "asterisk", "bullet", "black-star"})
        EXPECT_TRUE(notation(fixed)->isStaticSymbol()) << fixed;
    for (const char* counting : {"arabic", "greek-academy", "hebrew-no-geresh"})
        EXPECT_FALSE(notation(counting)->isStaticSymbol()) << counting;

    // The capture has to exist before the lookup: 40 is no known notation, so the call falls back
    // to arabic and writes one line to the console.
    ConsoleCapture console;
    EXPECT_EQ(VXNumericNotationType::numericNotationTypeWithValue(40)->vxxmlValue(), "arabic");
    EXPECT_EQ(console.lines().size(), 1);
}

TEST(NumberSystems, PageNumbersAndListDecorations)
{
    // The number comes first and the type second: 12 with type 11 gives "#", whatever the number,
    // while 28 with type 5 gives "ab".
    EXPECT_EQ(VXPageNumberType::pageNumberStringWithPageNumberType(12, 0), "12");
    EXPECT_EQ(VXPageNumberType::pageNumberStringWithPageNumberType(12, 11), "#");
    EXPECT_EQ(VXPageNumberType::pageNumberStringWithPageNumberType(28, 5), "ab");
    EXPECT_EQ(VXPageNumberType::pageNumberStringWithPageNumberType(4, 2), "iv");
    EXPECT_EQ(VXPageNumberType::pageNumberStringWithPageNumberType(11, 10), QString::fromUtf8("\u05D9\u05D0"));
    EXPECT_EQ(VXPageNumberType::pageNumberTypeWithValue(5)->vxxmlValue(), "latin-small");

    struct Case {
        int32_t format;
        const char* text;
    };
    // An unknown format such as 99 leaves the symbol bare, just as format 0 does. Formats 6 and 7
    // differ only in the space before the dash.
    for (auto c : {Case{0, "3"}, Case{1, "3."}, Case{2, "3)"}, Case{3, "3>"}, Case{4, "(3)"}, Case{5, "[3]"},
                   Case{6, "3\u2013"}, Case{7, "3 \u2013"}, Case{99, "3"}})
        EXPECT_EQ(VXListSymbolFormatType::applyFormatOfTypeSymbol(c.format, "3"), QString::fromUtf8(c.text)) << c.format;
    EXPECT_EQ(VXListSymbolFormatType::listSymbolFormatTypeWithValue(4)->applyFormatOnSymbol("iv"), "(iv)");
}

QStringList menuNames(const pf::Array* menu)
{
    QStringList names;
    // A null entry is a separator and no VXEnum, so the null test has to come before the cast.
    for (const auto& entry : *menu)
        names << (pf::isNull(entry.get()) ? QStringLiteral("|") : static_cast<VXEnum*>(entry.get())->vxxmlValue());
    return names;
}

TEST(NumberSystems, MenuOrders)
{
    auto numeric = menuNames(VXNumericNotationType::allInstancesInMenuOrder().get());
    // Of the 33 entries 7 are separators, which leaves 26 notations.
    EXPECT_EQ(numeric.size(), 33);
    EXPECT_EQ(numeric.mid(0, 12).join(','), "blank,|,arabic,|,roman-caps,roman-small,|,latin-caps,lain-small,|,greek,greek-academy");
    EXPECT_EQ(numeric.last(), "black-star");
    EXPECT_EQ(numeric.count("|"), 7);
    EXPECT_EQ(menuNames(VXPageNumberType::allInstancesInMenuOrder().get()).join(','),
              "arabic,|,roman-small,roman-caps,|,latin-small,latin-caps,|,hebrew,hebrew-no-geresh,|,"
              "arabic-indic,persian,|,greek,greek-academy");
}

TEST(NumberSystems, DisplayNames)
{
    struct Case {
        const VXEnum* value;
        const char* text;
    };
    // Hebrew samples show 11, 12 and 13 instead of 1, 2 and 3. Fixed symbols put the sign before
    // the name, except blank, which has none to show, and list formats use # in place of the
    // number.
    const Case cases[] = {
        {notation("arabic"), "Arabic (1, 2, 3)"},
        {notation("hebrew"), "Hebrew (\u05D9\"\u05D0, \u05D9\"\u05D1, \u05D9\"\u05D2)"},
        {notation("hebrew-no-geresh"), "Hebrew (\u05D9\u05D0, \u05D9\u05D1, \u05D9\u05D2)"},
        {notation("greek"), "Greek (\u03B1\u0374, \u03B2\u0374, \u03B3\u0374)"},
        {notation("greek-academy"), "Greek (Academy) (\u03B1, \u03B2, \u03B3)"},
        {notation("persian"), "Persian (\u06F1, \u06F2, \u06F3)"},
        {notation("bullet"), "\u2022 Bullet"},
        {notation("lower-right-shadowed-white-square"), "\u2751 Square, Shadowed"},
        {notation("blank"), "Blank"},
        {VXPageNumberType::pageNumberTypeWithValue(5), "Latin (a, b, c)"},
        {VXPageNumberType::pageNumberTypeWithValue(9), "Greek (Academy) (\u03B1, \u03B2, \u03B3)"},
        {VXNoteSymbolType::noteSymbolTypeWithValue(1), "Asterisk (*, **, ***)"},
        {VXNoteSymbolType::noteSymbolTypeWithValue(6), "Symbol (*, \u2020, \u2021, \u00A7)"},
        {VXNoteSymbolType::noteSymbolTypeWithValue(8), "Arabic Indic (\u0661, \u0662, \u0663)"},
        {VXListSymbolFormatType::listSymbolFormatTypeWithValue(0), "None"},
        {VXListSymbolFormatType::listSymbolFormatTypeWithValue(6), "#\u2013"},
        {VXListSymbolFormatType::listSymbolFormatTypeWithValue(7), "# \u2013"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value->stringDescription(), QString::fromUtf8(c.text)) << c.value->description().toStdString();
}

} // namespace
