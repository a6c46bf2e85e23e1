// Tabs and soft hyphens as the line setter meets them: a tab's width comes
// from the paragraph's next stop; a reverse, centre or decimal tab waits at
// width 0 until the text after it is known.

#include "layout/lines/VXLineSetter.h"

#include "layout/lines/VXGlypherMeasures.h"

#include <algorithm>


double VXLineSetter::tabFrameWidth() const
{
    return s_.isSegmented ? segmentEnd() : frameWidth_;
}

void VXLineSetter::pushTab(VXGGGlyph& glyph, bool* skipFitTest)
{
    terminateLastNonDeterminedTab();
    const double frame = tabFrameWidth();
    const double pen = s_.startMargin + s_.lineAdvance;
    double nextLineStart = -1;
    uint16_t tabGlyph = VXGGLastActiveTabGlyph;
    int32_t type = VXTabTypeRegular;
    uint16_t alignment = 0;
    const double width = effectiveTabs_
                             ? effectiveTabs_->getTabWidthForPositionNextLineStartGlyphIDFrameWidthTabTypeAlignmentCharacter(
                                   pen, &nextLineStart, &tabGlyph, frame, &type, &alignment)
                             : -1;
    if (nextLineStart != -1)
        s_.nextStartMargin = nextLineStart;
    if (width != -1) {
        if (type == VXTabTypeReverse || type == VXTabTypeCenter || type == VXTabTypeDecimal) {
            VXGGSetTabWidth(&glyph, s_.paragraphLevel, tabGlyph, 0);
            s_.lastNonDeterminedTabIndex = lineGlyphs_->count;
            s_.lastNonDeterminedTabType = type;
            s_.lastNonDeterminedTabWidth = width;
            s_.lastNonDeterminedTabPosition = s_.lineAdvance;
            s_.lastNonDeterminedTabAlignCharacter = alignment;
        } else {
            VXGGSetTabWidth(&glyph, s_.paragraphLevel, tabGlyph, width);
        }
    } else {
        // No stop left: the tab fills the line to its end and ends it.
        VXGGSetTabWidth(&glyph, s_.paragraphLevel, tabGlyph,
                        std::max(0.0, std::min(frame, frameWidth_ - s_.endMargin) - pen));
        endLineOrSegment();
        *skipFitTest = true;
    }
    s_.whitespaceCompressionDelta = 0;
}

void VXLineSetter::terminateLastNonDeterminedTab()
{
    const uint64_t index = s_.lastNonDeterminedTabIndex;
    if (index == VXLineSetterNoIndex)
        return;
    s_.lastNonDeterminedTabIndex = VXLineSetterNoIndex;
    if (index >= lineGlyphs_->count)
        return;
    const double stop = s_.lastNonDeterminedTabWidth;
    const double textAfter = s_.lineAdvance - s_.lastNonDeterminedTabPosition;
    double width = 0;
    switch (s_.lastNonDeterminedTabType) {
    case VXTabTypeReverse:
        width = stop - textAfter;
        break;
    case VXTabTypeCenter: {
        const double limit = horizontalLimit();
        if (limit > 0)
            width = std::min(limit, stop - textAfter * 0.5);
        break;
    }
    case VXTabTypeDecimal:
        width = std::min(horizontalLimit(), stop - decimalTabTextWidth(index));
        break;
    default:
        break;
    }
    if (width <= 0)
        return;
    VXGGGlyph& tab = lineGlyphs_->glyphs[index];
    VXGGSetTabWidth(&tab, tab.fGlyphDirLevel, tab.fGlyphGID, width);
    s_.lineAdvance += width;
    s_.whitespaceCompressionDelta = 0;
}

// The width of the text after a pending decimal tab up to its alignment
// character. Text running against the paragraph (a number in a right-to-left
// paragraph) meets the stop at its other end: there the alignment character
// and what follows it in the text stand between the tab and the stop.
double VXLineSetter::decimalTabTextWidth(uint64_t tabIndex) const
{
    const uint64_t first = tabIndex + 1;
    const uint64_t count = lineGlyphs_->count;
    if (first >= count)
        return 0;
    const VXGGGlyph* glyphs = lineGlyphs_->glyphs;
    const uint32_t alignment = s_.lastNonDeterminedTabAlignCharacter;
    const auto withParagraph = [&](uint64_t i) { return (glyphs[i].fGlyphDirLevel & 1) == (s_.paragraphLevel & 1); };
    double width = 0;
    if (withParagraph(first)) {
        for (uint64_t i = first; i < count && glyphs[i].fGlyphUnicode != alignment; ++i)
            if (glyphs[i].fOffsetInsideCluster == 0)
                width += glyphs[i].fGlyphX.fFloat;
        return width;
    }
    uint64_t i = first;
    while (i < count && glyphs[i].fGlyphUnicode != alignment && !withParagraph(i))
        ++i;
    if (i >= count || glyphs[i].fGlyphUnicode != alignment)
        return 0;
    width = glyphs[i].fGlyphX.fFloat;
    for (++i; i < count && !withParagraph(i); ++i)
        if (glyphs[i].fOffsetInsideCluster == 0)
            width += glyphs[i].fGlyphX.fFloat;
    return width;
}

void VXLineSetter::rememberSoftHyphen(const VXGGGlyph& marker)
{
    const uint32_t hyphen = marker.fGlyphUnicode == VXGGHebrewHyphenMarkCharacter ? 0x05BE : 0x002D;
    const uint16_t glyph = VXGlypherGlyphID(marker.fGlyphGlypher, hyphen);
    const double width = VXGlypherGlyphWidth(marker.fGlyphGlypher, glyph, marker.fGlyphScale);
    if (width > horizontalLimit() + s_.whitespaceCompressionDelta)
        return;
    s_.lastSoftHyphen = marker;
    s_.lastSoftHyphen.fGlyphX.fFloat = width;
    s_.lastSoftHyphen.fGlyphGID = glyph;
    s_.lastSoftHyphen.fGlyphTrackingExtra.fFloat = 0;
    s_.lastSoftHyphenOffset = lineGlyphs_->count;
}

