// Finishing a set line: trailing white space is squeezed and the width left
// over is given out by the paragraph's alignment. Centred and end-aligned
// segments beside wrapped objects get slop glyphs; justified lines stretch
// their inter-word spaces, or the inter-character points of CJK text, or
// (where the run allows) Arabic and Syriac kashidas.

#include "layout/lines/VXLineSetter.h"

#include "foundation/logging/VXLog.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "typesetting/shaping/VXUSUB.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>

namespace {

bool isSlop(const VXGGGlyph& g) { return g.fGlyphUnicode == VXGGSlopCharacter; }
bool isSpacer(const VXGGGlyph& g) { return g.fGlyphUnicode == VXGGSpacerCharacter; }

int32_t justificationOf(const VXGGGlyph& g) { return VXUDBGetJustificationType(g.fGlyphUnicode); }

// The stretch points of a justified segment, from its content end back to
// its start or its last active tab (the text before a tab keeps its place).
struct StretchPoints {
    uint64_t stretch = 0;
    uint64_t kashidas = 0;
};

// Whether glyph i shows the start of a letter. A letter may be shaped into
// several glyphs (a Nastaliq letter often is: the letter, a joining piece,
// its dots), each carrying the letter's character; only the first may take
// the letter's kashida, as its marks are placed from where it stands.
bool startsLetter(const VXGlyphGenerator* gg, uint64_t i)
{
    const VXGGGlyph& g = gg->glyphs[i];
    if (g.fOffsetInsideCluster != 0)
        return false;
    return !g.fGlyphIsPartial || i == 0 || !gg->glyphs[i - 1].fGlyphIsPartial
           || gg->glyphs[i - 1].fGlyphOffset != g.fGlyphOffset;
}

bool mayTakeKashida(const VXGlyphGenerator* gg, uint64_t i)
{
    const VXGGGlyph& g = gg->glyphs[i];
    if (!startsLetter(gg, i) || g.fGlyphContextualFormType >= VXContextualFormFinal)
        return false;
    if (!gg->runs || g.fGlyphRunIndex >= gg->runs->items.size() || !gg->runs->items[g.fGlyphRunIndex].kashida)
        return false;
    return !VXUSUB_IsLamAlef(gg, i);
}

StretchPoints markStretchPoints(VXGlyphGenerator* gg, uint64_t first, uint64_t contentEnd)
{
    StretchPoints points;
    if (contentEnd <= first)
        return points;
    const uint64_t last = contentEnd - 1;
    for (uint64_t j = contentEnd; j-- > first;) {
        VXGGGlyph& g = gg->glyphs[j];
        if (VXGGIsActiveTab(&g))
            break;
        int32_t type = justificationOf(g);
        if (type == VXJustificationDashAndEllipsis) {
            // An em dash or ellipsis run stretches only after CJK text: then
            // its glyphs count as inter-character points with that text.
            if (j == first || justificationOf(gg->glyphs[j - 1]) != VXJustificationDashAndEllipsis)
                continue;
            uint64_t k = j - 1;
            while (k > first && justificationOf(gg->glyphs[k]) == VXJustificationDashAndEllipsis)
                --k;
            if (k < first + 1 || justificationOf(gg->glyphs[k]) != VXJustificationInterCharacter) {
                j = k + 1;   // the run adds nothing
                continue;
            }
            if (j != last) {
                g.fGlyphMarkedForStretch = 1;
                ++points.stretch;
            }
            j = k;
            type = VXJustificationInterCharacter;
        }
        VXGGGlyph& h = gg->glyphs[j];
        switch (type) {
        case VXJustificationNone:
            break;
        case VXJustificationInterWord:
            h.fGlyphGID = VXGGStretchedGlyph;
            ++points.stretch;
            break;
        case VXJustificationInterCharacter:
            if (j != last) {
                h.fGlyphMarkedForStretch = 1;
                ++points.stretch;
            }
            break;
        case VXJustificationKashida:
            if (j != last && mayTakeKashida(gg, j)) {
                h.fGlyphMarkedForKashida = 1;
                ++points.kashidas;
            }
            break;
        default:
            VXLog_imp(1, "unknown justification type");
            break;
        }
    }
    return points;
}

void distributeExpansion(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const StretchPoints& points, double extra)
{
    if (points.kashidas > 0) {
        const double each = extra / double(points.kashidas);
        for (uint64_t i = first; i < end; ++i)
            gg->glyphs[i].fGlyphMarkedForStretch = 0;
        for (uint64_t i = first; i < end; ++i) {
            VXGGGlyph& g = gg->glyphs[i];
            if (!g.fGlyphMarkedForKashida)
                continue;
            g.fGlyphX.fFloat += each;
            g.fGlyphKashidaExtension = each;
            // The glyphs of the stretched letter's cluster (its marks, the
            // rest of its glyphs) stretch with it: they stay in its run, so
            // they keep their places over the letter, and a PDF reader finds
            // the letter with its marks.
            for (uint64_t m = i + 1; m < end && gg->glyphs[m].fOffsetInsideCluster != 0; ++m, ++i) {
                gg->glyphs[m].fGlyphMarkedForKashida = 1;
                gg->glyphs[m].fGlyphKashidaExtension = each;
            }
        }
        return;
    }
    const double each = extra / double(points.stretch);
    for (uint64_t i = first; i < end; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphGID == VXGGStretchedGlyph || g.fGlyphMarkedForStretch)
            g.fGlyphX.fFloat += each;
    }
}

