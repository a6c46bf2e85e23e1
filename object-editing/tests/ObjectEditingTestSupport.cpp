/*
 * Flushes pending cairo drawing, then reads one pixel straight from the image surface's memory.
 */
#include "object-editing/tests/ObjectEditingTestSupport.h"

#include <cairo.h>

namespace objectstest {

uint32_t pixelAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo stores the top row first: with h = 10, yUp 0 reads row 9.
    const unsigned char* row = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

} // namespace objectstest
