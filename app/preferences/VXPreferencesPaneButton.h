#pragma once
// One button of the preferences window's pane row as the keyboard and
// assistive technologies reach it: a view over the button the row draws,
// which takes the focus by Tab, moves it along the row by the arrows, and
// shows its pane on Space or Return, or when a screen reader presses it.
// The row draws the button and tracks its clicks.

#include "pf/ui/OverlayButton.h"

class VXPreferencesToolbar;

class VXPreferencesPaneButton final : public pf::ui::OverlayButton {
public:
    VXPreferencesPaneButton(const pf::Rect& frame, VXPreferencesToolbar& toolbar, int index);

    int index() const { return index_; }

    pf::ui::AccessibleControl accessibleControl() const override;
    void accessiblePress() override;

private:
    bool takeKey(const pf::ui::KeyEvent& event) override;

    VXPreferencesToolbar& toolbar_;
    int index_;
};
