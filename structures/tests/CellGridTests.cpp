// The cell grid: which cell covers each position, restructuring rows and
// columns, holes, and the two visiting orders.

#include "structures/testing/TableTestSupport.h"

#include "structures/tables/VXCellGrid.h"

using namespace tabletest;

namespace {

// The rectangle reads x, y, width, height. Overrides are passed as null because these tests look
// at placement and not at styling.
pf::Ref<VXNewTableCell> cellGridCell(VXGridRect r, const QString& text = QString())
{
    return VXNewTableCell::initWithGridRectContentsOverrides(r, cellText(text).get(), nullptr);
}

// Places the cells in the order given, each at its own gridRect. The grid holds these same objects
// and rewrites their gridRect when rows or columns change, so a test keeps its refs and reads the
// moved rectangles from them.
pf::Ref<VXCellGrid> cellGridOf(VXGridSize size, const std::vector<pf::Ref<VXNewTableCell>>& cells)
{
    auto grid = VXCellGrid::initWithGridSize(size);
    for (const auto& c : cells)
        grid->setValueForGridRect(c.get(), c->gridRect());
    return grid;
}

} // namespace

TEST(CellGrid, GrowsToHoldWhatIsPlaced)
{
    auto cell = cellGridCell(rect(2, 3, 1, 1));
    // With no size given, the grid grows to the far edge of what is placed: column 2 plus width 1
    // gives width 3, row 3 plus height 1 gives height 4.
    auto grid = VXCellGrid::create();
    grid->setValueForGridRect(cell.get(), cell->gridRect());
    EXPECT_EQ(grid->gridSize().width, 3);
    EXPECT_EQ(grid->gridSize().height, 4);
    EXPECT_EQ(grid->valueAtGridPoint({2, 3}), cell.get());
    EXPECT_EQ(grid->valueAtGridPoint({1, 3}), nullptr);
    EXPECT_EQ(grid->valueAtGridPoint({7, 7}), nullptr);   // outside: none, not a stray read

    // Spans from a file must not make a matrix without bound.
    auto huge = cellGridCell(rect(0, 0, int64_t(1) << 40, int64_t(1) << 40));
    // An oversized span is refused whole, not clipped. The area here would be 2^80 positions, more
    // than int64_t can hold, so a limit checked on a plain int64_t product could not be relied on.
    grid->setValueForGridRect(huge.get(), huge->gridRect());
    EXPECT_EQ(grid->gridSize().width, 3);
    // The rectangle passed in counts, not the cell's own. 8192 by 8192 is 67,108,864 positions:
    // harmless to the arithmetic, yet still over the limit.
    grid->setValueForGridRect(huge.get(), rect(0, 0, 8192, 8192));
    EXPECT_EQ(grid->gridSize().width, 3);
    // A negative origin is refused as well. That (0, 0) is still empty also shows that the two
    // oversized placements wrote nothing there.
    grid->setValueForGridRect(huge.get(), rect(-1, 0, 1, 1));
    EXPECT_EQ(grid->valueAtGridPoint({0, 0}), nullptr);
}

// The shortcut for a line no cell crosses gives what the general insert
// gives, on every line of a grid of spans (and a hole); a crossed line is
// refused and left as it was.
TEST(CellGrid, InsertingOnALineNoCellCrossesMovesOnlyTheCellsBelow)
{
    // 0: a a b      a spans two columns, c two rows (rows 1-2), e two
    // 1: c d d         columns and two rows (rows 3-4); (2, 2) is a hole
    // 2: c f .
    // 3: e e g
    // 4: e e h
    const std::vector<VXGridRect> rects{rect(0, 0, 2, 1), rect(2, 0, 1, 1), rect(0, 1, 1, 2), rect(1, 1, 2, 1),
                                        rect(1, 2, 1, 1), rect(0, 3, 2, 2), rect(2, 3, 1, 1), rect(2, 4, 1, 1)};
    // Makes fresh cells for each grid, since an insert moves the cells themselves and two grids
    // sharing them would disturb each other. The order follows rects, so index i names the same
    // cell in both grids.
    const auto make = [&](std::vector<pf::Ref<VXNewTableCell>>& cells) {
        cells.clear();
        for (const VXGridRect& r : rects)
            cells.push_back(cellGridCell(r));
        return cellGridOf({3, 5}, cells);
    };
    // Row 5 is the line below the last row, so inserting at the very end is covered too.
    for (int64_t row = 0; row <= 5; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const bool crossed = row == 2 || row == 4;
        std::vector<pf::Ref<VXNewTableCell>> quick, general;
        auto quickGrid = make(quick), generalGrid = make(general);
        // The version has to change with a successful insert and stay put on a refusal, so it is
        // noted before the attempt.
        const uint64_t version = quickGrid->version();
        ASSERT_EQ(quickGrid->insertEmptyRowsAtUncrossedRow(2, row), !crossed);
        if (crossed) {
            EXPECT_EQ(quickGrid->version(), version);
            EXPECT_EQ(quickGrid->gridSize().height, 5);
            for (size_t i = 0; i < rects.size(); ++i)
                EXPECT_TRUE(sameRect(quick[i]->gridRect(), rects[i]));
            // The general insert would cut the crossed cell here, so there is no common result to
            // compare.
            continue;
        }
        EXPECT_NE(quickGrid->version(), version);
        generalGrid->insertEmptyRowsAtRow(2, row);
        ASSERT_EQ(quickGrid->gridSize().height, generalGrid->gridSize().height);
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(sameRect(quick[i]->gridRect(), general[i]->gridRect())) << i;
        // Five rows plus the two inserted make seven; the width stays at three.
        for (int64_t y = 0; y < 7; ++y)
            for (int64_t x = 0; x < 3; ++x) {
                const VXNewTableCell* a = quickGrid->valueAtGridPoint({x, y});
                const VXNewTableCell* b = generalGrid->valueAtGridPoint({x, y});
                // The two grids hold different objects, so pointers can't be compared directly. A
                // cell is turned into its place in the list, and a hole into -1, which makes holes
                // have to agree as well.
                const auto index = [](const std::vector<pf::Ref<VXNewTableCell>>& cells, const VXNewTableCell* cell) {
                    for (size_t i = 0; i < cells.size(); ++i)
                        if (cells[i].get() == cell)
                            return int(i);
                    return -1;
                };
                EXPECT_EQ(index(quick, a), index(general, b)) << x << "," << y;
            }
    }
    auto empty = VXCellGrid::create();
    EXPECT_FALSE(empty->insertEmptyRowsAtUncrossedRow(1, 0));
}

