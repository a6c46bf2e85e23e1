#pragma once
// The image codec of the product, over the libraries made for each format:
// Qt's image readers and writers for PNG, JPEG and TIFF (JPEG turned upright
// by its EXIF orientation), poppler for PDF pages (equations included), and
// Ghostscript for EPS, run in a child process under time, memory and size
// bounds because an EPS is a program (VXPostScriptChild), and libwmf for
// Windows metafiles (VXMetafileConversion), drawn as vector pages. SVG is
// drawn into a PDF page by librsvg (VXSVGPicture) and read as PDF. Nothing
// on this system reads PICT or EMF, so their bytes give the missing-image
// placeholder.
//
// Every decoded raster is bounded by VXImageMaximumPixelCount before any
// pixel memory is taken: a file's declared size is checked first.

#include "attributes/values/VXImageDecoding.h"

class VXImageCodecImp : public VXImageCodec {
public:
    // Registers the one instance (safe to call more than once).
    static void registerShared();

    pf::Ref<VXImage> imageWithDataExtension(const QByteArray& data, const QString& extension,
                                            QString* error) const override;
    QByteArray dataWithBitmapFormatQuality(const VXBitmapImageRep* bitmap, const QString& format,
                                           double quality) const override;
};
