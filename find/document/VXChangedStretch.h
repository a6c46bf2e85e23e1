#pragma once
// The one stretch in which two versions of a text differ, characters and
// attributes (value object for value object) alike: what lies before it and after it is the same in both.
// Putting only that stretch into a live text keeps the damage (and so the
// re-flow) to it.

#include "pf/AttributedString.h"

#include <optional>

struct VXChangedStretch {
    pf::Range before;   // in the old text
    pf::Range after;    // in the new text
};

// None when the two are equal.
std::optional<VXChangedStretch> changedStretchBetween(const pf::AttributedString* before,
                                                      const pf::AttributedString* after);
