/*
 * Finds the column or row line of a table under a point, and turns a press on it into a click that
 * selects the table or a drag that resizes it. The hit test asks the text frame that shows the row
 * group at the location. The edge value adds to that hit the index of the line, the size it
 * controls and a position for a box in the view. A drag runs an edge tracker whose completion
 * passes the final value to VXResizeTableDimension. That function changes the grid of an editable
 * table and then flushes the change through an adapter, which works on a document model or on a
 * text host.
 */
#include "window/trackers/VXDocumentViewTableEdges.h"

#include "window/trackers/VXDocumentViewTrackerOwners.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXFieldViewInlineClicks.h"
#include "window/views/VXMouseWaiting.h"
#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/controller/VXRenderingAccessor.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "object-editing/tables/VXTableGridTracker.h"
#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// A press shorter than this, unmoved, is a click rather than a drag.
constexpr double kTableEdgeHoldSeconds = 0.2;
constexpr uint32_t kTableEdgeClickScroll = 1;
// These two are bits of the text editor's modifier flags, not of the window system's mouse event.
constexpr uint32_t kTableEdgeShiftFlag = 0x20000;
constexpr uint32_t kTableEdgeOptionFlag = 0x80000;

// Callers ask the provider by offsets of row groups in the text around the table, so the location
// is first taken out of the table.
pf::Ref<VXTextFrameAccessorProvider> tableEdgeProvider(const VXDocumentTextRange* location,
                                                       VXRenderingAccessor* renderingAccessor)
{
    if (!renderingAccessor || !location)
        return nullptr;
    return renderingAccessor->textFrameAccessorProviderForLocation(location->locationBySteppingOutOfTable().get());
}

// Whether the selection lies in the table the range covers.
bool tableEdgeSelectionInTable(VXMultipartEditor& editor, VXTarsinDocumentModel& model,
                               const VXDocumentTextRange* table)
{
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    if (!current || !current->isTableLocation() || !table)
        return false;
    // The whole table ranges are compared, so a caret in one cell matches a press at the edge of
    // another cell of the same table.
    pf::Ref<VXDocumentTextRange> currentTable = model.rangeOfTableAtLocation(current.get());
    return currentTable && currentTable->isEqualToDocumentTextRange(table);
}

} // namespace

// Shift is tested first and wins when both keys are held. With neither key, a row line resizes its
// one row while a column line uses the move-line mode.
int32_t VXTableEdgeResizeMode(uint32_t editorModifierFlags, bool rowEdge)
{
    if (editorModifierFlags & kTableEdgeShiftFlag)
        return VXTableGridResizeOne;
    if (editorModifierFlags & kTableEdgeOptionFlag)
        return VXTableGridResizeAllEqual;
    return rowEdge ? VXTableGridResizeOne : VXTableGridResizeMoveLine;
}

VXTableEdgeValue VXTableEdgeValueAtViewPoint(const pf::ui::View& view, pf::Point point,
                                             const VXDocumentTextRange* location, VXTarsinDocumentModel& model,
                                             VXRenderingAccessor* renderingAccessor)
{
    if (!location || !location->isTableLocation())
        return VXTableEdgeValue{};
    pf::Ref<VXTextFrameAccessorProvider> provider = tableEdgeProvider(location, renderingAccessor);
    return VXTableEdgeValueAtViewPointInFrames(view, point, location, model.rangeOfTableAtLocation(location),
                                               provider.get());
}

