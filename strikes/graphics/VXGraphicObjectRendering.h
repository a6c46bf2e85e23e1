#pragma once
// The drawing of an object that stands in the text inside a frame (an inline
// image, a text box): the frame's geometry, outline, fill and opacity. In a
// line it is one glyph whose advance is the frame with its outline and whose
// height is set by how far the object stands above the baseline. Subclasses
// draw their content inside the frame; this base draws the fill beneath and
// the outline over it.

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <cstdint>

class VXGraphicObject;
class VXRenderingDelegate;
struct VXUnicodeTable;

class VXGraphicObjectRendering : public VXMeasuredGlypher {
public:
    // The glyph every character of the object maps to.
    static constexpr uint16_t kGlyph = 0xFFFE;

    // The object's frame: its size, outline, fill, how it stands in the line,
    // its opacity and the identity of the object drawn.
    struct Frame {
        pf::Size size{};
        pf::Ref<VXStrokeType> strokeType{};
        double lineWidth = 0;
        double cornerRadius = 0;
        pf::Ref<VXColor> lineColor{};
        pf::Ref<VXFillType> fillType{};
        pf::Ref<VXColor> fillColor{};
        bool adjustLineToFit = false;
        double verticalPosition = 0;
        double alpha = 1;
        uint64_t runtimeID = 0;
    };

    static pf::Ref<VXGraphicObjectRendering> initWithFrameSizeFrameStrokeTypeFrameLineWidthFrameCornerRadiusFrameLineColorFillTypeFillColorAdjustLineToFitVerticalPositionAlphaRuntimeID(
        const Frame& frame);
    static pf::Ref<VXGraphicObjectRendering> initWithGraphicObject(const VXGraphicObject* object);

    pf::Size frameSize() const { return frameSize_; }
    VXStrokeType* frameStrokeType() const { return frameStrokeType_.get(); }
    double frameLineWidth() const { return frameLineWidth_; }
    double frameCornerRadius() const { return frameCornerRadius_; }
    VXColor* frameLineColor() const { return frameLineColor_.get(); }
    VXFillType* fillType() const { return fillType_.get(); }
    VXColor* fillColor() const { return fillColor_.get(); }
    bool adjustLineToFit() override { return adjustLineToFit_; }
    double alpha() const { return alpha_; }
    uint64_t runtimeID() const { return runtimeID_; }
    // How far the object's bottom stands above the baseline (negative: below).
    double verticalPosition() override { return verticalPosition_; }

    bool hasOutline() const;
    // The frame grown by the outline (half a line width on each side).
    pf::Size boundsWithBleed() const;

    // Draws fill, content and outline with the outline's outer edge at the origin.
    void drawInContextOriginRenderOptionsRenderingDelegate(pf::GraphicsContext* context, pf::Point origin,
                                                           uint32_t renderOptions, VXRenderingDelegate* delegate);

    // The object as a glyph.
    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t character) override;
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return false; }
    double getGlyphWidth(uint16_t glyph) override;
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    // Every character maps to kGlyph; one table shared by all objects.
    static VXUnicodeTable* unicodeTable();

    const char* className() const override { return "VXGraphicObjectRendering"; }

protected:
    explicit VXGraphicObjectRendering(const Frame& frame);
    static Frame frameOfGraphicObject(const VXGraphicObject* object);

    // The subclass's content, clipped to the frame's path; nothing here.
    virtual void drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context,
                                                                                     const pf::Rect& rect,
                                                                                     uint32_t renderOptions,
                                                                                     VXRenderingDelegate* delegate);

private:
    bool hasSolidFill() const;
    void addFramePath(pf::GraphicsContext* context, const pf::Rect& rect) const;

    pf::Size frameSize_;
    pf::Ref<VXStrokeType> frameStrokeType_;
    double frameLineWidth_;
    double frameCornerRadius_;
    pf::Ref<VXColor> frameLineColor_;
    pf::Ref<VXFillType> fillType_;
    pf::Ref<VXColor> fillColor_;
    bool adjustLineToFit_;
    double verticalPosition_;
    double alpha_;
    uint64_t runtimeID_;
    VXFontMetrics metrics_;
};
