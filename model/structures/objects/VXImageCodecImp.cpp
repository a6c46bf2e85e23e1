#include "model/structures/objects/VXImageCodecImp.h"

#include "model/structures/objects/VXImageBounds.h"
#include "model/structures/objects/VXPDFPageImage.h"
#include "model/structures/objects/VXPostScriptChild.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

// ---- rasters (Qt's readers) ----

class VXRasterImage : public VXImage {
public:
    VXRasterImage(QImage image, pf::Size size) : image_(std::move(image)), size_(size) {}
    pf::Size size() const override { return size_; }
    pf::Size pixelSize() const override { return {double(image_.width()), double(image_.height())}; }
    bool isBitmap() const override { return true; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        cairo_surface_t* source = cairo_image_surface_create_for_data(
            const_cast<uchar*>(image_.constBits()), CAIRO_FORMAT_ARGB32, image_.width(), image_.height(),
            int(image_.bytesPerLine()));
        // A source in error would leave Cairo's pattern for it behind.
        if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(source);
            return false;
        }
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = VXCairoContextOverBitmap(bitmap, pixelSize(), &surface);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        const bool ok = VXFinishCairoOverBitmap(cr, surface);
        cairo_surface_destroy(source);
        return ok;
    }
    const char* className() const override { return "VXRasterImage"; }

private:
    QImage image_;   // premultiplied ARGB32, the layout Cairo draws from
    pf::Size size_;
};

// Qt's readers refuse an image whose decoded form would take more than
// their own allocation limit (128 MiB by default), which our pixel bound
// alone decides: the limit is raised to what a raster at the bound takes in
// the deepest format the readers decode into (four 32-bit floats a pixel).
void letReadersAllocateUpToThePixelBound()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto megabytes = int(VXImageMaximumPixelCount * 16 >> 20);
        if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < megabytes)
            QImageReader::setAllocationLimit(megabytes);
    });
}

pf::Ref<VXImage> rasterImageWithData(const QByteArray& data, const QByteArray& formatHint, QString* error)
{
    letReadersAllocateUpToThePixelBound();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatHint);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (declared.isValid() && !VXImagePixelCountIsAllowed(declared.width(), declared.height())) {
        *error = VXImageTooLargeError(declared.width(), declared.height());
        return nullptr;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        *error = QStringLiteral("The %1 data cannot be decoded: %2.")
                     .arg(QString::fromLatin1(formatHint.toUpper()), reader.errorString());
        return nullptr;
    }
    if (!VXImagePixelCountIsAllowed(image.width(), image.height())) {
        *error = VXImageTooLargeError(image.width(), image.height());
        return nullptr;
    }
    // The size in points follows the resolution the file states; 72 dots
    // per inch when it states none (the readers then leave a new image's
    // default). Files store whole dots per metre, so a stated 72 or 300 dots
    // per inch comes back a little off and is taken as the whole number.
    const int defaultDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    auto points = [defaultDotsPerMeter](int pixels, int dotsPerMeter) {
        double dpi = dotsPerMeter == defaultDotsPerMeter ? 72.0 : dotsPerMeter * 0.0254;
        if (std::fabs(dpi - std::round(dpi)) < 0.05)
            dpi = std::round(dpi);
        return dpi >= 1.0 ? pixels * 72.0 / dpi : double(pixels);
    };
    const pf::Size size{points(image.width(), image.dotsPerMeterX()), points(image.height(), image.dotsPerMeterY())};
    // Converted in place where the formats are of one depth: at the bound a
    // second raster would take another 256 MiB.
    return pf::make<VXRasterImage>(std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied), size);
}

// ---- EPS ----

