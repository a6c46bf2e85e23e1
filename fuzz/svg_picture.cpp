// Reads arbitrary bytes as an SVG picture, as a drop, Insert ▸ Picture… and
// an image well do, and draws the PDF it makes into a small raster. Nothing
// may crash; a picture that is made has a size within the page image
// bounds, and its PDF reads back as an image of that size. The reader is
// given no base address, so nothing is read beside the bytes.
//
// Input: the bytes of the file.

#include "fuzz/OutsideLeaks.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "structures/objects/VXImageCodecImp.h"
#include "structures/objects/VXSVGPicture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (VXPreviewStartUp(), true);
    (void)registered;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)VXBytesAreSVG(bytes);
    QString error;
    const QByteArray pdf = VXPDFOfSVGPicture(bytes, &error);
    if (pdf.isEmpty()) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    pf::Ref<VXImage> image = VXImageCodecImp().imageWithDataExtension(pdf, QStringLiteral("pdf"), &error);
    if (!image)
        std::abort();
    const pf::Size points = image->size();
    const auto wide = int64_t(std::ceil(points.width));
    const auto high = int64_t(std::ceil(points.height));
    if (wide <= 0 || high <= 0 || wide > VXImageMaximumPixelSide || high > VXImageMaximumPixelSide
        || wide * high > VXImageMaximumPixelCount)
        std::abort();
    if (auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(16, 12, points))
        (void)image->drawIntoBitmap(bitmap.get());
    return 0;
}
