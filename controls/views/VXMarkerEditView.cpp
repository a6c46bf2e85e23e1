/*
 * Lets the user rename and recolour one marker and reports either change through a single apply
 * block. The row holds its own copy of the name and colour: a pick in the shared colour panel, or
 * the end of editing in the field, first updates that copy and then calls the block with the row
 * itself. The setters for name and colour only store, so filling a row reports nothing, and adjust
 * has to run after setMarkerName for the field to show the name.
 */
#include "controls/views/VXMarkerEditView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ColorPanel.h"
#include "pf/ui/TrackingLoop.h"

#include <cmath>

namespace {

constexpr double kSquareSide = 16;

// The one-point frame drawn inside the rectangle.
void frameRect(pf::GraphicsContext& context, const pf::Rect& r)
{
    context.fillRect(pf::makeRect(r.origin.x, r.origin.y, r.size.width, 1));
    context.fillRect(pf::makeRect(r.origin.x, pf::maxY(r) - 1, r.size.width, 1));
    context.fillRect(pf::makeRect(r.origin.x, r.origin.y + 1, 1, r.size.height - 2));
    context.fillRect(pf::makeRect(pf::maxX(r) - 1, r.origin.y + 1, 1, r.size.height - 2));
}

} // namespace

VXMarkerEditView::VXMarkerEditView() : View(pf::makeRect(0, 0, 100, rowHeight()))
{
    auto field = std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 50, 20));
    field->setRightToLeft(pf::ui::Appearance::interfaceIsRTL());
    field->setEditable(true);
    field->setBordered(false);
    // Its text is its value; the name says what the value is.
    field->setAccessibleName(VXLocalizedString("Marker name"));
    field->didEndEditing = [this] { controlTextDidEndEditing(); };
    // The field's ownership moves to the view here; the member is a borrowed pointer, good only
    // while the field stays a subview.
    nameTextField_ = static_cast<pf::ui::TextField*>(addSubview(std::move(field)));
    adjustContent();
}

VXMarkerEditView::~VXMarkerEditView()
{
    // Later picks in the panel must reach no row that is gone.
    pf::ui::ColorPanel::shared().releaseAction(this);
}

void VXMarkerEditView::setMarkerColor(pf::Ref<VXColor> color) { markerColor_ = std::move(color); }

void VXMarkerEditView::setColorClickHilight(bool hilight)
{
    if (hilight == colorClickHilight_)
        return;
    colorClickHilight_ = hilight;
    setNeedsDisplay();
}

VXMarkerEditView::Layout VXMarkerEditView::viewLayout() const
{
    const pf::Rect b = bounds();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // The square's centre lies 22 points in from the leading edge. In a row 100 by 24 at the
    // origin, left to right, the square starts at x 22 - 8 = 14 and y 12 - 8 = 4, and the field
    // runs from x 44 to 92. Right to left, the square starts at x 70 and the field runs from 8 to
    // 56.
    const double centreX = rtl ? pf::maxX(b) - 22 : pf::minX(b) + 22;
    const pf::Rect square = pf::makeRect(std::round(centreX - kSquareSide / 2), std::round(pf::midY(b) - kSquareSide / 2),
                                         kSquareSide, kSquareSide);
    const pf::Rect field = pf::makeRect(std::round(pf::minX(b) + (rtl ? 8 : 44)), square.origin.y, b.size.width - 52, 16);
    return {square, field};
}

void VXMarkerEditView::adjustContent()
{
    // The pointer is null until the constructor has added the field.
    if (nameTextField_)
        nameTextField_->setFrame(viewLayout().nameField);
}

void VXMarkerEditView::adjust() { nameTextField_->setStringValue(markerName_); }

void VXMarkerEditView::apply()
{
    if (applyBlock_)
        applyBlock_(this);
}

void VXMarkerEditView::showColorPanel()
{
    auto& panel = pf::ui::ColorPanel::shared();
    // The second argument names the row as the action's owner, the same key the destructor hands
    // to releaseAction. The lambda holds a bare this, so the two calls must stay paired.
    panel.setAction([this](double r, double g, double b, double a) { setMarkerColorAction(r, g, b, a); }, this);
    double rgba[4];
    // With no colour set, or one that yields no RGBA values, the panel is opened without being
    // given a colour.
    if (markerColor_ && VXFColorGetRGBA(markerColor_->fColor(), rgba))
        panel.setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    panel.orderFront();
}

void VXMarkerEditView::setMarkerColorAction(double red, double green, double blue, double alpha)
{
    // Stored before apply runs, since the block is handed only the row and no colour of its own.
    markerColor_ = VXColor::colorWithRedGreenBlueAlpha(red, green, blue, alpha);
    setNeedsDisplay();
    apply();
}

void VXMarkerEditView::controlTextDidEndEditing()
{
    const QString text = nameTextField_->stringValue();
    // Editing can end with the text unchanged; that must not count as an edit, so the block is not
    // called.
    if (text == markerName_)
        return;
    markerName_ = text;
    apply();
}

void VXMarkerEditView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect square = viewLayout().colorSquare;
    // Half a point in, the one-point stroke falls on whole points: for a square from 14 to 30 the
    // path runs from 14.5 to 29.5, and the stroke covers 14 to 15 and 29 to 30.
    const pf::Rect inside = pf::insetRect(square, 0.5, 0.5);
    if (markerColor_) {
        VXFColorSetFillIn(&context, markerColor_->fColor());
        context.fillRect(inside);
    }
    context.beginPath();
    context.addRect(inside);
    context.setStrokeColor(151.0 / 255, 151.0 / 255, 151.0 / 255, 1);
    context.setLineWidth(1);
    context.strokePath();
    // Painted after the colour so that it darkens it while the press is on the square.
    if (colorClickHilight_) {
        context.setFillColor(0, 0, 0, 0.5);
        context.fillRect(inside);
    }
    context.setFillColor(177.0 / 255, 177.0 / 255, 177.0 / 255, 1);
    // This frame lies in the ring just outside the square: the negative inset turns 16 points into
    // 18.
    frameRect(context, pf::insetRect(square, -1, -1));
}

void VXMarkerEditView::mouseDown(const pf::ui::MouseEvent& event)
{
    const pf::Rect square = viewLayout().colorSquare;
    if (!pf::rectContainsPoint(square, event.location))
        return;
    setColorClickHilight(true);
    pf::ui::TrackingLoop loop(*this);
    // The loop takes the events itself until the button is released, so mouseDown returns only
    // then. Dragging off the square and back turns the highlight off and on again.
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::MouseDragged)
            setColorClickHilight(pf::rectContainsPoint(square, e.location));
    }
    // The highlight doubles as the record of whether the pointer was last seen on the square, so
    // it is read before it is cleared.
    const bool open = colorClickHilight_;
    setColorClickHilight(false);
    if (open)
        showColorPanel();
}
