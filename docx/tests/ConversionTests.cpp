/*
 * Pins the conversions between the texts of DOCX attributes and the model's numbers, enumerations,
 * colours, borders, tabs and spacings, in both directions. Larger groups of cases sit in tables: a
 * row holds the input and the expected result, one loop runs the rows, and the input is streamed
 * so that a failure names its row. Enumerated values are written as bare integers, so a
 * renumbering on either side of a conversion shows up as a mismatch. The tests share only a
 * constant null text, so none needs another to have run first.
 */
#include "docx/conversions/VXDXValueConversions.h"

#include "attributes/colors/VXColor.h"
#include "foundation/xml/VXXMLWriterElement.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/values/VXCellBorder.h"

#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

const QString kAbsent;   // a null text: the attribute is missing

TEST(DocxConversions, NumbersRoundHalvesAwayFromZero)
{
    EXPECT_EQ(twipsValueWithPointValue(10.25), QStringLiteral("205"));
    // 10.275 points are 205.5 twips, at 20 to the point, and the half goes up to 206. The line
    // before is a whole product, 205, that must stay as it is.
    EXPECT_EQ(twipsValueWithPointValue(10.275), QStringLiteral("206"));
    EXPECT_EQ(twipsValueWithPointValue(-3.5), QStringLiteral("-70"));
    // 11.25 points are 22.5 half-points, so the half rounds to 23.
    EXPECT_EQ(halfpointValueWithPointValue(11.25), QStringLiteral("23"));
    EXPECT_EQ(eighthPointValueWithPointValue(0.5), QStringLiteral("4"));
    EXPECT_EQ(emuValueWithPointValue(1), QStringLiteral("12700"));
    EXPECT_EQ(milipercentValueWithRatio(0.5), QStringLiteral("50000"));
    EXPECT_EQ(stringWithFontSizeValue(23.5), QStringLiteral("24"));
    auto orange = VXColor::colorWithRedGreenBlueAlpha(1.0, 0.5, 0.0, 1.0);
    // The green part is 0.5 * 255 = 127.5, which rounds to 128, or 80 in hexadecimal. The text is
    // lower-case and has no leading #.
    EXPECT_EQ(hexColorStringWithColor(orange.get()), QStringLiteral("ff8000"));
    // Text that is not a number reads as 0; huge numbers stay within 32 bits.
    EXPECT_EQ(VXDXIntegerValue(QStringLiteral("abc")), 0);
    // The leading digits count and the unit after them is dropped, so a number with a suffix is
    // not treated like "abc".
    EXPECT_EQ(VXDXIntegerValue(QStringLiteral("720pt")), 720);
    // 4294967295 is the largest unsigned 32-bit number. It must stop at INT32_MAX and not wrap
    // round to -1.
    EXPECT_EQ(VXDXIntegerValue(QStringLiteral("4294967295")), INT32_MAX);
    EXPECT_EQ(VXDXIntegerValue(kAbsent), 0);
    EXPECT_DOUBLE_EQ(VXDXDoubleValue(QStringLiteral("12.5")), 12.5);
    // Common number parsers accept "nan" as a number. Here it must read as 0, since a NaN would
    // spread through every later calculation.
    EXPECT_DOUBLE_EQ(VXDXDoubleValue(QStringLiteral("nan")), 0);
}

// The schema's false values are "0", "false" and "off"; absent means on.
TEST(DocxConversions, OnOffReadsTheSchemasFalseValuesAsOff)
{
    // "yes-ish" stands for unknown text: whatever is not one of the false values reads as on.
    for (const char* on : {"1", "true", "on", "yes-ish"})
        EXPECT_TRUE(VXDXOnOffValue(QString::fromUtf8(on))) << on;
    for (const char* off : {"0", "false", "off"})
        EXPECT_FALSE(VXDXOnOffValue(QString::fromUtf8(off))) << off;
    EXPECT_TRUE(VXDXOnOffValue(kAbsent));
}

