// Objects wrapped in a cell's text: laid out with the cell's lines, their
// frames measured down from the top of the text are turned into the cell
// box's y-up space inside the padding, as the vertical alignment places the
// text, and drawn with the cell's content.

#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/tests/SurfacePixels.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <gtest/gtest.h>

namespace table_cell_wrapped_object_tests {

using namespace surface_pixels;

// A red 20 × 10 picture without an outline.
pf::Ref<VXGraphicObjectRendering> redPicture()
{
    return VXGraphicObjectRendering::
        initWithFrameSizeFrameStrokeTypeFrameLineWidthFrameCornerRadiusFrameLineColorFillTypeFillColorAdjustLineToFitVerticalPositionAlphaRuntimeID(
            VXGraphicObjectRendering::Frame{.size = {20, 10},
                                            .strokeType = VXStrokeType::strokeTypeWithValue(0),
                                            .fillType = VXFillType::fillTypeWithValue(1),
                                            .fillColor = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1),
                                            .runtimeID = 3});
}

// A chunk without lines that holds one picture 5 points in from the
// leading side and 3 below the chunk's top.
class ChunkWithPicture : public pf::Object, public VXLineChunk {
public:
    bool lastChunkOfParagraph() const override { return true; }
    pf::Object* lastLineOfChunk() const override { return nullptr; }
    uint32_t lineChunkFlags() const override { return 0; }
    uint64_t chunkLineCount() const override { return 0; }
    pf::Object* lineAtIndex(uint64_t) const override { return nullptr; }
    uint64_t logicalLength() const override { return 1; }
    bool hasInlines() const override { return true; }
    void addChunkLinesToArray(pf::MutableArray*) const override {}
    double chunkHeight() const override { return 0; }
    double calcChunkHeightPreviousSpaceAfter(bool, double) override { return 0; }
    double calcAndSetChunkHeightDividerPreviousSpaceAfter(bool, pf::Object*, double) override { return 0; }
    void setChunkHeight(double) override {}
    double spaceAfter() const override { return 0; }
    VXLineOffset startLineOffset() const override { return {}; }
    VXLineOffset endLineOffset() const override { return {}; }
    uint64_t logicalOffset() const override { return 0; }
    uint64_t setLogicalOffset(uint64_t) override { return 1; }
    pf::Object* lineForLineOffset(VXLineOffset) const override { return nullptr; }
    double renderChunkInlinesToArrayPosition(pf::MutableArray* array, double position) override
    {
        array->addObject(VXWrappableInlineElementRendering::initWithGraphicObjectRenderingFrameOffset(
            redPicture(), {{5, position + 3}, {20, 10}}, 0));
        return position + 13;
    }
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap*, VXCitationMap*, VXStoryPointMap*, uint64_t, int64_t) override
    {
    }
    void clearSpellingMarksRendering() override {}
    const char* className() const override { return "ChunkWithPicture"; }
};

// A 100 × 60 cell with padding 4 at the top, 6 at the bottom, 2 on the left.
pf::Ref<VXNewTableCellRendering> cellWithPicture(int32_t alignment, double strikeHeight)
{
    VXTableCellRenderingSetup setup;
    auto chunks = pf::MutableArray::create();
    chunks->addObject(pf::make<ChunkWithPicture>());
    setup.lineChunks = chunks;
    setup.box = {{0, 0}, {100, 60}};
    setup.strikeHeight = strikeHeight;
    setup.topPadding = 4;
    setup.bottomPadding = 6;
    setup.leftPadding = 2;
    setup.verticalAlignment = alignment;
    auto cell = VXNewTableCellRendering::initWithSetup(setup);
    cell->layout();
    return cell;
}

pf::Point pictureOrigin(const VXNewTableCellRendering* cell)
{
    EXPECT_TRUE(cell->wrappableInlines() && cell->wrappableInlines()->count() == 1);
    if (!cell->wrappableInlines() || cell->wrappableInlines()->count() == 0)
        return {};
    auto* picture = dynamic_cast<VXWrappableInlineElementRendering*>(cell->wrappableInlines()->objectAtIndex(0));
    return picture ? picture->placedFrame().origin : pf::Point{};
}

TEST(TableCellWrappedObjects, StandInsideThePaddingWhereTheAlignmentPutsTheText)
{
    // The text area is 50 high (60 less 10 of padding). The lines' own
    // height is 0 here, so the text hangs from the top of the area for
    // top alignment and sits the free height up for the others.
    struct Case {
        int32_t alignment;
        double strikeHeight;
        double y;   // of the picture's lower edge in the box
    };
    const Case cases[] = {
        {VXCellVerticalAlignmentTop, 0, 43},      // 3 below the area's top at 56
        {VXCellVerticalAlignmentTop, 30, 43},
        {VXCellVerticalAlignmentMiddle, 30, 18},  // half the area: 25 above the padding
        {VXCellVerticalAlignmentBottom, 30, 13},  // the free 20 above the padding
        {VXCellVerticalAlignmentBottom, 0, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " natural height " << c.strikeHeight);
        auto cell = cellWithPicture(c.alignment, c.strikeHeight);
        EXPECT_EQ(pictureOrigin(cell.get()), (pf::Point{7, c.y}));
    }

    // A taller frame lays the text out again: the picture keeps its place
    // under the area's top.
    auto cell = cellWithPicture(VXCellVerticalAlignmentTop, 0);
    cell->setCellFrame({{0, 0}, {100, 80}});
    EXPECT_EQ(pictureOrigin(cell.get()), (pf::Point{7, 63}));
}

TEST(TableCellWrappedObjects, AreDrawnWithTheCellsContentOnly)
{
    auto cell = cellWithPicture(VXCellVerticalAlignmentTop, 0);
    cell->setCellHeightOrigin(60, {30, 40});
    // The picture covers 37 to 57 across and 83 to 93 up in the grid.
    // Fills are drawn with backgrounds (0x1), placed objects with the content (0x4).
    for (uint32_t options : {0x5u, 0x1u}) {
        SCOPED_TRACE(options);
        auto image = pf::GraphicsContext::createImage(200, 120);
        cell->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {200, 120}}, image.get(), options, nullptr);
        const bool drawn = options & 0x4;
        EXPECT_EQ(surfaceAlpha(*image, 47, 88), drawn ? 255 : 0);
        if (drawn) {
            EXPECT_TRUE(near(surfacePixel(*image, 47, 88), rgbaOf(1, 0, 0)));
        }
        EXPECT_EQ(surfaceAlpha(*image, 47, 96), 0);
        EXPECT_EQ(surfaceAlpha(*image, 34, 88), 0);
    }
}

} // namespace table_cell_wrapped_object_tests
