#include "structures/objects/VXImageCodecImp.h"

#include "structures/objects/VXImageBounds.h"
#include "structures/objects/VXMetafileConversion.h"
#include "structures/objects/VXPDFPageImage.h"
#include "structures/objects/VXPostScriptChild.h"
#include "structures/objects/VXSVGPicture.h"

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

// Draws premultiplied ARGB32 pixels over the bitmap's whole pixel rectangle.
bool drawPixelsIntoBitmap(const QImage& image, VXBitmapImageRep* bitmap, pf::Size userSize)
{
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        const_cast<uchar*>(image.constBits()), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
        int(image.bytesPerLine()));
    // A source in error would leave Cairo's pattern for it behind.
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return false;
    }
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = VXCairoContextOverBitmap(bitmap, userSize, &surface);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    const bool ok = VXFinishCairoOverBitmap(cr, surface);
    cairo_surface_destroy(source);
    return ok;
}

// A raster decoded when it was read (formats that cannot be decoded at a
// smaller size).
class VXRasterImage : public VXImage {
public:
    VXRasterImage(QImage image, pf::Size size) : image_(std::move(image)), size_(size) {}
    pf::Size size() const override { return size_; }
    pf::Size pixelSize() const override { return {double(image_.width()), double(image_.height())}; }
    bool isBitmap() const override { return true; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        return drawPixelsIntoBitmap(image_, bitmap, pixelSize());
    }
    const char* className() const override { return "VXRasterImage"; }

private:
    QImage image_;   // premultiplied ARGB32, the layout Cairo draws from
    pf::Size size_;
};

// A large raster kept as its file's bytes and decoded when it is drawn, at
// the size of the bitmap it is drawn into: a picture of 10,000 × 10,000 pixels
// on a thumbnail is decoded at the thumbnail's few hundred, and a picture
// on a page not drawn is never decoded. The readers of PNG and JPEG decode
// straight to the smaller size, a row or a block at a time. The last
// decoded pixels are kept for the next drawing at that size.
class VXEncodedRasterImage : public VXImage {
public:
    VXEncodedRasterImage(QByteArray data, QByteArray format, QSize pixels, bool turned, pf::Size size)
        : data_(std::move(data)), format_(std::move(format)), pixels_(pixels), turned_(turned), size_(size)
    {
    }
    pf::Size size() const override { return size_; }
    pf::Size pixelSize() const override { return {double(pixels_.width()), double(pixels_.height())}; }
    bool isBitmap() const override { return true; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const QSize wanted(std::min(bitmap->pixelsWide(), pixels_.width()),
                           std::min(bitmap->pixelsHigh(), pixels_.height()));
        if (decoded_.size() != wanted && !decodeAt(wanted))
            return false;
        return drawPixelsIntoBitmap(decoded_, bitmap, {double(decoded_.width()), double(decoded_.height())});
    }
    const char* className() const override { return "VXEncodedRasterImage"; }

private:
    bool decodeAt(QSize wanted) const
    {
        decoded_ = QImage();
        QBuffer buffer;
        buffer.setData(data_);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format_);
        // The format was found when the picture was read: no other reader is asked.
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
        // The reader scales before it turns the picture upright.
        if (wanted != pixels_)
            reader.setScaledSize(turned_ ? wanted.transposed() : wanted);
        QImage image;
        if (!reader.read(&image) || image.isNull())
            return false;
        decoded_ = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return !decoded_.isNull();
    }

    QByteArray data_;   // shared with the document's image data, not copied
    QByteArray format_;
    QSize pixels_;      // upright
    bool turned_;       // turned a quarter by the file's orientation
    pf::Size size_;
    mutable std::mutex mutex_;
    mutable QImage decoded_;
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

uint32_t bigEndian32(const QByteArray& data, qsizetype at)
{
    uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | uint8_t(data[at + i]);
    return value;
}

