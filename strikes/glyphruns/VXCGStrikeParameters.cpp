/*
 * Packs a run's colours, strokes and type words into one heap block and reads them back by copying
 * bytes. The flag word fixes the layout: a part's place is the sum of the sizes of the present
 * parts with lower bits, so the flags are settled before the block is allocated and must not
 * change afterwards. Allocating, copying and retaining give the caller a reference to release. The
 * getters answer nullopt for a null record or an absent part, and equality and hashing work on the
 * stored bytes.
 */
#include "strikes/glyphruns/VXCGStrikeParameters.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <cstdlib>
#include <cstring>

// The block: count and flags, then the packed parts.
struct VXCGStrikeParameters {
    uint64_t referenceCount;
    uint64_t flags;
    uint8_t parts[1];
};

namespace {

// Where parts begins in the struct. sizeof would also count the one-byte array and its tail
// padding, 24 in place of 16.
constexpr uint64_t kHeader = 16;
constexpr uint64_t kColorSize = 12;   // type and five words
// In flag bit order. A stroke takes 32 bytes though only 28 are written: type 8, weight 8, colour
// 12.
constexpr uint64_t kPartSizes[7] = {12, 32, 8, 32, 12, 8, 16};

static_assert(sizeof(VXFColor) == kColorSize);

// Adds up the present parts below the given bit. With fill, line and background set (0x15), the
// background starts at 12 + 8 = 20.
uint64_t partOffset(uint64_t flags, uint64_t bit)
{
    uint64_t offset = 0;
    for (int i = 0; i < 7 && (uint64_t(1) << i) < bit; ++i) {
        if (flags & (uint64_t(1) << i))
            offset += kPartSizes[i];
    }
    return offset;
}

VXCGStrikeParameters* allocate(uint64_t flags)
{
    const uint64_t size = kHeader + VXCGSP_ContentSizeForFlags(flags);
    // Zeroed memory matters beyond the fields: the four unused bytes of a stroke stay 0, so blocks
    // with the same values also match byte for byte.
    auto* record = static_cast<VXCGStrikeParameters*>(std::calloc(1, size));
    record->referenceCount = 1;
    record->flags = flags;
    return record;
}

// The bit must be set in the record: there is no test here, and for an absent part the result
// would point at whatever comes next.
uint8_t* place(VXCGStrikeParameters* record, uint64_t bit)
{
    return record->parts + partOffset(record->flags, bit);
}

const uint8_t* place(const VXCGStrikeParameters* record, uint64_t bit)
{
    if (!record || !(record->flags & bit))
        return nullptr;
    return record->parts + partOffset(record->flags, bit);
}

// Parts follow each other without padding, so a word may start at an offset such as 12; copying
// bytes avoids an unaligned access.
template <class T> void put(uint8_t* at, const T& value) { std::memcpy(at, &value, sizeof(T)); }
template <class T> T take(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

void putStroke(uint8_t* at, uint64_t type, double weight, VXFColor color)
{
    put(at, type);
    put(at + 8, weight);
    put(at + 16, color);
}

std::optional<VXCGSPStrokePart> takeStroke(const uint8_t* at)
{
    if (!at)
        return std::nullopt;
    return VXCGSPStrokePart{take<uint64_t>(at), take<double>(at + 8), take<VXFColor>(at + 16)};
}

std::optional<VXFColor> takeColor(const uint8_t* at)
{
    if (!at)
        return std::nullopt;
    return take<VXFColor>(at);
}

std::optional<uint64_t> takeWord(const uint8_t* at)
{
    if (!at)
        return std::nullopt;
    return take<uint64_t>(at);
}

} // namespace

uint64_t VXCGSP_ContentSizeForFlags(uint64_t flags)
{
    // The hyperlink bit lies above the seven parts, so the sum takes in all of them; the hyperlink
    // itself has no bytes.
    return partOffset(flags, VXCGSPHyperlink);
}

VXCGStrikeParameters* VXCGSP_AllocWithGlyphRunAttributes(const VXGlyphRunAttributes& run)
{
    uint64_t flags = 0;
    if (run.fillType == 1)
        flags |= VXCGSPFill;
    if (run.strokeType != 0)
        flags |= VXCGSPStroke;
    if (run.lineType != 0)
        flags |= VXCGSPLine;
    if (run.lineStrokeType != 0)
        flags |= VXCGSPLineStroke;
    if (run.backgroundType == 1)
        flags |= VXCGSPBackground;
    if (run.markerType != 0)
        flags |= VXCGSPMarker;
    if (run.characterInsertionDeletionType != 0)
        flags |= VXCGSPInsertionDeletion;
    // This test has to come before the hyperlink bit goes in, or a bare link would allocate a
    // block with no parts.
    if (flags == 0)
        return nullptr;
    if (run.isHyperlink)
        flags |= VXCGSPHyperlink;

    VXCGStrikeParameters* record = allocate(flags);
    if (flags & VXCGSPFill)
        put(place(record, VXCGSPFill), run.fillColor);
    if (flags & VXCGSPStroke)
        putStroke(place(record, VXCGSPStroke), uint64_t(run.strokeType), run.strokeWeight, run.strokeColor);
    if (flags & VXCGSPLine)
        put(place(record, VXCGSPLine), uint64_t(run.lineType));
    if (flags & VXCGSPLineStroke)
        putStroke(place(record, VXCGSPLineStroke), uint64_t(run.lineStrokeType), run.lineStrokeWeight,
                  run.lineStrokeColor);
    if (flags & VXCGSPBackground)
        put(place(record, VXCGSPBackground), run.backgroundColor);
    if (flags & VXCGSPMarker)
        put(place(record, VXCGSPMarker), uint64_t(run.markerType));
    if (flags & VXCGSPInsertionDeletion) {
        uint8_t* at = place(record, VXCGSPInsertionDeletion);
        put(at, run.characterInsertionDeletionAuthorID);
        put(at + 8, uint64_t(run.characterInsertionDeletionType));
    }
    return record;
}

VXCGStrikeParameters* VXCGSP_Copy(const VXCGStrikeParameters* record)
{
    if (!record)
        return nullptr;
    VXCGStrikeParameters* copy = allocate(record->flags);
    std::memcpy(copy->parts, record->parts, VXCGSP_ContentSizeForFlags(record->flags));
    return copy;
}

VXCGStrikeParameters* VXCGSP_CopyAsDark(VXCGStrikeParameters* record)
{
    if (!record)
        return nullptr;
    // Marker colours are the user's and stay as they are in both appearances.
    if (record->flags & VXCGSPMarker)
        return VXCGSP_Retain(record);
    // Made at the first colour found, so a record with only a line type comes back retained.
    // Either way the caller gets one reference.
    VXCGStrikeParameters* dark = nullptr;
    const auto convert = [&](uint64_t bit, uint64_t colorOffset, bool foreground) {
        if (!(record->flags & bit))
            return;
        if (!dark)
            dark = VXCGSP_Copy(record);
        uint8_t* at = place(dark, bit) + colorOffset;
        put(at, VXFColorConvertToDarkMode(take<VXFColor>(at), foreground));
    };
    convert(VXCGSPFill, 0, true);
    convert(VXCGSPStroke, 16, true);
    convert(VXCGSPLineStroke, 16, true);
    convert(VXCGSPBackground, 0, false);
    return dark ? dark : VXCGSP_Retain(record);
}

VXCGStrikeParameters* VXCGSP_Retain(VXCGStrikeParameters* record)
{
    // The count is a plain integer, so retains and releases of one record must not run on two
    // threads at once.
    if (record)
        ++record->referenceCount;
    return record;
}

void VXCGSP_Release(VXCGStrikeParameters* record)
{
    if (record && --record->referenceCount == 0)
        std::free(record);
}

bool VXCGSP_SameContent(const VXCGStrikeParameters* a, const VXCGStrikeParameters* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->flags != b->flags)
        return false;
    // A byte comparison: weights of 0.0 and -0.0 count as different, which keeps equality in step
    // with the hash.
    return std::memcmp(a->parts, b->parts, VXCGSP_ContentSizeForFlags(a->flags)) == 0;
}

