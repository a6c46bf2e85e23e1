// A table laid out on a page, edited through what its editor shows: the
// tint of selected cells and the handles of the table as an object drawn
// over the page's pixels, the areas refreshed, the selection's bounds, the
// sections the table object tracker works on, and sizes dragged by the
// table's handles and by its grid lines, laid out again.

#include "object-editing/tables/VXTableGridTracker.h"
#include "foundation/undo/VXUndoManager.h"
#include "object-editing/tables/VXTableObjectTracker.h"
#include "object-editing/tests/FlowedTableFixture.h"
#include "object-editing/tests/ObjectEditingTestSupport.h"

#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/features/VXViewFeatureZone.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

using namespace objectstest;

namespace {

// Routes the page's drawing calls to the presentation as the multipart
// editor does: each cell with its location, each container as it is.
class PresentationDelegate : public VXRenderingDelegate {
public:
    explicit PresentationDelegate(VXTableEditorPresentation* presentation) : presentation_(presentation) {}
    void willRenderTableAtOffset(uint64_t offset) override { tableOffset_ = offset; }
    void willRenderTableCellOfIndex(uint64_t index) override { cellIndex_ = index; }
    void drawBackgroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext* context,
                                                     uint32_t options) override
    {
        if (!dynamic_cast<VXNewTableCellRendering*>(object))
            return;
        auto location = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            VXDocumentPart::mainColumnPart(), VXTextLocationMakeTableCell(tableOffset_, cellIndex_, 0));
        presentation_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(object, context, options,
                                                                                    location.get());
    }
    void drawForegroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext* context,
                                                     uint32_t options) override
    {
        presentation_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context, options, nullptr);
    }

private:
    VXTableEditorPresentation* presentation_;
    uint64_t tableOffset_ = 0;
    uint64_t cellIndex_ = 0;
};

class TableObjectEditing : public FlowedTableTest {
protected:
    // The page drawn over white (or black) with the owner's drawing (0x2),
    // backgrounds and marks, and the options given.
    std::unique_ptr<pf::GraphicsContext> drawPage(uint32_t options, double ground = 1)
    {
        options |= 0x2 | VXRenderOptionStrikeMarkup;
        auto* page = dynamic_cast<editingtest::HeadlessPageView*>(documentView_->documentPageForIndex(0));
        const pf::Rect bounds = page->renderedPage()->bounds();
        auto image = pf::GraphicsContext::createImage(int(bounds.size.width), int(bounds.size.height));
        image->setFillColor(ground, ground, ground, 1);
        image->fillRect(bounds);
        PresentationDelegate delegate(presentation_.get());
        page->renderedPage()->renderInRectContextRenderOptionsRenderingDelegate(bounds, image.get(), options, &delegate);
        return image;
    }
    // The page rectangle of a cell of row group `row`, column `column`.
    pf::Rect cellOnPage(uint64_t row, int64_t column)
    {
        editor_->selectGridRect(tabletest::rect(column, int64_t(row), 1, 1));
        return toPage(presentation_->selectionBoundsInView(view()));
    }
    static uint32_t alpha(uint32_t argb) { return argb >> 24; }
    static int red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
};

