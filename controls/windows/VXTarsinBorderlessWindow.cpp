/*
 * Fills a borderless window with a frame view that moves the window when dragged, and keeps the
 * caller's content inside it at an inset. The first setContentView makes the frame view; later
 * calls keep it and swap only the content. That call also hands the window's inset to the frame
 * view, which uses it to place the content again whenever its own size changes.
 */
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "controls/additions/VXScreenAdditions.h"

#include "pf/ui/TrackingLoop.h"

void VXTarsinBorderlessWindowFrameView::mouseDown(const pf::ui::MouseEvent& event)
{
    pf::ui::Window* moved = window();
    if (!moved)
        return;
    // The frame view fills the window, so the press's place in the view is
    // its offset from the window's origin for the whole drag.
    const pf::Point grab = event.location;
    pf::ui::TrackingLoop loop(*this, false);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        pf::Rect frame = moved->contentRect();
        // A press at (30, 10) in the view with the pointer now at (530, 410) on the screen puts
        // the origin at (500, 400). Working from the screen position keeps the result independent
        // of the window's own movement.
        frame.origin = pf::Point{e.screenLocation.x - grab.x, e.screenLocation.y - grab.y};
        moved->setContentRect(VXLimitWindowFrameToScreenAtPoint(frame, e.screenLocation, 0));
    }
}

void VXTarsinBorderlessWindowFrameView::frameDidChange()
{
    VXSimpleColorView::frameDidChange();
    const pf::Rect inside = pf::insetRect(bounds(), contentInset_, contentInset_);
    for (const auto& subview : subviews())
        subview->setFrame(inside);
}

VXTarsinBorderlessWindow::VXTarsinBorderlessWindow(const pf::Rect& contentRect)
    : window_(contentRect, pf::ui::Window::Borderless)
{
    window_.setTransparentBackground(true);
    // Closing from the desktop hides the window like the Close command.
    window_.shouldClose = [this] {
        performClose();
        return false;
    };
}

pf::ui::View* VXTarsinBorderlessWindow::setContentView(std::unique_ptr<pf::ui::View> view)
{
    if (!frameView_) {
        const pf::Rect frame = window_.contentRect();
        frameView_ = static_cast<VXTarsinBorderlessWindowFrameView*>(window_.setContentView(
            std::make_unique<VXTarsinBorderlessWindowFrameView>(pf::makeRect(0, 0, frame.size.width, frame.size.height))));
    }
    if (actualContentView_)
        actualContentView_->removeFromSuperview();
    actualContentView_ = nullptr;
    // With no new view the old content is still removed, and the empty frame view stays for the
    // next call.
    if (!view)
        return nullptr;
    frameView_->setContentInset(contentInset_);
    view->setFrame(pf::insetRect(frameView_->bounds(), contentInset_, contentInset_));
    actualContentView_ = frameView_->addSubview(std::move(view));
    return actualContentView_;
}