// Sets `valid` only once the index, value and position are all known; each early return leaves it
// false.
VXTableEdgeValue VXTableEdgeValueAtViewPointInFrames(const pf::ui::View& view, pf::Point point,
                                                     const VXDocumentTextRange* location,
                                                     pf::Ref<VXDocumentTextRange> table,
                                                     VXTextFrameAccessorProvider* provider)
{
    VXTableEdgeValue found;
    if (!location || !location->isTableLocation())
        return found;
    const VXTableHitTestResult hit = VXHitTestTableAtViewPointInFrames(view, point, location, provider, false);
    const uint64_t tableOffset = location->tableOffset();
    pf::Ref<VXTextFrameAccessorImp> accessor = provider ? provider->textFrameAccessorAtOffset(tableOffset) : nullptr;
    // Stored before the edge test, so a point off the lines still tells the caller which table it
    // is in, with `valid` false.
    found.table = std::move(table);
    if ((hit.part != VXTableHitColumnEdge && hit.part != VXTableHitRowEdge) || !accessor || !accessor->view() ||
        !found.table)
        return found;
    // The table's rows in this frame, stacked, as the edge tracker sees them.
    const pf::Range tableRun = found.table->fineRange();
    // A table can run over several frames, and this is its first row group in the present one. For
    // a table starting at 40, a frame that starts at 45 gives 45, and a frame that starts at 10
    // gives 40.
    const uint64_t first = std::max(tableRun.location, accessor->logicalRange().location);
    double bleed = 0;
    pf::Point gridOrigin{};
    // The combined grid holds just the rows this frame shows, so row numbers need shifting before
    // they count from the top of the table. Columns need no shift.
    pf::Ref<VXTableGrid> grid = VXTableEdgeTracker::combinedTableGridFromContainerTableRangeGridOriginTotalBleed(
        accessor->strikeContainer(), tableRun, &gridOrigin, &bleed);
    if (!grid)
        return found;
    // The line's point in the frame, then in the view.
    const auto lineInView = [&](VXGridPoint gridPoint) {
        // Goes from the grid to the text frame, to the frame's view, to the window and then to the
        // caller's view. VXHitTestTableAtViewPointInFrames makes the opposite journey for the
        // press.
        const pf::Point onGrid = grid->pointFromGridPoint(gridPoint);
        const pf::Point inFrame = pf::makePoint(gridOrigin.x + onGrid.x, gridOrigin.y + onGrid.y);
        const pf::Point inFrameView = accessor->transPointToView(inFrame, nullptr);
        return VXWindowTrackingEvents::viewPointOfWindowPoint(view,
                                                              accessor->view()->convertPointToView(inFrameView, nullptr));
    };
    // The bleed takes up part of the frame: a frame 500 wide with a bleed of 12 leaves 488 for the
    // table.
    found.maxTableWidth = accessor->textFrameSize().width - bleed;
    found.horizontal = hit.part == VXTableHitRowEdge;
    if (!found.horizontal) {
        found.index = uint64_t(hit.gridRect.origin.x + (hit.leadingEdge ? 0 : hit.gridRect.size.width));
        // A table of n columns has n + 1 lines, so an index equal to the column count is the
        // trailing side and is allowed.
        if (found.index > grid->columns().size())
            return found;
        found.value = found.index == 0 ? grid->leadingSpace() : grid->columns()[found.index - 1];
        // The box sits on the line across and at the pointer's height; for a row line the two are
        // exchanged.
        found.boxPosition = pf::makePoint(lineInView(VXGridPoint{int64_t(found.index), 0}).x, point.y);
        found.valid = true;
        return found;
    }
    // The hit counts rows within its own row group, so the rows of the groups above it in this
    // frame are added. With groups of 2 and 3 rows above and a one-row hit at row 1, the line is 2
    // + 3 + 1 + 1 = 7, the bottom of the seventh row in the frame.
    uint64_t rowsBefore = 0;
    for (uint64_t o = first; o < tableOffset; ++o)
        if (VXNewTableRowGroupRendering* group = VXTableRowGroupRenderingAtOffset(accessor->strikeContainer(), o))
            rowsBefore += uint64_t(group->grid()->gridSize().height);
    const uint64_t inFrame = rowsBefore + uint64_t(hit.gridRect.origin.y + hit.gridRect.size.height);
    // Zero must be refused, because the unsigned subtraction below would wrap round; the upper
    // test keeps the row lookup within the grid.
    if (inFrame == 0 || inFrame > grid->rows().size())
        return found;
    // Rows shown in earlier frames are counted through the frame that holds each group, since the
    // container of the present frame does not have them.
    uint64_t rowsInEarlierFrames = 0;
    for (uint64_t o = tableRun.location; o < first; ++o) {
        pf::Ref<VXTextFrameAccessorImp> holder = provider->textFrameAccessorAtOffset(o);
        if (VXNewTableRowGroupRendering* group =
                holder ? VXTableRowGroupRenderingAtOffset(holder->strikeContainer(), o) : nullptr)
            rowsInEarlierFrames += uint64_t(group->grid()->gridSize().height);
    }
    found.index = rowsInEarlierFrames + inFrame;
    found.value = grid->rows()[inFrame - 1];
    found.boxPosition = pf::makePoint(point.x, lineInView(VXGridPoint{0, int64_t(inFrame)}).y);
    found.valid = true;
    return found;
}

