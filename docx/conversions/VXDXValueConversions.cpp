/*
 * Converts between the attribute texts of WordprocessingML and the document's own values: points,
 * colours and small integer type codes. The writing functions turn a code or length into text, and
 * the reading ones go back. They keep no state beyond constant tables that are built on first use,
 * so they can be called in any order. Unknown input gives a default and not an error. Several
 * codes share one text, so writing and reading back does not always return the same code. A code
 * added on one side usually needs its partner on the other.
 */
#include "docx/conversions/VXDXValueConversions.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXColorSpace.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/values/VXCellBorder.h"
#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/String.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// llround takes halves away from zero, and going through an integer keeps exponents and decimal
// points out of the attribute.
QString roundedText(double value) { return QString::number(int64_t(std::llround(value))); }

// The number at the start of the text (after white space), as strtod reads it.
double leadingNumber(const QString& text, bool integer)
{
    // Text after the number is ignored, so "12pt" reads as 12. Text that does not begin with a
    // number gives 0, like an empty one.
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return 0;
    char* end = nullptr;
    if (integer) {
        const long long value = std::strtoll(bytes.constData(), &end, 10);
        // The result is held to the 32-bit range, so "99999999999" becomes 2147483647. A double
        // holds each such integer exactly, so nothing is lost on the way out.
        return double(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }
    const double value = std::strtod(bytes.constData(), &end);
    // strtod also accepts "inf" and "nan" and overflows to infinity. All of these become 0, so
    // callers can calculate with the result.
    return std::isfinite(value) ? value : 0;
}

// The values are the single-precision quotients.
pf::Ref<VXColor> highlight(int red, int green, int blue)
{
    return VXColor::colorWithRedGreenBlueAlpha(double(float(red) / 255.0f), double(float(green) / 255.0f),
                                               double(float(blue) / 255.0f), 1.0);
}

} // namespace

// A point is 20 twips, so 12 points are written as "240".
QString twipsValueWithPointValue(double points) { return roundedText(points * 20); }
QString halfpointValueWithPointValue(double points) { return roundedText(points * 2); }
// Border widths are in eighths of a point: 0.5 becomes "4". VXDXCellBorderValue multiplies by
// 0.125 to undo this.
QString eighthPointValueWithPointValue(double points) { return roundedText(points * 8); }
// A point is 12700 EMU, so 72 points, one inch, are "914400".
QString emuValueWithPointValue(double points) { return roundedText(points * 12700); }
// A ratio of 0.5 is 50 percent and is written as "50000".
QString milipercentValueWithRatio(double ratio) { return roundedText(ratio * 100 * 1000); }
// Negative values are raised to 0 before the cast, since the result is unsigned.
QString stringWithFontSizeValue(double value) { return QString::number(uint64_t(std::llround(std::max(0.0, value)))); }

// A missing colour is written as black. Others are converted to sRGB first, since the six digits
// can mean nothing else, and come out in lower case without a number sign.
QString hexColorStringWithColor(const VXColor* color)
{
    if (!color)
        return QStringLiteral("000000");
    // The converted colour is held in a named reference because the component pointer on the next
    // line reads from it.
    const pf::Ref<VXColor> srgb = color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB);
    const double* rgb = srgb->components();
    // Clamping keeps each component within two hex digits. 0.5 gives 127.5, which rounds to 128
    // and is written as "80".
    auto component = [](double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    return QString::asprintf("%02x%02x%02x", component(rgb[0]), component(rgb[1]), component(rgb[2]));
}

// Codes outside 0 to 2 are written as "both", justified text. VXDXAlignmentValue reads that back
// as 3.
QString docxAlignmentValue(int32_t alignment)
{
    switch (alignment) {
    case 0: return QStringLiteral("start");
    case 1: return QStringLiteral("center");
    case 2: return QStringLiteral("end");
    default: return QStringLiteral("both");
    }
}

QString docxVerticalAlignValueWithSupersubTypeValue(int32_t supersub)
{
    switch (supersub) {
    case 1: return QStringLiteral("superscript");
    case 2: return QStringLiteral("subscript");
    default: return QStringLiteral("baseline");
    }
}

