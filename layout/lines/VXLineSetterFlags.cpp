// The line flags a set line carries from the setter itself: its breaks, its
// paragraph's start and end, and the placeholders it holds. Flags that need
// the drawn forms of inline elements (autotitle containers, collapsed story
// points) and those the line strike adds (notes, wrappable inlines, table
// lines) are not set here; an inline object's glypher is known while the
// line is set, so its cross-reference target is.

#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXLineSetter.h"
#include "rendering/strikes/lines/VXLineStrike.h"
#include "typesetting/paragraph/chunks/VXWrapableInlineElement.h"

#include "unicode/database/VXUDB.h"

namespace {

uint32_t breakFlagsOf(uint32_t c)
{
    switch (c) {
    case 0x000C: return VXLineFlagParagraphEnd | VXLineFlagPageBreak;
    case VXGGPageStyleBreakCharacter:
        return VXLineFlagParagraphEnd | VXLineFlagPageBreak | VXLineFlagPageStyleBreak | VXLineFlagSectionBreak;
    case VXGGSectionBreakCharacter: return VXLineFlagParagraphEnd | VXLineFlagSectionBreak;
    case VXGGColumnBreakCharacter: return VXLineFlagParagraphEnd | VXLineFlagColumnBreak;
    default: return VXUDBCharacterIsParagraphBreak(c) ? uint32_t(VXLineFlagParagraphEnd) : 0u;
    }
}

uint32_t contentFlagOf(uint32_t c)
{
    switch (c) {
    case VXGGReferenceCharacter:
    case VXGGBookmarkCharacter: return VXLineFlagCrossReferenceItems;
    case VXGGCitationCharacter: return VXLineFlagInlineTextContainer;
    case VXGGHyperlinkCharacter:
    case VXGGLiveLocatorCharacter: return VXLineFlagHyperlink;
    case VXGGIndexMarkCharacter: return VXLineFlagIndexMark;
    case VXGGStoryPointCharacter: return VXLineFlagStoryPoint;
    default: return 0;
    }
}

// An inline object that references point at (an image with a target
// identifier) is recorded after the flow and named in a PDF.
uint32_t inlineTargetFlagOf(const VXGGGlyph& glyph)
{
    if (glyph.fGlyphUnicode != VXGGInlineObjectCharacter)
        return 0;
    auto* target = dynamic_cast<VXXRefTargetRendering*>(glyph.fGlyphGlypher);
    return target && !target->xRefTargetID().isEmpty() ? uint32_t(VXLineFlagCrossReferenceItems) : 0u;
}

} // namespace

uint32_t VXLineSetter::lineFlagsWithSecondaryOffsetSpaceAfter(uint64_t secondaryOffset, double* spaceAfter) const
{
    uint32_t flags = 0;
    if (s_.buildingParagraphStart && secondaryOffset == 0) {
        flags |= VXLineFlagParagraphStart;
        if (listLevelAttributes_)
            flags |= VXLineFlagListSymbol;
    }
    const VXGlyphGenerator* gg = lineGlyphs_;
    uint64_t last = gg->count;
    while (last > 0 && (gg->glyphs[last - 1].fGlyphUnicode == VXGGSlopCharacter
                        || gg->glyphs[last - 1].fGlyphUnicode == VXGGSpacerCharacter))
        --last;
    double after = 0;
    if (last > 0) {
        const uint32_t c = gg->glyphs[last - 1].fGlyphUnicode;
        flags |= breakFlagsOf(c);
        // The room after a paragraph does not come before a new page style or section.
        const bool endsParagraph = flags & VXLineFlagParagraphEnd;
        if (endsParagraph && c != VXGGPageStyleBreakCharacter && c != VXGGSectionBreakCharacter && s_.spaceAfter > 0) {
            flags |= VXLineFlagSpaceAfter;
            after = s_.spaceAfter;
        }
    }
    for (uint64_t i = 0; i < gg->count; ++i)
        flags |= contentFlagOf(gg->glyphs[i].fGlyphUnicode) | inlineTargetFlagOf(gg->glyphs[i]);
    if (s_.rejectedTableGlyph)
        flags |= VXLineFlagRejectedTable;
    if (s_.mayContainAnnotations)
        flags |= VXLineFlagMayContainAnnotations;
    if (spaceAfter)
        *spaceAfter = after;
    return flags;
}
