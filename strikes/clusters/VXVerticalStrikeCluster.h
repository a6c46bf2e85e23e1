#pragma once
// Lines stacked from top to bottom: the lines of a frame set on its own (a
// label, a text box's frame). The first child stands on top, the last rests
// on y 0; the cluster is as wide as its widest line and as high as all of
// them together.

#include "strikes/lines/VXContainerStrike.h"

class VXVerticalStrikeCluster : public VXContainerStrike {
public:
    // Takes the lines over, in reading order.
    static pf::Ref<VXVerticalStrikeCluster> initWithStrikesNoCopyLogicalRange(std::vector<pf::Ref<VXStrike>> strikes,
                                                                            pf::Range logicalRange);
    VXVerticalStrikeCluster(std::vector<pf::Ref<VXStrike>> strikes, pf::Range logicalRange);

    void calculateMeasures() override;
    void layout() override;
    // Below the lines: the end of the text; above them: its start.
    VXCharacterEdge hitTestStrike(pf::Point point, bool adjustForClick) const override;
    pf::Rect refreshingBounds() const override;

    const char* className() const override { return "VXVerticalStrikeCluster"; }
};