// The format has fewer numberings than the document, so codes are merged here. Code 6 is written
// as "decimal" and reads back as 0, and code 3 becomes "hebrew1" and reads back as 25.
QString docxNumberingFormatValueOfNumericNotation(int32_t notation)
{
    switch (notation) {
    case 0: case 6: case 7: case 8: case 24: return QStringLiteral("decimal");
    case 1: return QStringLiteral("upperRoman");
    case 2: return QStringLiteral("lowerRoman");
    case 3: case 25: return QStringLiteral("hebrew1");
    case 4: return QStringLiteral("upperLetter");
    case 5: return QStringLiteral("lowerLetter");
    default: return QStringLiteral("bullet");   // 9 to 23 and any other
    }
}

// Note symbols have a numbering of their own, not to be mixed with the notation codes above:
// upperRoman is 3 here and 1 there. Code 12 is written like 7 and reads back as 7.
QString docxNumberingFormatValueOfNoteSymbol(int32_t symbol)
{
    switch (symbol) {
    case 2: return QStringLiteral("lowerRoman");
    case 3: return QStringLiteral("upperRoman");
    case 4: return QStringLiteral("lowerLetter");
    case 5: return QStringLiteral("upperLetter");
    case 6: return QStringLiteral("chicago");
    case 7: case 12: return QStringLiteral("hebrew1");
    default: return QStringLiteral("decimal");
    }
}

// Gives the zero-based outline level, so "Heading 1" is 0 and "heading9" is 8. A name that is not
// a heading gives -1.
int32_t VXDXOutlineLevelOfHeadingName(const QString& name)
{
    const QString compact = name.simplified().remove(QLatin1Char(' ')).toLower();
    // After spaces are removed, seven letters and one digit must be left. "Heading 10" has nine
    // characters and is refused here, "heading0" by the digit test below.
    if (compact.size() != 8 || !compact.startsWith(QLatin1String("heading")))
        return -1;
    const QChar digit = compact.back();
    return digit >= QLatin1Char('1') && digit <= QLatin1Char('9') ? digit.unicode() - '1' : -1;
}

// Reads what docxNumberingFormatValueOfNoteSymbol writes. Formats it does not know, "decimal"
// among them, give 0.
int32_t VXDXNoteSymbolTypeOfNumberingFormat(const QString& format)
{
    if (format == QLatin1String("lowerRoman"))
        return 2;
    if (format == QLatin1String("upperRoman"))
        return 3;
    if (format == QLatin1String("lowerLetter"))
        return 4;
    if (format == QLatin1String("upperLetter"))
        return 5;
    if (format == QLatin1String("chicago"))
        return 6;
    if (format == QLatin1String("hebrew1"))
        return 7;
    return 0;
}

// The page number types are a third set of codes. Both 3 and 10 are written as "hebrew1".
QString docxNumberingFormatValueOfPageNumber(int32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("upperRoman");
    case 2: return QStringLiteral("lowerRoman");
    case 3: case 10: return QStringLiteral("hebrew1");
    case 4: return QStringLiteral("upperLetter");
    case 5: return QStringLiteral("lowerLetter");
    default: return QStringLiteral("decimal");
    }
}

// Builds the w:tab element for a stop, or the one that removes an inherited stop. Removal is
// matched by position, so both forms must write the position through the same conversion.
pf::Ref<VXXMLWriterElement> docxElementWithForClear(const VXTab& tab, bool forClear)
{
    // A tab without a type is treated as type 2, which ends up in the last branch as "start".
    const int32_t type = tab.type() ? tab.type()->value() : 2;
    QString val;
    // Clearing is tested first because it replaces the alignment altogether.
    if (forClear)
        val = QStringLiteral("clear");
    else if (type == 4)
        val = QStringLiteral("end");
    else if (type == 5)
        val = QStringLiteral("center");
    else if (type == 6)
        val = QStringLiteral("decimal");
    else
        val = QStringLiteral("start");
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::str(val), QStringLiteral("w:val"));
    attributes->setObjectForKey(pf::str(twipsValueWithPointValue(tab.position())), QStringLiteral("w:pos"));
    const int32_t leader = tab.leaderType() ? tab.leaderType()->value() : 0;
    // Indexed by leader type. The format has no separate names for 3 and 4 or for 1 and 6, so
    // VXDXTabLeaderTypeValue returns 4 for a written 3 and 1 for a written 6.
    static const char* const leaders[] = {nullptr, "dot", "hyphen", "middleDot", "middleDot", "underscore", "dot"};
    // The range test keeps the index inside the array and steps over the null at 0. A clearing tab
    // carries no leader.
    if (!forClear && leader >= 1 && leader <= 6)
        attributes->setObjectForKey(pf::str(QString::fromLatin1(leaders[leader])), QStringLiteral("w:leader"));
    return VXXMLWriterElement::elementWithNameAttributes(QStringLiteral("w:tab"), attributes.get());
}

