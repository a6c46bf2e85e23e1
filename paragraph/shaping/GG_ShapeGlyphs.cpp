/*
 * Takes a paragraph's pushed glyphs through its shaping stages in place, in one shared generator.
 * A single scan turns characters, directions, markers and run records into flags, and the flags
 * decide which optional stages run; what a stage adds later is not scanned again. Stages may
 * insert or remove glyphs, so the count is read afresh for each step and no glyph position is
 * carried from one stage to the next. The last loop then shapes run by run, moving on by each
 * run's change in length.
 */
#include "paragraph/shaping/GG_ShapeGlyphs.h"
#include "paragraph/shaping/VXShapedRunCache.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "typesetting/opentype/GG_OpenTypeRun.h"
#include "typesetting/shaping/GG_ResolveDirections.h"
#include "typesetting/shaping/VXUSUB.h"
#include "unicode/database/VXOTScript.h"
#include "unicode/database/VXUDB.h"

namespace {

constexpr int16_t kDirectionR = 3, kDirectionAL = 4, kDirectionHebrew = 19;

uint32_t characterNeeds(uint32_t c)
{
    switch (c) {
    // A soft hyphen raises the bidi flag even in purely left-to-right text, because that flag also
    // gates the hyphen and mirroring pass.
    case 0x00AD:
        return VXShapingNeedsBidi;
    case VXGGBookmarkCharacter:
    case VXGGDateCharacter:
    case VXGGIndexMarkCharacter:
        return VXShapingNeedsVariables;
    case VXGGCustomInlineCharacter:
        return VXShapingNeedsCustomInlines;
    case VXGGInlineObjectCharacter:
        return VXShapingNeedsInlineObjects;
    case VXGGHiddenTextCharacter:
        return VXShapingNeedsHiddenText;
    default:
        return c >= VXGGFirstVariableCharacter && c <= VXGGLastVariableCharacter ? uint32_t(VXShapingNeedsVariables) : 0u;
    }
}

uint32_t directionNeeds(int16_t direction)
{
    if (direction == kDirectionR || direction == kDirectionHebrew)
        return VXShapingNeedsBidi;
    // Arabic letters raise two flags: one for reordering, one that lets the regular path apply its
    // built-in joining forms. Hebrew needs only the first.
    if (direction == kDirectionAL)
        return uint32_t(VXShapingNeedsBidi) | VXShapingNeedsArabic;
    return 0;
}

}   // namespace

uint32_t GG_ScanForShapingNeeds(const VXGlyphGenerator* gg)
{
    // A right-to-left base calls for bidi even when no glyph is itself right to left.
    uint32_t flags = gg->baseDirection == kDirectionR ? uint32_t(VXShapingNeedsBidi) : 0u;
    // Matches no real run at the start, so the first glyph's record is read; after that a record
    // is read only where the run index changes.
    uint64_t lastRun = ~uint64_t(0);
    for (uint64_t i = 0; i < gg->count && flags != VXShapingNeedsEverything; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        flags |= directionNeeds(g.fGlyphDirection) | characterNeeds(g.fGlyphUnicode);
        if (g.fGlyphIsMarker)
            flags |= VXShapingNeedsMarkerRemoval;
        if (g.fGlyphRunIndex != lastRun && gg->runs && g.fGlyphRunIndex < gg->runs->items.size()) {
            lastRun = g.fGlyphRunIndex;
            const VXGlyphRunAttributes& run = gg->runs->items[lastRun];
            if (run.caseType != 0)
                flags |= VXShapingNeedsCaseMapping;
            if (run.supersubType != 0)
                flags |= VXShapingNeedsSupersub;
        }
    }
    return flags;
}

void GG_PushMarker(VXGlyphGenerator* gg, uint32_t character)
{
    VXGGGlyph g{};
    g.fGlyphUnicode = character;
    g.fGlyphOffset = VXGGMarkerOffset;
    g.fGlyphScript = VXOTScriptDefault;
    g.fGlyphScale = 1.0;
    // The marker joins the last run record so far, or index 0 when there are none.
    g.fGlyphRunIndex = gg->runs && !gg->runs->items.empty() ? gg->runs->items.size() - 1 : 0;
    g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(character));
    g.fGlyphJoiningClass = 4;
    g.fGlyphCharacterCount = 1;
    g.fGlyphContextualFormType = VXContextualFormIsolated;
    g.fGlyphGID = VXGGNoGlyph;
    // This bit is what the scan looks for when it asks for marker removal.
    g.fGlyphIsMarker = 1;
    GG_AppendGlyph(gg, g);
}

