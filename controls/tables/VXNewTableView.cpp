/*
 * Lays out, selects and scrolls rows that a data source supplies. Row heights are fetched first
 * and summed into row tops; these and the visible rectangle give a range of rows, which becomes a
 * list of layout entries that is installed at once or by animation. rowCount() is the number of
 * heights last stored, so heights have to be fetched before rows are laid out or selected. Clicks
 * and keys are offered to the data source before the table acts on them, and selection changes
 * pass through setSelectionNotify(). While inTransition_ is set, reloads wait for the animation to
 * end.
 */
#include "controls/tables/VXNewTableView.h"

#include "controls/tables/VXNewTableViewDragIndicatorView.h"
#include "controls/tables/VXViewFrameAnimation.h"

#include "foundation/logging/VXLog.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"


#include <algorithm>
#include <unordered_set>

QString VXNewTableViewLayoutData::description() const
{
    return QString("<VXNewTableViewLayoutData row %1 frame %2>").arg(rowIndex).arg(pf::stringFromRect(frame));
}

VXNewTableView::VXNewTableView(const pf::Rect& frame) : View(frame) {}

// Defined here because destroying animation_ needs the complete VXViewFrameAnimation type, which
// the header only declares.
VXNewTableView::~VXNewTableView()
{
    cancelDelayedMessages();
    // The scroll view can outlive the table, and its callback holds this.
    if (observedScrollView_)
        observedScrollView_->boundsDidChange = nullptr;
}

// Content.

void VXNewTableView::reloadData()
{
    // A reload now would replace views that the animation is still moving, so the flag has the
    // animation's end run it.
    if (inTransition_) {
        triggerReload_ = true;
        return;
    }
    // Heights come first, as the visible range and rowCount() depend on them. The last call passes
    // the selection through the filter again and drops rows past the new end, without notifying
    // the data source.
    sizeToFit();
    reloadLayout();
    setSelectionNotify(selection_, false);
}

// Makes new views for the rows in range, using the heights already stored; installing the layout
// retires the old views.
void VXNewTableView::reloadLayout()
{
    setVisibleLayoutData(fetchLayoutDataForRowRange(visibleRowRange(), {}, true), 0, false, {});
}

// Unlike reloadLayout(), keeps the views of rows that stay in range and makes views only for rows
// that come into it. Stored heights are used as they are.
void VXNewTableView::refreshLayout()
{
    setVisibleLayoutData(fetchLayoutDataForRowRange(visibleRowRange(), {}, false), 0, false, {});
    if (dataSource_)
        dataSource_->tableViewDidScroll(*this);
}

void VXNewTableView::reloadRows(const VXIndexSet& rows, std::function<void()> completion)
{
    if (inTransition_) {
        triggerReload_ = true;
        return;
    }
    // The scroll view's callback does nothing during a transition, so the width is kept here and
    // compared when the animation ends.
    const double width = fittingWidth();
    // Stores the new heights before the range is worked out from them; the table's own frame is
    // still the old one and is animated to this total.
    const double total = fetchRowHeights();
    pf::Range range = visibleRowRange();
    if (!visibleLayoutData_.empty()) {
        const uint64_t first = visibleLayoutData_.front().rowIndex;
        const uint64_t last = visibleLayoutData_.back().rowIndex;
        // Rows shown until now stay in the range even if they end up out of sight, so that they
        // can be animated there. Example: old rows 10 to 19 and new visible rows 5 to 14 give 5 to
        // 19; if 15 rows remain, the length is cut to 10, rows 5 to 14.
        range = pf::unionRange(range, pf::makeRange(first, last - first + 1));
        if (rowCount() == 0)
            range = pf::makeRange(0, 0);
        else if (pf::maxRange(range) > rowCount())
            range.length = rowCount() - range.location;
    }
    setVisibleLayoutData(fetchLayoutDataForRowRange(range, rows, false), total, true,
                         [this, width, completion = std::move(completion)] {
                             if (fittingWidth() != width) {
                                 sizeToFit();
                                 refreshLayout();
                             }
                             if (completion)
                                 completion();
                         });
}