pf::Ref<VXXMLWriterElement> docxElement(const VXTab& tab) { return docxElementWithForClear(tab, false); }
pf::Ref<VXXMLWriterElement> docxClearElement(const VXTab& tab) { return docxElementWithForClear(tab, true); }

int64_t VXDXIntegerValue(const QString& text) { return int64_t(leadingNumber(text, true)); }
double VXDXDoubleValue(const QString& text) { return leadingNumber(text, false); }

// Three spellings mean off and all other texts mean on. An empty text is on too, which suits an
// element such as w:b whose mere presence switches the property on.
bool VXDXOnOffValue(const QString& value)
{
    return !(value == QLatin1String("0") || value == QLatin1String("false") || value == QLatin1String("off"));
}

// The default colour stands in for "auto" alone. A value of the wrong length, such as "FFF" or an
// absent one, is black even when the caller passed another default.
pf::Ref<VXColor> VXDXColorValue(const QString& value, const VXColor* defaultColor)
{
    if (value == QLatin1String("auto"))
        return pf::Ref<VXColor>(const_cast<VXColor*>(defaultColor ? defaultColor : VXColor::blackColor()));
    if (value.size() != 6)
        return pf::Ref<VXColor>(VXColor::blackColor());
    pf::Ref<VXColor> color = VXColor::colorWithHexColorString(value);
    // Six characters that are not a colour give a null reference, which is replaced by black, so
    // callers always get a colour.
    return color ? color : pf::Ref<VXColor>(VXColor::blackColor());
}

// Two line types are told apart: 17 for "double" and 1 for all remaining styles, so "wave" becomes
// a single line. An empty value is no underline.
int32_t VXDXUnderlineLineTypeValue(const QString& value)
{
    if (value.isEmpty() || value == QLatin1String("none"))
        return 0;
    if (value == QLatin1String("double"))
        return 17;
    return 1;
}

// The result is null for a name outside the table, "none" included, so callers have to test it
// before use.
pf::Ref<VXColor> VXDXHighlightColorValue(const QString& value)
{
    static const QHash<QString, pf::Ref<VXColor>> colors = {
        {QStringLiteral("black"), pf::Ref<VXColor>(VXColor::blackColor())},
        {QStringLiteral("blue"), pf::Ref<VXColor>(VXColor::blueColor())},
        {QStringLiteral("cyan"), pf::Ref<VXColor>(VXColor::cyanColor())},
        {QStringLiteral("green"), pf::Ref<VXColor>(VXColor::greenColor())},
        {QStringLiteral("magenta"), pf::Ref<VXColor>(VXColor::magentaColor())},
        {QStringLiteral("red"), pf::Ref<VXColor>(VXColor::redColor())},
        {QStringLiteral("yellow"), pf::Ref<VXColor>(VXColor::yellowColor())},
        {QStringLiteral("white"), pf::Ref<VXColor>(VXColor::whiteColor())},
        {QStringLiteral("darkBlue"), highlight(0, 0, 139)},
        {QStringLiteral("darkCyan"), highlight(0, 139, 139)},
        {QStringLiteral("darkGreen"), highlight(0, 100, 0)},
        {QStringLiteral("darkMagenta"), highlight(128, 0, 128)},
        {QStringLiteral("darkRed"), highlight(139, 0, 0)},
        {QStringLiteral("darkYellow"), highlight(128, 128, 0)},
        {QStringLiteral("darkGray"), highlight(169, 169, 169)},
        {QStringLiteral("lightGray"), highlight(211, 211, 211)},
    };
    return colors.value(value);
}

