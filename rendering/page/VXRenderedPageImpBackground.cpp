// What a page draws behind its text: its colour, its background image and,
// on screen, the guides of its text area, header and footer.

#include "rendering/page/VXRenderedPageImp.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "structures/objects/VXImageRenderer.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"

namespace {

// Positioning values from 0 to 8 name nine anchor places on the page; these two follow them. Any
// other value, negative ones included, is placed like 0, in the top left corner.
constexpr int32_t kTiled = 9;
constexpr int32_t kFitToPage = 10;
// The overflow mark stands this far in from the right end of the guide.
constexpr double kOverflowMarkInset = 4.5;

// The size is zero by zero when the image, its data or the decoded picture is absent, so callers
// must be ready for an empty size.
pf::Size naturalSizeOfBackgroundImage(const VXPageBackgroundImage* image)
{
    VXImageData* data = image ? image->imageData() : nullptr;
    pf::Ref<VXImage> decoded = data ? data->image() : nullptr;
    return decoded ? decoded->size() : pf::Size{};
}

// An image without a positioning, like no image at all, counts as 0, the top left place.
int32_t positioningOfBackgroundImage(const VXPageBackgroundImage* image)
{
    return image && image->positioning() ? image->positioning()->value() : 0;
}

// A line of the guides: the points joined in order, closed when asked.
void strokeGuidePath(pf::GraphicsContext* context, std::initializer_list<pf::Point> points, bool closed)
{
    bool first = true;
    for (pf::Point p : points) {
        first ? context->moveTo(p) : context->lineTo(p);
        first = false;
    }
    // Without closing, the edge between the last and the first point stays undrawn, so a caller
    // leaves out an edge by its choice of starting point.
    if (closed)
        context->closePath();
    context->strokePath();
}

} // namespace

// The result is in the space of pageRect, where y grows upwards. For positioning 5 on a 600 by 800
// page at the origin, with a picture 200 by 100 after limiting, row is 1 and column is 2: x is 400
// * 2 / 2 = 400 and y is 700 * 1 / 2 = 350, the middle of the right edge.
pf::Rect VXRenderedPageImp::getBackgroundImageRectInPageBoundsRect(const VXPageBackgroundImage* image,
                                                                   pf::Rect pageRect)
{
    const pf::Size natural = naturalSizeOfBackgroundImage(image);
    const double x = pageRect.origin.x, y = pageRect.origin.y;
    const double w = pageRect.size.width, h = pageRect.size.height;
    const int32_t positioning = positioningOfBackgroundImage(image);
    // Tiles keep their natural size, and this is only the first one, in the top left corner. A
    // tile taller than the page starts below the page's foot.
    if (positioning == kTiled)
        return {{x, y + h - natural.height}, natural};
    const pf::Size size = positioning == kFitToPage ? VXScaleSizeToFit(natural, pageRect.size)
                                                    : VXLimitSize(natural, pageRect.size);
    if (positioning == kFitToPage)
        return {{x + (w - size.width) / 2, y + (h - size.height) / 2}, size};
    // 0 to 8: three rows from the top, three columns from the left.
    const int32_t row = positioning >= 0 && positioning <= 8 ? positioning / 3 : 0;
    const int32_t column = positioning >= 0 && positioning <= 8 ? positioning % 3 : 0;
    // Rows count from the top but y from the foot, hence 2 - row below: row 0 gets all the free
    // height under it, row 2 none.
    const double freeX = w - size.width, freeY = h - size.height;
    return {{x + freeX * column / 2, y + freeY * (2 - row) / 2}, size};
}

void VXRenderedPageImp::drawBackgroundImageInPageBoundsRectContext(const VXPageBackgroundImage* image,
                                                                   pf::Rect pageRect, pf::GraphicsContext* context)
{
    VXImageData* data = image ? image->imageData() : nullptr;
    pf::Ref<VXImage> decoded = data ? data->image() : nullptr;
    // Past this check image is not null either, since decoded came from it. The check also stands
    // before saveGState, so an early return leaves no saved state behind.
    if (!context || !decoded)
        return;
    // Pictures in the text show the missing-image picture; behind a whole
    // page, tiled or stretched, it would hide the page, so nothing is drawn.
    if (decoded->isMissingImage()) {
        VXLog_imp(1, "VXRenderedPageImp: the background image \"%s\" cannot be decoded and is not drawn",
                  qPrintable(image->imageName()));
        return;
    }
    pf::Ref<VXImageRenderer> renderer = VXImageRenderer::initWithImage(decoded.get());
    auto drawAt = [&](pf::Rect r) {
        renderer->drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(context, r, nullptr, {}, false, false);
    };
    // The clip and the alpha hold only until restoreGState, so they don't reach what is drawn
    // after the background.
    context->saveGState();
    context->clipToRect(pageRect);
    context->setAlpha(image->alpha());
    const pf::Rect first = getBackgroundImageRectInPageBoundsRect(image, pageRect);
    if (positioningOfBackgroundImage(image) != kTiled) {
        // The loops advance by the tile's size, so a width or height of zero would keep them from
        // ending.
        drawAt(first);
    } else if (first.size.width > 0 && first.size.height > 0) {
        const pf::Size tile = first.size;
        // Rows go down from the top one. With a page 800 high and tiles 300 high, they start at y
        // 500, 200 and -100; the clip cuts off what hangs over the foot, and likewise at the right
        // edge.
        for (double down = 0; down < pageRect.size.height; down += tile.height)
            for (double across = 0; across < pageRect.size.width; across += tile.width)
                drawAt({{pageRect.origin.x + across, first.origin.y - down}, tile});
    } else {
        VXLog_imp(1, "VXRenderedPageImp: a tiled background image of no size is not drawn");
    }
    context->restoreGState();
}