// The binary search relies on visibleLayoutData_ being in ascending row order, which
// fetchLayoutDataForRowRange() gives it. A row without a view gives null.
VXNewTableViewCellView* VXNewTableView::cellForRowIndex(uint64_t row) const
{
    auto found = std::lower_bound(visibleLayoutData_.begin(), visibleLayoutData_.end(), row,
                                  [](const VXNewTableViewLayoutData& d, uint64_t r) { return d.rowIndex < r; });
    return found != visibleLayoutData_.end() && found->rowIndex == row ? found->view : nullptr;
}

// Returns the row's present view, or makes one and sets fresh. dataSource_ must not be null;
// fetchLayoutDataForRowRange() checks that. A forced row briefly has two views, until the new
// layout is installed and the old one retired.
VXNewTableViewCellView* VXNewTableView::fetchRowViewForRowIndex(uint64_t row, bool forceReload, bool& fresh)
{
    VXNewTableViewCellView* view = forceReload ? nullptr : cellForRowIndex(row);
    fresh = view == nullptr;
    if (fresh) {
        std::unique_ptr<VXNewTableViewCellView> made = dataSource_->cellViewForRowIndexTableView(row, *this);
        if (!made)
            made = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 100, 100));
        // These settings reach a view only when it is made, so a changed separator, margin or
        // indent shows on existing rows only after they are reloaded.
        made->setSeparatorWidth(separatorWidth_);
        made->setSeparatorColor(separatorColor_);
        made->setIndent(leadingCellMargin_ + indentLevelWidth_ * double(dataSource_->indentLevelForRowTableView(row, *this)));
        made->setSelected(selection_.count(row) != 0);
        made->setIsRTL(rtl_);
        // Hidden until the layout is installed, since the view has no row frame yet.
        made->setHidden(true);
        // Rows are part of the table's picture: one picture for all of them.
        made->setDrawsIntoSuperview(true);
        // The table's subviews own the view from here on; layout entries hold plain pointers to
        // it.
        view = static_cast<VXNewTableViewCellView*>(addSubview(std::move(made)));
    }
    if (alternateCellBackgroundColor_)
        view->setIsAlternateRow(row % 2 == 1);
    return view;
}

std::vector<VXNewTableViewLayoutData> VXNewTableView::fetchLayoutDataForRowRange(pf::Range range,
                                                                                 const VXIndexSet& forced,
                                                                                 bool forceReload)
{
    std::vector<VXNewTableViewLayoutData> layout;
    if (!dataSource_ || range.length == 0)
        return layout;
    layout.reserve(range.length);
    for (uint64_t row = range.location; row < pf::maxRange(range) && row < rowCount(); ++row) {
        bool fresh = false;
        VXNewTableViewCellView* view = fetchRowViewForRowIndex(row, forceReload || forced.count(row), fresh);
        layout.push_back({row, rowRectForRowIndex(row), view});
    }
    return layout;
}

// Takes a view out of the table at once but destroys it later. Callers must drop or replace the
// layout entries that point to it, or cellForRowIndex() would return a dead view.
void VXNewTableView::retireSubview(pf::ui::View* view)
{
    if (view == nullptr)
        return;
    // The row may be the one whose press is being handled now (a double
    // click that reloads): it goes away once the event is over.
    retired_.push_back(view->removeFromSuperview());
    pf::ui::Application* application = pf::ui::Application::shared();
    if (!application) {
        retired_.clear();  // no event loop, so no event under way
        return;
    }
    // One pending call empties the whole list, so views retired in the meantime need no call of
    // their own.
    if (retiring_)
        return;
    retiring_ = true;
    // The call may run after the table is gone; the weak pointer tells it so before it touches
    // this.
    std::weak_ptr<bool> alive = alive_;
    application->performLater([this, alive] {
        if (alive.expired())
            return;
        retiring_ = false;
        retired_.clear();
    });
}

void VXNewTableView::setVisibleLayoutData(std::vector<VXNewTableViewLayoutData> layout, double newTotalHeight,
                                          bool animate, std::function<void()> completion)
{
    if (animate) {
        installLayoutAnimated(std::move(layout), newTotalHeight, std::move(completion));
        return;
    }
    // A height of 0 means that the table keeps its present size.
    if (newTotalHeight > 0)
        setFrameSizeKeepingOrigin(pf::makeSize(fittingWidth(), newTotalHeight));
    std::unordered_set<VXNewTableViewCellView*> kept;
    for (const VXNewTableViewLayoutData& entry : layout) {
        entry.view->setFrame(entry.frame);
        entry.view->setHidden(false);
        kept.insert(entry.view);
    }
    // Compares views, not rows: a reloaded row is in both layouts, but its old view has to go.
    for (const VXNewTableViewLayoutData& old : visibleLayoutData_)
        if (!kept.count(old.view))
            retireSubview(old.view);
    visibleLayoutData_ = std::move(layout);
    if (completion)
        completion();
}

