#pragma once
// An object (image, text box) anchored in a line that the text wraps around.
// Chunks of lines carry and render such objects; the column's container of
// wrappable inlines sizes and places them, top-down in the column.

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
    // How text wraps around it (the wrap types of the wrap zones).
    virtual int32_t wrapAroundTypeValue() const = 0;
    virtual void setFlippedOrigin(pf::Point origin) = 0;
    virtual pf::Point flippedOrigin() const = 0;
    // Origin top-down and size, in the chunk's coordinates.
    virtual pf::Rect flippedFrame() const = 0;
    virtual pf::Size effectiveSize() const = 0;
    // The size it takes in a column of the width (scaled down to fit), kept
    // as its effective size and answered.
    virtual pf::Size calculateAndSetEffectiveSizeWithColumnWidth(double columnWidth) = 0;
    // A new rendering, its top-down origin turned bottom-up in a container
    // of the height.
    virtual pf::Ref<pf::Object> newRenderingWithContainerHeight(double containerHeight) = 0;
    // A new rendering placed at the (bottom-up) origin.
    virtual pf::Ref<pf::Object> newRenderingWithOrigin(pf::Point origin) = 0;
    // The distance text keeps from it on every side.
    virtual double wrapAroundExtraSpace() const = 0;
    // The object as a cross-reference target, or none.
    virtual VXXRefTargetRendering* xrefTarget() = 0;
};
