/*
 * Keeps a picture built from the button's settings and draws it through the block given to the
 * base class. The setters go through change, which rebuilds the picture only when a value differs.
 */
#include "controls/buttons/VXSquareButton.h"

#include "controls/drawing/VXUIDrawing.h"

VXSquareButton::VXSquareButton(const pf::Rect& frame) : VXBlockBasedButton(frame)
{
    // The block looks up image_ at each drawing, so a rebuilt picture needs no new block. Before
    // the first build it draws nothing and still returns true.
    setDrawBlock([this](int, const pf::Rect& rect, pf::GraphicsContext& context) {
        if (image_)
            image_->drawInRect(context, rect);
        return true;
    });
}

template <class T>
void VXSquareButton::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    refreshImage();
}

void VXSquareButton::setDirectionEnabled(bool enabled) { change(directionEnabled_, enabled); }
void VXSquareButton::setIsRTL(bool rtl) { change(isRTL_, rtl); }
void VXSquareButton::setIsToggle(bool toggle) { change(isToggle_, toggle); }
void VXSquareButton::setToggleState(bool state) { change(toggleState_, state); }
void VXSquareButton::setImageBaseName(const QString& name) { change(imageBaseName_, name); }

void VXSquareButton::setImageBaseNameFromImageName(const QString& imageName)
{
    // "Lock~Small" gives "Lock"; a name without "~" is taken whole.
    setImageBaseName(imageName.section(QLatin1Char('~'), 0, 0));
}

void VXSquareButton::refreshImage()
{
    // The settings are taken now; the appearance when the picture is drawn.
    const QString base = imageBaseName_;
    // Copies in locals keep the button itself out of the closure, so a picture handed out by
    // image() can outlive the button.
    const bool direction = directionEnabled_, rtl = isRTL_, toggle = isToggle_, state = toggleState_;
    image_ = std::make_shared<VXControlImage>(frame().size, [=](pf::GraphicsContext& context, const pf::Rect& rect) {
        VXUIDrawing::drawSquareButtonInRect(&context, pf::makeRect(0, 0, rect.size.width, rect.size.height), base,
                                            direction, rtl, toggle, state, false);
    });
    setNeedsDisplay();
}