TEST(DocxConversions, EnumeratedValuesFollowTheirTables)
{
    struct Case {
        // The readers share this signature, which lets one table mix them. A reader that returned
        // another type would need a table of its own.
        int32_t (*read)(const QString&);
        const char* text;   // nullptr: absent
        int32_t expected;
    };
    // Several texts may share a number: "left" and "start" are both 0, "both" and "distribute"
    // both 3. The result for a missing attribute differs by reader: alignment gives 3, underline
    // and tab leader 0, and a border stroke 1, while an explicit "nil" border gives 0. Unknown
    // text has its own fallback too, such as 0 for the section type "bogus".
    const Case cases[] = {
        {VXDXAlignmentValue, "left", 0},         {VXDXAlignmentValue, "start", 0},
        {VXDXAlignmentValue, "center", 1},       {VXDXAlignmentValue, "right", 2},
        {VXDXAlignmentValue, "both", 3},         {VXDXAlignmentValue, "distribute", 3},
        {VXDXAlignmentValue, nullptr, 3},        {VXDXSupersubValue, "superscript", 1},
        {VXDXSupersubValue, "subscript", 2},     {VXDXSupersubValue, "baseline", 0},
        {VXDXSupersubValue, "x", 0},             {VXDXUnderlineLineTypeValue, "single", 1},
        {VXDXUnderlineLineTypeValue, "double", 17}, {VXDXUnderlineLineTypeValue, "wave", 1},
        {VXDXUnderlineLineTypeValue, "", 0},     {VXDXUnderlineLineTypeValue, "none", 0},
        {VXDXUnderlineLineTypeValue, nullptr, 0}, {VXDXTabTypeValue, "bar", 2},
        {VXDXTabTypeValue, "right", 4},          {VXDXTabTypeValue, "end", 4},
        {VXDXTabTypeValue, "center", 5},         {VXDXTabTypeValue, "decimal", 6},
        {VXDXTabLeaderTypeValue, "heavy", 5},    {VXDXTabLeaderTypeValue, "middleDot", 4},
        {VXDXTabLeaderTypeValue, "hyphen", 2},   {VXDXTabLeaderTypeValue, nullptr, 0},
        {VXDXNumericNotationTypeValue, "lowerRoman", 2}, {VXDXNumericNotationTypeValue, "hebrew2", 25},
        {VXDXNumericNotationTypeValue, "none", 19}, {VXDXNumericNotationTypeValue, "chicago", 0},
        {VXDXListSymbolFormatTypeValue, "%1.%2.", 1}, {VXDXListSymbolFormatTypeValue, "(%1)", 4},
        {VXDXListSymbolFormatTypeValue, "%1:", 0}, {VXDXListSymbolFormatTypeValue, "%1)", 2},
        {dxSectionTypeValue, "continuous", 2},   {dxSectionTypeValue, "oddPage", 4},
        {dxSectionTypeValue, "bogus", 0},        {VXDXBorderStrokeTypeValue, nullptr, 1},
        {VXDXBorderStrokeTypeValue, "nil", 0},   {VXDXBorderStrokeTypeValue, "dotDotDash", 8},
        {VXDXBorderStrokeTypeValue, "double", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(c.text ? QString::fromUtf8(c.text) : kAbsent), c.expected) << (c.text ? c.text : "(absent)");
    // Goes from number to text and back, so each of the five section kinds needs a text of its own
    // that the reader knows.
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(dxSectionTypeValue(stringWithDXSectionTypeValue(kind)), kind);
    // 9 lies outside the kinds 0 to 4, and the writer still has to give a valid text.
    EXPECT_EQ(stringWithDXSectionTypeValue(9), QStringLiteral("nextPage"));
}

// Written values read back as what they were written from, where the
// reading tables allow.
TEST(DocxConversions, EnumeratedValuesWrittenAndReadBack)
{
    // The loop starts from the number because the texts do not survive the trip: "distribute"
    // reads as 3, and 3 is written as "both".
    for (int32_t alignment = 0; alignment <= 3; ++alignment)
        EXPECT_EQ(VXDXAlignmentValue(docxAlignmentValue(alignment)), alignment);
    EXPECT_EQ(docxAlignmentValue(3), QStringLiteral("both"));
    for (int32_t supersub = 0; supersub <= 2; ++supersub)
        EXPECT_EQ(VXDXSupersubValue(docxVerticalAlignValueWithSupersubTypeValue(supersub)), supersub);
    struct Case {
        QString (*write)(int32_t);
        int32_t value;
        const char* text;
    };
    // The three writers number their formats differently, so a value must go to the writer of its
    // own kind. "hebrew1" is 3 for a list's notation, 12 for a note symbol and 10 for a page
    // number, while 12 as a list's notation is "bullet". An unknown notation such as 99 also
    // becomes "bullet".
    const Case cases[] = {
        {docxNumberingFormatValueOfNumericNotation, 0, "decimal"},   {docxNumberingFormatValueOfNumericNotation, 3, "hebrew1"},
        {docxNumberingFormatValueOfNumericNotation, 5, "lowerLetter"}, {docxNumberingFormatValueOfNumericNotation, 12, "bullet"},
        {docxNumberingFormatValueOfNumericNotation, 24, "decimal"},  {docxNumberingFormatValueOfNumericNotation, 99, "bullet"},
        {docxNumberingFormatValueOfNoteSymbol, 6, "chicago"},        {docxNumberingFormatValueOfNoteSymbol, 1, "decimal"},
        {docxNumberingFormatValueOfNoteSymbol, 12, "hebrew1"},       {docxNumberingFormatValueOfPageNumber, 2, "lowerRoman"},
        {docxNumberingFormatValueOfPageNumber, 10, "hebrew1"},       {docxNumberingFormatValueOfPageNumber, 0, "decimal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.write(c.value), QString::fromUtf8(c.text)) << c.value;
    // Type 4 is written as "end", and the position of 36.5 points becomes 36.5 * 20 = 730 twips.
    // Leader 3 is written as "middleDot", which the reader turns into 4, so the leader is checked
    // only in the writing direction.
    auto tab = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(4), 36.5, u'.', VXTabLeaderType::tabLeaderTypeWithValue(3), 0);
    pf::Ref<VXXMLWriterElement> element = docxElement(*tab);
    EXPECT_EQ(element->name(), QStringLiteral("w:tab"));
    EXPECT_EQ(pf::stringValue(element->attributes()->objectForKey(QStringLiteral("w:val"))), QStringLiteral("end"));
    EXPECT_EQ(pf::stringValue(element->attributes()->objectForKey(QStringLiteral("w:pos"))), QStringLiteral("730"));
    EXPECT_EQ(pf::stringValue(element->attributes()->objectForKey(QStringLiteral("w:leader"))), QStringLiteral("middleDot"));
    // The same tab written as a clearing entry: its type gives way to "clear" and the leader
    // attribute is left out altogether.
    pf::Ref<VXXMLWriterElement> clearing = docxClearElement(*tab);
    EXPECT_EQ(pf::stringValue(clearing->attributes()->objectForKey(QStringLiteral("w:val"))), QStringLiteral("clear"));
    EXPECT_FALSE(clearing->attributes()->objectForKey(QStringLiteral("w:leader")));
}

// A level text of a thousand number tokens is read in one pass and gives a
// bounded level: no more than the eight enclosing levels a level can show,
// and a format from the table.
TEST(DocxConversions, ALevelTextOfAThousandTokensIsBounded)
{
    QString repeated, outline;
    // QString::arg replaces only the %1, so the first percent sign stays and the pass for 3 adds
    // "%3.". The numbers run from 1 to 9 and start again; as 999 is a multiple of 9, the last
    // token is "%1.".
    for (int i = 0; i < 1000; ++i)
        repeated += QStringLiteral("%%1.").arg(i % 9 + 1);
    for (int level = 1; level <= 9; ++level)
        outline += QStringLiteral("%%1.").arg(level);
    // Level 1 has no level around it, so the count is 0. At level 9 the repeated text still counts
    // 0 although it names levels 1 to 8, while the plain outline "%1." to "%9." counts all 8.
    EXPECT_EQ(VXDXShownEnclosingLevels(repeated, 1), 0);
    EXPECT_EQ(VXDXShownEnclosingLevels(repeated, 9), 0);
    EXPECT_EQ(VXDXShownEnclosingLevels(outline, 9), 8);
    EXPECT_EQ(VXDXListSymbolFormatTypeValue(repeated), 1);
    // The last full stop is chopped off so that the text ends in "%1)", the same ending as the
    // short "(%1)" below, and gets the same format.
    EXPECT_EQ(VXDXListSymbolFormatTypeValue(QStringLiteral("(") + repeated.chopped(1) + QStringLiteral(")")), 4);
    EXPECT_EQ(VXDXListSymbolFormatTypeValue(QStringLiteral("(%1)")), 4);
}

TEST(DocxConversions, BulletsByTextAndFont)
{
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QString(QChar(0x2022)), QString()), 9);
    // The letter "o" is a bullet of its own kind only in Courier New. In Arial it falls back to 9,
    // the value of the round bullet U+2022.
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QStringLiteral("o"), QStringLiteral("Courier New")), 10);
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QStringLiteral("o"), QStringLiteral("Arial")), 9);
    // U+F0A7 lies in the private use area, where a code has a meaning only together with its font,
    // so the font has to be passed along.
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QString(QChar(0xF0A7)), QStringLiteral("Wingdings")), 14);
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QString(QChar(0xF0A8)), QStringLiteral("Symbol")), 16);
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QString(QChar(0xF0B7)), QStringLiteral("Symbol")), 9);
    EXPECT_EQ(VXDXBulletSymbolTypeValue(QString(QChar(0x2013)), QString()), 13);
}

