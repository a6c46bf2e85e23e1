#pragma once
// Colour records as fill and stroke colours of the system's drawing context:
// gray, sRGB and CMYK (converted to sRGB); a type word that is not a colour
// (the insertion-point placeholder and other markers) sets nothing.

#include "model/attributes/colors/VXFColor.h"

#include "pf/GraphicsContext.h"

void VXFColorSetFillIn(pf::GraphicsContext* context, VXFColor color);
void VXFColorSetStrokeIn(pf::GraphicsContext* context, VXFColor color);
