/*
 * Describes an image or text box as an XHTML element with inline CSS and, for images, renders the
 * picture file the element refers to. VXPXGraphicObjectExporter makes an info for an object and
 * keeps it; the info yields the element, the resource URL and, on request, the encoded data. The
 * CSS size and the pixel size start from the same cleaned bounds, so a broken dimension reaches
 * neither.
 */
#include "web/xhtml/VXPXGraphicObjectExporter.h"

#include "web/css/VXCSSValues.h"
#include "web/css/VXCSSExporter.h"

#include "attributes/values/VXImageDecoding.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "strikes/images/VXInlineImageRendering.h"

#include "pf/GraphicsContext.h"


#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

VXPXGraphicObjectExporterImageInfo::VXPXGraphicObjectExporterImageInfo(pf::Ref<VXGraphicObject> object, bool isImage,
                                                                       uint64_t imageIndex, int32_t format, uint64_t resolution)
    : object_(std::move(object)), isImage_(isImage), imageIndex_(imageIndex), format_(format), resolution_(resolution)
{
}

VXInlineImage* VXPXGraphicObjectExporterImageInfo::inlineImage() const
{
    return isImage_ ? dynamic_cast<VXInlineImage*>(object_.get()) : nullptr;
}

VXTextBox* VXPXGraphicObjectExporterImageInfo::textBox() const
{
    return isImage_ ? nullptr : dynamic_cast<VXTextBox*>(object_.get());
}

bool VXPXGraphicObjectExporterImageInfo::emitInline() const
{
    // No wrap type counts as inline, so code that has found emitInline false may use the type
    // without a null test, as cssStyleDictionary does.
    VXWrapAroundType* wrap = object_->wrapAroundType();
    return !wrap || wrap->value() == 0;
}

QString VXPXGraphicObjectExporterImageInfo::pathExtension() const
{
    if (format_ == 0)
        return QStringLiteral("jpeg");
    if (format_ == 1)
        return QStringLiteral("png");
    return QString();
}

namespace {

// The object's size with bleed, a side that is no length (negative, not a
// number, infinite) taken as 0 and one past any page cut to a billion points.
pf::Size graphicObjectSaneBounds(const VXGraphicObject* object)
{
    // The cap keeps later conversions to integers within range. Infinity becomes 0 and not the
    // cap, since the finite test comes first.
    const auto side = [](double length) { return std::isfinite(length) && length > 0 ? std::min(length, 1e9) : 0.0; };
    const pf::Size size = object->boundsWithBleed();
    return {side(size.width), side(size.height)};
}

} // namespace

QString VXPXGraphicObjectExporterImageInfo::identification() const { return QStringLiteral("i-%1").arg(imageIndex_); }

QString VXPXGraphicObjectExporterImageInfo::resourceURL() const
{
    return QStringLiteral("images/image_%1.%2").arg(imageIndex_).arg(pathExtension());
}

// At resolution 144 the scale is 2, so 100.2 by 50 points give 201 by 100 pixels unless the
// maximum side cuts in. Both sides use one scale to keep the proportions, and a side of 0 still
// gives one pixel, so that a surface can be made.
void VXPXGraphicObjectExporterImageInfo::renderedPixelSize(int* width, int* height) const
{
    const pf::Size size = graphicObjectSaneBounds(object_.get());
    double scale = double(resolution_) / 72.0;
    // A frame too large for the resolution renders at a lower one.
    const double largest = std::max({size.width, size.height, 1.0});
    // Lowering the scale before the multiplication also keeps the products within an int; the
    // clamp below catches what rounding up may add.
    scale = std::min(scale, VXPXMaximumRenderedImageSide / largest);
    *width = std::clamp(int(std::ceil(std::max(size.width, 0.0) * scale)), 1, VXPXMaximumRenderedImageSide);
    *height = std::clamp(int(std::ceil(std::max(size.height, 0.0) * scale)), 1, VXPXMaximumRenderedImageSide);
}

QByteArray VXPXGraphicObjectExporterImageInfo::resourceData() const
{
    VXInlineImage* image = inlineImage();
    // Text boxes have no picture file and return empty data, as does an image whose context,
    // rendering or bitmap cannot be made.
    if (!image)
        return QByteArray();
    int width = 0, height = 0;
    renderedPixelSize(&width, &height);
    std::unique_ptr<pf::GraphicsContext> context = pf::GraphicsContext::createImage(width, height);
    pf::Ref<VXInlineImageRendering> rendering =
        VXInlineImageRendering::initWithInlineImageKimboaInfoFrameSize(image, nullptr, image->frameSize());
    if (!context || !rendering)
        return QByteArray();
    const pf::Size size = graphicObjectSaneBounds(object_.get());
    // Scaled by the rounded pixel size and not by the resolution, so that the bounds span the
    // picture exactly: 201 pixels over 100.2 points is slightly more than 2. The tiny minimum
    // avoids a division by zero.
    context->scale(width / std::max(size.width, 1e-9), height / std::max(size.height, 1e-9));
    rendering->drawInContextOriginRenderOptionsRenderingDelegate(context.get(), {0, 0}, 0, nullptr);
    cairo_surface_t* surface = cairo_get_target(context->cairoContext());
    // Cairo may hold drawing back, so the surface must be flushed before its pixels are read
    // directly.
    cairo_surface_flush(surface);
    pf::Ref<VXBitmapImageRep> bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(width, height, size);
    const VXImageCodec* codec = VXImageCodec::shared();
    if (!bitmap || !codec)
        return QByteArray();
    const uint8_t* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because the two strides may differ. Each copy takes the bitmap's
    // bytesPerRow, so the surface's rows must be at least that long and have the same pixel
    // layout.
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap->bitmapData() + size_t(y) * size_t(bitmap->bytesPerRow()), rows + size_t(y) * size_t(stride),
                    size_t(bitmap->bytesPerRow()));
    return codec->dataWithBitmapFormatQuality(bitmap.get(), format_ == 1 ? QStringLiteral("png") : QStringLiteral("jpeg"), 0.9);
}

