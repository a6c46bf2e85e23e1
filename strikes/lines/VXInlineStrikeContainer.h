#pragma once
// An inline element that is at once a glypher of its line (a text segment)
// and a container of strikes the document views address: an autotitle's
// text, a citation's, a hyperlink's. As a strike container it answers in
// its own space, whose origin is the bottom-left of its inner line. Offsets
// of the container are the text's own; s, the offset of the segment's first
// glyph in that text, ties them to the inner line strike, whose offsets
// start at 0.

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/lines/VXInlineTextSegmentGlypher.h"

#include "text/locations/VXTextLocation.h"

#include <optional>
#include <vector>

class VXInlineStrikeContainer : public VXInlineTextSegmentGlypher, public VXStrikeContainer {
public:
    using VXInlineTextSegmentGlypher::VXInlineTextSegmentGlypher;

    // Container offsets of the part of the text this segment shows.
    virtual uint64_t containerLogicalOffset() = 0;
    virtual uint64_t containerLogicalLength() = 0;
    pf::Range containerLogicalRange() { return pf::makeRange(containerLogicalOffset(), containerLogicalLength()); }
    // Points are in the container's space: y from the bottom of the inner line.
    // By default the inner line is the whole segment, from its first offset.
    virtual VXCharacterEdge hitTestContainerPoint(pf::Point point, bool adjustForClick);
    // The same for a point whose y is measured from the baseline.
    VXCharacterEdge hitTestContainer(pf::Point point, bool adjustForClick);
    pf::Point pixelToLocalPixel(pf::Point point);

    virtual std::optional<std::vector<pf::Rect>> getSelectionRectsForRange(pf::Range range, bool leadingEdge,
                                                                           bool unifyHeight);
    // The inner line when the offset is shown here; corrections 0 by default.
    virtual VXLineStrike* lineStrikeAtOffset(uint64_t offset, int64_t* offsetCorrection, int64_t* lengthCorrection);

    // ---- the strike container (offsets the text's own)
    VXAffineTransform contentTransform() const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range) const override { return pf::ZeroRect; }
    pf::Point getGlyphOriginAtOffset(uint64_t offset) const override;
    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    uint64_t logicalOffset() const override { return self()->containerLogicalOffset(); }
    uint64_t logicalLength() const override { return self()->containerLogicalLength(); }
    pf::Range logicalRange() const override { return self()->containerLogicalRange(); }
    pf::Point getOrigin() const override { return pf::ZeroPoint; }
    pf::Size getBounds() const override;
    // None outside the part of the text shown here.
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override
    {
        return self()->lineStrikeAtOffset(offset, offsetCorrection, lengthCorrection);
    }
    uint64_t lineIndexForOffset(uint64_t) const override { return 0; }
    VXLineStrike* lineStrikeForLineIndex(uint64_t) const override { return self()->strike(); }
    // Its own drawing with the inner line's bottom-left at the context's origin.
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;
    // The caret at a plain location: its bottom-left point and how far it
    // reaches below and above the glyphs' baseline rectangle.
    bool pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                           VXTextLocation location) const override;
    // Not owned; drawn over the text with its backgrounds.
    void setDrawingAttchment(VXStrikeContainerDrawingAttachment* attachment) override { attachment_ = attachment; }
    VXStrikeContainerDrawingAttachment* drawingAttachment() const { return attachment_; }

protected:
    // The owner's zones over the container, for the glyph's baseline point.
    void addOwnerViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, VXRenderingDelegate* delegate);
    // The inner line drawn between the owner's drawing behind and over the
    // container (render option 0x2), in the container's space, then the
    // drawing attachment with the backgrounds (0x4).
    void drawInnerLineWithOwnerHooks(pf::GraphicsContext* context, uint32_t renderOptions,
                                     VXRenderingDelegate* delegate, bool drawLine);
    void drawAttachment(uint32_t renderOptions);
    // The inner line is made on first use, also for questions asked of a
    // const container.
    VXInlineStrikeContainer* self() const { return const_cast<VXInlineStrikeContainer*>(this); }

private:
    VXStrikeContainerDrawingAttachment* attachment_ = nullptr;
};
