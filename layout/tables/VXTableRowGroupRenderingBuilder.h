#pragma once
// Lays a table row group out for a frame width: the table's columns fitted
// to the width less the bleeds of its outer borders, every cell laid out
// for its columns, and the rows grown until each cell fits.

#include "layout/frames/VXTableRenderingContext.h"
#include "layout/frames/VXTableRowGroupLayouter.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

class VXNewTableDefinition;
class VXNewTableRowGroup;

class VXTableRowGroupRenderingBuilder {
public:
    static pf::Ref<VXNewTableRowGroupRendering> renderingForFrameWidth(const VXNewTableRowGroup* group,
                                                                       double frameWidth,
                                                                       const VXTableRenderingContext& context);
    // Whether a rendering set from `before` is what setting `now` for the
    // same frame width would give: the same cells, heights, columns and
    // definition, the same kinds of cells around each (a row further down
    // counts alike unless it changes the row's alternate colour), the same
    // outer bleeds, starting and ending the table alike. Groups whose cells
    // show notes, variables, titles or other objects that depend on where
    // the line falls are never alike.
    // The memo, when given, is filled and read for the pair of tables.
    // With `nowPlain` the caller vouches that `now`'s cells hold plain text
    // only, and they are not read for it.
    static bool rendersAlike(const VXNewTableRowGroup* before, const VXNewTableRowGroup* now,
                             VXTableRowsAlikeMemo* memo = nullptr, bool nowPlain = false);
};
