/*
 * Draws a list of rows and turns mouse, keyboard and drag events into questions and proposals for
 * its data source, which supplies the titles, images and headings and decides what may happen. A
 * click or arrow key only proposes a selection; the rows drawn as selected change through
 * setSelectedRows, or when a reload drops rows that no longer exist. Names are edited in a text
 * field laid over the row, and the result is handed to the data source when the edit ends with a
 * commit. The row count is cached, so reloadData has to run after the data source's rows change.
 * Work put off to a later pass checks a shared flag before it touches the view.
 */
#include "find-ui/sets/VXFindSetListView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/images/VXControlImage.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"

#include <algorithm>
#include <cmath>

namespace {

// For a row 200 wide, an item's text starts at 22 and is 172 wide, leaving 6 free at the far end.
// A heading has no image column, so its text starts at 6.
constexpr double kImageColumn = 22;
constexpr double kTextInset = 6;
constexpr double kHeadingFontSize = 10;
constexpr double kRowFontSize = 12;
// How far the pointer goes with the button down before the rows are dragged.
constexpr double kDragThreshold = 4;

} // namespace

VXFindSetListView::VXFindSetListView(const pf::Rect& frame) : View(frame) {}

// The flag outlives the view through the copies held by queued callbacks, which read it to learn
// that the view is gone.
VXFindSetListView::~VXFindSetListView() { *alive_ = false; }

void VXFindSetListView::reloadData()
{
    // A missing data source or a negative count gives an empty list. Selected rows past the new
    // end are dropped without telling the data source; the rest keep their sorted order.
    rowCount_ = dataSource_ ? std::max(0, dataSource_->numberOfRowsInListView(*this)) : 0;
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(), [this](int row) { return row >= rowCount_; }),
                     selection_.end());
    sizeToRows();
    setNeedsDisplay();
}

void VXFindSetListView::sizeToRows()
{
    // The view never gets shorter than its minimum height, so a short list still fills its area.
    // Differences under half a unit are ignored, and sizeChanged runs only after the new frame is
    // in place.
    const double height = std::max(minimumHeight_, rowCount_ * kRowHeight);
    if (std::abs(frame().size.height - height) < 0.5)
        return;
    pf::Rect rect = frame();
    rect.size.height = height;
    setFrame(rect);
    if (sizeChanged)
        sizeChanged();
}

void VXFindSetListView::setSelectedRows(std::vector<int> rows)
{
    // The selection is kept sorted and without duplicates: drawing and dragging search it by
    // halves, and the arrow keys take its first and last entries as the lowest and highest rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows == selection_)
        return;
    selection_ = std::move(rows);
    setNeedsDisplay();
}

pf::Rect VXFindSetListView::rectOfRow(int row) const
{
    return pf::makeRect(0, row * kRowHeight, bounds().size.width, kRowHeight);
}

int VXFindSetListView::rowAtPoint(pf::Point point) const
{
    // This test has to come before the division, because the conversion to int rounds toward zero
    // and would turn a point just above the view into row 0.
    if (point.y < 0)
        return -1;
    const int row = int(point.y / kRowHeight);
    return row < rowCount_ ? row : -1;
}

