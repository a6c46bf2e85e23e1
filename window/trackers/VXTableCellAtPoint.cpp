/*
 * Finds the table cell for a window point by going through the row groups of the table's range and
 * keeping the vertically nearest one that is laid out. Each offset may have its own accessor, so
 * the point is converted afresh for each before it is measured and hit tested.
 */
#include "window/trackers/VXTableCellAtPoint.h"

#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "text-editing/accessors/VXEditorView.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

#include <algorithm>
#include <cmath>

pf::Point VXWindowPointInAccessor(const VXTextFrameAccessorImp* accessor, pf::Point windowPoint)
{
    VXEditorView* view = accessor->view();
    const pf::Point inView = view ? view->convertPointFromView(windowPoint, nullptr) : windowPoint;
    return accessor->transPointFromView(inView, nullptr);
}

pf::Ref<VXCellSpec> VXNearestTableCellAtWindowPoint(VXTextFrameAccessorProvider* provider, pf::Range tableRange,
                                                    pf::Point windowPoint)
{
    if (!provider)
        return nullptr;
    double nearest = INFINITY;
    pf::Ref<VXCellSpec> found;
    for (uint64_t offset = tableRange.location; offset < tableRange.location + tableRange.length; ++offset) {
        pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(offset);
        VXNewTableRowGroupRendering* group =
            accessor ? VXTableRowGroupRenderingAtOffset(accessor->strikeContainer(), offset) : nullptr;
        if (!group)
            continue;
        const pf::Point at = VXWindowPointInAccessor(accessor.get(), windowPoint);
        const double bottom = accessor->strikeContainer()->getGlyphOriginAtOffset(offset).y;
        // The group reaches upwards from its glyph origin, and a point within its height counts as
        // 0 away. With the bottom at 100 and a height of 30, y 90 and y 140 are both 10 away and y
        // 115 is 0.
        const double distance = std::max({bottom - at.y, at.y - (bottom + group->size().height), 0.0});
        // On a tie the earlier row group stays, and the hit test runs only for a group that is
        // nearer than those before it.
        if (distance >= nearest)
            continue;
        nearest = distance;
        // Constrained, the hit always names a cell of the row group.
        const VXTableHitTestResult hit = accessor->hitTestTableAtPointRowGroupOffsetConstrain(at, offset, true);
        found = VXCellSpec::cellSpecWithTableOffsetGridRect(offset, hit.gridRect);
    }
    return found;
}
