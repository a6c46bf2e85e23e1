// The glyphs the line setter makes and changes at line ends: spacers and slop,
// squeezed white space with the identifier that tells the drawing code what
// stood there, tabs and stretched glyphs.

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include "typesetting/glyphs/VXBlankGlypher.h"
#include "unicode/database/VXUDB.h"

namespace {

// Clearing the record first leaves fGlyphCharacterCount at 0, so a blank stands for no character
// and does not disturb the character mapping. The cluster offset is 0 too, so its width counts in
// GG_CalcAdvance. The shared glypher needs no entry in the generator's retained list, as it is
// never released.
void makeBlank(VXGGGlyph* glyph, uint32_t c, uint16_t gid, uint64_t offset, int16_t level, double width)
{
    *glyph = VXGGGlyph{};
    glyph->fGlyphUnicode = c;
    glyph->fGlyphOffset = offset;
    glyph->fGlyphScript = 0x44464C54;   // 'DFLT'
    glyph->fGlyphGlypher = VXBlankGlypher::sharedBlankGlypher();
    glyph->fGlyphScale = 1.0;
    glyph->fGlyphX.fFloat = width;
    glyph->fGlyphY.fFloat = 0;
    glyph->fGlyphTrackingExtra.fFloat = 0;
    glyph->fGlyphDirection = VXDirLRE;
    glyph->fGlyphJoiningClass = VXJoiningNone;
    glyph->fGlyphDirLevel = level;
    glyph->fGlyphContextualFormType = VXContextualFormIsolated;
    glyph->fGlyphGID = gid;
}

// The identifier a squeezed character keeps at a line end.
uint16_t lineEndGlyph(uint32_t c)
{
    switch (c) {
    case 0x2028:
        return VXGGLineSeparatorGlyph;
    case 0x000D:
        return VXGGParagraphEndGlyph;
    case 0x000C:
        return VXGGFormFeedGlyph;
    case VXGGPageStyleBreakCharacter:
        return VXGGPageStyleBreakGlyph;
    case VXGGSectionBreakCharacter:
        return VXGGSectionBreakGlyph;
    case VXGGColumnBreakCharacter:
        return VXGGColumnBreakGlyph;
    case 0x0003:
        return VXGGHiddenGlyph;
    default:
        return VXGGSqueezedSpaceGlyph;
    }
}

bool isLineEndHyphen(uint32_t c)
{
    return c == '-' || c == 0x05BE || c == VXGGHyphenMarkCharacter || c == VXGGHebrewHyphenMarkCharacter;
}

}   // namespace

void VXGGMakeSpacer(VXGGGlyph* glyph, uint64_t offset, int16_t level, double width)
{
    makeBlank(glyph, VXGGSpacerCharacter, VXGGSpacerGlyph, offset, level, width);
}

void VXGGMakeSlop(VXGGGlyph* glyph, uint64_t offset, int16_t level, double width)
{
    makeBlank(glyph, VXGGSlopCharacter, VXGGSlopGlyph, offset, level, width);
}

void VXGGMakeHidden(VXGGGlyph* glyph)
{
    glyph->fGlyphGID = VXGGHiddenGlyph;
    glyph->fGlyphX.fFloat = 0;
    glyph->fGlyphY.fFloat = 0;
}

// The tracking part is cleared with the advance that contains it; left behind, a later
// VXGGRemoveTrackingExtra would push the advance below 0.
double VXGGSqweeze(VXGGGlyph* glyph)
{
    const double width = glyph->fGlyphX.fFloat;
    glyph->fGlyphX.fFloat = 0;
    glyph->fGlyphTrackingExtra.fFloat = 0;
    const uint32_t c = glyph->fGlyphUnicode;
    // Hidden text, slop and spacers lose their width but keep the identifier they have.
    if (c != VXGGHiddenTextCharacter && c != VXGGSlopCharacter && c != VXGGSpacerCharacter)
        glyph->fGlyphGID = lineEndGlyph(c);
    return width;
}

// An advance of 10.5 with 0.5 of tracking becomes 10 and answers 0.5; a second call finds 0 and
// changes nothing.
double VXGGRemoveTrackingExtra(VXGGGlyph* glyph)
{
    const double extra = glyph->fGlyphTrackingExtra.fFloat;
    glyph->fGlyphX.fFloat -= extra;
    glyph->fGlyphTrackingExtra.fFloat = 0;
    return extra;
}

bool VXGGIsActiveTab(const VXGGGlyph* glyph)
{
    return glyph->fGlyphGID >= VXGGFirstActiveTabGlyph && glyph->fGlyphGID <= VXGGLastActiveTabGlyph;
}

// tabGID is stored unchecked; VXGGIsActiveTab recognises the glyph only if it lies between 0xFFEE
// and 0xFFF4.
void VXGGSetTabWidth(VXGGGlyph* glyph, int16_t level, uint16_t tabGID, double width)
{
    glyph->fGlyphGID = tabGID;
    glyph->fGlyphX.fFloat = width;
    glyph->fGlyphDirLevel = level;
}

void VXGGStreachLineBreak(VXGGGlyph* glyph, double width)
{
    glyph->fGlyphGID = VXGGLineSeparatorGlyph;
    glyph->fGlyphX.fFloat = width;
}

// A line separator keeps its identifier, so it can still be told from other stretched glyphs.
void VXGGStreachGlyph(VXGGGlyph* glyph, double width)
{
    if (glyph->fGlyphGID != VXGGLineSeparatorGlyph)
        glyph->fGlyphGID = VXGGStretchedGlyph;
    glyph->fGlyphX.fFloat = width;
}

double GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                                       int16_t level, uint64_t* firstSqueezed, double limit)
{
    if (end > gg->count)
        end = gg->count;
    double removed = 0;
    uint64_t i = end;
    while (i > first && VXUDBCanSqueezeAtLineEnd(gg->glyphs[i - 1].fGlyphUnicode)) {
        --i;
        VXGGGlyph& g = gg->glyphs[i];
        // The limit is tested before each glyph, so the last one squeezed may pass it. With three
        // spaces of 3 points and a limit of 5, two are squeezed, removing 6, and the third keeps
        // its width. A limit of 0 squeezes nothing, yet each glyph still takes the level.
        if (limit < 0 || limit > removed)
            removed += VXGGSqweeze(&g);
        g.fGlyphDirLevel = level;
    }
    // Where the trailing white space begins, including glyphs the limit left wide; equal to end
    // when there is none.
    if (firstSqueezed)
        *firstSqueezed = i;
    while (i > first) {
        VXGGGlyph& g = gg->glyphs[--i];
        if (g.fGlyphTrackingExtra.fFloat == 0) {
            // A hyphen without tracking is stepped over to reach the glyph before it; another
            // glyph without tracking ends the search.
            if (isLineEndHyphen(g.fGlyphUnicode))
                continue;
            break;
        }
        removed += VXGGRemoveTrackingExtra(&g);
        // Marks lead back to their base, where the loop stops, so tracking comes off one cluster
        // and not the whole segment.
        if (g.fOffsetInsideCluster == 0)
            break;
    }
    return removed;
}