// Moves from the present layout to the new one. A view in both slides to its new frame; a new view
// of a row already shown starts at the old view's frame; a view of a newly shown row stands in its
// final place at once; a row that is gone keeps its view until the animation ends.
void VXNewTableView::installLayoutAnimated(std::vector<VXNewTableViewLayoutData> layout, double newTotalHeight,
                                           std::function<void()> completion)
{
    inTransition_ = true;
    animation_ = std::make_unique<VXViewFrameAnimation>();
    // Animated together with the rows, so that the table's height changes in step with them.
    if (newTotalHeight > 0)
        animation_->addFrame(this, pf::makeRect(frame().origin.x, frame().origin.y, fittingWidth(), newTotalHeight));
    std::unordered_set<VXNewTableViewCellView*> newViews;
    std::unordered_set<uint64_t> newRows;
    for (const VXNewTableViewLayoutData& entry : layout) {
        newViews.insert(entry.view);
        newRows.insert(entry.rowIndex);
    }
    std::vector<VXNewTableViewCellView*> transitioning;
    std::vector<VXNewTableViewCellView*> replaced;
    for (const VXNewTableViewLayoutData& entry : layout) {
        auto old = std::find_if(visibleLayoutData_.begin(), visibleLayoutData_.end(),
                                [&](const VXNewTableViewLayoutData& d) { return d.view == entry.view; });
        if (old != visibleLayoutData_.end()) {
            animation_->addFrame(entry.view, entry.frame);
            continue;
        }
        auto sameRow = std::find_if(visibleLayoutData_.begin(), visibleLayoutData_.end(),
                                    [&](const VXNewTableViewLayoutData& d) { return d.rowIndex == entry.rowIndex; });
        entry.view->setFrame(entry.frame);
        entry.view->setHidden(false);
        if (sameRow == visibleLayoutData_.end())
            continue;
        // The new view of a row grows or shrinks from where the old one stood,
        // showing a still picture of its content meanwhile.
        entry.view->setSizeTransitionMode(true);
        // Replaces the final frame set above with the starting one. The old view's frame is read
        // here, before the old view is retired below.
        entry.view->setFrame(sameRow->view->frame());
        if (!newViews.count(sameRow->view))
            replaced.push_back(sameRow->view);
        animation_->addFrame(entry.view, entry.frame);
        transitioning.push_back(entry.view);
    }
    for (VXNewTableViewCellView* view : replaced)
        retireSubview(view);
    std::vector<VXNewTableViewCellView*> vanished;
    // Leaves out rows that merely got a new view, as their old views were retired above.
    for (const VXNewTableViewLayoutData& old : visibleLayoutData_)
        if (!newRows.count(old.rowIndex) && !newViews.count(old.view))
            vanished.push_back(old.view);
    // Set before the animation starts, so cellForRowIndex() and selection changes already reach
    // the new views while they move.
    visibleLayoutData_ = std::move(layout);
    animation_->start(disclosureAnimationDuration, [this, transitioning, vanished, completion = std::move(completion)] {
        // Cleared before anything else, or the reloadData() below would only set triggerReload_
        // again.
        inTransition_ = false;
        for (VXNewTableViewCellView* view : transitioning)
            view->setSizeTransitionMode(false);
        for (VXNewTableViewCellView* view : vanished)
            retireSubview(view);
        // The animated path doesn't go through setFrameSizeKeepingOrigin(), so the scroll view is
        // told of the new size here.
        if (enclosingScrollView())
            enclosingScrollView()->documentSizeDidChange();
        // Runs the reloads asked for during the animation, however many, as one, and before
        // completion, which then finds the table up to date.
        if (triggerReload_) {
            triggerReload_ = false;
            reloadData();
        }
        if (completion)
            completion();
    });
}

