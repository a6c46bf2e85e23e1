/*
 * Shows a value view in a popover window, creating each on first need, so a value can be set
 * before there is a window. The view passes from pendingView_ to the window, while view_ goes on
 * pointing at it. Its callbacks look up the box's action and escape when they fire, so these may
 * be set or replaced later.
 */
#include "window/controls/VXValuePopupBox.h"

#include "pf/ui/Window.h"

VXValuePopupBox::VXValuePopupBox(pf::ui::View* parentView) : parentView_(parentView) {}

VXValuePopupBox::~VXValuePopupBox()
{
    close();
    // Released here, while action_ and escape_ still exist: left to member destruction, the window
    // and its view would outlive the functions their callbacks read.
    window_.reset();
}

VXRulerValuePopupView* VXValuePopupBox::ensureView()
{
    if (view_)
        return view_;
    pendingView_ = std::make_unique<VXRulerValuePopupView>();
    view_ = pendingView_.get();
    view_->setAction([this](VXRulerValuePopupView&) {
        if (action_)
            action_(*this);
    });
    view_->setCancel([this](VXRulerValuePopupView&) {
        if (escape_)
            escape_(*this);
    });
    view_->setSizeChanged([this] {
        if (window_)
            window_->sizeToFitView();
    });
    return view_;
}

VXPopoverWindow* VXValuePopupBox::ensureWindow()
{
    if (window_)
        return window_.get();
    ensureView();
    window_ = std::make_unique<VXPopoverWindow>(std::move(pendingView_), parentView_ ? parentView_->window() : nullptr);
    // Only a box that takes typing becomes the key window.
    window_->setMakeKeyWhenShown(view_->inputEnabled());
    return window_.get();
}

void VXValuePopupBox::setValue(double value) { ensureView()->setValueUpdateDisplay(value, true); }

double VXValuePopupBox::value() const { return view_ ? view_->value() : 0; }

void VXValuePopupBox::setPopupPosition(pf::Point position)
{
    position_ = position;
    if (window_)
        window_->setOriginInParent(calculatePopupOrigin());
}

void VXValuePopupBox::show()
{
    VXPopoverWindow* window = ensureWindow();
    // Sized first, because the origin is reckoned from the view's size.
    window->sizeToFitView();
    window->setDisplayedOriginInParent(true, calculatePopupOrigin());
    if (view_->inputEnabled())
        view_->makeFirstResponder();
}

void VXValuePopupBox::close()
{
    if (view_)
        view_->hideRefusal();
    if (window_)
        window_->setDisplayedOriginInParent(false, calculatePopupOrigin());
}

void VXValuePopupBox::setInputEnabled(bool enabled) { ensureView()->setInputEnabled(enabled); }

bool VXValuePopupBox::inputEnabled() const { return view_ && view_->inputEnabled(); }

pf::Point VXValuePopupBox::calculatePopupOrigin() const
{
    const pf::Size size = view_ ? view_->frame().size : pf::ZeroSize;
    if (!parentView_)
        return position_;
    // The bottom edge has the larger y in a flipped parent. For position (100, 50) and size 60 ×
    // 20 the corner is (70, 60) when flipped and (70, 40) otherwise.
    const double y = parentView_->isFlipped() ? position_.y + size.height / 2 : position_.y - size.height / 2;
    const pf::Point corner{position_.x - size.width / 2, y};
    pf::ui::Window* window = parentView_->window();
    return parentView_->convertPointToView(corner, window ? window->contentView() : nullptr);
}
