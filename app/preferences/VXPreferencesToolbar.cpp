/*
 * Lays out and draws the pane buttons, tracks the mouse over them and swaps the pane shown below.
 * A pane's view belongs to its item until the pane is shown; a switch parks the old view back in
 * its item, resizes the window, the holder and the row, then moves the new view into the holder.
 * Clicks, accessible presses and setItems all go through setSelectedItemIndex. Drawing and the
 * button views read the selected index, while the tracked index lasts from press to release.
 */
#include "app/preferences/VXPreferencesToolbar.h"

#include "app/preferences/VXPreferencesPaneButton.h"

#include "controls/drawing/VXUIDrawing.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/AccessibleControl.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <algorithm>
#include <cmath>

VXPreferencesToolbar::VXPreferencesToolbar(const pf::Rect& frame, bool rightToLeft) : pf::ui::View(frame), isRTL_(rightToLeft)
{
}

void VXPreferencesToolbar::setItems(std::vector<std::unique_ptr<VXPreferencesToolbarItem>> items)
{
    items_ = std::move(items);
    // itemWidths judges its cache by the count alone, so a new set of the same size would
    // otherwise keep the old widths.
    itemWidths_.clear();
    if (pf::ui::Window* owner = window()) {
        pf::Rect content = owner->contentRect();
        if (content.size.width < optimalWidth()) {
            content.size.width = optimalWidth();
            owner->setContentRect(content);
        }
    }
    // The row must have its width before the button views are made, because their first request
    // for a rectangle fixes the widths.
    if (frame().size.width < optimalWidth()) {
        pf::Rect own = frame();
        own.size.width = optimalWidth();
        setFrame(own);
    }
    makePaneButtons();
    setNeedsDisplay();
    setSelectedItemIndex(0, false);
}

void VXPreferencesToolbar::makePaneButtons()
{
    // The superview owns these views and paneButtons_ only points at them, so they are taken out
    // before the pointers are dropped.
    for (VXPreferencesPaneButton* button : paneButtons_)
        button->removeFromSuperview();
    paneButtons_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        paneButtons_.push_back(static_cast<VXPreferencesPaneButton*>(
            addSubview(std::make_unique<VXPreferencesPaneButton>(getItemRect(int(i)), *this, int(i)))));
}

QString VXPreferencesToolbar::paneTitle(int index) const
{
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)]->title() : QString();
}

void VXPreferencesToolbar::focusPaneButton(int index)
{
    if (index >= 0 && size_t(index) < paneButtons_.size())
        paneButtons_[size_t(index)]->makeFirstResponder();
}

double VXPreferencesToolbar::optimalWidth() const
{
    double width = 2 * kMargin;
    for (const auto& item : items_)
        width += item->optimalSize().width;
    return width;
}

const std::vector<double>& VXPreferencesToolbar::itemWidths() const
{
    if (itemWidths_.size() == items_.size() && !items_.empty())
        return itemWidths_;
    itemWidths_.clear();
    // A row narrower than its buttons has nothing to spread, and they keep their optimal widths.
    double extra = std::max(0.0, bounds().size.width - optimalWidth());
    const size_t count = items_.size();
    // Dividing what is left by the buttons still to come makes the shares add up: 10 over three
    // buttons gives 3, then 4 (3.5 rounded), then 3.
    for (size_t i = 0; i < count; ++i) {
        // The spare width spread as evenly as whole points allow, the later
        // buttons taking what is left; halves round away from zero.
        double share = std::round(float(extra / double(count - i)));
        // Rounding up can ask for more than is left: a last 0.5 rounds to 1 and is cut back to
        // 0.5.
        if (extra - share < 0)
            share = extra;
        extra -= share;
        itemWidths_.push_back(std::ceil(items_[i]->optimalSize().width + share));
    }
    return itemWidths_;
}

pf::Rect VXPreferencesToolbar::getItemRect(int index) const
{
    const std::vector<double>& widths = itemWidths();
    if (index < 0 || size_t(index) >= widths.size())
        return pf::makeRect(0, 0, 0, 0);
    double x = kMargin;
    for (int i = 0; i < index; ++i)
        x += widths[size_t(i)];
    const pf::Rect b = bounds();
    pf::Rect rect = pf::makeRect(x, 0, widths[size_t(index)], b.size.height);
    // Mirrors the rectangle within the bounds: in a row 300 wide, a button 60 wide at x 7 goes to
    // 233.
    if (isRTL_)
        rect.origin.x = b.origin.x + b.size.width - (rect.origin.x - b.origin.x) - rect.size.width;
    return rect;
}

int VXPreferencesToolbar::hitTestItem(pf::Point point) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        const pf::Rect rect = getItemRect(int(i));
        // The far edges are excluded, so a point on the border between two buttons belongs to just
        // one of them.
        if (point.x >= rect.origin.x && point.x < pf::maxX(rect) && point.y >= rect.origin.y && point.y < pf::maxY(rect))
            return int(i);
    }
    return -1;
}

VXPreferencesToolbarItem* VXPreferencesToolbar::itemWithIdentifier(const QString& identifier) const
{
    for (const auto& item : items_)
        if (item->identifier() == identifier)
            return item.get();
    return nullptr;
}

