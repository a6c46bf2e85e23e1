#pragma once
// One line number beside a column: the number set as a line of its own in
// the line-numbering style, with its baseline at a position in the column's
// coordinates. The column decides which lines are numbered and how far from
// the text the numbers stand.

#include "strikes/lines/VXLineStrike.h"

#include "attributes/styles/section/VXLineNumberingAttributes.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <cstdint>

class VXLineNumberRendering : public pf::Object {
public:
    // The number's line, with its baseline at (0, height).
    static pf::Ref<VXLineNumberRendering> initWithLineNumberAttributesVerticalPosition(
        uint64_t lineNumber, const VXLineNumberingAttributes* attributes, double verticalPosition);
    static pf::Ref<VXLineNumberRendering> initWithStrikePosition(pf::Ref<VXLineStrike> strike, pf::Point position);
    // The number written in the attributes' notation, in their character
    // attributes, as one line; none without attributes.
    static pf::Ref<VXLineStrike> generateStrikeWithNumberAttributes(uint64_t number,
                                                                   const VXLineNumberingAttributes* attributes);

    VXLineStrike* strike() const { return strike_.get(); }
    // x of the number's left edge, y of its baseline.
    pf::Point position() const { return position_; }
    void setHorizontalPosition(double x) { position_.x = x; }
    // The line's size; zero without one.
    pf::Size size() const;
    // A rendering of the same line at the same place (the line is shared).
    pf::Ref<pf::Object> copy() const override;

    // Draws the number with its baseline at the position, in the dark
    // appearance when the options ask for it; other options do not reach it.
    void drawInContextRenderOptions(pf::GraphicsContext* context, uint32_t renderOptions);

    const char* className() const override { return "VXLineNumberRendering"; }

    VXLineNumberRendering(pf::Ref<VXLineStrike> strike, pf::Point position);

private:
    pf::Ref<VXLineStrike> strike_;
    pf::Point position_;
};
