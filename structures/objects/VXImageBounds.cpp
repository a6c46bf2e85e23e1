/*
 * Words the refusal of oversized images and brackets Cairo drawing into a bitmap's own pixels: the
 * context and surface handed out first are both released by the finishing call.
 */
#include "structures/objects/VXImageBounds.h"

QString VXImageTooLargeError(int64_t wide, int64_t high, int64_t most)
{
    return QStringLiteral("The image is too large to decode (%1 × %2 pixels; at most %3 pixels).")
        .arg(wide)
        .arg(high)
        .arg(most);
}

cairo_t* VXCairoContextOverBitmap(VXBitmapImageRep* bitmap, pf::Size userSize, cairo_surface_t** surface)
{
    *surface = cairo_image_surface_create_for_data(bitmap->bitmapData(), CAIRO_FORMAT_ARGB32, bitmap->pixelsWide(),
                                                   bitmap->pixelsHigh(), bitmap->bytesPerRow());
    cairo_t* cr = cairo_create(*surface);
    // 200 pixels over a user width of 100 scale by 2; a zero side would divide by zero.
    if (userSize.width > 0 && userSize.height > 0)
        cairo_scale(cr, bitmap->pixelsWide() / userSize.width, bitmap->pixelsHigh() / userSize.height);
    return cr;
}

bool VXFinishCairoOverBitmap(cairo_t* cr, cairo_surface_t* surface)
{
    // Read first, because destroying the context may free its status.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Pending drawing must reach the bitmap's memory before its pixels are read directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok;
}
