// The edges of a row group's cells under a point: column edges within three
// points either side (leading or not by the table's direction), the row
// edge in the five points above a cell's bottom, nothing below or beside the
// grid unless the hit test is constrained.

#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/features/VXViewFeatureZone.h"

#include <gtest/gtest.h>

namespace table_edge_tests {

// Two cells of 100 × 40 side by side, the grid 10 points into the glyph.
pf::Ref<VXNewTableRowGroupRendering> twoCells(bool rtl)
{
    std::vector<pf::Ref<VXNewTableCellRendering>> cells;
    for (int64_t column = 0; column < 2; ++column) {
        VXTableCellRenderingSetup setup;
        setup.gridRect = VXGridRectMake(column, 0, 1, 1);
        setup.box = {{0, 0}, {100, 40}};
        cells.push_back(VXNewTableCellRendering::initWithSetup(setup));
    }
    auto grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL({100, 100}, {40}, 0, rtl);
    for (uint64_t i = 0; i < cells.size(); ++i)
        cells[i]->setCellFrame(grid->rectFromGridRect(cells[i]->gridRect()));
    return VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
        std::move(cells), grid, {220, 42}, {10, 1}, 0, 0, 0);
}

struct EdgeCase {
    const char* what;
    bool rtl;
    pf::Point gridPoint;   // relative to the grid
    bool constrain;
    int32_t part;
    uint64_t cellIndex;
    bool leadingEdge;
};

TEST(TableHitTestEdges, pointsNearEdgesAndOutsideTheGrid)
{
    const EdgeCase cases[] = {
        {"inside the first cell", false, {50, 20}, false, VXTableHitCell, 0, true},
        {"inside the second cell", false, {150, 20}, false, VXTableHitCell, 1, true},
        {"two points left of the grid", false, {-2, 20}, false, VXTableHitColumnEdge, 0, true},
        {"just inside the first cell's right", false, {98, 20}, false, VXTableHitColumnEdge, 0, false},
        {"just inside the second cell's left", false, {101, 20}, false, VXTableHitColumnEdge, 1, true},
        {"above a cell's bottom", false, {50, 3}, false, VXTableHitRowEdge, 0, false},
        {"below the grid", false, {50, -1}, false, VXTableHitNone, VXTableHitNoCell, true},
        {"below the grid, constrained", false, {50, -1}, true, VXTableHitCell, 0, true},
        {"far beside the grid", false, {-10, 20}, false, VXTableHitNone, VXTableHitNoCell, true},
        {"at the grid's top", false, {50, 40}, false, VXTableHitNone, VXTableHitNoCell, true},
        {"right-to-left: the leftmost edge trails", true, {1, 20}, false, VXTableHitColumnEdge, 1, false},
        {"right-to-left: the rightmost edge leads", true, {199, 20}, false, VXTableHitColumnEdge, 0, true},
    };
    for (bool rtl : {false, true}) {
        auto group = twoCells(rtl);
        for (const EdgeCase& c : cases) {
            if (c.rtl != rtl)
                continue;
            const pf::Point p{c.gridPoint.x + group->gridOrigin().x, c.gridPoint.y + group->gridOrigin().y};
            const VXTableHitTestResult hit = group->hitTestTable(p, c.constrain);
            EXPECT_EQ(hit.part, c.part) << c.what;
            EXPECT_EQ(hit.cellIndex, c.cellIndex) << c.what;
            if (c.part == VXTableHitColumnEdge) {
                EXPECT_EQ(hit.leadingEdge, c.leadingEdge) << c.what;
            }
            if (c.part == VXTableHitNone) {
                EXPECT_EQ(hit.gridRect.size.width, 0) << c.what;
            }
        }
    }
}

TEST(TableHitTestEdges, cursorZonesAtTheLeadingSpaceAndEachCellsTrailingAndBottomEdges)
{
    struct Zone {
        int32_t cursor;
        pf::Rect rect;
    };
    // The grid is at (10, 1) of the glyph; the view adds (100, 200).
    const Zone leftToRight[] = {
        {VXCursorTableLeadingSpaceLTR, {{108, 201}, {5, 40}}},
        {VXCursorHorizontal, {{208, 201}, {5, 40}}}, {VXCursorVertical, {{110, 201}, {100, 4}}},
        {VXCursorHorizontal, {{308, 201}, {5, 40}}}, {VXCursorVertical, {{210, 201}, {100, 4}}},
    };
    for (bool rtl : {false, true}) {
        auto group = twoCells(rtl);
        auto zones = pf::MutableArray::create();
        group->addViewFeatureZones(zones.get(), {100, 200}, 1, nullptr);
        ASSERT_EQ(zones->count(), 5u);
        for (uint64_t i = 0; i < 5; ++i) {
            auto* zone = dynamic_cast<VXCursorRect*>(zones->objectAtIndex(i));
            ASSERT_TRUE(zone);
            Zone expected = leftToRight[i];
            if (rtl) {
                // The leading space is at the right; a cell's trailing edge at its left.
                if (i == 0)
                    expected = {VXCursorTableLeadingSpaceRTL, {{308, 201}, {5, 40}}};
                else if (expected.cursor == VXCursorHorizontal)
                    expected.rect.origin.x = i == 1 ? 208 : 108;
                else
                    expected.rect.origin.x = i == 2 ? 210 : 110;
            }
            EXPECT_EQ(zone->cursorType(), expected.cursor) << "zone " << i << " rtl " << rtl;
            EXPECT_EQ(zone->rect().origin.x, expected.rect.origin.x) << "zone " << i << " rtl " << rtl;
            EXPECT_EQ(zone->rect().origin.y, expected.rect.origin.y) << "zone " << i;
            EXPECT_EQ(zone->rect().size.width, expected.rect.size.width) << "zone " << i;
            EXPECT_EQ(zone->rect().size.height, expected.rect.size.height) << "zone " << i;
        }
    }
}

} // namespace table_edge_tests
