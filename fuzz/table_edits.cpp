// Random scripts of structural table edits (rows and columns in and out,
// merge, split, grid size, rearrangement, borders) on a generated table.
// After every step each grid position belongs to exactly one cell whose
// rectangle holds it, the cell list is exactly the grid's cells, the bands
// cover the rows, and packing into row groups and reading them back gives
// the same grid; a broken step aborts with its reason. Four bytes a step:
// the operation, then three operands. The seed corpus/table_edits/mixed-steps
// is one step of each kind, written by hand with printf.

#include "table-editing/grid/VXEditableTable.h"

#include "attributes/values/VXCellBorder.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXTableValues.h"
#include "foundation/strings/VXStringAdditions.h"
#include "pf/Array.h"
#include "pf/Dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Set before each edit so that a failure can name the operation; it is the switch's case number,
// and -1 until the first edit.
int lastOperation = -1;

[[noreturn]] void fail(const char* reason, int step)
{
    std::fprintf(stderr, "step %d (operation %d): %s\n", step, lastOperation, reason);
    std::abort();
}

// Builds one row group per row. The cells of each group stand at y 0, and the row's place in the
// table is given by the group's row offset instead. Each column is 40 wide and each row 20 high.
pf::Ref<VXEditableTable> generatedTable(int64_t columns, int64_t rows, bool rtl)
{
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::create().get(), VXParagraphDirection::paragraphDirectionWithIsRTL(rtl), 0, 0, 0, 0,
            VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(size_t(columns), 40)).get(), 0, 0, 0);
    VXTableRowGroupArray groups;
    for (int64_t y = 0; y < rows; ++y) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < columns; ++x)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(x, 0, 1, 1), pf::AttributedString::create(QStringLiteral("c") + eotString()).get(), nullptr));
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), uint64_t(y), uint64_t(rows)));
    }
    return VXEditableTable::initWithRowGroups(groups);
}

