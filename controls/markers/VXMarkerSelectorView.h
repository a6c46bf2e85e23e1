#pragma once
// A strip of nine coloured dots, "none" at the left and markers 1 to 8 after
// it, ending at the right edge, in which the user picks the one marker of an
// object. A press on a dot follows the pointer; releasing on the same dot
// selects it and sends the action (also when it was selected already),
// releasing anywhere else changes nothing. The gaps between dots narrow
// when the strip has less room, down to none.
//
// The dots show the user's colours, read when drawn; the strip redraws when
// they change.

#include "attributes/enums/VXCharacterEnums.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/View.h"

#include <functional>

class VXMarkerSelectorView : public pf::ui::View {
public:
    using Action = std::function<void(VXMarkerSelectorView& sender)>;
    static constexpr double MarkerBitSide = 13;

    explicit VXMarkerSelectorView(const pf::Rect& frame);
    ~VXMarkerSelectorView() override;

    // The selected marker (a shared instance), or none.
    VXMarkerType* marker() const { return marker_.get(); }
    void setMarker(VXMarkerType* marker);
    void setAction(Action action) { action_ = std::move(action); }

    // The gap on each side of a dot for a width: the largest of 4, 3, 2 and
    // 1 whose strip fits, else 0.
    static double markerBitSpacingForWidth(double width);
    // With a zero size the rectangle a marker answers presses in (the nine
    // tile the strip); with a size, the dot of that size drawn in it.
    pf::Rect markerBitRectForMarkerTypeExactSize(int32_t markerValue, pf::Size size) const;
    pf::Rect markerBitRectForMarkerType(int32_t markerValue) const
    {
        return markerBitRectForMarkerTypeExactSize(markerValue, {0, 0});
    }
    // The marker whose press rectangle holds the point, or none; "any" is
    // never one.
    VXMarkerType* hitTestMarkerBit(pf::Point point) const;

    void drawMarkerBitSelectedTrackedDarkMode(pf::GraphicsContext& context, const VXMarkerType* marker, bool selected,
                                              bool tracked, bool dark) const;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

    // The press being followed: the dot pressed, and whether the pointer is
    // still over it.
    VXMarkerType* trackedMarker() const { return trackedMarker_.get(); }
    void setTrackedMarker(VXMarkerType* marker);
    bool trackingIn() const { return trackingIn_; }
    void setTrackingIn(bool in);

    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;

private:
    pf::Ref<VXMarkerType> marker_;
    pf::Ref<VXMarkerType> trackedMarker_;
    bool trackingIn_ = false;
    Action action_;
    pf::NotificationCenter::Token markersChangedToken_ = 0;
};
