/*
 * Keeps a paragraph's glyph records in one contiguous buffer that is borrowed from a shared pool,
 * grown in place and handed back on disposal. GG_Alloc pairs a buffer with a run array. Inserting
 * and appending enlarge the buffer before they write, so count never passes capacity there, while
 * removal lowers count and leaves the capacity alone. The mutex guards the pool only; a generator
 * itself has no lock. The positioning setters and the cache reset just store state for the
 * positioning and mapping stages.
 */
#include "typesetting/glyphs/VXGlyphGenerator.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypherList.h"
#include "foundation/logging/VXLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// The capacity travels with the buffer because a pooled buffer may have grown beyond
// GGBC_BufferGlyphs before it came back.
struct PooledBuffer {
    VXGGGlyph* glyphs;
    uint64_t capacity;
};

// The pool is shared by every thread that shapes; a mutex keeps it sound at
// the price of one uncontended lock per paragraph.
std::mutex gPoolMutex;
std::vector<PooledBuffer>& pool()
{
    static auto* buffers = new std::vector<PooledBuffer>;   // never destroyed: generators may outlive statics
    return *buffers;
}

VXGGGlyph* allocateGlyphs(uint64_t capacity)
{
    void* p = std::malloc(capacity * sizeof(VXGGGlyph));
    if (!p)
        throw std::bad_alloc();
    return static_cast<VXGGGlyph*>(p);
}

// The result of realloc is checked before it is stored, so when memory runs out gg still holds its
// old buffer and capacity. Pointers into the old array are invalid after a successful call.
void resizeBuffer(VXGlyphGenerator* gg, uint64_t capacity)
{
    void* p = std::realloc(gg->glyphs, capacity * sizeof(VXGGGlyph));
    if (!p)
        throw std::bad_alloc();
    gg->glyphs = static_cast<VXGGGlyph*>(p);
    gg->capacity = capacity;
}

void releaseBuffer(VXGlyphGenerator* gg)
{
    if (gg->notPooled)
        std::free(gg->glyphs);
    else
        GGBC_Free(gg->glyphs, gg->capacity);
    gg->glyphs = nullptr;
    gg->capacity = 0;
}

}   // namespace

// Hands out the most recently returned buffer, or a new one of 1024 glyphs when the pool is empty.
// The records are not initialised, and the caller must use the capacity reported here.
VXGGGlyph* GGBC_Malloc(uint64_t* capacity)
{
    {
        std::lock_guard<std::mutex> lock(gPoolMutex);
        auto& buffers = pool();
        if (!buffers.empty()) {
            PooledBuffer b = buffers.back();
            buffers.pop_back();
            *capacity = b.capacity;
            return b.glyphs;
        }
    }
    *capacity = GGBC_BufferGlyphs;
    return allocateGlyphs(GGBC_BufferGlyphs);
}

// The capacity must be the buffer's real one, since the next owner decides from it when to grow.
// With 256 buffers already pooled, the buffer is freed instead, after the lock is released.
void GGBC_Free(VXGGGlyph* buffer, uint64_t capacity)
{
    if (!buffer)
        return;
    {
        std::lock_guard<std::mutex> lock(gPoolMutex);
        auto& buffers = pool();
        if (buffers.size() < GGBC_PoolLimit) {
            buffers.push_back({buffer, capacity});
            return;
        }
    }
    std::free(buffer);
}

size_t GGBC_PooledCount()
{
    std::lock_guard<std::mutex> lock(gPoolMutex);
    return pool().size();
}

VXGlyphGenerator* GG_Alloc()
{
    auto* gg = new VXGlyphGenerator{};
    gg->glyphs = GGBC_Malloc(&gg->capacity);
    gg->runs = GRA_Alloc();
    gg->ownsRuns = 1;
    return gg;
}

void GG_Dispose(VXGlyphGenerator* gg)
{
    if (!gg)
        return;
    releaseBuffer(gg);
    delete gg->glyphers;
    if (gg->ownsRuns)
        GRA_Dispose(gg->runs);
    delete gg;
}

// Passing the array already held only changes who owns it; the comparison keeps it from being
// disposed while still in use.
void GG_SetAttributes(VXGlyphGenerator* gg, VXGlyphRunAttributesArray* runs, bool owns)
{
    if (gg->ownsRuns && gg->runs != runs)
        GRA_Dispose(gg->runs);
    gg->runs = runs;
    gg->ownsRuns = owns;
}

namespace {

// The capacity that holds `needed` glyphs: whole steps of 256 glyphs, and at
// least half as many again as before, so that appending a long paragraph's
// glyphs one by one copies each glyph a bounded number of times (steps of a
// fixed size copied the whole array every 256 glyphs).
uint64_t grownCapacity(uint64_t capacity, uint64_t needed)
{
    // From a capacity of 1024, a need of 1025 gives max(1025, 1536) = 1536, already six steps of
    // 256. From 2304, half as many again is 3456, which rounds up to 3584.
    const uint64_t wanted = std::max(needed, capacity + capacity / 2);
    return (wanted + 255) / 256 * 256;
}

} // namespace

