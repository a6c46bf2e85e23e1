#pragma once
// A stretch of text with tracked changes, marked by a bar in the margin;
// strong and weak bars have colours of their own, strong ones drawn over weak.

#include "text/locations/VXTextLocation.h"

struct VXStrikeRevisionMarkRange {
    VXTextLocationRange range;
    bool strong = false;
};
