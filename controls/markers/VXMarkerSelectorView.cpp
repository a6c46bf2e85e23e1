/*
 * Drawing and hit testing take their rectangles from the same function,
 * markerBitRectForMarkerTypeExactSize, so a dot and the area that answers for it stay aligned at
 * every width. A press is a small state machine: mouseDown records the dot under the pointer,
 * mouseDragged updates whether the pointer is still over it, and mouseUp turns that state into a
 * selection and an action. The selected marker is kept apart from the tracked one and stays
 * unchanged until the release.
 */
#include "controls/markers/VXMarkerSelectorView.h"

#include "attributes/styles/markers/VXMarkerNames.h"
#include "attributes/colors/VXFColorGraphics.h"

#include "pf/ui/Appearance.h"

namespace {

constexpr int32_t kSelectorNoneValue = 0;
constexpr int32_t kSelectorLastValue = 8;
// Nine dots side by side with no gaps.
constexpr double kNarrowestStripWidth = 9 * VXMarkerSelectorView::MarkerBitSide;
constexpr double kSelectorDotGray = 74.0 / 255;
constexpr double kSelectorDarkNoneDotGray = 228.0 / 255;

// Nine dots have eight gaps between them, each made of the spacing of two neighbours, hence 16
// spacings. Spacing 4 gives 64 + 117 = 181 and spacing 1 gives 133.
double stripWidthForSpacing(double spacing) { return 16 * spacing + kNarrowestStripWidth; }

// An oval filling the rectangle, as four quarter curves.
void addOvalInRect(pf::GraphicsContext& c, const pf::Rect& r)
{
    constexpr double k = 0.5522847498;   // control distance of a quarter circle
    const double cx = pf::midX(r), cy = pf::midY(r), rx = r.size.width / 2, ry = r.size.height / 2;
    c.beginPath();
    c.moveTo({cx + rx, cy});
    c.curveTo({cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
    c.curveTo({cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
    c.curveTo({cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
    c.curveTo({cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
    c.closePath();
}

void fillOval(pf::GraphicsContext& c, const pf::Rect& r)
{
    addOvalInRect(c, r);
    c.fillPath();
}

void setGrayFill(pf::GraphicsContext& c, double gray) { c.setFillColor(gray, gray, gray, 1); }

} // namespace

VXMarkerSelectorView::VXMarkerSelectorView(const pf::Rect& frame) : View(frame)
{
    markersChangedToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMarkersManagerMarkersDidChangeNotification, nullptr, [this](const pf::Notification&) { setNeedsDisplay(); });
}

VXMarkerSelectorView::~VXMarkerSelectorView()
{
    // The observer's lambda uses this view, so it must not outlast it.
    pf::NotificationCenter::defaultCenter().removeObserver(markersChangedToken_);
}

// Selecting from code redraws but sends no action; only mouseUp does that.
void VXMarkerSelectorView::setMarker(VXMarkerType* marker)
{
    if (marker == marker_.get())
        return;
    marker_ = pf::Ref<VXMarkerType>(marker);
    setNeedsDisplay();
}

// A width of 150 gives 2, since 165 is too wide and 149 fits. Below 133 the dots touch.
double VXMarkerSelectorView::markerBitSpacingForWidth(double width)
{
    for (double spacing = 4; spacing >= 1; --spacing)
        if (stripWidthForSpacing(spacing) <= width)
            return spacing;
    return 0;
}

pf::Rect VXMarkerSelectorView::markerBitRectForMarkerTypeExactSize(int32_t markerValue, pf::Size size) const
{
    const pf::Rect b = bounds();
    const double s = markerBitSpacingForWidth(b.size.width);
    const double a = markerValue;
    // The strip is laid out from the right edge, so in a view narrower than 117 its left end falls
    // outside the bounds.
    const double stripX = pf::maxX(b) - stripWidthForSpacing(s);
    // Dots repeat every 2 * s + 13 points, and a press area starts s before its dot, except for
    // the first, which has no gap on its left. With s = 4, marker 1 answers from 17 to 38 and its
    // dot covers 21 to 34, measured from stripX.
    const double hitX = stripX + (markerValue == kSelectorNoneValue ? 0 : (2 * s + MarkerBitSide) * a - s);
    const double middle = pf::midY(b);
    if (size.width == 0 && size.height == 0) {
        // The two end areas have a gap on one side only, so they are s narrower. With s = 4,
        // "none" ends at 17, just where marker 1 begins.
        const double width = MarkerBitSide + (markerValue == kSelectorNoneValue ? 0 : s) + (markerValue == kSelectorLastValue ? 0 : s);
        return pf::makeRect(hitX, middle - 10, width, 20);
    }
    // Adding s steps over the gap from the press area's edge to the dot. The dot sits one point
    // lower in y than the exact middle.
    return pf::makeRect(hitX + (markerValue == kSelectorNoneValue ? 0 : s), middle - size.height / 2 - 1, size.width,
                        size.height);
}

VXMarkerType* VXMarkerSelectorView::hitTestMarkerBit(pf::Point point) const
{
    const pf::Ref<pf::Array> instances = VXMarkerType::allInstances();
    for (const pf::Ref<pf::Object>& instance : *instances) {
        auto* marker = static_cast<VXMarkerType*>(instance.get());
        if (marker != VXMarkerType::anyMarkerType() && pf::rectContainsPoint(markerBitRectForMarkerType(marker->value()), point))
            return marker;
    }
    return nullptr;
}

void VXMarkerSelectorView::drawMarkerBitSelectedTrackedDarkMode(pf::GraphicsContext& c, const VXMarkerType* marker,
                                                                 bool selected, bool tracked, bool dark) const
{
    const pf::Rect dot = markerBitRectForMarkerTypeExactSize(marker->value(), {MarkerBitSide, MarkerBitSide});
    double dotGray = kSelectorDotGray;
    if (marker->value() == kSelectorNoneValue) {
        const double ring = dark ? 0.5 : kSelectorDotGray;
        c.setStrokeColor(ring, ring, ring, 1);
        c.setLineWidth(1);
        // The inset of half the line width keeps the 1-point ring inside the dot's 13 points.
        addOvalInRect(c, pf::insetRect(dot, 0.5, 0.5));
        c.strokePath();
        dotGray = dark ? kSelectorDarkNoneDotGray : kSelectorDotGray;
    } else if (pf::Ref<VXColor> color = marker->vxColor()) {
        VXFColorSetFillIn(&c, color->fColor());
        fillOval(c, dot);
    }
    if (selected) {
        setGrayFill(c, dotGray);
        // Leaves a centre of 5 points out of 13.
        fillOval(c, pf::insetRect(dot, 4, 4));
    }
    // Drawn last, so the shade darkens or lightens the selection centre too.
    if (tracked) {
        const double shade = dark ? 1 : 0;
        c.setFillColor(shade, shade, shade, 0.2);
        fillOval(c, dot);
    }
}

void VXMarkerSelectorView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const pf::Ref<pf::Array> instances = VXMarkerType::allInstances();
    for (const pf::Ref<pf::Object>& instance : *instances) {
        auto* marker = static_cast<VXMarkerType*>(instance.get());
        if (marker == VXMarkerType::anyMarkerType())
            continue;
        drawMarkerBitSelectedTrackedDarkMode(context, marker, marker == marker_.get(),
                                             marker == trackedMarker_.get() && trackingIn_, dark);
    }
}

// A press that misses every dot passes null, which also clears trackingIn_, so later drags and the
// release do nothing.
void VXMarkerSelectorView::setTrackedMarker(VXMarkerType* marker)
{
    trackedMarker_ = pf::Ref<VXMarkerType>(marker);
    trackingIn_ = marker != nullptr;
    setNeedsDisplay();
}

void VXMarkerSelectorView::setTrackingIn(bool in)
{
    if (!trackedMarker_ || in == trackingIn_)
        return;
    trackingIn_ = in;
    setNeedsDisplay();
}

void VXMarkerSelectorView::mouseDown(const pf::ui::MouseEvent& event) { setTrackedMarker(hitTestMarkerBit(event.location)); }

void VXMarkerSelectorView::mouseDragged(const pf::ui::MouseEvent& event)
{
    // The first test matters: with nothing tracked, a pointer outside every dot would compare null
    // with null and count as a match.
    setTrackingIn(trackedMarker_ && hitTestMarkerBit(event.location) == trackedMarker_.get());
}

void VXMarkerSelectorView::mouseUp(const pf::ui::MouseEvent&)
{
    pf::Ref<VXMarkerType> chosen;
    // The release trusts the state left by the last press or drag and does not test its own
    // location. The marker is copied first because setTrackedMarker(nullptr) clears it.
    if (trackingIn_)
        chosen = trackedMarker_;
    setTrackedMarker(nullptr);
    if (!chosen)
        return;
    // Selection comes before the action, so the receiver reads the new marker from the sender.
    setMarker(chosen.get());
    if (action_)
        action_(*this);
}
