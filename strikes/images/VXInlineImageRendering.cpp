/*
 * Fills the frame of a graphic object with an image. Construction takes the frame values and the
 * image's renderer, fitting, scale and offset, and the base class's drawing calls back here for
 * the content, already clipped to the frame. The content method works out which part of the image
 * shows and hands that to the image renderer. The cross-reference target can change after
 * construction and is read and written under a mutex; PDF output uses it to name a destination.
 */
#include "strikes/images/VXInlineImageRendering.h"

#include "foundation/logging/VXLog.h"
#include "structures/objects/VXImageRenderer.h"
#include "structures/objects/VXInlineImage.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cmath>

pf::Ref<VXInlineImageRendering> VXInlineImageRendering::initWithInlineImageKimboaInfo(const VXInlineImage* image,
                                                                                      pf::Object* kimboaInfo)
{
    // Has to come first, as both frameOfGraphicObject and the constructor dereference the image.
    if (!image) {
        VXLog_imp(1, "%s called with nil argument", "VXInlineImageRendering::initWithInlineImageKimboaInfo");
        return nullptr;
    }
    return pf::make<VXInlineImageRendering>(frameOfGraphicObject(image), image, kimboaInfo);
}

pf::Ref<VXInlineImageRendering> VXInlineImageRendering::initWithInlineImageKimboaInfoFrameSize(
    const VXInlineImage* image, pf::Object* kimboaInfo, pf::Size frameSize)
{
    if (!image) {
        VXLog_imp(1, "%s called with nil argument", "VXInlineImageRendering::initWithInlineImageKimboaInfoFrameSize");
        return nullptr;
    }
    Frame frame = frameOfGraphicObject(image);
    // Replaced before construction because the base constructor computes the line metrics from it.
    // The new size also decides how much of the image sourceRect selects.
    frame.size = frameSize;
    return pf::make<VXInlineImageRendering>(frame, image, kimboaInfo);
}

// The image pointer itself is not kept, just what is read from it here. An equation whose format
// version is 0 does not count as supporting transparency, so it keeps its colours in dark
// appearance.
VXInlineImageRendering::VXInlineImageRendering(const Frame& frame, const VXInlineImage* image, pf::Object* kimboaInfo)
    : VXGraphicObjectRendering(frame), imageRenderer_(image->imageRenderer()), fittingType_(image->fittingType()),
      scaling_(image->scaling()), offsetFromOrigin_(image->offsetFromOrigin()), imageTitle_(image->imageTitle()),
      kimboaInfo_(kimboaInfo),
      isTransparencySupportingEquation_(image->isEquation() && image->equationFormatVersion() != 0),
      xRefTargetID_(image->xRefTargetID())
{
}

pf::Rect VXInlineImageRendering::sourceRect() const
{
    // An empty rectangle stands for the whole image: the renderer replaces a source of zero width
    // or height with the image's full size.
    if (!fittingType_ || fittingType_->value() == 0)
        return {};
    const bool scaled = std::isfinite(scaling_.width) && std::isfinite(scaling_.height) && scaling_.width > 0
                        && scaling_.height > 0;
    if (!scaled) {
        // A damaged scale would put the part at no place: the whole image is shown.
        VXLog_imp(1, "VXInlineImageRendering: an image scaled by %f x %f is shown whole", scaling_.width,
                  scaling_.height);
        return {};
    }
    const pf::Size frame = frameSize();
    // Turns frame units back into image units. With scale 0.5, offset (-20, -10) and a 100 x 50
    // frame, the source starts at (40, 20) and measures 200 x 100.
    return {{-offsetFromOrigin_.x / scaling_.width, -offsetFromOrigin_.y / scaling_.height},
            {frame.width / scaling_.width, frame.height / scaling_.height}};
}

void VXInlineImageRendering::drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(
    pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions, VXRenderingDelegate* delegate)
{
    (void)delegate;
    if (!imageRenderer_)
        return;
    const bool onScreen = renderOptions & VXRenderOptionOnScreen;
    // The renderer whitens every painted pixel of its on-screen picture when told it is dark, so
    // ordinary pictures must not pass the flag on.
    const bool dark = (renderOptions & VXRenderOptionDarkAppearance) && isTransparencySupportingEquation_;
    imageRenderer_->drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(context, rect, fittingType_.get(),
                                                                                sourceRect(), onScreen, dark);
}

// Returns a copy made under the lock, so a later change of the target does not alter the string
// the caller holds.
QString VXInlineImageRendering::xRefTargetID() const
{
    std::lock_guard<std::mutex> lock(targetMutex_);
    return xRefTargetID_;
}

void VXInlineImageRendering::setXRefTargetID(const QString& targetID)
{
    std::lock_guard<std::mutex> lock(targetMutex_);
    xRefTargetID_ = targetID;
}

bool VXInlineImageRendering::setKimboaInfo(pf::Ref<pf::Object> info)
{
    // Two nulls match by pointer, and null against an object counts as a change. When the infos
    // are equal the old object stays in place and the result is false.
    const bool same = info.get() == kimboaInfo_.get() || (info && kimboaInfo_ && info->isEqual(kimboaInfo_.get()));
    if (same)
        return false;
    kimboaInfo_ = std::move(info);
    return true;
}

void VXInlineImageRendering::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale,
                                                     pf::Point translation, VXRenderingDelegate* delegate)
{
    (void)scale, (void)delegate;
    // Read once through the locking getter, so that the emptiness test and the destination use the
    // same string even if the target changes meanwhile.
    const QString target = xRefTargetID();
    if (!context || target.isEmpty())
        return;
    // A reference leads to the image's top: the frame's height above the baseline point.
    context->setPDFDestination(target, {translation, {0, frameSize().height}});
}
