#include "VXImageCodecImp.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <cairo.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
// glib names a member "signals", which Qt makes a keyword; nothing here uses it.
#undef signals
#include <poppler.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

bool pixelCountIsAllowed(int64_t wide, int64_t high)
{
    return wide > 0 && high > 0 && wide <= VXImageMaximumPixelSide && high <= VXImageMaximumPixelSide
           && wide * high <= VXImageMaximumPixelCount;
}

QString tooLargeImageError(int64_t wide, int64_t high)
{
    return QStringLiteral("The image is too large to decode (%1 × %2 pixels; at most %3 pixels).")
        .arg(wide)
        .arg(high)
        .arg(VXImageMaximumPixelCount);
}

// A cairo surface over the bitmap's pixels (the same layout), scaled so that
// the user space is the image's own size.
cairo_t* cairoContextOverBitmap(VXBitmapImageRep* bitmap, pf::Size userSize, cairo_surface_t** surface)
{
    *surface = cairo_image_surface_create_for_data(bitmap->bitmapData(), CAIRO_FORMAT_ARGB32, bitmap->pixelsWide(),
                                                   bitmap->pixelsHigh(), bitmap->bytesPerRow());
    cairo_t* cr = cairo_create(*surface);
    if (userSize.width > 0 && userSize.height > 0)
        cairo_scale(cr, bitmap->pixelsWide() / userSize.width, bitmap->pixelsHigh() / userSize.height);
    return cr;
}

bool finishCairo(cairo_t* cr, cairo_surface_t* surface)
{
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok;
}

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
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = cairoContextOverBitmap(bitmap, pixelSize(), &surface);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        const bool ok = finishCairo(cr, surface);
        cairo_surface_destroy(source);
        return ok;
    }
    const char* className() const override { return "VXRasterImage"; }

private:
    QImage image_;   // premultiplied ARGB32, the layout Cairo draws from
    pf::Size size_;
};

pf::Ref<VXImage> rasterImageWithData(const QByteArray& data, const QByteArray& formatHint, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatHint);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (declared.isValid() && !pixelCountIsAllowed(declared.width(), declared.height())) {
        *error = tooLargeImageError(declared.width(), declared.height());
        return nullptr;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        *error = QStringLiteral("The %1 data cannot be decoded: %2.")
                     .arg(QString::fromLatin1(formatHint.toUpper()), reader.errorString());
        return nullptr;
    }
    if (!pixelCountIsAllowed(image.width(), image.height())) {
        *error = tooLargeImageError(image.width(), image.height());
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
    return pf::make<VXRasterImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), size);
}

// ---- PDF (poppler into Cairo) ----

class VXPDFImage : public VXImage {
public:
    VXPDFImage(PopplerDocument* document, PopplerPage* page, pf::Size size)
        : document_(document), page_(page), size_(size)
    {
    }
    ~VXPDFImage() override
    {
        g_object_unref(page_);
        g_object_unref(document_);
    }
    pf::Size size() const override { return size_; }
    pf::Size pixelSize() const override { return {std::ceil(size_.width), std::ceil(size_.height)}; }
    bool isBitmap() const override { return false; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        std::lock_guard<std::mutex> lock(mutex_);   // a poppler document draws one page at a time
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = cairoContextOverBitmap(bitmap, size_, &surface);
        poppler_page_render(page_, cr);
        return finishCairo(cr, surface);
    }
    const char* className() const override { return "VXPDFImage"; }

private:
    PopplerDocument* document_;
    PopplerPage* page_;
    pf::Size size_;
    mutable std::mutex mutex_;
};

pf::Ref<VXImage> pdfImageWithData(const QByteArray& data, QString* error)
{
    GBytes* bytes = g_bytes_new(data.constData(), gsize(data.size()));
    GError* gerror = nullptr;
    PopplerDocument* document = poppler_document_new_from_bytes(bytes, nullptr, &gerror);
    g_bytes_unref(bytes);
    if (!document) {
        *error = QStringLiteral("The PDF data cannot be read: %1.")
                     .arg(gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("unknown reason"));
        if (gerror)
            g_error_free(gerror);
        return nullptr;
    }
    PopplerPage* page = poppler_document_get_n_pages(document) > 0 ? poppler_document_get_page(document, 0) : nullptr;
    if (!page) {
        g_object_unref(document);
        *error = QStringLiteral("The PDF data hold no page.");
        return nullptr;
    }
    double width = 0;
    double height = 0;
    poppler_page_get_size(page, &width, &height);
    if (!(width > 0 && height > 0) || !pixelCountIsAllowed(int64_t(std::ceil(width)), int64_t(std::ceil(height)))) {
        g_object_unref(page);
        g_object_unref(document);
        *error = QStringLiteral("The PDF page has an unusable size (%1 × %2 points).").arg(width).arg(height);
        return nullptr;
    }
    return pf::make<VXPDFImage>(document, page, pf::Size{width, height});
}

