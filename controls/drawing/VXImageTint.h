#pragma once
// Drawing a picture in one colour: its shape kept, every pixel painted in
// the tint (symbols and icons drawn in the interface colours).

#include "attributes/colors/VXFColor.h"
#include "pf/GraphicsContext.h"

void VXDrawTintedImage(pf::GraphicsContext* context, const pf::GraphicsContext& image, const pf::Rect& rect,
                       VXFColor tint);
