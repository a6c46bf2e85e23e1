/*
 * Draws a run of table rows as one glyph and answers carets, hits, cursor zones and notes for the
 * cells in it. Three spaces are nested: the glyph's own, the grid at gridOrigin_ inside it, and
 * each cell's box inside the grid; points gain or lose these offsets on the way out or in. A
 * cell's place in cells_ is the cell index that carets, hits, drawing and the post-rendering pass
 * share. Cells, grid and sizes come in through the constructor, the notes are gathered at the
 * first request, and the repeating header is set afterwards.
 */
#include "strikes/box/VXNewTableRowGroupRendering.h"

#include "strikes/features/VXViewFeatureZone.h"

#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"

namespace {

// VXStrikeBox.cpp calls the same bit kRenderDelegateDraws; the two must keep one value, as a row
// group hands its render options on to its cells unchanged.
constexpr int32_t kRowGroupDelegateDraws = 0x2;
constexpr int32_t kRowGroupStrikeMarkup = 0x4;
// How near a column edge, on either side, a point grabs it; how far above a
// cell's bottom a point grabs the row edge.
constexpr double kColumnEdgeReach = 3;
constexpr double kRowEdgeReach = 5;

} // namespace

pf::Ref<VXNewTableRowGroupRendering> VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
    std::vector<pf::Ref<VXNewTableCellRendering>> cells, pf::Ref<VXTableGrid> grid, pf::Size size, pf::Point gridOrigin,
    double leadingBleed, double trailingBleed, uint32_t tableLineFeatureFlags)
{
    return pf::make<VXNewTableRowGroupRendering>(std::move(cells), std::move(grid), size, gridOrigin, leadingBleed,
                                                 trailingBleed, tableLineFeatureFlags);
}

// A null grid is replaced by a newly created one, which lets the other methods use grid_ without a
// check. The cells must be non-null, since the loops below dereference them unasked.
VXNewTableRowGroupRendering::VXNewTableRowGroupRendering(std::vector<pf::Ref<VXNewTableCellRendering>> cells,
                                                         pf::Ref<VXTableGrid> grid, pf::Size size,
                                                         pf::Point gridOrigin, double leadingBleed,
                                                         double trailingBleed, uint32_t tableLineFeatureFlags)
    : cells_(std::move(cells)), grid_(grid ? std::move(grid) : VXTableGrid::create()), size_(size),
      gridOrigin_(gridOrigin), leadingBleed_(leadingBleed), trailingBleed_(trailingBleed),
      tableLineFeatureFlags_(tableLineFeatureFlags)
{
    // The glyph stands on the baseline and reaches the group's height.
    metrics_.ascent = size_.height;
    metrics_.underlineThickness = 1.0;
    metrics_.xHeight = size_.height;
}

VXAffineTransform VXNewTableRowGroupRendering::contentTransform() const
{
    VXAffineTransform transform;
    transform.tx = gridOrigin_.x;
    transform.ty = gridOrigin_.y;
    return transform;
}

// Goes below zero when columns and bleeds are wider than the frame: a width of 500 with bleeds of
// 2 and 2 and columns of 450 leaves 46, columns of 510 give -14.
double VXNewTableRowGroupRendering::calculateSlack() const
{
    return size_.width - (leadingBleed_ + trailingBleed_ + grid_->totalColumnsWidth());
}

VXNewTableCellRendering* VXNewTableRowGroupRendering::cellAtGridPoint(VXGridPoint point) const
{
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells_)
        if (VXGridPointInRect(point, cell->gridRect()))
            return cell.get();
    return nullptr;
}

VXNewTableCellRendering* VXNewTableRowGroupRendering::cellAtTableTextLocation(VXTableCellLocation location) const
{
    return location.cellIndex < cells_.size() ? cells_[location.cellIndex].get() : nullptr;
}

