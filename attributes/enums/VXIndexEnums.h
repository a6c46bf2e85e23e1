/*
 * Defines the enumerated values for indexes, citations, story sorting and autotitles as tables
 * that the macros expand into classes. Both the number and the XML name of a row are storage
 * format: older archives are read by number, XML by exact name. A respelled name, even "tilda" or
 * "first-apperance", would make existing documents resolve to the default instance, and a changed
 * number would alter what older archives yield. Row order counts as well, since the first row is
 * the default and, with no kMenuOrder in these classes, menus follow table order.
 */
#pragma once
// Enumerated values of indexes, citations, story elements and autotitles.

#include "attributes/enums/VXEnum.h"

// No class here sets kLookupMiss, so the two lookups differ on a miss:
// indexSortingTypeWithValue(3) gives none, while an unknown XML name gives the "simple" instance.
VX_ENUM_CLASS(VXIndexSortingType, indexSortingTypeWithValue, Localized,
    {0, "simple", "Simple"},
    {1, "letter-by-letter", "Letter by Letter"},
    {2, "word-by-word", "Word by Word"})

VX_ENUM_CLASS(VXIndexNumbersAndSymbolsGroupHandlingType, indexNumbersAndSymbolsGroupHandlingTypeWithValue, Localized,
    {0, "none", "Don't Group Separately"},
    {1, "group-numbers-separately", "Group Numbers Separately"},
    {2, "group-symbols-separately", "Group Symbols Separately"},
    {3, "group-numbers-and-symbols-separately", "Group Numbers & Symbols Separately"},
    {4, "group-numbers-and-symbols-together", "Group Numbers & Symbols Together"})

VX_ENUM_CLASS(VXIndexLayoutType, indexLayoutTypeWithValue, Localized,
    {0, "indented", "Indented"},
    {1, "run-in", "Run-In"})

VX_ENUM_CLASS(VXIndexRecordReferenceType, indexRecordReferenceTypeWithValue, Localized,
    {0, "direct", "Direct"},
    {1, "generic", "Generic"})

VX_ENUM_CLASS(VXIndexLocatorRangeAbbreviationType, indexLocatorAbbreviationTypeWithValue, Localized,
    {0, "none", "No Abbreviation"},
    {1, "last-two-digits", "Last Two Digits"},
    {2, "changed-digits", "Changed Digits"},
    {3, "chicago", "Chicago"})

VX_ENUM_CLASS(VXIndexMarkType, indexMarkTypeWithValue, Localized,
    {0, "regular", "Regular"},
    {1, "main", "Main"},
    {2, "footnote", "Footnote"},
    {3, "figure", "Figure"},
    {4, "table", "Table"},
    {5, "passim", "passim"},
    {6, "ff", "ff."},
    {7, "custom-1", "custom 1"},
    {8, "custom-2", "custom 2"},
    {9, "custom-3", "custom 3"},
    {10, "custom-4", "custom 4"},
    {11, "custom-5", "custom 5"})

VX_ENUM_CLASS(VXIndexMarkScope, indexMarkScopeWithValue, Localized,
    {0, "word", "Word"},
    {1, "paragraph", "Paragraph"},
    {2, "section", "Section"},
    {3, "page-range", "Page Section"},
    {4, "autotitle-section", "End of Auto-Title Section"})

VX_ENUM_CLASS_BEGIN(VXCitationDelimiterType, citationDelimiterTypeWithValue, None,
    {0, "curly-brackets", nullptr},
    {1, "square-brackets", nullptr},
    {2, "tilda", nullptr},
    {3, "pipe", nullptr},
    {4, "double-square-brackets", nullptr},
    {5, "double-angle-brackets", nullptr},
    {6, "paranthesis-plus", nullptr})
    // The delimiters that open and close a citation; a value outside the
    // table gives the curly brackets.
    QString openingDelimiter() const;
    // Takes its text from the same array entry as openingDelimiter(), so the two stay paired:
    // value 6 opens with "(+" and closes with "+)".
    QString closingDelimiter() const;
    // The two delimiters with a blank between them.
    QString stringDescription() const override;
// A row added to this class needs a delimiter pair at the index equal to its value. A row with
// value 7 and no pair would read and write under its own XML name but show curly brackets.
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXStorySortingType, storySortingTypeWithValue, Localized,
    {0, "alphabetically", "Sort alphabetically"},
    {1, "first-apperance", "Sort by first apperance"},
    {2, "chronologically", "Sort chronologically"},
    {3, "importance", "Sort by importance"},
    {4, "marker", "Sort by marker"},
    {5, "story-character", "Sort by character"},
    {6, "story-location", "Sort by location"})

// The enclosures that sorting may skip.
VX_ENUM_CLASS_BEGIN(VXIgnoreEnclosureType, ignoreEnclosureTypeWithValue, None,
    {0, "parenthesis", nullptr},
    {1, "square-brackets", nullptr},
    {2, "curly-brackets", nullptr},
    {3, "angle-brackets", nullptr})
    // The enclosure's characters; an empty string outside the table.
    QString opening() const;
    // Uses the same index as opening(): value 3 gives "<" there and ">" here.
    QString closing() const;
// The rows and the enclosure pairs must grow together; a row with value 4 needs a fifth pair, or
// both accessors treat it as outside the table.
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXAutotitleInsertionPrefixType, autotitleInsertionPrefixTypeWithValue, Localized,
    {0, "none", "None"},
    {1, "return", "Return"},
    {2, "column-break", "Column Break"},
    {3, "page-break", "Page Break"},
    {4, "section-break", "Section Break"},
    {5, "page-style-break", "Page Section Break"})
