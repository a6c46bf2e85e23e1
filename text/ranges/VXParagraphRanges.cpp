/*
 * Finds where paragraphs, sections and page-style ranges start and end by scanning UTF-16 text for
 * break characters. A backward scan gives the start, just after the previous break, and a forward
 * scan gives the end, just after the next one, so a unit owns the break that closes it. Paragraph
 * functions share one break test and one limit, while section and page-style growth share a
 * template that takes its break tests as arguments. The tag functions step from section to section
 * and look at the tag on each first character. No state is kept between calls.
 */
#include "text/ranges/VXParagraphRanges.h"

#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

namespace {

// Every paragraph break is a control character or U+F501 to U+F503, so most
// characters are passed over without a lookup in the character database.
// (A lambda, so that the scans inline it.)
constexpr auto isParagraphBreakCharacter = [](char16_t c) {
    // The mask lets U+F500 to U+F50F through, wider than the three breaks, so the database lookup
    // still decides. U+F502 masks to 0xF500 and is looked up, while "A" (0x41) fails both tests
    // and costs no lookup.
    return (c < 0x20 || (c & 0xFFF0) == 0xF500) && VXUDBCharacterIsParagraphBreak(c);
};

pf::Range missingRange()
{
    return pf::makeRange(pf::NotFound, 0);
}

// The length that paragraphs may cover: without the final end-of-text
// character unless it is included.
uint64_t paragraphLimit(VXTextView text, bool includeEOT)
{
    // The last character is dropped without a look at what it is, so a caller that passes false
    // must hold a text that ends with the end-of-text character. Length 3 gives 2; the empty text
    // is tested first because 0 - 1 would wrap around.
    return (!includeEOT && !text.isEmpty()) ? text.length() - 1 : text.length();
}

// Just after the first paragraph break in [offset, limit), else the limit;
// an offset at or past the limit is its own end.
uint64_t paragraphEndBefore(VXTextView text, uint64_t offset, uint64_t limit)
{
    if (offset >= limit)
        return offset;
    const uint64_t found = text.firstBreakWhere(offset, limit, isParagraphBreakCharacter);
    // A result equal to the limit means that no break was found. A break at 4 with limit 9 gives
    // 5, so the break stays in its paragraph.
    return found < limit ? found + 1 : limit;
}

constexpr auto isPageStyleBreak = [](char16_t c) { return c == VXPageStyleBreakCharacter; };

constexpr auto isSectionBreakForSearch = [](char16_t c) {
    return c == VXPageStyleBreakCharacter || c == VXSectionBreakCharacter;
};

// The first predicate steers the search, and the second tells whether the range already ends on a
// break. With a break at 4 in a text of length 10, the range {2, 3} becomes {0, 5}.
template <class IsBreak, class EndsWithBreak>
pf::Range extendRangeToBreaks(VXTextView text, pf::Range range, IsBreak isBreak, EndsWithBreak endsWithBreak)
{
    const uint64_t length = text.length();
    if (length == 0)
        return pf::makeRange(0, 0);
    const uint64_t rangeEnd = range.location + range.length;
    const bool endsBeforeEnd = rangeEnd < length;
    const uint64_t from = endsBeforeEnd ? range.location : length - 1;
    const uint64_t lastBreak = text.lastBreakWhere(0, std::min(from, length), isBreak);
    const uint64_t start = lastBreak == pf::NotFound ? 0 : lastBreak + 1;
    // Without this exit the forward search would start after the closing break and take in the
    // whole next unit.
    if (endsBeforeEnd && range.length > 0 && endsWithBreak(text.at(rangeEnd - 1)))
        return pf::makeRange(start, rangeEnd - start);
    // The final character never counts: it is the end of the text.
    const uint64_t searchFrom = endsBeforeEnd ? rangeEnd : length - 1;
    const uint64_t found = text.firstBreakWhere(searchFrom, length - 1, isBreak);
    // No break found comes back as length - 1, and the last unit then runs to the full length,
    // final character included.
    const uint64_t end = found < length - 1 ? found + 1 : length;
    return pf::makeRange(start, end - start);
}

} // namespace

uint64_t getParagraphStart(VXTextView text, uint64_t offset)
{
    // The search stops short of the offset, so a break at the offset still belongs to the
    // paragraph it closes. With a break at 4, offset 4 gives 0 and offset 5 gives 5.
    const uint64_t found = text.lastBreakWhere(0, std::min(offset, text.length()), isParagraphBreakCharacter);
    return found == pf::NotFound ? 0 : found + 1;
}

pf::Range getParagraphRangeAtOffsetIncludeEOT(VXTextView text, uint64_t offset, bool includeEOT)
{
    // An offset on an excluded final character is its own end. In "ab" plus that character, offset
    // 2 without includeEOT gives {0, 2}, the paragraph before it.
    const uint64_t end = paragraphEndBefore(text, offset, paragraphLimit(text, includeEOT));
    const uint64_t start = getParagraphStart(text, offset);
    // The lengths are unsigned, so an end before the start must be caught before the subtraction.
    if (end < start) {
        VXLog_imp(1, "getParagraphRangeAtOffset: produced bad range");
        return pf::makeRange(offset, 0);
    }
    return pf::makeRange(start, end - start);
}