// Accepts both the start/end and the left/right names. What is left over is justified, and that
// includes an empty text, which gives 3 and not 0.
int32_t VXDXAlignmentValue(const QString& value)
{
    if (value == QLatin1String("start") || value == QLatin1String("left"))
        return 0;
    if (value == QLatin1String("center"))
        return 1;
    if (value == QLatin1String("end") || value == QLatin1String("right"))
        return 2;
    return 3;
}

int32_t VXDXSupersubValue(const QString& value)
{
    if (value == QLatin1String("superscript"))
        return 1;
    if (value == QLatin1String("subscript"))
        return 2;
    return 0;
}

// Texts not listed give 2, the start tab. "clear" is among them, so this result alone does not
// tell a removed stop from a start one.
int32_t VXDXTabTypeValue(const QString& value)
{
    if (value == QLatin1String("right") || value == QLatin1String("end"))
        return 4;
    if (value == QLatin1String("center"))
        return 5;
    if (value == QLatin1String("decimal"))
        return 6;
    return 2;
}

// "heavy" is read as an underscore leader and is written back as "underscore".
int32_t VXDXTabLeaderTypeValue(const QString& value)
{
    if (value == QLatin1String("dot"))
        return 1;
    if (value == QLatin1String("hyphen"))
        return 2;
    if (value == QLatin1String("middleDot"))
        return 4;
    if (value == QLatin1String("underscore") || value == QLatin1String("heavy"))
        return 5;
    return 0;
}

// Formats outside the table count as decimal. Both Hebrew formats give 25, so "hebrew2" is written
// back as "hebrew1".
int32_t VXDXNumericNotationTypeValue(const QString& value)
{
    static const QHash<QString, int32_t> table = {
        {QStringLiteral("decimal"), 0},      {QStringLiteral("upperRoman"), 1},  {QStringLiteral("lowerRoman"), 2},
        {QStringLiteral("upperLetter"), 4},  {QStringLiteral("lowerLetter"), 5}, {QStringLiteral("none"), 19},
        {QStringLiteral("hebrew1"), 25},     {QStringLiteral("hebrew2"), 25},    {QStringLiteral("arabicAlpha"), 6},
        {QStringLiteral("bullet"), 9},
    };
    return table.value(value, 0);
}

// The exact text is looked up first, whatever its font. The font matters only for characters that
// stand for a bullet in one particular font.
int32_t VXDXBulletSymbolTypeValue(const QString& levelText, const QString& fontName)
{
    static const QHash<QString, int32_t> table = {
        {QString(QChar(0x2022)), 9},  {QString(QChar(0x25E6)), 10}, {QString(QChar(0x25A1)), 11},
        {QString(QChar(0x25C7)), 12}, {QString(QChar(0x25CF)), 13}, {QString(QChar(0x2013)), 13},
        {QString(QChar(0x2014)), 13}, {QStringLiteral("-"), 13},    {QString(QChar(0x25A0)), 14},
        {QString(QChar(0x2751)), 15}, {QString(QChar(0x25C6)), 16}, {QString(QChar(0x2756)), 17},
        {QString(QChar(0x27A2)), 18}, {QString(QChar(0x2713)), 20}, {QString(QChar(0x2714)), 21},
        {QString(QChar(0x2605)), 22}, {QStringLiteral("*"), 23},
    };
    auto found = table.constFind(levelText);
    if (found != table.constEnd())
        return *found;
    // A letter o in Courier New is the usual hollow bullet and gets the code of U+25E6. In other
    // fonts it goes on to the default.
    if (levelText == QLatin1String("o") && fontName == QLatin1String("Courier New"))
        return 10;
    // An empty text gives a null character here, which matches none of the comparisons below and
    // ends as 9.
    const QChar first = levelText.isEmpty() ? QChar() : levelText.at(0);
    if (fontName == QLatin1String("Wingdings") && first == QChar(0xF0A7))
        return 14;
    if (fontName == QLatin1String("Symbol") && first == QChar(0xF0A8))
        return 16;
    return 9;
}