// Selection.

void VXNewTableView::setSelectionNotify(const VXIndexSet& rows, bool notify)
{
    VXIndexSet proposed;
    for (uint64_t row : rows) {
        // The set is in ascending order, so every later row is out of range too.
        if (row >= rowCount())
            break;
        proposed.insert(row);
    }
    if (dataSource_)
        proposed = dataSource_->filterNewSelectionForTableView(proposed, *this);
    // Applied after the filter, so that whatever the data source returns, single selection ends
    // with one row at most, the lowest.
    if (!allowMultipleSelection_ && proposed.size() > 1)
        proposed = {*proposed.begin()};
    // An unchanged selection neither redraws nor notifies, even when notify is true.
    if (proposed == selection_)
        return;
    // rows may be selection_ itself, as in reloadData(), so it must not be read after this move.
    VXIndexSet old = std::move(selection_);
    selection_ = std::move(proposed);
    // The rows are updated before the data source hears of the change, so it finds views and
    // selection in agreement.
    refreshVisibleSelection();
    if (notify && dataSource_)
        dataSource_->tableViewSelectionChangedFromTo(*this, old, selection_);
}

void VXNewTableView::refreshVisibleSelection()
{
    for (const VXNewTableViewLayoutData& entry : visibleLayoutData_)
        entry.view->setSelected(selection_.count(entry.rowIndex) != 0);
}

namespace {

VXIndexSet indexSetWithRange(pf::Range range)
{
    VXIndexSet rows;
    // Rows come in ascending order, so inserting with the end as hint avoids a search for each
    // one.
    for (uint64_t row = range.location; row < pf::maxRange(range); ++row)
        rows.insert(rows.end(), row);
    return rows;
}

} // namespace

void VXNewTableView::setSelectionRange(pf::Range range) { setSelectionNotify(indexSetWithRange(range), true); }

void VXNewTableView::addSelectionRange(pf::Range range)
{
    VXIndexSet rows = selection_;
    for (uint64_t row = range.location; row < pf::maxRange(range) && row < rowCount(); ++row)
        rows.insert(row);
    setSelectionNotify(rows, true);
}

void VXNewTableView::removeSelectionRange(pf::Range range)
{
    VXIndexSet rows = selection_;
    // The range is half open. Example: with {1, 3, 4, 7} selected, location 3 and length 2 remove
    // 3 and 4, and 7 stays.
    rows.erase(rows.lower_bound(range.location), rows.lower_bound(pf::maxRange(range)));
    setSelectionNotify(rows, true);
}

void VXNewTableView::setLastSelectionStartEnd(int64_t start, int64_t end)
{
    lastSelectionStart_ = start;
    lastSelectionEnd_ = end;
}

// The range between anchor and moving end, whichever is lower: start 5 and end 3 give location 3,
// length 3. Both must be 0 or more, since -1 stands for no range and would turn into a huge row
// number; callers check first.
pf::Range VXNewTableView::lastSelectionRange() const
{
    const uint64_t a = uint64_t(std::min(lastSelectionStart_, lastSelectionEnd_));
    const uint64_t b = uint64_t(std::max(lastSelectionStart_, lastSelectionEnd_));
    return pf::makeRange(a, b - a + 1);
}

void VXNewTableView::setAllowMultipleSelection(bool allow)
{
    allowMultipleSelection_ = allow;
    // Turning multiple selection off keeps the lowest selected row and notifies the data source.
    if (!allow && selection_.size() > 1)
        setSelectionNotify({*selection_.begin()}, true);
}

void VXNewTableView::setIsRTL(bool rtl)
{
    if (rtl_ == rtl)
        return;
    rtl_ = rtl;
    // A cell view gets its direction when it is made, so the rows need new views.
    reloadData();
}

// Geometry.

void VXNewTableView::setRowHeights(const std::vector<double>& heights)
{
    rowHeights_ = heights;
    // Running sums: heights 20, 30 and 10 give tops 0, 20, 50 and 60. There is always one more top
    // than there are rows, so an empty table has the single top 0.
    rowTops_.assign(1, 0);
    rowTops_.reserve(heights.size() + 1);
    for (double h : heights)
        rowTops_.push_back(rowTops_.back() + h);
}

