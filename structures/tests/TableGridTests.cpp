// The table grid: points and grid positions (right to left too), splitting,
// merging, equalizing, fitting and dragging grid lines; and a randomized test
// of restructuring a table's cells and geometry together.
// The seed is printed with every failure; TARSIN_TEST_SEED replays one.

#include "structures/testing/TableTestSupport.h"

#include "platform/testing/TestSeed.h"

#include "structures/tables/VXCellGrid.h"
#include "structures/tables/VXTableGrid.h"

#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace tabletest;

namespace {

// Widths run from the leading edge and heights from the top row down. By default there is no
// leading space and the grid runs left to right.
pf::Ref<VXTableGrid> tableGrid(std::vector<double> columns, std::vector<double> rows, double leading = 0, bool rtl = false)
{
    return VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL(std::move(columns), std::move(rows), leading, rtl);
}

bool gridPointIs(VXGridPoint p, int64_t x, int64_t y)
{
    return p.x == x && p.y == y;
}

} // namespace

TEST(TableGrid, PointsAndPositions)
{
    // The leading space counts towards the pixel width, 10 + 100 + 50 = 160, but not towards the
    // total of the columns.
    auto grid = tableGrid({100, 50}, {20, 30}, 10);
    EXPECT_EQ(grid->pixelSize().width, 160);
    EXPECT_EQ(grid->pixelSize().height, 50);
    EXPECT_EQ(grid->totalColumnsWidth(), 150);
    // Points outside the columns go to the nearest one: 5 lies in the leading space and gives
    // column 0, and 500 lies past the end and gives column 1.
    EXPECT_EQ(grid->gridPointFromPoint({5, 0}).x, 0);
    EXPECT_EQ(grid->gridPointFromPoint({115, 0}).x, 1);
    EXPECT_EQ(grid->gridPointFromPoint({500, 0}).x, 1);
    EXPECT_TRUE(gridPointIs(grid->gridPointFromPoint({20, 45}), 0, 0));   // y counts up from the bottom
    EXPECT_TRUE(gridPointIs(grid->gridPointFromPoint({20, 5}), 0, 1));
    // The result is the upper leading corner of the position: 50 - 20 = 30 for the top edge of row
    // 1, and 10 + 100 = 110 for its column.
    EXPECT_EQ(grid->pointFromGridPoint({1, 1}).y, 30);
    EXPECT_EQ(grid->pointFromGridPoint({1, 1}).x, 110);
    const pf::Rect cell = grid->rectFromGridRect(rect(1, 0, 1, 2));
    // A rectangle's origin is its lower left corner, so a cell spanning both rows starts at y 0.
    EXPECT_EQ(cell, (pf::Rect{{110, 0}, {50, 50}}));

    // Mirrored, the leading space takes 150 to 160, column 0 takes 50 to 150 and column 1 takes 0
    // to 50.
    grid->setIsRTL(true);
    EXPECT_EQ(grid->gridPointFromPoint({155, 0}).x, 0);
    EXPECT_EQ(grid->gridPointFromPoint({30, 0}).x, 1);
    // The point of a position is on its leading edge, here the right edge of column 1, whereas the
    // rectangle below still starts at the left with x 0.
    EXPECT_EQ(grid->pointFromGridPoint({1, 0}).x, 50);
    EXPECT_EQ(grid->rectFromGridRect(rect(1, 0, 1, 1)), (pf::Rect{{0, 30}, {50, 20}}));

    auto single = tableGrid({80}, {10});
    // Both coordinates are held inside the grid, even for a point far beyond its upper left
    // corner.
    EXPECT_TRUE(gridPointIs(single->gridPointFromPoint({-100, 500}), 0, 0));
}

