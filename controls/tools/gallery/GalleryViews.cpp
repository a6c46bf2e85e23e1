/*
 * Draws the gallery's own views, asking for the appearance at each draw instead of storing
 * colours. GalleryBackground passes left-to-right rectangles through placed(), which mirrors them
 * when needed, and swatchRect() serves both the drawing and the frames the gallery reports. The
 * slider turns a mouse position into a value in follow() and places its knob by the inverse sum,
 * so those two must change together.
 */
#include "controls/tools/gallery/GalleryViews.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXControlImage.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t appearanceFlags() { return pf::ui::Appearance::isDark() ? uint32_t(VXInterfaceColorDark) : 0u; }

// Centres the title. The label is drawn from its top left corner and y grows upwards, so half the
// height is added: a 40 by 14 label in a 100 by 30 rectangle starts at 30, 22.
void drawTitle(pf::GraphicsContext& context, const QString& title, const pf::Rect& rect, bool dark)
{
    pf::TextLabel::Run run;
    run.length = int(title.size());
    run.family = "DejaVu Sans";
    run.size = 12;
    const double level = dark ? 0.9 : 0.1;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = level;
    pf::TextLabel label(title, {run}, {});
    const pf::Size size = label.size();
    label.draw(&context, {pf::midX(rect) - size.width / 2, pf::midY(rect) + size.height / 2});
}

} // namespace

pf::Rect GalleryBackground::placed(const pf::Rect& ltr) const
{
    if (!rtl_)
        return ltr;
    return pf::makeRect(frame().size.width - ltr.origin.x - ltr.size.width, ltr.origin.y, ltr.size.width,
                        ltr.size.height);
}

// Lays the roles out in rows of 18, going down. Role 20 has index 19, so column 1 and row 1, at
// 50, 80; in a 600 wide mirrored view its x becomes 600 - 50 - 20 = 530.
pf::Rect GalleryBackground::swatchRect(int role) const
{
    const int index = role - 1;
    const int column = index % 18, row = index / 18;
    return placed(pf::makeRect(20 + column * 30, 110 - row * 30, 20, 20));
}

void GalleryBackground::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const uint32_t flags = appearanceFlags();
    const bool dark = flags != 0;
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(11, flags));
    context.fillRect(bounds());
    for (int role = 1; role <= 54; ++role) {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(role, flags));
        context.fillRect(swatchRect(role));
    }
    // The frame and the badge are drawn here and are no views, so the controls laid over the
    // background must leave x 250 to 350 and 370 to 450 free at this height.
    VXUIDrawing::drawRecessedFrameInRectCornerRadius(&context, placed(pf::makeRect(250, 170, 100, 30)), 4);
    const pf::Rect badge = placed(pf::makeRect(370, 176, 80, 20));
    VXDrawTagBadge(&context, "tag", true, nullptr, pf::ui::Appearance::interfaceIsRTL(), dark, 12, badge.origin.x,
                   badge.origin.y + 5);
}

std::unique_ptr<VXBlockBasedButton> makeTitledButton(const pf::Rect& frame, const QString& title, bool withArrow)
{
    auto button = std::make_unique<VXBlockBasedButton>(frame);
    VXBlockBasedButton* self = button.get();
    button->setDrawBlock([self, title, withArrow](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        if (state == VXBlockButtonDrawStateDisabled)
            return false;
        const bool dark = pf::ui::Appearance::isDark();
        const bool pressed = state == VXBlockButtonDrawStatePressed;
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, rect, 4, pressed);
        drawTitle(context, title, rect, dark);
        if (withArrow) {
            const bool rtl = pf::ui::Appearance::interfaceIsRTL();
            const double x = rtl ? pf::minX(rect) + 8 : pf::maxX(rect) - 8;
            VXDrawButtonImageNamed(&context, "popup_arrow_single", {x, pf::midY(rect)}, pressed ? 2 : 1, dark);
        }
        (void)self;
        return true;
    });
    return button;
}

void GallerySlider::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const uint32_t flags = appearanceFlags();
    const pf::Rect b = bounds();
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(27, flags));
    VXFillRoundedRect(&context, 2, pf::makeRect(8, pf::midY(b) - 2, b.size.width - 16, 4));
    // The knob stands where the value puts it; right to left, 0 is at the right.
    const double span = b.size.width - 16;
    const double fraction = value_ / 100.0;
    const double centre = 8 + (rtl_ ? 1 - fraction : fraction) * span;
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(6, flags));
    context.beginPath();
    context.addArc({centre, pf::midY(b)}, 8, 0, 2 * M_PI, false);
    context.closePath();
    context.fillPath();
}

// The track is inset by 8 at each end. At a width of 200 the span is 184, so x 54 gives 46 / 184 =
// 0.25 and the value 25, or 75 from right to left. Positions beyond the ends are clamped.
void GallerySlider::follow(double x)
{
    const double span = bounds().size.width - 16;
    double fraction = std::clamp((x - 8) / span, 0.0, 1.0);
    if (rtl_)
        fraction = 1 - fraction;
    const int value = int(std::lround(fraction * 100));
    if (value != value_) {
        value_ = value;
        setNeedsDisplay();
    }
}

// The press itself moves the knob, so a click without a drag works too. The loop keeps control
// until the button is up, and released then gets the final value once, even if it has not changed.
void GallerySlider::mouseDown(const pf::ui::MouseEvent& event)
{
    follow(event.location.x);
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent())
        follow(e.location.x);
    if (released)
        released(value_);
}

void GalleryPopoverContent::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    drawTitle(context, "Popover", bounds(), pf::ui::Appearance::isDark());
}
