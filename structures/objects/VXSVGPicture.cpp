/*
 * Turns the bytes of an SVG into a one-page PDF, or refuses them with a reason. VXPDFOfSVGPicture
 * checks in turn the root element, the sizes of embedded pictures, whether librsvg can read the
 * bytes, and the size they state; only then does VXPDFPageOfSVG draw. An empty result means
 * failure at each step, and once the librsvg handle exists, each way out releases it.
 */
#include "structures/objects/VXSVGPicture.h"

#include "structures/objects/VXImageBounds.h"
#include "structures/objects/VXSVGPage.h"

// Qt's keyword macros would rename a member of GLib's headers.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>

namespace {

// How far into the bytes the root element is looked for.
constexpr qsizetype kRootSearchLength = 4096;

// Lets a failing step set the reason and return the empty result in one statement. The reason is
// dropped when error is null.
QByteArray refused(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return QByteArray();
}

// Takes over the error: its message is copied into the QString before g_error_free, and the caller
// must not use the error afterwards. Without an error or a message the text in otherwise is used.
QString messageOf(GError* error, const char* otherwise)
{
    const QString message = QString::fromUtf8(error && error->message ? error->message : otherwise);
    if (error)
        g_error_free(error);
    return message;
}

// The pictures an SVG carries as data addresses are decoded whole by
// librsvg when drawn: one whose declared size is past the pixel bound is
// found here, from its header, before anything is decoded.
bool embedsARasterPastTheBound(const QByteArray& svg, int64_t* wide, int64_t* high)
{
    static const QRegularExpression embedded(QStringLiteral("data:image/[A-Za-z0-9.+-]+;base64,([A-Za-z0-9+/=\\s]*)"));
    const QString text = QString::fromUtf8(svg);
    for (QRegularExpressionMatchIterator it = embedded.globalMatch(text); it.hasNext();) {
        // fromBase64 skips characters outside its alphabet by default, so white space that the
        // pattern lets through does not spoil the data.
        const QByteArray bytes = QByteArray::fromBase64(it.next().captured(1).toLatin1());
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (size.isValid() && !VXImagePixelCountIsAllowed(size.width(), size.height())) {
            *wide = size.width();
            *high = size.height();
            return true;
        }
    }
    return false;
}

} // namespace

bool VXBytesAreSVG(const QByteArray& bytes)
{
    // A view on the caller's bytes; nothing is copied. first() needs a count within the size,
    // hence the smaller of the two.
    QByteArrayView head = QByteArrayView(bytes).first(std::min(bytes.size(), kRootSearchLength));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    // Declarations, comments and white space may stand before the root.
    while (!head.isEmpty()) {
        const char c = head.front();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            head = head.sliced(1);
            continue;
        }
        // Tested before the general "<!" case, which would stop at the first ">" even when that
        // stands inside the comment.
        if (head.startsWith("<!--")) {
            const qsizetype end = head.indexOf("-->");
            if (end < 0)
                return false;
            head = head.sliced(end + 3);
            continue;
        }
        if (head.startsWith("<?") || head.startsWith("<!")) {
            const qsizetype end = head.indexOf('>');
            if (end < 0)
                return false;
            head = head.sliced(end + 1);
            continue;
        }
        // The size check guarantees that head[4] exists. That character must end the element's
        // name: "<svg>" and "<svg width" pass, "<svgx" does not.
        if (!head.startsWith("<svg") || head.size() < 5)
            return false;
        const char after = head[4];
        return after == ' ' || after == '>' || after == '\t' || after == '\r' || after == '\n' || after == '/';
    }
    return false;
}

QByteArray VXPDFOfSVGPicture(const QByteArray& svg, QString* error)
{
    if (!VXBytesAreSVG(svg))
        return refused(error, QStringLiteral("The file is not an SVG picture."));
    if (int64_t wide = 0, high = 0; embedsARasterPastTheBound(svg, &wide, &high))
        return refused(error, QStringLiteral("The SVG picture holds a picture too large to decode (%1 × %2 pixels).")
                                 .arg(wide)
                                 .arg(high));
    GError* problem = nullptr;
    // No base file: librsvg then resolves no reference to a file or an
    // address. The parser keeps its safety limits (no "unlimited" flag).
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                   gsize(svg.size()), &problem);
    if (!handle)
        return refused(error, QStringLiteral("The SVG picture cannot be read: %1.")
                                 .arg(messageOf(problem, "unreadable SVG")));
    // Must come before the size is asked for, since physical units depend on it: a width of 1in
    // becomes 96 pixels here and 72 points below.
    rsvg_handle_set_dpi(handle, 96);
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasWidth = false;
        gboolean hasHeight = false;
        gboolean hasViewBox = false;
        RsvgLength ignoredWidth{};
        RsvgLength ignoredHeight{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &ignoredWidth, &hasHeight, &ignoredHeight,
                                             &hasViewBox, &viewBox);
        // The viewBox stands in for a missing width and height: one of 400 × 200 gives 400 × 200
        // pixels, then 300 × 150 points. With no viewBox either, both stay 0 and the check for a
        // usable size refuses the picture.
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    // CSS pixels to points.
    width *= 72.0 / 96.0;
    height *= 72.0 / 96.0;
    const auto longest = double(VXImageMaximumPixelSide);
    // Infinite and NaN sizes have to stop here, before the conversion to int64_t below.
    if (!(std::isfinite(width) && std::isfinite(height) && width >= 0.5 && height >= 0.5)) {
        g_object_unref(handle);
        return refused(error, QStringLiteral("The SVG picture states no size."));
    }
    // The sides are compared first, so the conversion only sees values up to longest. They are
    // rounded up for the pixel count: 100.2 × 50 counts as 101 × 50.
    if (width > longest || height > longest
        || !VXImagePixelCountIsAllowed(int64_t(std::ceil(width)), int64_t(std::ceil(height)))) {
        g_object_unref(handle);
        return refused(error, QStringLiteral("The SVG picture is too large (%1 × %2 points).")
                                 .arg(std::round(width))
                                 .arg(std::round(height)));
    }
    QString reason;
    const QByteArray pdf = VXPDFPageOfSVG(handle, width, height, &reason);
    // The PDF has its own bytes, so the handle can go before the result is looked at, whether
    // drawing worked or not.
    g_object_unref(handle);
    if (pdf.isEmpty())
        return refused(error, QStringLiteral("The SVG picture cannot be drawn: %1.").arg(reason));
    return pdf;
}
