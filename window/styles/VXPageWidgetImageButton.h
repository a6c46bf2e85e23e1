#pragma once
// One of the two buttons under the page picture's background image (remove
// the image, open its inspector) as the keyboard and assistive technologies
// reach it: a view over the button the picture draws, which takes the focus
// by Tab, selects the image when it does (so that both buttons show), and
// acts on Space or Return, or when a screen reader presses it. The picture
// draws the button and tracks its clicks.

#include "pf/ui/OverlayButton.h"

class VXPageWidget;

class VXPageWidgetImageButton final : public pf::ui::OverlayButton {
public:
    enum class Action { RemoveImage, ShowInspector };

    VXPageWidgetImageButton(VXPageWidget& widget, Action action);

    Action action() const { return action_; }

    bool acceptsFirstResponder() const override;
    void didBecomeFirstResponder() override;
    pf::ui::AccessibleControl accessibleControl() const override;
    void accessiblePress() override;

private:
    VXPageWidget& widget_;
    Action action_;
};
