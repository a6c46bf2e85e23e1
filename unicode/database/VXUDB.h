// The character database: one fixed record of properties for every code
// point, read through a three-level table that VXUDB_Initialize builds from
// the compiled-in tables (VXUDBTables.cpp, made by generator/make_udb_tables.py).
//
// A lookup is three dependent loads with no test: before VXUDB_Initialize and
// for every code point that no range covers, the table answers the default
// record, so no accessor can fail.
#pragma once

#include <array>
#include <cstdint>

enum VXUDBScript : int32_t {
    VXUDBScriptNone = 0,
    VXUDBScriptHebrew = 1,
    VXUDBScriptLatin = 2,
    VXUDBScriptGreek = 3,
    VXUDBScriptCyrillic = 4,
    VXUDBScriptArabic = 5,
    VXUDBScriptCJK = 6,
    VXUDBScriptSyriac = 7,
    VXUDBScriptThaana = 8,
    VXUDBScriptEthiopic = 9,
    VXUDBScriptGeorgian = 10,
    VXUDBScriptThai = 11,
    VXUDBScriptLao = 12,
    VXUDBScriptCoptic = 13,
    VXUDBScriptMandaic = 14,
};

// Input classes of the bidirectional algorithm. 19 to 22 are our own: the
// Hebrew letters and points, the hyphen-minus and the ASCII brackets get rules
// of their own there.
enum VXUnicodeDirection : int32_t {
    VXDirL = 0,
    VXDirLRE = 1,
    VXDirLRO = 2,
    VXDirR = 3,
    VXDirAL = 4,
    VXDirRLE = 5,
    VXDirRLO = 6,
    VXDirPDF = 7,
    VXDirEN = 8,
    VXDirES = 9,
    VXDirET = 10,
    VXDirAN = 11,
    VXDirCS = 12,
    VXDirNSM = 13,
    VXDirBN = 14,
    VXDirB = 15,
    VXDirS = 16,
    VXDirWS = 17,
    VXDirON = 18,
    VXDirHebrew = 19,
    VXDirHyphenMinus = 20,
    VXDirOpeningBracket = 21,
    VXDirClosingBracket = 22,
};

// Columns of the line-break state table.
enum VXUDBLineBreakClass : int32_t {
    VXLineBreakAlphabetic = 0,
    VXLineBreakSpace = 1,
    VXLineBreakNumeric = 2,
    VXLineBreakQuotation = 3,
    VXLineBreakOpeningPunctuation = 4,
    VXLineBreakClosingPunctuation = 5,
    VXLineBreakExclamation = 6,
    VXLineBreakHyphen = 7,
    VXLineBreakDash = 8,
    VXLineBreakSolidus = 9,
    VXLineBreakIdeograph = 10,
    VXLineBreakKana = 11,
    VXLineBreakNonStarter = 12,
    VXLineBreakInfix = 13,
    VXLineBreakGlue = 14,
};

enum VXUDBJoiningClass : int32_t {
    VXJoiningRight = 0,
    VXJoiningLeft = 1,
    VXJoiningDual = 2,
    VXJoiningCausing = 3,
    VXJoiningNone = 4,
    VXJoiningTransparent = 5,
};

enum VXUDBWordBreakRole : int32_t {
    VXWordBreakControl = 0,
    VXWordBreakKana = 1,
    VXWordBreakDigit = 2,
    VXWordBreakSpace = 3,
    VXWordBreakPunctuation = 4,
    VXWordBreakSoftHyphen = 5,
    VXWordBreakOpening = 6,
    VXWordBreakClosing = 7,
    VXWordBreakHebrew = 8,
    VXWordBreakApostrophe = 9,
    VXWordBreakQuotationMark = 10,
    VXWordBreakOtherQuotationMark = 11,
    VXWordBreakGreek = 12,
    VXWordBreakCyrillic = 13,
    VXWordBreakArabicIndicDigit = 14,
    VXWordBreakLetter = 15,
    VXWordBreakAmpersand = 16,
    VXWordBreakIdeograph = 17,
    VXWordBreakCombiningMark = 18,
    VXWordBreakInlineObject = 19,
    VXWordBreakObjectReplacement = 20,
};

enum VXUDBJustificationType : int32_t {
    VXJustificationNone = 0,
    VXJustificationInterWord = 1,
    VXJustificationInterCharacter = 2,
    VXJustificationKashida = 3,
    VXJustificationDashAndEllipsis = 4,
};

// Bits of VXUDBCharacterData::flags.
enum : uint8_t {
    VXUDBFlagParagraphBreak = 1 << 0,
    VXUDBFlagAddSpaceAfter = 1 << 1,
    VXUDBFlagAddSpaceBefore = 1 << 2,
    VXUDBFlagSqueezeAtLineEnd = 1 << 3,
    VXUDBFlagOpenQuoteAfter = 1 << 4,
    VXUDBFlagDigit = 1 << 5,
    VXUDBFlagWhitespace = 1 << 6,
    VXUDBFlagLetter = 1 << 7,
};

// A mapped value (case folding, decomposition, uppercase) is one code point,
// or, with this bit set, an offset into udb_character_pool where a sequence
// ending in 0 starts. 0 means no mapping.
constexpr uint32_t VXUDBPoolBit = 0x80000000u;