size_t VXCGSP_ContentHash(const VXCGStrikeParameters* record)
{
    if (!record)
        return 0;
    // FNV-1a over the flags and the parts.
    uint64_t hash = 0xcbf29ce484222325ULL ^ record->flags;
    const uint64_t size = VXCGSP_ContentSizeForFlags(record->flags);
    for (uint64_t i = 0; i < size; ++i)
        hash = (hash ^ record->parts[i]) * 0x100000001b3ULL;
    return size_t(hash);
}

uint64_t VXCGSP_RetainCount(const VXCGStrikeParameters* record) { return record ? record->referenceCount : 0; }
uint64_t VXCGSP_GetFlags(const VXCGStrikeParameters* record) { return record ? record->flags : 0; }

std::optional<VXFColor> VXCGSP_GetFillColor(const VXCGStrikeParameters* r) { return takeColor(place(r, VXCGSPFill)); }
std::optional<VXCGSPStrokePart> VXCGSP_GetStroke(const VXCGStrikeParameters* r) { return takeStroke(place(r, VXCGSPStroke)); }
std::optional<uint64_t> VXCGSP_GetLine(const VXCGStrikeParameters* r) { return takeWord(place(r, VXCGSPLine)); }
std::optional<VXCGSPStrokePart> VXCGSP_GetLineStroke(const VXCGStrikeParameters* r) { return takeStroke(place(r, VXCGSPLineStroke)); }
std::optional<VXFColor> VXCGSP_GetBackgroundColor(const VXCGStrikeParameters* r) { return takeColor(place(r, VXCGSPBackground)); }
std::optional<uint64_t> VXCGSP_GetMarkerType(const VXCGStrikeParameters* r) { return takeWord(place(r, VXCGSPMarker)); }

std::optional<uint64_t> VXCGSP_GetInsertionDeletionAuthorID(const VXCGStrikeParameters* r)
{
    return takeWord(place(r, VXCGSPInsertionDeletion));
}

std::optional<uint64_t> VXCGSP_GetInsertionDeletionType(const VXCGStrikeParameters* r)
{
    const uint8_t* at = place(r, VXCGSPInsertionDeletion);
    // The author's word comes first and the type 8 bytes on. The null test must precede that
    // addition, or an absent part would look present.
    return at ? takeWord(at + 8) : std::nullopt;
}