bool VXNewTableRowGroupRendering::pointDescentAscentForTextLocationInCell(pf::Point* point, double* descent,
                                                                          double* ascent, VXTextLocation location,
                                                                          uint64_t cellIndex) const
{
    if (cellIndex >= cells_.size())
        return false;
    const VXNewTableCellRendering* cell = cells_[cellIndex].get();
    if (!cell->pointDescentAscentForTextLocation(point, descent, ascent, location))
        return false;
    // The cell answered in its own box; the box origin moves the point into the grid and the grid
    // origin moves it into the glyph. Descent and ascent are distances and need no shift.
    if (point) {
        point->x += cell->box().origin.x + gridOrigin_.x;
        point->y += cell->box().origin.y + gridOrigin_.y;
    }
    return true;
}

VXTableHitTestResult VXNewTableRowGroupRendering::hitTestTable(pf::Point point, bool constrain) const
{
    const pf::Point p{point.x - gridOrigin_.x, point.y - gridOrigin_.y};
    const pf::Size grid = grid_->pixelSize();
    // On a grid 300 wide, x is accepted from -3 up to but not including 303, so the outer column
    // edges can be grabbed from outside; y has no such margin. Constrained, no point is turned
    // away.
    const bool inside = constrain || (p.x >= -kColumnEdgeReach && p.x < grid.width + kColumnEdgeReach && p.y >= 0
                                      && p.y < grid.height);
    VXTableHitTestResult result;
    if (!inside) {
        result.cellIndex = VXTableHitNoCell;
        return result;
    }
    const VXNewTableCellRendering* cell = cellAtGridPoint(grid_->gridPointFromPoint(p));
    if (cell) {
        result.gridRect = cell->gridRect();
        for (uint64_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].get() == cell)
                result.cellIndex = i;
    }
    result.part = VXTableHitCell;
    // A constrained hit ends here as a cell hit, whatever edge is near; VXStrikeBox relies on that
    // to send a click into the cell's text.
    if (constrain)
        return result;
    const pf::Rect c = grid_->rectFromGridRect(result.gridRect);
    const double dx = p.x - c.origin.x;
    // With a cell 100 wide, dx from -3 to below 3 is its left edge and from 97 to below 103 its
    // right one. In a cell narrower than 6 both can hold, and the left one then decides.
    const bool atMinimumX = dx >= -kColumnEdgeReach && dx < kColumnEdgeReach;
    const bool atMaximumX = dx >= c.size.width - kColumnEdgeReach && dx < c.size.width + kColumnEdgeReach;
    // Column edges come before row edges, so a corner grabs the column. At the left edge
    // leadingEdge is true in a left-to-right table and false in a right-to-left one.
    if (atMinimumX || atMaximumX) {
        result.part = VXTableHitColumnEdge;
        result.leadingEdge = grid_->isRTL() ? !atMinimumX : atMinimumX;
    } else if (p.y - c.origin.y >= 0 && p.y - c.origin.y <= kRowEdgeReach) {
        result.part = VXTableHitRowEdge;
        result.leadingEdge = false;
    }
    return result;
}

void VXNewTableRowGroupRendering::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double,
                                                      VXRenderingDelegate* delegate)
{
    if (!zones)
        return;
    const pf::Point t{viewTranslation.x + gridOrigin_.x, viewTranslation.y + gridOrigin_.y};
    const bool rtl = grid_->isRTL();
    const double leadingX = grid_->pointFromGridPoint({0, 0}).x;
    const int32_t cursor = rtl ? VXCursorTableLeadingSpaceRTL : VXCursorTableLeadingSpaceLTR;
    // The zone is 5 wide and begins 2 left of the leading edge, so it reaches 3 to the right of
    // it.
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(
        cursor, {{leadingX + t.x - 2, t.y}, {5, grid_->pixelSize().height}}));
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells_)
        cell->addViewFeatureZones(zones, t, rtl, delegate);
}

pf::Array* VXNewTableRowGroupRendering::tableRowGroupNotes() const
{
    // The flag, not notes_, says whether the cells were asked, since notes_ stays null when there
    // are none. After the first call the answer is kept: notes a cell gains later do not appear.
    // The array stays owned by this rendering.
    if (!notesGathered_) {
        notesGathered_ = true;
        for (const pf::Ref<VXNewTableCellRendering>& cell : cells_) {
            const pf::Array* notes = cell->cellNotes();
            for (uint64_t i = 0; notes && i < notes->count(); ++i) {
                if (!notes_)
                    notes_ = pf::MutableArray::create();
                notes_->addObject(pf::Ref<pf::Object>(notes->objectAtIndex(i)));
            }
        }
    }
    return notes_.get();
}