struct VXUDBCharacterData {
    int32_t script;
    int32_t direction;
    int32_t lineBreakClass;
    int32_t joiningClass;
    int32_t wordBreakRole;
    int32_t justificationType;
    uint32_t caseFolding;
    uint32_t decomposition;
    uint32_t uppercase;
    uint8_t flags;
};

// The compiled-in tables. Each range is {first, end (exclusive), record index}.
extern const uint32_t udb_character_ranges[][3];
extern const uint32_t udb_character_range_count;
extern const VXUDBCharacterData udb_character_data[];
extern const uint32_t udb_character_data_count;
extern const VXUDBCharacterData udb_default_character_data;
extern const uint32_t udb_character_pool[];
extern const uint32_t udb_character_pool_count;

// The lookup structure: root[bits 16-23] -> page[bits 8-15] -> leaf[bits 0-7].
struct VXUDBLeafPage {
    const VXUDBCharacterData* records[256];
};
struct VXUDBMiddlePage {
    const VXUDBLeafPage* leaves[256];
};
extern std::array<const VXUDBMiddlePage*, 256> udb_lookup_root;

// Builds the lookup structure; later calls do nothing.
void VXUDB_Initialize();

// How many pages the lookup structure holds (the root, the second-level and
// leaf pages, and the two shared blank pages).
int VXUDBPageCount();

inline const VXUDBCharacterData& VXUDBGetCharacterData(uint32_t c)
{
    return *udb_lookup_root[(c >> 16) & 0xFF]->leaves[(c >> 8) & 0xFF]->records[c & 0xFF];
}

inline int32_t VXUDBGetCharacterScript(uint32_t c) { return VXUDBGetCharacterData(c).script; }
inline int32_t VXUDBGetCharacaterDirection(uint32_t c) { return VXUDBGetCharacterData(c).direction; }
inline int32_t VXUDBGetCharacterLineBreakClass(uint32_t c) { return VXUDBGetCharacterData(c).lineBreakClass; }
inline int32_t VXUDBGetArabicJoiningClass(uint32_t c) { return VXUDBGetCharacterData(c).joiningClass; }
inline int32_t VXUDBGetCharacterWordBreakRole(uint32_t c) { return VXUDBGetCharacterData(c).wordBreakRole; }
inline int32_t VXUDBGetJustificationType(uint32_t c) { return VXUDBGetCharacterData(c).justificationType; }
inline uint32_t VXUDBGetCaseFolding(uint32_t c) { return VXUDBGetCharacterData(c).caseFolding; }
inline uint32_t VXUDBGetCanonicalDecomposition(uint32_t c) { return VXUDBGetCharacterData(c).decomposition; }
inline uint32_t VXUDBGetUppercase(uint32_t c) { return VXUDBGetCharacterData(c).uppercase; }

// The 0-terminated sequence at a pool offset (a mapped value less VXUDBPoolBit).
inline const uint32_t* VXUDBCharacterPoolGetStringAtOffset(uint32_t offset)
{
    return udb_character_pool + offset;
}

inline bool VXUDBHasFlag(uint32_t c, uint8_t flag) { return (VXUDBGetCharacterData(c).flags & flag) != 0; }

inline bool VXUDBCharacterIsParagraphBreak(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagParagraphBreak); }
inline bool VXUDBSmartPasteShouldAddSpaceAfterCharacter(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagAddSpaceAfter); }
inline bool VXUDBSmartPasteShouldAddSpaceBeforeCharacter(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagAddSpaceBefore); }
inline bool VXUDBCanSqueezeAtLineEnd(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagSqueezeAtLineEnd); }
inline bool VXUDBShouldOpenQuoteAfter(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagOpenQuoteAfter); }
inline bool VXUDBIsDigit(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagDigit); }
inline bool VXUDBIsWhitespace(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagWhitespace); }
inline bool VXUDBIsLetter(uint32_t c) { return VXUDBHasFlag(c, VXUDBFlagLetter); }

inline bool VXUDBIsAlphanumeric(uint32_t c)
{
    return VXUDBHasFlag(c, VXUDBFlagLetter | VXUDBFlagDigit);
}

inline bool VXUDB_ISNonSpacingMark(uint32_t c)
{
    return VXUDBGetArabicJoiningClass(c) == VXJoiningTransparent;
}

// The script of a character for script runs: its own when it has one (and
// then it becomes the caller's current script); a mark (transparent) keeps
// the current script; anything else has none.
int32_t VXUDBResolveCharacterScript(uint32_t c, int32_t* currentScript);

// What word counting needs of a character in one lookup: its word-break role,
// and whether it is a mark, a paragraph break, or a separator inside numbers
// (European separator or common separator).
int32_t VXUDBGetStuffForStats(uint32_t c, bool* isMark, bool* isParagraphBreak, bool* isNumberSeparator);

// Breaks recognised by value alone, without a lookup.
inline bool VXUDB_IsSectionBreak(uint32_t c) { return c == 0x0003 || c == 0xF501 || c == 0xF502; }
inline bool VXUDB_IsPageStyleBreak(uint32_t c) { return c == 0x0003 || c == 0xF501; }
inline bool VXUDB_IsEOT(uint32_t c) { return c == 0x0003 || c == 0xF41A || c == 0xF41B; }