TEST(CellGrid, SplittingARowWidensTheCellsThatCrossIt)
{
    auto a = cellGridCell(rect(0, 0, 2, 1)), b = cellGridCell(rect(0, 1, 1, 1)), c = cellGridCell(rect(1, 1, 1, 1));
    auto grid = cellGridOf({2, 2}, {a, b, c});
    // Row 0 becomes rows 0 and 1. The cell a lies in the split row and grows to height 2, while b
    // and c start below it and move from row 1 to row 2.
    grid->splitRowAtIndex(0);
    EXPECT_TRUE(sameRect(a->gridRect(), rect(0, 0, 2, 2)));
    EXPECT_TRUE(sameRect(b->gridRect(), rect(0, 2, 1, 1)));
    EXPECT_TRUE(sameRect(c->gridRect(), rect(1, 2, 1, 1)));

    // Column 1 is covered by a and c, so both gain a column: a goes from width 2 to 3, c from 1 to
    // 2.
    grid->splitColumnAtIndex(1);
    EXPECT_TRUE(sameRect(a->gridRect(), rect(0, 0, 3, 2)));
    EXPECT_TRUE(sameRect(c->gridRect(), rect(1, 2, 2, 1)));
}

TEST(CellGrid, InsertingCutsCellsAcrossTheLineAndRemovingNeedsAFullSpan)
{
    auto tall = cellGridCell(rect(0, 0, 1, 2)), right = cellGridCell(rect(1, 0, 1, 2));
    auto grid = cellGridOf({2, 2}, {tall, right});
    // The line at row 1 passes through both cells. Unlike a split, which widens, this insert cuts
    // them to the part above the line.
    grid->insertEmptyRowsAtRow(1, 1);
    EXPECT_EQ(grid->gridSize().height, 3);
    EXPECT_TRUE(sameRect(tall->gridRect(), rect(0, 0, 1, 1)));
    // The new row and what lay below it of the cut cells are empty: every
    // position holds a cell only where that cell's rectangle reaches.
    std::vector<VXGridRect> holes = grid->allNilRects();
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(sameRect(holes[0], rect(0, 1, 2, 2)));

    auto filler = cellGridCell(rect(0, 1, 2, 2));
    grid->setValueForGridRect(filler.get(), filler->gridRect());
    // A rectangle that spans neither the full width nor the full height names no whole row or
    // column, so nothing is removed.
    grid->removeRowsAndColumnsInGridRect(rect(0, 0, 1, 1));   // neither full width nor full height
    EXPECT_EQ(grid->gridSize().width, 2);
    EXPECT_EQ(grid->gridSize().height, 3);

    // Full width, so row 1 goes. The filler covered rows 1-2 and shrinks to height 1 without
    // moving.
    grid->removeRowsAndColumnsInGridRect(rect(0, 1, 2, 1));
    EXPECT_EQ(grid->gridSize().height, 2);
    EXPECT_TRUE(sameRect(filler->gridRect(), rect(0, 1, 2, 1)));
    // Full height in the grid as it is now, two rows. Column 1 goes, taking the cell at its top
    // and narrowing the filler to one column.
    grid->removeRowsAndColumnsInGridRect(rect(1, 0, 1, 2));
    EXPECT_EQ(grid->gridSize().width, 1);
    EXPECT_TRUE(grid->allNilRects().empty());

    // Both remaining cells start at column 0, on the line itself, so they move right by 2 instead
    // of being cut.
    grid->insertEmptyColumnsAtColumn(2, 0);
    EXPECT_EQ(grid->gridSize().width, 3);
    EXPECT_TRUE(sameRect(tall->gridRect(), rect(2, 0, 1, 1)));
    EXPECT_TRUE(sameRect(filler->gridRect(), rect(2, 1, 1, 1)));
}

