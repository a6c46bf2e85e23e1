#pragma once
// A window without a title bar whose whole surface is a coloured frame that
// the user drags to move it; the caller's content sits inside the frame at
// an inset. The welcome window and the migration assistant stand on it.

#include "pf/ui/Window.h"
#include "controls/views/VXSimpleColorView.h"

#include <memory>

// The window's real content view: draws the colour set on it and moves the
// window while dragged, keeping it on the screen under the pointer.
class VXTarsinBorderlessWindowFrameView : public VXSimpleColorView {
public:
    explicit VXTarsinBorderlessWindowFrameView(const pf::Rect& frame) : VXSimpleColorView(frame) {}

    void mouseDown(const pf::ui::MouseEvent& event) override;
    bool acceptsFirstMouse() const { return true; }
    void frameDidChange() override;

    // The inset of the content view while the frame view's size changes.
    void setContentInset(double inset) { contentInset_ = inset; }

private:
    double contentInset_ = 0;
};

class VXTarsinBorderlessWindow {
public:
    // A borderless window with a clear background and a shadow at the
    // content rectangle (screen coordinates).
    explicit VXTarsinBorderlessWindow(const pf::Rect& contentRect);

    // The caller's content, placed in the frame view at the content inset
    // and following its size (the window owns it, so it can never be given
    // the view it already shows).
    pf::ui::View* setContentView(std::unique_ptr<pf::ui::View> view);
    pf::ui::View* contentView() const { return actualContentView_; }
    VXTarsinBorderlessWindowFrameView* frameView() const { return frameView_; }

    // Applied by the next setContentView.
    double contentInset() const { return contentInset_; }
    void setContentInset(double inset) { contentInset_ = inset; }

    // The Close command hides the window; it can be shown again as it was.
    void performClose() { window_.orderOut(); }
    bool canBecomeKeyWindow() const { return true; }
    bool canBecomeMainWindow() const { return true; }

    pf::ui::Window& window() { return window_; }

private:
    pf::ui::Window window_;
    VXTarsinBorderlessWindowFrameView* frameView_ = nullptr;
    pf::ui::View* actualContentView_ = nullptr;
    double contentInset_ = 0;
};
