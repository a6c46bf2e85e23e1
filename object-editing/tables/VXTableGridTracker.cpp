/*
 * Runs the live preview while a table's row line, column line or leading edge is dragged.
 * VXTableEdgeTracker turns the hit into a line index within one text frame, builds a combined grid
 * and its origin, and picks an inner tracker that receives the later calls. An inner tracker
 * converts the pointer to container coordinates, resizes its grid, shifts its origin so the
 * anchored side holds, then tells the owner and marks the old and new areas for redraw. Drawing is
 * separate: it goes through the extra drawing handler set at the start and removed at the stop.
 * Start has to come first, since it records the grab offset and creates the inner tracker.
 */
#include "object-editing/tables/VXTableGridTracker.h"

#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/glyphruns/VXCGStrike.h"

#include "foundation/logging/VXLog.h"

#include "pf/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

pf::Rect containerRectToView(const VXTextFrameAccessor* accessor, pf::Rect rect)
{
    return accessor->transRectToView(rect, nullptr);
}

// All of a view, for the redraw once a preview is gone.
constexpr pf::Rect kWholeView{{-1e9, -1e9}, {2e9, 2e9}};

pf::Point add(pf::Point a, pf::Point b) { return pf::makePoint(a.x + b.x, a.y + b.y); }
pf::Point sub(pf::Point a, pf::Point b) { return pf::makePoint(a.x - b.x, a.y - b.y); }

// One line per column boundary from the first row to the last, one per row
// boundary from the first column to the last, each point through `map`.
void strokeGridLines(const VXTableGrid* grid, pf::GraphicsContext* context,
                     const std::function<pf::Point(pf::Point)>& map)
{
    // Both loops run up to and including the cell count, because n cells have n + 1 boundaries: a
    // grid of 3 columns and 2 rows gets 4 vertical and 3 horizontal lines. Extents are read from
    // the grid's own points, so a leading space shifts the lines with it.
    const VXGridSize cells = grid->gridSize();
    const double top = grid->pointFromGridPoint(VXGridPoint{0, 0}).y;
    const double bottom = grid->pointFromGridPoint(VXGridPoint{0, cells.height}).y;
    const double leading = grid->pointFromGridPoint(VXGridPoint{0, 0}).x;
    const double trailing = grid->pointFromGridPoint(VXGridPoint{cells.width, 0}).x;
    for (int64_t c = 0; c <= cells.width; ++c) {
        const double x = grid->pointFromGridPoint(VXGridPoint{c, 0}).x;
        context->strokeLineSegment(map({x, top}), map({x, bottom}));
    }
    for (int64_t r = 0; r <= cells.height; ++r) {
        const double y = grid->pointFromGridPoint(VXGridPoint{0, r}).y;
        context->strokeLineSegment(map({leading, y}), map({trailing, y}));
    }
}

// The preview in the accessor's view: container points go through the
// accessor's transform, and the line keeps its width in container units.
void drawPreviewThroughAccessor(const VXTextFrameAccessor* accessor, const VXTableGrid* grid, pf::Point origin,
                                pf::GraphicsContext* context)
{
    // Grid points are relative to the grid's origin, so the translation to that origin is joined
    // with the accessor's transform and one mapping covers both steps.
    const VXAffineTransform t =
        VXAffineTransformConcat(VXAffineTransformMakeTranslation(origin), accessor->transform());
    const double scale = CGAffineTransformExtractScaling(accessor->transform());
    context->saveGState();
    VXStrokeTableTrackingPreview(context);
    // Has to follow VXStrokeTableTrackingPreview, which sets a plain width of 2. The points are
    // already mapped by hand and the context itself is not scaled, so the width is scaled here: at
    // a scale of 1.5 the line is 3 wide. A scale of zero or less counts as 1.
    context->setLineWidth(2 * (scale > 0 ? scale : 1));
    strokeGridLines(grid, context, [&](pf::Point p) { return VXAffineTransformApplyToPoint(t, p); });
    context->restoreGState();
}

} // namespace

