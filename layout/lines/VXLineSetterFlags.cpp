// The line flags a set line carries from the setter itself: its breaks, its
// paragraph's start and end, and what it holds. What a line holds is read
// once its inline elements have become containers: only then do their
// placeholders and glyphers stand in the line. Flags the line strike adds
// (notes, wrappable inlines, table lines) are not set here.

#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXLineSetter.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/glyphers/VXInlineMarkGlyphers.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"

#include "structures/objects/VXInlineImage.h"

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
    case VXPageNumberVariableCharacter:
    case VXTotalPagesVariableCharacter: return VXLineFlagPageNumbers;
    default: return 0;
    }
}

// A drawn element that can be the target of a cross-reference.
bool isCrossReferenceTarget(VXGlypher* glypher)
{
    if (auto* target = dynamic_cast<VXXRefTargetRendering*>(glypher))
        return !target->xRefTargetID().isEmpty();
    if (auto* object = dynamic_cast<VXWrapableInlineGraphicObjectGlypher*>(glypher))
        if (auto* image = dynamic_cast<VXInlineImage*>(object->graphicObject()))
            return !image->xRefTargetID().isEmpty();
    return false;
}

// Only autotitles, story points and inline objects are told by their
// glyphers; other glyphs are not looked at (a line holds many).
uint32_t glypherFlagsOf(uint32_t c, VXGlypher* glypher)
{
    if (!glypher || (c != VXGGAutotitleCharacter && c != VXGGStoryPointCharacter && c != VXGGInlineObjectCharacter))
        return 0;
    uint32_t flags = isCrossReferenceTarget(glypher) ? uint32_t(VXLineFlagCrossReferenceItems) : 0u;
    if (c == VXGGAutotitleCharacter && dynamic_cast<VXAutotitleStrikeContainer*>(glypher))
        flags |= VXLineFlagAutotitle;
    if (c == VXGGStoryPointCharacter)
        if (auto* point = dynamic_cast<VXStoryPointStrikeContainer*>(glypher); point && !point->expanded())
            flags |= VXLineFlagCollapsedStoryPoint;
    return flags;
}

} // namespace

uint32_t VXLineSetter::lineContentFlags() const
{
    const VXGlyphGenerator* gg = lineGlyphs_;
    uint32_t flags = 0;
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        flags |= contentFlagOf(g.fGlyphUnicode) | glypherFlagsOf(g.fGlyphUnicode, g.fGlyphGlypher);
    }
    return flags;
}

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
    if (s_.rejectedTableGlyph)
        flags |= VXLineFlagRejectedTable;
    if (s_.mayContainAnnotations)
        flags |= VXLineFlagMayContainAnnotations;
    if (spaceAfter)
        *spaceAfter = after;
    return flags;
}