void GG_ApplySupersub(VXGlyphGenerator* gg)
{
    for (uint64_t i = 0; i < gg->count; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphGID == VXGGInlineContainerGlyph || g.fGlyphGID == VXGGNoteSymbolGlyph)
            continue;
        const int32_t type = GRA_RunAtIndex(gg->runs, g.fGlyphRunIndex).supersubType;
        // The shift is worked out from the full scale, so it must come before the scale shrinks
        // below. At scale 12, type 1 gives 0.42 * 12 = 5.04 and type 2 gives -1.5; both end at
        // scale 6.96. A second pass over the same glyphs would shrink them again.
        if (type == 1)
            g.fGlyphYExtra = (1.0 - 0.58) * g.fGlyphScale;
        else if (type == 2)
            g.fGlyphYExtra = -0.125 * g.fGlyphScale;
        else
            continue;
        g.fGlyphScale *= 0.58;
    }
}

void GG_PerformCaseMappings(VXGlyphGenerator* gg)
{
    for (uint64_t a = 0; a < gg->count;) {
        const uint64_t run = gg->glyphs[a].fGlyphRunIndex;
        uint64_t b = a + 1;
        while (b < gg->count && gg->glyphs[b].fGlyphRunIndex == run)
            ++b;
        const int32_t caseType = GRA_RunAtIndex(gg->runs, run).caseType;
        // Mapping can change the number of glyphs, so the end moves with it: a stretch [4, 10)
        // that grows by one ends at 11, where the next stretch starts.
        if (caseType != 0)
            b = uint64_t(int64_t(b) + VXUSUB_ChangeCaseInRun(gg, caseType, a, b));
        a = b;
    }
}

void GG_ShapeGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* attributedString,
                    VXTextVariableProvider* variableProvider, VXXRefMap* xrefResolver)
{
    const uint32_t flags = GG_ScanForShapingNeeds(gg);
    if (flags & VXShapingNeedsMarkerRemoval) {
        // The closing marker has to be in the array before directions are resolved, since that
        // pass also removes the markers.
        if (gg->openEmbedding != 0)
            GG_PushMarker(gg, 0x202C);   // the embedding left open at the paragraph's end
        gg->openEmbedding = 0;
        GG_ResolveDirectionsAndRemoveMarkers(gg, gg->baseDirection, true);
    } else if (flags & VXShapingNeedsBidi) {
        // Reached only without markers, so directions are resolved once whichever flags are set.
        GG_ResolveDirectionsAndRemoveMarkers(gg, gg->baseDirection, true);
    }
    if (flags & VXShapingNeedsBidi)
        EUSUB_ResolveRTLHyphensAndMirroring(gg, 0, gg->count);
    if ((flags & VXShapingNeedsVariables) && attributedString && variableProvider)
        GG_GenerateVariableGlyphs(gg, attributedString, variableProvider, xrefResolver);
    if (flags & VXShapingNeedsHiddenText)
        GG_GenerateHiddenTextGlyphs(gg);
    if ((flags & VXShapingNeedsInlineObjects) && attributedString)
        GG_GenerateInlineObjectGlyphs(gg, attributedString, xrefResolver);
    if ((flags & VXShapingNeedsCustomInlines) && attributedString)
        GG_GenerateCustomInlineGlyphs(gg, attributedString);
    if (flags & VXShapingNeedsSupersub)
        GG_ApplySupersub(gg);
    if (flags & VXShapingNeedsCaseMapping)
        GG_PerformCaseMappings(gg);

    // A word is shaped as several runs where its letters change font, size
    // or level; each run joins the letters either side of it. Those after it
    // are not shaped yet; those before it are, so what the last letter of
    // each run was is carried forward before the run is shaped.
    VXJoiningContext carried;
    for (uint64_t a = 0; a < gg->count;) {
        bool openType = false;
        const uint64_t b = GG_FindNextShapingRun(gg, a, &openType);
        // Copied before this run is added to the carried state, so the context holds only letters
        // before the run, then gains those from b onwards.
        VXJoiningContext context = carried;
        VXUSUB_JoiningContextAfter(gg, b, gg->count, &context);
        VXUSUB_CarryJoiningContext(gg, a, b, &carried);
        const int64_t change = openType ? GG_ShapeOpenTypeRunRemembered(gg, a, b, context)
                                        : GG_ShapeRegularRun(gg, a, b, flags, context);
        // For a run [5, 9) that loses two glyphs to ligatures, the next run starts at 7, not 9.
        const int64_t next = int64_t(b) + change;
        a = next > int64_t(a) ? uint64_t(next) : a + 1;   // always forward, whatever a damaged font does
    }
    GG_MarkLineBreaksAndHideInvisibles(gg, 0, gg->count);
    GG_LogGlyphs(gg);
}

void GG_LogGlyphs(const VXGlyphGenerator*) {}