void VXPreferencesToolbar::setSelectedItemIndex(int index, bool /*animate*/)
{
    // Selecting the shown pane again does nothing, and an index out of range leaves the selection
    // as it is, so -1 cannot clear it.
    if (index == selectedItem_ || index < 0 || size_t(index) >= items_.size())
        return;
    pf::ui::View* holder = superview();
    VXPreferencesToolbarItem* old = selectedItem_ >= 0 ? items_[size_t(selectedItem_)].get() : nullptr;
    VXPreferencesToolbarItem* next = items_[size_t(index)].get();
    selectedItem_ = index;
    // A view that was never put into a holder is still with its item and needs no parking.
    if (old && old->view()->superview())
        old->parkView(old->view()->removeFromSuperview());
    pf::ui::View* view = next->view();
    const double paneHeight = view->frame().size.height;
    const double contentHeight = frame().size.height + paneHeight;
    if (pf::ui::Window* owner = window()) {
        // The title names the pane shown, as the highlighted button does.
        owner->setTitle(next->title());
        // The window grows or shrinks below its top edge, which stays put.
        pf::Rect content = owner->contentRect();
        // y grows upwards, so the origin drops by as much as the height grows: content at y 200
        // and 400 high, going to 500, moves to y 100 and its top stays at 600.
        content.origin.y += content.size.height - contentHeight;
        content.size.height = contentHeight;
        // A taller pane lifts the window rather than hang it off the screen.
        const pf::Rect screen = pf::ui::Application::mainScreen().visibleFrame;
        // The pane is lifted to the screen's bottom edge, unless it is taller than the screen.
        // Then its top is aligned instead: 900 on a screen of 800 starting at 0 gives y -100, so
        // the button row stays in sight.
        if (content.origin.y < screen.origin.y)
            content.origin.y = std::min(screen.origin.y, pf::maxY(screen) - contentHeight);
        owner->setContentRect(content);
    }
    if (holder) {
        pf::Rect holderFrame = holder->frame();
        holderFrame.size.height = contentHeight;
        holder->setFrame(holderFrame);
    }
    pf::Rect own = frame();
    // The pane occupies the holder from y 0, so the row sits directly on top of it.
    own.origin.y = paneHeight;
    setFrame(own);
    pf::Rect paneFrame = view->frame();
    paneFrame.origin = {own.origin.x + own.size.width / 2 - paneFrame.size.width / 2, 0};
    view->setFrame(paneFrame);
    // Without a holder the view stays with its item, though its frame is already set.
    if (holder)
        holder->addSubview(next->takeView());
    setNeedsDisplay();
    // The buttons read as pressed or not anew.
    for (VXPreferencesPaneButton* button : paneButtons_)
        pf::ui::postAccessibleControlChanged(*button);
}

void VXPreferencesToolbar::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const pf::Rect b = bounds();
    const double firstHeight = items_.empty() ? VXPreferencesToolbarItem::kHeight : items_.front()->optimalSize().height;
    const double width = b.size.width - 10;
    const double height = firstHeight + 4;
    const pf::Rect recess = pf::makeRect(std::round(b.size.width / 2 - width / 2), std::round(b.size.height / 2 - height / 2),
                                         width, height);
    VXUIDrawing::drawRecessedFrameInRectCornerRadius(&context, recess, kCornerRadius);
    for (size_t i = 0; i < items_.size(); ++i) {
        const int index = int(i);
        items_[i]->drawInRect(context, getItemRect(index), index == selectedItem_,
                              index == trackedItem_ && insideTrackedItem_, dark);
    }
}

void VXPreferencesToolbar::mouseDown(const pf::ui::MouseEvent& event)
{
    const int hit = hitTestItem(event.location);
    if (hit < 0)
        return;
    trackedItem_ = hit;
    insideTrackedItem_ = true;
    // Kept from the press, so dragging tests against the button that was pressed and not whichever
    // one is under the pointer.
    trackedRect_ = getItemRect(hit);
    setNeedsDisplay();
}

void VXPreferencesToolbar::mouseDragged(const pf::ui::MouseEvent& event)
{
    if (trackedItem_ < 0)
        return;
    const pf::Point p = event.location;
    const bool inside = p.x >= trackedRect_.origin.x && p.x < pf::maxX(trackedRect_) && p.y >= trackedRect_.origin.y &&
                        p.y < pf::maxY(trackedRect_);
    if (inside != insideTrackedItem_) {
        insideTrackedItem_ = inside;
        setNeedsDisplay();
    }
}

void VXPreferencesToolbar::mouseUp(const pf::ui::MouseEvent& event)
{
    if (trackedItem_ < 0)
        return;
    // The release point decides, even if no drag event came before it. This has to run while
    // trackedItem_ is still set, or mouseDragged returns at once.
    mouseDragged(event);
    const int chosen = insideTrackedItem_ ? trackedItem_ : -1;
    // Tracking ends before the switch, so a redraw caused by it does not show the button as still
    // pressed.
    trackedItem_ = -1;
    insideTrackedItem_ = false;
    setNeedsDisplay();
    if (chosen >= 0)
        setSelectedItemIndex(chosen, true);
}