void VXStrokeTableTrackingPreview(pf::GraphicsContext* context)
{
    context->setStrokeColor(99 / 255.0, 134 / 255.0, 139 / 255.0, 0.5);
    context->setLineWidth(2);
}

// ---- grid tracker ----

VXTableGridTracker::VXTableGridTracker(pf::Ref<VXTextFrameAccessor> accessor, VXTrackerOwner* owner,
                                       pf::Ref<VXTableGrid> grid, pf::Point origin, bool horizontal,
                                       int32_t resizeMode, int64_t index, double maxTableWidth)
    : owner_(owner), grid_(std::move(grid)), origin_(origin), maxTableWidth_(maxTableWidth), resizeMode_(resizeMode),
      horizontal_(horizontal), index_(std::max<int64_t>(index, 1)),
      extraDrawingHandler_(VXExtraDrawingViewOf(accessor ? accessor->view() : nullptr)), accessor_(std::move(accessor))
{
}

pf::Rect VXTableGridTracker::gridRectInContainer() const
{
    return pf::Rect{origin_, grid_->pixelSize()};
}

// Only the coordinate across the line matters to the callers; the other one is just the grid's
// origin. The result follows the current grid and origin, so it changes after each resize.
pf::Point VXTableGridTracker::linePositionInContainer() const
{
    if (horizontal_)
        return pf::makePoint(origin_.x, origin_.y + grid_->pointFromGridPoint(VXGridPoint{0, index_}).y);
    return pf::makePoint(origin_.x + grid_->pointFromGridPoint(VXGridPoint{index_, 0}).x, origin_.y);
}

// Takes the coordinate across the line from the grid and the one along it from the pointer. If the
// grid did not take the full size asked for, the reported point stays on the line and not under
// the mouse.
pf::Point VXTableGridTracker::trackingPointWithViewPoint(pf::Point point) const
{
    const pf::Point line = accessor_->transPointToView(linePositionInContainer(), nullptr);
    return horizontal_ ? pf::makePoint(point.x, line.y) : pf::makePoint(line.x, point.y);
}

// The outset is applied after the conversion, so it is in view units whatever the accessor's
// scale.
void VXTableGridTracker::refreshContainerRect(pf::Rect rect, double outset)
{
    if (VXEditorView* v = view())
        v->setNeedsDisplayInRect(pf::insetRect(containerRectToView(accessor_.get(), rect), -outset, -outset));
}

void VXTableGridTracker::startTrackingWithViewPoint(pf::Point point)
{
    if (extraDrawingHandler_)
        extraDrawingHandler_->setExtraDrawingHandler(this);
    // Remembers how far the line was from the press, so that the line does not jump to the
    // pointer. With the line at x = 300 and a press at 302 the delta is -2, and a later pointer at
    // 350 asks for 348.
    deltaInView_ = sub(accessor_->transPointToView(linePositionInContainer(), nullptr), point);
    refreshContainerRect(gridRectInContainer(), 10);
    if (owner_)
        owner_->startedTrackingAtPointInViewForTracker(trackingPointWithViewPoint(point), view(), this);
}

