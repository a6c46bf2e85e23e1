/*
 * Chooses one picture for a mode and draws it centred at its own size, unscaled. Drawing and
 * measuring both go through imageForMode, so the size given for a mode is that of the picture
 * drawn in it.
 */
#include "controls/buttons/VXRolloverImageButton.h"

#include "pf/ui/Appearance.h"

#include <cmath>

void VXRolloverImageButton::setAlternateState(bool state)
{
    alternateState_ = state;
    setNeedsDisplay();
}

VXRolloverImageButton::Image VXRolloverImageButton::imageForMode(int mode, bool* emulatePressed) const
{
    bool emulate = false;
    Image image;
    if (mode == VXRolloverButtonModeMouseOver) {
        image = rolloverImage_;
    } else if (mode == VXRolloverButtonModePressed) {
        image = pressedImage_;
        emulate = !pressedImage_;
    }
    // A rollover or pressed picture that is set wins over the alternate one; the alternate state
    // shows only where the choice falls through to here.
    if (!image)
        image = alternateState_ && alternateImage_ ? alternateImage_ : normalImage_;
    if (emulatePressed)
        *emulatePressed = emulate;
    return image;
}

void VXRolloverImageButton::doDrawRect(pf::GraphicsContext& context, const pf::Rect&, int mode)
{
    bool emulate = false;
    const Image image = imageForMode(mode, &emulate);
    if (!image)
        return;
    const pf::Size size = image->size();
    // std::round takes halves away from zero, as whole points are taken here.
    const pf::Rect at = pf::makeRect(std::round(pf::midX(bounds()) - size.width / 2),
                                     std::round(pf::midY(bounds()) - size.height / 2), size.width, size.height);
    // A pressed picture of its own is drawn with 1, like the normal one; 2 is kept for a borrowed
    // picture.
    const int drawMode = mode == VXRolloverButtonModeDisabled ? 0 : (mode == VXRolloverButtonModePressed && emulate) ? 2 : 1;
    image->drawAsButtonImageInRect(context, at, drawMode, pf::ui::Appearance::isDark());
}

pf::Size VXRolloverImageButton::sizeForMode(int mode) const
{
    const Image image = imageForMode(mode);
    return image ? image->size() : pf::ZeroSize;
}
