/*
 * Holds the pressed and pointer state of a picture drawn inside a host view, and asks the host to
 * repaint the frame when either changes. trackMouse drives setPressed during a press, and
 * drawInContext turns the two flags into a draw mode.
 */
#include "controls/buttons/VXElementButton.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/images/VXControlImage.h"

VXElementButton::VXElementButton(const QString& baseImageName, pf::ui::View* view)
    : baseImageName_(baseImageName), view_(view)
{
    // A name without a picture gives a 0 by 0 frame.
    const auto image = VXControlImage::named(baseImageName_);
    frame_ = pf::makeRect(0, 0, image ? image->size().width : 0, image ? image->size().height : 0);
}

void VXElementButton::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    if (view_)
        view_->setNeedsDisplayInRect(frame_);
}

void VXElementButton::setMouseOver(bool over)
{
    if (mouseOver_ == over)
        return;
    mouseOver_ = over;
    if (view_)
        view_->setNeedsDisplayInRect(frame_);
}

void VXElementButton::drawInContext(pf::GraphicsContext& context, bool dark) const
{
    // Pressed wins over the pointer, so a held button under the pointer uses mode 2, not 3.
    const int drawMode = pressed_ ? 2 : mouseOver_ ? 3 : 1;
    VXDrawButtonImageNamed(&context, baseImageName_, {pf::midX(frame_), pf::midY(frame_)}, drawMode, dark);
}

bool VXElementButton::trackMouse()
{
    if (!view_)
        return false;
    return VXTrackPress(
        *view_, [this](pf::Point p) { return pf::rectContainsPoint(frame_, p); },
        [this](bool pressed) { setPressed(pressed); });
}
