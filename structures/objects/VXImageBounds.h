#pragma once
// What the image decoders share: the pixel bound every raster is checked
// against before its memory is taken, its error text, and drawing into a
// bitmap's pixels with Cairo.

#include "attributes/values/VXImageDecoding.h"

#include <QString>

#include <cairo.h>

#include <cstdint>

inline bool VXImagePixelCountIsAllowed(int64_t wide, int64_t high)
{
    return wide > 0 && high > 0 && wide <= VXImageMaximumPixelSide && high <= VXImageMaximumPixelSide
           && wide * high <= VXImageMaximumPixelCount;
}

// A picture kept encoded and decoded at the size it is drawn (PNG, JPEG)
// may state this many pixels: decoding one takes about a second.
inline constexpr int64_t VXImageMaximumEncodedPixelCount = VXImageMaximumPixelCount * 4;

QString VXImageTooLargeError(int64_t wide, int64_t high, int64_t most = VXImageMaximumPixelCount);

// A Cairo context over the bitmap's pixels (the same layout), scaled so that
// its user space is `userSize` (the bitmap's pixels when empty).
cairo_t* VXCairoContextOverBitmap(VXBitmapImageRep* bitmap, pf::Size userSize, cairo_surface_t** surface);

// Ends drawing through a context of VXCairoContextOverBitmap; whether it drew
// without error.
bool VXFinishCairoOverBitmap(cairo_t* cr, cairo_surface_t* surface);
