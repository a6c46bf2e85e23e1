#pragma once
// Colour records as fill and stroke colours of the system's drawing context:
// gray, sRGB and CMYK (converted to sRGB); a type word that is not a colour
// (the insertion-point placeholder and other markers) sets nothing.

#include "attributes/colors/VXFColor.h"

#include "pf/GraphicsContext.h"

// The colour as sRGB red, green, blue and alpha from 0 to 1; false for a
// type word that is not a colour.
bool VXFColorGetRGBA(VXFColor color, double rgba[4]);

void VXFColorSetFillIn(pf::GraphicsContext* context, VXFColor color);
void VXFColorSetStrokeIn(pf::GraphicsContext* context, VXFColor color);
