// The new table view as a drag source of its rows and a drop target with a
// drop indicator and spring-loaded opening of collapsed items.

#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXNewTableViewDragIndicatorView.h"

#include <cmath>

namespace {

// Height of the band for a drop between rows. dragIndicatorFrame centres it on the row edge, so it
// reaches 10 points to either side.
constexpr double DragIndicatorHeight = 20;

} // namespace

bool VXNewTableView::canInitiateDrag() const { return dataSource_ && dataSource_->implementsWriteToDragPasteboard(); }

bool VXNewTableView::canAcceptDrop() const { return dataSource_ && dataSource_->implementsAcceptDrop(); }

// Rows dragged within the application are moved; those dropped elsewhere are copied.
pf::ui::DragOperation VXNewTableView::draggingSourceOperationMaskForLocal(bool local) const
{
    return local ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

void VXNewTableView::mouseDragged(const pf::ui::MouseEvent& event)
{
    // Both parts of the press are needed, the row and the location. lastRowHit_ is -1 when no row
    // is held, which is also how startDragOfRows keeps later moves of the same press from starting
    // a second drag.
    if (!canInitiateDrag() || lastRowHit_ < 0 || !lastMouseDown_)
        return;
    const pf::Point from = lastMouseDown_->location;
    if (std::hypot(event.location.x - from.x, event.location.y - from.y) < minimumDragDistance)
        return;
    startDragOfRows(*lastMouseDown_);
}

void VXNewTableView::startDragOfRows(const pf::ui::MouseEvent& down)
{
    const uint64_t hit = uint64_t(lastRowHit_);
    // The press is used up by the drag: no selection on its release.
    lastRowHit_ = -1;
    lastMouseDown_.reset();
    // A press on a selected row drags the whole selection; a press on another row drags that row
    // alone. With rows 2, 3 and 5 selected, pressing 3 takes all three, while pressing 4 takes
    // only 4. The selection itself is not changed.
    VXIndexSet rows = selection_.count(hit) ? selection_ : VXIndexSet{hit};
    // The data source has the last word on which rows go. If it leaves none, no drag begins, and
    // the press is used up all the same.
    rows = dataSource_->tableViewFilterDragIndexSet(*this, rows);
    if (rows.empty())
        return;
    pf::ui::MemoryPasteboard pasteboard;
    dataSource_->tableViewWriteToDragPasboardForRowIndexes(*this, pasteboard, rows);
    const pf::Rect frame = rectForRows(rows);
    const auto image = imageForRows(rows);
    beginDragging(pasteboard, image.get(),
                  pf::makePoint(down.location.x - frame.origin.x, down.location.y - frame.origin.y));
}

// Paints the rows into one image covering the rectangle of them all, each at its own place, so
// gaps between rows that are not adjacent are kept. The size is at least 1 by 1, even for an empty
// rectangle.
std::unique_ptr<pf::GraphicsContext> VXNewTableView::imageForRows(const VXIndexSet& rows)
{
    const pf::Rect frame = rectForRows(rows);
    auto image = pf::GraphicsContext::createImage(std::max(1, int(std::lround(frame.size.width))),
                                                  std::max(1, int(std::lround(frame.size.height))));
    if (!image || !dataSource_)
        return image;
    for (uint64_t row : rows) {
        const pf::Rect rect = rowRectForRowIndex(row);
        std::unique_ptr<pf::GraphicsContext> picture;
        if (VXNewTableViewCellView* shown = cellForRowIndex(row)) {
            picture = shown->imageForDragging();
        } else {
            // A row scrolled out of reach has no view: one is made for the picture.
            std::unique_ptr<VXNewTableViewCellView> made = dataSource_->cellViewForRowIndexTableView(row, *this);
            if (!made)
                continue;
            // A row made here starts with default state, so what its look depends on is set before
            // it is drawn. It has no table above it, so isFocused is false and a selected row gets
            // the colour of an unfocused selection.
            made->setFrame(rect);
            made->setSeparatorWidth(separatorWidth_);
            made->setIndent(leadingCellMargin_ + indentLevelWidth_ * double(dataSource_->indentLevelForRowTableView(row, *this)));
            made->setSelected(selection_.count(row) != 0);
            made->setIsRTL(rtl_);
            picture = made->imageForDragging();
        }
        if (!picture)
            continue;
        // The image grows upwards: a row lower in the table is nearer its bottom.
        const double top = rect.origin.y - frame.origin.y;
        // For rows of height 20 at y = 20 and y = 60 the frame is 60 high: the first has top 0 and
        // is drawn at 60 - 0 - 20 = 40, the second has top 40 and is drawn at 0.
        image->drawImageOf(*picture, pf::makeRect(rect.origin.x - frame.origin.x,
                                                  frame.size.height - top - rect.size.height, rect.size.width,
                                                  rect.size.height));
    }
    return image;
}

// Turns a point into a row, a place and an indent level. The place is 1 above the row, 2 on it and
// 3 below it; 0 stands for no drop elsewhere in the drag code.
VXNewTableViewDropPosition VXNewTableView::dragPositionForPoint(pf::Point point) const
{
    VXNewTableViewDropPosition position;
    if (rowCount() == 0) {
        // Nothing to measure: a drop into an empty table goes above row 0.
        position.relativePosition = 1;
        return position;
    }
    position.row = rowIndexForPosition(point.y);
    const pf::Rect rect = rowRectForRowIndex(position.row);
    // The outer sixths of a row mean between rows and the middle two thirds mean on it. For a row
    // 24 high at y = 48, points from 48 up to 52 are above, from 52 up to 68 on, and from 68
    // below.
    const double sixth = rect.size.height / 6;
    if (point.y < rect.origin.y + sixth)
        position.relativePosition = 1;
    else if (point.y >= pf::maxY(rect) - sixth)
        position.relativePosition = 3;
    else
        position.relativePosition = 2;
    // Clamped because the level is unsigned and a negative value cannot be converted to it. The
    // division cuts off the fraction: x = 40 with levels 16 wide gives level 2.
    const double x = std::max(0.0, point.x - rect.origin.x);
    position.indentLevel = indentLevelWidth_ > 0 ? uint64_t(x / indentLevelWidth_) : 0;
    return position;
}

void VXNewTableView::setDragPosition(VXNewTableViewDropPosition position)
{
    // Drag updates keep coming while the pointer rests. Returning on an equal position lets the
    // countdown to opening an item run on, whereas a different position starts it afresh from step
    // 0.
    if (position == dragPosition_)
        return;
    dragPosition_ = position;
    updateDragIndicator();
    cancelDelayedMessages();
    if (position.relativePosition == 2 && dataSource_ && dataSource_->wantsSpringLoadedOpenForItemAtRow(position.row)) {
        springLoadedOpenStep_ = 0;
        springTimer_ = pf::ui::Timer::scheduled(springLoadedOpenDelay, false, [this] { springOpenItemStep(); });
    }
}

pf::Rect VXNewTableView::dragIndicatorFrame(const VXNewTableViewDropPosition& position, uint64_t& level) const
{
    const double half = DragIndicatorHeight / 2;
    const uint64_t count = rowCount();
    // A position past the last row is shown at that row's bottom edge with level 0. In an empty
    // table the band is centred on y = 0.
    if (position.row >= count) {
        level = 0;
        if (count == 0)
            return pf::makeRect(0, -half, fittingWidth(), DragIndicatorHeight);
        const pf::Rect last = rowRectForRowIndex(count - 1);
        return pf::makeRect(last.origin.x, pf::maxY(last) - half, last.size.width, DragIndicatorHeight);
    }
    const pf::Rect rect = rowRectForRowIndex(position.row);
    if (position.relativePosition == 2) {
        // A drop on a row uses that row's own level and its full rectangle, not the level under
        // the pointer. The cast is there because the data source takes a table that is not const.
        level = dataSource_ ? dataSource_->indentLevelForRowTableView(position.row, const_cast<VXNewTableView&>(*this)) : 0;
        return rect;
    }
    level = position.indentLevel;
    const double edge = position.relativePosition == 1 ? rect.origin.y : pf::maxY(rect);
    // For a row 24 high at y = 48, the band runs from 38 to 58 for a drop above and from 62 to 82
    // for a drop below.
    return pf::makeRect(rect.origin.x, edge - half, rect.size.width, DragIndicatorHeight);
}

void VXNewTableView::updateDragIndicator()
{
    if (dragIndicator_) {
        retireSubview(dragIndicator_);
        dragIndicator_ = nullptr;
    }
    if (dragPosition_.relativePosition == 0)
        return;
    uint64_t level = 0;
    const pf::Rect frame = dragIndicatorFrame(dragPosition_, level);
    auto indicator = std::make_unique<VXNewTableViewDragIndicatorView>(frame);
    indicator->setIndent(leadingCellMargin_ + indentLevelWidth_ * double(level));
    // Past the end the indicator is always of the below kind, to match the frame at the last row's
    // bottom edge.
    indicator->setRelativePosition(dragPosition_.row >= rowCount() ? 3 : dragPosition_.relativePosition);
    // The indicator only shows; the drag stays the table's.
    indicator->setIgnoresMouseEvents(true);
    dragIndicator_ = static_cast<VXNewTableViewDragIndicatorView*>(addSubview(std::move(indicator)));
}

// Blinks the indicator, then opens the item. The calls at steps 0 to 3 set the highlight on, off,
// on and off; the first three schedule another step, and the fourth goes on to open the row.
void VXNewTableView::springOpenItemStep()
{
    if (dragIndicator_)
        dragIndicator_->setHilight(springLoadedOpenStep_ % 2 == 0);
    ++springLoadedOpenStep_;
    if (springLoadedOpenStep_ <= 3) {
        springTimer_ = pf::ui::Timer::scheduled(springLoadedStepInterval, false, [this] { springOpenItemStep(); });
        return;
    }
    // Held in a local until the function ends, so that a timer set through processDragInfo below
    // goes into springTimer_ without replacing this one.
    auto done = std::move(springTimer_);
    if (dataSource_)
        dataSource_->tableViewSpringLoadOpenAtRow(*this, dragPosition_.row);
    // Opening the item can put other rows under a pointer that has not moved, so the last known
    // drag is worked out again.
    if (lastDragInfo_)
        processDragInfo(*lastDragInfo_, lastDragLocation_);
}

pf::ui::DragOperation VXNewTableView::processDragInfo(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    if (!canAcceptDrop())
        return pf::ui::DragOperation::None;
    VXNewTableViewDropPosition position = dragPositionForPoint(location);
    // canAcceptDrop has already made sure there is a data source. It may move the position
    // elsewhere or refuse it by setting the place to 0, which removes the indicator and makes the
    // result None.
    if (position.relativePosition != 0)
        position = dataSource_->validateDropPositionWithDragPasteboard(position, pasteboard);
    setDragPosition(position);
    return dragPosition_.relativePosition != 0 ? pf::ui::DragOperation::Move : pf::ui::DragOperation::None;
}

void VXNewTableView::setLastDragInfo(const pf::ui::Pasteboard* pasteboard, pf::Point location)
{
    if (!pasteboard) {
        lastDragInfo_.reset();
        return;
    }
    // The platform's pasteboard of a drag lasts one event; spring-loading
    // looks at the drag again later.
    auto copy = std::make_unique<pf::ui::MemoryPasteboard>();
    // Each type's data is copied, which can be costly, so draggingUpdated normally changes only
    // the location and reuses the copy made on entry.
    for (const QString& type : pasteboard->types())
        copy->setDataForType(pasteboard->dataForType(type), type);
    lastDragInfo_ = std::move(copy);
    lastDragLocation_ = location;
}

pf::ui::DragOperation VXNewTableView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    setLastDragInfo(&pasteboard, location);
    return processDragInfo(pasteboard, location);
}

pf::ui::DragOperation VXNewTableView::draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    lastDragLocation_ = location;
    if (!lastDragInfo_)
        setLastDragInfo(&pasteboard, location);
    return processDragInfo(pasteboard, location);
}

void VXNewTableView::draggingExited()
{
    setLastDragInfo(nullptr, {});
    clearDragPosition();
}

bool VXNewTableView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    setLastDragInfo(nullptr, {});
    if (!canAcceptDrop())
        return false;
    // The drop goes where the indicator last was, as the data source validated it, not to the
    // release point. The position is saved before clearDragPosition, and the clearing precedes the
    // accept call, which may change the rows.
    const VXNewTableViewDropPosition position = dragPosition_;
    clearDragPosition();
    if (position.relativePosition == 0)
        return false;
    return dataSource_->acceptDropAtPositionPasteboard(position, pasteboard);
}