// Levels count from 1 here. For level 3, "%1.%2.%3." returns 2, "%2.%3" returns 1, and "%1.%3."
// returns 0 because level 2 is skipped.
int32_t VXDXShownEnclosingLevels(const QString& levelText, int32_t level)
{
    // "%1.%2.%3." at level 3 shows the two levels above, each followed by a
    // dot; a text that joins them otherwise, or skips one, shows its own
    // number alone.
    QList<int32_t> levels;
    // Holds the text between neighbouring numbers, one entry fewer than levels. The entry before
    // number k is therefore at k - 1.
    QStringList between;
    qsizetype after = -1;
    for (qsizetype i = 0; i + 1 < levelText.size(); ++i) {
        const QChar digit = levelText.at(i + 1);
        if (levelText.at(i) != QLatin1Char('%') || digit < QLatin1Char('1') || digit > QLatin1Char('9'))
            continue;
        // Text before the first number is not collected, since after is still -1 then. What
        // follows the last number is not looked at either.
        if (after >= 0)
            between.append(levelText.mid(after, i - after));
        levels.append(digit.unicode() - '0');
        after = i + 2;
        // Together with the loop's own step this moves past both the percent sign and its digit.
        ++i;
    }
    // A single number shows no other level, and a text whose last number is not its own level does
    // not fit the pattern.
    if (levels.size() < 2 || levels.last() != level)
        return 0;
    for (qsizetype k = 0; k < levels.size(); ++k)
        if (levels.at(k) != levels.first() + k || (k > 0 && between.at(k - 1) != QLatin1String(".")))
            return 0;
    return int32_t(levels.size()) - 1;
}

namespace {

// What stands before the first level number of a level text and after its
// last; both empty for a text without numbers.
void levelTextOuterParts(const QString& levelText, QString* before, QString* after)
{
    // Both are positions of a percent sign. For "Chapter %1:" they are 8, which leaves "Chapter "
    // before and ":" after.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i + 1 < levelText.size(); ++i) {
        if (levelText.at(i) == QLatin1Char('%') && levelText.at(i + 1) >= QLatin1Char('1')
            && levelText.at(i + 1) <= QLatin1Char('9')) {
            if (first < 0)
                first = i;
            last = i;
            ++i;
        }
    }
    *before = first < 0 ? QString() : levelText.left(first);
    *after = first < 0 ? QString() : levelText.mid(last + 2);
}

} // namespace

// Tells whether a level text has wording around its numbers. "Article %1." gives "Article " and
// "." while "(%1)" is a known decoration and gives false. The two outputs are left untouched when
// the result is false.
bool VXDXLevelTextWords(const QString& levelText, QString* prefix, QString* suffix)
{
    QString before, after;
    levelTextOuterParts(levelText, &before, &after);
    // This has to come before the format test, which returns 0 for a bare number as well as for
    // unknown wording.
    if (before.isEmpty() && after.isEmpty())
        return false;
    // A decoration of the table is the format's; anything else is words.
    if (VXDXListSymbolFormatTypeValue(levelText) != 0)
        return false;
    *prefix = before;
    *suffix = after;
    return true;
}

