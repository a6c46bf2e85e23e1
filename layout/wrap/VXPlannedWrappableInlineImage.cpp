/*
 * Renders an inline image at its place in the text column and answers for it as a cross-reference
 * target. Each query casts the graphic object to an image anew, so an object of another kind gives
 * no rendering and empty strings. The comparison at the end also serves VXPlannedFloatingElement,
 * which reports changed information by the same rule.
 */
#include "layout/wrap/VXPlannedWrappableInlineImage.h"

#include "layout/wrap/VXWrapRenderingMaker.h"

#include "structures/objects/VXInlineImage.h"

VXPlannedWrappableInlineImage::VXPlannedWrappableInlineImage(const pf::Ref<VXGraphicObject>& graphicObject,
                                                             uint64_t offsetInLine, const pf::Ref<pf::Object>& kimboaInfo)
    : VXPlannedWrappableInlineGraphicObject(graphicObject, offsetInLine), kimboaInfo_(kimboaInfo)
{
}

VXInlineImage* VXPlannedWrappableInlineImage::inlineImage() const
{
    return dynamic_cast<VXInlineImage*>(graphicObject());
}

pf::Ref<pf::Object> VXPlannedWrappableInlineImage::newRenderingWithOrigin(pf::Point origin)
{
    VXInlineImage* image = inlineImage();
    VXWrapRenderingMaker* maker = VXWrapRenderingMaker::registeredMaker();
    if (!image || !maker)
        return nullptr;
    pf::Ref<pf::Object> rendering =
        maker->newInlineImageRenderingWithInlineImageKimboaInfoFrameSize(image, nullptr, contentFrameSize());
    // A rendering the maker did not produce comes back as none from placedRendering, so it needs
    // no check here.
    return placedRendering(rendering.get(), origin);
}

QString VXPlannedWrappableInlineImage::xRefTargetID() const
{
    VXInlineImage* image = inlineImage();
    return image ? image->xRefTargetID() : QString();
}

QString VXPlannedWrappableInlineImage::imageTitle() const
{
    VXInlineImage* image = inlineImage();
    return image ? image->imageTitle() : QString();
}

bool VXPlannedWrappableInlineImage::setKimboaInfo(pf::Ref<pf::Object> kimboaInfo)
{
    if (!VXKimboaInfoDiffers(kimboaInfo_.get(), kimboaInfo.get()))
        return false;
    kimboaInfo_ = kimboaInfo;
    return true;
}

bool VXKimboaInfoDiffers(const pf::Object* a, const pf::Object* b)
{
    // Also covers both being none, so past the next test neither pointer is null.
    if (a == b)
        return false;
    if (!a || !b)
        return true;
    return !a->isEqual(b);
}