// Asks the data source for every row's height at the present width, adds the separator (a negative
// width counts as 0), stores the result and returns the total. This is also where rowCount()
// follows the data source. Without a data source the table becomes empty.
double VXNewTableView::fetchRowHeights()
{
    std::vector<double> heights;
    const uint64_t count = dataSource_ ? dataSource_->rowCountInTableView(*this) : 0;
    const double width = fittingWidth();
    heights.reserve(count);
    for (uint64_t row = 0; row < count; ++row)
        heights.push_back(dataSource_->rowHeightForRowIndexFittingWidthTableView(row, width, *this) +
                          std::max(separatorWidth_, 0.0));
    setRowHeights(heights);
    return rowTops_.back();
}

// Only the nearest scroll view counts, and only if this table is its document: a table deeper
// inside the document gets null, even if another scroll view lies further out.
pf::ui::ScrollView* VXNewTableView::enclosingScrollView() const
{
    for (pf::ui::View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(v))
            return scroll->documentView() == this ? scroll : nullptr;
    return nullptr;
}

// The width rows are laid out for, which can differ from the table's own frame until sizeToFit()
// runs. It is 0 while the table is in no view.
double VXNewTableView::fittingWidth() const
{
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        return scroll->contentSize().width;
    return superview() ? superview()->bounds().size.width : 0;
}

void VXNewTableView::setFrameSizeKeepingOrigin(pf::Size size)
{
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, size.width, size.height));
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        scroll->documentSizeDidChange();
}

void VXNewTableView::sizeToFit()
{
    const double total = fetchRowHeights();
    setFrameSizeKeepingOrigin(pf::makeSize(fittingWidth(), total));
}

// Finds the row whose span holds y. With tops 0, 20, 50 and 60, y 20 gives row 1, as a border
// belongs to the row below it. Positions above the table give row 0 and those past the end the
// last row. An empty table also gives 0, so callers check rowCount() first.
uint64_t VXNewTableView::rowIndexForPosition(double y) const
{
    const uint64_t count = rowCount();
    if (count == 0 || y < rowTops_[1])
        return 0;
    auto bottom = std::upper_bound(rowTops_.begin() + 1, rowTops_.end(), y);
    if (bottom == rowTops_.end())
        return count - 1;
    return uint64_t(bottom - (rowTops_.begin() + 1));
}

// The row must be below rowCount(); at() throws std::out_of_range for others.
pf::Rect VXNewTableView::rowRectForRowIndex(uint64_t row) const
{
    return pf::makeRect(0, rowTops_.at(row), fittingWidth(), rowHeights_.at(row));
}

pf::Rect VXNewTableView::rectForRows(const VXIndexSet& rows) const
{
    if (rows.empty())
        return pf::ZeroRect;
    // Rows are stacked without gaps, so the first and last rows' rectangles together span all rows
    // between them, selected or not.
    return pf::rectUnion(rowRectForRowIndex(*rows.begin()), rowRectForRowIndex(*rows.rbegin()));
}

pf::Rect VXNewTableView::visibleRect() const
{
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        return scroll->documentVisibleRect();
    // Without a scroll view the whole table counts as visible, so all its rows get views.
    return bounds();
}

pf::Range VXNewTableView::visibleRowRange() const
{
    const uint64_t count = rowCount();
    if (count == 0)
        return pf::makeRange(0, 0);
    const pf::Rect visible = visibleRect();
    const double y = visible.origin.y, h = visible.size.height;
    // Half a visible height is added at each end. Example: y 100 and height 200 cover 0 to 400;
    // with 30 rows of height 20 that is rows 0 to 20, because position 400 is the top of row 20.
    const uint64_t first = rowIndexForPosition(y - h / 2);
    const uint64_t last = std::min(rowIndexForPosition(y + h + h / 2), count - 1);
    return pf::makeRange(first, last - first + 1);
}

// Scrolling.

void VXNewTableView::scrollToShowRowAtIndex(uint64_t row)
{
    // Only noted in the log: the scroll below still happens, towards the row's place in the stored
    // heights.
    if (inTransition_)
        VXLog_imp(1, "%s in transition", "-[VXNewTableView scrollToShowRowAtIndex:]");
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        scroll->scrollRectToVisible(rowRectForRowIndex(row));
}

