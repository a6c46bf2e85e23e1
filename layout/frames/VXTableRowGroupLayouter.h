#pragma once
// Lays a table row group out inside the text around it, for the line
// provider that meets the group: the cells are set by line providers in
// turn, so the layouter stands above the lines and registers itself here
// with the rest of the layout at start-up.

#include "layout/frames/VXTableRenderingContext.h"

#include "pf/Object.h"

class VXNewTableRowGroup;
class VXNewTableRowGroupRendering;

class VXTableRowGroupLayouter {
public:
    virtual ~VXTableRowGroupLayouter() = default;
    virtual pf::Ref<VXNewTableRowGroupRendering> renderingForFrameWidth(const VXNewTableRowGroup* group,
                                                                        double frameWidth,
                                                                        const VXTableRenderingContext& context) const = 0;

    // The registered layouter, or none (then a table is left out of its line).
    static const VXTableRowGroupLayouter* shared();
    // Registers the layouter (not owned); none removes it.
    static void registerShared(const VXTableRowGroupLayouter* layouter);
};