TEST(TableGrid, SplitMergeInsertAndRemove)
{
    // The sizes are small on purpose, so that halving them runs into the minimums and the
    // rounding.
    auto grid = tableGrid({1, 40, 7}, {3, 20});
    grid->splitRowAtIndex(0);
    EXPECT_EQ(grid->rows(), (std::vector<double>{2, 2, 20}));   // not 1.5: at least 2 points
    grid->splitColumnAtIndex(0);
    EXPECT_EQ(grid->columns(), (std::vector<double>{1, 1, 40, 7}));   // columns: at least 1
    grid->splitColumnAtIndex(3);
    // Rounding both halves up makes the pair wider than the column was: 4 + 4 = 8 instead of 7.
    // Splitting does not keep the table's width in such cases.
    EXPECT_EQ(grid->columns(), (std::vector<double>{1, 1, 40, 4, 4}));   // 3.5 rounds away from zero
    // Merging joins a column or row to the one before it and adds their sizes, so 4 + 4 gives 8
    // and rows 2 + 2 give 4.
    grid->mergeColumn(4);
    grid->mergeRow(1);
    EXPECT_EQ(grid->columns(), (std::vector<double>{1, 1, 40, 8}));
    EXPECT_EQ(grid->rows(), (std::vector<double>{4, 20}));
    grid->mergeColumn(0);   // no column before the first
    EXPECT_EQ(grid->columns().size(), 4u);

    // The new columns stand before the column that had index 3.
    grid->insertColumnsAtColumn({5, 6}, 3);
    EXPECT_EQ(grid->columns(), (std::vector<double>{1, 1, 40, 5, 6, 8}));
    grid->insertColumnAtIndex(0);   // the mean width: 61 / 6, at least 10
    // The six widths 1+1+40+5+6+8 add up to 61, so the mean of about 10.17 is just above the lower
    // bound of 10.
    EXPECT_DOUBLE_EQ(grid->columns()[0], 61.0 / 6);
    // An index equal to the row count appends the row.
    grid->insertRowAtIndex(2);
    EXPECT_EQ(grid->rows(), (std::vector<double>{4, 20, 2}));
    grid->removeColumnsInRange(pf::makeRange(0, 3));
    // The range reaches past the last row and is cut to the rows that exist.
    grid->removeRowsInRange(pf::makeRange(1, 9));
    EXPECT_EQ(grid->columns(), (std::vector<double>{40, 5, 6, 8}));
    EXPECT_EQ(grid->rows(), (std::vector<double>{4}));
    EXPECT_EQ(grid->gridSize().width, 4);
    EXPECT_EQ(grid->pixelSize().width, 59);   // the caches follow every change

    auto sub = grid->subgridWithColumnRange(pf::makeRange(1, 2));
    EXPECT_EQ(sub->columns(), (std::vector<double>{5, 6}));
    grid->setLeadingSpace(9);
    // The leading space belongs to the first column: a subgrid that begins later has none.
    EXPECT_EQ(grid->subgridWithColumnRange(pf::makeRange(0, 1))->leadingSpace(), 9);
    EXPECT_EQ(grid->subgridWithColumnRange(pf::makeRange(1, 1))->leadingSpace(), 0);
    EXPECT_TRUE(grid->copyGrid()->isEqual(grid.get()));
}

TEST(TableGrid, FittingEqualizingAndTotals)
{
    // With the leading space the grid is 550 wide. Giving up that space already makes it fit 500,
    // so the columns keep their widths. At 250 they are scaled by one half.
    auto grid = tableGrid({200, 300}, {20}, 50);
    grid->fitToPointWidth(500);
    EXPECT_EQ(grid->leadingSpace(), 0);
    EXPECT_EQ(grid->columns(), (std::vector<double>{200, 300}));
    grid->fitToPointWidth(250);
    EXPECT_EQ(grid->columns(), (std::vector<double>{100, 150}));

    grid->equalizeColumnsInGridRect(rect(0, 0, 2, 1));
    EXPECT_EQ(grid->columns(), (std::vector<double>{125, 125}));
    // The minimum wins over the requested width, so the total becomes 4 and not 1.
    grid->setTotalWidth(1);   // at least 2 per column
    EXPECT_EQ(grid->columns(), (std::vector<double>{2, 2}));
    grid->setTotalWidth(400);
    EXPECT_EQ(grid->columns(), (std::vector<double>{200, 200}));

    auto shares = tableGrid({100, 100, 200}, {20});
    // Half of the total 400 is 200, which the first two columns already take, so nothing changes.
    shares->setWidthAsFractionColumnIndexColumnCount(0.5, true, 0, 2);
    EXPECT_EQ(shares->columns(), (std::vector<double>{100, 100, 200}));
    shares->setWidthAsFractionColumnIndexColumnCount(0.25, true, 2, 1);
    // Column 2 gets a quarter of 400. The remaining 300 goes to the other columns in proportion,
    // and the total stays 400.
    EXPECT_EQ(shares->columns(), (std::vector<double>{150, 150, 100}));
    // No column is left to take up the difference, so the total itself shrinks to a quarter of
    // 400.
    shares->setWidthAsFractionColumnIndexColumnCount(0.25, true, 0, 3);   // the span is every column
    EXPECT_DOUBLE_EQ(shares->totalColumnsWidth(), 100);
    // With false the number is a width in points, not a share.
    shares->setWidthAsFractionColumnIndexColumnCount(90, false, 0, 2);
    EXPECT_DOUBLE_EQ(shares->columns()[0] + shares->columns()[1], 90);

    auto rows = tableGrid({10}, {1, 30, 5});
    rows->adjustGridMinimums();
    EXPECT_EQ(rows->rows(), (std::vector<double>{2, 30, 5}));
    // The two rows of the rectangle have 2 + 30 = 32 points. The 8 that are lacking go to the last
    // of them, and the row outside keeps its height.
    rows->adjustGridRectForHeight(rect(0, 0, 1, 2), 40);
    EXPECT_EQ(rows->rows(), (std::vector<double>{2, 38, 5}));
    // The last index lies past the end and is cut, so all three rows get the given height.
    rows->equalizeRowsFromToRowHeight(0, 9, 12);
    EXPECT_EQ(rows->rows(), (std::vector<double>{12, 12, 12}));
}

