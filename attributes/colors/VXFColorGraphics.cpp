/*
 * Turns colour records into sRGB fill and stroke colours of a pf::GraphicsContext. Both setters go
 * through VXFColorGetRGBA and call the context only when it succeeds, so a marker record, like a
 * null context, leaves the current colours as they were.
 */
#include "attributes/colors/VXFColorGraphics.h"

bool VXFColorGetRGBA(VXFColor color, double rgba[4])
{
    // Word 65535 gives exactly 1.0 and 32768 about 0.500008.
    const auto unit = [](uint16_t word) { return word / 65535.0; };
    switch (color.colorSpace) {
    case 0:
        rgba[0] = rgba[1] = rgba[2] = unit(color.components[0]);
        rgba[3] = unit(color.components[1]);
        return true;
    case 1:
        for (int i = 0; i < 4; ++i)
            rgba[i] = unit(color.components[i]);
        return true;
    case 2:
        return VXFColorGetRGBA(VXColorConvertCMYKToRGB(color), rgba);
    default:
        return false;
    }
}

void VXFColorSetFillIn(pf::GraphicsContext* context, VXFColor color)
{
    double rgba[4];
    if (context && VXFColorGetRGBA(color, rgba))
        context->setFillColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void VXFColorSetStrokeIn(pf::GraphicsContext* context, VXFColor color)
{
    double rgba[4];
    if (context && VXFColorGetRGBA(color, rgba))
        context->setStrokeColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}
