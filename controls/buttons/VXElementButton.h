#pragma once
// A button that is not a view: a named picture at a frame inside a host view,
// which draws it and calls trackMouse from its own mouseDown after hitting
// the frame. It never owns its host.

#include "pf/ui/View.h"

#include <QString>

class VXElementButton {
public:
    // At the origin, of the named picture's size.
    VXElementButton(const QString& baseImageName, pf::ui::View* view);

    pf::Rect frame() const { return frame_; }
    void setFrame(const pf::Rect& frame) { frame_ = frame; }
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed);
    bool mouseOver() const { return mouseOver_; }
    void setMouseOver(bool over);

    // The picture centred in the frame: pressed, highlighted under the
    // pointer, or normal.
    void drawInContext(pf::GraphicsContext& context, bool dark) const;
    // Follows the press until the release; answers whether it ended inside.
    bool trackMouse();

private:
    QString baseImageName_;
    pf::ui::View* view_;
    pf::Rect frame_;
    bool pressed_ = false;
    bool mouseOver_ = false;
};
