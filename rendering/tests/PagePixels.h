#pragma once
// Reading back what was drawn into an image context: one pixel, given in the
// y-up points the drawing used (one pixel a point), as unpremultiplied
// red, green, blue and alpha (0 to 255).

#include "pf/GraphicsContext.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace page_pixels {

using RGBA = std::array<int, 4>;

inline RGBA surfacePixel(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int row = cairo_image_surface_get_height(surface) - 1 - y;
    const unsigned char* p = cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface) + x * 4;
    const int alpha = p[3];
    auto straight = [alpha](int c) { return alpha ? int(std::lround(c * 255.0 / alpha)) : 0; };
    return {straight(p[2]), straight(p[1]), straight(p[0]), alpha};
}

inline bool near(const RGBA& a, const RGBA& b, int tolerance = 2)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

inline RGBA rgbaOf(double r, double g, double b, double a = 1)
{
    return {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)), int(std::lround(a * 255))};
}

} // namespace page_pixels