void VXTableGridTracker::trackToViewPoint(pf::Point point)
{
    const pf::Point p = accessor_->transPointFromView(add(point, deltaInView_), nullptr);
    // Taken before the resize: it supplies the side to hold in place and the old preview area to
    // erase.
    const pf::Rect before = gridRectInContainer();
    double value = 0;
    if (horizontal_) {
        // Rows are measured downwards from the top while y grows upwards, hence the subtraction
        // from the upper boundary. In the all-equal mode the distance from the table's top is
        // shared by the rows above the line: top at 300, pointer at 240 and index 3 give 20 for
        // each. Otherwise the distance is from the boundary just above, which is the height of
        // that one row.
        if (resizeMode_ == VXTableGridResizeAllEqual)
            value = (grid_->pointFromGridPoint(VXGridPoint{0, 0}).y + origin_.y - p.y) / static_cast<double>(index_);
        else
            value = grid_->pointFromGridPoint(VXGridPoint{0, index_ - 1}).y + origin_.y - p.y;
    } else {
        // The same choice for columns: measure from the table's first boundary and divide by the
        // index, or measure from the boundary just before the line. Right-to-left columns grow
        // towards smaller x, so the difference is reversed to keep growth positive.
        const int64_t from = resizeMode_ == VXTableGridResizeAllEqual ? 0 : index_ - 1;
        const double x0 = origin_.x + grid_->pointFromGridPoint(VXGridPoint{from, 0}).x;
        value = grid_->isRTL() ? x0 - p.x : p.x - x0;
        if (resizeMode_ == VXTableGridResizeAllEqual)
            value /= static_cast<double>(index_);
    }
    grid_->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(static_cast<uint64_t>(index_), horizontal_,
                                                                        value, resizeMode_, maxTableWidth_);
    // The origin is the bottom-left corner, so a change of height has to move it. With the origin
    // at y = 200 and a height of 100, growing to 120 puts it at 180 and the top stays at 300. This
    // comes before the owner is told, because the reported point is computed from the new origin.
    const pf::Size size = grid_->pixelSize();
    // The table's top stays where it was; a right-to-left table keeps its
    // right side.
    if (horizontal_)
        origin_.y = pf::maxY(before) - size.height;
    else if (grid_->isRTL())
        origin_.x = pf::maxX(before) - size.width;
    if (owner_)
        owner_->movedTrackingToPointInViewTracker(trackingPointWithViewPoint(point), view(), this);
    // The old and new areas are joined so that lines left behind by a shrinking grid are erased
    // too. The margin of 12 is added here in container units, so the call itself asks for no
    // further outset.
    refreshContainerRect(pf::rectUnion(pf::insetRect(before, -12, -12), pf::insetRect(gridRectInContainer(), -12, -12)),
                         0);
}

void VXTableGridTracker::stopTracking()
{
    // The owner hears of the end while the preview handler is still set; the handler is removed
    // next, and the redraw comes last so that it no longer includes the preview.
    if (owner_)
        owner_->finishedTrackingForTracker(this);
    if (extraDrawingHandler_)
        extraDrawingHandler_->removeExtraDrwingHandler(this);
    if (VXEditorView* v = view())
        v->setNeedsDisplayInRect(kWholeView);
}

double VXTableGridTracker::value() const
{
    // Gives the size of the row or column just before the line, as it stands in the grid after the
    // resize, not the size the pointer asked for. The constructor keeps the index at 1 or more, so
    // the subtraction cannot go below zero; an index past the end gives 0.
    const std::vector<double>& sizes = horizontal_ ? grid_->rows() : grid_->columns();
    const auto at = static_cast<size_t>(index_ - 1);
    return at < sizes.size() ? sizes[at] : 0;
}

void VXTableGridTracker::extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool)
{
    drawPreviewThroughAccessor(accessor_.get(), grid_.get(), origin_, context);
}

// ---- leading space tracker ----

VXTableLeadingSpaceTracker::VXTableLeadingSpaceTracker(pf::Ref<VXTextFrameAccessor> accessor, VXTrackerOwner* owner,
                                                       pf::Ref<VXTableGrid> grid, pf::Point origin,
                                                       double maxTableWidth)
    : owner_(owner), grid_(std::move(grid)), origin_(origin), maxTableWidth_(maxTableWidth),
      extraDrawingHandler_(VXExtraDrawingViewOf(accessor ? accessor->view() : nullptr)), accessor_(std::move(accessor))
{
}

pf::Rect VXTableLeadingSpaceTracker::gridRectInContainer() const
{
    return pf::Rect{origin_, grid_->pixelSize()};
}