TEST(DocxConversions, ColoursHighlightsAndBorders)
{
    auto black = VXColor::blackColor();
    EXPECT_TRUE(VXDXColorValue(QStringLiteral("FF0000"), black)->isEqual(VXColor::colorWithHexColorString(QStringLiteral("FF0000")).get()));
    // The second argument is the colour to use for "auto". Where it is null, as in the next two
    // checks, five digits or a missing text give black.
    EXPECT_TRUE(VXDXColorValue(QStringLiteral("auto"), VXColor::whiteColor())->isEqual(VXColor::whiteColor()));
    EXPECT_TRUE(VXDXColorValue(QStringLiteral("12345"), nullptr)->isEqual(black));
    EXPECT_TRUE(VXDXColorValue(kAbsent, nullptr)->isEqual(black));
    // "none" gives a null colour, not a default one, so callers must test the result before using
    // it.
    EXPECT_FALSE(VXDXHighlightColorValue(QStringLiteral("none")));
    EXPECT_TRUE(VXDXHighlightColorValue(QStringLiteral("yellow"))->isEqual(VXColor::yellowColor()));
    auto darkRed = VXDXHighlightColorValue(QStringLiteral("darkRed"));
    // An ASSERT, because the next check dereferences the colour and a null one would crash the
    // test run.
    ASSERT_TRUE(darkRed);
    EXPECT_FLOAT_EQ(float(darkRed->components()[0]), 139.0f / 255.0f);
    // With size and colour missing, the border is half a point wide and black.
    auto border = VXDXCellBorderValue(QStringLiteral("single"), kAbsent, kAbsent);
    EXPECT_TRUE(border->isEqual(VXCellBorder::initWithBorderTypeWidthColor(1, 0.5, pf::Ref<VXColor>(black)).get()));
    // The size counts eighths of a point, so "16" is 2.0 points.
    auto dashed = VXDXCellBorderValue(QStringLiteral("dashed"), QStringLiteral("16"), QStringLiteral("00FF00"));
    EXPECT_TRUE(dashed->isEqual(
        VXCellBorder::initWithBorderTypeWidthColor(4, 2.0, VXColor::colorWithHexColorString(QStringLiteral("00FF00"))).get()));
}

