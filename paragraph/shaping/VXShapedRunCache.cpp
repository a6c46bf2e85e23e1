#include "paragraph/shaping/VXShapedRunCache.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/opentype/GG_OpenTypeRun.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The key below names every field of the record; a field added to it must
// join the key, or runs differing only in it would be taken for each other.
static_assert(sizeof(VXGGGlyph) == 112, "a new glyph field must join the shaped-run key");

// Longer runs are rare, seldom repeat, and would make large keys.
constexpr uint64_t kShapedRunLongest = 24;
// Bytes held before all is forgotten: the 1,000-page book's 2,000 distinct
// runs hold some 7 MB (a key of about 115 bytes and a record of 112 per glyph).
constexpr size_t kShapedRunBytes = size_t(16) << 20;
constexpr size_t kShapedRunEntryOverhead = 128;   // the map's node, the string and the vector

// The key of one run is written into a buffer large enough for the longest
// run remembered.
constexpr size_t kShapedRunGlyphKeyBytes = 128;   // the fields below take 115
constexpr size_t kShapedRunKeyBytes = 64 + kShapedRunLongest * kShapedRunGlyphKeyBytes;

class ShapedRunKeyWriter {
public:
    explicit ShapedRunKeyWriter(char* buffer) : buffer_(buffer) {}
    template <class T> void put(const T& value)
    {
        std::memcpy(buffer_ + size_, &value, sizeof(T));
        size_ += sizeof(T);
    }
    std::string_view key() const { return {buffer_, size_}; }

private:
    char* buffer_;
    size_t size_ = 0;
};

struct ShapedRunKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct ShapedRunKeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// The positioning state a run's shaping leaves in the generator; indices
// relative to the run's first glyph.
struct ShapedRunPositioning {
    uint8_t positionRTL = 0;
    int64_t penX = 0, penY = 0;
    uint64_t rangeStart = 0, rangeEnd = 0, pendingIndex = 0;
    int64_t pendingDX = 0, pendingDY = 0;
};

struct ShapedRunEntry {
    pf::Ref<VXGlypher> font;           // held, so that no other font can come to its address
    std::vector<VXGGGlyph> glyphs;     // offsets and run indices relative to the run's first glyph
    ShapedRunPositioning positioning;
};

struct ShapedRunMemory {
    std::unordered_map<std::string, ShapedRunEntry, ShapedRunKeyHash, ShapedRunKeyEqual> entries;
    size_t bytes = 0;                  // held by the entries, roughly
    char key[kShapedRunKeyBytes];      // the key of the run being shaped
    VXShapedRunCacheCounts counts;
    bool enabled = true;
};

thread_local ShapedRunMemory tShapedRunMemory;

// What shaping reads of a glyph's run record: the optional features and
// language of each glyph, the tracking of the run's first, and the colour
// that divides substitution into stretches.
bool shapesAlike(const VXGlyphRunAttributes& a, const VXGlyphRunAttributes& b)
{
    return a.opentypeFeatures == b.opentypeFeatures && a.openTypeLanguage == b.openTypeLanguage
        && a.tracking == b.tracking && a.supersubType == b.supersubType && VXFColorsEqual(a.fillColor, b.fillColor);
}

// Whether the run's shaping can depend on nothing but what the key holds.
bool shapedRunIsRememberable(const VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    if (end <= first || end > gg->count || end - first > kShapedRunLongest || !gg->runs)
        return false;
    const VXGGGlyph& lead = gg->glyphs[first];
    if (lead.fGlyphRunIndex >= gg->runs->items.size() || !dynamic_cast<VXFont*>(lead.fGlyphGlypher))
        return false;
    // The cluster marking walks back over a group of partial glyphs that
    // reaches into the run from before it.
    if (first > 0 && gg->glyphs[first - 1].fGlyphIsPartial)
        return false;
    const VXGlyphRunAttributes& leadRun = gg->runs->items[lead.fGlyphRunIndex];
    uint32_t checkedRun = lead.fGlyphRunIndex;
    for (uint64_t i = first; i < end; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphGlypher != lead.fGlyphGlypher || g.fGlyphOffset == VXGGMarkerOffset
            || g.fGlyphOffset < lead.fGlyphOffset)
            return false;
        if (g.fGlyphRunIndex != checkedRun) {
            // A run over several records (an edit leaves a word in pieces of
            // like attributes) shapes as one over the first, when they agree
            // in all that shaping reads of them.
            if (g.fGlyphRunIndex >= gg->runs->items.size() || !shapesAlike(gg->runs->items[g.fGlyphRunIndex], leadRun))
                return false;
            checkedRun = g.fGlyphRunIndex;
        }
    }
    return true;
}

