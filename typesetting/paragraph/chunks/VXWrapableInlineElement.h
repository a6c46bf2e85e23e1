#pragma once
// An object (image, text box) anchored in a line that the text wraps around.
// The operations chunks use; the wrap zones that place such objects add the
// rest of the interface.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

// What a cross-reference may point at once it is laid out.
class VXXRefTargetRendering {
public:
    virtual ~VXXRefTargetRendering() = default;
    // Empty when nothing refers to it.
    virtual QString xRefTargetID() const = 0;
};

class VXWrapableInlineElement {
public:
    virtual ~VXWrapableInlineElement() = default;
    // The text offset of the line that carries the object.
    virtual uint64_t lineOffset() const = 0;
    virtual void setLineOffset(uint64_t lineOffset) = 0;
    // Its character's offset within the line.
    virtual uint64_t offsetInLine() const = 0;
    // Origin top-down and size, in the chunk's coordinates.
    virtual pf::Rect flippedFrame() const = 0;
    // A new rendering placed at the (bottom-up) origin.
    virtual pf::Ref<pf::Object> newRenderingWithOrigin(pf::Point origin) = 0;
    // The object as a cross-reference target, or none.
    virtual VXXRefTargetRendering* xrefTarget() = 0;
};
