/*
 * Draws one SVG into a PDF held in memory. Cairo hands the PDF to appendPageBytes piece by piece,
 * and VXPDFPageOfSVG returns the collected bytes only when first librsvg and then cairo report
 * success.
 */
#include "structures/objects/VXSVGPage.h"

#include <cairo-pdf.h>
#include <cairo.h>
// Qt's keyword macros would rename a member of GLib's headers.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")

namespace {

cairo_status_t appendPageBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

QByteArray VXPDFPageOfSVG(RsvgHandle* handle, double width, double height, QString* problem)
{
    QByteArray pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendPageBytes, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    const gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    // Finishing sends the rest of the PDF through appendPageBytes, so it must come before pdf is
    // returned. The status is read after it, to catch a failure there too, and before the surface
    // is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        const QString reason = QString::fromUtf8(error && error->message ? error->message : "the SVG could not be drawn");
        if (error)
            g_error_free(error);
        if (problem)
            *problem = reason;
        // pdf may already hold bytes here; the empty array is what tells the caller of the
        // failure.
        return QByteArray();
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        if (problem)
            *problem = QString::fromUtf8(cairo_status_to_string(status));
        return QByteArray();
    }
    return pdf;
}
