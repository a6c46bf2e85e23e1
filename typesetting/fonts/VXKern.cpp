/*
 * Parses the bytes of a kern table into a VXKern and answers pair lookups from it. VXKern_New
 * picks one of two readers by the first 32 bits; both walk the subtable headers, record a coverage
 * word for each and decode format-0 bodies with readFormat0Pairs, which leaves the pairs sorted.
 * VXKern_Kern relies on that order, because Format0_Kern uses a binary search, and adds up the
 * subtables that takesPart accepts. The caller owns the result and releases it with
 * VXKern_Dispose.
 */
#include "typesetting/fonts/VXKern.h"

#include "foundation/logging/VXLog.h"

#include "pf/Format.h"

#include <algorithm>

namespace {

constexpr uint32_t kNewFormatVersion = 0x00010000;
constexpr size_t kFormat0Header = 8;   // nPairs, searchRange, entrySelector, rangeShift
constexpr size_t kPairSize = 6;

// The pairs of a format-0 body, as many as both the count and the bytes
// allow. Pairs out of key order are put in order (some fonts store them so).
std::vector<VXKernPair> readFormat0Pairs(VXFontTableSpan body)
{
    std::vector<VXKernPair> pairs;
    // This also keeps the unsigned subtraction below from wrapping around.
    if (!body.contains(0, kFormat0Header))
        return pairs;
    const size_t stored = body.u16(0);
    // A body of 68 bytes has room for (68 - 8) / 6 = 10 pairs, so a stored count of 100 is cut to
    // 10.
    const size_t fitting = (body.size() - kFormat0Header) / kPairSize;
    const size_t count = std::min(stored, fitting);
    pairs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kFormat0Header + i * kPairSize;
        // The left glyph fills the high half, so left 3 and right 5 give 0x00030005 and keys sort
        // by left glyph, then right.
        pairs.push_back({(uint32_t(body.u16(at)) << 16) | body.u16(at + 2), body.s16(at + 4)});
    }
    // A stable sort keeps pairs with equal keys in stored order, so the lookup finds the one
    // stored first.
    std::stable_sort(pairs.begin(), pairs.end(), [](const VXKernPair& a, const VXKernPair& b) { return a.key < b.key; });
    return pairs;
}

void readNewFormat(VXKern& kern, VXFontTableSpan table)
{
    const uint32_t count = table.u32(4);
    size_t at = 8;
    constexpr size_t header = 8;   // length (32), coverage, tuple index
    for (uint32_t i = 0; i < count && table.contains(at, header); ++i) {
        const uint32_t length = table.u32(at);
        // A shorter length would make length - header wrap around, and a length of 0 would never
        // move the walk forward.
        if (length < header)
            break;
        VXKernSubtable subtable;
        subtable.coverage = table.u16(at + 4);
        const VXFontTableSpan body = table.clampedSub(at + header, length - header);
        // In this layout the low byte of the coverage holds the format; in the older one it is the
        // high byte.
        if ((subtable.coverage & 0xFF) == 0) {
            subtable.isFormat0 = true;
            subtable.pairs = readFormat0Pairs(body);
        }
        kern.subtables.push_back(std::move(subtable));
        // Comparing with the bytes left, not adding first, keeps the position inside the table.
        // The subtable that runs over has already been kept with the bytes it has.
        if (length > table.size() - at)
            break;
        at += length;
    }
}

void readOldFormat(VXKern& kern, VXFontTableSpan table)
{
    const uint16_t count = table.u16(2);
    size_t at = 4;
    constexpr size_t header = 6;   // version, length, coverage
    for (uint16_t i = 0; i < count && table.contains(at, header); ++i) {
        const uint16_t length = table.u16(at + 2);
        VXKernSubtable subtable;
        subtable.coverage = table.u16(at + 4);
        // An old table whose coverage is 0x8000 stands for a horizontal
        // format-0 subtable.
        if (subtable.coverage == 0x8000)
            subtable.coverage = 1;
        const bool last = i + 1 == count;
        // The 16-bit length cannot describe a large subtable; many fonts
        // store a wrapped value there. The last subtable may therefore run
        // to the end of the table; the others end where their length says.
        size_t bodyLength = length >= header ? length - header : 0;
        // The loop condition has shown that the header fits, so this subtraction cannot go below
        // zero.
        if (last)
            bodyLength = table.size() - at - header;
        const VXFontTableSpan body = table.clampedSub(at + header, bodyLength);
        // Below 256 means a zero high byte: 0x0001 is format 0, 0x0201 is format 2.
        if (subtable.coverage < 256) {
            subtable.isFormat0 = true;
            subtable.pairs = readFormat0Pairs(body);
        }
        kern.subtables.push_back(std::move(subtable));
        if (length < header)
            break;
        at += length;
    }
}