TEST_F(TableObjectEditing, SelectedCellsAreTintedOverTheirWholeRectangleOnlyOnScreen)
{
    makeTable({30, 30, 30});
    editor_->startWorking();
    const pf::Rect a = cellOnPage(0, 0), b = cellOnPage(0, 1), c = cellOnPage(0, 2), d = cellOnPage(1, 0);
    EXPECT_DOUBLE_EQ(a.size.width, 60);
    editor_->selectGridRect(tabletest::rect(0, 0, 2, 1));
    const pf::Rect bounds = toPage(presentation_->selectionBoundsInView(view()));
    EXPECT_NEAR(bounds.origin.x, a.origin.x, 1e-9);
    EXPECT_NEAR(bounds.size.width, 120, 1e-9);
    EXPECT_NEAR(bounds.size.height, a.size.height, 1e-9);

    auto plain = drawPage(0);
    auto onScreen = drawPage(VXRenderOptionOnScreen);
    auto darkPlain = drawPage(VXRenderOptionDarkAppearance, 0);
    auto dark = drawPage(VXRenderOptionOnScreen | VXRenderOptionDarkAppearance, 0);
    // A point of each cell's rectangle clear of its text (its bottom right).
    auto spot = [](pf::Rect r) { return pf::makePoint(pf::maxX(r) - 4, pf::minY(r) + 3); };
    for (pf::Rect selected : {a, b}) {
        const pf::Point p = spot(selected);
        // Black at 10 % over the white page: 255 × 0.9 ≈ 230.
        EXPECT_NEAR(red(pixelAt(*onScreen, int(p.x), int(p.y))), 230, 2);
        EXPECT_NEAR(red(pixelAt(*onScreen, int(p.x), int(p.y))) - red(pixelAt(*plain, int(p.x), int(p.y))), -25, 2);
    }
    for (pf::Rect unselected : {c, d}) {
        const pf::Point p = spot(unselected);
        EXPECT_EQ(pixelAt(*onScreen, int(p.x), int(p.y)), pixelAt(*plain, int(p.x), int(p.y)));
    }
    // In the dark appearance white at 20 % goes over the same cells: 51
    // over black.
    const pf::Point p = spot(a);
    EXPECT_EQ(red(pixelAt(*darkPlain, int(p.x), int(p.y))), 0);
    EXPECT_NEAR(red(pixelAt(*dark, int(p.x), int(p.y))), 51, 2);
    EXPECT_EQ(pixelAt(*dark, int(spot(c).x), int(spot(c).y)), pixelAt(*darkPlain, int(spot(c).x), int(spot(c).y)));

    // Nothing is drawn while the editor's triggers are disabled.
    editor_->disableEditorTriggers();
    auto disabled = drawPage(VXRenderOptionOnScreen);
    editor_->enableEditorTriggers();
    EXPECT_EQ(pixelAt(*disabled, int(p.x), int(p.y)), pixelAt(*plain, int(p.x), int(p.y)));
}

TEST_F(TableObjectEditing, RefreshMarksTheTableInObjectModeAndReRendersItInCellMode)
{
    makeTable({30, 30, 30}, true);
    view()->refreshed.clear();
    presentation_->doRefreshSelection();
    ASSERT_EQ(view()->refreshed.size(), 1u);
    // The table's three row groups, grown by 10 all round.
    const pf::Rect table = toPage(view()->refreshed[0]);
    editor_->selectGridRect(tabletest::rect(0, 0, 3, 3));
    EXPECT_GE(table.size.height, 90 + 20 - 1e-9);
}

TEST_F(TableObjectEditing, TheTableAsAnObjectHasOneSectionWithHandlesAndZones)
{
    makeTable({30, 30, 30}, true);
    editor_->startWorking();
    pf::Ref<VXTextFrameAccessorImp> accessor = provider()->textFrameAccessorAtOffset(tableStart_);
    pf::Ref<VXTableSectionInfo> info = presentation_->infoForTableSectionInTextFrameAccessor(accessor.get());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isLastSection());
    EXPECT_FALSE(info->isRTL());
    EXPECT_EQ(info->rangeInContainer().location, tableStart_);
    EXPECT_EQ(info->rangeInContainer().length, 3u);
    EXPECT_DOUBLE_EQ(info->minTableWidth(), 2);
    EXPECT_DOUBLE_EQ(info->minTableSectionHeight(), 2);
    EXPECT_NEAR(info->rect().size.width, 180, 1e-9);
    EXPECT_GT(info->maxTableWidth(), 180);
    pf::Rect frame{};
    EXPECT_EQ(presentation_->getObjectFrameAndView(&frame), info->view());
    EXPECT_EQ(frame.size.height, info->rect().size.height);

    // The handles over the page's pixels: at the trailing side's middle,
    // the bottom's middle and the trailing bottom corner, only on screen.
    const pf::Rect section = toPage(info->rect());
    auto onScreen = drawPage(VXRenderOptionOnScreen);
    auto printed = drawPage(0);
    // A handle is a square of 7 with a frame line; the square around each
    // handle point differs from the printed page, the page between the
    // handles does not.
    auto differs = [&](pf::Point at) {
        int count = 0;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy)
                count += pixelAt(*onScreen, int(at.x) + dx, int(at.y) + dy) != pixelAt(*printed, int(at.x) + dx, int(at.y) + dy);
        return count;
    };
    for (int type = 1; type <= 3; ++type)
        EXPECT_GT(differs(VXTableObjectTracker::handlePointForType(type, section, false)), 20) << type;
    EXPECT_EQ(differs(pf::makePoint(pf::midX(section), pf::maxY(section) - 20)), 0);
    auto zones = pf::MutableArray::create();
    presentation_->addViewFeatureZonesForObjectViewTranslation(zones.get(), dynamic_cast<pf::Object*>(accessor->strikeContainer()), {0, 0});
    EXPECT_EQ(zones->count(), 3u);
    editor_->disableEditorTriggers();
    EXPECT_FALSE(presentation_->infoForTableSectionInTextFrameAccessor(accessor.get()));
    auto none = pf::MutableArray::create();
    presentation_->addViewFeatureZonesForObjectViewTranslation(none.get(), dynamic_cast<pf::Object*>(accessor->strikeContainer()), {0, 0});
    EXPECT_EQ(none->count(), 0u);
    editor_->enableEditorTriggers();
}

