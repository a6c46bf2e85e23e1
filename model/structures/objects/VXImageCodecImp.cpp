#include "model/structures/objects/VXImageCodecImp.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <cairo.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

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

// ---- Ghostscript in a child process (EPS and PDF) ----

// A page description is a program (EPS) or may carry one (PDF), so the
// interpreter runs in a forked child: no file access (SAFER), bounded CPU,
// a wall-clock deadline, and its output read only up to what the pixel
// bound allows. The page comes back as PNG on one pipe; what the page
// program prints (the page size, below) on another.
struct GhostscriptChildIO {
    const QByteArray* input;
    qsizetype read = 0;
    QByteArray printed;
};

int ghostscriptStdin(void* handle, char* buffer, int length)
{
    auto* io = static_cast<GhostscriptChildIO*>(handle);
    const qsizetype n = std::min<qsizetype>(length, io->input->size() - io->read);
    std::memcpy(buffer, io->input->constData() + io->read, size_t(n));
    io->read += n;
    return int(n);
}

int ghostscriptPrinted(void* handle, const char* text, int length)
{
    auto* io = static_cast<GhostscriptChildIO*>(handle);
    if (io->printed.size() < 4096)
        io->printed.append(text, length);
    return length;
}

int ghostscriptMessages(void*, const char*, int length)
{
    return length;
}

[[noreturn]] void runGhostscriptInChild(const QByteArray& data, const std::vector<QByteArray>& args, int pageFD,
                                        int printedFD)
{
    const rlimit cpu{VXImageCodecImp::kEPSTimeLimitSeconds, VXImageCodecImp::kEPSTimeLimitSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    // The device writes "%stdout" to the process's standard output
    // directly: that is the page pipe. PostScript's own output comes
    // through the callbacks.
    if (dup2(pageFD, STDOUT_FILENO) < 0)
        _exit(1);
    ::close(pageFD);
    GhostscriptChildIO io{&data, 0, {}};
    std::vector<char*> argv;
    for (const QByteArray& arg : args)
        argv.push_back(const_cast<char*>(arg.constData()));
    void* instance = nullptr;
    int code = gsapi_new_instance(&instance, &io);
    if (code >= 0) {
        gsapi_set_stdio(instance, ghostscriptStdin, ghostscriptPrinted, ghostscriptMessages);
        gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
        code = gsapi_init_with_args(instance, int(argv.size()), argv.data());
        const int exitCode = gsapi_exit(instance);
        if (code == 0 || code == gs_error_Quit)
            code = exitCode;
        gsapi_delete_instance(instance);
    }
    fflush(stdout);
    // A few bytes: they fit in the pipe whether or not the parent reads yet.
    if (::write(printedFD, io.printed.constData(), size_t(io.printed.size())) < 0)
        _exit(1);
    _exit(code == 0 ? 0 : 1);
}

struct GhostscriptPage {
    QByteArray png;
    QByteArray printed;
};

// Runs the interpreter over `data` with `args` (the program's own input is
// "-", standard input). `kind` names the format in error texts.
std::optional<GhostscriptPage> ghostscriptPage(const QByteArray& data, const std::vector<QByteArray>& args,
                                               int64_t outputLimit, const QString& kind, QString* error)
{
    int pageFDs[2];
    int printedFDs[2];
    if (pipe(pageFDs) != 0) {
        *error = QStringLiteral("The %1 interpreter could not be started.").arg(kind);
        return std::nullopt;
    }
    if (pipe(printedFDs) != 0) {
        ::close(pageFDs[0]);
        ::close(pageFDs[1]);
        *error = QStringLiteral("The %1 interpreter could not be started.").arg(kind);
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(pageFDs[0]);
        ::close(printedFDs[0]);
        runGhostscriptInChild(data, args, pageFDs[1], printedFDs[1]);
    }
    ::close(pageFDs[1]);
    ::close(printedFDs[1]);
    if (child < 0) {
        ::close(pageFDs[0]);
        ::close(printedFDs[0]);
        *error = QStringLiteral("The %1 interpreter could not be started.").arg(kind);
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(VXImageCodecImp::kEPSTimeLimitSeconds);
    GhostscriptPage page;
    bool failed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failed = true;
            break;
        }
        pollfd p{pageFDs[0], POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::read(pageFDs[0], chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 || page.png.size() + n > outputLimit) {
            failed = true;
            break;
        }
        page.png.append(chunk, n);
    }
    ::close(pageFDs[0]);
    if (failed)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    char printed[4096];
    const ssize_t printedLength = failed ? 0 : ::read(printedFDs[0], printed, sizeof printed);
    ::close(printedFDs[0]);
    if (printedLength > 0)
        page.printed = QByteArray(printed, int(printedLength));
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || page.png.isEmpty()) {
        const QString why = failed                ? QStringLiteral("it ran too long or drew too much")
                            : WIFSIGNALED(status) ? QStringLiteral("the interpreter stopped on signal %1").arg(WTERMSIG(status))
                            : page.png.isEmpty()  ? QStringLiteral("the interpreter drew nothing")
                                                  : QStringLiteral("the interpreter failed");
        *error = QStringLiteral("The %1 data could not be drawn: %2.").arg(kind, why);
        return std::nullopt;
    }
    return page;
}

