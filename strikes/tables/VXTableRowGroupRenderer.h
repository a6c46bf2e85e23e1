#pragma once
// Makes the rendering of one table row group at a frame width: every cell
// laid out in a grid fitted to the width, with borders, padding and
// background. The builder of table lines installs itself here; until one is
// installed a row group has no rendering, so a table shows no repeated
// header either.

#include "foundation/services/VXServiceSlot.h"

#include "pf/Object.h"

class VXNewTableRowGroup;

class VXTableRowGroupRenderer {
public:
    virtual ~VXTableRowGroupRenderer() = default;
    // A new rendering of the group for that frame width, with no notes,
    // variables, page numbers or references to resolve.
    virtual pf::Ref<pf::Object> renderingForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                              double frameWidth) const = 0;

    // The installed renderer, or none.
    static const VXTableRowGroupRenderer* shared();
    // Installs the renderer (not owned); none removes it.
    static void registerShared(const VXTableRowGroupRenderer* renderer);
    using Slot = VXServiceSlot<const VXTableRowGroupRenderer*, VXTableRowGroupRenderer>;
    static Slot& slot();
};
