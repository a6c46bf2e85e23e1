#pragma once
// The RTF control words that import knows, each with the family of handling
// it belongs to (`group`), which member of the family it is (`value`) and a
// fixed argument shared by several words of one member (`parameter`): an
// underline style, a section-break kind, a picture type. Words are written
// without their backslash; control symbols are the one byte after it.

#include <cstdint>

// The families of `VXRTFKeyword::group`.
enum VXRTFKeywordGroup : uint32_t {
    VXRTFGroupHeader = 0,
    VXRTFGroupDestination = 1,
    VXRTFGroupSpecialCharacter = 2,
    VXRTFGroupTable = 3,
    VXRTFGroupCharacterFormat = 4,
    VXRTFGroupRevision = 5,
    VXRTFGroupShapePosition = 6,
    VXRTFGroupColorComponent = 7,
    VXRTFGroupParagraphFormat = 8,
    VXRTFGroupPage = 9,
    VXRTFGroupSection = 10,
    VXRTFGroupCellBorder = 11,
    VXRTFGroupFacingPages = 12,
    VXRTFGroupPicture = 13,
    VXRTFGroupNotes = 14,
};

struct VXRTFKeyword {
    const char* word;
    uint32_t group;
    int16_t value;
    int32_t parameter;
};

// The row for the word (exact, case-sensitive), or null.
const VXRTFKeyword* VXRTFKeywordLookup(const char* word);

// The whole table, for callers that walk it.
const VXRTFKeyword* VXRTFKeywordTable(uint32_t* count);
