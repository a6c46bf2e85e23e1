/*
 * Replaces wrap values unsuited to the placement: floating turns 7 into 1 and 6 into 2, inline
 * turns 4 into 3.
 */
#include "VXGraphicObjectEnums.h"

VXWrapAroundType* VXWrapAroundType::wrapAroundTypeSuitableForFloating(bool floating) const
{
    const int32_t v = value();
    if (floating) {
        if (v == 7)
            return wrapAroundTypeWithValue(1);
        if (v == 6)
            return wrapAroundTypeWithValue(2);
    } else if (v == 4) {
        return wrapAroundTypeWithValue(3);
    }
    // Other values answer the receiver itself.
    return const_cast<VXWrapAroundType*>(this);
}
