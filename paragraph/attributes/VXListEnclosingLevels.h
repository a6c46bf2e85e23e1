#pragma once
// What the label of a list paragraph needs of the levels that enclose it,
// when its level shows their numbers ("1.2."): each enclosing level's
// number system and the number its items start at in this paragraph.

#include "pf/Dictionary.h"

#include <cstdint>
#include <vector>

class VXListStyle;

struct VXListEnclosingLevel {
    int32_t symbolType = 0;
    int64_t startAt = 1;
};
// Level 1 first; as many as the paragraph's level has above it.
using VXListEnclosingLevels = std::vector<VXListEnclosingLevel>;

// The enclosing levels of a paragraph at `level` in `style`, through the
// paragraph's overrides and start-at keys; none when its level shows no
// enclosing numbers.
VXListEnclosingLevels VXListEnclosingLevelsOfParagraph(const pf::Dictionary* attributes, const VXListStyle* style,
                                                      int level);
