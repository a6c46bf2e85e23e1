#pragma once
// One cell of the template grid: the template's picture fitted into a
// 160-point square on a 196-point preview square, its name centred below,
// and, when selected, a rounded frame around the square and a rounded
// highlight behind the name. A template without a picture of its own shows
// the generic template icon ("TemplateIcon").

#include "libraries/templates/VXTemplateItem.h"
#include "controls/images/VXImageRaster.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <memory>

// The decoded picture of one template, kept by whoever lists the templates
// so that a redraw does not decode it again.
struct VXFileBrowserPicture {
    pf::Ref<VXImage> image; // none: the generic icon
    VXImageRaster raster;
};

class VXFileBrowserItem {
public:
    static constexpr double kItemWidth = 196;
    static constexpr double kItemHeight = 232;
    static constexpr double kImageLimit = 160;
    static pf::Size itemSize() { return {kItemWidth, kItemHeight}; }
    static pf::Size imageLimitsSize() { return {kImageLimit, kImageLimit}; }

    VXFileBrowserItem(pf::Ref<VXTemplateItem> templateItem, VXFileBrowserPicture* picture)
        : templateItem_(std::move(templateItem)), picture_(picture) {}

    VXTemplateItem* templateItem() const { return templateItem_.get(); }
    QString toolTip() const { return templateItem_->templateDescription(); }

    // The picture's rectangle in a cell at the origin: fitted into the limit
    // (small pictures grow), centred on the preview square, on whole points.
    static pf::Rect imageRectForImageSizeInCellWidth(pf::Size image, double cellWidth);
    // The name's font size: 12 points, one less while it is wider than the
    // cell, 9 at the least.
    static double nameFontSizeForName(const QString& name);
    // The name as drawn: cut in the middle with "…" when it is still wider
    // than the cell at its font size.
    static QString shownNameForName(const QString& name);

    void drawInRectSelectedDarkMode(const pf::Rect& rect, bool selected, bool dark, pf::GraphicsContext& context);

private:
    void drawImage(pf::GraphicsContext& context, const pf::Rect& at, bool dark);

    pf::Ref<VXTemplateItem> templateItem_;
    VXFileBrowserPicture* picture_;
};
