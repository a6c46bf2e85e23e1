/*
 * Finds the OpenType script tag of a code point by binary search in a constant table of blocks.
 * GetOTScript narrows the table until one block holds the code point or no candidate is left, then
 * hands back the tag with the block's bounds. The search depends on the blocks being sorted and
 * not overlapping; calls need no set-up and share no mutable state.
 */
#include "unicode/database/VXOTScript.h"

#include <iterator>

namespace {

// Neighbouring blocks may carry the same tag: A to Z and a to z are two latn rows because the
// characters between them belong to no block.
struct ScriptBlock {
    uint32_t first;
    uint32_t last;   // inclusive
    uint32_t tag;
};

// Sorted by first code point. Some tags end in spaces ("lao ", "yi  "), as
// OpenType writes them.
constexpr ScriptBlock kBlocks[] = {
    {0x0041, 0x005A, VXOTTag('l', 'a', 't', 'n')},
    {0x0061, 0x007A, VXOTTag('l', 'a', 't', 'n')},
    {0x00C0, 0x024F, VXOTTag('l', 'a', 't', 'n')},
    {0x0370, 0x03FF, VXOTTag('g', 'r', 'e', 'k')},
    {0x0400, 0x052F, VXOTTag('c', 'y', 'r', 'l')},
    {0x0530, 0x058F, VXOTTag('a', 'r', 'm', 'n')},
    {0x0590, 0x05FF, VXOTTag('h', 'e', 'b', 'r')},
    {0x0600, 0x06FF, VXOTTag('a', 'r', 'a', 'b')},
    {0x0700, 0x074F, VXOTTag('s', 'y', 'r', 'c')},
    {0x0780, 0x07BF, VXOTTag('t', 'h', 'a', 'a')},
    {0x0840, 0x085F, VXOTTag('m', 'a', 'n', 'd')},
    {0x0900, 0x097F, VXOTTag('d', 'e', 'v', 'a')},
    {0x0980, 0x09FF, VXOTTag('b', 'e', 'n', 'g')},
    {0x0A00, 0x0A7F, VXOTTag('g', 'u', 'r', 'u')},
    {0x0A80, 0x0AFF, VXOTTag('g', 'u', 'j', 'r')},
    {0x0B00, 0x0B7F, VXOTTag('o', 'r', 'y', 'a')},
    {0x0B80, 0x0BFF, VXOTTag('t', 'a', 'm', 'l')},
    {0x0C00, 0x0C7F, VXOTTag('t', 'e', 'l', 'u')},
    {0x0C80, 0x0CFF, VXOTTag('k', 'n', 'd', 'a')},
    {0x0D00, 0x0D7F, VXOTTag('m', 'l', 'y', 'm')},
    {0x0D80, 0x0DFF, VXOTTag('s', 'i', 'n', 'h')},
    {0x0E00, 0x0E7F, VXOTTag('t', 'h', 'a', 'i')},
    {0x0E80, 0x0EFF, VXOTTag('l', 'a', 'o', ' ')},
    {0x0F00, 0x0FFF, VXOTTag('t', 'i', 'b', 't')},
    {0x1000, 0x109F, VXOTTag('m', 'y', 'm', 'r')},
    {0x10A0, 0x10FF, VXOTTag('g', 'e', 'o', 'r')},
    {0x1100, 0x11FF, VXOTTag('j', 'a', 'm', 'o')},
    {0x1200, 0x137F, VXOTTag('e', 't', 'h', 'i')},
    {0x13A0, 0x13FF, VXOTTag('c', 'h', 'e', 'r')},
    {0x1400, 0x167F, VXOTTag('c', 'a', 'n', 's')},
    {0x1680, 0x169F, VXOTTag('o', 'g', 'a', 'm')},
    {0x16A0, 0x16FF, VXOTTag('r', 'u', 'n', 'r')},
    {0x1780, 0x17FF, VXOTTag('k', 'h', 'm', 'r')},
    {0x1800, 0x18AF, VXOTTag('m', 'o', 'n', 'g')},
    {0x19E0, 0x19FF, VXOTTag('k', 'h', 'm', 'r')},
    {0x1D00, 0x1D7F, VXOTTag('l', 'a', 't', 'n')},
    {0x1E00, 0x1EFF, VXOTTag('l', 'a', 't', 'n')},
    {0x1F00, 0x1FFF, VXOTTag('g', 'r', 'e', 'k')},
    {0x2E80, 0x2EFF, VXOTTag('h', 'a', 'n', 'i')},
    {0x2F00, 0x2FDF, VXOTTag('h', 'a', 'n', 'i')},
    {0x2FF0, 0x2FFF, VXOTTag('h', 'a', 'n', 'i')},
    {0x3040, 0x309F, VXOTTag('k', 'a', 'n', 'a')},
    {0x30A0, 0x30FF, VXOTTag('k', 'a', 'n', 'a')},
    {0x3100, 0x312F, VXOTTag('b', 'o', 'p', 'o')},
    {0x3130, 0x318F, VXOTTag('j', 'a', 'm', 'o')},
    {0x3190, 0x319F, VXOTTag('h', 'a', 'n', 'i')},
    {0x31A0, 0x31BF, VXOTTag('b', 'o', 'p', 'o')},
    {0x31F0, 0x31FF, VXOTTag('k', 'a', 'n', 'a')},
    {0x3200, 0x32FF, VXOTTag('h', 'a', 'n', 'i')},
    {0x3300, 0x33FF, VXOTTag('h', 'a', 'n', 'i')},
    {0x3400, 0x4DBF, VXOTTag('h', 'a', 'n', 'i')},
    {0x4DC0, 0x4DFF, VXOTTag('y', 'i', ' ', ' ')},
    {0x4E00, 0x9FFF, VXOTTag('h', 'a', 'n', 'i')},
    {0xA000, 0xA48F, VXOTTag('y', 'i', ' ', ' ')},
    {0xA490, 0xA4CF, VXOTTag('y', 'i', ' ', ' ')},
    {0xAC00, 0xD7AF, VXOTTag('h', 'a', 'n', 'g')},
    {0xF900, 0xFAFF, VXOTTag('h', 'a', 'n', 'i')},
    {0xFB00, 0xFB06, VXOTTag('l', 'a', 't', 'n')},
    {0xFB13, 0xFB17, VXOTTag('a', 'r', 'm', 'n')},
    {0xFB18, 0xFB4F, VXOTTag('h', 'e', 'b', 'r')},
    {0xFB50, 0xFDFF, VXOTTag('a', 'r', 'a', 'b')},
    {0xFE30, 0xFE4F, VXOTTag('h', 'a', 'n', 'i')},
    {0xFE70, 0xFEFE, VXOTTag('a', 'r', 'a', 'b')},
    {0xFF00, 0xFFEF, VXOTTag('h', 'a', 'n', 'i')},
    {0x1D000, 0x1D0FF, VXOTTag('b', 'y', 'z', 'm')},
    {0x20000, 0x2A6DF, VXOTTag('h', 'a', 'n', 'i')},
    {0x2F800, 0x2FA1F, VXOTTag('h', 'a', 'n', 'i')},
};

// Adding or removing a row means changing this number too. Only the count is checked here, not the
// order of the rows or overlaps between them.
static_assert(std::size(kBlocks) == 67);

}   // namespace

uint32_t GetOTScript(uint32_t c, uint32_t* first, uint32_t* last)
{
    // The candidates are the rows from low up to, but not including, high. For U+05D0 the rows
    // tried are 33, 16, 8, 4 and 6: the first three start above it, row 4 ends below it at 052F,
    // and row 6, 0590 to 05FF, holds it and gives hebr.
    size_t low = 0;
    size_t high = std::size(kBlocks);
    while (low < high) {
        size_t mid = (low + high) / 2;
        const ScriptBlock& block = kBlocks[mid];
        if (c < block.first) {
            high = mid;
        } else if (c > block.last) {
            // Row mid has to be left out: with one candidate remaining mid equals low, and setting
            // low to mid would loop forever.
            low = mid + 1;
        } else {
            *first = block.first;
            *last = block.last;
            return block.tag;
        }
    }
    *first = 0;
    *last = 0;
    // Reached for gaps such as U+0250. The range 0 to 0 covers only U+0000, itself in no block, so
    // a caller that reuses the range does not spread DFLT to other characters.
    return VXOTScriptDefault;
}
