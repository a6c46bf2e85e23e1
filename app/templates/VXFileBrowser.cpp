/*
 * Lays equal cells out in rows, draws those that touch the dirty area, and turns clicks and keys
 * into a selected index that the data source hears of. itemRectForItemIndex() and
 * hitTestItemAtPoint() are inverses of each other and have to change together; both take the
 * number of columns from the current width. The item count is the one fetched by the last
 * reloadData(), while the items themselves are asked for when needed and dropped after use.
 */
#include "app/templates/VXFileBrowser.h"

#include "app/templates/VXFileBrowserItem.h"

#include "foundation/ui/VXInterfaceServices.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

pf::ui::ScrollView* fileBrowserScrollView(const pf::ui::View* view)
{
    for (pf::ui::View* v = view->superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(v))
            return scroll;
    return nullptr;
}

// Rounds up: 10 items at 4 to a row give 13 / 4 = 3 rows, and no items give 3 / 4 = 0. perRow must
// not be 0.
uint64_t fileBrowserRowCount(uint64_t count, uint64_t perRow) { return (count + perRow - 1) / perRow; }

} // namespace

VXFileBrowser::VXFileBrowser(const pf::Rect& frame) : View(frame), isRTL_(pf::ui::Appearance::interfaceIsRTL()) {}

uint64_t VXFileBrowser::numOfItemsPerRowForWidth(double width)
{
    const double perRow = std::floor(width / kItemWidth);
    // A width of 600 holds 3 cells. A view narrower than one cell still counts one column, which
    // keeps the divisions by this number away from zero.
    return perRow < 1 ? 1 : uint64_t(perRow);
}

void VXFileBrowser::reloadData()
{
    // Drawing, hit testing and key moves go by this stored count, so a data source whose items
    // change has to have reloadData() called.
    numberOfItems_ = dataSource_ ? dataSource_->numberOfItemsInFileBrowser(*this) : 0;
    // Set directly, so the data source is not told that the selection is gone.
    selectedItem_ = -1;
    adjustSize();
    setNeedsDisplay();
}

void VXFileBrowser::adjustSize()
{
    pf::ui::ScrollView* scroll = fileBrowserScrollView(this);
    // Outside a scroll view (tests, pictures) the width stays as given.
    const pf::Size content = scroll ? scroll->contentSize() : frame().size;
    const double width = scroll ? content.width - kLeadingMargin : content.width;
    const uint64_t rows = fileBrowserRowCount(numberOfItems_, numOfItemsPerRowForWidth(width));
    // The grid fills at least the visible height, so clicks below the last row still land in it.
    // Three rows need 696 points.
    const double height = std::max(content.height, double(rows) * kItemHeight);
    const pf::Rect frame = this->frame();
    if (frame.size.width == width && frame.size.height == height)
        return;
    setFrame(pf::makeRect(frame.origin.x, frame.origin.y, width, height));
    if (scroll)
        scroll->documentSizeDidChange();
}

pf::Rect VXFileBrowser::itemRectForItemIndex(uint64_t index) const
{
    const uint64_t perRow = itemsPerRow();
    // With 5 cells to a row, index 6 is column 1 of row 1, so x is 206 and y is 232. In a
    // right-to-left view 1000 wide, x is mirrored to 1000 - 206 - 196 = 598.
    double x = double(index % perRow) * kItemWidth + kLeadingMargin;
    const double y = double(index / perRow) * kItemHeight;
    const pf::Rect b = bounds();
    if (isRTL_)
        x = b.origin.x + b.size.width - (x - b.origin.x) - kItemWidth;
    return pf::makeRect(x, y, kItemWidth, kItemHeight);
}

uint64_t VXFileBrowser::hitTestItemAtPoint(pf::Point point) const
{
    const pf::Rect b = bounds();
    // Mirrors the point instead of the cells, so the arithmetic below serves both directions. In a
    // view 1000 wide, x = 700 becomes 300, which falls in column 1.
    if (isRTL_)
        point.x = b.origin.x + b.size.width - point.x;
    const double column = std::floor((point.x - (b.origin.x + kLeadingMargin)) / kItemWidth);
    const double row = std::floor((point.y - b.origin.y) / kItemHeight);
    // Without the upper limit, a point right of the last column would count as the first item of
    // the next row. The leading margin gives a negative column.
    if (column < 0 || row < 0 || column >= double(itemsPerRow()))
        return kNotFound;
    const uint64_t index = uint64_t(column) + itemsPerRow() * uint64_t(row);
    // Catches the empty cells after the last item and the space below the rows.
    return index < numberOfItems_ ? index : kNotFound;
}

void VXFileBrowser::setSelectedItemIndex(int64_t index)
{
    // Negative values pass, so -1 clears the selection.
    if (index >= 0 && uint64_t(index) >= numberOfItems_)
        return;
    if (index == selectedItem_)
        return;
    selectedItem_ = index;
    setNeedsDisplay();
}

void VXFileBrowser::selectItemWithIndexScroll(int64_t index, bool scroll)
{
    setSelectedItemIndex(index);
    setNeedsDisplay();
    if (scroll)
        scrollToShowSelection();
    // Told even when the index was already selected or was refused above; setSelectedItemIndex()
    // by itself tells nobody.
    if (dataSource_)
        dataSource_->selectedItemChangedInFileBrowser(*this);
}

void VXFileBrowser::scrollToShowSelection()
{
    if (selectedItem_ < 0)
        return;
    if (pf::ui::ScrollView* scroll = fileBrowserScrollView(this))
        scroll->scrollRectToVisible(itemRectForItemIndex(uint64_t(selectedItem_)));
}

