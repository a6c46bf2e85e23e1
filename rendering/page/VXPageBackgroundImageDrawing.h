#pragma once
// A page's background image where the pages put it, for views outside the
// page renderer that show a page in small (the page style editor's picture).

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

class VXPageBackgroundImage;

class VXPageBackgroundImageDrawing {
public:
    // Where the image goes on a page of that rectangle: for a tiled image
    // its first tile, the one at the top left.
    static pf::Rect imageRectInPageRect(const VXPageBackgroundImage* image, pf::Rect pageRect);
    // Draws it at its opacity, clipped to the page; an image that does not
    // decode draws nothing.
    static void drawImageInPageRect(const VXPageBackgroundImage* image, pf::Rect pageRect, pf::GraphicsContext& context);
};
