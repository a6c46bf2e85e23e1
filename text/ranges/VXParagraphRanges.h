#pragma once
// Where paragraphs, sections and page-style ranges begin and end. Paragraph
// breaks are U+0003, U+000C, U+000D, U+F501, U+F502 and U+F503; sections end
// at U+F501 and U+F502; page-style ranges at U+F501. A missing range is
// {pf::NotFound, 0}.

#include "text/vocabulary/VXTextView.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>

// Just after the nearest paragraph break before the offset, or 0.
uint64_t getParagraphStart(VXTextView text, uint64_t offset);
// The paragraph around the offset, its break included. Without includeEOT
// the final end-of-text character of a non-empty text is in no paragraph.
pf::Range getParagraphRangeAtOffsetIncludeEOT(VXTextView text, uint64_t offset, bool includeEOT);
// The range grown to whole paragraphs.
pf::Range extendRangeToParagraphBounderiesIncludeEOT(VXTextView text, pf::Range range, bool includeEOT);
// The first paragraph break at or after the offset; not found at or past the end.
uint64_t getNextParagraphBreakOffset(VXTextView text, uint64_t offset);
pf::Range extendRangeToPageStyleRangeBounderies(VXTextView text, pf::Range range);
pf::Range extendRangeToSectionBounderies(VXTextView text, pf::Range range);

// Bits of the breaks a range holds: 7 with a page-style break, else 3 with a
// section break, else 1 with any paragraph break, else 0.
enum : uint32_t {
    VXBreakParagraph = 1,
    VXBreakSection = 2,
    VXBreakPageStyle = 4,
};
uint32_t scanForBreaksInRange(VXTextView text, pf::Range range);
uint32_t scanForBreaks(VXTextView text);

pf::Range rangeOfParagraphAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range rangeOfSectionAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range rangeOfPageStyleRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
// The first section from the range's start whose tag (at its first
// character) equals the tag.
pf::Range rangeOfSectionWithTagInRange(const pf::AttributedString* s, const pf::Object* tag, pf::Range range);
pf::Range rangeOfSectionWithTag(const pf::AttributedString* s, const pf::Object* tag);
// Keeps the tag on the first section that carries it and takes it off every
// later section with an equal tag; answers the first section's range
// (missing when no section carries it, or the text is empty).
pf::Range verifySectionTagUniqueness(pf::MutableAttributedString* s, const pf::Object* tag);
