/*
 * Sets a table row group for a frame width, and tells whether a rendering set from one group can
 * stand for another. Setting fits the columns, lays each cell out at its fitted width, grows the
 * rows to the cells' minimal heights and then places the cells; the order matters, since each step
 * reads what the one before left in the grid. The comparison goes from cheap tests to a walk over
 * the cells. What holds for a whole pair of tables is kept in a memo, so that comparing row after
 * row does not work it out again.
 */
#include "layout/tables/VXTableRowGroupRenderingBuilder.h"

#include "layout/tables/VXTableCellRenderingBuilder.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXTableCellResolutionCache.h"
#include "structures/tables/VXTableCellType.h"
#include "structures/tables/VXTableValues.h"

#include <algorithm>
#include <cstdint>

namespace {

// The rows grow for the smaller cells first, so that a tall cell spanning
// rows takes up what the small ones left.
void growRowsToFit(VXTableGrid* grid, const std::vector<pf::Ref<VXNewTableCellRendering>>& cells)
{
    std::vector<VXNewTableCellRendering*> bySize;
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells)
        bySize.push_back(cell.get());
    // Cells of equal height keep their order in the group, so that the rows grow in a fixed order
    // from one layout to the next.
    std::stable_sort(bySize.begin(), bySize.end(), [](const VXNewTableCellRendering* a, const VXNewTableCellRendering* b) {
        return a->minimalHeight() < b->minimalHeight();
    });
    for (VXNewTableCellRendering* cell : bySize)
        grid->adjustGridRectForHeight(cell->gridRect(), cell->minimalHeight());
}

// Placeholders and inline objects (notes, page numbers, titles, links and
// the like) stand in U+F300-U+F8FF and at U+FFFC; their renderings may
// depend on the page or the numbering the line meets.
bool cellsHoldOnlyPlainText(const VXNewTableRowGroup* group)
{
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        // Read in place: string() would copy every cell's text.
        const pf::MutableAttributedString* text = group->cellAtIndex(i)->contents();
        for (QStringView piece : text->characterChunksInRange(pf::makeRange(0, text->length())))
            for (QChar c : piece)
                if ((c.unicode() >= 0xF300 && c.unicode() <= 0xF8FF) || c.unicode() == 0xFFFC)
                    return false;
    }
    return true;
}

// Leaves the record's row out: a row that moved may still have the same kinds around it, and
// rendersAlike looks at the row itself for the alternate colour.
bool sameKindsAround(const VXTableCellTypeRecord& a, const VXTableCellTypeRecord& b)
{
    return a.type == b.type && a.leadingType == b.leadingType && a.trailingType == b.trailingType &&
           a.topType == b.topType && a.bottomType == b.bottomType;
}

// These are the two conditions on which renderingForFrameWidth adds the top and bottom bleeds and
// sets the start and end flags. Two rows at offset 3 of 10 match two rows at offset 5 of 12, since
// neither group starts or ends its table.
bool sameTableRowBoundaries(const VXNewTableRowGroup* a, const VXNewTableRowGroup* b)
{
    return (a->rowOffset() == 0) == (b->rowOffset() == 0) &&
           (pf::maxRange(a->rowRange()) == a->tableRowCount()) == (pf::maxRange(b->rowRange()) == b->tableRowCount());
}

// Expects the definitions to be alike already, and so asks that of `a` for both table sizes.
// Differing column counts are left to the comparison of the metrics in rendersAlike.
bool sameBleeds(const VXNewTableRowGroup* a, const VXNewTableRowGroup* b)
{
    if (a->tableRowCount() == b->tableRowCount())
        return true;
    const int64_t columns = int64_t(a->horizontalMetrics()->columnWidths()->count());
    const VXGridSize sizeA = VXGridSizeMake(columns, int64_t(a->tableRowCount()));
    const VXGridSize sizeB = VXGridSizeMake(columns, int64_t(b->tableRowCount()));
    const VXNewTableDefinition* definition = a->tableDefinition();
    return definition->leadingStyleBleed(sizeA) == definition->leadingStyleBleed(sizeB) &&
           definition->trailingStyleBleed(sizeA) == definition->trailingStyleBleed(sizeB);
}

// Whether the tables contain formulas is compared on its own, besides the deep comparison, and a
// difference there alone makes them unlike.
bool sameDefinitions(const VXNewTableRowGroup* a, const VXNewTableRowGroup* b)
{
    return VXObjectsOrNilsDeeplyEqual(a->tableDefinition(), b->tableDefinition(), false) &&
           a->tableDefinition()->containsFormulas() == b->tableDefinition()->containsFormulas();
}