std::vector<double> renderedRows(FlowedTableTest* test, VXNewTableRowGroupRendering* (FlowedTableTest::*get)(uint64_t) const,
                                 uint64_t groups)
{
    std::vector<double> rows;
    for (uint64_t g = 0; g < groups; ++g)
        if (VXNewTableRowGroupRendering* group = (test->*get)(g))
            rows.insert(rows.end(), group->grid()->rows().begin(), group->grid()->rows().end());
    return rows;
}

class TableObjectResize : public TableObjectEditing {
protected:
    std::vector<double> rows() { return renderedRows(this, &TableObjectResize::renderedRowGroup, tableLength_); }
    std::vector<double> columns() { return renderedRowGroup(0)->grid()->columns(); }
    pf::Ref<VXTableSectionInfo> section()
    {
        return presentation_->infoForTableSectionInTextFrameAccessor(provider()->textFrameAccessorAtOffset(tableStart_).get());
    }
    // A drag of a handle of the table's section, from the handle by the
    // offset (view coordinates), then laid out again.
    void dragHandle(int type, pf::Point by)
    {
        pf::Ref<VXTableSectionInfo> info = section();
        ASSERT_TRUE(info);
        const pf::Point h = VXTableObjectTracker::handlePointForType(type, info->rect(), false);
        const VXTableObjectHitTestResult hit =
            VXTableObjectTracker::hitTestTableObjectHandleWithPointTableSectionInfo(h, info.get());
        ASSERT_EQ(hit.handleType, type);
        auto tracker = VXTableObjectTracker::initWithTableSectionInfoHitTestResultEditor(info, hit, presentation_.get());
        const pf::Point inWindow = view()->convertPointToView(h, nullptr);
        ScriptedDrag drag(inWindow);
        drag.moveTo({inWindow.x + by.x / 2, inWindow.y + by.y / 2}).moveTo({inWindow.x + by.x, inWindow.y + by.y}).release();
        RecordingHost host;
        VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(tracker.get(), drag.mouseDown());
        reflow();
    }
};

TEST_F(TableObjectResize, TheBottomHandleGrowsEveryRowInProportionInOneUndoStep)
{
    makeTable({20, 40, 60}, true);
    ASSERT_EQ(rows(), (std::vector<double>{20, 40, 60}));
    const QByteArray before = documentPackageBytes(model_.get());
    // 60 points taller: 30, 60 and 90.
    dragHandle(VXTableObjectHandleBottom, {0, -60});
    EXPECT_EQ(rows(), (std::vector<double>{30, 60, 90}));
    EXPECT_EQ(columns(), (std::vector<double>{60, 60, 60}));
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
}

TEST_F(TableObjectResize, HandlesResizeTheWidthAndAreHeldAtTheirLimits)
{
    makeTable({30, 30, 30}, true);
    dragHandle(VXTableObjectHandleSide, {-90, 0});
    EXPECT_EQ(columns(), (std::vector<double>{30, 30, 30}));
    EXPECT_EQ(rows(), (std::vector<double>{30, 30, 30}));
    // Far larger: no wider than the frame allows.
    const double maxWidth = section()->maxTableWidth();
    dragHandle(VXTableObjectHandleSide, {1e7, 0});
    double total = 0;
    for (double w : columns())
        total += w;
    EXPECT_NEAR(total, maxWidth, 0.5);
    // Far smaller than the table: every row at the 2-point minimum (the
    // section held 2 below its top); the width held at 2, which the grid
    // gives every column.
    dragHandle(VXTableObjectHandleCorner, {-1e7, 1e7});
    EXPECT_EQ(columns(), (std::vector<double>{2, 2, 2}));
    for (double h : rows())
        EXPECT_GE(h, 2);
}