VXTableHitTestResult VXHitTestTableAtViewPoint(const pf::ui::View& view, pf::Point point,
                                               const VXDocumentTextRange* location,
                                               VXRenderingAccessor* renderingAccessor, bool constrain)
{
    pf::Ref<VXTextFrameAccessorProvider> provider = tableEdgeProvider(location, renderingAccessor);
    return VXHitTestTableAtViewPointInFrames(view, point, location, provider.get(), constrain);
}

VXTableHitTestResult VXHitTestTableAtViewPointInFrames(const pf::ui::View& view, pf::Point point,
                                                       const VXDocumentTextRange* location,
                                                       VXTextFrameAccessorProvider* provider, bool constrain)
{
    const uint64_t tableOffset = location && location->isTableLocation() ? location->tableOffset() : 0;
    pf::Ref<VXTextFrameAccessorImp> accessor = provider ? provider->textFrameAccessorAtOffset(tableOffset) : nullptr;
    if (!accessor || !accessor->view())
        return VXTableHitTestResult{};
    const pf::Point inWindow = VXWindowTrackingEvents::windowPointOfViewPoint(view, point);
    const pf::Point inView = accessor->view()->convertPointFromView(inWindow, nullptr);
    // The hit test works in the text frame's own coordinates, so a point in the frame's view needs
    // this second conversion.
    return accessor->hitTestTableAtPointRowGroupOffsetConstrain(accessor->transPointFromView(inView, nullptr),
                                                                tableOffset, constrain);
}

