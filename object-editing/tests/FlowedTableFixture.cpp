/*
 * Finds the drawn row group for a table row and maps view rectangles back to page 0, both read
 * from the view that the last reflow built.
 */
#include "object-editing/tests/FlowedTableFixture.h"

#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

namespace objectstest {

VXNewTableRowGroupRendering* FlowedTableTest::renderedRowGroup(uint64_t group) const
{
    // A group is one character of main text, so group 2 of a table at 5 is sought at offset 7.
    pf::Ref<VXTextFrameAccessorImp> accessor = provider()->textFrameAccessorAtOffset(tableStart_ + group);
    return accessor ? VXTableRowGroupRenderingAtOffset(accessor->strikeContainer(), tableStart_ + group) : nullptr;
}

pf::Rect FlowedTableTest::toPage(pf::Rect viewRect) const
{
    // The page's transform runs from page to view, hence the inversion.
    const VXAffineTransform pageToView = documentView_->documentPageForIndex(0)->documentPageRenderingTransform();
    return VXAffineTransformApplyToRect(VXAffineTransformInvert(pageToView), viewRect);
}

} // namespace objectstest