// A `w:line` without `w:lineRule` is read by the schema's default, "auto".
TEST(DocxConversions, LineSpacingRules)
{
    struct Case {
        const char* line;
        const char* rule;
        int32_t method;
        double number;
    };
    // Method 0 is a multiple of single spacing, 240 to the line, so 360 gives 1.5; method 1 is a
    // height in points, 20 units to the point, so 240 gives 12. Small values are raised: 0 under
    // "auto" becomes 0.01, and 10 under "exact", half a point, becomes 1.0. "atLeast" with 0 sets
    // no height and gives one line, as does an unknown rule, whatever its number.
    const Case cases[] = {
        {"360", nullptr, 0, 1.5}, {"360", "auto", 0, 1.5}, {"0", "auto", 0, 0.01}, {"240", "exact", 1, 12.0},
        {"10", "exact", 1, 1.0}, {"300", "atLeast", 1, 15.0}, {"0", "atLeast", 0, 1.0}, {"360", "odd", 0, 1.0},
    };
    for (const Case& c : cases) {
        VXDXLineSpacingValue spacing = VXDXLineSpacingFromLineRule(QString::fromUtf8(c.line),
                                                                   c.rule ? QString::fromUtf8(c.rule) : kAbsent);
        EXPECT_EQ(spacing.method, c.method) << c.line << " " << (c.rule ? c.rule : "-");
        EXPECT_DOUBLE_EQ(spacing.number, c.number) << c.line << " " << (c.rule ? c.rule : "-");
    }
}

} // namespace

