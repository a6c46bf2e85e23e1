/*
 * Lets owners supply behaviour as callbacks, where an unset one leaves out that drawing, drag,
 * menu or click. A press on a block view starts a drag only when its block gives contents and the
 * mouse then moves, while a right press asks the menu block and pops up what it returns. The
 * background control waits for the tracked press to end inside before it acts, and the spinner
 * hands drawing to its base only while visible.
 */
#include "controls/views/VXSimpleBlockBasedView.h"

#include "controls/buttons/VXButtonTracking.h"

#include "pf/ui/TrackingLoop.h"

std::unique_ptr<VXSimpleBlockBasedView> VXSimpleBlockBasedView::blockBasedViewWithBlock(DrawBlock block)
{
    auto view = std::make_unique<VXSimpleBlockBasedView>(pf::ZeroRect);
    view->drawBlock = std::move(block);
    return view;
}

void VXSimpleBlockBasedView::cleanup()
{
    // Dropping the blocks also releases whatever they captured.
    drawBlock = nullptr;
    dragPasteboardBlock = nullptr;
    menuBlock = nullptr;
}

std::unique_ptr<pf::ui::Menu> VXSimpleBlockBasedView::menuForEvent()
{
    return menuBlock ? menuBlock(*this) : nullptr;
}

void VXSimpleBlockBasedView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (drawBlock)
        drawBlock(*this, bounds(), context);
}

void VXSimpleBlockBasedView::mouseDown(const pf::ui::MouseEvent&)
{
    if (!dragPasteboardBlock)
        return;
    std::unique_ptr<pf::ui::MemoryPasteboard> contents = dragPasteboardBlock(*this);
    // The contents are asked for before the wait, so the drag block runs on a plain click too and
    // should have no lasting effect.
    if (!contents || !VXWaitMouseMoved(*this))
        return;
    const auto image = createDragImage();
    beginDragging(*contents, image.get(), pf::ZeroPoint);
}

void VXSimpleBlockBasedView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (std::unique_ptr<pf::ui::Menu> menu = menuForEvent())
        menu->popUp(*this, event.location);
}

void VXBackgroundControlView::mouseDown(const pf::ui::MouseEvent&)
{
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); }, [](bool) {});
    if (inside && action)
        action(*this);
}

void VXHiddenableProgressIndicator::setVXIsVisible(bool visible)
{
    if (vxIsHidden_ == !visible)
        return;
    vxIsHidden_ = !visible;
    setNeedsDisplay();
}

void VXHiddenableProgressIndicator::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    if (!vxIsHidden_)
        VXSpinnerView::drawRect(context, dirtyRect);
}
