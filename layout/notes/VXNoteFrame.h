#pragma once
// A planned note frame as drawn: a strike box over the frame's lines whose
// offsets are those of the note's rendered text. Editors and views speak in
// offsets of the note's own text, so the frame moves every offset by the
// characters of the symbol and its suffix, which only the note's first
// frame shows.

#include "layout/notes/VXNoteLayoutImp.h"

#include "rendering/strikes/box/VXStrikeBox.h"

class VXNoteFrame : public VXStrikeBox {
public:
    static pf::Ref<VXNoteFrame> initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags)
    {
        return pf::make<VXNoteFrame>(box, std::move(strikes), flags);
    }
    using VXStrikeBox::VXStrikeBox;

    void setNoteIsFirstFrame(VXNote* note, bool isFirstFrame);
    VXNote* note() const { return note_.get(); }
    VXNotePointer notePointer() const;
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
    VXTextLocationEdge deepHitTestContainerMostDeepContainer(pf::Point point, pf::Object** mostDeepContainer);
    // Whether the point falls on the note's symbol.
    bool clickIsInsideSymbol(pf::Point point);
    // The symbol's rectangle in the frame's owner, or empty for a frame
    // that does not start the note.
    pf::Rect getSymbolRect() const;

    const char* className() const override { return "VXNoteFrame"; }

private:
    uint64_t prefix() const;
    VXCharacterEdge toNoteText(VXCharacterEdge edge) const;

    pf::Ref<VXNote> note_;
    bool isFirstFrame_ = false;
};
