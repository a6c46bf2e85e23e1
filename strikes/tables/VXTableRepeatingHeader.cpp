#include "strikes/tables/VXTableRepeatingHeader.h"

#include "strikes/tables/VXTableRowGroupRenderer.h"

#include "model/structures/tables/VXNewTableDefinition.h"
#include "model/structures/tables/VXNewTableRowGroup.h"

pf::Ref<pf::Object> repeatingHeaderRenderingForFrameWidthHorizontalMetrics(
    VXNewTableDefinition* definition, double frameWidth, const pf::Ref<VXNewTableHorizontalMetrics>& metrics)
{
    if (!definition)
        return nullptr;
    if (pf::Object* cached = definition->cacheValueForKey(kRepeatingHeaderRenderingKey))
        return pf::Ref<pf::Object>(cached);
    pf::Ref<pf::Object> rendering = makeRepeatingHeaderRenderingForFrameWidthHorizontalMetrics(definition, frameWidth, metrics);
    definition->setCacheValueForKey(rendering, kRepeatingHeaderRenderingKey);
    return rendering;
}

pf::Ref<pf::Object> makeRepeatingHeaderRenderingForFrameWidthHorizontalMetrics(
    VXNewTableDefinition* definition, double frameWidth, const pf::Ref<VXNewTableHorizontalMetrics>& metrics)
{
    const VXTableRowGroupRenderer* renderer = VXTableRowGroupRenderer::shared();
    if (!definition || !renderer)
        return nullptr;
    pf::Ref<VXNewTableRowGroup> header = definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(metrics);
    return header ? renderer->renderingForRowGroupFrameWidth(header.get(), frameWidth) : nullptr;
}

pf::Ref<pf::Object> repeatingHeaderRenderingForRowGroupFrameWidth(const VXNewTableRowGroup* group, double frameWidth)
{
    VXNewTableDefinition* definition = group ? group->tableDefinition() : nullptr;
    if (!definition || definition->headerRowCount() == 0 || !definition->repeatingHeaderMode()
        || definition->repeatingHeaderMode()->isNone())
        return nullptr;
    if (group->rowOffset() >= definition->headerRowCount())
        return repeatingHeaderRenderingForFrameWidthHorizontalMetrics(
            definition, frameWidth, pf::Ref<VXNewTableHorizontalMetrics>(group->horizontalMetrics()));
    definition->storeRowGroupForRepeatingHeaderIfNeeded(group);
    return nullptr;
}
