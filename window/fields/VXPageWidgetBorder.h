#pragma once
// A border line that the mouse drags by the small grip in its middle: the
// edge of a header or footer being edited, whose height it sets. The line
// runs from its start rightwards (horizontal) or upwards over its length,
// in the coordinates of the view it is drawn in.

#include "pf/GraphicsContext.h"
#include "pf/Geometry.h"

#include <cstdint>

class VXPageWidgetBorder {
public:
    explicit VXPageWidgetBorder(bool horizontal) : horizontal_(horizontal) {}

    void setStartLengthPrefixLengthSuffixLength(pf::Point start, double length, double prefixLength,
                                                double suffixLength);
    void setIsDashed(bool dashed) { dashed_ = dashed; }
    // The interface colour role of the line.
    void setColorType(int32_t role) { colorType_ = role; }
    void setSelected(bool selected) { selected_ = selected; }
    bool selected() const { return selected_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    pf::Point startPoint() const { return start_; }
    double length() const { return length_; }

    // 11 × 5 (5 × 11 upright) round the middle of the line.
    pf::Rect handleFrame() const;
    // The centre of the handle, on the line.
    pf::Point referencePoint() const;
    bool hitTest(pf::Point point) const { return pf::rectContainsPoint(handleFrame(), point); }
    void drawInContextDarkMode(pf::GraphicsContext* context, bool dark) const;

private:
    pf::Point alongBy(pf::Point from, double distance) const;

    int32_t colorType_ = 1;
    bool horizontal_;
    bool dashed_ = false;
    pf::Point start_{0, 0};
    double length_ = 0;
    bool selected_ = false;
    bool enabled_ = true;
    double prefixLength_ = 0;
    double suffixLength_ = 0;
};
