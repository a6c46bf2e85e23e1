#pragma once
// A button that looks like a link: its title in the link colour, underlined
// except while the pointer is over it; as wide as its title.

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include <QString>

class VXLinkButton : public VXBlockBasedButton {
public:
    explicit VXLinkButton(const pf::Rect& frame);
    QString title() const { return title_; }
    // A new title makes the button its width plus 4 (the height stays).
    void setTitle(const QString& title);
    // The interface font at 12 points.
    static pf::TextLabel::Run textAttributes();
    // A button named by its title.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    bool drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const;
    QString title_;
};
