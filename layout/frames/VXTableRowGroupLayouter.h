#pragma once
// Lays a table row group out inside the text around it, for the line
// provider that meets the group: the cells are set by line providers in
// turn, so the layouter stands above the lines and registers itself here
// with the rest of the layout at start-up.

#include "layout/frames/VXTableRenderingContext.h"

#include "pf/Object.h"

#include <cstdint>

class VXNewTableDefinition;
class VXNewTableRowGroup;
class VXNewTableRowGroupRendering;

// What comparing the rows of one table against those of its earlier self
// works out once: the outer bleeds of the two sizes, the body rows of each
// ([start, end), between the header and the footer rows) and the
// alternate-row count. Valid while both definitions live (one flow).
struct VXTableRowsAlikeMemo {
    const VXNewTableDefinition* before = nullptr;
    const VXNewTableDefinition* now = nullptr;
    uint64_t rowsBefore = 0, rowsNow = 0, columns = 0;
    bool definitionsAlike = false;
    bool bleedsAlike = false;
    int64_t bodyStartBefore = 0, bodyEndBefore = 0, bodyStartNow = 0, bodyEndNow = 0;
    double alternateEvery = -1;
};

class VXTableRowGroupLayouter {
public:
    virtual ~VXTableRowGroupLayouter() = default;
    virtual pf::Ref<VXNewTableRowGroupRendering> renderingForFrameWidth(const VXNewTableRowGroup* group,
                                                                        double frameWidth,
                                                                        const VXTableRenderingContext& context) const = 0;
    // Whether a rendering set from `before` is what setting `now` would give
    // (a line of the last flow taken again inside the damage); the memo,
    // when given, keeps what the pair of tables works out once.
    // `nowPlain`: the caller knows that `now`'s cells hold plain text only.
    virtual bool rendersAlike(const VXNewTableRowGroup* before, const VXNewTableRowGroup* now,
                              VXTableRowsAlikeMemo* memo, bool nowPlain) const = 0;

    // The registered layouter, or none (then a table is left out of its line).
    static const VXTableRowGroupLayouter* shared();
    // Registers the layouter (not owned); none removes it.
    static void registerShared(const VXTableRowGroupLayouter* layouter);
};
