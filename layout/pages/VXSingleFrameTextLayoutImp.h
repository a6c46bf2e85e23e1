#pragma once
// Text boxes measure their text with this: the text set by the single-frame
// engine in one frame of the width, with no document around it.

#include "structures/objects/VXSingleFrameTextLayout.h"

class VXSingleFrameTextLayoutImp : public VXSingleFrameTextLayout {
public:
    // Each line's width is its text and start margin, without the blank
    // space its alignment left after it.
    Result layoutTextInFrameWidth(const pf::AttributedString* text, double width) const override;

    static const VXSingleFrameTextLayoutImp* shared();
};