void VXFileBrowser::adjustSelectionRowColumn(int rowStep, int columnStep)
{
    // With nothing selected, a move in any direction picks the first item; an empty grid does
    // nothing and does not beep.
    if (selectedItem_ < 0) {
        if (numberOfItems_ > 0)
            selectItemWithIndex(0);
        return;
    }
    const int64_t perRow = int64_t(itemsPerRow());
    const int64_t count = int64_t(numberOfItems_);
    int64_t row = selectedItem_ / perRow;
    // A sideways step off a row's end goes on in the neighbouring row: with 4 to a row, right from
    // item 3 gives column 0 of row 1, item 4.
    int64_t column = selectedItem_ % perRow + columnStep;
    if (column >= perRow) {
        column = 0;
        ++row;
    } else if (column < 0) {
        column = perRow - 1;
        --row;
    }
    row += rowStep;
    // With 10 items at 4 to a row, down from item 7 aims at 11, past the end, and is drawn back to
    // column 9 % 4 = 1, item 9. Right from item 9 has no row step, so it is not drawn back and
    // beeps.
    const int64_t rows = int64_t(fileBrowserRowCount(numberOfItems_, uint64_t(perRow)));
    // Down into a short last row lands on its last item.
    if (rowStep != 0 && row >= 0 && row < rows && row * perRow + column >= count)
        column = (count - 1) % perRow;
    const int64_t index = row * perRow + column;
    if (row >= 0 && index >= 0 && index < count)
        selectItemWithIndex(index);
    else
        VXInterfaceServices::shared().beep();
}

void VXFileBrowser::didBecomeFirstResponder()
{
    // Gives the arrow keys a starting point without scrolling, and keeps a selection that is
    // already there.
    if (selectedItem_ < 0 && numberOfItems_ > 0)
        selectItemWithIndexScroll(0, false);
}

void VXFileBrowser::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    if (numberOfItems_ == 0 || !dataSource_)
        return;
    const bool dark = pf::ui::Appearance::isDark();
    for (uint64_t index = 0; index < numberOfItems_; ++index) {
        const pf::Rect rect = itemRectForItemIndex(index);
        // Tested before the data source is asked, so cells outside the dirty area cost no item.
        if (!pf::rectIntersectsRect(rect, dirtyRect))
            continue;
        if (std::unique_ptr<VXFileBrowserItem> item = dataSource_->fileBrowserItemAtIndex(*this, index))
            item->drawInRectSelectedDarkMode(rect, int64_t(index) == selectedItem_, dark, context);
    }
}

void VXFileBrowser::mouseDown(const pf::ui::MouseEvent& event)
{
    makeFirstResponder();
    if (numberOfItems_ == 0)
        return;
    const uint64_t index = hitTestItemAtPoint(event.location);
    if (index == kNotFound)
        return;
    // Noted before the selection changes, so that a click on the item already selected does not
    // report a change.
    const bool wasSelected = selectedItem_ == int64_t(index);
    setSelectedItemIndex(int64_t(index));
    if (!wasSelected && dataSource_)
        dataSource_->selectedItemChangedInFileBrowser(*this);
    // The data source was possibly called just above and may have reloaded or selected something
    // else, so the index is compared again before the double click is passed on.
    if (event.clickCount == 2 && selectedItem_ == int64_t(index) && dataSource_)
        dataSource_->doubleClickedItem(*this);
}

std::unique_ptr<pf::ui::Menu> VXFileBrowser::menuForEvent(const pf::ui::MouseEvent& event)
{
    const uint64_t index = hitTestItemAtPoint(event.location);
    if (!dataSource_ || index == kNotFound)
        return nullptr;
    return dataSource_->menuForItemAtIndex(*this, index);
}

void VXFileBrowser::rightMouseDown(const pf::ui::MouseEvent& event)
{
    makeFirstResponder();
    // The selection stays as it is; the menu is for the item under the pointer, whose index goes
    // to the data source.
    if (std::unique_ptr<pf::ui::Menu> menu = menuForEvent(event))
        menu->popUp(*this, event.location);
}

void VXFileBrowser::mouseMoved(const pf::ui::MouseEvent& event)
{
    // The tooltip is the description of the template under the pointer.
    QString tip;
    const uint64_t index = hitTestItemAtPoint(event.location);
    if (dataSource_ && index != kNotFound)
        if (std::unique_ptr<VXFileBrowserItem> item = dataSource_->fileBrowserItemAtIndex(*this, index))
            tip = item->toolTip();
    // Between the cells the tip is empty, which clears the previous one. The comparison avoids
    // setting the same tip again at each movement.
    if (tip != toolTip())
        setToolTip(tip);
}

void VXFileBrowser::keyDown(const pf::ui::KeyEvent& event)
{
    switch (event.key) {
    // Column steps follow the items' order, also where the first column
    // stands at the right.
    case pf::ui::Key::Left:
        return moveLeft();
    case pf::ui::Key::Right:
        return moveRight();
    case pf::ui::Key::Up:
        return moveUp();
    case pf::ui::Key::Down:
        return moveDown();
    case pf::ui::Key::Return:
    case pf::ui::Key::Enter:
        // Return acts as a double click on the selected item. Without a selection it goes on to
        // the base class, like the keys not handled here.
        if (selectedItem_ >= 0 && dataSource_)
            return dataSource_->doubleClickedItem(*this);
        break;
    default:
        break;
    }
    View::keyDown(event);
}