void VXFindSetListView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // The whole view is painted each time, whatever part was asked for. The background comes
    // first, so an empty list or one without a data source still clears its area.
    const bool dark = pf::ui::Appearance::isDark();
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(11, dark ? 2 : 0));
    context.fillRect(bounds());
    if (!dataSource_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    for (int row = 0; row < rowCount_; ++row) {
        const pf::Rect rect = rectOfRow(row);
        const bool selected = std::binary_search(selection_.begin(), selection_.end(), row);
        if (selected) {
            VXFColorSetFillIn(&context, VXFColor_AccentColor(false));
            context.fillRect(rect);
        }
        const bool heading = dataSource_->listViewRowIsHeading(*this, row);
        pf::TextLabel::Run attributes = VXInterfaceTextAttributes(heading ? kHeadingFontSize : kRowFontSize, heading);
        const bool dimmed = dataSource_->listViewRowIsDimmed(*this, row);
        VXSetTextColor(attributes, selected ? VXFColorWhite() : VXFColor_ControlLabel(false, false, dark, dimmed));
        double textStart = kTextInset;
        if (!heading) {
            if (auto image = VXControlImage::named(dataSource_->listViewImageNameForRow(*this, row))) {
                const pf::Size s = image->size();
                // The image is centred in its column, which sits at the right edge in a
                // right-to-left interface. An image 16 wide in a row 200 wide starts at 3, or at
                // 181 when mirrored.
                const double x = rtl ? rect.size.width - kImageColumn + (kImageColumn - s.width) / 2
                                     : (kImageColumn - s.width) / 2;
                const double y = std::round(pf::midY(rect) - s.height / 2);
                context.saveGState();
                // The origin moves to the image's lower edge and the vertical axis is flipped, so
                // the image stands upright in a view whose rows run downward. The saved state
                // keeps the flip away from the text.
                context.translate(x, y + s.height);
                context.scale(1, -1);
                image->drawInRect(context, pf::makeRect(0, 0, s.width, s.height));
                context.restoreGState();
            }
            // This applies even when no image was found, so titles line up throughout the list.
            textStart = kImageColumn;
        }
        const pf::Rect textRect = rtl ? pf::makeRect(kTextInset, rect.origin.y, rect.size.width - textStart - kTextInset,
                                                     rect.size.height)
                                      : pf::makeRect(textStart, rect.origin.y, rect.size.width - textStart - kTextInset,
                                                     rect.size.height);
        // The title of the row being edited is left out, since the text field lies over it.
        if (!(isEditing() && editedRow_ == row))
            VXDrawStringInRectTruncatingIfNeeded(context, dataSource_->listViewTitleForRow(*this, row), textRect,
                                                 attributes, true);
    }
    // The drop mark is drawn last so that no row's background covers it.
    drawDropTarget(context);
}

void VXFindSetListView::drawDropTarget(pf::GraphicsContext& context)
{
    if (dropTarget_.row < 0)
        return;
    VXFColorSetFillIn(&context, VXFColor_AccentColor(false));
    if (dropTarget_.onRow) {
        // The frame's four bars lie inside the row, so neighbouring rows are not painted over.
        const pf::Rect rect = rectOfRow(dropTarget_.row);
        for (const pf::Rect& edge : {pf::makeRect(0, rect.origin.y, rect.size.width, 2),
                                     pf::makeRect(0, pf::maxY(rect) - 2, rect.size.width, 2),
                                     pf::makeRect(0, rect.origin.y, 2, rect.size.height),
                                     pf::makeRect(rect.size.width - 2, rect.origin.y, 2, rect.size.height)})
            context.fillRect(edge);
        return;
    }
    // The bar straddles the border above the target row. A target equal to the row count puts it
    // below the last row.
    context.fillRect(pf::makeRect(0, dropTarget_.row * kRowHeight - 1, bounds().size.width, 2));
}

// Leaves selection_ unchanged. The data source may accept at once, refuse, or accept later, so
// callers must look at selection_ afterwards instead of assuming that the proposal took effect.
void VXFindSetListView::proposeSelection(std::vector<int> rows)
{
    if (!dataSource_)
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    dataSource_->listViewProposeSelection(*this, rows);
}

