/*
 * Passes the calls of both renderer interfaces on to the row group builder, which does all the
 * work, and installs one shared object behind the two.
 */
#include "layout/tables/VXTarsinTableRowGroupRenderer.h"

#include "layout/tables/VXTableRowGroupRenderingBuilder.h"

pf::Ref<pf::Object> VXTarsinTableRowGroupRenderer::renderingForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                                                  double frameWidth) const
{
    if (!group)
        return nullptr;
    // An empty context stands for the missing surrounding text.
    return VXTableRowGroupRenderingBuilder::renderingForFrameWidth(group, frameWidth, VXTableRenderingContext{});
}

pf::Ref<VXNewTableRowGroupRendering> VXTarsinTableRowGroupRenderer::renderingForFrameWidth(
    const VXNewTableRowGroup* group, double frameWidth, const VXTableRenderingContext& context) const
{
    // Unlike the call above, this one does not check the group, which must not be null.
    return VXTableRowGroupRenderingBuilder::renderingForFrameWidth(group, frameWidth, context);
}

bool VXTarsinTableRowGroupRenderer::rendersAlike(const VXNewTableRowGroup* before, const VXNewTableRowGroup* now,
                                                 VXTableRowsAlikeMemo* memo, bool nowPlain) const
{
    return VXTableRowGroupRenderingBuilder::rendersAlike(before, now, memo, nowPlain);
}

void VXTarsinTableRowGroupRenderer::registerShared()
{
    // The object is made on the first call and lives until the program ends, so the pointers
    // handed out below stay valid.
    static const VXTarsinTableRowGroupRenderer renderer;
    VXTableRowGroupRenderer::registerShared(&renderer);
    VXTableRowGroupLayouter::registerShared(&renderer);
}