struct EPSBoundingBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::optional<EPSBoundingBox> epsBoundingBox(const QByteArray& data)
{
    // The header comments come first; a bounding box "(atend)" is not followed.
    static const QRegularExpression pattern(
        QStringLiteral("^%%BoundingBox:\\s*(-?[0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(data.left(64 * 1024)).replace('\r', '\n'));
    if (!match.hasMatch())
        return std::nullopt;
    EPSBoundingBox box{match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                       match.captured(4).toDouble()};
    if (!(box.x1 > box.x0 && box.y1 > box.y0))
        return std::nullopt;
    return box;
}

// An EPS is a PostScript program ("%!PS…"), or a DOS EPS file: a binary
// header that says where in the file the program is. Anything else is not
// worth starting the interpreter for.
std::optional<QByteArray> epsProgram(const QByteArray& data)
{
    if (data.startsWith("%!PS"))
        return data;
    if (!data.startsWith("\xC5\xD0\xD3\xC6") || data.size() < 12)
        return std::nullopt;
    auto word = [&data](int at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | uint8_t(data[at + i]);
        return qsizetype(value);
    };
    const qsizetype start = word(4);
    const qsizetype length = word(8);
    if (start < 12 || start > data.size() || length > data.size() - start)
        return std::nullopt;
    const QByteArray program = data.mid(start, length);
    return program.startsWith("%!PS") ? std::optional<QByteArray>(program) : std::nullopt;
}

pf::Ref<VXImage> epsImageWithData(const QByteArray& data, QString* error)
{
    const std::optional<QByteArray> program = epsProgram(data);
    if (!program) {
        *error = QStringLiteral("The EPS data are no PostScript program.");
        return nullptr;
    }
    const std::optional<EPSBoundingBox> box = epsBoundingBox(*program);
    if (!box) {
        *error = QStringLiteral("The EPS data state no bounding box.");
        return nullptr;
    }
    // Sides past the bound are refused before they are made whole numbers.
    const double width = std::min(std::ceil(box->x1 - box->x0), double(VXImageMaximumPixelSide + 1));
    const double height = std::min(std::ceil(box->y1 - box->y0), double(VXImageMaximumPixelSide + 1));
    const auto wide = int64_t(width);
    const auto high = int64_t(height);
    if (!VXImagePixelCountIsAllowed(wide, high)) {
        *error = VXImageTooLargeError(wide, high);
        return nullptr;
    }
    const std::optional<QByteArray> png = VXPostScriptChild::pngOfEPSPage(*program, wide * high * 4 + 1024 * 1024, error);
    if (!png)
        return nullptr;
    // Drawn at 72 dots per inch: one pixel a point.
    return rasterImageWithData(*png, "png", error);
}

} // namespace

void VXImageCodecImp::registerShared()
{
    static const VXImageCodecImp codec;
    VXImageCodec::registerShared(&codec);
}

pf::Ref<VXImage> VXImageCodecImp::imageWithDataExtension(const QByteArray& data, const QString& extension,
                                                         QString* error) const
{
    QString ignored;
    QString& reason = error ? *error : ignored;
    const QString type = extension.toLower();
    if (data.isEmpty()) {
        reason = QStringLiteral("The image data are empty.");
        return nullptr;
    }
    if (type == QLatin1String("pdf"))
        return VXPDFPageImage::imageWithData(data, &reason);
    if (type == QLatin1String("eps"))
        return epsImageWithData(data, &reason);
    if (type == QLatin1String("pict")) {
        reason = QStringLiteral("No decoder of PICT images is available.");
        return nullptr;
    }
    QByteArray hint = type.toLatin1();
    if (type == QLatin1String("jpg"))
        hint = "jpeg";
    else if (type == QLatin1String("tif"))
        hint = "tiff";
    return rasterImageWithData(data, hint, &reason);
}

QByteArray VXImageCodecImp::dataWithBitmapFormatQuality(const VXBitmapImageRep* bitmap, const QString& format,
                                                        double quality) const
{
    if (!bitmap)
        return {};
    QImage image(bitmap->bitmapData(), bitmap->pixelsWide(), bitmap->pixelsHigh(), bitmap->bytesPerRow(),
                 QImage::Format_ARGB32_Premultiplied);
    const QString type = format.toLower();
    QImage written;
    if (type == QLatin1String("jpeg") || type == QLatin1String("jpg")) {
        // JPEG has no transparency: the pixels are laid over white.
        written = QImage(image.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            auto* out = reinterpret_cast<uint32_t*>(written.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const uint32_t p = in[x];
                const uint32_t white = 255 - (p >> 24);
                auto channel = [&](int shift) { return std::min<uint32_t>(255, ((p >> shift) & 0xFF) + white) << shift; };
                out[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
            }
        }
    } else {
        written = image.convertToFormat(QImage::Format_ARGB32);
    }
    // The resolution that keeps the bitmap's size in points.
    if (bitmap->size().width > 0 && bitmap->size().height > 0) {
        written.setDotsPerMeterX(int(std::lround(bitmap->pixelsWide() * 72.0 / bitmap->size().width / 0.0254)));
        written.setDotsPerMeterY(int(std::lround(bitmap->pixelsHigh() * 72.0 / bitmap->size().height / 0.0254)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, type == QLatin1String("jpg") ? QByteArray("jpeg") : type.toLatin1());
    if (type == QLatin1String("jpeg") || type == QLatin1String("jpg"))
        writer.setQuality(int(std::lround(quality * 100)));
    if (!writer.write(written))
        return {};
    return bytes;
}
