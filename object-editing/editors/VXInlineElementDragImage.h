#pragma once
// The picture that follows the pointer while an inline element is dragged
// out of its text: the element's rendering drawn as on screen at the size
// it is shown (the zoom included) on a transparent image of that size.

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <memory>

class VXGraphicObjectRendering;

// The options the picture is drawn with: on screen, the object's markup.
inline constexpr uint32_t VXInlineElementDragImageRenderOptions = 68;

// None without a rendering, or for a size that makes no image (empty, not
// finite, or beyond 16,384 pixels a side).
std::unique_ptr<pf::GraphicsContext> VXInlineElementDragImage(VXGraphicObjectRendering* rendering, pf::Size shownSize);
