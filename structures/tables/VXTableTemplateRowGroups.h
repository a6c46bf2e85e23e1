#pragma once
// Real row groups for a table that does not exist yet: a template laid out
// with a table style in a frame of a given width, as inserting a table, the
// insert-table picker and the table-style editor need them.

#include "structures/tables/VXNewTableRowGroup.h"

#include "attributes/styles/table/VXTableTemplate.h"

class VXParagraphDirection;
class VXTableStyle;

// One row group per row. The grid is the override when its row count is not
// 0, else the template's. A relative width is a percentage of the frame; the
// table never exceeds the frame less the style's bleeds. Cells take the
// content rows' texts first (rows may be missing, short or hold none), then
// the template's, then an empty text. With inflateHeight the rows of a
// preview grow to about half the width over the rows.
VXTableRowGroupArray VXTableTemplateRowGroupsWithStyle(const VXTableTemplate* tableTemplate, VXTableStyle* style,
                                                      double frameWidth, VXParagraphDirection* direction,
                                                      const pf::Array* contentRows, VXGridSize gridSizeOverride,
                                                      bool inflateHeight);
