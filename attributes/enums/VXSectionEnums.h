/*
 * Declares small enumerated classes through macros, each entry giving an integer, a string name
 * and a display text. Classes that need members of their own use the BEGIN and END pair, and two
 * of them override a description that the matching .cpp file derives from the value.
 */
#pragma once
// Enumerated values of sections, pages and line numbering.

#include "attributes/enums/VXEnum.h"

// The BEGIN form leaves the class body open, so the accessors below become members.
VX_ENUM_CLASS_BEGIN(VXColumnOrder, columnOrderWithValue, Localized,
    {0, "ltr", "Left to Right"},
    {1, "rtl", "Right to Left"})
    static VXColumnOrder* leftToRight() { return columnOrderWithValue(0); }
    // The 1 here must stay the value of the "rtl" entry above.
    static VXColumnOrder* rightToLeft() { return columnOrderWithValue(1); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXSectionStartOn, sectionStartOnWithValue, Localized,
    {0, "same-page", "Same Page"},
    {1, "next-page", "Next Page"},
    {2, "next-even-page", "Next Even Page"},
    {3, "next-odd-page", "Next Odd Page"})

// The page kind of older page styles.
VX_ENUM_CLASS(VXPageStyleType, pageStyleTypeWithValue, Localized,
    {0, "any-page", "All pages"},
    {1, "even-odd", "Even/Odd"})

VX_ENUM_CLASS(VXPageRangeStartOn, pageRangeStartOnWidthValue, Localized,
    {0, "any-page", "Any Page"},
    {1, "odd-page", "Odd Page"},
    {2, "even-page", "Even Page"})

VX_ENUM_CLASS_BEGIN(VXBackgroundImagePositioning, backgroundImagePositioningWithValue, Localized,
    {0, "top-left", "Top left"},
    {1, "top-centre", "Top centre"},
    {2, "top-right", "Top right"},
    {3, "middle-left", "Middle left"},
    {4, "centre", "Centre"},
    {5, "middle-right", "Middle right"},
    {6, "bottom-left", "Bottom left"},
    {7, "bottom-centre", "Bottom centre"},
    {8, "bottom-right", "Bottom right"},
    {9, "tile", "Tile"},
    {10, "fit-to-page", "Fit to page"})
    // The appearance-dependent picture of the position.
    pf::Ref<VXInterfaceImage> imageDescription() const override;
// Values 0 to 8 run row by row, so a value is row * 3 + column: bottom centre is 2 * 3 + 1 = 7.
// The picture table relies on this order, and a value beyond its end gets a null picture.
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXLineNumberingRestartMode, lineNumberingRestartModeWithValue, Localized,
    {0, "restart-with-page", "Restart With Page"},
    {1, "restart-with-section", "Restart With Section"},
    {2, "continuous", "Continuous"})

VX_ENUM_CLASS(VXLineNumberingWhat, lineNumberingWhatWithValue, Localized,
    {0, "lines", "Lines"},
    {1, "paragraphs", "Paragraphs"})

VX_ENUM_CLASS(VXLineNumberingPosition, lineNumberingPositionWithValue, Localized,
    {0, "before", "Before"},
    {1, "after", "After"},
    {2, "before-and-after", "Before & After"},
    {3, "alternate-before-and-after", "Alternate Before & After"},
    {4, "before-after-last-column", "Before, After With Last Column"})

VX_ENUM_CLASS(VXLineNumberingAlignment, lineNumberingAlignmentWithValue, Localized,
    {0, "natural", "Natural"},
    {1, "center", "Centre"},
    {2, "next-to-text", "Next to Text"})

VX_ENUM_CLASS_BEGIN(VXLineNumberingChannel, lineNumberingChannelWithValue, Localized,
    {0, "1", nullptr}, {1, "2", nullptr}, {2, "3", nullptr}, {3, "4", nullptr}, {4, "5", nullptr},
    {5, "6", nullptr}, {6, "7", nullptr}, {7, "8", nullptr}, {8, "9", nullptr}, {9, "10", nullptr})
    // "Channel 1" to "Channel 10".
    QString stringDescription() const override;
// The value counts from 0 but the names count from 1, so value 9 is "10". The entries have no
// display text, which is why the override builds one.
VX_ENUM_CLASS_END
