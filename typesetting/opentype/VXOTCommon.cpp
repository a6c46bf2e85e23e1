/*
 * Looks glyphs up in Coverage and ClassDef tables where they lie in the font, and unpacks value
 * records and anchors. Lookups over variable-length record lists first cut the declared count to
 * what fits in the table, then read the bytes directly; other reads go through VXOTBytes, where a
 * position outside gives 0. Class lookup has two steps: GetClassDefTable picks a reader by format,
 * and the reader is then called with the same table and position, so one choice can serve many
 * glyphs. The only state changed is the table's logged-fault bits.
 */
#include "typesetting/opentype/VXOTCommon.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <vector>

namespace {

// Big-endian 16-bit value at a position already checked to lie in the table.
inline uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// How many records of `size` bytes from `at` lie wholly inside the table
// (at most `count`): the arrays are checked once, then read directly.
inline size_t recordsInside(const VXOTBytes& t, size_t at, size_t count, size_t size)
{
    // The subtraction below is unsigned: a start past the end would wrap to a huge room.
    if (at > t.span.size())
        return 0;
    // With 10 bytes left and 6-byte records, one record fits, whatever count says.
    return std::min(count, (t.span.size() - at) / size);
}

}   // namespace

// Format 1 answers the glyph's position in a sorted list, format 2 a range's first index plus the
// distance into the range. Both searches need ascending order.
uint16_t GetCoverageIndex(const VXOTBytes& t, size_t coverage, uint16_t glyph)
{
    const uint16_t format = t.u16(coverage);
    if (format == 1) {
        const size_t count = recordsInside(t, coverage + 4, t.u16(coverage + 2), 2);
        if (count == 0)
            return VXOTNotCovered;
        const uint8_t* array = t.span.data() + coverage + 4;
        // Rejects glyphs outside the list's bounds without a search. The count is at least 1 here,
        // so count - 1 cannot wrap.
        if (glyph < be16(array) || glyph > be16(array + 2 * (count - 1)))
            return VXOTNotCovered;
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const uint16_t g = be16(array + 2 * mid);
            if (g == glyph)
                return uint16_t(mid);
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid;
        }
        return VXOTNotCovered;
    }
    if (format == 2) {
        const size_t count = recordsInside(t, coverage + 4, t.u16(coverage + 2), 6);
        if (count == 0)
            return VXOTNotCovered;
        const uint8_t* ranges = t.span.data() + coverage + 4;
        if (glyph < be16(ranges) || glyph > be16(ranges + 6 * (count - 1) + 2))
            return VXOTNotCovered;
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            // A range is start, end, first index: for 40 to 49 with first index 7, glyph 43 gets 7
            // + 3 = 10.
            const uint8_t* r = ranges + 6 * mid;
            const uint16_t start = be16(r);
            if (glyph < start)
                hi = mid;
            else if (glyph > be16(r + 2))
                lo = mid + 1;
            else
                return uint16_t(be16(r + 4) + (glyph - start));
        }
        return VXOTNotCovered;
    }
    // A coverage position outside the table also arrives here, since its format reads as 0.
    if (VXOTFirstFault(t, VXOTFaultCoverageFormat))
        VXLog_imp(1, "Unknown coverage format");
    return VXOTNotCovered;
}

uint16_t ClassDefFormat1LookupGlyphClass(const VXOTBytes& t, size_t classDef, uint16_t glyph)
{
    const uint16_t start = t.u16(classDef + 2);
    const uint16_t count = t.u16(classDef + 4);
    // With start 10 and count 3, glyphs 10 to 12 are listed. Testing against start first keeps the
    // difference from going negative.
    if (glyph < start || glyph - start >= count)
        return 0;
    return t.u16(classDef + 6 + 2 * size_t(glyph - start));
}

// A glyph in a gap between ranges gets class 0. layOutRanges depends on this search comparing the
// glyph with range starts and ends alone.
uint16_t ClassDefFormat2LookupGlyphClass(const VXOTBytes& t, size_t classDef, uint16_t glyph)
{
    const size_t count = recordsInside(t, classDef + 4, t.u16(classDef + 2), 6);
    if (count == 0)
        return 0;
    const uint8_t* ranges = t.span.data() + classDef + 4;
    size_t lo = 0, hi = count;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const uint8_t* r = ranges + 6 * mid;
        if (glyph < be16(r))
            hi = mid;
        else if (glyph > be16(r + 2))
            lo = mid + 1;
        else
            return be16(r + 4);
    }
    return 0;
}

