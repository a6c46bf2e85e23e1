#pragma once
// The separator drawn above a note area. The line that opens the area
// carries it; its height is added to that line's height and the rule is
// drawn at linePosition above the divider's origin.

#include "attributes/colors/VXColor.h"

#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <cstdint>

class VXDivider : public pf::Object {
public:
    static pf::Ref<VXDivider> initWithHeight(double height, bool drawesLine, double linePosition, int32_t strokeType,
                                             double strokeWidth, pf::Ref<VXColor> strokeColor, double strokeStart,
                                             double strokeEnd);

    double height() const { return height_; }
    bool drawesLine() const { return drawesLine_; }
    double linePosition() const { return linePosition_; }
    int32_t strokeType() const { return strokeType_; }
    double strokeWidth() const { return strokeWidth_; }
    VXColor* strokeColor() const { return strokeColor_.get(); }
    double strokeStart() const { return strokeStart_; }
    double strokeEnd() const { return strokeEnd_; }

    void drawInContext(pf::GraphicsContext* context, pf::Point origin, uint32_t renderOptions,
                       uint32_t viewOptions) const;

    const char* className() const override { return "VXDivider"; }

    // Use initWithHeight; public only for pf::make.
    VXDivider() = default;

private:
    double height_ = 0;
    bool drawesLine_ = false;
    double linePosition_ = 0;
    int32_t strokeType_ = 0;
    double strokeWidth_ = 0;
    pf::Ref<VXColor> strokeColor_;
    double strokeStart_ = 0;
    double strokeEnd_ = 0;
};
