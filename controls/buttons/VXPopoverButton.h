#pragma once
// The buttons that open popovers: a framed title with a pop-up arrow at its
// trailing end.

#include "controls/buttons/VXBlockBasedButton.h"

#include <QString>

class VXPopoverButton : public VXBlockBasedButton {
public:
    explicit VXPopoverButton(const pf::Rect& frame);
    QString buttonTitle() const { return buttonTitle_; }
    // Shown at the next drawing.
    void setButtonTitle(const QString& title) { buttonTitle_ = title; }

    // A button named by its title.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    bool drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const;
    QString buttonTitle_;
};