void VXTableLeadingSpaceTracker::refreshContainerRect(pf::Rect rect, double outset)
{
    if (VXEditorView* v = view())
        v->setNeedsDisplayInRect(pf::insetRect(containerRectToView(accessor_.get(), rect), -outset, -outset));
}

// Like the grid tracker's version for a column line, with boundary 0 as the line: x comes from the
// grid and y from the pointer.
pf::Point VXTableLeadingSpaceTracker::trackingPointWithViewPoint(pf::Point point) const
{
    const pf::Point line = accessor_->transPointToView(
        pf::makePoint(origin_.x + grid_->pointFromGridPoint(VXGridPoint{0, 0}).x, origin_.y), nullptr);
    return pf::makePoint(line.x, point.y);
}

void VXTableLeadingSpaceTracker::startTrackingWithViewPoint(pf::Point point)
{
    if (extraDrawingHandler_)
        extraDrawingHandler_->setExtraDrawingHandler(this);
    // The outer edge from which the leading space is measured: the left side of the grid, or the
    // right side for right-to-left. It is fixed once per drag, as origin_ may move with each
    // resize of a right-to-left table.
    edgePosition_ = origin_.x + (grid_->isRTL() ? grid_->pixelSize().width : 0);
    const pf::Point leadingLine = pf::makePoint(origin_.x + grid_->pointFromGridPoint(VXGridPoint{0, 0}).x, origin_.y);
    deltaInView_ = sub(accessor_->transPointToView(leadingLine, nullptr), point);
    refreshContainerRect(gridRectInContainer(), 10);
    if (owner_)
        owner_->startedTrackingAtPointInViewForTracker(trackingPointWithViewPoint(point), view(), this);
}

void VXTableLeadingSpaceTracker::trackToViewPoint(pf::Point point)
{
    const pf::Point p = accessor_->transPointFromView(add(point, deltaInView_), nullptr);
    const pf::Rect before = gridRectInContainer();
    double value = grid_->isRTL() ? edgePosition_ - p.x : p.x - edgePosition_;
    // The grid's pixel width includes the leading space, so that is taken off to get the width of
    // the columns alone. With a maximum of 500, a pixel width of 320 and a leading space of 20,
    // the columns take 300 and the centring space is 100. A drag to 97 then snaps to 100, while 96
    // does not, as the distance must be less than 4.
    const double centre = (maxTableWidth_ - (grid_->pixelSize().width - grid_->leadingSpace())) * 0.5;
    if (std::fabs(centre - value) < CentringSnap)
        value = centre;
    // Index 0 stands for the leading space, which value() reads back; the grid tracker never
    // passes 0, since its index starts at 1.
    grid_->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(0, false, value, VXTableGridResizeOne,
                                                                        maxTableWidth_);
    // The pixel width changes with the leading space, so the origin moves to keep the right side
    // where the space is measured from.
    if (grid_->isRTL())
        origin_.x = pf::maxX(before) - grid_->pixelSize().width;
    if (owner_)
        owner_->movedTrackingToPointInViewTracker(trackingPointWithViewPoint(point), view(), this);
    refreshContainerRect(pf::rectUnion(pf::insetRect(before, -10, -10), pf::insetRect(gridRectInContainer(), -10, -10)),
                         0);
}

void VXTableLeadingSpaceTracker::stopTracking()
{
    if (owner_)
        owner_->finishedTrackingForTracker(this);
    if (extraDrawingHandler_)
        extraDrawingHandler_->removeExtraDrwingHandler(this);
    if (VXEditorView* v = view())
        v->setNeedsDisplayInRect(kWholeView);
}

void VXTableLeadingSpaceTracker::extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool)
{
    drawPreviewThroughAccessor(accessor_.get(), grid_.get(), origin_, context);
}

// ---- edge tracker ----

