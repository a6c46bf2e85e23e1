#pragma once
// The table layout that layout installs for the layers below it: a row
// group laid out on its own for a frame width, with nothing of the text
// around it (the header rows a table repeats are made this way).

#include "strikes/tables/VXTableRowGroupRenderer.h"

class VXTarsinTableRowGroupRenderer : public VXTableRowGroupRenderer {
public:
    pf::Ref<pf::Object> renderingForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                      double frameWidth) const override;
    // The one renderer, installed once; safe to call again.
    static void registerShared();
};
