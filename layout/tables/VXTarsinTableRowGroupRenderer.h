#pragma once
// The table layout that layout installs for the layers below it and for its
// own lines: a row group laid out on its own for a frame width, with nothing
// of the text around it (the header rows a table repeats are made this way),
// or inside the text that a line provider sets.

#include "layout/frames/VXTableRowGroupLayouter.h"
#include "strikes/tables/VXTableRowGroupRenderer.h"

class VXTarsinTableRowGroupRenderer : public VXTableRowGroupRenderer, public VXTableRowGroupLayouter {
public:
    pf::Ref<pf::Object> renderingForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                      double frameWidth) const override;
    pf::Ref<VXNewTableRowGroupRendering> renderingForFrameWidth(const VXNewTableRowGroup* group, double frameWidth,
                                                                const VXTableRenderingContext& context) const override;
    bool rendersAlike(const VXNewTableRowGroup* before, const VXNewTableRowGroup* now,
                      VXTableRowsAlikeMemo* memo, bool nowPlain) const override;
    // The one renderer, installed in both places once; safe to call again.
    static void registerShared();
};