void GG_RemoveGlyphs(VXGlyphGenerator* gg, uint64_t at, uint64_t n)
{
    if (at > gg->count)
        return;
    // Comparing with the glyphs left after at, not at + n with count, keeps a huge n from wrapping
    // around.
    if (n > gg->count - at)
        n = gg->count - at;
    std::memmove(gg->glyphs + at, gg->glyphs + at + n, (gg->count - at - n) * sizeof(VXGGGlyph));
    gg->count -= n;
}

void GG_ShortenToLength(VXGlyphGenerator* gg, uint64_t n)
{
    if (n > gg->count) {
        VXLog_imp(1, "GG_ShortenToLength: Bad length");
        return;
    }
    gg->count = n;
}

// Keeps the buffer for refilling but drops the retained glyphers, so count must go to 0 along with
// them: the records do not retain their glyphers. A run array owned elsewhere is left untouched.
void GG_RemoveAllGlyphs(VXGlyphGenerator* gg)
{
    gg->count = 0;
    if (gg->glyphers)
        gg->glyphers->glyphers.clear();
    if (gg->ownsRuns)
        GRA_RemoveAllRuns(gg->runs);
}

// Opens a gap of n records that still hold old bytes, so the caller must fill each of them. A
// position past the end means the end.
void GG_InsertGlyphSlots(VXGlyphGenerator* gg, uint64_t at, uint64_t n)
{
    if (at > gg->count)
        at = gg->count;
    if (gg->count + n > gg->capacity)
        resizeBuffer(gg, grownCapacity(gg->capacity, gg->count + n));
    std::memmove(gg->glyphs + at + n, gg->glyphs + at, (gg->count - at) * sizeof(VXGGGlyph));
    gg->count += n;
}

void GG_InsertGlyph(VXGlyphGenerator* gg, const VXGGGlyph& glyph, uint64_t at)
{
    if (at > gg->count)
        at = gg->count;
    GG_InsertGlyphSlots(gg, at, 1);
    gg->glyphs[at] = glyph;
}

// The glyph must not be a reference into gg's own array, because growing may move that array
// before the copy is made.
void GG_AppendGlyph(VXGlyphGenerator* gg, const VXGGGlyph& glyph)
{
    if (gg->count == gg->capacity)
        resizeBuffer(gg, grownCapacity(gg->capacity, gg->count + 1));
    gg->glyphs[gg->count++] = glyph;
}

void GG_ChangeOffsetsRelativeTo(VXGlyphGenerator* gg, uint64_t base)
{
    for (uint64_t i = 0; i < gg->count; ++i)
        gg->glyphs[i].fGlyphOffset -= base;
}

void GG_SetPositionAsRTL(VXGlyphGenerator* gg, bool flag) { gg->positionRTL = flag; }

void GG_SetNextPos(VXGlyphGenerator* gg, int64_t penX, int64_t penY, uint64_t start, uint64_t end)
{
    gg->penX = penX;
    gg->penY = penY;
    gg->rangeStart = start;
    gg->rangeEnd = end;
    gg->pendingIndex = start;
    gg->pendingDX = 0;
    gg->pendingDY = 0;
}

void GG_SetBreakLineBeforeNextCharacter(VXGlyphGenerator* gg, bool flag) { gg->breakBeforeNext = flag; }

void GG_SetHasAnnotations(VXGlyphGenerator* gg, bool flag) { gg->hasAnnotations = flag; }

void GG_ResetCharacterToGlyphOffsetCache(VXGlyphGenerator* gg)
{
    gg->cacheGlyph = 0;
    gg->cacheCharacter = 0;
}

// Skips glyphs inside a cluster, whose fGlyphX is a mark offset and not an advance. It reads the
// field as points, so it must not run while positioning still holds font units.
double GG_CalcAdvanceInRange(const VXGlyphGenerator* gg, uint64_t first, uint64_t n)
{
    double total = 0;
    for (uint64_t i = first; i < first + n && i < gg->count; ++i)
        if (gg->glyphs[i].fOffsetInsideCluster == 0)
            total += gg->glyphs[i].fGlyphX.fFloat;
    return total;
}

double GG_CalcAdvance(const VXGlyphGenerator* gg, bool* hasContent)
{
    bool content = false;
    // Stops at the first glyph that is neither slop nor spacer; an empty array therefore has no
    // content and a width of 0.
    for (uint64_t i = 0; i < gg->count && !content; ++i) {
        uint32_t c = gg->glyphs[i].fGlyphUnicode;
        content = c != VXGGSlopCharacter && c != VXGGSpacerCharacter;
    }
    if (hasContent)
        *hasContent = content;
    return GG_CalcAdvanceInRange(gg, 0, gg->count);
}