VXTableEdgeTracker::VXTableEdgeTracker(pf::Ref<VXDocumentTextRange> tableRange,
                                       pf::Ref<VXTextFrameAccessorProvider> provider, VXTableHitTestResult hit,
                                       uint64_t tableOffset, VXTrackerOwner* owner, int32_t resizeMode,
                                       Completion completion)
    : owner_(owner), tableRange_(std::move(tableRange)), tableOffset_(tableOffset), hit_(hit),
      completionBlock_(std::move(completion)), resizeMode_(resizeMode),
      masterTextFrameAccessorProvider_(std::move(provider))
{
    // The view is looked up at creation so that view() works before the drag starts. It stays null
    // without a provider or a text frame at the table's offset.
    if (masterTextFrameAccessorProvider_) {
        if (pf::Ref<VXTextFrameAccessorImp> accessor =
                masterTextFrameAccessorProvider_->textFrameAccessorAtOffset(tableOffset_))
            view_ = accessor->view();
    }
}

pf::Ref<VXTableGrid> VXTableEdgeTracker::combinedTableGridFromContainerTableRangeGridOriginTotalBleed(
    const VXStrikeContainer* container, pf::Range tableRange, pf::Point* gridOrigin, double* totalBleed)
{
    auto grid = VXTableGrid::create();
    // Only the part of the table laid out in this container counts; without a container the range
    // is empty and so is the resulting grid.
    const pf::Range shown = container ? pf::intersectionRange(tableRange, container->logicalRange()) : pf::Range{};
    VXNewTableRowGroupRendering* last = nullptr;
    uint64_t lastOffset = 0;
    bool first = true;
    for (uint64_t o = shown.location; o < pf::maxRange(shown); ++o) {
        // Every offset in the range is tried, and those without a row group or a grid are passed
        // over.
        VXNewTableRowGroupRendering* group = VXTableRowGroupRenderingAtOffset(container, o);
        if (!group || !group->grid())
            continue;
        if (first)
            grid->setGrid(group->grid());
        else
            grid->addGrid(group->grid());
        first = false;
        last = group;
        lastOffset = o;
    }
    if (totalBleed)
        *totalBleed = last ? last->leadingBleed() + last->trailingBleed() : 0;
    if (gridOrigin) {
        // Groups are stacked downwards, so the last one found holds the bottom-left corner of the
        // whole stack.
        if (last) {
            *gridOrigin = add(container->getGlyphOriginAtOffset(lastOffset), last->gridOrigin());
        } else {
            // With no row group here, the origin falls back to the glyph just before the table, or
            // to the one at offset 0 when the table starts there.
            const uint64_t before = tableRange.location > 0 ? tableRange.location - 1 : 0;
            *gridOrigin = container ? container->getGlyphOriginAtOffset(before) : pf::ZeroPoint;
        }
    }
    return grid;
}

void VXTableEdgeTracker::drawTrackingGridGridOriginInContext(const VXTableGrid* grid, pf::Point origin,
                                                             pf::GraphicsContext* context)
{
    context->saveGState();
    // Moves the context to the origin instead of mapping each point, so the points pass through
    // unchanged and the caller's context must already be in the grid's coordinates.
    context->translate(origin.x, origin.y);
    VXStrokeTableTrackingPreview(context);
    strokeGridLines(grid, context, [](pf::Point p) { return p; });
    context->restoreGState();
}

int64_t VXTableEdgeTracker::index() const
{
    return horizontal_ ? trackedRowOrColumnIndex_ + static_cast<int64_t>(gridSizeBeforeTableInContainer_)
                       : trackedRowOrColumnIndex_;
}

