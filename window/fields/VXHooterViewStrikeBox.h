#pragma once
// The laid-out text of a rich-text field. The box holds the whole string the
// field laid out: the shown prefix of an enclosing format, the field's own
// text, the format's shown suffix. Everything that works with offsets
// (selection, carets, hit tests) sees only the field's own text, from offset
// 0: the prefix and the suffix are hidden by their lengths, and a hit on
// either lands at the nearer end of the field's text.

#include "strikes/box/VXViewContainedStrikeBox.h"

class VXHooterViewStrikeBox : public VXViewContainedStrikeBox {
public:
    static pf::Ref<VXHooterViewStrikeBox> initWithBoxViewStrikesFlags(const pf::Rect& box, pf::Object* view,
                                                                      pf::Ref<VXStrike> strikes, uint8_t flags)
    {
        return pf::make<VXHooterViewStrikeBox>(box, view, std::move(strikes), flags);
    }
    VXHooterViewStrikeBox(const pf::Rect& box, pf::Object* view, pf::Ref<VXStrike> strikes, uint8_t flags)
        : VXViewContainedStrikeBox(box, view, std::move(strikes), flags)
    {
    }

    uint64_t prefixLength() const { return prefixLength_; }
    void setPrefixLength(uint64_t length) { prefixLength_ = length; }
    uint64_t suffixLength() const { return suffixLength_; }
    void setSuffixLength(uint64_t length) { suffixLength_ = length; }
    // The laid-out string ends in the end-of-text mark, which the suffix
    // stands before: the field's text then ends before the suffix.
    void setTextEndsWithMark(bool endsWithMark) { endsWithMark_ = endsWithMark; }

    int64_t containerOffsetCorrection() const override { return int64_t(prefixLength_); }
    uint64_t logicalOffset() const override { return 0; }
    uint64_t logicalLength() const override;
    pf::Range logicalRange() const override { return {logicalOffset(), logicalLength()}; }
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const override;
    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    VXTextLocationEdge deepHitTestContainerTableHitTestResultMostDeepContainer(
        pf::Point point, VXTableHitTestResult* tableResult, pf::Object** mostDeepContainer) override;

    // An edge of the whole laid-out string as an edge of the field's text.
    VXCharacterEdge clampedEdge(VXCharacterEdge edge) const;

    const char* className() const override { return "VXHooterViewStrikeBox"; }

private:
    // Where the field's text ends in the whole laid-out string, its end
    // mark included, and the last place a caret may take in it.
    uint64_t ownTextEnd() const;
    uint64_t lastCaretPlace() const;

    uint64_t prefixLength_ = 0;
    uint64_t suffixLength_ = 0;
    bool endsWithMark_ = false;
};
