#pragma once
// The window of a popover: borderless, above its parent window, dismissed by
// a click in the parent (or in a palette, unless palette clicks are
// allowed), by Enter, Return or Escape that no view handles, and when it
// stops being the key window.

#include "controls/popovers/VXPopoverWindowDelegate.h"
#include "controls/popovers/VXWindowFrameAnimation.h"

#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <memory>

class VXPopoverWindow;

class VXPopoverWindow {
public:
    static constexpr double ShowHideAnimationDuration = 0.1;

    VXPopoverWindow(std::unique_ptr<pf::ui::View> view, pf::ui::Window* parentWindow);
    ~VXPopoverWindow();
    VXPopoverWindow(const VXPopoverWindow&) = delete;
    VXPopoverWindow& operator=(const VXPopoverWindow&) = delete;

    // Whether the window is the window of a popover.
    static bool isPopoverWindow(const pf::ui::Window* window);

    void setDelegate(VXPopoverWindowDelegate* delegate) { delegate_ = delegate; }
    // Shows it with its bottom left at the point of the parent window (the
    // parent's content coordinates), or hides it.
    void setDisplayedOriginInParent(bool displayed, pf::Point originInParent);
    void setOriginInParent(pf::Point originInParent);
    // The window takes the size of its view, keeping its centre.
    void sizeToFitView();
    void dismissForClick() { setDisplayedOriginInParent(false, pf::ZeroPoint); }

    bool makeKeyWhenShown() const { return makeKeyWhenShown_; }
    void setMakeKeyWhenShown(bool flag) { makeKeyWhenShown_ = flag; }
    bool allowPaletteClicks() const { return allowPaletteClicks_; }
    void setAllowPaletteClicks(bool flag) { allowPaletteClicks_ = flag; }
    bool isVisible() const { return displayed_; }
    // Animated, the window grows out of the source frame (in the parent's
    // content coordinates) when shown and shrinks back into it when hidden.
    bool animateShowHide() const { return animateShowHide_; }
    void setAnimateShowHide(bool flag) { animateShowHide_ = flag; }
    void setShowAnimationSourceFrame(const pf::Rect& frame) { showAnimationSourceFrame_ = frame; }
    static double showHideAnimationDuration() { return ShowHideAnimationDuration; }
    // Takes the window's opacity to 0 over the time.
    void fadeOut(double duration) { animation_.fadeOut(window_, duration); }
    pf::ui::Window& window() { return window_; }
    pf::ui::View* view() const { return view_; }

private:
    bool shouldDismissForPressIn(pf::ui::Window* pressed);
    void displayComplete();
    void dismissComplete();
    pf::Rect sourceFrameOnScreen() const;

    pf::ui::Window window_;
    pf::ui::Window* parent_;
    pf::ui::View* view_ = nullptr;
    VXPopoverWindowDelegate* delegate_ = nullptr;
    bool makeKeyWhenShown_ = true;
    bool allowPaletteClicks_ = false;
    int monitor_ = 0;
    bool displayed_ = false;
    bool animateShowHide_ = false;
    pf::Rect showAnimationSourceFrame_{};
    VXWindowFrameAnimation animation_;
};