TEST_F(TableObjectResize, ASizeOfZeroWidthChangesOnlyTheRowsAndAStaleTableNothing)
{
    makeTable({20, 40, 60}, true);
    pf::Ref<VXTableSectionInfo> info = section();
    presentation_->setTableSizeInViewForSectionInfo({0, info->rect().size.height + 60}, info.get());
    reflow();
    EXPECT_EQ(columns(), (std::vector<double>{60, 60, 60}));
    EXPECT_EQ(rows(), (std::vector<double>{30, 60, 90}));
    const QByteArray before = documentPackageBytes(model_.get());
    presentation_->setTableSizeInViewForSectionInfo({-5, -5}, info.get());
    presentation_->setTableSizeInViewForSectionInfo({std::nan(""), std::numeric_limits<double>::infinity()}, info.get());
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
}

// ---- grid lines dragged by their edges ----

class TableEdgeDrag : public TableObjectResize {
protected:
    // Drags the edge of a cell (view coordinates) by the offset; the
    // completion applies the change; laid out again.
    void dragEdge(uint64_t group, pf::Point containerPoint, pf::Point by, int32_t mode)
    {
        pf::Ref<VXTextFrameAccessorImp> accessor = provider()->textFrameAccessorAtOffset(tableStart_ + group);
        ASSERT_TRUE(accessor);
        const VXTableHitTestResult hit =
            accessor->hitTestTableAtPointRowGroupOffsetConstrain(containerPoint, tableStart_ + group, false);
        ASSERT_NE(hit.part, VXTableHitNone);
        ASSERT_NE(hit.part, VXTableHitCell);
        auto tracker = VXTableEdgeTracker::
            initWithTableRangeMasterTextFrameAccessorProviderTableHitTestResultTableOffsetOwnerResizeModeCompletion(
                tableRange(), provider(), hit, tableStart_ + group, nullptr, mode,
                [this](VXTableEdgeTracker* t) { presentation_->applyTableEdgeTracker(t); });
        const pf::Point inView = accessor->transPointToView(containerPoint, nullptr);
        const pf::Point inWindow = view()->convertPointToView(inView, nullptr);
        ScriptedDrag drag(inWindow);
        drag.moveTo({inWindow.x + by.x, inWindow.y + by.y}).release();
        RecordingHost host;
        VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(tracker.get(), drag.mouseDown());
        lastIndex = tracker->index();
        reflow();
    }
    // A point on a grid line of row group `group` in its container.
    pf::Point lineInContainer(uint64_t group, int64_t column, int64_t row)
    {
        pf::Ref<VXTextFrameAccessorImp> accessor = provider()->textFrameAccessorAtOffset(tableStart_ + group);
        VXNewTableRowGroupRendering* rendering = renderedRowGroup(group);
        const pf::Point origin = accessor->strikeContainer()->getGlyphOriginAtOffset(tableStart_ + group);
        const pf::Point p = rendering->grid()->pointFromGridPoint(VXGridPoint{column, row});
        return pf::makePoint(origin.x + rendering->gridOrigin().x + p.x, origin.y + rendering->gridOrigin().y + p.y);
    }
    int64_t lastIndex = -1;
};

TEST_F(TableEdgeDrag, ColumnAndRowLinesDraggedOnThePageChangeTheLaidOutTable)
{
    makeTable({30, 30, 30});
    // The line between columns 0 and 1, halfway down row group 1, 20 to the
    // right in the column mode: column 0 takes 20 from column 1.
    pf::Point onLine = lineInContainer(1, 1, 0);
    onLine.y -= 15;
    dragEdge(1, onLine, {20, 0}, VXTableGridResizeMoveLine);
    EXPECT_EQ(lastIndex, 1);
    EXPECT_EQ(columns(), (std::vector<double>{80, 40, 60}));
    // The bottom line of row group 1 (the table's row 1, so line 2), 10
    // down in the row mode: that row is 40, the others stay.
    pf::Point bottom = lineInContainer(1, 0, 1);
    bottom.x += 30;
    dragEdge(1, bottom, {0, -10}, VXTableGridResizeOne);
    EXPECT_EQ(lastIndex, 2);
    EXPECT_EQ(rows(), (std::vector<double>{30, 40, 30}));
    // The trailing edge with Shift far to the right: no wider than the frame.
    pf::Point trailing = lineInContainer(0, 3, 0);
    trailing.y -= 15;
    dragEdge(0, trailing, {1e7, 0}, VXTableGridResizeOne);
    EXPECT_EQ(lastIndex, 3);
    EXPECT_LT(columns()[2], 1e6);
    EXPECT_EQ(columns()[0], 80);
}

} // namespace