void VXTableEdgeTracker::startTrackingWithViewPoint(pf::Point point)
{
    // Both early returns leave trackerIMP_ null, so later track and stop calls do nothing and the
    // completion is not called.
    if (!masterTextFrameAccessorProvider_ || !tableRange_)
        return;
    pf::Ref<VXTextFrameAccessorImp> accessor = masterTextFrameAccessorProvider_->textFrameAccessorAtOffset(tableOffset_);
    if (!accessor) {
        VXLog_imp(1, "%s no text frame at offset %llu", "-[VXTableEdgeTracker startTrackingWithViewPoint:]",
                  static_cast<unsigned long long>(tableOffset_));
        return;
    }
    const pf::Range table = tableRange_->fineRange();
    // Where this frame's share of the table begins. For a table starting at 100 and a frame
    // starting at 140 it is 140, and offsets 100 to 139 belong to earlier frames.
    const uint64_t first = std::max(table.location, accessor->logicalRange().location);
    pf::Point origin{};
    double bleed = 0;
    pf::Ref<VXTableGrid> grid =
        combinedTableGridFromContainerTableRangeGridOriginTotalBleed(accessor->strikeContainer(), table, &origin, &bleed);
    const bool trailing = !hit_.leadingEdge;
    if (hit_.part == VXTableHitColumnEdge) {
        horizontal_ = false;
        // The hit rectangle is in cells, so adding its width covers merged cells: a cell at column
        // 1 spanning 2 columns has its leading line at 1 and its trailing line at 3.
        trackedRowOrColumnIndex_ = hit_.gridRect.origin.x + (trailing ? hit_.gridRect.size.width : 0);
    } else {
        horizontal_ = true;
        gridSizeBeforeTableInContainer_ = 0;
        // Rows above this frame are counted through the accessor of each offset's own frame, as
        // this frame's container does not hold them. They go into index() only, not into the inner
        // tracker's line.
        for (uint64_t o = table.location; o < first; ++o) {
            pf::Ref<VXTextFrameAccessorImp> holder = masterTextFrameAccessorProvider_->textFrameAccessorAtOffset(o);
            if (VXNewTableRowGroupRendering* group = holder ? VXTableRowGroupRenderingAtOffset(holder->strikeContainer(), o) : nullptr)
                gridSizeBeforeTableInContainer_ += group->grid()->gridSize().height;
        }
        int64_t rowsBefore = 0;
        for (uint64_t o = first; o < tableOffset_; ++o) {
            if (VXNewTableRowGroupRendering* group = VXTableRowGroupRenderingAtOffset(accessor->strikeContainer(), o))
                rowsBefore += static_cast<int64_t>(group->grid()->gridSize().height);
        }
        trackedRowOrColumnIndex_ = hit_.gridRect.origin.y + rowsBefore + (trailing ? hit_.gridRect.size.height : 0);
    }
    // The bleed lies outside the table's own width, so both sides are taken off: a frame of 500
    // with a total bleed of 10 leaves 490.
    maxTableWidth_ = accessor->textFrameSize().width - bleed;
    const double maxTableWidth = maxTableWidth_;
    if (trackedRowOrColumnIndex_ == 0)
        trackerIMP_ = VXTableLeadingSpaceTracker::initWithTextFrameAccessorOwnerGridGridOriginInContainerMaxTableWidth(
            accessor, owner_, grid, origin, maxTableWidth);
    else
        trackerIMP_ = VXTableGridTracker::
            initWithTextFrameAccessorOwnerGridGridOriginInContainerHorizontalResizeModeRowOrColumnIndexMaxTableWidth(
                accessor, owner_, grid, origin, horizontal_, resizeMode_, trackedRowOrColumnIndex_, maxTableWidth);
    trackerIMP_->startTrackingWithViewPoint(point);
}

void VXTableEdgeTracker::trackToViewPoint(pf::Point point)
{
    if (trackerIMP_)
        trackerIMP_->trackToViewPoint(point);
}

void VXTableEdgeTracker::stopTracking()
{
    if (trackerIMP_)
        trackerIMP_->stopTracking();
    // The completion runs while the inner tracker still exists, because value() reads the final
    // size from it. Dropping the tracker afterwards makes value() return 0 and keeps a second stop
    // from calling the completion again.
    if (completionBlock_ && trackerIMP_)
        completionBlock_(this);
    trackerIMP_ = nullptr;
}
