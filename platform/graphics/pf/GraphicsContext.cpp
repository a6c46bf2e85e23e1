#include "pf/GraphicsContext.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <vector>

namespace pf {

std::unique_ptr<GraphicsContext> GraphicsContext::createPDF(const QString& path, double width, double height)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.toUtf8().constData(), width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(surface, height));
}

std::unique_ptr<GraphicsContext> GraphicsContext::createImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(surface, height));
}

GraphicsContext::GraphicsContext(cairo_surface_t* surface, double height)
    : surface_(surface), cr_(cairo_create(surface)), height_(height)
{
    // Origin at the bottom left, y growing upwards.
    cairo_translate(cr_, 0, height);
    cairo_scale(cr_, 1, -1);
}

GraphicsContext::~GraphicsContext()
{
    cairo_destroy(cr_);
    if (!finished_)
        cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
}

void GraphicsContext::saveGState() { cairo_save(cr_); }
void GraphicsContext::restoreGState() { cairo_restore(cr_); }
void GraphicsContext::translate(double x, double y) { cairo_translate(cr_, x, y); }
void GraphicsContext::scale(double x, double y) { cairo_scale(cr_, x, y); }

void GraphicsContext::setFillColor(double red, double green, double blue, double alpha)
{
    cairo_set_source_rgba(cr_, red, green, blue, alpha);
}

void GraphicsContext::fillRect(const Rect& rect)
{
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr_);
}

void GraphicsContext::showGlyphs(const FontFace& face, double size, const uint16_t* glyphs, const Point* positions,
                                 size_t count)
{
    cairo_font_face_t* cairoFace = face.cairoFontFace();
    if (!cairoFace || count == 0)
        return;
    std::vector<cairo_glyph_t> placed;
    placed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (glyphs[i] < face.glyphCount())
            placed.push_back({glyphs[i], positions[i].x, positions[i].y});
    }
    if (placed.empty())
        return;
    cairo_save(cr_);
    cairo_set_font_face(cr_, cairoFace);
    // The space is flipped, so the glyphs' own y axis is flipped back.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, size, 0, 0, -size, 0, 0);
    cairo_set_font_matrix(cr_, &matrix);
    cairo_show_glyphs(cr_, placed.data(), int(placed.size()));
    cairo_restore(cr_);
}

void GraphicsContext::endPage()
{
    cairo_show_page(cr_);
}

bool GraphicsContext::ok() const
{
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

bool GraphicsContext::finish()
{
    if (!finished_) {
        cairo_surface_finish(surface_);
        finished_ = true;
    }
    return ok();
}

bool GraphicsContext::writePNG(const QString& path)
{
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.toUtf8().constData()) == CAIRO_STATUS_SUCCESS;
}

} // namespace pf
