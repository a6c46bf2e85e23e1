// Decodes arbitrary bytes as image data of each type the codec reads (PNG,
// JPEG, TIFF, PDF pages through poppler, Windows metafiles through libwmf,
// PICT and EMF) and draws what decodes into a
// small raster, then reads the equation trailer and the baselines of the
// same bytes. Nothing may crash, and memory stays bounded by the codec's
// pixel limit whatever size a file declares. EPS is left out: its
// interpreter runs in a child process under time and memory limits, outside
// what the fuzzer can watch, and costs a process per input.
//
// Input: one byte choosing the type, then the bytes.

#include "preview/startup/VXPreviewStartUp.h"
#include "structures/objects/VXImageCodecImp.h"
#include "attributes/values/VXImageData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (VXPreviewStartUp(), true);
    (void)registered;
    if (size < 1)
        return 0;
    static const char* const types[] = {"png", "jpeg", "tiff", "pdf", "pict", "PNG", "jpg", "tif", "wmf", "emf"};
    const QString extension = QString::fromLatin1(types[data[0] % std::size(types)]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    auto imageData = VXImageData::initWithDataExtensionOriginalFileName(bytes, extension, QString());
    pf::Ref<VXImage> image = imageData->image();
    if (!image)
        std::abort();
    const pf::Size points = image->size();
    if (!(points.width > 0 && points.height > 0))
        std::abort();
    if (auto bitmap = imageData->bitmapRepresentationWithSize({16, 12})) {
        if (bitmap->pixelsWide() != 16 || bitmap->pixelsHigh() != 12)
            std::abort();
    }
    (void)imageData->verticalPosition();
    (void)imageData->isEquation();
    (void)imageData->equationString();
    double baseline = 0;
    (void)extractBaselineFromPDF(bytes, &baseline);
    (void)extractBaselineDataFromPICTData(bytes);
    (void)extractCustomDictionaryFromPDFData(bytes);
    return 0;
}