// The colour goes first, since the image is drawn over it. The page is taken to start at 0, 0,
// whatever the origin of pageBounds_.
void VXRenderedPageImp::drawBackground(pf::GraphicsContext* context, uint32_t renderOptions)
{
    const pf::Rect page = pf::makeRect(0, 0, pageBounds_.size.width, pageBounds_.size.height);
    // A white or absent colour fills nothing, in dark appearance too, so what the context already
    // holds shows through.
    if (backgroundColor_ && !backgroundColor_->isWhite()) {
        const bool dark = renderOptions & VXRenderOptionDarkAppearance;
        VXFColorSetFillIn(context, backgroundColor_->fColorForDarkModeForForeground(dark, false));
        context->fillRect(page);
    }
    // The null image is one shared object, recognised by its address.
    if (backgroundImage_ && backgroundImage_.get() != VXPageBackgroundImage::nullImage())
        drawBackgroundImageInPageBoundsRectContext(backgroundImage_.get(), page, context);
}

// The coordinates count from the lower left corner of the text area, so the context's origin must
// already be there.
void VXRenderedPageImp::drawFrameGuides(pf::GraphicsContext* context, uint32_t viewOptions, bool compactMode,
                                        bool blockHeaderLine, bool blockFooterLine, uint32_t renderOptions) const
{
    context->saveGState();
    // Both helpers below stroke with this colour and set none themselves.
    VXFColorSetStrokeIn(context, VXFColor_FrameGuidesColor(renderOptions));
    const double w = contentBounds_.size.width, h = contentBounds_.size.height;
    if (viewOptions & VXViewOptionPageMargins) {
        // The frame runs half a unit outside the text area. Compact mode drops only this frame,
        // not the header and footer guides.
        if (!compactMode)
            strokeGuidePath(context, {{-0.5, h + 0.5}, {-0.5, -0.5}, {w + 0.5, -0.5}, {w + 0.5, h + 0.5}}, true);
        if (viewOptions & VXViewOptionHeaderFooterFrames)
            drawHooterGuides(context, blockHeaderLine, blockFooterLine, renderOptions);
    } else {
        // Without the page margins option the outlines are drawn whether or not the header and
        // footer option is set.
        drawHooterOutlines(context, blockHeaderLine, blockFooterLine);
    }
    context->restoreGState();
}

// Only the edge towards the text is drawn for each. With a text area 700 high, a header of 50
// gives a line at 649.5 and a footer of 30 one at 30.5. A blocked line takes its overflow mark
// with it.
void VXRenderedPageImp::drawHooterGuides(pf::GraphicsContext* context, bool blockHeaderLine, bool blockFooterLine,
                                         uint32_t renderOptions) const
{
    const double w = contentBounds_.size.width, h = contentBounds_.size.height;
    const bool dark = renderOptions & VXRenderOptionDarkAppearance;
    // A header or footer whose text needs more than its box is marked at
    // the guide's right end.
    if (header_ && !blockHeaderLine) {
        const double y = h - header_->box().size.height - 0.5;
        context->strokeLineSegment({0, y}, {w, y});
        if (header_->unadjustedHeight() > header_->box().size.height)
            DrawOverflowIndicatorAroundPoint(context, dark, {w - kOverflowMarkInset, y});
    }
    if (footer_ && !blockFooterLine) {
        const double y = footer_->box().size.height + 0.5;
        context->strokeLineSegment({0, y}, {w, y});
        // The footer's mark stands at the foot of the text area, level with the frame's lower
        // edge, not on the footer's own line.
        if (footer_->unadjustedHeight() > footer_->box().size.height)
            DrawOverflowIndicatorAroundPoint(context, dark, {w - kOverflowMarkInset, -0.5});
    }
}

void VXRenderedPageImp::drawHooterOutlines(pf::GraphicsContext* context, bool blockHeaderLine,
                                           bool blockFooterLine) const
{
    // While a header or footer is edited in place, its edge towards the
    // text is left out, as in the page-margin guides.
    for (const VXRenderedHooterColumn* hooter : {header_.get(), footer_.get()}) {
        if (!hooter)
            continue;
        // Unlike drawHooterGuides, which uses just the height, this takes the box's own origin and
        // width.
        const pf::Rect r = hooter->box();
        const double x0 = r.origin.x - 0.5, y0 = r.origin.y - 0.5;
        const double x1 = r.origin.x + r.size.width + 0.5, y1 = r.origin.y + r.size.height + 0.5;
        if (!hooter->isFooter() && blockHeaderLine)
            strokeGuidePath(context, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, false);   // no bottom edge
        else if (hooter->isFooter() && blockFooterLine)
            strokeGuidePath(context, {{x1, y1}, {x1, y0}, {x0, y0}, {x0, y1}}, false);   // no top edge
        else
            strokeGuidePath(context, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, true);
    }
}