uint32_t VXNewTableRowGroupRendering::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return 0;
}

void VXNewTableRowGroupRendering::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    // Each glyph gets the full width times its own scale: 400 at scale 0.5 gives 200. Nothing is
    // summed from glyph to glyph, and the tracking is not used.
    for (uint64_t i = 0; i < count; ++i)
        glyphs[i].fGlyphX.fFloat = float(size_.width * glyphs[i].fGlyphScale);
}

void VXNewTableRowGroupRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    if (!context)
        return;
    context->saveGState();
    context->translate(atPoint.x, atPoint.y);
    if ((renderOptions & kRowGroupDelegateDraws) && delegate)
        delegate->drawBackgroundForObjectContextRenderOptions(this, context, uint32_t(renderOptions));
    context->saveGState();
    context->translate(gridOrigin_.x, gridOrigin_.y);
    const pf::Rect gridRect{{0, 0}, grid_->pixelSize()};
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (delegate)
            delegate->willRenderTableCellOfIndex(i);
        cells_[i]->renderInRectContextRenderOptionsRenderingDelegate(gridRect, context, uint32_t(renderOptions),
                                                                     delegate);
        if (delegate)
            delegate->didRenderTableCell();
    }
    // Frames go in a second loop, after the contents of all cells, so that no cell's content is
    // painted over a neighbour's frame.
    if (renderOptions & kRowGroupStrikeMarkup) {
        const uint32_t viewOptions = delegate ? delegate->documentViewOptions() : 0;
        for (const pf::Ref<VXNewTableCellRendering>& cell : cells_)
            cell->drawFrameInRectContextRenderOptionsDocumentViewOptions(gridRect, context, uint32_t(renderOptions),
                                                                         viewOptions);
    }
    context->restoreGState();
    if ((renderOptions & kRowGroupDelegateDraws) && delegate)
        delegate->drawForegroundForObjectContextRenderOptions(this, context, uint32_t(renderOptions));
    // Leaving the outer state undoes the move to atPoint. The header below needs that, as it is
    // given atPoint itself plus this group's height and translates on its own.
    context->restoreGState();
    // The header rows stand right above the group, without the owner's
    // selection and marks.
    if (drawsRepeatingHeader_ && repeatingHeaderRendering_)
        repeatingHeaderRendering_->drawGlyphs(
            VXGlyphDrawing{.atPoint = {atPoint.x, atPoint.y + size_.height},
                           .context = context,
                           .renderOptions = renderOptions});
}

void VXNewTableRowGroupRendering::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double, pf::Point translation,
                                                          VXRenderingDelegate* delegate)
{
    const pf::Point inGrid{translation.x + gridOrigin_.x, translation.y + gridOrigin_.y};
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells_)
        cell->setupPDFAnchorsAndLinks(context, inGrid, delegate);
}

void VXNewTableRowGroupRendering::clearSpellingMarksRendering()
{
    for (const pf::Ref<VXNewTableCellRendering>& cell : cells_)
        cell->clearSpellingMarksRendering();
}

void VXNewTableRowGroupRendering::performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffset(
    VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset)
{
    // The cross-reference map takes the cells' targets as they come; the
    // citation and story-point maps record where in the table they stand.
    if (citationMap)
        citationMap->enterTableAtOffset(logicalOffset);
    if (storyPointMap)
        storyPointMap->enterTableAtOffset(logicalOffset);
    // Both maps are told the cell before its pass runs, so that what the pass records falls under
    // the right index. Either map may be null and is then skipped.
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (citationMap)
            citationMap->enterCellAtIndex(i);
        if (storyPointMap)
            storyPointMap->enterCellAtIndex(i);
        cells_[i]->performPostRenderingPassWithXrefMapCitationMapStoryPointMap(xrefMap, citationMap, storyPointMap);
    }
    if (citationMap)
        citationMap->exitTable();
    if (storyPointMap)
        storyPointMap->exitTable();
}