void VXNewTableView::scrollToShowSelection()
{
    if (selection_.empty())
        return;
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        scroll->scrollRectToVisible(rectForRows(selection_));
}

void VXNewTableView::viewDidMoveToSuperview()
{
    // Lets go of the former scroll view first, so that it no longer calls a table that has moved
    // elsewhere.
    if (observedScrollView_)
        observedScrollView_->boundsDidChange = nullptr;
    observedScrollView_ = enclosingScrollView();
    if (!observedScrollView_)
        return;
    observedScrollView_->boundsDidChange = [this] {
        // Laying out now would set the frames that the animation is changing. reloadRows() makes
        // up for a width change once the animation ends.
        if (inTransition_)
            return;
        // A new width changes the rows' heights; a scroll only which rows show.
        if (frame().size.width != fittingWidth())
            sizeToFit();
        // Comes after sizeToFit(), because the row frames are built from the stored heights.
        refreshLayout();
    };
}

// Mouse.

void VXNewTableView::cancelDelayedMessages()
{
    delayedClick_.reset();
    springTimer_.reset();
}

void VXNewTableView::mouseDown(const pf::ui::MouseEvent& event)
{
    makeFirstResponder();
    lastRowHit_ = -1;
    // A press drops the click still waiting from the release before it, so the second press of a
    // double click stops the first from acting as a soft click.
    cancelDelayedMessages();
    lastMouseDown_.reset();
    if (!dataSource_ || rowCount() == 0)
        return;
    // A press below the last row counts as one on the last row.
    const uint64_t row = rowIndexForPosition(event.location.y);
    // Returning here leaves lastMouseDown_ empty and lastRowHit_ at -1, so the release does
    // nothing either.
    if (dataSource_->handleClickOnRowEvent(row, event))
        return;
    lastMouseDown_ = event;
    if (event.clickCount == 2) {
        dataSource_->doubleClickRowEventTableView(row, event, *this);
        return;
    }
    // The desktop's shortcut key (Control) adds single rows, as Command does
    // elsewhere; the context menu comes with the right button.
    const bool command = event.modifiers & pf::ui::ModifierCommand;
    const bool shift = event.modifiers & pf::ui::ModifierShift;
    // With single selection Shift has no effect, and the shortcut key only clears the row if it is
    // selected; other presses wait for mouseUp().
    if (!allowMultipleSelection_) {
        lastRowHit_ = -1;
        if (command && selection_.count(row))
            setSelectionNotify({}, true);
        else
            lastRowHit_ = int64_t(row);
        return;
    }
    if (command) {
        if (selection_.count(row)) {
            removeSelectionRange(pf::makeRange(row, 1));
        } else {
            addSelectionRange(pf::makeRange(row, 1));
            setLastSelectionStartEnd(int64_t(row), int64_t(row));
        }
    } else if (shift) {
        // Without an earlier range the anchor is its start if that is set, otherwise row 0.
        const bool hadRange = lastSelectionStart_ >= 0 && lastSelectionEnd_ >= 0;
        const int64_t anchor = lastSelectionStart_ >= 0 ? lastSelectionStart_ : 0;
        VXIndexSet rows = selection_;
        if (hadRange) {
            const pf::Range old = lastSelectionRange();
            // Takes the previous range out before adding the new one, so a range can shrink while
            // rows added singly outside it stay. Example: anchor 2 and range 2 to 5, then a Shift
            // click on row 3, leave 2 and 3.
            rows.erase(rows.lower_bound(old.location), rows.lower_bound(pf::maxRange(old)));
        }
        const uint64_t from = uint64_t(std::min<int64_t>(anchor, int64_t(row)));
        const uint64_t to = uint64_t(std::max<int64_t>(anchor, int64_t(row)));
        for (uint64_t r = from; r <= to; ++r)
            rows.insert(r);
        setSelectionNotify(rows, true);
        setLastSelectionStartEnd(anchor, int64_t(row));
    } else {
        // A plain press only remembers the row; mouseUp() selects it. The present selection is
        // therefore still whole while the button is down.
        lastRowHit_ = int64_t(row);
    }
}

