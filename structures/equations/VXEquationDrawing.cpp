#include "structures/equations/VXEquationDrawing.h"

#include <cairo-pdf.h>
#include <cairo.h>
// Qt's keyword macros would rename a member of GLib's headers.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")

#include <cmath>

namespace {

cairo_status_t appendToByteArray(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

QByteArray failed(QString* problem, const QString& reason)
{
    if (problem)
        *problem = reason;
    return QByteArray();
}

} // namespace

QByteArray VXEquationPDFFromSVG(const QByteArray& svg, double width, double height, QString* problem)
{
    if (svg.isEmpty() || !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0
        || width > 10000 || height > 10000)
        return failed(problem, QStringLiteral("nothing to draw"));
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                   gsize(svg.size()), &error);
    if (!handle) {
        const QString reason = QString::fromUtf8(error ? error->message : "unreadable SVG");
        if (error)
            g_error_free(error);
        return failed(problem, reason);
    }
    QByteArray pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendToByteArray, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, width, height};
    const gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!drawn) {
        const QString reason = QString::fromUtf8(error ? error->message : "the SVG could not be drawn");
        if (error)
            g_error_free(error);
        return failed(problem, reason);
    }
    if (status != CAIRO_STATUS_SUCCESS)
        return failed(problem, QString::fromUtf8(cairo_status_to_string(status)));
    return pdf;
}