// Shrinks the inter-word spaces after the last active tab by the overflow
// that white-space compression let in.
bool compress(VXGlyphGenerator* gg, uint64_t first, uint64_t contentEnd, double overflow)
{
    std::vector<uint64_t> spaces;
    for (uint64_t j = contentEnd; j-- > first;) {
        VXGGGlyph& g = gg->glyphs[j];
        if (VXGGIsActiveTab(&g))
            break;
        if (justificationOf(g) == VXJustificationInterWord) {
            g.fGlyphGID = VXGGStretchedGlyph;
            spaces.push_back(j);
        }
    }
    for (uint64_t j : spaces)
        gg->glyphs[j].fGlyphX.fFloat -= overflow / double(spaces.size());
    return !spaces.empty();
}

double advanceOf(const VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    return GG_CalcAdvanceInRange(gg, first, end - first);
}

} // namespace

void VXLineSetter::treatWhitespace(bool endsParagraph)
{
    prepareLimits();
    VXGlyphGenerator* gg = lineGlyphs_;
    double total = 0;
    uint64_t i = 0;
    while (i < gg->count) {
        if (isSpacer(gg->glyphs[i])) {
            total += gg->glyphs[i].fGlyphX.fFloat;
            ++i;
            continue;
        }
        const uint64_t first = i;
        uint64_t end = gg->count;   // past the segment, its closing slop included
        bool closedBySlop = false;
        double used = 0, available = 0;
        if (s_.isSegmented) {
            uint64_t j = first;
            while (j < gg->count && !isSlop(gg->glyphs[j]))
                ++j;
            closedBySlop = j < gg->count;
            end = closedBySlop ? j + 1 : j;
            used = advanceOf(gg, first, end);
            available = used;
        } else {
            used = s_.lineAdvance;
            available = frameWidth_ - s_.startMargin - s_.endMargin;
        }
        uint64_t segmentEnd = end;
        total += finishSegment(first, &segmentEnd, closedBySlop, used, available, endsParagraph);
        i = segmentEnd;
    }
    s_.lineAdvance = total;
}

// Squeezes and aligns one segment [first, *end); answers the width it takes
// and moves *end past any glyph it inserted.
double VXLineSetter::finishSegment(uint64_t first, uint64_t* end, bool closedBySlop, double used, double available,
                                   bool endsParagraph)
{
    VXGlyphGenerator* gg = lineGlyphs_;
    const int16_t level = s_.paragraphLevel;
    uint64_t contentEnd = first;
    switch (s_.paragraphAlignment) {
    case VXParagraphAlignmentCenter:
    case VXParagraphAlignmentEnd: {
        double width = used - GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(gg, first, *end, level, &contentEnd, -1);
        const double extra = available - width;
        if (s_.isSegmented && extra > 0) {
            const bool centred = s_.paragraphAlignment == VXParagraphAlignmentCenter;
            VXGGGlyph slop{};
            VXGGMakeSlop(&slop, first < gg->count ? gg->glyphs[first].fGlyphOffset : 0, level, centred ? extra * 0.5 : extra);
            GG_InsertGlyph(gg, slop, first);
            *end += 1;
            if (centred && closedBySlop)
                gg->glyphs[*end - 1].fGlyphX.fFloat = extra * 0.5;
            width = available;
        }
        return width;
    }
    case VXParagraphAlignmentJustify:
        return justifySegment(first, *end, closedBySlop, used, available, endsParagraph);
    default: {
        const double removed = GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(gg, first, *end, level, &contentEnd,
                                                                               std::max(0.0, used - available));
        return used - removed;
    }
    }
}

double VXLineSetter::justifySegment(uint64_t first, uint64_t end, bool closedBySlop, double used, double available,
                                    bool endsParagraph)
{
    VXGlyphGenerator* gg = lineGlyphs_;
    uint64_t contentEnd = first;
    const double limit = endsParagraph ? std::max(0.0, used - available) : -1;
    double width = used - GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(gg, first, end, s_.paragraphLevel, &contentEnd, limit);
    if (!endsParagraph && contentEnd == first && first < end) {
        // Nothing but white space: its first glyph takes the whole width.
        VXGGStreachGlyph(&gg->glyphs[first], available);
        return available;
    }
    if (available < width)
        return compress(gg, first, contentEnd, width - available) ? available : width;
    if (endsParagraph)
        return width;
    const StretchPoints points = markStretchPoints(gg, first, contentEnd);
    const double extra = available - width;
    if (points.kashidas > 0 || points.stretch > 0) {
        distributeExpansion(gg, first, contentEnd, points, extra);
        return available;
    }
    if (s_.isSegmented) {
        if (closedBySlop)
            gg->glyphs[end - 1].fGlyphX.fFloat += extra;
        return available;
    }
    return width;
}

void VXLineSetter::straightenSlopAndSpacerGlyphs()
{
    VXGlyphGenerator* gg = lineGlyphs_;
    uint64_t firstReal = gg->count;
    for (uint64_t i = 0; i < gg->count; ++i)
        if (!isSlop(gg->glyphs[i]) && !isSpacer(gg->glyphs[i])) {
            firstReal = i;
            break;
        }
    if (firstReal == gg->count)
        return;
    uint64_t run = gg->glyphs[firstReal].fGlyphRunIndex;
    for (uint64_t i = 0; i < gg->count; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        if (isSlop(g) || isSpacer(g))
            g.fGlyphRunIndex = run;
        else
            run = g.fGlyphRunIndex;
    }
}