TEST(TableGrid, DraggingGridLines)
{
    auto grid = tableGrid({40, 60}, {20, 20});
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(1, false, 90, VXTableGridResizeMoveLine, 1000);
    EXPECT_EQ(grid->columns(), (std::vector<double>{90, 10}));
    grid = tableGrid({40, 60}, {20, 20});
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(1, false, 99, VXTableGridResizeMoveLine, 1000);
    // A line at 99 would leave one point for column 1, so it stops where 2 remain.
    EXPECT_EQ(grid->columns(), (std::vector<double>{98, 2}));

    // The last line moves only the last column, and the table grows at most
    // to the width it may take.
    grid = tableGrid({140, 140}, {20});
    // The limit of 300 leaves 300 - 140 = 160 for the last column, however far the line is
    // dragged.
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(2, false, 500, VXTableGridResizeMoveLine, 300);
    EXPECT_EQ(grid->columns(), (std::vector<double>{140, 160}));

    grid = tableGrid({50, 50}, {20}, 10);
    // The leading space of 10 uses part of the limit of 110, so the two columns share 100.
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(1, false, 200, VXTableGridResizeAllEqual, 110);
    EXPECT_EQ(grid->columns(), (std::vector<double>{50, 50}));
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(0, false, 80, VXTableGridResizeOne, 150);
    EXPECT_EQ(grid->leadingSpace(), 50);   // the columns leave 50 points of 150

    // True selects the row lines. The requested height of 1 is raised to the minimum of 2.
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(1, true, 1, VXTableGridResizeOne, 150);
    EXPECT_EQ(grid->rows(), (std::vector<double>{2}));
    const std::vector<double> before = grid->rows();
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(0, true, 30, VXTableGridResizeOne, 150);   // logged
    grid->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(9, true, 30, VXTableGridResizeOne, 150);
    EXPECT_EQ(grid->rows(), before);
}

namespace {

// A table's cells in a cell grid beside its geometry, restructured together
// as table editing does: every cell keeps its text, the cells tile the grid,
// and the geometry has a column for every grid column and a row for every
// grid row, mapping each position's middle back to that position.
class RandomTableRestructuring {
public:
    explicit RandomTableRestructuring(uint32_t seed) : random_(seed)
    {
        // Every choice is drawn from the one generator, in a fixed order. An added or removed draw
        // changes all the later steps of a seed.
        const bool rtl = pick(2) == 1;
        // The geometry starts without columns and rows and gets them from the insert calls below,
        // which tests inserting into an empty grid too.
        geometry_ = tableGrid({}, {}, double(pick(30)), rtl);
        const int64_t columns = 1 + pick(4), rows = 1 + pick(4);
        grid_ = VXCellGrid::initWithGridSize({columns, rows});
        for (int64_t y = 0; y < rows; ++y)
            for (int64_t x = 0; x < columns; ++x)
                place(rect(x, y, 1, 1));
        geometry_->insertColumnsAtColumn(std::vector<double>(size_t(columns), 40), 0);
        geometry_->insertRowsAtRow(std::vector<double>(size_t(rows), 20), 0);
    }