bool VXHandleTableEdgeClick(VXTextDocumentView& view, const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                            VXMultipartEditor& editor, VXTarsinDocumentModel& model,
                            VXRenderingAccessor* renderingAccessor, uint32_t editorModifierFlags)
{
    if (!location || !location->isTableLocation())
        return false;
    const VXTableHitTestResult hit =
        VXHitTestTableAtViewPoint(view, press.location, location, renderingAccessor, false);
    // Settled before the wait below, so a press off the lines is handed back at once, without
    // waiting for the mouse.
    if (hit.part != VXTableHitColumnEdge && hit.part != VXTableHitRowEdge)
        return false;
    pf::Ref<VXDocumentTextRange> table = model.rangeOfTableAtLocation(location);
    if (!table)
        return false;
    // A false answer is a quick release. A press that is held or moved falls through to the
    // resize.
    if (!VXWaitForMouseHoldOrDragTimeout(view, press, kTableEdgeHoldSeconds)) {
        // A quick click: the table as an object, unless the selection is
        // already in it.
        if (tableEdgeSelectionInTable(editor, model, table.get()))
            return false;
        VXSelectObjectLocation(editor, model, VXTableObjectLocation(location).get(), kTableEdgeClickScroll);
        return true;
    }
    const bool rowEdge = hit.part == VXTableHitRowEdge;
    const int32_t mode = VXTableEdgeResizeMode(editorModifierFlags, rowEdge);
    // The completion holds the model by plain pointer and the table range by reference count. The
    // model must therefore outlive the tracker, while the range is kept alive by the completion
    // itself.
    VXTarsinDocumentModel* documentModel = &model;
    // Supplies the tracker's owner, so it is declared first and lasts until after the tracker's
    // local reference is gone.
    VXDocumentViewTrackerFeedback feedback(view);
    auto tracker = VXTableEdgeTracker::
        initWithTableRangeMasterTextFrameAccessorProviderTableHitTestResultTableOffsetOwnerResizeModeCompletion(
            table, tableEdgeProvider(location, renderingAccessor), hit, location->tableOffset(), feedback.owner(), mode,
            [documentModel, table](VXTableEdgeTracker* t) {
                // Without an inner tracker or with a negative index there is no line to resize.
                // The index has to be tested before the cast below, which would turn -1 into the
                // largest 64-bit number.
                if (!t->innerTracker() || t->index() < 0)
                    return;
                VXResizeTableDimension(*documentModel, table.get(), t->value(), t->horizontal(),
                                       uint64_t(t->index()), t->resizeMode(), t->maxTableWidth());
            });
    VXWindowTrackingEvents events(view);
    VXTrackingEvent down = VXWindowTrackingEvents::trackingEventForMouseEvent(view, press);
    // The tracker reads the same editor bits that chose the resize mode, in place of those taken
    // from the mouse event.
    down.modifierFlags = editorModifierFlags;
    VXTrackingLoop(&events, &events).runTrackerWithMouseDown(tracker.get(), down);
    return true;
}

namespace {

bool resizeTableDimensionThroughAdapter(VXNewTableEditorAdapter* adapter, double value, bool horizontal,
                                        uint64_t index, int32_t resizeMode, double maxTableWidth)
{
    VXEditableTable* table = adapter ? adapter->editableTable() : nullptr;
    // Covers both a missing adapter and an adapter that finds no table.
    if (!table) {
        qWarning("table edge: the table is no longer there; nothing resized");
        return false;
    }
    const VXGridSize size = table->grid()->gridSize();
    // A horizontal line bounds rows and is checked against the height, a vertical one against the
    // width. The index names a line, not a row or column, so a table of 3 columns accepts 0 to 3.
    if (index > uint64_t(horizontal ? size.height : size.width))
        return false;
    table->grid()->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(index, horizontal, value, resizeMode,
                                                                                maxTableWidth);
    // The resize above alters only the editable table; this passes it on, and its answer becomes
    // the result of the whole call.
    return adapter->flushChangesInEditableTable();
}

} // namespace

bool VXResizeTableDimension(VXTarsinDocumentModel& model, const VXDocumentTextRange* tableRange, double value,
                            bool horizontal, uint64_t index, int32_t resizeMode, double maxTableWidth)
{
    // NaN and infinity are refused before an adapter is made, so they never reach the grid.
    if (!std::isfinite(value) || !std::isfinite(maxTableWidth))
        return false;
    pf::Ref<VXNewTableEditorAdapter> adapter = VXNewTableEditorAdapter::initWithDocumentModelTableRange(&model, tableRange);
    return resizeTableDimensionThroughAdapter(adapter.get(), value, horizontal, index, resizeMode, maxTableWidth);
}

bool VXResizeTableDimension(VXTableTextHost& host, const VXDocumentTextRange* tableRange, double value,
                            bool horizontal, uint64_t index, int32_t resizeMode, double maxTableWidth)
{
    if (!std::isfinite(value) || !std::isfinite(maxTableWidth))
        return false;
    // Differs from the model version only in where the adapter gets the table; the range check,
    // the resize and the flush are shared.
    pf::Ref<VXNewTableEditorAdapter> adapter = VXNewTableEditorAdapter::initWithTableTextHostTableRange(&host, tableRange);
    return resizeTableDimensionThroughAdapter(adapter.get(), value, horizontal, index, resizeMode, maxTableWidth);
}
