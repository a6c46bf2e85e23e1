// Decoding and drawing image data through the product's codec.
//
// BM_PDFPage: an equation-sized PDF page (a formula's worth of text and a
// fraction bar) is decoded and drawn once at twice its size, as a document
// holding hundreds of equations does for each of them. The peer in the same
// run is BM_EPSPage, the same drawing as EPS, which goes through the
// interpreter in its limited child process.
//
// BM_PNGAtTheBound: a PNG of exactly the most pixels a raster may have is
// decoded (the pixels are not drawn). BM_EPSAtTheBound: an EPS page of
// 8000 × 8000 points (one pixel a point, just inside the bound) is drawn by
// the interpreter within its child's limits and decoded.
//
// BM_PictureIntoThumbnail: a large PNG or JPEG picture is read and drawn
// into the 256 × 256 pixels a thumbnail gives it, as the product does; the
// codec keeps it encoded and decodes it at that size. The peer in the same
// run, BM_PictureDecodedWhole, is the same drawing from the picture decoded
// whole first, which is what the product did before (and could do only up
// to 2^26 pixels, so the 10,000-pixel pictures have no peer). Counters:
// peak resident memory above the start of a step, in MiB.

#include "structures/objects/VXImageCodecImp.h"
#include "attributes/values/VXImageDecoding.h"

#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <map>

#include <cairo-pdf.h>

#include <cstring>
#include <string>

namespace {

// Draws what an equation holds: a few glyphs above and below a bar.
void drawEquation(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, 4, 14);
    cairo_show_text(cr, "a + b");
    cairo_rectangle(cr, 2, 18, 44, 0.6);
    cairo_fill(cr);
    cairo_move_to(cr, 12, 32);
    cairo_show_text(cr, "2c");
}

QByteArray equationPDF()
{
    QByteArray pdf;
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, 48, 36);
    cairo_t* cr = cairo_create(surface);
    drawEquation(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

const QByteArray kEquationEPS = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 48 36\n%%EndComments\n"
                                "/Times-Italic findfont 12 scalefont setfont\n"
                                "4 22 moveto (a + b) show 2 17.4 44 0.6 rectfill 12 4 moveto (2c) show\n"
                                "showpage\n%%EOF\n";

void decodeAndDrawAtTwiceTheSize(benchmark::State& state, const QByteArray& data, const char* extension)
{
    VXImageCodecImp codec;
    for (auto _ : state) {
        QString error;
        pf::Ref<VXImage> image = codec.imageWithDataExtension(data, QString::fromLatin1(extension), &error);
        if (!image) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(96, 72, image->size());
        if (!image->drawIntoBitmap(bitmap.get())) {
            state.SkipWithError("not drawn");
            return;
        }
        benchmark::DoNotOptimize(bitmap->pixelAt(10, 10));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PDFPage(benchmark::State& state)
{
    decodeAndDrawAtTwiceTheSize(state, equationPDF(), "pdf");
}
BENCHMARK(BM_PDFPage)->Unit(benchmark::kMillisecond);

void BM_EPSPage(benchmark::State& state)
{
    decodeAndDrawAtTwiceTheSize(state, kEquationEPS, "eps");
}
BENCHMARK(BM_EPSPage)->Unit(benchmark::kMillisecond);

void BM_PNGAtTheBound(benchmark::State& state)
{
    QImage image(8192, 8192, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(image);
    }
    image = QImage();
    VXImageCodecImp codec;
    for (auto _ : state) {
        QString error;
        pf::Ref<VXImage> decoded = codec.imageWithDataExtension(png, QStringLiteral("png"), &error);
        if (!decoded) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(decoded->pixelSize());
    }
}
BENCHMARK(BM_PNGAtTheBound)->Unit(benchmark::kMillisecond);

void BM_EPSAtTheBound(benchmark::State& state)
{
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 8000 8000\n%%EndComments\n"
                           "1 0 0 setrgbcolor 0 0 4000 8000 rectfill showpage\n%%EOF\n";
    VXImageCodecImp codec;
    for (auto _ : state) {
        QString error;
        pf::Ref<VXImage> decoded = codec.imageWithDataExtension(eps, QStringLiteral("eps"), &error);
        if (!decoded) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(decoded->pixelSize());
    }
}
BENCHMARK(BM_EPSAtTheBound)->Unit(benchmark::kMillisecond)->Iterations(2);

// A picture of side × side pixels in four coloured quarters, encoded.
const QByteArray& largePicture(int side, const char* format)
{
    static std::map<std::pair<int, std::string>, QByteArray> made;
    QByteArray& bytes = made[{side, format}];
    if (bytes.isEmpty()) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                row[x] = (y < side / 2) ? (x < side / 2 ? 0xFFFF0000u : 0xFF00FF00u)
                                        : (x < side / 2 ? 0xFF0000FFu : 0xFF000000u);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(image);
    }
    return bytes;
}

void drawIntoThumbnail(benchmark::State& state, const char* format, bool decodeWholeFirst)
{
    const int side = int(state.range(0));
    const QByteArray& bytes = largePicture(side, format);
    VXImageCodecImp codec;
    QImageReader::setAllocationLimit(4096);
    long peakKB = 0;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(256, 256, {256, 256});
        if (decodeWholeFirst) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImage whole = QImageReader(&buffer, format).read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage drawn = whole.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            std::memcpy(bitmap->bitmapData(), drawn.constBits(), size_t(256 * 256 * 4));
        } else {
            QString error;
            pf::Ref<VXImage> image = codec.imageWithDataExtension(bytes, QString::fromLatin1(format), &error);
            if (!image || !image->drawIntoBitmap(bitmap.get())) {
                state.SkipWithError(error.isEmpty() ? "not drawn" : error.toUtf8().constData());
                return;
            }
        }
        benchmark::DoNotOptimize(bitmap->pixelAt(10, 10));
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
    }
    state.counters["peak_MiB"] = double(peakKB) / 1024;
}

void BM_PictureIntoThumbnail_PNG(benchmark::State& state) { drawIntoThumbnail(state, "png", false); }
void BM_PictureDecodedWhole_PNG(benchmark::State& state) { drawIntoThumbnail(state, "png", true); }
void BM_PictureIntoThumbnail_JPEG(benchmark::State& state) { drawIntoThumbnail(state, "jpeg", false); }
void BM_PictureDecodedWhole_JPEG(benchmark::State& state) { drawIntoThumbnail(state, "jpeg", true); }
BENCHMARK(BM_PictureIntoThumbnail_PNG)->Arg(4096)->Arg(8192)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureDecodedWhole_PNG)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureIntoThumbnail_JPEG)->Arg(4096)->Arg(8192)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureDecodedWhole_JPEG)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
