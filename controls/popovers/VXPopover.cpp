/*
 * Shows a content view beside an anchor by wrapping it in a frame view and handing that to a
 * window, with the position and arrow worked out from the anchor's screen rectangle. Ownership
 * moves along the same path, so after show() the content is reached through the frame. The window
 * reports its hiding through the delegate call, which runs the abort block. The controller drives
 * one such popover from a content view its subclass makes and turns the abort block into its
 * completion.
 */
#include "controls/popovers/VXPopover.h"
#include "controls/popovers/VXPopoverWindow.h"

#include "pf/ui/AccessibleControl.h"
#include "pf/ui/Application.h"
#include "pf/ui/View.h"
#include "controls/popovers/VXPopoverFrameView.h"
#include "controls/popovers/VXPopoverGeometry.h"

#include <stdexcept>

VXPopover::VXPopover() = default;

VXPopover::~VXPopover()
{
    // The window outlives this body as a member, so it must lose its delegate before it is
    // destroyed.
    if (window_)
        window_->setDelegate(nullptr);
}

pf::Rect VXPopover::focusRectInScreen() const
{
    if (!parentView_ || !parentView_->window())
        return pf::ZeroRect;
    return parentView_->convertRectToScreen(rectInParent_);
}

pf::Rect VXPopover::bestPopoverRect() const
{
    // Palettes are floating windows of their own; the screen's visible part
    // is what the popover may cover either way.
    const pf::Rect bounds = pf::ui::Application::shared() ? pf::ui::Application::mainScreen().visibleFrame : pf::ZeroRect;
    // show() moves the content into the frame, so from then on its size is taken from the frame
    // less the margins: content of 300 by 200 gives a frame of 320 by 220 and comes back as 300 by
    // 200.
    const pf::Size size = contentView_ ? contentView_->frame().size
                          : frameView_ ? pf::makeSize(frameView_->frame().size.width - 2 * VXPopoverFrameMargin,
                                                      frameView_->frame().size.height - 2 * VXPopoverFrameMargin)
                                       : pf::ZeroSize;
    return VXBestPopoverRectForContentSize(VXPopoverPositionMinY, size.width, size.height, VXPopoverAnchorGap, bounds,
                                           focusRectInScreen());
}

void VXPopover::place(bool move)
{
    const pf::Rect best = bestPopoverRect();
    // Uses the final rectangle, after any push back into the screen, so the arrow still aims at
    // the anchor when the popover had to shift.
    const VXPopoverArrow arrow = VXPopoverArrowPlacement(VXPopoverArrowMargin, best, focusRectInScreen());
    frameView_->setArrowEdge(arrow.edge);
    // Setting the edge asks for no redraw; setting the position does, and serves both.
    frameView_->setArrowPosition(arrow.position);
    pf::Point origin = best.origin;
    if (parentView_ && parentView_->window() && parentView_->window()->contentView())
        origin = parentView_->window()->contentView()->convertPointFromScreen(best.origin);
    // The best rectangle is that of the content, and the window also holds the margin around it,
    // so its origin lies one margin further out on both axes.
    const pf::Point framed{origin.x - VXPopoverFrameMargin, origin.y - VXPopoverFrameMargin};
    if (move)
        window_->setOriginInParent(framed);
    else
        window_->setDisplayedOriginInParent(true, framed);
}

bool VXPopover::isShown() const
{
    // The window object stays after hiding, so its existence alone does not mean shown.
    return window_ && window_->isVisible();
}

void VXPopover::show()
{
    // Still set after a dismissal, so a popover that has been closed does not open again.
    if (window_)
        return;
    const pf::Rect best = bestPopoverRect();
    (void)best;
    // A screen reader reads each field and pop-up by the label beside it.
    if (contentView_)
        pf::ui::nameControlsByTheirLabels(*contentView_);
    auto frame = VXPopoverFrameView::initWithContentView(std::move(contentView_));
    frame->setFrameColor(frameColor_);
    frame->setFrameWidth(frameWidth_);
    frame->setBackgroundColor(backgroundColor_);
    // Borrowed pointer, taken before the frame moves into the window that will own it.
    frameView_ = frame.get();
    window_ = std::make_unique<VXPopoverWindow>(std::move(frame), parentView_ ? parentView_->window() : nullptr);
    window_->setDelegate(this);
    window_->setAllowPaletteClicks(allowPaletteClicks_);
    window_->sizeToFitView();
    place(false);
}

void VXPopover::setRectInParent(const pf::Rect& rect)
{
    rectInParent_ = rect;
    // Before show() the rectangle is just stored, and place() reads it later.
    if (window_ && frameView_)
        place(true);
}

void VXPopover::dismiss()
{
    if (window_)
        window_->setDisplayedOriginInParent(false, pf::ZeroPoint);
}

void VXPopover::popoverWindowWillHide(VXPopoverWindow&)
{
    if (abortBlock_)
        abortBlock_();
}

std::unique_ptr<pf::ui::View> VXPopoverController::popoverContentView()
{
    throw std::logic_error("editorView not implemented by subclass");
}

void VXPopoverController::showInParent(pf::ui::View* parent)
{
    // Never reset here, so a second call does nothing even after the popover has closed.
    if (popover_)
        return;
    popover_ = std::make_unique<VXPopover>();
    popover_->setContentView(popoverContentView());
    popover_->setParentView(parent);
    popover_->setRectInParent(focusRectGetterBlock_ ? focusRectGetterBlock_(*this) : pf::ZeroRect);
    popover_->setAbortBlock([this] {
        // Runs before the completion, so a subclass can settle its result before the owner reads
        // it.
        willCallCompletion();
        if (completionBlock_)
            completionBlock_(*this);
    });
    willShowPopover();
    popover_->show();
    didShowPopover();
}

void VXPopoverController::refreshPosition()
{
    if (popover_ && focusRectGetterBlock_)
        popover_->setRectInParent(focusRectGetterBlock_(*this));
}

void VXPopoverController::dismiss()
{
    if (popover_)
        popover_->dismiss();
}
