#pragma once
// One button of the preferences window's pane row as the keyboard and
// assistive technologies reach it: a view over the button the row draws,
// which takes the focus by Tab, moves it along the row by the arrows, and
// shows its pane on Space or Return, or when a screen reader presses it.
// The row draws the button and tracks its clicks; this view draws only its
// focus ring and lets the pointer through.

#include "pf/ui/View.h"

class VXPreferencesToolbar;

class VXPreferencesPaneButton final : public pf::ui::View {
public:
    VXPreferencesPaneButton(const pf::Rect& frame, VXPreferencesToolbar& toolbar, int index);

    int index() const { return index_; }

    bool acceptsFirstResponder() const override { return true; }
    void didBecomeFirstResponder() override { setNeedsDisplay(); }
    void didResignFirstResponder() override { setNeedsDisplay(); }
    void keyDown(const pf::ui::KeyEvent& event) override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    pf::ui::AccessibleControl accessibleControl() const override;
    void accessiblePress() override;

private:
    VXPreferencesToolbar& toolbar_;
    int index_;
};
