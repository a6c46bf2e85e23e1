#pragma once
// What a stop is in the pairing of combo tabs.

#include "attributes/tabs/VXTab.h"

enum class VXTabHalf { Singular, Margin, Indent };

inline VXTabHalf VXTabHalfOf(const VXTab* tab)
{
    const int32_t type = tab && tab->type() ? tab->type()->value() : 2;
    if (type == 0)
        return VXTabHalf::Margin;
    return type == 1 ? VXTabHalf::Indent : VXTabHalf::Singular;
}
