#pragma once
// An object (image, text box) anchored in a line that the text wraps around.
// Chunks of lines carry and render such objects; the column's container of
// wrappable inlines sizes and places them, top-down in the column.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

// What a cross-reference may point at once it is laid out: the pass after a
// flow gives it what it learnt of its place and asks whether that changed.
class VXXRefTargetRendering {
public:
    virtual ~VXXRefTargetRendering() = default;
    // Empty when nothing refers to it.
    virtual QString xRefTargetID() const = 0;
    // 3 bookmark, 4 autotitle, 5 inline image, 6 wrapped image, 7 floating
    // element.
    virtual int32_t xRefItemType() const = 0;
    virtual pf::Object* kimboaInfo() const = 0;
    // Keeps the information and answers whether it differs from the one
    // kept before (a move within the page does not count).
    virtual bool setKimboaInfo(pf::Ref<pf::Object> info) = 0;
    // What a reference names the target by; images and floating elements.
    virtual QString imageTitle() const { return {}; }
    // An autotitle's numbering; none for the others.
    virtual pf::Object* autotitleRenderingInfo() const { return nullptr; }
};

// A cross-reference laid out in a line: the reference it shows and what the
// pass after a flow learnt of its place.
class VXXRefReferenceRendering {
public:
    virtual ~VXXRefReferenceRendering() = default;
    virtual pf::Object* referenceObject() const = 0;
    virtual pf::Object* kimboaInfo() const = 0;
    virtual bool setKimboaInfo(pf::Ref<pf::Object> info) = 0;
};

class VXOffsetShift;

class VXWrapableInlineElement {
public:
    virtual ~VXWrapableInlineElement() = default;
    // The text offset of the line that carries the object.
    virtual uint64_t lineOffset() const = 0;
    virtual void setLineOffset(uint64_t lineOffset) = 0;
    // The line offset follows the shift of the page kept after edits that
    // holds the object (none: it keeps the offset it has now), taking what
    // it grew by already (VXShiftedOffset::follow).
    virtual void followOffsetShift(VXOffsetShift* shift, int64_t movedAlready) = 0;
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
    // Where its document put it: its left edge's distance from the column's
    // left edge (none: at the side of its wrap type), and how far below the
    // top of its line it starts.
    virtual std::optional<double> columnOffset() const { return std::nullopt; }
    virtual double offsetBelowLine() const { return 0; }
    // How far below the top edge of its page it starts, where its document
    // counts from the page rather than from its line (none: from its line).
    virtual std::optional<double> offsetBelowPageTop() const { return std::nullopt; }
    // The object as a cross-reference target, or none.
    virtual VXXRefTargetRendering* xrefTarget() = 0;
};
