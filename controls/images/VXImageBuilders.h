#pragma once
// Pictures made from others or from scratch: a named symbol tinted in an
// interface colour at each drawing, a symbol in one colour, the numbered
// importance disc, and a bitmap whose dark pixels become one colour.

#include "controls/images/VXControlImage.h"

#include <cstdint>
#include <memory>

// The named image tinted, whenever it is drawn, in the colour role of the
// appearance of that moment; none when there is no such image.
std::shared_ptr<const VXControlImage> VXDynamicImageNamedWithTintColorType(const QString& name, int32_t colorRole);

// The image in one colour where it is opaque.
std::shared_ptr<const VXControlImage> VXImageTintedWithFColor(std::shared_ptr<const VXControlImage> image,
                                                               VXFColor color);

// A 16 × 16 disc of the colour with the level (at most 10) in white.
std::shared_ptr<const VXControlImage> VXImportanceImageWithLevel(uint64_t level, VXFColor color);

// A bitmap of the image at the scale in which dark pixels become the colour
// at full opacity and light ones transparent (opacity = 1 − luminance, times
// the pixel's own opacity).
std::unique_ptr<pf::GraphicsContext> VXImageMaskTintedWithColor(const VXControlImage& image, VXFColor color,
                                                                 double scale);
