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

#include "model/structures/objects/VXImageCodecImp.h"
#include "model/attributes/values/VXImageDecoding.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cairo-pdf.h>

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

} // namespace