void VXFindSetListView::mouseDown(const pf::ui::MouseEvent& event)
{
    makeFirstResponder();
    // Only a plain press on a row sets this again further down, so a click that extends or toggles
    // the selection cannot start a drag.
    pressedRow_ = -1;
    if (isEditing())
        endEditing(true);
    // The row is looked up after an open edit has been committed, because the commit may lead the
    // data source to reload the list. The result is -1 above or below the rows.
    const int row = rowAtPoint(event.location);
    if (row >= 0 && dataSource_ && dataSource_->listViewRowIsHeading(*this, row))
        return;
    // The anchor stays put while a range is extended: with anchor 5, a shift-click on 8 proposes 5
    // to 8, and a following one on 3 proposes 3 to 5. Shift wins when it is held together with a
    // toggle key.
    const bool extend = allowsMultipleSelection_ && (event.modifiers & pf::ui::ModifierShift) && anchorRow_ >= 0 && row >= 0;
    const bool toggle = allowsMultipleSelection_ && (event.modifiers & (pf::ui::ModifierControl | pf::ui::ModifierCommand));
    std::vector<int> rows;
    if (row < 0) {
        // A click below the rows keeps a single list's selection.
        if (allowsMultipleSelection_)
            proposeSelection({});
    } else if (extend) {
        for (int r = std::min(anchorRow_, row); r <= std::max(anchorRow_, row); ++r)
            rows.push_back(r);
        proposeSelection(rows);
    } else if (toggle) {
        // Works on a copy of the selection. With 2 and 4 selected, toggling 4 proposes 2 alone,
        // and toggling 3 proposes 2, 3 and 4 once sorted.
        rows = selection_;
        const auto found = std::find(rows.begin(), rows.end(), row);
        if (found != rows.end())
            rows.erase(found);
        else
            rows.push_back(row);
        anchorRow_ = row;
        proposeSelection(rows);
    } else {
        anchorRow_ = row;
        pressedRow_ = row;
        pressedAt_ = event.location;
        proposeSelection({row});
        // A double click opens the name only if the proposal has already made this row the whole
        // selection. When the data source holds the change back, no edit starts.
        if (event.clickCount == 2 && selection_ == std::vector<int>{row} && dataSource_->listViewCanEditRow(*this, row))
            editRow(row);
    }
    // Told after the proposal, and also for a click below the rows, but not for one on a heading.
    if (dataSource_)
        dataSource_->listViewClicked(*this);
}

void VXFindSetListView::mouseDragged(const pf::ui::MouseEvent& event)
{
    // The distance is measured in a straight line from the press: 3 across and 4 down is 5 and
    // starts a drag, while 2 and 3 is about 3.6 and does not.
    if (pressedRow_ < 0 || !dataSource_ || isEditing()
        || std::hypot(event.location.x - pressedAt_.x, event.location.y - pressedAt_.y) <= kDragThreshold)
        return;
    const int row = pressedRow_;
    // Cleared before the drag begins, so further movement during the same press does not start a
    // second one, even if the data source refuses these rows.
    pressedRow_ = -1;
    // The selection goes when the pressed row is in it (the press may have
    // been held back by a question), else the pressed row alone.
    const std::vector<int> rows = std::binary_search(selection_.begin(), selection_.end(), row) ? selection_
                                                                                                 : std::vector<int>{row};
    pf::ui::MemoryPasteboard pasteboard;
    if (!dataSource_->listViewWriteRowsToPasteboard(*this, rows, pasteboard))
        return;
    const pf::Rect rect = rectOfRow(row);
    beginDragging(pasteboard, nullptr, {event.location.x - rect.origin.x, event.location.y - rect.origin.y});
}

VXFindSetListView::DropTarget VXFindSetListView::dropTargetAtPoint(pf::Point point) const
{
    // Points beyond the rows count as the nearest end. Where drops on rows are accepted, the
    // middle half of a row means the row itself and the outer quarters mean the gaps: 2.5 row
    // heights down is on row 2, 2.1 is before row 2 and 2.9 before row 3. An empty list answers a
    // drop before row 0.
    const double y = std::clamp(point.y, 0.0, rowCount_ * kRowHeight);
    if (acceptsDropsOnRows_) {
        const int row = std::min(int(y / kRowHeight), rowCount_ - 1);
        const double within = y - row * kRowHeight;
        if (row >= 0 && within >= kRowHeight / 4 && within <= kRowHeight * 3 / 4)
            return {row, true};
    }
    return {std::clamp(int(std::lround(y / kRowHeight)), 0, rowCount_), false};
}

void VXFindSetListView::showDropTarget(DropTarget target)
{
    // An unchanged target needs no repaint.
    if (target.row == dropTarget_.row && target.onRow == dropTarget_.onRow)
        return;
    dropTarget_ = target;
    setNeedsDisplay();
}

pf::ui::DragOperation VXFindSetListView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    const DropTarget target = dropTargetAtPoint(location);
    const pf::ui::DragOperation operation =
        dataSource_ ? dataSource_->listViewValidateDrop(*this, pasteboard, target.row, target.onRow) : pf::ui::DragOperation::None;
    // The mark shows only where the data source would take the drop; a refusal also removes an
    // earlier mark.
    showDropTarget(operation == pf::ui::DragOperation::None ? DropTarget{} : target);
    return operation;
}

void VXFindSetListView::draggingExited() { showDropTarget({}); }

