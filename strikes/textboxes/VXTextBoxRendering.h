#pragma once
// The rendering of a text box: the framed object's fill, outline and
// opacity around the box's own text, set in one frame of the box's inner
// width. It is also a strike container, so that an editor can place a caret
// in the box, select in it and hit-test it wherever the box stands.
//
// The content space has its origin at the bottom-left corner inside the
// frame. The text is laid out on first need and kept: a changed text box
// gets a new rendering.

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/graphics/VXGraphicObjectRendering.h"

#include "pf/AttributedString.h"

class VXStrike;
class VXTextBox;

class VXTextBoxRendering : public VXGraphicObjectRendering, public VXStrikeContainer {
public:
    static pf::Ref<VXTextBoxRendering> initWithTextBox(const VXTextBox* textBox);
    static pf::Ref<VXTextBoxRendering> initWithTextBoxFrameSize(const VXTextBox* textBox, pf::Size frameSize);

    const pf::AttributedString* text() const { return text_.get(); }
    double padding() const { return padding_; }
    // The padding, plus half the outline's width when the frame is stroked.
    double bleedAndPadding() const;
    // The laid-out text, made on first use; none without text or layout.
    VXStrike* strike();
    // Whether the text reaches into the bottom padding (it does not fit).
    bool overflows();

    // The whole box with its outer edge at (0, 0); the rectangle is not used.
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;

    VXAffineTransform contentTransform() const override;
    pf::Point getOrigin() const override { return pf::ZeroPoint; }
    pf::Size getBounds() const override { return frameSize(); }
    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    pf::Range logicalRange() const override;
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override;
    // These two answer 0 and none until the text was laid out.
    uint64_t lineIndexForOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeForLineIndex(uint64_t index) const override;
    void clearSpellingMarksRendering();
    // The text's links and destinations; the translation moves the box's
    // outer corner to the page, the scale is the box's own on the page.
    void setupPDFAnchorsAndLinksWithContextScaleTranslationRenderingDelegate(pf::GraphicsContext* context, double scale,
                                                                            pf::Point translation,
                                                                            VXRenderingDelegate* delegate);

    // Points and rectangles in the content space.
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range range) const override;
    pf::Point getGlyphOriginAtOffset(uint64_t offset) const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    // Plain locations only; a location in a cell or an inline object of the
    // box's text answers false.
    bool pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                           VXTextLocation location) const override;
    // A text box holds no wrapped objects.
    pf::Object* wrappableInlineForOffset(uint64_t offset) const
    {
        (void)offset;
        return nullptr;
    }
    void setDrawingAttchment(VXStrikeContainerDrawingAttachment* attachment) override { attachment_ = attachment; }

    const char* className() const override { return "VXTextBoxRendering"; }

    // Use the initialisers; public only for pf::make.
    VXTextBoxRendering(const Frame& frame, pf::Ref<pf::AttributedString> text, double padding);

protected:
    void drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context,
                                                                             const pf::Rect& rect,
                                                                             uint32_t renderOptions,
                                                                             VXRenderingDelegate* delegate) override;

private:
    VXStrike* madeStrike() const;
    std::vector<pf::Rect> selectionRects(pf::Range range, bool leadingEdge, bool unifyHeight) const;
    void drawOverflowMark(pf::GraphicsContext* context, const pf::Rect& rect);

    pf::Ref<pf::AttributedString> text_;
    double padding_;
    mutable pf::Ref<VXStrike> strike_;
    mutable bool strikeMade_ = false;
    VXStrikeContainerDrawingAttachment* attachment_ = nullptr;
};

// The "text_box_overflow" mark: the size it is drawn at, and its drawing
// with its bottom-left corner at the point.
inline constexpr pf::Size VXTextBoxOverflowMarkSize{9, 9};
void VXDrawTextBoxOverflowMark(pf::GraphicsContext* context, pf::Point origin);
