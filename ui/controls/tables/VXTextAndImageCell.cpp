/*
 * Measures, lays out and draws one line of text with an optional image at its left. Drawing and
 * the editor's rectangle both start from the same text rectangle, so edited text stays beside the
 * image.
 */
#include "ui/controls/tables/VXTextAndImageCell.h"

#include "ui/controls/drawing/VXInterfaceStringDrawing.h"

#include "model/attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

#include <cmath>

namespace {

// The text cell's own inset of its text, as a one-line field draws it.
constexpr double CellTextPadding = 2;

} // namespace

VXTextAndImageCell VXTextAndImageCell::initTextCell(const QString& text)
{
    VXTextAndImageCell cell;
    cell.text_ = text;
    cell.editable_ = true;
    return cell;
}

pf::Rect VXTextAndImageCell::imageRectWithCellRect(const pf::Rect& cell) const
{
    const double width = (image_ ? image_->size().width : 0) + ImageGap;
    return pf::makeRect(cell.origin.x, cell.origin.y, width, cell.size.height);
}

pf::Rect VXTextAndImageCell::textRectWithCellRect(const pf::Rect& cell) const
{
    const double w = image_ ? image_->size().width : 0;
    // An image without width counts as none, and the text gets the whole cell.
    if (w <= 0)
        return cell;
    return pf::makeRect(cell.origin.x + w, cell.origin.y, cell.size.width - w, cell.size.height);
}

pf::Size VXTextAndImageCell::cellSize() const
{
    const pf::Size text = VXSizeOfString(text_, VXInterfaceTextAttributes(fontSize_));
    // The image adds to the width only. Text of 50 by 14 with an image 16 wide gives 50 + 4 + 16 +
    // 4 = 74 by 18.
    pf::Size size{text.width + 2 * CellTextPadding, text.height + 2 * CellTextPadding};
    if (image_)
        size.width += image_->size().width + ImageGap;
    return size;
}

QString VXTextAndImageCell::truncatedText(double width) const
{
    const pf::TextLabel::Run font = VXInterfaceTextAttributes(fontSize_);
    if (VXSizeOfString(text_, font).width <= width)
        return text_;
    // The longest head and tail around "…" that fit, the head the longer by one.
    qsizetype low = 0, high = text_.size();
    // Here kept counts the characters left around the ellipsis: 5 keeps three at the head and two
    // at the tail.
    auto cut = [this](qsizetype kept) {
        const qsizetype head = (kept + 1) / 2;
        return text_.left(head) + QChar(0x2026) + text_.right(kept - head);
    };
    // Binary search for the largest cut that fits. Rounding mid up makes it end: with low 3 and
    // high 4, a mid of 3 that fits would leave low unchanged forever. If nothing fits, low stays 0
    // and the ellipsis comes back alone.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (VXSizeOfString(cut(mid), font).width <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return cut(low);
}

void VXTextAndImageCell::drawWithFrameInView(pf::GraphicsContext& context, const pf::Rect& cell, bool flipped) const
{
    if (image_) {
        const pf::Rect imageRect = imageRectWithCellRect(cell);
        if (background_) {
            VXFColorSetFillIn(&context, *background_);
            context.fillRect(imageRect);
        }
        const pf::Size s = image_->size();
        // Rounded to a whole unit: in a cell 17 high at y 0, an image 12 high gets 8.5 - 6 = 2.5,
        // which becomes 3.
        const double y = std::round(pf::midY(imageRect) - s.height / 2);
        context.saveGState();
        // In a flipped view the origin moves to the image's lower edge and the y axis is mirrored,
        // so the image stands upright.
        if (flipped) {
            context.translate(imageRect.origin.x, y + s.height);
            context.scale(1, -1);
        } else {
            context.translate(imageRect.origin.x, y);
        }
        image_->drawInRect(context, pf::makeRect(0, 0, s.width, s.height));
        context.restoreGState();
    }
    const pf::Rect textRect = pf::insetRect(textRectWithCellRect(cell), CellTextPadding, 0);
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(fontSize_);
    VXSetTextColor(attributes, pf::ui::Appearance::isDark() ? VXFColorMakeGray(0.9, 1) : VXFColorBlack());
    VXDrawStringInRectTruncatingIfNeeded(context, truncatedText(textRect.size.width), textRect, attributes, flipped);
}
