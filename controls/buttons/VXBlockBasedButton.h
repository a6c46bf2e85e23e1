#pragma once
// The plain push button whose whole look comes from a draw block: it tracks
// hover and press itself and sends its action on a release inside.

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <functional>

enum VXBlockButtonDrawState : int {
    VXBlockButtonDrawStateNormal = 0,
    VXBlockButtonDrawStatePressed = 1,
    VXBlockButtonDrawStateMouseOver = 2,
    VXBlockButtonDrawStateDisabled = 3,
};

class VXBlockBasedButton : public pf::ui::View {
public:
    // Draws the state into the rectangle (the bounds); answers true when it
    // drew that state itself, false for the normal look instead.
    using DrawBlock = std::function<bool(int state, const pf::Rect& rect, pf::GraphicsContext& context)>;
    // What a click sends; the target and action of the button in one.
    using Action = std::function<void(VXBlockBasedButton& sender)>;

    explicit VXBlockBasedButton(const pf::Rect& frame);

    const DrawBlock& drawBlock() const { return drawBlock_; }
    void setDrawBlock(DrawBlock block) { drawBlock_ = std::move(block); }
    void setAction(Action action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // A button of a dialog that Tab reaches: while enabled it takes the
    // keyboard focus, shows it with a ring, and Space or Return presses it.
    // Off by default: in palettes and popovers the window's keyboard keeper
    // moves among the buttons itself.
    void setTakesKeyboardFocus(bool takes);
    pf::Ref<pf::Object> representedObject() const { return representedObject_; }
    void setRepresentedObject(pf::Ref<pf::Object> object) { representedObject_ = std::move(object); }
    bool drawDisabledOnBackgroundWindow() const { return drawDisabledOnBackgroundWindow_; }
    void setDrawDisabledOnBackgroundWindow(bool flag) { drawDisabledOnBackgroundWindow_ = flag; }

    bool mouseOver() const { return mouseOver_; }
    void setMouseOver(bool over);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);

    // Sends the action; subclasses change their value first, then call it.
    virtual void handleClick();
    // Only buttons of floating windows (palettes, panels) take the click
    // that activates their window.
    bool acceptsFirstMouse() const;
    pf::Size intrinsicContentSize() const { return frame().size; }
    // The state the next drawing shows.
    int drawState() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseEntered(const pf::ui::MouseEvent& event) override;
    void mouseExited(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }
    bool acceptsFirstResponder() const override { return takesKeyboardFocus_ && enabled_; }
    void didBecomeFirstResponder() override { setNeedsDisplay(); }
    void didResignFirstResponder() override { setNeedsDisplay(); }
    void keyDown(const pf::ui::KeyEvent& event) override;

    // A push button, named by its accessible name or tooltip.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    void drawKeyboardFocusRing(pf::GraphicsContext& context);

    DrawBlock drawBlock_;
    Action action_;
    pf::Ref<pf::Object> representedObject_;
    bool enabled_ = true;
    bool mouseOver_ = false;
    bool clickHilight_ = false;
    bool drawDisabledOnBackgroundWindow_ = false;
    bool takesKeyboardFocus_ = false;
};
