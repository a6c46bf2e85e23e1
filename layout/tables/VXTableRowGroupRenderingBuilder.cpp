#include "layout/tables/VXTableRowGroupRenderingBuilder.h"

#include "layout/tables/VXTableCellRenderingBuilder.h"

#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/structures/tables/VXNewTableRowGroup.h"
#include "model/structures/tables/VXTableValues.h"

#include <algorithm>

namespace {

// The rows grow for the smaller cells first, so that a tall cell spanning
// rows takes up what the small ones left.
void growRowsToFit(VXTableGrid* grid, const std::vector<pf::Ref<VXNewTableCellRendering>>& cells)
{
    std::vector<VXNewTableCellRendering*> bySize;
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells)
        bySize.push_back(cell.get());
    std::stable_sort(bySize.begin(), bySize.end(), [](const VXNewTableCellRendering* a, const VXNewTableCellRendering* b) {
        return a->minimalHeight() < b->minimalHeight();
    });
    for (VXNewTableCellRendering* cell : bySize)
        grid->adjustGridRectForHeight(cell->gridRect(), cell->minimalHeight());
}

} // namespace

pf::Ref<VXNewTableRowGroupRendering> VXTableRowGroupRenderingBuilder::renderingForFrameWidth(
    const VXNewTableRowGroup* group, double frameWidth, const VXTableRenderingContext& context)
{
    const VXNewTableDefinition* definition = group->tableDefinition();
    const VXNewTableHorizontalMetrics* metrics = group->horizontalMetrics();
    const std::vector<double> columns = VXTableNumbersOfArray(metrics->columnWidths());
    const VXGridSize tableSize = VXGridSizeMake(int64_t(columns.size()), int64_t(group->tableRowCount()));
    const double leadingBleed = std::max(definition->leadingStyleBleed(tableSize), metrics->leadingOverrideBleed());
    const double trailingBleed = std::max(definition->trailingStyleBleed(tableSize), metrics->trailingOverrideBleed());
    const bool isRTL = definition->direction() == VXParagraphDirection::rightToLeft();

    auto grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL(columns, VXTableNumbersOfArray(group->rowHeights()),
                                                                 metrics->leadingSpace(), isRTL);
    const double fittedWidth = frameWidth - leadingBleed - trailingBleed;
    grid->fitToPointWidth(fittedWidth);

    const int64_t lastRow = int64_t(group->rowHeights()->count()) - 1;
    std::vector<pf::Ref<VXNewTableCellRendering>> cells;
    double topBleed = 0, bottomBleed = 0;
    uint32_t featureFlags = 0;
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        const VXNewTableCell* cell = group->cellAtIndex(i);
        const VXGridRect rect = cell->gridRect();
        const double width = grid->rectFromGridRect(rect).size.width;
        pf::Ref<VXNewTableCellRendering> rendering = VXTableCellRenderingBuilder::renderingForCellWidth(
            cell, width, i, group->cellTypeRecordForCellGridRect(rect), definition, isRTL, context);
        if (rect.origin.y == 0)
            topBleed = std::max(topBleed, rendering->topBleed());
        if (rect.origin.y + rect.size.height - 1 == lastRow)
            bottomBleed = std::max(bottomBleed, rendering->bottomBleed());
        featureFlags |= rendering->cellLineFeatureFlags();
        cells.push_back(std::move(rendering));
    }
    growRowsToFit(grid.get(), cells);
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells)
        cell->setCellFrame(grid->rectFromGridRect(cell->gridRect()));

    const pf::Size gridSize = grid->pixelSize();
    const bool startsTable = group->rowOffset() == 0;
    const bool endsTable = pf::maxRange(group->rowRange()) == group->tableRowCount();
    double height = gridSize.height;
    pf::Point gridOrigin{isRTL ? fittedWidth - gridSize.width + trailingBleed : leadingBleed, 0};
    if (startsTable) {
        height += topBleed;
        featureFlags |= VXTableRowGroupStartsTable;
    }
    if (endsTable) {
        height += bottomBleed;
        gridOrigin.y = bottomBleed;
        featureFlags |= VXTableRowGroupEndsTable;
    }
    return VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
        std::move(cells), grid, {frameWidth, height}, gridOrigin, leadingBleed, trailingBleed, featureFlags);
}