void VXNewTableView::mouseUp(const pf::ui::MouseEvent&)
{
    if (lastRowHit_ >= 0 && lastMouseDown_) {
        const uint64_t row = uint64_t(lastRowHit_);
        // A click on a selected row may be the start of a double click, so it waits for
        // selectionClickDelay and the next press can cancel it. A row not yet selected is selected
        // at once.
        if (selection_.count(row)) {
            const pf::ui::MouseEvent down = *lastMouseDown_;
            delayedClick_ = pf::ui::Timer::scheduled(selectionClickDelay, false, [this, row, down] {
                // Moves the timer out of the field before acting, so that a
                // cancelDelayedMessages() caused by the click doesn't destroy the timer whose
                // callback is running.
                auto done = std::move(delayedClick_);
                delayedSelectionClick(row, down);
            });
        } else {
            setSelectionNotify({row}, true);
            setLastSelectionStartEnd(int64_t(row), int64_t(row));
        }
    }
    lastMouseDown_.reset();
    lastRowHit_ = -1;
}

void VXNewTableView::delayedSelectionClick(uint64_t row, const pf::ui::MouseEvent& event)
{
    // The soft click is offered only if the row is the sole selected one when the delay is over.
    // Otherwise, or if it is declined, the click reduces the selection to this row.
    if (selection_.size() == 1 && selection_.count(row) && dataSource_ &&
        dataSource_->handleSoftClickOnRowEvent(row, event))
        return;
    setSelectionNotify({row}, true);
    setLastSelectionStartEnd(int64_t(row), int64_t(row));
}

void VXNewTableView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    makeFirstResponder();
    cancelDelayedMessages();
    // The menu belongs to this block and is destroyed when popUp() returns. The selection isn't
    // changed here.
    if (std::unique_ptr<pf::ui::Menu> menu = menuForEvent(event))
        menu->popUp(*this, event.location);
}

std::unique_ptr<pf::ui::Menu> VXNewTableView::menuForEvent(const pf::ui::MouseEvent& event)
{
    if (!dataSource_ || rowCount() == 0)
        return nullptr;
    return dataSource_->menuForRowTableView(rowIndexForPosition(event.location.y), *this);
}

// Keys.

namespace {

// The command a key stands for in a list of rows; none for keys that type
// text or mean nothing here (Home and End go on to the window).
std::optional<VXCommand> tableCommandForKey(const pf::ui::KeyEvent& event)
{
    const bool shift = event.modifiers & pf::ui::ModifierShift;
    const bool command = event.modifiers & pf::ui::ModifierCommand;
    switch (event.key) {
    case pf::ui::Key::Up: return shift ? VXCommand::MoveUpAndModifySelection : VXCommand::MoveUp;
    case pf::ui::Key::Down: return shift ? VXCommand::MoveDownAndModifySelection : VXCommand::MoveDown;
    // With the shortcut key this becomes the command for which doCommand() deletes the selected
    // rows; without it, the table leaves the command to the data source.
    case pf::ui::Key::Backspace: return command ? VXCommand::DeleteToBeginningOfLine : VXCommand::DeleteBackward;
    case pf::ui::Key::Delete: return command ? VXCommand::DeleteToBeginningOfLine : VXCommand::DeleteForward;
    case pf::ui::Key::Tab: return shift ? VXCommand::InsertBacktab : VXCommand::InsertTab;
    case pf::ui::Key::Return:
    case pf::ui::Key::Enter: return VXCommand::InsertNewline;
    case pf::ui::Key::Escape: return VXCommand::CancelOperation;
    case pf::ui::Key::PageUp: return VXCommand::ScrollPageUp;
    case pf::ui::Key::PageDown: return VXCommand::ScrollPageDown;
    default: return std::nullopt;
    }
}

} // namespace

// Offers the key in turn to the data source as a raw key, as a command, as typed text, and last to
// View. A key that stands for a command is never treated as text, even if nobody takes the
// command.
void VXNewTableView::keyDown(const pf::ui::KeyEvent& event)
{
    if (dataSource_ && dataSource_->keyDownForTableView(event, *this))
        return;
    if (const std::optional<VXCommand> command = tableCommandForKey(event)) {
        if (!doCommand(*command))
            View::keyDown(event);
        return;
    }
    // Control characters and shortcut combinations are no text; Shift is allowed, so capitals
    // pass.
    const bool typesText = !event.characters.isEmpty() && event.characters.at(0).isPrint() &&
                           !(event.modifiers & (pf::ui::ModifierCommand | pf::ui::ModifierOption));
    if (typesText && dataSource_ && dataSource_->insertTextForTableView(event.characters, *this))
        return;
    View::keyDown(event);
}

