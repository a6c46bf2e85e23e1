/*
 * Converts between text offsets, caret edges and ranges, working on copies of small records.
 * Ranges built from two offsets sort them first, so the order in which the ends are passed does
 * not matter.
 */
#include "foundation/records/VXTextRecords.h"

#include <algorithm>

VXTextModelDemage VXTextModelDemageMake(uint64_t start, uint64_t end, int64_t delta, bool isCosmetic)
{
    return {start, end, delta, isCosmetic};
}

pf::Range VXTextModelDemageGetInitialRange(VXTextModelDemage d)
{
    return pf::makeRange(d.start, d.end - d.start);
}

pf::Range VXTextModelDemageGetFinalRange(VXTextModelDemage d)
{
    // A negative delta wraps when made unsigned, and the sum wraps back: start 10, end 15 and
    // delta -3 give length 2.
    return pf::makeRange(d.start, d.end + static_cast<uint64_t>(d.delta) - d.start);
}

VXCharacterEdge VXCharacterEdgeMake(uint64_t offset, bool leadingEdge) { return {offset, leadingEdge}; }

bool VXCharacterEdgesEqual(VXCharacterEdge a, VXCharacterEdge b)
{
    return a.offset == b.offset && a.leadingEdge == b.leadingEdge;
}

bool VXCharacterEdgeInRange(VXCharacterEdge e, pf::Range r)
{
    return r.location <= e.offset && e.offset <= pf::maxRange(r);
}

pf::Range VXCharacterEdgesMakeRange(VXCharacterEdge a, VXCharacterEdge b)
{
    uint64_t lo = std::min(a.offset, b.offset);
    uint64_t hi = std::max(a.offset, b.offset);
    return pf::makeRange(lo, hi - lo);
}

uint64_t VXCharacterEdgeGetRealOffset(VXCharacterEdge e)
{
    // A trailing edge at 5 belongs to character 4; at 0 there is no character before it, so 0 is
    // returned.
    return (!e.leadingEdge && e.offset > 0) ? e.offset - 1 : e.offset;
}

VXCharacterEdge VXCharacterEdgeGoToOtherEdge(VXCharacterEdge e, uint64_t length)
{
    // With length 10, the leading edge at 4 becomes the trailing edge at 5. At or past the length
    // no character follows, so the result is the leading edge at the length.
    if (e.leadingEdge)
        return e.offset < length ? VXCharacterEdge{e.offset + 1, false} : VXCharacterEdge{length, true};
    return e.offset > 0 ? VXCharacterEdge{e.offset - 1, true} : VXCharacterEdge{0, true};
}

VXAnchoredSelectionSpec VXAnchoredSelectionSpecMake(uint64_t anchor, uint64_t end, bool leadingEdge)
{
    return {anchor, end, leadingEdge};
}

pf::Range VXAnchoredSelectionSpecGetRange(VXAnchoredSelectionSpec s)
{
    uint64_t lo = std::min(s.anchor, s.end);
    uint64_t hi = std::max(s.anchor, s.end);
    return pf::makeRange(lo, hi - lo);
}

bool VXAnchoredSelectionSpecIsRange(VXAnchoredSelectionSpec s) { return s.anchor != s.end; }

VXCharacterEdge VXAnchoredSelectionSpecGetStartCharacterEdge(VXAnchoredSelectionSpec s)
{
    // The stored edge counts for an empty selection alone; otherwise the start is the leading edge
    // of the first selected character.
    if (!VXAnchoredSelectionSpecIsRange(s))
        return {s.anchor, s.leadingEdge};
    return {std::min(s.anchor, s.end), true};
}
