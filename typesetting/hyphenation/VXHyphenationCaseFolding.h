#pragma once
// Words and dictionary letters meet case-folded: a unit whose case folding is
// one code point of the basic plane becomes it, every other unit stays.

#include "unicode/database/VXUDB.h"

inline char16_t VXHyphenationFoldedUnit(char16_t unit)
{
    uint32_t folded = VXUDBGetCaseFolding(unit);
    if (folded == 0 || (folded & VXUDBPoolBit) || folded > 0xFFFE)
        return unit;
    return static_cast<char16_t>(folded);
}
