/*
 * Holds the facts about the style kinds in one constant table and looks them up by kind. The rows
 * stand in the order of the VXStyleKind enumerators, because a kind's numeric value is its row
 * index. The table is constexpr, so it is ready before the header's QString constants are built
 * from it at program start.
 */
#include "attributes/styles/VXStyleKind.h"

namespace {

// The page style's ID prefix is "VXAS", not formed from its pooled prefix;
// section styles and style sets share "VXSS".
constexpr std::array<VXStyleKindInfo, VXStyleKindCount> kKinds = {{
    {"VXCharacterStyle", "character-style", "cs", "VXCS-%@", 10, "character-styles",
     "VXStyleSetChangedCharacterStyleContainment"},
    {"VXParagraphStyle", "paragraph-style", "ps", "VXPS-%@", 20, "paragraph-styles",
     "VXStyleSetChangedParagraphStyleContainment"},
    {"VXListStyle", "list-style", "ls", "VXLS-%@", 20, "list-styles", "VXStyleSetChangedListStyleContainment"},
    {"VXSectionStyle", "section-style", "ss", "VXSS-%@", 10, "section-styles",
     "VXStyleSetChangedSectionStyleContainment"},
    {"VXPageStyle", "page-style", "pgs", "VXAS-%@", 30, "page-styles", "VXStyleSetChangedPageStyleContainment"},
    {"VXNoteStyle", "note-style", "ns", "VXNS-%@", 30, "note-styles", "VXStyleSetChangedNoteStyleContainment"},
    {"VXIndexStyle", "index-style", "is", "VXIS-%@", 30, "index-styles", "VXStyleSetChangedIndexStyleContainment"},
    {"VXTableStyle", "table-style", "tas", "VXTS-%@", 25, "table-styles", "VXStyleSetChangedTableStyleContainment"},
    {"VXAutotitleStyle", "autotitle-style", "ats", "VXATS-%@", 30, "autotitle-styles",
     "VXStyleSetChangedAutotitleStyleContainment"},
}};

} // namespace

const VXStyleKindInfo& VXStyleKindInfoFor(VXStyleKind kind)
{
    // The index is not range-checked, so kind must be one of the enumerators: List is 2 and gives
    // the third row, with prefix "ls".
    return kKinds[size_t(VXStyleKindIndex(kind))];
}