// The layouts test different bits. The newer one needs the low nine bits clear, so 0x0100 is left
// out; the older one needs bit 0 set, so 0x0001 counts and 0x0000 does not.
bool takesPart(const VXKern& kern, const VXKernSubtable& subtable)
{
    if (!subtable.isFormat0)
        return false;
    if (kern.newFormat)
        return (subtable.coverage & 0x01FF) == 0;
    return subtable.coverage < 256 && (subtable.coverage & 1);
}

} // namespace

VXKern* VXKern_New(VXFontTableSpan table)
{
    auto* kern = new VXKern;
    if (table.size() < 4)
        return kern;
    kern->valid = true;
    // In the older layout these four bytes are version 0 and the table count, so one subtable
    // reads as 0x00000001 and goes to the old reader.
    kern->newFormat = table.u32(0) == kNewFormatVersion;
    if (kern->newFormat)
        readNewFormat(*kern, table);
    else
        readOldFormat(*kern, table);
    return kern;
}

void VXKern_Dispose(VXKern* kern)
{
    delete kern;
}

bool VXKern_Valid(const VXKern* kern)
{
    return kern && kern->valid;
}

int16_t Format0_Kern(const VXKernSubtable& subtable, uint32_t key)
{
    const auto found = std::lower_bound(subtable.pairs.begin(), subtable.pairs.end(), key,
                                        [](const VXKernPair& pair, uint32_t k) { return pair.key < k; });
    // The search gives the first key not below the wanted one, which may be a different pair or
    // the end, so both are checked.
    return found != subtable.pairs.end() && found->key == key ? found->value : 0;
}

int16_t VXKern_Kern(const VXKern* kern, uint16_t left, uint16_t right)
{
    if (!VXKern_Valid(kern))
        return 0;
    const uint32_t key = (uint32_t(left) << 16) | right;
    // Summing in 32 bits lets a partial sum leave the 16-bit range: 30000 + 5000 - 10000 still
    // gives 25000.
    int32_t sum = 0;
    for (const VXKernSubtable& subtable : kern->subtables) {
        if (takesPart(*kern, subtable))
            sum += Format0_Kern(subtable, key);
    }
    return int16_t(sum);
}

QString VXKern_Description(const VXKern* kern)
{
    if (!VXKern_Valid(kern))
        return QStringLiteral("no kern table");
    QString text = pf::stringWithFormat("%s, number of tables: %d", kern->newFormat ? "new format" : "old format",
                                        int(kern->subtables.size()));
    // Subtables that never contribute are listed too, and an old coverage of 0x8000 shows as
    // 0x0001 because the reader replaced it.
    for (const VXKernSubtable& subtable : kern->subtables)
        text += pf::stringWithFormat("\ncoverage: 0x%04x", int(subtable.coverage));
    return text;
}

bool VXKern_CheckOrder(const VXKern* kern)
{
    if (!VXKern_Valid(kern))
        return true;
    for (const VXKernSubtable& subtable : kern->subtables) {
        // Starting at 1 skips empty and single-pair lists; equal neighbouring keys count as
        // ordered.
        for (size_t i = 1; i < subtable.pairs.size(); ++i) {
            if (subtable.pairs[i - 1].key > subtable.pairs[i].key) {
                if (VXDiagnosticLoggingOn)
                    VXLog_imp(3, "bad order at index %d", int(i));
                return false;
            }
        }
    }
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "order check passed");
    return true;
}
