// The OpenType script tag under which a font's tables are searched for a
// character.
#pragma once

#include <cstdint>

constexpr uint32_t VXOTTag(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8)
        | uint32_t(uint8_t(d));
}

constexpr uint32_t VXOTScriptDefault = VXOTTag('D', 'F', 'L', 'T');

// The tag of the block that holds the code point, with the block's first and
// last code point so that callers can skip the lookup for the rest of it; DFLT
// with 0 and 0 for a code point in no block.
uint32_t GetOTScript(uint32_t c, uint32_t* first, uint32_t* last);
