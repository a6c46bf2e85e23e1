#pragma once
// The position of a line in a flow: its logical (text) offset, and a second
// number for the lines that stand at one logical offset because they hold no
// characters (skip lines beside wrapped objects, table row lines): 0 for the
// first of them, one more for each further one. Compared lexicographically.

#include <compare>
#include <cstdint>

struct VXLineOffset {
    uint64_t logicalOffset = 0;
    uint64_t secondaryOffset = 0;
    constexpr auto operator<=>(const VXLineOffset&) const = default;
};

constexpr VXLineOffset VXMakeLineOffset(uint64_t logicalOffset, uint64_t secondaryOffset)
{
    return VXLineOffset{logicalOffset, secondaryOffset};
}
