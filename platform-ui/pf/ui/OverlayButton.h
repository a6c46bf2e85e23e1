#pragma once
// A button another view draws, as the keyboard and assistive technologies
// reach it: a view laid over the drawn button that takes the focus by Tab,
// draws its focus ring and presses on Space or Return, as a screen reader's
// Press does. The view under it keeps drawing the button and tracking its
// clicks: the pointer goes through. Subclasses say what a press does
// (accessiblePress) and how the button reads (accessibleControl).

#include "pf/ui/View.h"

namespace pf::ui {

class OverlayButton : public View {
public:
    explicit OverlayButton(const Rect& frame);

    bool acceptsFirstResponder() const override { return true; }
    void didBecomeFirstResponder() override { setNeedsDisplay(); }
    void didResignFirstResponder() override { setNeedsDisplay(); }
    void keyDown(const KeyEvent& event) override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

protected:
    // An unmodified key other than Space and Return: true when the button
    // takes it (Tab, Escape and what it leaves go on to the window).
    virtual bool takeKey(const KeyEvent&) { return false; }
};

} // namespace pf::ui
