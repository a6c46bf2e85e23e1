/*
 * Connects a swatch to the colour panel shared by the application. A click registers the well with
 * the panel and hands over its colour; picks go out through action, and the swatch itself changes
 * when setColor() is called.
 */
#include "window/sheets/VXDocumentSetupColorWell.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/ColorPanel.h"

VXDocumentSetupColorWell::VXDocumentSetupColorWell(const pf::Rect& frame) : View(frame) {}

VXDocumentSetupColorWell::~VXDocumentSetupColorWell()
{
    // Later picks in the picker must not reach a well that is gone.
    pf::ui::ColorPanel::shared().releaseAction(this);
}

void VXDocumentSetupColorWell::setColor(pf::Ref<VXColor> color)
{
    color_ = std::move(color);
    setNeedsDisplay();
}

void VXDocumentSetupColorWell::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Lets go of the panel, so that picks made while it is still open do not reach a disabled
    // well.
    if (!enabled)
        pf::ui::ColorPanel::shared().releaseAction(this);
    setNeedsDisplay();
}

void VXDocumentSetupColorWell::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect r = bounds();
    context.setFillColor(enabled_ ? 0.35 : 0.7, enabled_ ? 0.35 : 0.7, enabled_ ? 0.35 : 0.7, 1);
    context.fillRect(r);
    // White stands in when no colour is set. Alpha is left out of the drawing, though mouseDown()
    // passes it to the panel.
    double rgba[4] = {1, 1, 1, 1};
    if (color_)
        VXFColorGetRGBA(color_->fColor(), rgba);
    context.setFillColor(rgba[0], rgba[1], rgba[2], 1);
    context.fillRect(pf::insetRect(r, 3, 3));
}

void VXDocumentSetupColorWell::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    auto& panel = pf::ui::ColorPanel::shared();
    // Looks action up at each pick, so it may be replaced later; the second argument is the key
    // that releaseAction() takes.
    panel.setAction(
        [this](double r, double g, double b, double a) {
            if (action)
                action(r, g, b, a);
        },
        this);
    double rgba[4] = {1, 1, 1, 1};
    if (color_)
        VXFColorGetRGBA(color_->fColor(), rgba);
    panel.setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    panel.orderFront();
}