VXCSSDeclarations VXPXGraphicObjectExporterImageInfo::cssStyleDictionary() const
{
    VXCSSDeclarations css;
    if (!emitInline()) {
        int32_t wrap = object_->wrapAroundType()->value();
        // 3 and 4 are shown like 5, as a block with both side margins automatic and hence centred.
        // 6 leaves out the left margin and so stands at the left; 7 leaves out the right one and
        // stands at the right.
        if (wrap == 3 || wrap == 4)
            wrap = 5;
        if (wrap >= 5 && wrap <= 7) {
            css.set(QStringLiteral("float"), QStringLiteral("none"));
            css.set(QStringLiteral("display"), QStringLiteral("block"));
            if (wrap != 6)
                css.set(QStringLiteral("margin-left"), QStringLiteral("auto"));
            if (wrap != 7)
                css.set(QStringLiteral("margin-right"), QStringLiteral("auto"));
        } else if (wrap == 1) {
            css.set(QStringLiteral("float"), QStringLiteral("right"));
        } else if (wrap == 2) {
            css.set(QStringLiteral("float"), QStringLiteral("left"));
        }
    }
    const pf::Size size = graphicObjectSaneBounds(object_.get());
    // A point becomes one CSS pixel and fractions are cut off, so 100.7 gives 100px.
    css.set(QStringLiteral("width"), QStringLiteral("%1px").arg(uint64_t(std::max(size.width, 0.0))));
    css.set(QStringLiteral("height"), QStringLiteral("%1px").arg(uint64_t(std::max(size.height, 0.0))));
    if (VXTextBox* box = textBox()) {
        const VXGraphicObject::Values& frame = object_->graphicObjectValues();
        css.set(QStringLiteral("border"), VXCSSValues::border(frame.frameStrokeType ? frame.frameStrokeType->value() : 0,
                                                              frame.frameLineWidth,
                                                              frame.frameLineColor ? VXCSSValues::color(frame.frameLineColor.get())
                                                                                   : QString()));
        if (frame.fillType && frame.fillType->value() == 1)
            css.set(QStringLiteral("background-color"), VXCSSValues::color(frame.fillColor.get()));
        css.set(QStringLiteral("overflow"), QStringLiteral("hidden"));
        // CSS has no padding below 0.
        css.set(QStringLiteral("padding"), VXCSSValues::pixels(box->padding() > 0 ? box->padding() : 0, 0));
        // A "div" is a block by default and would break the line it stands in.
        if (emitInline())
            css.set(QStringLiteral("display"), QStringLiteral("inline-block"));
    }
    return css;
}

pf::Ref<VXXMLWriterElement> VXPXGraphicObjectExporterImageInfo::elementWithContents(const pf::Object* contents) const
{
    const QString style = cssStyleDictionary().styleString(false);
    // The contents count only for a text box; an image leaves them out.
    if (isImage_)
        return VXXMLWriterElement::elementWithNameAttributes(
            QStringLiteral("img"), VXCSSTagAttributesDictionary({{QStringLiteral("src"), resourceURL()},
                                                                 {QStringLiteral("alt"), QString()},
                                                                 {QStringLiteral("style"), style}})
                                       .get());
    return VXXMLWriterElement::elementWithNameAttributesContent(
        QStringLiteral("div"), VXCSSTagAttributesDictionary({{QStringLiteral("style"), style}}).get(), contents);
}

VXPXGraphicObjectExporterImageInfo* VXPXGraphicObjectExporter::graphicObjectInfoForGraphicObject(VXGraphicObject* object)
{
    const bool isImage = dynamic_cast<VXInlineImage*>(object) != nullptr;
    // The number is the position in the list with text boxes counted in, so image, text box, image
    // get 1, 0 and 3: image numbers are unique but may skip. Calling twice for one object makes
    // two infos.
    infos_.push_back(std::make_unique<VXPXGraphicObjectExporterImageInfo>(
        pf::Ref<VXGraphicObject>(object), isImage, isImage ? infos_.size() + 1 : 0, isImage ? format_ : 0,
        isImage ? resolution_ : 0));
    // The pointer outlives later additions, since the list holds owning pointers and its growth
    // does not move the infos themselves.
    return infos_.back().get();
}

std::vector<VXPXGraphicObjectExporterImageInfo*> VXPXGraphicObjectExporter::pendingObjects() const
{
    // Starts at the marker but does not move it, so a second call returns the same objects again
    // until the marker changes. The exporter still owns them.
    std::vector<VXPXGraphicObjectExporterImageInfo*> pending;
    for (size_t i = pendingMarker_; i < infos_.size(); ++i)
        pending.push_back(infos_[i].get());
    return pending;
}
