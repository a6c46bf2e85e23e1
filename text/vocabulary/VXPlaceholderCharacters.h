#pragma once
// The special characters of a text part and the inline objects that stand on
// placeholder characters: which character, attribute key, location type and
// digging bit belongs to each kind. Layout, editing, search and the document
// format all address the text through these numbers, so they are fixed.

#include "foundation/strings/VXStringAdditions.h"

#include <QString>

#include <cstdint>
#include <optional>

// ---- special characters (U+0003 and U+000D are in VXStringAdditions.h) ----
inline constexpr char16_t VXPageBreakCharacter = 0x000C;
inline constexpr char16_t VXTabCharacter = 0x0009;
inline constexpr char16_t VXLineBreakCharacter = 0x2028;
inline constexpr char16_t VXSoftHyphenCharacter = 0x00AD;
// Starts a new page range; the range's page attributes stand on it.
inline constexpr char16_t VXPageStyleBreakCharacter = 0xF501;
inline constexpr char16_t VXSectionBreakCharacter = 0xF502;
inline constexpr char16_t VXColumnBreakCharacter = 0xF503;
inline constexpr char16_t VXDirectionBreakingSpaceCharacter = 0xF500;
inline constexpr char16_t VXPageNumberVariableCharacter = 0xF800;
inline constexpr char16_t VXTotalPagesVariableCharacter = 0xF6FF;
// A run of hidden tracked-change text packed into one character.
inline constexpr char16_t VXHiddenChangeCharacter = 0xF40E;
// End marks of the rendered text of an inline object (a rendered citation
// ends in U+F41B, or is U+F41A alone when otherwise empty).
inline constexpr char16_t VXRenderedEmptyEndCharacter = 0xF41A;
inline constexpr char16_t VXRenderedEndCharacter = 0xF41B;
// Custom variable n (1 to 20) is U+F800 − n.
inline constexpr char16_t VXFirstCustomVariableCharacter = 0xF7FF;
inline constexpr char16_t VXLastCustomVariableCharacter = 0xF7EC;
constexpr char16_t VXCustomVariableCharacter(int n) { return char16_t(0xF800 - n); }
// Selection marks, present only while a text is archived: U+F300 + k opens
// and U+F310 + k closes selection k, U+F320 + k is an empty selection k.
inline constexpr char16_t VXSelectionAnchorCharacter = 0xF300;
inline constexpr char16_t VXSelectionEndCharacter = 0xF310;
inline constexpr char16_t VXSelectionInsertionPointCharacter = 0xF320;

// ---- placeholder characters of inline objects ----
inline constexpr char16_t VXAutotitleCharacter = 0xF6FD;
inline constexpr char16_t VXCitationCharacter = 0xF6FE;
inline constexpr char16_t VXHyperlinkCharacter = 0xF702;
inline constexpr char16_t VXLiveLocatorCharacter = 0xF705;
inline constexpr char16_t VXTableFormulaCharacter = 0xF706;
inline constexpr char16_t VXReferenceCharacter = 0xF6FA;
inline constexpr char16_t VXBookmarkCharacter = 0xF6FB;
inline constexpr char16_t VXIndexMarkCharacter = 0xF703;
inline constexpr char16_t VXStoryPointCharacter = 0xF704;
inline constexpr char16_t VXNoteCharacter = 0xF600;
inline constexpr char16_t VXDateCharacter = 0xF6FC;
inline constexpr char16_t VXInlineElementCharacter = 0xFFFC;
inline constexpr char16_t VXCustomInlineCharacter = 0xF701;
inline constexpr char16_t VXTableRowGroupCharacter = 0xF401;

// The inline kinds numbered by their placeholder; 0 is none. A table row
// group has no number.
using VXVariableLengthInlineType = int32_t;
enum : VXVariableLengthInlineType {
    VXVariableLengthInlineTypeNone = 0,
    VXVariableLengthInlineTypeAutotitle = 1,
    VXVariableLengthInlineTypeCitation = 2,
    VXVariableLengthInlineTypeHyperlink = 3,
    VXVariableLengthInlineTypeLiveLocator = 4,
    VXVariableLengthInlineTypeTableFormula = 5,
    VXVariableLengthInlineTypeReference = 6,
    VXVariableLengthInlineTypeBookmark = 7,
    VXVariableLengthInlineTypeIndexMark = 8,
    VXVariableLengthInlineTypeStoryPoint = 9,
    VXVariableLengthInlineTypeNote = 10,
    VXVariableLengthInlineTypeDate = 11,
    VXVariableLengthInlineTypeInlineElement = 12,
    VXVariableLengthInlineTypeCustomInline = 13,
};

// The kind of inline object whose inner text a text location points into.
using VXInlineLocationType = int32_t;
enum : VXInlineLocationType {
    kILT_None = 0,
    kILT_Annotation = 1,
    kILT_Autotitle = 2,
    kILT_Citation = 3,
    kILT_InlineElement = 4,
    kILT_WrappableInline = 5,
    kILT_Hyperlink = 6,
    kILT_Table = 7,
    kILT_XRef = 8,
    kILT_Bookmark = 9,
    kILT_IndexMark = 10,
    kILT_StoryPoint = 11,
    kILT_CustomInline = 12,
    kILT_NoteReference = 13,
    kILT_TextBox = 14,
    kILT_TableObject = 15,
    kILT_Date = 16,
    kILT_TableFormula = 17,
};
inline constexpr VXInlineLocationType VXInlineLocationTypeLast = kILT_TableFormula;

// The placeholder kinds whose inner text a search or conversion enters.
using VXDiggingPlaceType = uint32_t;
enum : VXDiggingPlaceType {
    VXDiggingPlaceTableRowGroup = 0x001,
    VXDiggingPlaceNote = 0x002,
    VXDiggingPlaceAutotitle = 0x004,
    VXDiggingPlaceCitation = 0x008,
    VXDiggingPlaceHyperlink = 0x010,
    VXDiggingPlaceLiveLocator = 0x020,
    VXDiggingPlaceTableFormula = 0x040,
    VXDiggingPlaceDate = 0x080,
    VXDiggingPlaceReference = 0x100,
    VXDiggingPlaceStoryPoint = 0x200,
    VXDiggingPlaceInlineElement = 0x400,
};
// Every mask fits in these eleven bits.
inline constexpr VXDiggingPlaceType VXDiggingPlaceTypeAll = 0x7FF;

// Type 0 (and anything above 13) is logged and answers 0.
char16_t VXVariableLengthInlineTypeCharacter(VXVariableLengthInlineType type);
// Type 0 is logged; 0 and anything above 13 answer no key.
std::optional<QString> VXVariableLengthInlineTypeKey(VXVariableLengthInlineType type);
// The location type of types 1 to 13; 0 for any other value.
VXInlineLocationType VXVariableLengthInlineTypeToInlineLocationType(VXVariableLengthInlineType type);
// The kind standing on a character; 0 for any other (U+F401 included).
VXVariableLengthInlineType VXVariableLengthInlineTypeWithCharacter(char16_t c);
// The attribute that holds the object of location types 1 to 17.
std::optional<QString> VXInlineLocationTypeAttributeKey(VXInlineLocationType type);
// The digging bit of a placeholder; 0 for characters that are no digging place.
VXDiggingPlaceType VXDiggingPlaceTypeWithCharacter(char16_t c);

// The XML name of location types 1 to 17; "none" for any other value.
QString stringFromInlineLocationType(VXInlineLocationType type);
// The type whose XML name the string is; 0 when none is.
VXInlineLocationType inlineLocationTypeValue(const QString& name);