pf::Range extendRangeToParagraphBounderiesIncludeEOT(VXTextView text, pf::Range range, bool includeEOT)
{
    const uint64_t limit = paragraphLimit(text, includeEOT);
    const uint64_t rangeEnd = range.location + range.length;
    uint64_t end;
    // An empty range takes the paragraph around its position. A range that reaches the limit or
    // ends just after a break keeps its end. With a break at 4, {1, 4} gives {0, 5}, while {1, 5}
    // already holds a character of the next paragraph and grows to that one's end.
    if (range.length == 0)
        end = paragraphEndBefore(text, range.location, limit);
    else if (rangeEnd >= limit || (rangeEnd <= text.length() && isParagraphBreakCharacter(text.at(rangeEnd - 1))))
        end = rangeEnd;
    else
        end = paragraphEndBefore(text, rangeEnd, limit);
    const uint64_t start = getParagraphStart(text, range.location);
    if (end < start) {
        VXLog_imp(1, "extendRangeToParagraphBounderies: produced bad range");
        return pf::makeRange(range.location, 0);
    }
    return pf::makeRange(start, end - start);
}

uint64_t getNextParagraphBreakOffset(VXTextView text, uint64_t offset)
{
    if (offset >= text.length())
        return pf::NotFound;
    const uint64_t found = text.firstBreakWhere(offset, text.length(), isParagraphBreakCharacter);
    // The scan answers its limit when nothing is found, which is turned into not found here. The
    // result is the offset of the break itself, not the place after it.
    return found < text.length() ? found : pf::NotFound;
}

pf::Range extendRangeToPageStyleRangeBounderies(VXTextView text, pf::Range range)
{
    return extendRangeToBreaks(text, range, isPageStyleBreak, isPageStyleBreak);
}

pf::Range extendRangeToSectionBounderies(VXTextView text, pf::Range range)
{
    return extendRangeToBreaks(text, range, isSectionBreakForSearch, [](char16_t c) { return VXUDB_IsSectionBreak(c); });
}

uint32_t scanForBreaksInRange(VXTextView text, pf::Range range)
{
    uint32_t found = 0;
    const uint64_t end = std::min(range.location + range.length, text.length());
    for (uint64_t i = range.location; i < end; ++i) {
        const char16_t c = text.at(i);
        // A page-style break implies the other two bits, so nothing later can add to the answer. A
        // section break does not end the scan, since a page-style break may still follow.
        if (c == VXPageStyleBreakCharacter)
            return VXBreakParagraph | VXBreakSection | VXBreakPageStyle;
        if (c == VXSectionBreakCharacter)
            found = VXBreakParagraph | VXBreakSection;
        else if (found == 0 && VXUDBCharacterIsParagraphBreak(c))
            found = VXBreakParagraph;
    }
    return found;
}

uint32_t scanForBreaks(VXTextView text)
{
    return scanForBreaksInRange(text, pf::makeRange(0, text.length()));
}

pf::Range rangeOfParagraphAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return getParagraphRangeAtOffsetIncludeEOT(VXTextView(*s), offset, true);
}

pf::Range rangeOfSectionAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    // The empty range stands for a position. With a section break at 4, offsets 0 to 4 all give a
    // section that ends at 5.
    return extendRangeToSectionBounderies(VXTextView(*s), pf::makeRange(offset, 0));
}

pf::Range rangeOfPageStyleRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    const VXTextView text(*s);
    // An offset at the end of the text is its own end, and only offsets inside the text are
    // searched forward.
    uint64_t end = offset >= text.length() ? offset : findPageRangeEnd(text, offset);
    uint64_t start = 0;
    if (offset > 0 && offset <= text.length() && text.at(offset - 1) == VXPageStyleBreakCharacter) {
        start = offset;
    } else {
        for (uint64_t i = std::min(offset, text.length()); i > 0; --i)
            if (text.at(i - 1) == VXPageStyleBreakCharacter) {
                start = i;
                break;
            }
    }
    return pf::makeRange(start, end - start);
}

pf::Range rangeOfSectionWithTagInRange(const pf::AttributedString* s, const pf::Object* tag, pf::Range range)
{
    // The range should start at a section start, since the tag is read at that very character. A
    // section that runs past the range is cut off at its end.
    const VXTextView text(*s);
    const uint64_t limit = std::min(range.location + range.length, text.length());
    uint64_t start = range.location;
    while (start < limit) {
        const uint64_t end = std::min(findSectionEnd(text, start), limit);
        if (pf::isEqual(s->attributeAtIndex(kSectionTagKey, start, nullptr), tag))
            return pf::makeRange(start, end - start);
        start = end;
    }
    return missingRange();
}

pf::Range rangeOfSectionWithTag(const pf::AttributedString* s, const pf::Object* tag)
{
    return rangeOfSectionWithTagInRange(s, tag, pf::makeRange(0, s->length()));
}

pf::Range verifySectionTagUniqueness(pf::MutableAttributedString* s, const pf::Object* tag)
{
    if (s->length() == 0)
        return missingRange();
    const pf::Range first = rangeOfSectionWithTag(s, tag);
    if (first.location == pf::NotFound)
        return first;
    // The search resumes after each section found, and taking off an attribute leaves the length
    // unchanged, so the offsets stay valid. With equal tags on {0, 5}, {5, 5} and {10, 5}, the
    // last two lose theirs and {0, 5} is returned.
    uint64_t start = first.location + first.length;
    while (start < s->length()) {
        const pf::Range later = rangeOfSectionWithTagInRange(s, tag, pf::makeRange(start, s->length() - start));
        if (later.location == pf::NotFound)
            break;
        s->removeAttributeRange(kSectionTagKey, later);
        start = later.location + later.length;
    }
    return first;
}