bool VXFindSetListView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    // The mark goes first, whatever the data source then answers. The target is worked out again
    // from the release point and not taken from the mark last shown.
    showDropTarget({});
    const DropTarget target = dropTargetAtPoint(location);
    return dataSource_ && dataSource_->listViewAcceptDrop(*this, pasteboard, target.row, target.onRow);
}

void VXFindSetListView::keyDown(const pf::ui::KeyEvent& event)
{
    if (!dataSource_ || event.characters.isEmpty() && event.key == pf::ui::Key::Other) {
        View::keyDown(event);
        return;
    }
    switch (event.key) {
    case pf::ui::Key::Escape:
        // Escape that the name's field passes on drops the typed name.
        if (isEditing()) {
            endEditing(false);
            return;
        }
        break;
    case pf::ui::Key::Delete:
    case pf::ui::Key::Backspace:
        // A key the data source does not consume goes on to the base class.
        if (!dataSource_->listViewDeleteKey(*this))
            View::keyDown(event);
        return;
    case pf::ui::Key::Up:
    case pf::ui::Key::Down: {
        const int step = event.key == pf::ui::Key::Up ? -1 : 1;
        // Without a selection, Down starts before the first row and Up after the last; otherwise
        // they start from the selection's lower or upper end. The loop steps over headings, so
        // Down from row 1 with a heading at 2 reaches 3. Running off either end proposes nothing.
        int row = selection_.empty() ? (step > 0 ? -1 : rowCount_) : (step > 0 ? selection_.back() : selection_.front());
        do
            row += step;
        while (row >= 0 && row < rowCount_ && dataSource_->listViewRowIsHeading(*this, row));
        if (row >= 0 && row < rowCount_) {
            anchorRow_ = row;
            proposeSelection({row});
        }
        return;
    }
    case pf::ui::Key::Return:
    case pf::ui::Key::Enter:
        // Return opens the name only for a single editable row; otherwise the key is passed on.
        if (selection_.size() == 1 && dataSource_->listViewCanEditRow(*this, selection_.front())) {
            editRow(selection_.front());
            return;
        }
        break;
    default:
        break;
    }
    View::keyDown(event);
}

void VXFindSetListView::editRow(int row)
{
    if (isEditing())
        endEditing(true);
    // Checked after the earlier edit is committed, since that may have led to a reload with fewer
    // rows.
    if (!dataSource_ || row < 0 || row >= rowCount_)
        return;
    auto field = std::make_unique<pf::ui::TextField>(rectOfRow(row), dataSource_->listViewTitleForRow(*this, row));
    // The view hierarchy owns the field; editor_ only points to it and has to be cleared when the
    // field is removed.
    editor_ = static_cast<pf::ui::TextField*>(addSubview(std::move(field)));
    editedRow_ = row;
    // The field is answering its own key or focus change: it goes once
    // that is done.
    auto finish = [this, alive = alive_] {
        pf::ui::Application::shared()->performLater([this, alive] {
            if (*alive)
                endEditing(true);
        });
    };
    editor_->action = finish;
    editor_->didEndEditing = finish;
    editor_->makeFirstResponder();
    editor_->selectText();
    setNeedsDisplay();
}

void VXFindSetListView::endEditing(bool commit)
{
    if (!editor_)
        return;
    // The name and row are read before the field and the editing state are cleared. A call with no
    // open field has already returned, so ending twice commits once.
    const QString name = editor_->stringValue();
    const int row = editedRow_;
    // The callbacks are detached before the field is removed, so that losing the focus does not
    // queue another end of editing.
    editor_->action = nullptr;
    editor_->didEndEditing = nullptr;
    std::unique_ptr<pf::ui::View> field = editor_->removeFromSuperview();
    editor_ = nullptr;
    editedRow_ = -1;
    makeFirstResponder();
    // The field may be the one whose callback is running.
    pf::ui::Application::shared()->performLater([held = std::shared_ptr<pf::ui::View>(std::move(field))] {});
    // The commit comes after the editing state is cleared, so a data source that reloads or ends
    // editing in response finds no open field. Without commit the typed name is dropped.
    if (commit && dataSource_)
        dataSource_->listViewCommitNameForRow(*this, row, name);
    setNeedsDisplay();
}
