#pragma once
// Where a strike container's line coordinates begin in its text part: the
// lines of a page column keep their offsets in the whole text, whatever
// range the column says it shows; other containers count from their own
// first offset.

#include <cstdint>

class VXStrikeContainer;

int64_t VXLineCoordinateOrigin(const VXStrikeContainer* container);
