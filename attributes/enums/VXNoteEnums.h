/*
 * Defines the enumerated values for note placement, splitting, symbols, separators and numbering.
 * The named accessors are shorthand for a table lookup by number, so repeated calls give the same
 * shared instance and results can be compared by pointer. An accessor called none() returns the
 * real instance of row 0, with its own XML name, and not a null pointer. Numbers and XML names are
 * what documents store, so a different menu order belongs in kMenuOrder or in the row order, not
 * in new numbers.
 */
#pragma once
// Enumerated values of notes and note streams.

#include "attributes/enums/VXEnum.h"

// The menu order below moves "End of Document" (value 2) behind values 3 and 4 without touching
// the stored numbers.
VX_ENUM_CLASS_BEGIN(VXNotePosition, notePositionWithValue, Localized,
    {0, "bottom-of-column", "Bottom of Page"},
    {1, "below-text", "Below Text"},
    {2, "end-of-document", "End of Document"},
    {3, "end-of-section", "End of Section"},
    {4, "end-of-page-range", "End of Page Section"})
    static constexpr int32_t kMenuOrder[] = {0, 1, 3, 4, 2};
    // Older readers know only the first three positions: the later ones fall
    // back to the end of the document.
    VXNotePosition* notePositionByLimitingForOldValues() const;
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXNoteSplittingPermission, noteSplittingPermissionWithValue, Localized,
    {0, "nowhere", "Nowhere"},
    {1, "between-paragraphs", "Between Paragraphs"},
    {2, "anywhere", "Anywhere"})

VX_ENUM_CLASS_BEGIN(VXNoteSymbolFormat, noteSymbolFormatWithValue, Localized,
    {0, "none", "None"},
    {1, "wrap-round-braces", "Round Brackets (#)"},
    {2, "wrap-square-braces", "Square Brackets [#]"},
    {3, "add-dot", "Dot After #."},
    {4, "add-dash", "Dash After #-"})
    static VXNoteSymbolFormat* none() { return noteSymbolFormatWithValue(0); }
    // The numbers passed by these accessors must match the rows above; a number without a row
    // would make the accessor return null.
    static VXNoteSymbolFormat* roundBrackets() { return noteSymbolFormatWithValue(1); }
    static VXNoteSymbolFormat* squareBrackets() { return noteSymbolFormatWithValue(2); }
    static VXNoteSymbolFormat* dotAfter() { return noteSymbolFormatWithValue(3); }
    static VXNoteSymbolFormat* dashAfter() { return noteSymbolFormatWithValue(4); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS_BEGIN(VXNoteSeperatorPlacement, noteSeperatorPlacementWithValue, Localized,
    {0, "none", "No line"},
    {1, "left", "Left"},
    {2, "right", "Right"},
    {3, "center", "Centre"})
    static VXNoteSeperatorPlacement* none() { return noteSeperatorPlacementWithValue(0); }
    static VXNoteSeperatorPlacement* left() { return noteSeperatorPlacementWithValue(1); }
    static VXNoteSeperatorPlacement* right() { return noteSeperatorPlacementWithValue(2); }
    static VXNoteSeperatorPlacement* center() { return noteSeperatorPlacementWithValue(3); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS_BEGIN(VXNoteIndexingType, noteIndexingTypeWithValue, Localized,
    {0, "serial", "Continuous"},
    {1, "restart-every-page", "Restart Every Page"},
    {3, "restart-every-page-range", "Restart Every Page Section"},
    {2, "restart-every-section", "Restart Every Section"})
    static VXNoteIndexingType* serial() { return noteIndexingTypeWithValue(0); }
    static VXNoteIndexingType* restartAtEveryPage() { return noteIndexingTypeWithValue(1); }
    // The page-range row has value 3 but stands third in the table, ahead of value 2. Menus
    // without a kMenuOrder follow the table and so list 0, 1, 3, 2.
    static VXNoteIndexingType* restartAtEveryPageRange() { return noteIndexingTypeWithValue(3); }
    // Value 2 is the fourth row. The lookup matches on the value, so a row's position must not be
    // used in its place.
    static VXNoteIndexingType* restartAtEverySection() { return noteIndexingTypeWithValue(2); }
VX_ENUM_CLASS_END

// What follows the note symbol; the display names are appended to the
// symbol's, so their leading blank belongs to the key.
VX_ENUM_CLASS(VXNoteSymbolSuffix, noteSymbolSuffixWithValue, Localized,
    {0, "none", ""},
    {1, "tab", " + Tab"},
    {2, "space", " + Space"})
