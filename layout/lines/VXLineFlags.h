#pragma once
// The word of line flags that the layout engines read from a set line: how
// the line ends (paragraph, page, page-style, section and column breaks),
// where its paragraph starts and whether it has room after it, and what the
// line holds that the engines and the maps after layout look for.

#include <cstdint>

enum : uint32_t {
    VXLineFlagParagraphStart = 0x1,
    VXLineFlagParagraphEnd = 0x2,
    VXLineFlagPageBreak = 0x4,
    VXLineFlagPageStyleBreak = 0x8,
    VXLineFlagSectionBreak = 0x10,
    VXLineFlagColumnBreak = 0x20,
    VXLineFlagListSymbol = 0x40,
    VXLineFlagNotes = 0x80,
    VXLineFlagTableStart = 0x100,
    VXLineFlagTableEnd = 0x200,
    VXLineFlagSpaceAfter = 0x400,
    VXLineFlagCrossReferenceItems = 0x800,
    VXLineFlagInlineTextContainer = 0x1000,
    VXLineFlagWrappableInlines = 0x2000,
    VXLineFlagRejectedTable = 0x4000,
    VXLineFlagTableLine = 0x8000,
    VXLineFlagHyperlink = 0x10000,
    VXLineFlagMayContainAnnotations = 0x20000,
    VXLineFlagIndexMark = 0x40000,
    // 0x80000, a story point: VXLineFlagStoryPoint of the line strike,
    // which reads it too (strikes/lines/VXLineStrike.h).
    VXLineFlagAutotitle = 0x100000,
    VXLineFlagCollapsedStoryPoint = 0x200000,
    // The line shows the page's number or the page count, set for the page
    // it was laid out on.
    VXLineFlagPageNumbers = 0x400000,
};
