/*
 * Runs a tab control: it keeps a list of items, works out where their buttons stand, shows one
 * item's content at a time and turns presses on buttons into selections. The bounds, the button
 * size and the number of visible items give the button row; the row gives each button's rect,
 * which the item stores for hit testing and drawing. Selecting moves ownership of the content from
 * the item to the subview list and back. A change to the set of visible items therefore has to
 * reposition the buttons before the next press or drawing.
 */
#include "palettes/tabs/VXTabView.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"
#include "pf/ui/TrackingLoop.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

VXTabView::VXTabView(const pf::Rect& frame) : pf::ui::View(frame) {}

// The shown content is a subview and goes with the view; the items hold
// the others.
VXTabView::~VXTabView() = default;

std::unique_ptr<VXTabViewItem> VXTabView::makeTabItem(std::unique_ptr<pf::ui::View> view, const QString& name,
                                                      const QString& identifier,
                                                      std::shared_ptr<const VXControlImage> icon)
{
    return std::make_unique<VXTabViewItem>(std::move(view), name, identifier, std::move(icon), this);
}

VXTabViewItem& VXTabView::addTabWithView(std::unique_ptr<pf::ui::View> view, const QString& identifier,
                                         const QString& name, std::shared_ptr<const VXControlImage> icon)
{
    std::unique_ptr<VXTabViewItem> made = makeTabItem(std::move(view), name, identifier, std::move(icon));
    // Taken before the pointer moves into the list. It stays valid as the list grows, because the
    // item itself stays where it is on the heap.
    VXTabViewItem& item = *made;
    addTabViewItem(std::move(made));
    // The count includes hidden items. addTabViewItem selects nothing by itself, so an item added
    // directly through it is not shown until something selects it.
    if (items_.size() == 1)
        selectItem(&item);
    return item;
}

void VXTabView::addTabViewItem(std::unique_ptr<VXTabViewItem> item)
{
    items_.push_back(std::move(item));
    positionItemButtons();
    setNeedsDisplay();
}

std::vector<VXTabViewItem*> VXTabView::visibleItems() const
{
    std::vector<VXTabViewItem*> visible;
    for (const auto& item : items_)
        if (item->visible())
            visible.push_back(item.get());
    return visible;
}

VXTabViewItem* VXTabView::itemWithIdentifier(const QString& identifier) const
{
    for (const auto& item : items_)
        if (item->identifier() == identifier)
            return item.get();
    return nullptr;
}

// Swaps the shown content without telling the delegate. Neither visibility nor membership in the
// list is checked here; selectItemWithIdentifier does both before it calls this.
void VXTabView::selectItem(VXTabViewItem* item)
{
    if (item == selectedItem_)
        return;
    // The old content goes back to its item before the new one comes in, so that selecting the old
    // item again finds a view to take.
    if (selectedItem_ && selectedItem_->view())
        selectedItem_->returnView(selectedItem_->view()->removeFromSuperview());
    // Set before the content is added, because keepShownContentOffButtons finds the content
    // through the selected item.
    selectedItem_ = item;
    if (item) {
        // An item without a view is still selected; the content area then stays empty.
        if (std::unique_ptr<pf::ui::View> content = item->takeView()) {
            content->setFrame(contentRect());
            addSubview(std::move(content));
            keepShownContentOffButtons();
        }
    }
    setNeedsDisplay();
}

void VXTabView::selectItemWithIdentifier(const QString& identifier)
{
    VXTabViewItem* item = itemWithIdentifier(identifier);
    if (item && item->visible())
        selectItem(item);
}

void VXTabView::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

pf::Rect VXTabView::buttonsRect() const
{
    const pf::Size size = buttonSize();
    const double n = double(visibleItems().size());
    // The max keeps the gap term from going negative when no tab is visible; the row then has zero
    // width. Three buttons of 48 by 24 in a view 300 by 200 give a row 144 wide from x = 78, and
    // from y = 175 to 199.
    const double width = n * size.width + std::max(0.0, n - 1) * buttonGap();
    const pf::Rect b = bounds();
    return pf::makeRect(VXRoundToPixel(pf::midX(b) - width / 2), pf::maxY(b) - size.height - 1, width, size.height);
}

// The total is ignored: buttonsRect counts the visible items itself, so the index has to count
// visible items too, not positions in items_.
pf::Rect VXTabView::buttonRectForButtonIndex(size_t index, size_t) const
{
    const pf::Size size = buttonSize();
    const pf::Rect row = buttonsRect();
    return pf::makeRect(row.origin.x + double(index) * (size.width + buttonGap()), row.origin.y, size.width,
                        size.height);
}

// In a view 200 high with 24-high buttons the content runs from y = 1 to 177 while the row starts
// at 175, so the two overlap by 2 points.
pf::Rect VXTabView::contentRect() const
{
    const pf::Rect b = bounds();
    return pf::makeRect(1, 1, b.size.width - 2, b.size.height - buttonSize().height);
}

void VXTabView::positionItemButtons()
{
    const std::vector<VXTabViewItem*> visible = visibleItems();
    for (size_t index = 0; index < visible.size(); ++index)
        visible[index]->setButtonRect(buttonRectForButtonIndex(index, visible.size()), index == 0);
    keepShownContentOffButtons();
}