QString VXDXBulletCharacter(const QString& levelText, const QString& fontName, bool* mapped)
{
    *mapped = false;
    // An empty or longer text is not a symbol character and goes back unchanged, with mapped left
    // false.
    if (levelText.size() != 1)
        return levelText;
    // The symbol fonts' characters, written either at their byte or in the
    // private-use area above U+F000.
    char16_t code = levelText.at(0).unicode();
    // 0xF0B7 becomes 0xB7, so one table serves both ways of writing the character.
    if (code >= 0xF020 && code <= 0xF0FF)
        code = char16_t(code - 0xF000);
    // 0xB0 maps to itself. Without its entry the degree sign would be taken as unknown and drawn
    // as a bullet.
    static const QHash<char16_t, char16_t> symbol = {
        {0xB7, 0x2022}, {0xA8, 0x2666}, {0xA7, 0x2663}, {0xA9, 0x2665}, {0xAA, 0x2660}, {0x2D, 0x2212},
        {0x2A, 0x2217}, {0xDE, 0x21D2}, {0xAE, 0x2192}, {0xB0, 0x00B0},
    };
    static const QHash<char16_t, char16_t> wingdings = {
        {0xA7, 0x25AA}, {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x75, 0x25C6},
        {0x76, 0x2756}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xE0, 0x27A2}, {0xFC, 0x2713}, {0xFB, 0x2717},
        {0x9F, 0x2022}, {0xA1, 0x25CB}, {0xAB, 0x2605}, {0x77, 0x2B25}, {0xF0, 0x21E8},
    };
    // Wingdings is matched by its beginning, so "Wingdings 2" goes through the same table, while
    // Symbol has to match in full. Case does not matter for either.
    const QHash<char16_t, char16_t>* table = fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ? &symbol
                                             : fontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive) ? &wingdings
                                                                                                                : nullptr;
    if (!table)
        return levelText;
    const auto found = table->constFind(code);
    *mapped = true;
    // A character the table does not know draws as the common bullet.
    return QString(QChar(found != table->constEnd() ? *found : char16_t(0x2022)));
}

// Turns the picture after \@ of a date field into a date pattern: "dddd, MMMM d, yyyy" becomes
// "EEEE, MMMM d, yyyy". An instruction without that switch gives a null string.
QString VXDXDatePatternOfFieldInstruction(const QString& instruction)
{
    const qsizetype at = instruction.indexOf(QLatin1String("\\@"));
    if (at < 0)
        return QString();
    QString picture = instruction.mid(at + 2).trimmed();
    if (picture.startsWith(QLatin1Char('"'))) {
        const qsizetype close = picture.indexOf(QLatin1Char('"'), 1);
        // If the closing quote is missing, the length of -1 takes everything to the end.
        picture = picture.mid(1, close < 0 ? -1 : close - 1);
    } else {
        // An unquoted picture ends at the first space, because other switches may follow it.
        picture = picture.section(QLatin1Char(' '), 0, 0);
    }
    // Letters of the picture become the pattern's; quoted text stays quoted.
    QString pattern;
    bool quoted = false;
    // The loop has no step of its own. Each branch must move i forward by what it has used.
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture.at(i);
        // A backslash makes the character after it text ("MMMM\ d").
        if (c == QLatin1Char('\\') && i + 1 < picture.size()) {
            const QChar literal = picture.at(i + 1);
            // An escaped letter is put in quotes so that the pattern does not read it as a field.
            // Other characters can stand as they are.
            pattern += literal.isLetter() ? QLatin1Char('\'') + QString(literal) + QLatin1Char('\'') : QString(literal);
            i += 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            pattern += c;
            ++i;
            continue;
        }
        if (quoted) {
            pattern += c;
            ++i;
            continue;
        }
        // This is tested before the runs of letters below, which would otherwise put the a in
        // quotes as plain text.
        if (picture.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            pattern += QLatin1Char('a');
            i += 5;
            continue;
        }
        // The length of the run chooses the form, so equal letters are taken together.
        qsizetype run = 1;
        while (i + run < picture.size() && picture.at(i + run) == c)
            ++run;
        // Three or four d's mean the weekday name, which the pattern writes with E. One or two
        // stay the day of the month. Years come out with two or four digits, so "yyy" becomes
        // "yyyy". M and m pass through in their own case, since they mean month and minute.
        if (c == QLatin1Char('d') || c == QLatin1Char('D'))
            pattern += run >= 4 ? QStringLiteral("EEEE") : run == 3 ? QStringLiteral("EEE") : QString(run, QLatin1Char('d'));
        else if (c == QLatin1Char('y') || c == QLatin1Char('Y'))
            pattern += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c.isLetter() && !QStringLiteral("MHhms").contains(c))
            pattern += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');   // no field of the pattern
        else
            pattern += QString(run, c);
        i += run;
    }
    return pattern;
}

