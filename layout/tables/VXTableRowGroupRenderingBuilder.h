#pragma once
// Lays a table row group out for a frame width: the table's columns fitted
// to the width less the bleeds of its outer borders, every cell laid out
// for its columns, and the rows grown until each cell fits.

#include "layout/frames/VXTableRenderingContext.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

class VXNewTableRowGroup;

class VXTableRowGroupRenderingBuilder {
public:
    static pf::Ref<VXNewTableRowGroupRendering> renderingForFrameWidth(const VXNewTableRowGroup* group,
                                                                       double frameWidth,
                                                                       const VXTableRenderingContext& context);
};