// The resolution a PNG states in its pHYs chunk, in dots per metre, as the
// reader sets it on the pixels it decodes: only a stated metre counts.
std::optional<QSize> pngDotsPerMeter(const QByteArray& data)
{
    qsizetype at = 8;
    while (at + 8 <= data.size()) {
        const uint32_t length = bigEndian32(data, at);
        const QByteArray kind = data.mid(at + 4, 4);
        if (kind == "IDAT" || kind == "IEND" || length > uint32_t(data.size()))
            break;
        if (kind == "pHYs" && length >= 9 && at + 8 + 9 <= data.size()) {
            if (uint8_t(data[at + 16]) != 1)
                return std::nullopt;
            return QSize(int(std::min<uint32_t>(bigEndian32(data, at + 8), INT32_MAX)),
                         int(std::min<uint32_t>(bigEndian32(data, at + 12), INT32_MAX)));
        }
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

// The resolution a JPEG states in its JFIF segment, in dots per metre, as
// the reader sets it: dots per inch or per centimetre; none without a unit.
std::optional<QSize> jpegDotsPerMeter(const QByteArray& data)
{
    std::optional<QSize> found;
    qsizetype at = 2;
    while (at + 4 <= data.size() && uint8_t(data[at]) == 0xFF) {
        const uint8_t marker = uint8_t(data[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The frame's start ends the segments the reader reads the density from.
        if ((marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) || marker == 0xDA)
            break;
        const qsizetype length = (qsizetype(uint8_t(data[at + 2])) << 8) | uint8_t(data[at + 3]);
        if (length < 2)
            break;
        const qsizetype body = at + 4;
        if (marker == 0xE0 && length >= 16 && body + 12 <= data.size() && data.mid(body, 5) == QByteArray("JFIF\0", 5)) {
            const uint8_t unit = uint8_t(data[body + 7]);
            const int x = (uint8_t(data[body + 8]) << 8) | uint8_t(data[body + 9]);
            const int y = (uint8_t(data[body + 10]) << 8) | uint8_t(data[body + 11]);
            if (unit == 1)
                found = QSize(int(100. * x / 2.54), int(100. * y / 2.54));
            else if (unit == 2)
                found = QSize(int(100. * x), int(100. * y));
            else
                found = std::nullopt;
        }
        at += 2 + length;
    }
    return found;
}

// The size in points of pixels at the resolution the file states; 72 dots
// per inch when it states none (the readers then leave a new image's
// default). Files store whole dots per metre, so a stated 72 or 300 dots
// per inch comes back a little off and is taken as the whole number.
pf::Size pointsOfPixels(QSize pixels, QSize dotsPerMeter)
{
    const int defaultDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    auto points = [defaultDotsPerMeter](int count, int perMeter) {
        double dpi = perMeter == defaultDotsPerMeter ? 72.0 : perMeter * 0.0254;
        if (std::fabs(dpi - std::round(dpi)) < 0.05)
            dpi = std::round(dpi);
        return dpi >= 1.0 ? count * 72.0 / dpi : double(count);
    };
    return {points(pixels.width(), dotsPerMeter.width()), points(pixels.height(), dotsPerMeter.height())};
}

// Smaller pictures are decoded when read (16 MiB at most), so that broken
// bytes are found at once.
constexpr int64_t kSmallestPictureKeptEncoded = int64_t(1) << 22;

// Large PNG and JPEG pictures are kept encoded and decoded at the size they are
// drawn at; their stated size is bounded by VXImageMaximumEncodedPixelCount
// (decoding one takes time in proportion to its pixels), not by the bound
// of a decoded raster.
pf::Ref<VXImage> encodedRasterImage(const QByteArray& data, QImageReader& reader, const QByteArray& format,
                                    QString* error)
{
    QSize pixels = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (turned)
        pixels.transpose();
    if (int64_t(pixels.width()) * pixels.height() > VXImageMaximumEncodedPixelCount) {
        *error = VXImageTooLargeError(pixels.width(), pixels.height(), VXImageMaximumEncodedPixelCount);
        return nullptr;
    }
    const std::optional<QSize> stated = format == "png" ? pngDotsPerMeter(data) : jpegDotsPerMeter(data);
    const int defaultDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    QSize dotsPerMeter = stated.value_or(QSize(defaultDotsPerMeter, defaultDotsPerMeter));
    if (turned)
        dotsPerMeter.transpose();
    return pf::make<VXEncodedRasterImage>(data, format, pixels, turned, pointsOfPixels(pixels, dotsPerMeter));
}

// The format the data's first bytes name, for the formats pictures come in
// most; empty for any other. Known here, the reader goes straight to that
// format's decoder: left to decide from the content, Qt loads every image
// format plugin installed (and the libraries they need) to ask each one.
QByteArray rasterFormatOfSignature(const QByteArray& data)
{
    struct Signature {
        QByteArrayView bytes;
        qsizetype at;
        const char* format;
    };
    static const Signature signatures[] = {
        {QByteArrayView("\x89PNG\r\n\x1a\n", 8), 0, "png"},
        {QByteArrayView("\xff\xd8\xff", 3), 0, "jpeg"},
        {QByteArrayView("GIF87a", 6), 0, "gif"},
        {QByteArrayView("GIF89a", 6), 0, "gif"},
        {QByteArrayView("II*\0", 4), 0, "tiff"},
        {QByteArrayView("MM\0*", 4), 0, "tiff"},
        {QByteArrayView("BM", 2), 0, "bmp"},
    };
    const QByteArrayView bytes(data);
    for (const Signature& signature : signatures)
        if (bytes.size() >= signature.at + signature.bytes.size()
            && bytes.sliced(signature.at, signature.bytes.size()) == signature.bytes)
            return signature.format;
    // A RIFF file holding a WebP picture.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP")
        return "webp";
    return {};
}

pf::Ref<VXImage> rasterImageWithData(const QByteArray& data, const QByteArray& formatHint, QString* error)
{
    letReadersAllocateUpToThePixelBound();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray signature = rasterFormatOfSignature(data);
    QImageReader reader(&buffer, signature.isEmpty() ? formatHint : signature);
    // A picture whose bytes name no format they are known by is decided
    // from its content, whatever its name says; one whose bytes name their
    // format is read in that format alone.
    reader.setDecideFormatFromContent(signature.isEmpty());
    reader.setAutoDetectImageFormat(signature.isEmpty());
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    const QByteArray format = reader.format();
    if (declared.isValid() && int64_t(declared.width()) * declared.height() > kSmallestPictureKeptEncoded
        && (format == "png" || format == "jpeg") && reader.supportsOption(QImageIOHandler::ScaledSize))
        return encodedRasterImage(data, reader, format, error);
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
    const pf::Size size = pointsOfPixels(image.size(), {image.dotsPerMeterX(), image.dotsPerMeterY()});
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
    if (type == QLatin1String("svg")) {
        const QByteArray pdf = VXPDFOfSVGPicture(data, &reason);
        return pdf.isEmpty() ? nullptr : VXPDFPageImage::imageWithData(pdf, &reason);
    }
    if (type == QLatin1String("wmf")) {
        const QByteArray pdf = VXPDFFromWindowsMetafile(data, &reason);
        if (pdf.isEmpty()) {
            reason = QStringLiteral("The metafile could not be converted: %1.").arg(reason);
            return nullptr;
        }
        return VXPDFPageImage::imageWithData(pdf, &reason);
    }
    if (type == QLatin1String("emf")) {
        reason = QStringLiteral("No decoder of enhanced metafiles (EMF) is available.");
        return nullptr;
    }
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
