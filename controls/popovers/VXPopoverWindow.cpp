/*
 * Runs a popover's borderless window from showing to hiding. Key presses, a mouse-down monitor and
 * the loss of key status all lead through dismissForClick to setDisplayedOriginInParent, where
 * displayed_ decides whether there is anything to do. Showing ends in displayComplete and hiding
 * in dismissComplete, at once or when the frame animation finishes, and these two tell the
 * delegate. The constructor's callbacks capture this, so the object can be neither copied nor
 * moved, and the destructor takes back the monitor and the key callback.
 */
#include "controls/popovers/VXPopoverWindow.h"

#include "pf/ui/Application.h"

#include <set>

namespace {

// The windows of the popovers that exist: a control inside one behaves as
// it does in a menu (no popover over a popover).
std::set<const pf::ui::Window*>& popoverWindows()
{
    static std::set<const pf::ui::Window*> windows;
    return windows;
}

} // namespace

bool VXPopoverWindow::isPopoverWindow(const pf::ui::Window* window)
{
    return window && popoverWindows().count(window);
}

// Without a view the window is 1 by 1 and view_ stays null. The view's size is read here, before
// the view is moved into the content view; view_ is then just a pointer to it.
VXPopoverWindow::VXPopoverWindow(std::unique_ptr<pf::ui::View> view, pf::ui::Window* parentWindow)
    : window_(pf::makeRect(0, 0, view ? view->frame().size.width : 1, view ? view->frame().size.height : 1),
              pf::ui::Window::Borderless),
      parent_(parentWindow)
{
    popoverWindows().insert(&window_);
    window_.setTransparentBackground(true);
    if (parent_)
        window_.setParentWindow(parent_);
    if (view) {
        view->setFrame(pf::makeRect(0, 0, view->frame().size.width, view->frame().size.height));
        view_ = window_.contentView()->addSubview(std::move(view));
    }
    window_.keyEquivalent = [this](const pf::ui::KeyEvent& e) {
        const bool closes = e.key == pf::ui::Key::Escape || e.key == pf::ui::Key::Return || e.key == pf::ui::Key::Enter;
        if (closes)
            dismissForClick();
        return closes;
    };
    window_.didResignKey = [this] { dismissForClick(); };
    if (pf::ui::Application* app = pf::ui::Application::shared())
        monitor_ = app->addMouseDownMonitor([this](pf::ui::Window* pressed) { return shouldDismissForPressIn(pressed); });
}

VXPopoverWindow::~VXPopoverWindow()
{
    popoverWindows().erase(&window_);
    // window_ is destroyed after the members declared below it, so a loss of key status during its
    // teardown must not reach dismissForClick.
    window_.didResignKey = nullptr;
    if (pf::ui::Application* app = pf::ui::Application::shared())
        app->removeMonitor(monitor_);
}

bool VXPopoverWindow::shouldDismissForPressIn(pf::ui::Window* pressed)
{
    if (!displayed_)
        return false;
    // A press in the parent closes the popover and does not reach the parent.
    if (pressed && pressed == parent_) {
        dismissForClick();
        return true;
    }
    // The parent was tested before this, so allowing palette clicks does not stop a press in the
    // parent from closing the popover.
    if (allowPaletteClicks_)
        return false;
    if (pressed && pressed != &window_ && pressed->isFloating()) {
        dismissForClick();
        return true;
    }
    return false;
}

void VXPopoverWindow::setOriginInParent(pf::Point originInParent)
{
    pf::Point onScreen = originInParent;
    if (parent_ && parent_->contentView())
        onScreen = parent_->contentView()->convertPointToScreen(originInParent);
    // Only the origin changes; without a parent the point is taken as a screen point.
    const pf::Rect current = window_.contentRect();
    window_.setContentRect(pf::makeRect(onScreen.x, onScreen.y, current.size.width, current.size.height));
}

void VXPopoverWindow::sizeToFitView()
{
    if (!view_)
        return;
    const pf::Rect current = window_.contentRect();
    const pf::Size size = view_->frame().size;
    if (current.size == size)
        return;
    // A 100 by 50 window at (0, 0) with a 60 by 30 view moves to (20, 10), so the centre stays at
    // (50, 25).
    window_.setContentRect(pf::makeRect(pf::midX(current) - size.width / 2, pf::midY(current) - size.height / 2,
                                        size.width, size.height));
    view_->setFrame(pf::makeRect(0, 0, size.width, size.height));
}

void VXPopoverWindow::setDisplayedOriginInParent(bool displayed, pf::Point originInParent)
{
    if (displayed) {
        if (displayed_)
            return;
        displayed_ = true;
        setOriginInParent(originInParent);
        if (!animateShowHide_) {
            window_.show();
            displayComplete();
            return;
        }
        // The target must be read before the window jumps to the source frame, because
        // animateFrame starts from the frame the window has then.
        const pf::Rect target = window_.contentRect();
        window_.setContentRect(sourceFrameOnScreen());
        window_.show();
        animation_.animateFrame(window_, target, ShowHideAnimationDuration, [this] { displayComplete(); });
        return;
    }
    // Hiding reaches here more than once (a click, then the loss of key
    // status it causes): only the first hides.
    if (!displayed_)
        return;
    // Cleared before orderOut, so a nested call finds the popover already hidden and returns.
    displayed_ = false;
    if (!animateShowHide_) {
        animation_.stop();
        dismissComplete();
        return;
    }
    // Starts from the frame the window has now, even halfway through showing.
    animation_.animateFrame(window_, sourceFrameOnScreen(), ShowHideAnimationDuration, [this] { dismissComplete(); });
}

pf::Rect VXPopoverWindow::sourceFrameOnScreen() const
{
    if (!parent_ || !parent_->contentView())
        return showAnimationSourceFrame_;
    return parent_->contentView()->convertRectToScreen(showAnimationSourceFrame_);
}

// Runs once the window is on screen, so the delegate hears of it after the animation, not before.
void VXPopoverWindow::displayComplete()
{
    if (makeKeyWhenShown_)
        window_.makeKeyAndShow();
    if (delegate_)
        delegate_->popoverWindowWillDisplay(*this);
}

void VXPopoverWindow::dismissComplete()
{
    window_.orderOut();
    if (delegate_)
        delegate_->popoverWindowWillHide(*this);
}
