/*
 * Lays out and paints one grid cell in coordinates that start at the cell's top left with y
 * growing downwards. The picture is fitted into the upper square; the name is first shrunk and
 * then shortened to fit the strip below. Pictures and labels expect y to grow upwards, so the
 * space is turned over for each of them and the graphics state restored afterwards.
 */
#include "app/templates/VXFileBrowserItem.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/images/VXControlImage.h"

#include "pf/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace {

// The strip runs from 206 to 232 and is 26 points high.
constexpr double kNameStripTop = VXFileBrowserItem::kItemWidth + 10;
constexpr double kNameStripHeight = VXFileBrowserItem::kItemHeight - VXFileBrowserItem::kItemWidth - 10;
constexpr double kLargestNameSize = 12;
constexpr double kSmallestNameSize = 9;

std::unique_ptr<pf::TextLabel> fileBrowserNameLabel(const QString& name, double size, bool white)
{
    pf::TextLabel::Run run;
    run.length = int(name.size());
    run.family = QStringLiteral("DejaVu Sans");
    run.size = size;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = white ? 1.0 : 0.0;
    return std::make_unique<pf::TextLabel>(name, std::vector<pf::TextLabel::Run>{run}, pf::TextLabel::Layout{});
}

double fileBrowserNameWidth(const QString& name, double size)
{
    return fileBrowserNameLabel(name, size, false)->size().width;
}

} // namespace

// A picture of 400 by 200 becomes 160 by 80; in a cell 240 wide the square starts at 22, its
// centre is (120, 106) and the picture's origin (40, 66). A zero size fills the whole limit. The
// origin alone is rounded down, so the shorter side may keep a fraction.
pf::Rect VXFileBrowserItem::imageRectForImageSizeInCellWidth(pf::Size image, double cellWidth)
{
    double w = kImageLimit, h = kImageLimit;
    if (image.width > 0 && image.height > 0) {
        if (image.width > image.height)
            h = kImageLimit * image.height / image.width;
        else
            w = kImageLimit * image.width / image.height;
    }
    const double left = std::round(cellWidth / 2 - kItemWidth / 2);
    const double centreX = left + kItemWidth / 2, centreY = 8 + kItemWidth / 2;
    return pf::makeRect(std::floor(centreX - w / 2), std::floor(centreY - h / 2), w, h);
}

double VXFileBrowserItem::nameFontSizeForName(const QString& name)
{
    double size = kLargestNameSize;
    while (size > kSmallestNameSize && fileBrowserNameWidth(name, size) > kItemWidth)
        size -= 1;
    return size;
}

QString VXFileBrowserItem::shownNameForName(const QString& name)
{
    const double size = nameFontSizeForName(name);
    if (fileBrowserNameWidth(name, size) <= kItemWidth)
        return name;
    // Cut from the middle out, keeping both ends.
    for (qsizetype cut = 1; cut < name.size(); ++cut) {
        // For eight characters and a cut of one, keep is 7 and head 4: characters 1 to 4, the
        // ellipsis, then 6 to 8. As the cut grows from one, the first text that fits keeps the
        // most characters.
        const qsizetype keep = name.size() - cut;
        const qsizetype head = (keep + 1) / 2;
        const QString shown = name.left(head) + QChar(0x2026) + name.right(keep - head);
        if (fileBrowserNameWidth(shown, size) <= kItemWidth)
            return shown;
    }
    return QString(QChar(0x2026));
}

void VXFileBrowserItem::drawImage(pf::GraphicsContext& context, const pf::Rect& at, bool dark)
{
    if (!picture_ || !picture_->image) {
        if (auto icon = VXControlImage::named(QStringLiteral("TemplateIcon")))
            icon->drawInRect(context, at);
        return;
    }
    if (!dark && templateItem_->imageIsCustom()) {
        // A soft shadow one point below the picture, fading out over five.
        for (int ring = 5; ring >= 1; --ring) {
            // Ring 5 is drawn first, 3 points out with an opacity of 0.032, and ring 1 last, 0.6
            // points out with 0.16; they overlap, so the shadow darkens towards the picture.
            context.setFillColor(0, 0, 0.1, 0.8 / 5 / double(ring));
            context.fillRect(pf::insetRect(pf::offsetRect(at, 0, 1), -ring * 0.6, -ring * 0.6));
        }
    }
    // Pictures are drawn with their top row at the rectangle's top in a
    // space whose y grows upwards; the grid's y grows downwards, so the
    // space is turned over about the rectangle first.
    context.saveGState();
    // Together with the scale this turns y into 2 * top + height - y: a picture from 66 to 146 has
    // its edges swapped and keeps its place.
    context.translate(0, 2 * at.origin.y + at.size.height);
    context.scale(1, -1);
    picture_->raster.drawImageInRect(context, picture_->image.get(), at);
    context.restoreGState();
}

void VXFileBrowserItem::drawInRectSelectedDarkMode(const pf::Rect& rect, bool selected, bool dark,
                                                   pf::GraphicsContext& context)
{
    context.saveGState();
    context.translate(rect.origin.x, rect.origin.y);
    const double left = std::round(rect.size.width / 2 - kItemWidth / 2);
    const pf::Rect preview = pf::makeRect(left, 8, kItemWidth, kItemWidth);
    const pf::Rect strip = pf::makeRect(left, kNameStripTop, kItemWidth, kNameStripHeight);
    const VXFColor accent = VXFColor_InterfaceColor(6, dark ? VXInterfaceColorDark : 0);
    if (selected) {
        VXFColorSetStrokeIn(&context, accent);
        context.setLineWidth(2);
        VXContextSetPathToRoundRect(&context, 4, pf::insetRect(preview, 2, 2));
        context.strokePath();
    }
    const pf::Size imageSize = picture_ && picture_->image ? picture_->image->size() : pf::Size{128, 128};
    drawImage(context, imageRectForImageSizeInCellWidth(imageSize, rect.size.width), dark);

    const QString name = shownNameForName(templateItem_->templateName());
    const bool white = (selected && !dark) || dark;
    // The size comes from the full name, as in shownNameForName(); measured alone, the shortened
    // name might be given a larger one.
    std::unique_ptr<pf::TextLabel> label = fileBrowserNameLabel(name, nameFontSizeForName(templateItem_->templateName()), white);
    const pf::Size nameSize = label->size();
    const double nameWidth = std::min(nameSize.width, kItemWidth);
    const double nameY = strip.origin.y + strip.size.height / 2 - nameSize.height / 2;
    if (selected) {
        VXFColorSetFillIn(&context, accent);
        VXContextSetPathToRoundRect(&context, 6,
                                    pf::makeRect(std::round(strip.origin.x + strip.size.width / 2 - nameWidth / 2) - 6,
                                                 std::round(nameY - 2), nameWidth + 12,
                                                 std::min(nameSize.height + 4, kNameStripHeight)));
        context.fillPath();
    }
    // Clipped after the highlight is filled, since that reaches 6 points past a name as wide as
    // the strip.
    context.clipToRect(strip);
    // Labels lay out with y growing upwards; the grid's y grows downwards.
    context.translate(strip.origin.x + (kItemWidth - nameWidth) / 2, nameY + nameSize.height);
    context.scale(1, -1);
    // With a height of 14 the name starts at 206 + 13 - 7 = 212 and the space is turned over at
    // 226, so the label's top at 14 lands on 212.
    label->draw(&context, {0, nameSize.height});
    context.restoreGState();
}