TEST(CellGrid, HolesMergeOnlyWhereRunsOfTheSameColumnsMeet)
{
    auto filler = cellGridCell(rect(0, 0, 1, 1));
    auto grid = VXCellGrid::initWithGridSize({3, 3});
    for (int64_t y = 0; y < 3; ++y)
        for (int64_t x = 0; x < 3; ++x)
            if (!(x == 1 && y < 2))
                grid->setValueForGridRect(filler.get(), rect(x, y, 1, 1));
    // Rows 0 and 1 each have an empty run in column 1 alone, so the runs join into one hole of
    // height 2.
    std::vector<VXGridRect> holes = grid->allNilRects();
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(sameRect(holes[0], rect(1, 0, 1, 2)));

    // Now row 0 is empty in column 1 and row 1 in columns 1-2. The runs differ, so two holes come
    // back, although they touch.
    grid = VXCellGrid::initWithGridSize({3, 3});
    for (int64_t y = 0; y < 3; ++y)
        for (int64_t x = 0; x < 3; ++x)
            if (!((x == 1 && y < 2) || (x == 2 && y == 1)))
                grid->setValueForGridRect(filler.get(), rect(x, y, 1, 1));
    holes = grid->allNilRects();
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_TRUE(sameRect(holes[0], rect(1, 0, 1, 1)));
    EXPECT_TRUE(sameRect(holes[1], rect(1, 1, 2, 1)));
}

TEST(CellGrid, UsedLinesAndVisitingOrders)
{
    auto a = cellGridCell(rect(0, 0, 1, 1), "A"), b = cellGridCell(rect(1, 0, 1, 1), "B"), c = cellGridCell(rect(0, 1, 2, 1), "C");
    auto grid = cellGridOf({2, 2}, {a, b, c});

    auto columnMajor = pf::MutableArray::create();
    // Goes down column 0 first (A, then C) and then column 1 (B). C also covers (1, 1) but is not
    // added again.
    grid->addAllCellsToArray(columnMajor.get());
    ASSERT_EQ(columnMajor->count(), 3u);
    EXPECT_EQ(columnMajor->objectAtIndex(0), a.get());
    EXPECT_EQ(columnMajor->objectAtIndex(1), c.get());
    EXPECT_EQ(columnMajor->objectAtIndex(2), b.get());
    grid->addAllCellsToArray(columnMajor.get());   // nothing twice
    EXPECT_EQ(columnMajor->count(), 3u);

    std::vector<VXGridRect> visited;
    // The scan goes along the rows instead, giving A, B, C, and reports C once although it covers
    // two positions.
    grid->scanGridRectBlock(rect(0, 0, 2, 2), [&](VXGridRect r) { visited.push_back(r); });
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_TRUE(sameRect(visited[0], a->gridRect()));
    EXPECT_TRUE(sameRect(visited[1], b->gridRect()));
    EXPECT_TRUE(sameRect(visited[2], c->gridRect()));

    EXPECT_TRUE(grid->columnIsUsed(0));
    // C crosses this line, but one cell with an edge on it is enough.
    EXPECT_TRUE(grid->columnIsUsed(1));   // A ends there
    EXPECT_TRUE(grid->columnIsUsed(2));   // the last line: B and C end there
    EXPECT_TRUE(grid->rowIsUsed(1));

    // A line no cell has an edge on.
    auto wide = cellGridCell(rect(0, 0, 2, 1));
    auto single = cellGridOf({2, 1}, {wide});
    EXPECT_FALSE(single->columnIsUsed(1));
    EXPECT_TRUE(single->columnIsUsed(2));
}

TEST(CellGrid, EnumeratorGivesEachPositionAndStopsAtHoles)
{
    auto wide = cellGridCell(rect(0, 0, 2, 1)), low = cellGridCell(rect(0, 1, 1, 1));
    auto grid = cellGridOf({2, 2}, {wide, low});
    auto walk = grid->cellEnumeratorWithGridRect(rect(0, 0, 2, 2));
    // The enumerator goes position by position, so a cell two columns wide comes back twice,
    // unlike in the scan.
    EXPECT_EQ(walk->nextCell(), wide.get());
    EXPECT_EQ(walk->nextCell(), wide.get());
    EXPECT_EQ(walk->nextCell(), low.get());
    // Null stands for a hole as well as for the end, so a caller can't tell the two apart from the
    // result.
    EXPECT_EQ(walk->nextCell(), nullptr);   // the hole at (1, 1)
    EXPECT_EQ(walk->nextCell(), nullptr);   // past the end

    std::vector<VXGridRect> visited;
    // A hole has no cell to report, so the block is not called.
    grid->scanGridRectBlock(rect(1, 1, 1, 1), [&](VXGridRect r) { visited.push_back(r); });
    EXPECT_TRUE(visited.empty());
    // Asking at any covered position gives the cell's whole rectangle, here from its second
    // column.
    EXPECT_TRUE(sameRect(grid->effectiveGridRectForGridPoint({1, 0}), rect(0, 0, 2, 1)));
}