// The memo answers for the pair of tables it was filled for; else it is
// filled for this pair.
VXTableRowsAlikeMemo& memoFor(VXTableRowsAlikeMemo* memo, VXTableRowsAlikeMemo& local, const VXNewTableRowGroup* before,
                              const VXNewTableRowGroup* now)
{
    VXTableRowsAlikeMemo& m = memo ? *memo : local;
    const uint64_t columns = now->horizontalMetrics()->columnWidths()->count();
    // Definitions are matched by address here, which is cheap enough to repeat for each row group.
    // The row and column counts belong to the key because the bleeds and the body range depend on
    // the size of the table.
    if (m.before == before->tableDefinition() && m.now == now->tableDefinition() &&
        m.rowsBefore == before->tableRowCount() && m.rowsNow == now->tableRowCount() && m.columns == columns)
        return m;
    // Starting afresh also drops the alternate row count, which rendersAlike fills in later and
    // which belonged to the former pair.
    m = VXTableRowsAlikeMemo{};
    m.before = before->tableDefinition();
    m.now = now->tableDefinition();
    m.rowsBefore = before->tableRowCount();
    m.rowsNow = now->tableRowCount();
    m.columns = columns;
    m.definitionsAlike = sameDefinitions(before, now);
    m.bleedsAlike = m.definitionsAlike && sameBleeds(before, now);
    // The counts of the new table serve for both body ranges. They hold for the old table only if
    // the definitions are alike, which rendersAlike makes sure of before it reads the ranges.
    const VXTableCellTypeCounts counts = now->tableDefinition()->cellTypeCounts();
    const VXGridRect bodyBefore = VXGridRectForTableCellTypeInGridSize(
        counts, VXTableCellTypeBody, VXGridSizeMake(int64_t(columns), int64_t(m.rowsBefore)));
    const VXGridRect bodyNow = VXGridRectForTableCellTypeInGridSize(
        counts, VXTableCellTypeBody, VXGridSizeMake(int64_t(columns), int64_t(m.rowsNow)));
    m.bodyStartBefore = bodyBefore.origin.y;
    m.bodyEndBefore = VXGridRectMaxY(bodyBefore);
    m.bodyStartNow = bodyNow.origin.y;
    m.bodyEndNow = VXGridRectMaxY(bodyNow);
    return m;
}

// Whether the group's rows, and the rows just above and below it, are all
// body rows: then every cell of it, and each of its neighbours, is of the
// kind its columns alone make it.
bool rowsInsideBody(const VXNewTableRowGroup* group, int64_t bodyStart, int64_t bodyEnd)
{
    const int64_t first = int64_t(group->rowOffset());
    const int64_t end = first + int64_t(group->rowHeights()->count());
    // The end is exclusive. With a body from 1 to 10, a single row at offset 2 passes (1 >= 1 and
    // 4 <= 10); the row at offset 1 fails because the row above it is no body row, and the one at
    // offset 9 because 11 > 10.
    return first - 1 >= bodyStart && end + 1 <= bodyEnd;
}

// Whether every cell stands within the group's own rows.
bool cellsWithinTheirRows(const VXNewTableRowGroup* group)
{
    const int64_t rows = int64_t(group->rowHeights()->count());
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        // A cell reaching past the group's rows would have neighbours that rowsInsideBody did not
        // look at.
        const VXGridRect rect = group->cellAtIndex(i)->gridRect();
        if (rect.origin.y < 0 || VXGridRectMaxY(rect) > rows)
            return false;
    }
    return true;
}

// Zero, a negative number and NaN mean no alternation, and so does a number too large for a 64-bit
// integer.
bool alternatesRowColors(double every)
{
    return every > 0 && every < double(INT64_MAX);
}

} // namespace

