/*
 * Builds the three-level character table once and answers script and word-counting questions from
 * it. The root is filled with the shared blank middle page at compile time, and the build swaps a
 * blank page for its own heap copy when a code point beneath it first gets a record. Lookups take
 * no lock, so other threads must not read until VXUDB_Initialize has returned.
 */
#include "unicode/database/VXUDB.h"

#include <mutex>

namespace {

constexpr VXUDBLeafPage makeBlankLeaf()
{
    VXUDBLeafPage page{};
    for (auto& record : page.records)
        record = &udb_default_character_data;
    return page;
}

// Every empty slot ends in these two shared pages, so no slot is ever null,
// not even before the structure is built.
constinit const VXUDBLeafPage blankLeaf = makeBlankLeaf();

constexpr VXUDBMiddlePage makeBlankMiddle()
{
    VXUDBMiddlePage page{};
    for (auto& leaf : page.leaves)
        leaf = &blankLeaf;
    return page;
}

constinit const VXUDBMiddlePage blankMiddle = makeBlankMiddle();

int pageCount = 3;   // the root and the two blank pages

VXUDBLeafPage* leafFor(uint32_t c)
{
    auto*& middle = udb_lookup_root[(c >> 16) & 0xFF];
    if (middle == &blankMiddle) {
        auto* fresh = new VXUDBMiddlePage(blankMiddle);   // never freed
        ++pageCount;
        middle = fresh;
    }
    // The middle page is a heap copy by now, never blankMiddle, so the cast is legal and the write
    // cannot show through other root slots.
    auto*& leaf = const_cast<VXUDBMiddlePage*>(middle)->leaves[(c >> 8) & 0xFF];
    if (leaf == &blankLeaf) {
        leaf = new VXUDBLeafPage(blankLeaf);   // never freed
        ++pageCount;
    }
    return const_cast<VXUDBLeafPage*>(leaf);
}

void build()
{
    // Ranges apply in table order: where two overlap the later one wins, and an empty range
    // allocates nothing.
    for (uint32_t i = 0; i < udb_character_range_count; ++i) {
        const uint32_t* range = udb_character_ranges[i];
        const VXUDBCharacterData* record = &udb_character_data[range[2]];
        for (uint32_t c = range[0]; c < range[1]; ++c)
            leafFor(c)->records[c & 0xFF] = record;
    }
}

constexpr std::array<const VXUDBMiddlePage*, 256> makeRoot()
{
    std::array<const VXUDBMiddlePage*, 256> root{};
    root.fill(&blankMiddle);
    return root;
}

}   // namespace

constinit std::array<const VXUDBMiddlePage*, 256> udb_lookup_root = makeRoot();

void VXUDB_Initialize()
{
    static std::once_flag once;
    std::call_once(once, build);
}

int VXUDBPageCount()
{
    return pageCount;
}

int32_t VXUDBResolveCharacterScript(uint32_t c, int32_t* currentScript)
{
    const VXUDBCharacterData& data = VXUDBGetCharacterData(c);
    if (data.script != VXUDBScriptNone) {
        *currentScript = data.script;
        return data.script;
    }
    // Only characters without a script get here. A non-mark answers VXUDBScriptNone but leaves
    // currentScript alone, so a scriptless mark after it still takes the earlier script; the
    // caller must set currentScript before the first call.
    if (data.joiningClass == VXJoiningTransparent)
        return *currentScript;
    return VXUDBScriptNone;
}

int32_t VXUDBGetStuffForStats(uint32_t c, bool* isMark, bool* isParagraphBreak, bool* isNumberSeparator)
{
    const VXUDBCharacterData& data = VXUDBGetCharacterData(c);
    *isMark = data.joiningClass == VXJoiningTransparent;
    *isParagraphBreak = (data.flags & VXUDBFlagParagraphBreak) != 0;
    *isNumberSeparator = data.direction == VXDirES || data.direction == VXDirCS;
    return data.wordBreakRole;
}
