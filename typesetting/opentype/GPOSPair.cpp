// GPOS lookup type 2: pair adjustment (kerning), by glyph pairs or by classes.

#include "typesetting/opentype/VXGPOS.h"

namespace {

// Applies the two value records and tells the walk where the next pair starts:
// when the second glyph is not adjusted it starts the next pair; when it is,
// a left-to-right pass goes past it and a right-to-left pass tries it again.
void applyPair(VXOTApplyContext& ctx, uint64_t p, uint64_t second, uint16_t format1, uint16_t format2,
               size_t record, VXOTApplyResult* result)
{
    if (format1)
        GG_AdjustPositionAndAdvance(ctx.gg, p, ResolveValueRecord(ctx.t, format1, record));
    if (format2)
        GG_AdjustPositionAndAdvance(ctx.gg, second,
                                    ResolveValueRecord(ctx.t, format2, record + 2 * size_t(ValueRecordSize(format1))));
    if (format2 == 0)
        result->consumed = int64_t(second - p);
    else
        result->consumed = ctx.gg->positionRTL ? 1 : int64_t(second - p + 1);
}

// The PairValueRecord for the second glyph in a PairSet (binary search), or 0.
size_t MatchPair(const VXOTBytes& t, size_t pairSet, uint16_t secondGlyph, size_t recordSize)
{
    size_t lo = 0, hi = t.u16(pairSet);
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        size_t record = pairSet + 2 + recordSize * mid;
        uint16_t g = t.u16(record);
        if (g == secondGlyph)
            return record;
        if (g < secondGlyph)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
}

}   // namespace

bool VXGPOS_ApplyPairPositionFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered || index >= t.u16(subtable + 8))
        return false;
    const uint64_t second = VXOTNextGlyph(ctx, p);
    if (second == VXOTNoGlyph)
        return false;
    const uint16_t format1 = t.u16(subtable + 4);
    const uint16_t format2 = t.u16(subtable + 6);
    const uint16_t setOffset = t.u16(subtable + 10 + 2 * size_t(index));
    if (setOffset == 0)
        return false;
    const size_t recordSize = 2 * (1 + size_t(ValueRecordSize(format1)) + ValueRecordSize(format2));
    const size_t record = MatchPair(t, subtable + setOffset, VXOTGlyphID(ctx, second), recordSize);
    if (record == 0)
        return false;
    applyPair(ctx, p, second, format1, format2, record + 2, result);
    return true;
}

bool VXGPOS_ApplyPairPositionFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t first = VXOTGlyphID(ctx, p);
    if (VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p) == VXOTNotCovered)
        return false;
    const uint64_t second = VXOTNextGlyph(ctx, p);
    if (second == VXOTNoGlyph)
        return false;
    const uint16_t format1 = t.u16(subtable + 4);
    const uint16_t format2 = t.u16(subtable + 6);
    const uint16_t class1Count = t.u16(subtable + 12);
    const uint16_t class2Count = t.u16(subtable + 14);
    const uint16_t class1 = VXOTSubtableClass(ctx, 0, subtable, t.u16(subtable + 8), first);
    const uint16_t class2 = VXOTSubtableClass(ctx, 1, subtable, t.u16(subtable + 10), VXOTGlyphID(ctx, second));
    if (class1 >= class1Count || class2 >= class2Count)
        return false;
    const size_t recordSize = 2 * (size_t(ValueRecordSize(format1)) + ValueRecordSize(format2));
    const size_t record = subtable + 16 + recordSize * (size_t(class1) * class2Count + class2);
    applyPair(ctx, p, second, format1, format2, record, result);
    return true;
}
