#include "window/styles/VXSoftEditTableView.h"

#include "pf/ui/Application.h"
#include "pf/ui/Events.h"

#include <algorithm>

VXSoftEditTableView::VXSoftEditTableView(const pf::Rect& frame) : VXTableView(frame) {}

VXSoftEditTableView::~VXSoftEditTableView() = default;

void VXSoftEditTableView::mouseDown(const pf::ui::MouseEvent& event)
{
    timerValid_ = false;
    pendingRow_ = -1;
    if (isEditing())
        endEditing(true);
    // A click on the row that was selected before it (and not the click that
    // brought the focus here) asks for an edit; the base selects as usual.
    if (event.clickCount == 1 && !ignoreNextClick_) {
        const int64_t row = localPointToRowIndex(event.location);
        if (row >= 0 && row == selectedRow())
            pendingRow_ = row;
    }
    VXTableView::mouseDown(event);
    // A drag made from this press has cancelled the edit by now.
    if (pendingRow_ >= 0) {
        timerValid_ = true;
        timer_ = pf::ui::Timer::scheduled(softEditDelay, false, [this] { handleSoftEditTimer(); });
    }
    ignoreNextClick_ = false;
}

int64_t VXSoftEditTableView::dropGapAtPoint(pf::Point location) const
{
    const int64_t gap = int64_t(location.y / double(rowHeight()) + 0.5);
    return std::clamp<int64_t>(gap, 0, int64_t(numberOfRows()));
}

pf::ui::DragOperation VXSoftEditTableView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    cancelPendingSoftEdit();
    if (!delegate_)
        return pf::ui::DragOperation::None;
    return delegate_->softEditTableViewValidateDrop(*this, pasteboard, dropGapAtPoint(location), localPointToRowIndex(location));
}

bool VXSoftEditTableView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    return delegate_ && delegate_->softEditTableViewAcceptDrop(*this, pasteboard, dropGapAtPoint(location), localPointToRowIndex(location));
}

void VXSoftEditTableView::handleSoftEditTimer()
{
    const int64_t row = pendingRow_;
    const bool valid = timerValid_;
    timerValid_ = false;
    pendingRow_ = -1;
    if (!valid || row < 0 || row != selectedRow())
        return;
    if (delegate_ && !delegate_->softEditTableViewCanEditRow(*this, row))
        return;
    editRow(row);
}

void VXSoftEditTableView::editRow(int64_t row)
{
    if (isEditing())
        endEditing(true);
    if (row < 0 || uint64_t(row) >= numberOfRows() || !dataSource())
        return;
    auto field = std::make_unique<pf::ui::TextField>(itemRectForRowIndex(row), dataSource()->stringForRowTableView(row, *this));
    editor_ = static_cast<pf::ui::TextField*>(addSubview(std::move(field)));
    editedRow_ = row;
    editor_->action = [this] {
        // The field is answering its own key: it goes once that is done.
        pf::ui::Application::shared()->performLater([this] { endEditing(true); });
    };
    editor_->makeFirstResponder();
    editor_->selectText();
}

void VXSoftEditTableView::endEditing(bool commit)
{
    if (!editor_)
        return;
    const QString name = editor_->stringValue();
    const int64_t row = editedRow_;
    std::unique_ptr<pf::ui::View> field = editor_->removeFromSuperview();
    editor_ = nullptr;
    editedRow_ = -1;
    // The focus comes back to the list without counting as a focusing click.
    makeFirstResponder();
    ignoreNextClick_ = false;
    if (commit && delegate_)
        delegate_->softEditTableViewCommitNameForRow(*this, row, name);
    reloadData();
    // The field may be the one that answered the Return key that ended it.
    pf::ui::Application::shared()->performLater([held = std::shared_ptr<pf::ui::View>(std::move(field))] {});
}

void VXSoftEditTableView::keyDown(const pf::ui::KeyEvent& event)
{
    // The keys of a name being typed are the field's, Return included,
    // also once the field has gone on the Return that commits it.
    if (isEditing() || !isFirstResponder())
        return VXTableView::keyDown(event);
    const int64_t row = selectedRow();
    const auto rows = int64_t(numberOfRows());
    switch (event.key) {
    case pf::ui::Key::Up:
        if (row > 0)
            setSelectedRowNotify(row - 1, true);
        return;
    case pf::ui::Key::Down:
        if (row + 1 < rows)
            setSelectedRowNotify(row < 0 ? 0 : row + 1, true);
        return;
    case pf::ui::Key::Return:
    case pf::ui::Key::Enter:
        cancelPendingSoftEdit();
        if (row >= 0 && row < rows && dataSource())
            dataSource()->tableViewDoubleClickInRowIndexEvent(*this, row, pf::ui::MouseEvent{});
        return;
    default:
        VXTableView::keyDown(event);
    }
}

