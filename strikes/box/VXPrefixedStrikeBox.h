#pragma once
// A strike box over part of a text whose lines begin with characters that
// are not the owner's: a note's lines start with its symbol and the suffix
// after it. Only the box that starts the text shows them, but every box's
// lines count them, so the box moves each offset it takes or gives by the
// prefix and callers speak in offsets of the owner's own text.

#include "strikes/box/VXStrikeBox.h"

class VXPrefixedStrikeBox : public VXStrikeBox {
public:
    using VXStrikeBox::VXStrikeBox;

    // Whether this box starts the text and so shows the prefix.
    bool isFirstFrame() const { return isFirstFrame_; }

    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    pf::Range logicalRange() const override { return pf::Range{logicalOffset(), logicalLength()}; }
    int64_t containerOffsetCorrection() const override { return isFirstFrame_ ? int64_t(prefix()) : 0; }

    VXStrike* strikeAtOffset(uint64_t offset) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::Range range, bool leadingEdge,
                                                                                       bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range range) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override;
    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    VXTextLocationEdge deepHitTestContainerTableHitTestResultMostDeepContainer(pf::Point point,
                                                                              VXTableHitTestResult* tableResult,
                                                                              pf::Object** mostDeepContainer) override;
    // Whether the point (in the owner's space) falls on the prefix.
    bool clickIsInsidePrefix(pf::Point point);

protected:
    void setFirstFrame(bool isFirstFrame) { isFirstFrame_ = isFirstFrame; }
    // The characters the lines hold before the owner's text.
    virtual uint64_t prefix() const = 0;
    // The offsets the box's lines cover, the prefix counted.
    virtual pf::Range linesRange() const { return VXStrikeBox::logicalRange(); }

private:
    VXCharacterEdge toOwnerText(VXCharacterEdge edge) const;

    bool isFirstFrame_ = false;
};
