#pragma once
// The header rows a table repeats at the top of each page or column. While
// layout sets a table's row groups in text order, the groups holding header
// rows leave their header cells with the table definition; every later group
// carries one rendering of those cells, found once per flow for the first
// group that asks and then shared, so that it can draw the header again
// wherever it starts a page or column. The rendering is made again only
// when the header's cells, row heights, definition, metrics or width are
// not those it was made of in an earlier flow.

#include "pf/Object.h"

class VXNewTableDefinition;
class VXNewTableHorizontalMetrics;
class VXNewTableRowGroup;

// The cached header rendering, made at the width with the metrics when none
// is cached yet (or the one kept from an earlier flow, when it is made of the
// same); none when no header cell was gathered (or no renderer is
// installed).
pf::Ref<pf::Object> repeatingHeaderRenderingForFrameWidthHorizontalMetrics(
    VXNewTableDefinition* definition, double frameWidth, const pf::Ref<VXNewTableHorizontalMetrics>& metrics);
// A new rendering of the gathered header cells, not cached.
pf::Ref<pf::Object> makeRepeatingHeaderRenderingForFrameWidthHorizontalMetrics(
    VXNewTableDefinition* definition, double frameWidth, const pf::Ref<VXNewTableHorizontalMetrics>& metrics);

// The step of layout right after it has made a row group's own rendering:
// a group below the header rows gets the header rendering to carry (at the
// column's frame width and with the group's metrics); any other group is
// offered to the definition to gather its header cells, and gets none. A
// table without header rows or with no repeating header gets none and leaves
// the definition alone.
pf::Ref<pf::Object> repeatingHeaderRenderingForRowGroupFrameWidth(const VXNewTableRowGroup* group, double frameWidth);
