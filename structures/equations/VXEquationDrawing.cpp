/*
 * Parses the SVG bytes with librsvg and hands the handle to VXPDFPageOfSVG, which makes the page.
 * An empty result means failure on every path, with the reason passed out when asked for.
 */
#include "structures/equations/VXEquationDrawing.h"

#include "structures/objects/VXSVGPage.h"

// Qt's keyword macros would rename a member of GLib's headers.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")

#include <cmath>

namespace {

QByteArray failed(QString* problem, const QString& reason)
{
    if (problem)
        *problem = reason;
    return QByteArray();
}

} // namespace

QByteArray VXEquationPDFFromSVG(const QByteArray& svg, double width, double height, QString* problem)
{
    // Finiteness is tested first because NaN would pass all the comparisons that follow. The upper
    // limit equals VXEquationAnswerMaximumSide, so a size the answer reader accepted passes here.
    if (svg.isEmpty() || !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0
        || width > 10000 || height > 10000)
        return failed(problem, QStringLiteral("nothing to draw"));
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                   gsize(svg.size()), &error);
    if (!handle) {
        // Copied into a QString before the error that owns the message is freed.
        const QString reason = QString::fromUtf8(error ? error->message : "unreadable SVG");
        if (error)
            g_error_free(error);
        return failed(problem, reason);
    }
    QString reason;
    const QByteArray pdf = VXPDFPageOfSVG(handle, width, height, &reason);
    g_object_unref(handle);
    if (pdf.isEmpty())
        return failed(problem, reason);
    return pdf;
}