void VXNewTableView::insertText(const QString& text)
{
    if (dataSource_)
        dataSource_->insertTextForTableView(text, *this);
}

bool VXNewTableView::doCommand(VXCommand command)
{
    // The data source can replace the table's own handling of a command, including the moves
    // below.
    if (dataSource_ && dataSource_->doCommandForTableView(command, *this))
        return true;
    switch (command) {
    case VXCommand::MoveUp:
    case VXCommand::MoveDown:
        moveSelectionWithUpExtend(command == VXCommand::MoveUp, false);
        // Counts as handled even when the selection is already at the edge, so the key doesn't
        // travel on to the window.
        return true;
    case VXCommand::MoveUpAndModifySelection:
    case VXCommand::MoveDownAndModifySelection:
        moveSelectionWithUpExtend(command == VXCommand::MoveUpAndModifySelection, true);
        return true;
    case VXCommand::DeleteToBeginningOfLine:
        if (dataSource_ && dataSource_->implementsDeleteSelectedRows())
            dataSource_->deleteSelectedRows(*this);
        return true;
    default:
        // Tab and everything else go on to the window.
        return false;
    }
}

void VXNewTableView::moveSelectionWithUpExtend(bool up, bool extend)
{
    const uint64_t count = rowCount();
    if (count == 0)
        return;
    auto selectOnly = [this](uint64_t row) {
        setSelectionNotify({row}, true);
        setLastSelectionStartEnd(int64_t(row), int64_t(row));
    };
    if (selection_.empty()) {
        // With nothing selected, Up starts at the last row and Down at the first.
        selectOnly(up ? count - 1 : 0);
        return;
    }
    if (!extend || !allowMultipleSelection_) {
        // A plain move leaves from the edge in its direction: with 2 and 5 selected, Up selects
        // only 1 and Down only 6. At the first or last row nothing changes.
        const uint64_t first = *selection_.begin(), last = *selection_.rbegin();
        if (up && first > 0)
            selectOnly(first - 1);
        else if (!up && last + 1 < count)
            selectOnly(last + 1);
        return;
    }
    // A selection the program set has no anchor: it starts at the first
    // selected row when moving down and at the last when moving up.
    if (lastSelectionStart_ < 0 || lastSelectionEnd_ < 0) {
        const int64_t start = int64_t(up ? *selection_.rbegin() : *selection_.begin());
        setLastSelectionStartEnd(start, start);
    }
    // The anchor stays and only the other end moves. Example: with anchor 3 and end 5, Down gives
    // rows 3 to 6 and Up gives 3 to 4, dropping row 5.
    int64_t end = lastSelectionEnd_;
    if (up && end > 0)
        --end;
    else if (!up && end < int64_t(count) - 1)
        ++end;
    else
        return;
    VXIndexSet rows = selection_;
    // Read before the new end is stored, since lastSelectionRange() works from the fields that the
    // next call changes.
    const pf::Range old = lastSelectionRange();
    rows.erase(rows.lower_bound(old.location), rows.lower_bound(pf::maxRange(old)));
    setLastSelectionStartEnd(lastSelectionStart_, end);
    const pf::Range now = lastSelectionRange();
    for (uint64_t r = now.location; r < pf::maxRange(now); ++r)
        rows.insert(r);
    setSelectionNotify(rows, true);
}

void VXNewTableView::didBecomeFirstResponder()
{
    recursivelySetNeedsDisplay(this);
    if (dataSource_)
        dataSource_->tableViewDidBecomeFirstResponder(*this);
}

void VXNewTableView::didResignFirstResponder()
{
    recursivelySetNeedsDisplay(this);
    if (dataSource_)
        dataSource_->tableViewDidResignFirstResponder(*this);
}

VXNewTableView* enclosingNewTableView(pf::ui::View* view)
{
    for (pf::ui::View* v = view; v; v = v->superview())
        if (auto* table = dynamic_cast<VXNewTableView*>(v))
            return table;
    return nullptr;
}