    void run(int steps)
    {
        // An ASSERT in check() leaves that function alone, so the loop has to ask for fatal
        // failures itself. Otherwise it would go on with a broken grid.
        for (step_ = 0; step_ < steps && !::testing::Test::HasFatalFailure(); ++step_) {
            SCOPED_TRACE("step " + std::to_string(step_));
            // The size is taken before the change, and the choices and bounds of this step refer
            // to it.
            const VXGridSize size = grid_->gridSize();
            switch (pick(9)) {
            case 0:
                // Growth stops at 12. An insertion of two columns at width 11 may still reach 13,
                // after which merging has to make room again.
                if (size.width < 12) {
                    const int64_t c = pick(size.width);
                    // Both structures must get the same change at the same index. Changing one of
                    // them alone would make check() fail on the sizes.
                    grid_->splitColumnAtIndex(c);
                    geometry_->splitColumnAtIndex(uint64_t(c));
                }
                break;
            case 1:
                if (size.height < 12) {
                    const int64_t r = pick(size.height);
                    grid_->splitRowAtIndex(r);
                    geometry_->splitRowAtIndex(uint64_t(r));
                }
                break;
            case 2:
                mergeAnUnusedLine(true);
                break;
            case 3:
                mergeAnUnusedLine(false);
                break;
            case 4:
                if (size.width < 12) {
                    // The position may equal the width, which appends the columns after the last
                    // one.
                    const int64_t n = 1 + pick(2), c = pick(size.width + 1);
                    grid_->insertEmptyColumnsAtColumn(n, c);
                    geometry_->insertColumnsAtColumn(std::vector<double>(size_t(n), 10 + double(pick(50))), uint64_t(c));
                    fillHoles();
                }
                break;
            case 5:
                if (size.height < 12) {
                    const int64_t n = 1 + pick(2), r = pick(size.height + 1);
                    grid_->insertEmptyRowsAtRow(n, r);
                    // Heights start at 2, the least that check() accepts for a row.
                    geometry_->insertRowsAtRow(std::vector<double>(size_t(n), 2 + double(pick(30))), uint64_t(r));
                    fillHoles();
                }
                break;
            case 6: {
                // The count is limited by what follows the first column: with width 5 and first 3
                // it is 1 or 2, so the span stays inside the grid.
                const int64_t first = pick(size.width), count = 1 + pick(size.width - first);
                const double before = geometry_->totalColumnsWidth();
                geometry_->equalizeColumnsInGridRect(rect(first, 0, count, 1));
                // Equalizing only shares out the width the columns already have. The tolerance
                // allows for the rounding of the division.
                EXPECT_NEAR(geometry_->totalColumnsWidth(), before, 1e-6);
                break;
            }
            case 7: {
                const double width = 40 + double(pick(600));
                geometry_->fitToPointWidth(width);
                // The whole width is compared, leading space included.
                EXPECT_LE(geometry_->pixelSize().width, width + 1e-6);
                break;
            }
            default: {
                // The least width asked for is 2 points per column, so the minimum can be met.
                const double width = 2.0 * double(size.width) + double(pick(800));
                geometry_->setTotalWidth(width);
                // Each column keeps 2 points at least, which may add a little.
                EXPECT_GE(geometry_->totalColumnsWidth(), width - 1e-6);
                for (double w : geometry_->columns())
                    EXPECT_GE(w, 2);
                break;
            }
            }
            // The rules are checked after each step, also when the size limit or the lack of an
            // unused line made the step do nothing.
            check();
        }
    }

private:
    // Gives a number from 0 to n - 1. For n of 0 or less it gives 0 and draws nothing from the
    // generator.
    int64_t pick(int64_t n) { return n <= 0 ? 0 : int64_t(std::uniform_int_distribution<int64_t>(0, n - 1)(random_)); }

    void place(VXGridRect r)
    {
        // The running number makes every text unique, so a cell whose contents were swapped with
        // another's is noticed.
        auto cell = VXNewTableCell::initWithGridRectContentsOverrides(r, cellText(QString::number(cells_.size())).get(), nullptr);
        grid_->setValueForGridRect(cell.get(), r);
        texts_[cell.get()] = cell->contents()->string();
        cells_.push_back(cell);
    }

    // New empty positions become new cells, as table editing fills them.
    void fillHoles()
    {
        for (VXGridRect hole : grid_->allNilRects())
            place(hole);
    }