// Reduces a level text to its decoration and looks that up: "%1.%2." leaves "." and gives 1,
// "(%1)" leaves "()" and gives 4.
int32_t VXDXListSymbolFormatTypeValue(const QString& levelText)
{
    // What stands before the first level number and after the last: the
    // separators between numbers of several levels ("%1.%2.") are no part
    // of the format.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i + 1 < levelText.size(); ++i) {
        if (levelText.at(i) == QLatin1Char('%') && levelText.at(i + 1) >= QLatin1Char('1')
            && levelText.at(i + 1) <= QLatin1Char('9')) {
            if (first < 0)
                first = i;
            last = i;
            ++i;
        }
    }
    // Without a number the whole text is the decoration, so a lone "-" gives 6.
    const QString rest = first < 0 ? levelText : levelText.left(first) + levelText.mid(last + 2);
    static const QHash<QString, int32_t> table = {
        {QString(), 0},           {QStringLiteral("."), 1},  {QStringLiteral(")"), 2},  {QStringLiteral(">"), 3},
        {QStringLiteral("()"), 4}, {QStringLiteral("[]"), 5}, {QStringLiteral("-"), 6}, {QStringLiteral("- "), 7},
    };
    // An unknown decoration gives 0, the same as none at all. VXDXLevelTextWords relies on this to
    // find wording.
    return table.value(rest, 0);
}

// An absent or unknown type is 0, the next-page break, which stringWithDXSectionTypeValue writes
// as "nextPage".
int32_t dxSectionTypeValue(const QString& value)
{
    if (value == QLatin1String("nextColumn"))
        return 1;
    if (value == QLatin1String("continuous"))
        return 2;
    if (value == QLatin1String("evenPage"))
        return 3;
    if (value == QLatin1String("oddPage"))
        return 4;
    return 0;
}

QString stringWithDXSectionTypeValue(int32_t kind)
{
    switch (kind) {
    case 1: return QStringLiteral("nextColumn");
    case 2: return QStringLiteral("continuous");
    case 3: return QStringLiteral("evenPage");
    case 4: return QStringLiteral("oddPage");
    default: return QStringLiteral("nextPage");
    }
}

// Styles that are not listed, "single" among them, become 1, a plain line. "nil" and "none" both
// mean no line.
int32_t VXDXBorderStrokeTypeValue(const QString& value)
{
    if (value.isNull())
        return 1;
    static const QHash<QString, int32_t> table = {
        {QStringLiteral("nil"), 0},          {QStringLiteral("none"), 0},         {QStringLiteral("dotted"), 2},
        {QStringLiteral("dashed"), 4},       {QStringLiteral("dashSmallGap"), 6}, {QStringLiteral("dotDash"), 7},
        {QStringLiteral("dotDotDash"), 8},
    };
    return table.value(value, 1);
}

pf::Ref<VXCellBorder> VXDXCellBorderValue(const QString& value, const QString& size, const QString& color)
{
    // The size is in eighths of a point, so "4" is 0.5. An absent size is taken as that same
    // width.
    const double width = size.isNull() ? 0.5 : double(VXDXIntegerValue(size)) * 0.125;
    return VXCellBorder::initWithBorderTypeWidthColor(VXDXBorderStrokeTypeValue(value), width,
                                                      VXDXColorValue(color, VXColor::blackColor()));
}

// The first member of the result tells how to read the second: 0 is a multiple of the line height,
// 1 a height in points.
VXDXLineSpacingValue VXDXLineSpacingFromLineRule(const QString& line, const QString& lineRule)
{
    const double value = VXDXDoubleValue(line);
    // Without a rule, or with "auto", the value counts in 240ths of a line, so "360" is 1.5 lines.
    // The lower bound keeps an empty or zero value from giving no height.
    if (lineRule.isNull() || lineRule == QLatin1String("auto"))
        return {0, std::max(value / 240.0, 0.01)};
    // Here the value is in twips, so "240" is 12 points, and at least 1 point is returned.
    if (lineRule == QLatin1String("exact"))
        return {1, std::max(value / 20.0, 1.0)};
    // A positive minimum gives the same result as an exact height. At zero or below it sets no
    // limit, so single spacing is returned.
    if (lineRule == QLatin1String("atLeast"))
        return value > 0 ? VXDXLineSpacingValue{1, std::max(value / 20.0, 1.0)} : VXDXLineSpacingValue{0, 1.0};
    return {0, 1.0};
}
