#pragma once
// Every conversion between WordprocessingML values and the model's: lengths
// (twips, half-points, eighth-points, EMU, thousandths of a percent, 240ths
// of a line), colours and the enumerated values. The readers name the rule
// they use and never convert on their own.
//
// Import functions take the attribute text, which may be absent (a null
// QString); none of them fails: unknown text maps to the stated fallback and
// text that is not a number reads as 0.

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXCellBorder;
class VXColor;
class VXTab;
class VXXMLWriterElement;

// --- numbers to attribute text (export) -----------------------------------
// Each rounds to the nearest integer, halves away from zero.
QString twipsValueWithPointValue(double points);
QString halfpointValueWithPointValue(double points);
QString eighthPointValueWithPointValue(double points);
QString emuValueWithPointValue(double points);
QString milipercentValueWithRatio(double ratio);
QString stringWithFontSizeValue(double value);
QString hexColorStringWithColor(const VXColor* color);

// --- enumerated values (export) -------------------------------------------
// `w:jc` of a `VXParagraphAlignment` value ("start", "center", "end", "both").
QString docxAlignmentValue(int32_t alignment);
// `w:vertAlign` of a `VXSupersubType` value.
QString docxVerticalAlignValueWithSupersubTypeValue(int32_t supersub);
// `w:numFmt` of a list level's `VXNumericNotationType`, a note's
// `VXNoteSymbolType` and a page number's `VXPageNumberType`.
QString docxNumberingFormatValueOfNumericNotation(int32_t notation);
QString docxNumberingFormatValueOfNoteSymbol(int32_t symbol);
// The outline level (0 to 8) of the word processors' built-in heading
// styles by name: "heading 1" … "heading 9" in any case, spaced or not
// ("Heading1"); -1 for any other name.
int32_t VXDXOutlineLevelOfHeadingName(const QString& name);
// The `VXNoteSymbolType` of a note properties' `w:numFmt` (decimal, and
// any format notes have no symbols for, as arabic numbers).
int32_t VXDXNoteSymbolTypeOfNumberingFormat(const QString& format);
QString docxNumberingFormatValueOfPageNumber(int32_t type);
// One `w:tab` for a tab stop; a clearing one has `w:val` "clear" and no
// leader.
pf::Ref<VXXMLWriterElement> docxElementWithForClear(const VXTab& tab, bool forClear);
pf::Ref<VXXMLWriterElement> docxElement(const VXTab& tab);
pf::Ref<VXXMLWriterElement> docxClearElement(const VXTab& tab);

// --- numbers from attribute text (import) ---------------------------------
// The leading integer of the text, 0 when there is none; held within 32 bits.
int64_t VXDXIntegerValue(const QString& text);
// The leading decimal number of the text, 0 when there is none.
double VXDXDoubleValue(const QString& text);
// Twips to points.
inline double VXDXPointsFromTwips(double twips) { return twips / 20.0; }

// --- enumerated values (import) -------------------------------------------
// The schema's on/off values: absent, "1", "true" and "on" are on; "0",
// "false" and "off" are off; any other text reads as on.
bool VXDXOnOffValue(const QString& value);
// "auto" gives the default colour; six hexadecimal digits that colour; any
// other text, absent included, black.
pf::Ref<VXColor> VXDXColorValue(const QString& value, const VXColor* defaultColor);
// The `VXLineType` value of `w:u`.
int32_t VXDXUnderlineLineTypeValue(const QString& value);
// The colour of `w:highlight`, or none ("none" included).
pf::Ref<VXColor> VXDXHighlightColorValue(const QString& value);
// `VXParagraphAlignment` value of `w:jc`: 0 start, 1 center, 2 end, 3 justify.
int32_t VXDXAlignmentValue(const QString& value);
// `VXSupersubType` value of `w:vertAlign`.
int32_t VXDXSupersubValue(const QString& value);
// `VXTabType` value of a `w:tab` `w:val` (never "clear": readers skip those).
int32_t VXDXTabTypeValue(const QString& value);
int32_t VXDXTabLeaderTypeValue(const QString& value);
// `VXNumericNotationType` of a list level's `w:numFmt`.
int32_t VXDXNumericNotationTypeValue(const QString& value);
// `VXNumericNotationType` of a bullet level, from its text and symbol font.
int32_t VXDXBulletSymbolTypeValue(const QString& levelText, const QString& fontName);
// `VXListSymbolFormatType` of a level text once its "%1".."%9" are removed.
int32_t VXDXListSymbolFormatTypeValue(const QString& levelText);
// The words around a level text's numbers when they are not one of the
// formats' decorations ("Chapter %1:" gives "Chapter " and ":"); false,
// and nothing set, for a text the format decorates.
bool VXDXLevelTextWords(const QString& levelText, QString* prefix, QString* suffix);
// A bullet level's text as the character it draws: the private-use codes
// of the Symbol and Wingdings fonts become their Unicode characters (with
// `mapped` set: the symbol font is then no longer needed), other texts
// stay as they are.
QString VXDXBulletCharacter(const QString& levelText, const QString& fontName, bool* mapped);
// The date pattern (of Unicode's locale data, as dates in the text hold)
// of a DATE field's instruction: its "\\@" picture with Word's day names
// ("dddd") and hour marks ("am/pm") as the pattern writes them; empty
// for an instruction without a picture.
QString VXDXDatePatternOfFieldInstruction(const QString& instruction);
// How many levels above a list level's own number its level text shows.
int32_t VXDXShownEnclosingLevels(const QString& levelText, int32_t level);
// Section break kind of `w:type`: 0 next page (also unknown or absent),
// 1 next column, 2 continuous, 3 even page, 4 odd page; and back.
int32_t dxSectionTypeValue(const QString& value);
QString stringWithDXSectionTypeValue(int32_t kind);
// `VXStrokeType` of a border's `w:val`.
int32_t VXDXBorderStrokeTypeValue(const QString& value);
// A border from its `w:val`, `w:sz` (eighth-points, 0.5 points when
// absent) and `w:color` (black when "auto" or absent).
pf::Ref<VXCellBorder> VXDXCellBorderValue(const QString& value, const QString& size, const QString& color);
// Line spacing of `w:spacing`: method 0 (multiple) or 1 (exact) with its
// number. A `w:line` without `w:lineRule` is read by the schema's default
// rule, "auto".
struct VXDXLineSpacingValue {
    int32_t method = 0;
    double number = 1.0;
};
VXDXLineSpacingValue VXDXLineSpacingFromLineRule(const QString& line, const QString& lineRule);