void appendGlyphKey(ShapedRunKeyWriter& key, const VXGGGlyph& g, uint64_t baseOffset, uint32_t baseRun)
{
    key.put(g.fGlyphUnicode);
    key.put(g.fGlyphScript);
    key.put(g.fGlyphOffset - baseOffset);
    key.put(g.fGlyphGlypher);
    key.put(g.fGlyphScale);
    key.put(g.fGlyphKashidaExtension);
    key.put(uint32_t(g.fGlyphRunIndex - baseRun));
    key.put(g.fClusterSize);
    key.put(g.fOffsetInsideCluster);
    key.put(g.fBaseIndex);
    key.put(g.fGlyphX.fInt);
    key.put(g.fGlyphY.fInt);
    key.put(g.fGlyphTrackingExtra.fInt);
    key.put(g.fGlyphYExtra);
    key.put(uint32_t(g.fGlyphIsPartial) | uint32_t(g.fGlyphCharacterCount) << 1);
    key.put(g.fGlyphDefinition);
    key.put(g.fGlyphDirection);
    key.put(g.fGlyphJoiningClass);
    key.put(g.fGlyphDirLevel);
    key.put(g.fGlyphContextualFormType);
    key.put(g.fGlyphGID);
    key.put(uint8_t(g.fGlyphCanBreakLineBefore | g.fGlyphIsMarker << 1 | g.fGlyphMarkedForStretch << 2
                             | g.fGlyphMarkedForKashida << 3 | g.fGlyphUsingSubstituteFont << 4
                             | g.fForceBreakBefore << 5));
}

std::string_view makeShapedRunKey(char* buffer, const VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                  const VXJoiningContext& context)
{
    ShapedRunKeyWriter key(buffer);
    // What shaping reads of the run's records, alike in all of them; the
    // colour only divides a run whose records differ in it.
    const VXGlyphRunAttributes& run = gg->runs->items[gg->glyphs[first].fGlyphRunIndex];
    key.put(run.opentypeFeatures);
    key.put(run.openTypeLanguage);
    key.put(run.tracking);
    key.put(run.supersubType);
    key.put(VXUSUB_JoiningContextBits(gg, first, end, context));
    key.put(end - first);
    const uint64_t base = gg->glyphs[first].fGlyphOffset;
    const uint32_t baseRun = gg->glyphs[first].fGlyphRunIndex;
    for (uint64_t i = first; i < end; ++i)
        appendGlyphKey(key, gg->glyphs[i], base, baseRun);
    return key.key();
}

// Everything of the generator outside the run's glyphs that shaping might
// touch, to see that a run left it alone.
struct GeneratorOutsideRun {
    int32_t baseDirection, openEmbedding;
    uint8_t breakBeforeNext, hasAnnotations;
    uint64_t cacheGlyph, cacheCharacter;
    size_t runCount;
    bool operator==(const GeneratorOutsideRun&) const = default;
};

GeneratorOutsideRun generatorOutsideRun(const VXGlyphGenerator* gg)
{
    return {gg->baseDirection, gg->openEmbedding, gg->breakBeforeNext, gg->hasAnnotations,
            gg->cacheGlyph,    gg->cacheCharacter, gg->runs->items.size()};
}

bool withinRun(uint64_t index, uint64_t first, uint64_t end) { return index >= first && index <= end; }

// The entry for a run just shaped, if its result is one that can be put
// back anywhere: its glyphs stay in the run's font, and the positioning
// state it leaves lies inside it.
bool makeShapedRunEntry(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint32_t runIndex,
                        uint64_t baseOffset, VXGlypher* font, ShapedRunEntry* entry)
{
    if (!withinRun(gg->rangeStart, first, end) || !withinRun(gg->rangeEnd, first, end)
        || !withinRun(gg->pendingIndex, first, end))
        return false;
    entry->glyphs.assign(gg->glyphs + first, gg->glyphs + end);
    for (VXGGGlyph& g : entry->glyphs) {
        if (g.fGlyphGlypher != font || g.fGlyphOffset == VXGGMarkerOffset || g.fGlyphOffset < baseOffset)
            return false;
        g.fGlyphOffset -= baseOffset;
        g.fGlyphRunIndex -= runIndex;   // as the key has it, wrapping below the first
    }
    entry->font = pf::Ref<VXGlypher>(font);
    entry->positioning = {gg->positionRTL,        gg->penX,         gg->penY,       gg->rangeStart - first,
                          gg->rangeEnd - first,   gg->pendingIndex - first, gg->pendingDX, gg->pendingDY};
    return true;
}