// ---- EPS (Ghostscript in a child process) ----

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

struct EPSChildIO {
    const QByteArray* input;
    qsizetype read = 0;
};

int epsStdin(void* handle, char* buffer, int length)
{
    auto* io = static_cast<EPSChildIO*>(handle);
    const qsizetype n = std::min<qsizetype>(length, io->input->size() - io->read);
    std::memcpy(buffer, io->input->constData() + io->read, size_t(n));
    io->read += n;
    return int(n);
}

int epsMessages(void*, const char*, int length)
{
    return length;
}

[[noreturn]] void runGhostscriptInChild(const QByteArray& data, int outputFD)
{
    // The child only interprets the program: no files (SAFER), bounded CPU.
    const rlimit cpu{VXImageCodecImp::kEPSTimeLimitSeconds, VXImageCodecImp::kEPSTimeLimitSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    if (dup2(outputFD, STDOUT_FILENO) < 0)
        _exit(1);
    ::close(outputFD);
    EPSChildIO io{&data, 0};
    void* instance = nullptr;
    int code = gsapi_new_instance(&instance, &io);
    if (code >= 0) {
        // The page goes to "%stdout", which the device writes to the
        // process's standard output directly: that is the pipe (below).
        // Messages come through the callbacks and are dropped.
        gsapi_set_stdio(instance, epsStdin, epsMessages, epsMessages);
        gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
        const char* args[] = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-dEPSCrop",
                              "-sDEVICE=pngalpha", "-r72", "-sOutputFile=%stdout", "-"};
        code = gsapi_init_with_args(instance, int(std::size(args)), const_cast<char**>(args));
        const int exitCode = gsapi_exit(instance);
        if (code == 0 || code == gs_error_Quit)
            code = exitCode;
        gsapi_delete_instance(instance);
    }
    fflush(stdout);
    _exit(code == 0 ? 0 : 1);
}

pf::Ref<VXImage> epsImageWithData(const QByteArray& data, QString* error)
{
    const std::optional<EPSBoundingBox> box = epsBoundingBox(data);
    if (!box) {
        *error = QStringLiteral("The EPS data state no bounding box.");
        return nullptr;
    }
    const int64_t wide = int64_t(std::ceil(box->x1 - box->x0));
    const int64_t high = int64_t(std::ceil(box->y1 - box->y0));
    if (!pixelCountIsAllowed(wide, high)) {
        *error = tooLargeImageError(wide, high);
        return nullptr;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *error = QStringLiteral("The EPS interpreter could not be started.");
        return nullptr;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        runGhostscriptInChild(data, fds[1]);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        *error = QStringLiteral("The EPS interpreter could not be started.");
        return nullptr;
    }
    // The PNG of the page, read until the child closes its end, within the
    // time limit and a size the pixel bound allows.
    const int64_t outputLimit = wide * high * 4 + 1024 * 1024;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(VXImageCodecImp::kEPSTimeLimitSeconds);
    QByteArray png;
    bool failed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failed = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 || png.size() + n > outputLimit) {
            failed = true;
            break;
        }
        png.append(chunk, n);
    }
    ::close(fds[0]);
    if (failed)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || png.isEmpty()) {
        const QString why = failed                ? QStringLiteral("it ran too long or drew too much")
                            : WIFSIGNALED(status) ? QStringLiteral("the interpreter stopped on signal %1").arg(WTERMSIG(status))
                            : png.isEmpty()       ? QStringLiteral("the interpreter drew nothing")
                                                  : QStringLiteral("the interpreter failed");
        *error = QStringLiteral("The EPS program could not be drawn: %1.").arg(why);
        return nullptr;
    }
    pf::Ref<VXImage> raster = rasterImageWithData(png, "png", error);
    if (!raster)
        return nullptr;
    // Drawn at 72 dots per inch: one pixel a point.
    return raster;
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
        return pdfImageWithData(data, &reason);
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
