// Points on a laid-out row group: the centre of each character of each cell
// finds that cell and, through the cell's lines, that character; the caret
// of each character comes back relative to the glyph origin, inside its cell.

#include "layout/tables/VXTableRowGroupRenderingBuilder.h"
#include "layout/testing/TableFlowTestSupport.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

using namespace tableflowtest;

namespace {

// The length of the cell's text without its end marker.
uint64_t cellTextLength(const VXNewTableCellRendering* cell)
{
    uint64_t length = 0;
    for (uint64_t k = 0; k < cell->lineChunks()->count(); ++k)
        length += dynamic_cast<VXLineChunk*>(cell->lineChunks()->objectAtIndex(k))->logicalLength();
    return length - 1;
}

} // namespace

class TableHitTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
};

TEST_P(TableHitTest, everyCharacterCentreFindsItsCellAndItsCharacter)
{
    const bool rtl = GetParam();
    auto groups = makeRowGroups(TableSpec{.rows = 3, .headerRows = 0, .rtl = rtl});
    auto rendering = VXTableRowGroupRenderingBuilder::renderingForFrameWidth(groups[1].get(), 451, {});
    ASSERT_TRUE(rendering);
    ASSERT_EQ(rendering->cells().size(), 2u);
    for (uint64_t index = 0; index < rendering->cells().size(); ++index) {
        VXNewTableCellRendering* cell = rendering->cells()[index].get();
        const uint64_t length = cellTextLength(cell);
        ASSERT_EQ(length, 4u);   // "r1c0", "r1c1"
        for (uint64_t i = 0; i < length; ++i) {
            auto rects = cell->getSelectionRectsForRangeLeadingEdgeUnifyHeight({i, 1}, true, false);
            ASSERT_TRUE(rects && !rects->empty());
            const pf::Rect& r = rects->front();
            const pf::Point inGrid{cell->box().origin.x + r.origin.x + r.size.width / 2,
                                   cell->box().origin.y + r.origin.y + r.size.height / 2};
            const pf::Point inGlyph{inGrid.x + rendering->gridOrigin().x, inGrid.y + rendering->gridOrigin().y};

            for (bool constrain : {true, false}) {
                const VXTableHitTestResult hit = rendering->hitTestTable(inGlyph, constrain);
                EXPECT_EQ(hit.part, VXTableHitCell) << "cell " << index << " char " << i;
                EXPECT_EQ(hit.cellIndex, index) << "char " << i;
                EXPECT_EQ(hit.gridRect.origin.x, cell->gridRect().origin.x);
            }
            // The edge found names the character: its leading edge, or the
            // trailing edge of the character before the offset.
            const VXCharacterEdge edge = cell->hitTestContainerAdjustForClick(inGrid, false);
            EXPECT_EQ(edge.leadingEdge ? edge.offset : edge.offset - 1, i) << "cell " << index;

            // The caret before the character stands on its left (the cell
            // text is Latin in either table direction), in the cell.
            pf::Point caret;
            double descent = 0, ascent = 0;
            ASSERT_TRUE(rendering->pointDescentAscentForTextLocationInCell(&caret, &descent, &ascent,
                                                                           VXTextLocationMakePlain(i), index));
            const double leadingX = cell->box().origin.x + r.origin.x + rendering->gridOrigin().x;
            EXPECT_NEAR(caret.x, leadingX, 0.01) << "cell " << index << " char " << i;
            EXPECT_GT(ascent, 0);
            EXPECT_EQ(rendering->hitTestTable(caret, true).cellIndex, index);
        }
    }
    pf::Point unused;
    EXPECT_FALSE(rendering->pointDescentAscentForTextLocationInCell(&unused, nullptr, nullptr,
                                                                    VXTextLocationMakePlain(0), 2));
}

INSTANTIATE_TEST_SUITE_P(Directions, TableHitTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "rightToLeft" : "leftToRight"; });