namespace {

// Format 2 laid out a stretch at a time. The reader's binary search compares
// a glyph only with the ranges' starts and the glyphs after their ends, so
// every glyph between two consecutive such bounds takes the same path and
// gets the same class, in whatever order a damaged table holds its ranges:
// one search per stretch answers for all of its glyphs.
void layOutRanges(const VXOTBytes& t, size_t classDef, uint32_t first, std::span<uint16_t> classes)
{
    const size_t count = recordsInside(t, classDef + 4, t.u16(classDef + 2), 6);
    const uint8_t* ranges = count ? t.span.data() + classDef + 4 : nullptr;
    // Can be 65,536, one past the last glyph, so bounds are held in 32 bits.
    const uint32_t end = first + uint32_t(classes.size());
    std::vector<uint32_t> bounds{first, end};
    bounds.reserve(2 * count + 2);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* r = ranges + 6 * k;
        // A range's end is inclusive, so the class can change one glyph later; for 0xFFFF that is
        // 65,536, which 16 bits would wrap to 0.
        for (const uint32_t bound : {uint32_t(be16(r)), uint32_t(be16(r + 2)) + 1u})
            if (bound > first && bound < end)
                bounds.push_back(bound);
    }
    std::sort(bounds.begin(), bounds.end());
    // Adjacent ranges yield the same bound twice; a duplicate would cost a search for an empty
    // stretch.
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    // For glyphs 10 to 19 and one range 12 to 14 of class 3, the bounds are 10, 12, 15, 20: three
    // searches fill two 0s, three 3s and five 0s.
    for (size_t i = 0; i + 1 < bounds.size(); ++i)
        std::fill(classes.begin() + (bounds[i] - first), classes.begin() + (bounds[i + 1] - first),
                  ClassDefFormat2LookupGlyphClass(t, classDef, uint16_t(bounds[i])));
}

}   // namespace

void VXOTReadClasses(const VXOTBytes& t, size_t classDef, VXOTClassDefProc reader, uint32_t first,
                     std::span<uint16_t> classes)
{
    if (reader == ClassDefFormat2LookupGlyphClass) {
        layOutRanges(t, classDef, first, classes);
        return;
    }
    for (size_t i = 0; i < classes.size(); ++i)
        classes[i] = reader(t, classDef, uint16_t(first + i));
}

uint16_t GenericClassDefProc(const VXOTBytes&, size_t, uint16_t) { return 0; }

// The result is never null, so it can be called without a test.
VXOTClassDefProc GetClassDefTable(const VXOTBytes& t, size_t classDef)
{
    const uint16_t format = t.u16(classDef);
    if (format == 1)
        return ClassDefFormat1LookupGlyphClass;
    if (format == 2)
        return ClassDefFormat2LookupGlyphClass;
    if (VXOTFirstFault(t, VXOTFaultClassDefFormat))
        VXLog_imp(1, "Unknown class def table fomrat %d", int(format));
    return GenericClassDefProc;
}

uint16_t GetGlyphClass(const VXOTBytes& t, size_t classDef, uint16_t glyph)
{
    return GetClassDefTable(t, classDef)(t, classDef, glyph);
}

uint16_t VXOTClassAtOffset(const VXOTBytes& t, size_t base, uint16_t offset, uint16_t glyph)
{
    // Without the test, a null offset would read the bytes at base itself as a ClassDef.
    return offset ? GetGlyphClass(t, base + offset, glyph) : 0;
}

uint16_t ValueRecordSize(uint16_t valueFormat)
{
    // The bits of the low byte counted by halves: std::popcount becomes a
    // library call without the popcnt instruction, and this runs per pair.
    unsigned bits = valueFormat & 0xFFu;
    // Sums bits in pairs, then in fours, then both halves: 0x37 becomes 0x26, 0x23, then 5. The
    // result counts fields, not bytes.
    bits = bits - ((bits >> 1) & 0x55u);
    bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
    return uint16_t((bits + (bits >> 4)) & 0x0Fu);
}

// Absent fields take no room in the record: format 0x5 has xPlacement at 0 and xAdvance at 2.
// Fields of higher bits come after these four, so they shift nothing.
VXGGValueRecord ResolveValueRecord(const VXOTBytes& t, uint16_t valueFormat, size_t record)
{
    VXGGValueRecord v{0, 0, 0, 0};
    size_t at = record;
    if (valueFormat & 0x1) {
        v.xPlacement = t.s16(at);
        at += 2;
    }
    if (valueFormat & 0x2) {
        v.yPlacement = t.s16(at);
        at += 2;
    }
    if (valueFormat & 0x4) {
        v.xAdvance = t.s16(at);
        at += 2;
    }
    if (valueFormat & 0x8)
        v.yAdvance = t.s16(at);
    return v;
}

bool VXOTReadAnchor(const VXOTBytes& t, size_t base, uint16_t offset, VXGGAnchor* anchor)
{
    if (offset == 0)
        return false;
    const size_t at = base + offset;
    // Covers the format, x and y. A cut-off anchor would otherwise read as zeros and pass for a
    // real one at the origin; on false, *anchor is left untouched.
    if (!t.contains(at, 6))
        return false;
    anchor->x = t.s16(at + 2);
    anchor->y = t.s16(at + 4);
    return true;
}
