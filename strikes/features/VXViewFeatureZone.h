#pragma once
// Rectangles of a view where it shows a particular mouse cursor or a
// tooltip. The rendering tree makes them afresh each time a view collects
// them; the rectangle is in the coordinates of the collecting view.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

enum VXViewFeatureType : int32_t {
    VXViewFeatureCursor = 0,
    VXViewFeatureTooltip = 1,
};

// The cursors a cursor zone can name.
enum VXCursorType : int32_t {
    VXCursorArrow = 0,
    VXCursorPointingHand = 1,
    VXCursorIBeam = 2,
    VXCursorHorizontal = 3,
    VXCursorVertical = 4,
    VXCursorTableLeadingSpaceRTL = 5,
    VXCursorTableLeadingSpaceLTR = 6,
    VXCursorResizeTopLeftBottomRight = 7,
    VXCursorResizeTopRightBottomLeft = 8,
    VXCursorVerticalSmall = 9,
    VXCursorHorizontalSmall = 10,
    VXCursorTypeCount = 11,
};

class VXViewFeatureZone : public pf::Object {
public:
    VXViewFeatureZone(int32_t featureType, pf::Rect rect) : featureType_(featureType), rect_(rect) {}
    static pf::Ref<VXViewFeatureZone> initWithTypeRect(int32_t featureType, pf::Rect rect)
    {
        return pf::make<VXViewFeatureZone>(featureType, rect);
    }

    int32_t featureType() const { return featureType_; }
    pf::Rect rect() const { return rect_; }

    const char* className() const override { return "VXViewFeatureZone"; }

private:
    int32_t featureType_;
    pf::Rect rect_;
};

class VXCursorRect : public VXViewFeatureZone {
public:
    VXCursorRect(int32_t cursorType, pf::Rect rect) : VXViewFeatureZone(VXViewFeatureCursor, rect), cursorType_(cursorType) {}
    static pf::Ref<VXCursorRect> cursorRectWithCursorTypeRect(int32_t cursorType, pf::Rect rect)
    {
        return pf::make<VXCursorRect>(cursorType, rect);
    }

    int32_t cursorType() const { return cursorType_; }
    QString description() const override;

    // The cursor of a type, made with all the others on the first call and
    // kept for the life of the process; none for an unknown type, and none
    // for a type whose cursor the interface could not make.
    static pf::Object* cursorForCursorType(int32_t cursorType);

    const char* className() const override { return "VXCursorRect"; }

private:
    int32_t cursorType_;
};

// What a tooltip zone names as its owner answers: the text shown while the
// pointer rests at a point of the zone (in the coordinates of the view that
// collected it), with the zone's user data; an empty text shows none.
class VXTooltipOwner {
public:
    virtual ~VXTooltipOwner() = default;
    virtual QString viewStringForToolTipPointUserData(pf::Point point, void* userData) const = 0;
};

class VXTooltipRect : public VXViewFeatureZone {
public:
    // The owner supplies the tooltip's text (a VXTooltipOwner); it is not
    // owned.
    VXTooltipRect(pf::Rect rect, pf::Object* tooltipOwner)
        : VXViewFeatureZone(VXViewFeatureTooltip, rect), tooltipOwner_(tooltipOwner)
    {
    }
    static pf::Ref<VXTooltipRect> tooltipRectWithRectTooltipOwner(pf::Rect rect, pf::Object* tooltipOwner)
    {
        return pf::make<VXTooltipRect>(rect, tooltipOwner);
    }

    pf::Object* tooltipOwner() const { return tooltipOwner_; }

    const char* className() const override { return "VXTooltipRect"; }

private:
    pf::Object* tooltipOwner_;
};