void VXTabView::keepShownContentOffButtons()
{
    pf::ui::View* content = selectedItem_ ? selectedItem_->view() : nullptr;
    // Content that is not a direct subview of this view has a frame in other coordinates, or is
    // not shown at all, so it is left alone.
    if (!content || content->superview() != this)
        return;
    QWidget* widget = content->nativeWidget();
    const pf::Rect frame = content->frame();
    const pf::Rect under = pf::rectIntersection(buttonsRect(), frame);
    if (pf::rectIsNull(under) || pf::rectIsEmpty(under)) {
        // A mask from an earlier layout would go on cutting the widget, so it is removed once
        // nothing overlaps.
        widget->clearMask();
        return;
    }
    // Widget pixels run down from the content's top edge.
    const int left = int(std::floor(under.origin.x - frame.origin.x));
    // Left and top round down, right and bottom round up, so that a pixel partly under the row is
    // cut away as well. With the row at x = 78 to 222, y = 175 to 199 and the content from (1, 1)
    // with its top at 177, the cut is 77 to 221 across and 0 to 2 down.
    const int right = int(std::ceil(pf::maxX(under) - frame.origin.x));
    const int top = int(std::floor(pf::maxY(frame) - pf::maxY(under)));
    const int bottom = int(std::ceil(pf::maxY(frame) - under.origin.y));
    const QRect whole(0, 0, int(std::ceil(frame.size.width)), int(std::ceil(frame.size.height)));
    widget->setMask(QRegion(whole).subtracted(QRegion(left, top, right - left, bottom - top)));
}

VXTabViewItem* VXTabView::buttonItemAt(pf::Point point) const
{
    for (VXTabViewItem* item : visibleItems())
        if (item->hitTestButton(point))
            return item;
    return nullptr;
}

// Buttons are asked first because they overlap the content. Subviews are then tried from last to
// first, so the one added later wins where two overlap.
pf::ui::View* VXTabView::hitTest(pf::Point point)
{
    if (buttonItemAt(point))
        return this;
    const auto& children = subviews();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (!(*child)->isHidden() && pf::rectContainsPoint((*child)->frame(), point))
            return child->get();
    return pf::rectContainsPoint(bounds(), point) ? this : nullptr;
}

void VXTabView::tabItemChangedVisibility(VXTabViewItem& item, bool visible)
{
    // Comes first, so that the remaining buttons close up before a new selection is made. Hiding
    // the selected tab clears the selection and then falls to the first visible tab; showing a tab
    // while none is selected selects the first visible one. The delegate is not told in either
    // case.
    positionItemButtons();
    if (!visible && &item == selectedItem_)
        selectItem(nullptr);
    if (!selectedItem_) {
        const std::vector<VXTabViewItem*> shown = visibleItems();
        if (!shown.empty())
            selectItem(shown.front());
    }
    setNeedsDisplay();
}

void VXTabView::tabItemNeedsDisplay(VXTabViewItem&) { setNeedsDisplay(); }

void VXTabView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // The saved state keeps what the two hooks and the items set on the context from reaching the
    // caller.
    context.saveGState();
    willDrawTabItemsInContext(context);
    for (VXTabViewItem* item : visibleItems())
        item->drawButtonInContext(context, item == selectedItem_, enabled_);
    didDrawTabItemsInContext(context);
    context.restoreGState();
}

void VXTabView::willDrawTabItemsInContext(pf::GraphicsContext& context)
{
    const pf::Rect r = pf::insetRect(buttonsRect(), -1, -1);
    // The half point puts a line one point wide on a single pixel row instead of spreading it over
    // two.
    const double y0 = VXRoundToPixel(pf::midY(r)) - 0.5;
    const double right = pf::maxX(bounds()) - 0.5, left = 0.5, bottom = 0.5;
    // The outline leaves the button row and comes back to it: it runs
    // round the content area from the row's right end to its left end.
    context.beginPath();
    // The path starts and ends 2 points outside the enlarged row, so the outline does not touch
    // the recessed frame.
    context.moveTo({pf::maxX(r) + 2, y0});
    context.addArcToPoint({right, y0}, {right, bottom}, kOutlineRadius);
    context.addArcToPoint({right, bottom}, {left, bottom}, kOutlineRadius);
    context.addArcToPoint({left, bottom}, {left, y0}, kOutlineRadius);
    context.addArcToPoint({left, y0}, {r.origin.x - 2, y0}, kOutlineRadius);
    context.lineTo({r.origin.x - 2, y0});
    const double grey = pf::ui::Appearance::isDark() ? 0.298 : 0.863;
    context.setStrokeColor(grey, grey, grey, 1);
    context.setLineWidth(1);
    context.strokePath();
    VXUIDrawing::drawRecessedFrameInRectCornerRadius(&context, r, kButtonFrameRadius);
}

void VXTabView::mouseDown(const pf::ui::MouseEvent& event)
{
    VXTabViewItem* pressed = buttonItemAt(event.location);
    if (!pressed)
        return;
    bool inside = true;
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent();; e = loop.nextEvent()) {
        // The last position decides: dragging off the button and back before releasing still
        // selects, releasing elsewhere does nothing.
        if (e.type == pf::ui::EventType::MouseDragged || e.type == pf::ui::EventType::MouseUp)
            inside = pressed->hitTestButton(e.location);
        if (e.type == pf::ui::EventType::MouseUp)
            break;
    }
    if (!inside || pressed == selectedItem_)
        return;
    // The selection changes before the delegate is told, so the delegate already finds the new
    // item in selectedItem().
    selectItem(pressed);
    if (delegate_)
        delegate_->tabViewDidSelectTabViewItem(*this, *pressed);
}