    // A grid line no cell has an edge on can go: the cells on both sides of
    // it are the same cells.
    void mergeAnUnusedLine(bool columns)
    {
        const VXGridSize size = grid_->gridSize();
        const int64_t lines = columns ? size.width : size.height;
        std::vector<int64_t> unused;
        for (int64_t line = 1; line < lines; ++line)
            if (!(columns ? grid_->columnIsUsed(line) : grid_->rowIsUsed(line)))
                unused.push_back(line);
        if (unused.empty())
            return;
        const int64_t line = unused[size_t(pick(int64_t(unused.size())))];
        if (columns) {
            // The cell grid loses the column after the line, while the geometry adds its width to
            // the column before. Each ends up with one column fewer, and the cells that spanned
            // the line survive.
            grid_->removeRowsAndColumnsInGridRect(rect(line, 0, 1, size.height));
            geometry_->mergeColumn(uint64_t(line));
        } else {
            grid_->removeRowsAndColumnsInGridRect(rect(0, line, size.width, 1));
            geometry_->mergeRow(uint64_t(line));
        }
    }

    void check()
    {
        const VXGridSize size = grid_->gridSize();
        ASSERT_EQ(geometry_->gridSize().width, size.width);
        ASSERT_EQ(geometry_->gridSize().height, size.height);
        ASSERT_TRUE(grid_->allNilRects().empty());

        // The cells tile the grid: each position holds a cell whose
        // rectangle holds that position and holds only that cell.
        std::set<const VXNewTableCell*> present;
        for (int64_t y = 0; y < size.height; ++y)
            for (int64_t x = 0; x < size.width; ++x) {
                const VXNewTableCell* cell = grid_->valueAtGridPoint({x, y});
                ASSERT_TRUE(cell);
                const VXGridRect r = cell->gridRect();
                ASSERT_TRUE(VXGridPointInRect({x, y}, r)) << x << "," << y << " in " << describeGridRect(r).toStdString();
                present.insert(cell);
                // Walking the whole rectangle finds a cell whose recorded size is larger than the
                // area it really holds in the grid.
                for (int64_t yy = r.origin.y; yy < VXGridRectMaxY(r); ++yy)
                    for (int64_t xx = r.origin.x; xx < VXGridRectMaxX(r); ++xx)
                        ASSERT_EQ(grid_->valueAtGridPoint({xx, yy}), cell);
            }
        // No cell and no text was lost.
        ASSERT_EQ(present.size(), cells_.size());
        // This reads the cells through the list and not through the grid, so it shows that
        // restructuring leaves the contents untouched.
        for (const auto& cell : cells_)
            ASSERT_EQ(cell->contents()->string(), texts_.at(cell.get()));

        // Sizes stay positive and the caches current; the middle of every
        // position maps back to it, mirrored or not.
        double width = geometry_->leadingSpace();
        for (double w : geometry_->columns()) {
            ASSERT_GT(w, 0);
            width += w;
        }
        ASSERT_NEAR(geometry_->pixelSize().width, width, 1e-6);
        // Rows keep at least 2 points. Columns are merely required to be positive, since splitting
        // can leave them with 1.
        for (double h : geometry_->rows())
            ASSERT_GE(h, 2);
        for (int64_t y = 0; y < size.height; ++y)
            for (int64_t x = 0; x < size.width; ++x) {
                const pf::Rect r = geometry_->rectFromGridRect(rect(x, y, 1, 1));
                // The middle is used because a point on an edge belongs to two neighbours, and
                // rounding could send it to either.
                const VXGridPoint back = geometry_->gridPointFromPoint({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
                ASSERT_TRUE(gridPointIs(back, x, y)) << x << "," << y << " came back as " << back.x << "," << back.y
                                                      << (geometry_->isRTL() ? " (right to left)" : "");
            }
    }

    std::mt19937 random_;
    pf::Ref<VXCellGrid> grid_;
    pf::Ref<VXTableGrid> geometry_;
    // These references keep the cells alive, so the plain pointers used as keys in the map below
    // stay valid and are not reused for another cell.
    std::vector<pf::Ref<VXNewTableCell>> cells_;
    std::map<const VXNewTableCell*, QString> texts_;
    int step_ = 0;
};

} // namespace

TEST(TableGridRandom, RestructuringKeepsEveryCellAndTheGridWhole)
{
    // Each seed gives its own starting table and 300 steps. The trace adds the seed to the message
    // of a failure anywhere below it.
    for (uint32_t fixed : {3u, 1234u, 90210u, 5150u, 271828u, 4242u}) {
        const uint32_t seed = testSeed(fixed);
        SCOPED_TRACE(seedNote(seed));
        RandomTableRestructuring(seed).run(300);
        // The first failing seed ends the test. With a seed set from outside one round is enough,
        // because the others would repeat it.
        if (::testing::Test::HasFailure() || std::getenv("TARSIN_TEST_SEED"))
            break;
    }
}
