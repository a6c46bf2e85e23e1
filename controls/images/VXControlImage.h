#pragma once
// The interface's symbols: small pictures of a point size, drawn by Cairo
// at whatever scale they are needed, tinted, dimmed and pressed at drawing
// time. Each has a name (callers name them); a dark variant carries the
// suffix "~dark", direction variants "~ltr" and "~rtl".

#include "attributes/colors/VXFColor.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <functional>
#include <memory>

class VXControlImage {
public:
    using Drawing = std::function<void(pf::GraphicsContext& context, const pf::Rect& rect)>;
    VXControlImage(pf::Size size, Drawing drawing) : size_(size), drawing_(std::move(drawing)) {}

    // A named image, or none.
    static std::shared_ptr<const VXControlImage> named(const QString& name);
    // The dark variant's name when it exists, else the name itself.
    static QString darkImageNameForImageName(const QString& name);

    pf::Size size() const { return size_; }
    // Draws the picture over the rectangle (stretched), source over.
    void drawInRect(pf::GraphicsContext& context, const pf::Rect& rect) const;
    // 0 fit (all of it inside the rectangle), 1 fill (the rectangle covered),
    // centred, at the alpha.
    void drawInRectFittingType(pf::GraphicsContext& context, const pf::Rect& rect, int fittingType,
                               double alpha) const;
    // The picture in one colour where it is opaque.
    void drawTintedWithFColorInRect(pf::GraphicsContext& context, VXFColor color, const pf::Rect& rect) const;
    // A bitmap of the picture at the scale (device pixels a point).
    std::unique_ptr<pf::GraphicsContext> bitmapAtScale(double scale) const;
    // Button images: half opacity disabled (0); normal (1); pressed (2) and
    // lightly highlighted (3) darkened (light) or lightened (dark).
    void drawAsButtonImageInRect(pf::GraphicsContext& context, const pf::Rect& rect, int drawMode, bool dark) const;

private:
    pf::Size size_;
    Drawing drawing_;
};

// The named image (its dark variant in the dark appearance) of its own size
// centred on the point, its origin rounded to whole points, as a button image.
void VXDrawButtonImageNamed(pf::GraphicsContext* context, const QString& name, pf::Point center, int drawMode, bool dark);