bool VXTableRowGroupRenderingBuilder::rendersAlike(const VXNewTableRowGroup* before, const VXNewTableRowGroup* now,
                                                   VXTableRowsAlikeMemo* memo, bool nowPlain)
{
    // This comes before the test for the same group, so that even a group compared with itself is
    // not alike when its cells hold placeholders. Reading the new cells is enough: the old ones
    // must prove alike further down.
    if (!before || !now || before->cellCount() != now->cellCount() || (!nowPlain && !cellsHoldOnlyPlainText(now)))
        return false;
    if (before == now)
        return true;
    // memoFor and the comparisons after it read through these pointers without checking them
    // again.
    if (!before->tableDefinition() || !now->tableDefinition() || !before->horizontalMetrics() ||
        !now->horizontalMetrics())
        return false;
    VXTableRowsAlikeMemo local;
    VXTableRowsAlikeMemo& m = memoFor(memo, local, before, now);
    if (!m.definitionsAlike || !m.bleedsAlike ||
        !VXObjectsOrNilsDeeplyEqual(before->horizontalMetrics(), now->horizontalMetrics(), false) ||
        !VXObjectsOrNilsDeeplyEqual(before->rowHeights(), now->rowHeights(), false) ||
        !sameTableRowBoundaries(before, now))
        return false;
    // Groups that share their cells hold alike cells.
    if (before->cells() != now->cells() && !before->hasCellsAlike(now))
        return false;
    const VXNewTableDefinition* definition = now->tableDefinition();
    // A negative count means not read yet. It is read only once the tests above have passed, and
    // then kept for the pair.
    if (m.alternateEvery < 0)
        m.alternateEvery = VXTableNumberValue(definition->stylingAttributes()->objectForKey("alternate-row-count"));
    // Inside the body of both tables the kinds of cells around each are
    // those of its columns, the same in both; rows then differ only in
    // their alternate colour, when the table has one and the row moved.
    if (rowsInsideBody(before, m.bodyStartBefore, m.bodyEndBefore) && rowsInsideBody(now, m.bodyStartNow, m.bodyEndNow) &&
        (before->rowOffset() == now->rowOffset() || !alternatesRowColors(m.alternateEvery)) && cellsWithinTheirRows(now))
        return true;
    // Near a header, a footer or the table's edges, or when alternate colours may shift, each cell
    // is looked up in both tables. The cells are alike by now, so the new cell's rectangle serves
    // for both groups.
    for (uint64_t i = 0; i < now->cellCount(); ++i) {
        const VXGridRect rect = now->cellAtIndex(i)->gridRect();
        const VXTableCellTypeRecord a = before->cellTypeRecordForCellGridRect(rect);
        const VXTableCellTypeRecord b = now->cellTypeRecordForCellGridRect(rect);
        if (!sameKindsAround(a, b))
            return false;
        // A cell on the same table row in both takes the same alternate colour, the definitions
        // being alike.
        if (a.row == b.row)
            continue;
        // A moved row still passes when its old and new places both take the alternate colour or
        // both do without it.
        const uint64_t headers = definition->headerRowCount();
        if (VXResolvedTableCellAttributes::takesAlternateRowColor(a, headers, m.alternateEvery) !=
            VXResolvedTableCellAttributes::takesAlternateRowColor(b, headers, m.alternateEvery))
            return false;
    }
    return true;
}

pf::Ref<VXNewTableRowGroupRendering> VXTableRowGroupRenderingBuilder::renderingForFrameWidth(
    const VXNewTableRowGroup* group, double frameWidth, const VXTableRenderingContext& context)
{
    // The group, its definition and its metrics must not be null here.
    const VXNewTableDefinition* definition = group->tableDefinition();
    const VXNewTableHorizontalMetrics* metrics = group->horizontalMetrics();
    const std::vector<double> columns = VXTableNumbersOfArray(metrics->columnWidths());
    const VXGridSize tableSize = VXGridSizeMake(int64_t(columns.size()), int64_t(group->tableRowCount()));
    // The wider of the style's bleed and the overrides' bleed counts on each side; they are not
    // added up.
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
    // A cell without overrides takes what the style gives its place: cells
    // side by side mostly stand alike and share that resolution. The cache
    // lives for this rendering only.
    VXTableCellResolutionCache styleOnly(definition);
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        const VXNewTableCell* cell = group->cellAtIndex(i);
        const VXGridRect rect = cell->gridRect();
        // The columns are fitted by now, so the width is final. The heights are not, and the cell
        // is laid out without them.
        const double width = grid->rectFromGridRect(rect).size.width;
        const VXTableCellTypeRecord record = group->cellTypeRecordForCellGridRect(rect);
        // A cell with overrides passes null, as the shared resolution would miss them.
        const VXResolvedTableCellAttributes* resolved =
            cell->overrides() ? nullptr : styleOnly.styleOnlyResolution(record, cell->inverseOuterPadding()).resolved.get();
        pf::Ref<VXNewTableCellRendering> rendering = VXTableCellRenderingBuilder::renderingForCellWidth(
            cell, width, i, record, definition, isRTL, context, resolved);
        if (rect.origin.y == 0)
            topBleed = std::max(topBleed, rendering->topBleed());
        // A cell spanning rows counts by its last one: with three rows, a cell at row 1 that is
        // two high ends at 1 + 2 - 1 = 2, the last row.
        if (rect.origin.y + rect.size.height - 1 == lastRow)
            bottomBleed = std::max(bottomBleed, rendering->bottomBleed());
        featureFlags |= rendering->cellLineFeatureFlags();
        cells.push_back(std::move(rendering));
    }
    growRowsToFit(grid.get(), cells);
    // Frames wait until all rows have grown, since one taller row can move or resize the frames of
    // other cells.
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells)
        cell->setCellFrame(grid->rectFromGridRect(cell->gridRect()));

    const pf::Size gridSize = grid->pixelSize();
    const bool startsTable = group->rowOffset() == 0;
    const bool endsTable = pf::maxRange(group->rowRange()) == group->tableRowCount();
    double height = gridSize.height;
    // From right to left the leading bleed lies on the right. With a frame of 400, bleeds of 2
    // leading and 3 trailing and a grid 300 wide, the origin is 395 - 300 + 3 = 98, and the grid
    // ends at 398.
    pf::Point gridOrigin{isRTL ? fittedWidth - gridSize.width + trailingBleed : leadingBleed, 0};
    // Only the table's outer edges make room for a bleed. The top bleed adds height without moving
    // the origin, while the bottom one does both, as the origin is measured from the bottom.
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
