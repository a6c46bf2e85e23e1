#pragma once
// An inline image (a picture or an equation) in a line: the framed object's
// fill, outline and opacity around the image, which the image's renderer
// draws into the frame with the image's fitting. A cropping image shows the
// part of the picture its scale and offset put inside the frame; a scaling
// image is stretched over the frame.
//
// Only equations that draw on transparency turn white for the dark
// appearance: a photograph keeps its colours. An image that others refer to
// is a cross-reference target: it records where it ended up, and a PDF
// names its top-left corner as a destination.

#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "attributes/enums/VXSettingsEnums.h"

#include <QString>

#include <mutex>

class VXImageRenderer;
class VXInlineImage;

class VXInlineImageRendering : public VXGraphicObjectRendering, public VXXRefTargetRendering {
public:
    // None without an image.
    static pf::Ref<VXInlineImageRendering> initWithInlineImageKimboaInfo(const VXInlineImage* image,
                                                                        pf::Object* kimboaInfo);
    // The image in a frame of the given size instead of its own (a wrapped
    // image scaled down to its column).
    static pf::Ref<VXInlineImageRendering> initWithInlineImageKimboaInfoFrameSize(const VXInlineImage* image,
                                                                                 pf::Object* kimboaInfo,
                                                                                 pf::Size frameSize);

    VXImageRenderer* imageRenderer() const { return imageRenderer_.get(); }
    VXImageFittingType* fittingType() const { return fittingType_.get(); }
    pf::Size scaling() const { return scaling_; }
    pf::Point offsetFromOrigin() const { return offsetFromOrigin_; }
    bool isTransparencySupportingEquation() const { return isTransparencySupportingEquation_; }
    // The part of the image the frame shows, in the image's points; empty
    // for a scaling image (the whole image).
    pf::Rect sourceRect() const;

    // The cross-reference target (the identifier may be set from another thread).
    QString xRefTargetID() const override;
    void setXRefTargetID(const QString& targetID);
    QString imageTitle() const override { return imageTitle_; }
    int32_t xRefItemType() const override { return 5; }
    pf::Object* kimboaInfo() const override { return kimboaInfo_.get(); }
    // True when it replaced different information, false when the two were equal.
    bool setKimboaInfo(pf::Ref<pf::Object> info) override;

    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXInlineImageRendering"; }

    // Use the initialisers; public only for pf::make.
    VXInlineImageRendering(const Frame& frame, const VXInlineImage* image, pf::Object* kimboaInfo);

protected:
    void drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context,
                                                                             const pf::Rect& rect,
                                                                             uint32_t renderOptions,
                                                                             VXRenderingDelegate* delegate) override;

private:
    pf::Ref<VXImageRenderer> imageRenderer_;
    pf::Ref<VXImageFittingType> fittingType_;
    pf::Size scaling_;
    pf::Point offsetFromOrigin_;
    QString imageTitle_;
    pf::Ref<pf::Object> kimboaInfo_;
    bool isTransparencySupportingEquation_;
    mutable std::mutex targetMutex_;
    QString xRefTargetID_;
};