// Words around a level text's numbers are kept when they are no decoration
// of the format table; symbol-font bullets read as their characters; a DATE
// picture becomes the date pattern of the same date.
TEST(DocxConversions, LevelWordsBulletsAndDatePictures)
{
    struct Words {
        const char* levelText;
        bool words;
        const char* prefix;
        const char* suffix;
    };
    // The prefix ends at the first number and the suffix starts after the last, so the full stop
    // inside "%1.%2" belongs to neither. Spaces are kept. Mere decoration, or a text without a
    // number, gives false and two empty strings.
    for (const Words& c : {Words{"Chapter %1:", true, "Chapter ", ":"}, Words{"Part %1 -", true, "Part ", " -"},
                           Words{"Step %1.%2 of", true, "Step ", " of"}, Words{"%1.", false, "", ""},
                           Words{"(%1)", false, "", ""}, Words{"%1.%2.", false, "", ""}, Words{"none", false, "", ""}}) {
        // Declared inside the loop so that words found for one row cannot show up in the next.
        QString prefix, suffix;
        EXPECT_EQ(VXDXLevelTextWords(QString::fromUtf8(c.levelText), &prefix, &suffix), c.words) << c.levelText;
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.levelText;
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix)) << c.levelText;
    }
    struct Bullet {
        char16_t text;
        const char* font;
        char16_t shown;
        bool mapped;
    };
    // A character that needs no symbol font keeps its code and is not marked as mapped. Symbol's
    // bullet is recognised both as U+F0B7 and as U+00B7. A Wingdings code without an entry,
    // U+F001, becomes the round bullet and still counts as mapped.
    for (const Bullet& c : {Bullet{u'o', "Courier New", u'o', false}, Bullet{0x25AA, "", 0x25AA, false},
                            Bullet{0xF0B7, "Symbol", 0x2022, true}, Bullet{0x00B7, "Symbol", 0x2022, true},
                            Bullet{0xF0A7, "Wingdings", 0x25AA, true}, Bullet{0xF0D8, "Wingdings", 0x27A2, true},
                            Bullet{0xF0FC, "Wingdings", 0x2713, true}, Bullet{0xF001, "Wingdings", 0x2022, true}}) {
        bool mapped = false;
        EXPECT_EQ(VXDXBulletCharacter(QString(QChar(c.text)), QString::fromUtf8(c.font), &mapped), QString(QChar(c.shown)))
            << int(c.text) << " " << c.font;
        EXPECT_EQ(mapped, c.mapped) << int(c.text);
    }
    struct Picture {
        const char* instruction;
        const char* pattern;
    };
    // Day names change letters, "dddd" to "EEEE" and "ddd" to "EEE", and "am/pm" becomes "a", but
    // quoted text such as 'Week' is left alone. The picture may follow the switch without a space
    // or stand without quotes, a backslash before a space is dropped, and the MERGEFORMAT switch
    // is not part of it. Without a picture the pattern is empty.
    for (const Picture& c : {Picture{"DATE \\@ \"yyyy-MM-dd\"", "yyyy-MM-dd"},
                             Picture{"DATE \\@ \"dddd, MMMM d, yyyy\" \\* MERGEFORMAT", "EEEE, MMMM d, yyyy"},
                             Picture{"DATE \\@ \"d/M/yy h:mm am/pm\"", "d/M/yy h:mm a"},
                             Picture{"DATE \\@ \"'Week' ddd\"", "'Week' EEE"},
                             Picture{"DATE \\@\"MMMM\\ d', 'yyyy\"", "MMMM d', 'yyyy"}, Picture{"DATE \\@ dd.MM.yyyy", "dd.MM.yyyy"},
                             Picture{"DATE", ""}}) {
        EXPECT_EQ(VXDXDatePatternOfFieldInstruction(QString::fromUtf8(c.instruction)), QString::fromUtf8(c.pattern))
            << c.instruction;
    }
}