void check(const VXEditableTable& table, int step, bool packing)
{
    const VXGridSize size = table.gridSize();
    // The loops below take their bounds from this size, so the two grids must agree before any
    // position is looked up.
    if (!VXGridSizesEqual(size, table.cellGrid()->gridSize()))
        fail("cell grid and grid differ in size", step);
    // Holding pointers in a set counts a merged cell once: a 2 by 2 cell is met at four positions
    // but entered one time.
    std::set<const VXNewTableCell*> inGrid;
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x) {
            const VXNewTableCell* cell = table.cellAtGridPoint({x, y});
            if (!cell || !VXGridPointInRect({x, y}, cell->gridRect()))
                fail("a position without its cell", step);
            inGrid.insert(cell);
        }
    // The loop above shows that each position lies in its cell's rectangle; this one shows the
    // reverse. If A spans (0,0) and (1,0) but (1,0) answers a one-position cell B, the first loop
    // passes and this one fails.
    for (const VXNewTableCell* cell : inGrid) {
        const VXGridRect r = cell->gridRect();
        for (int64_t y = r.origin.y; y < VXGridRectMaxY(r); ++y)
            for (int64_t x = r.origin.x; x < VXGridRectMaxX(r); ++x)
                if (x >= size.width || y >= size.height || table.cellAtGridPoint({x, y}) != cell)
                    fail("a cell's rectangle covers another cell", step);
    }
    std::set<const VXNewTableCell*> listed;
    for (const auto& cell : table.cells())
        listed.insert(cell.get());
    if (listed != inGrid)
        fail("the cell list is not the grid's cells", step);
    // Each band counts grid rows, so bands of 2, 1 and 3 need a grid 6 rows high.
    int64_t rows = 0;
    for (int64_t band : table.lineHeights())
        rows += band;
    if (rows != size.height)
        fail("the bands do not cover the rows", step);
    uint64_t counted = 0;
    // Visits are counted, not distinct cells, so one visit too many fails just as one too few
    // does.
    table.cellIndexBottleneck([&](VXNewTableCell*, uint64_t) { return ++counted, true; });
    if (counted != inGrid.size())
        fail("the canonical order misses cells", step);
    if (!packing)
        return;
    auto again = VXEditableTable::initWithRowGroups(table.rowGroups());
    if (!VXGridSizesEqual(again->gridSize(), size) || again->lineHeights() != table.lineHeights())
        fail("row groups do not read back", step);
    // Rectangles are compared rather than pointers, so the test holds even when the rebuilt table
    // has cell objects of its own. The size test above keeps these positions inside both grids.
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x)
            if (!VXGridRectsEqual(again->cellAtGridPoint({x, y})->gridRect(), table.cellAtGridPoint({x, y})->gridRect()))
                fail("row groups read back another partition", step);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One byte gives 1 to 5 columns, 1 to 5 rows and the direction. For 135 that is 135 % 5 = 0,
    // so 1 column; 27 % 5 = 2, so 3 rows; and the high bit set, so right to left.
    auto table = generatedTable(1 + data[0] % 5, 1 + (data[0] / 5) % 5, data[0] & 0x80);
    int step = 0;
    // Only whole steps of four bytes run, 64 at most. An input of 10 bytes gives two steps and its
    // last byte is ignored.
    for (size_t at = 1; at + 4 <= size && step < 64; at += 4, ++step) {
        const uint8_t op = data[at], a = data[at + 1], b = data[at + 2], c = data[at + 3];
        const VXGridSize s = table->gridSize();
        // Adding 1 to the divisor avoids dividing by zero on an empty grid and lets the origin
        // stand one past the edge. The extents run from 1 to 4 whatever the grid's size, so r may
        // reach outside it. With c = 6 it is 3 wide and 2 high.
        const VXGridRect r = VXGridRectMake(a % (s.width + 1), b % (s.height + 1), 1 + c % 4, 1 + (c / 4) % 4);
        lastOperation = op % 9;
        switch (op % 9) {
        case 0: table->insertRowOrColumnAtIndexCountHorizontalLeanForward(a % 16, 1 + b % 3, c & 1, c & 2); break;
        case 1: table->removeRowOrColumnInRangeHorizontal(pf::makeRange(a % 16, 1 + b % 4), c & 1); break;
        case 2: table->mergeCellsInGridRectWithContents(r, c & 1); break;
        case 3:
            // Splitting can enlarge the grid, so it stops at 400 positions to keep a long script
            // from growing without bound.
            if (s.width * s.height < 400)
                table->splitCellsInGridRectHorizontally(r, a & 1);
            break;
        // Sizes run from -1 to 18, so empty and negative grids are asked for too.
        case 4: table->setGridSize({int64_t(a % 20) - 1, int64_t(b % 20) - 1}); break;
        case 5: {
            const bool rows = a & 1;
            const int64_t count = rows ? s.height : s.width;
            // Both values may equal count, so a block can be empty or run past the last line.
            const int64_t first = b % (count + 1), extent = c % (count + 1);
            auto block = [&](int64_t from, int64_t n) {
                return rows ? VXGridRectMake(0, from, s.width, n) : VXGridRectMake(from, 0, n, s.height);
            };
            // Names the block at first, then the lines before it. Of 4 rows, first 2 and extent 2
            // put rows 2 and 3 ahead of 0 and 1; first 1 and extent 1 leave rows 2 and 3 in
            // neither block.
            table->rearrangeTableWithGridRectsUseRows({block(first, extent), block(0, first)}, rows);
            break;
        }
        case 6:
            table->applyBordersInGridRectBorderSet(r, a, [&](const VXCellBorder*) {
                return VXCellBorder::cellBorder()->borderWithNewWidth(b % 8);
            });
            break;
        case 7: table->deleteCellsInGridRect(r); break;
        default: table->optimizeGrid(); break;
        }
        // The row group round trip runs at steps 7, 15 and so on up to 63, so a script of fewer
        // than eight steps never reaches it.
        check(*table, step, step % 8 == 7);
    }
    return 0;
}