std::vector<QByteArray> ghostscriptArguments(double dotsPerInch, std::initializer_list<QByteArray> more)
{
    std::vector<QByteArray> args{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-sDEVICE=pngalpha",
                                 "-r" + QByteArray::number(dotsPerInch, 'f', 4), "-sOutputFile=%stdout"};
    args.insert(args.end(), more);
    return args;
}

// ---- PDF ----

// Prints the size in points of each page as it is output ("width height"):
// the PNG's pixel size is rounded, an equation's size is not.
const QByteArray kPDFPageSizeProcedure =
    "<< /EndPage { exch pop 2 ne dup { currentpagedevice /PageSize get { =only ( ) print } forall (\\n) print } if } "
    "bind >> setpagedevice";

std::vector<QByteArray> pdfArguments(double dotsPerInch)
{
    return ghostscriptArguments(dotsPerInch, {"-dUseCropBox", "-dFirstPage=1", "-dLastPage=1", "-c",
                                              kPDFPageSizeProcedure, "-f", "-"});
}

// The first page of a PDF, kept as the PDF data and drawn by the interpreter
// at the resolution of the bitmap it is drawn into, so it stays sharp at any
// size. The last drawing is kept: a page is usually drawn again at the
// same size.
class VXPDFImage : public VXImage {
public:
    VXPDFImage(QByteArray data, pf::Size size, QImage firstDrawing)
        : data_(std::move(data)), size_(size), drawing_(std::move(firstDrawing))
    {
    }
    pf::Size size() const override { return size_; }
    pf::Size pixelSize() const override { return {std::ceil(size_.width), std::ceil(size_.height)}; }
    bool isBitmap() const override { return false; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (drawing_.width() != bitmap->pixelsWide() || drawing_.height() != bitmap->pixelsHigh())
            redrawAtPixelsOf(bitmap);
        if (drawing_.isNull())
            return false;
        cairo_surface_t* source = cairo_image_surface_create_for_data(
            const_cast<uchar*>(drawing_.constBits()), CAIRO_FORMAT_ARGB32, drawing_.width(), drawing_.height(),
            int(drawing_.bytesPerLine()));
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = cairoContextOverBitmap(bitmap, {double(drawing_.width()), double(drawing_.height())}, &surface);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        const bool ok = finishCairo(cr, surface);
        cairo_surface_destroy(source);
        return ok;
    }
    const char* className() const override { return "VXPDFImage"; }

private:
    void redrawAtPixelsOf(const VXBitmapImageRep* bitmap) const
    {
        const double scale = std::max(bitmap->pixelsWide() / size_.width, bitmap->pixelsHigh() / size_.height);
        QString error;
        const double pixelBound = std::sqrt(double(VXImageMaximumPixelCount) / (size_.width * size_.height));
        const std::optional<GhostscriptPage> page = ghostscriptPage(
            data_, pdfArguments(72.0 * std::min(scale, pixelBound)), VXImageMaximumPixelCount * 4 + 1024 * 1024,
            QStringLiteral("PDF"), &error);
        QImage image;
        if (page)
            image.loadFromData(page->png, "PNG");
        drawing_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QByteArray data_;
    pf::Size size_;
    mutable QImage drawing_;   // premultiplied ARGB32
    mutable std::mutex mutex_;
};

pf::Ref<VXImage> pdfImageWithData(const QByteArray& data, QString* error)
{
    // Drawn once at one pixel a point: that tells the page's size and that
    // the data draw at all.
    const std::optional<GhostscriptPage> page =
        ghostscriptPage(data, pdfArguments(72), VXImageMaximumPixelCount * 4 + 1024 * 1024, QStringLiteral("PDF"), error);
    if (!page)
        return nullptr;
    const QList<QByteArray> numbers = page->printed.trimmed().split(' ');
    bool wideOK = false;
    bool highOK = false;
    const double width = numbers.size() >= 2 ? numbers[0].toDouble(&wideOK) : 0;
    const double height = numbers.size() >= 2 ? numbers[1].toDouble(&highOK) : 0;
    if (!wideOK || !highOK || !(width > 0 && height > 0)
        || !pixelCountIsAllowed(int64_t(std::ceil(width)), int64_t(std::ceil(height)))) {
        *error = QStringLiteral("The PDF page has an unusable size (%1 × %2 points).").arg(width).arg(height);
        return nullptr;
    }
    QImage first;
    first.loadFromData(page->png, "PNG");
    return pf::make<VXPDFImage>(data, pf::Size{width, height},
                                first.isNull() ? QImage() : first.convertToFormat(QImage::Format_ARGB32_Premultiplied));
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
    const std::optional<GhostscriptPage> page = ghostscriptPage(
        data, ghostscriptArguments(72, {"-dEPSCrop", "-"}), wide * high * 4 + 1024 * 1024, QStringLiteral("EPS"), error);
    if (!page)
        return nullptr;
    // Drawn at 72 dots per inch: one pixel a point.
    return rasterImageWithData(page->png, "png", error);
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