int64_t putBackShapedRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const ShapedRunEntry& entry)
{
    const uint64_t before = end - first;
    const uint64_t after = entry.glyphs.size();
    const uint32_t runIndex = gg->glyphs[first].fGlyphRunIndex;
    const uint64_t baseOffset = gg->glyphs[first].fGlyphOffset;
    if (after > before)
        GG_InsertGlyphSlots(gg, end, after - before);
    else if (after < before)
        GG_RemoveGlyphs(gg, first + after, before - after);
    VXGGGlyph* out = gg->glyphs + first;
    for (uint64_t i = 0; i < after; ++i) {
        out[i] = entry.glyphs[i];
        out[i].fGlyphOffset += baseOffset;
        out[i].fGlyphRunIndex += runIndex;
    }
    const ShapedRunPositioning& p = entry.positioning;
    gg->positionRTL = p.positionRTL;
    gg->penX = p.penX;
    gg->penY = p.penY;
    gg->rangeStart = first + p.rangeStart;
    gg->rangeEnd = first + p.rangeEnd;
    gg->pendingIndex = first + p.pendingIndex;
    gg->pendingDX = p.pendingDX;
    gg->pendingDY = p.pendingDY;
    return int64_t(after) - int64_t(before);
}

}   // namespace

int64_t GG_ShapeOpenTypeRunRemembered(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                      const VXJoiningContext& context)
{
    if (!tShapedRunMemory.enabled || !shapedRunIsRememberable(gg, first, end))
        return GG_ShapeOpenTypeRun(gg, first, end, context);
    // The scripts are part of the key; shaping resolves them first thing,
    // once per array, so resolving them here changes nothing.
    GG_ResolveScripts(gg);
    ShapedRunMemory& memory = tShapedRunMemory;
    const std::string_view key = makeShapedRunKey(memory.key, gg, first, end, context);
    if (const auto found = memory.entries.find(key); found != memory.entries.end()) {
        ++memory.counts.found;
        return putBackShapedRun(gg, first, end, found->second);
    }
    VXGlypher* font = gg->glyphs[first].fGlyphGlypher;
    const uint32_t runIndex = gg->glyphs[first].fGlyphRunIndex;
    const uint64_t baseOffset = gg->glyphs[first].fGlyphOffset;
    const GeneratorOutsideRun outsideBefore = generatorOutsideRun(gg);
    const int64_t change = GG_ShapeOpenTypeRun(gg, first, end, context);
    ++memory.counts.shaped;
    const uint64_t shapedEnd = uint64_t(int64_t(end) + change);
    if (shapedEnd < first || shapedEnd > gg->count || !(generatorOutsideRun(gg) == outsideBefore))
        return change;
    ShapedRunEntry entry;
    if (!makeShapedRunEntry(gg, first, shapedEnd, runIndex, baseOffset, font, &entry))
        return change;
    const size_t bytes = key.size() + entry.glyphs.size() * sizeof(VXGGGlyph) + kShapedRunEntryOverhead;
    if (memory.bytes + bytes > kShapedRunBytes) {
        memory.entries.clear();
        memory.bytes = 0;
    }
    memory.entries.emplace(std::string(key), std::move(entry));
    memory.bytes += bytes;
    return change;
}

VXShapedRunCacheCounts VXShapedRunCacheCountsForThisThread()
{
    VXShapedRunCacheCounts counts = tShapedRunMemory.counts;
    counts.held = tShapedRunMemory.entries.size();
    return counts;
}

void VXShapedRunCacheForgetForThisThread()
{
    tShapedRunMemory.entries.clear();
    tShapedRunMemory.bytes = 0;
}

void VXShapedRunCacheSetEnabledForThisThread(bool enabled) { tShapedRunMemory.enabled = enabled; }
