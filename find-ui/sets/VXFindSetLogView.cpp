/*
 * Paints the log straight from the run controller: for each row touching the dirty rectangle it
 * asks for the four cell values by column name and keeps none of them. The controller's row count
 * sets the frame's height on a reload and ends the loop while drawing, so a reload has to follow a
 * change in the log, or new rows lie below the frame. Without a controller there are no rows and
 * nothing is drawn.
 */
#include "find-ui/sets/VXFindSetLogView.h"

#include "find-ui/sets/VXFindSetRunController.h"

#include "foundation/ui/VXInterfaceAdditions.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/images/VXControlImage.h"

#include "pf/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace {

// The icon, date and count columns are fixed and the title takes the rest: in a view 400 wide it
// starts at 20 + 64 = 84 and gets 400 − 84 − 56 = 260.
constexpr double kIconColumn = 20;
constexpr double kDateColumn = 64;
constexpr double kCountColumn = 56;
constexpr double kPadding = 4;

// One line centred on the cell's height; the count column's text stands
// against the cell's end.
void drawText(pf::GraphicsContext& context, const QString& text, pf::Rect cell, bool alignEnd)
{
    if (text.isEmpty())
        return;
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(11);
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, false, isDarkMode(), false));
    if (alignEnd) {
        // The cell shrinks from its left to the text's width: a text 20 wide in the count cell of
        // 52 starts 32 further right. A wider text keeps the whole cell and is truncated there.
        const double width = std::min(cell.size.width, VXSizeOfString(text, attributes).width);
        cell.origin.x = pf::maxX(cell) - width;
        cell.size.width = width;
    }
    VXDrawStringInRectTruncatingIfNeeded(context, text, cell, attributes, true);
}

} // namespace

void VXFindSetLogView::reloadDataWithMinimumHeight(double minimumHeight)
{
    const int rows = controller_ ? controller_->numberOfLogRows() : 0;
    pf::Rect frame = this->frame();
    // With a minimum of 100, three rows (54) leave the frame at 100 and ten rows make it 180.
    frame.size.height = std::max(minimumHeight, rows * kRowHeight);
    setFrame(frame);
    setNeedsDisplay();
}

pf::Rect VXFindSetLogView::lastRowRect() const
{
    const int rows = controller_ ? controller_->numberOfLogRows() : 0;
    return rows == 0 ? pf::makeRect(0, 0, 0, 0)
                     : pf::makeRect(0, (rows - 1) * kRowHeight, bounds().size.width, kRowHeight);
}

void VXFindSetLogView::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    if (!controller_)
        return;
    const double width = bounds().size.width;
    // A dirty stretch from y 20 to 50 gives first 1 and last 3, so rows 1 and 2 are drawn. The
    // clamp to the row count matters because the frame may be taller than the rows.
    const int first = std::max(0, int(std::floor(dirtyRect.origin.y / kRowHeight)));
    const int last = std::min(controller_->numberOfLogRows(), int(std::ceil(pf::maxY(dirtyRect) / kRowHeight)));
    const bool dark = isDarkMode();
    for (int row = first; row < last; ++row) {
        const double top = row * kRowHeight;
        const QString icon = controller_->logObjectValueForColumnRow(QStringLiteral("icon"), row);
        // An empty name, or one that yields no image, leaves the icon column blank.
        if (auto image = icon.isEmpty() ? nullptr
                                        : VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(icon)
                                                                     : icon)) {
            const pf::Size size = image->size();
            image->drawInRect(context, pf::makeRect((kIconColumn - size.width) / 2,
                                                    top + (kRowHeight - size.height) / 2, size.width, size.height));
        }
        const double titleLeft = kIconColumn + kDateColumn;
        drawText(context, controller_->logObjectValueForColumnRow(QStringLiteral("date"), row),
                 pf::makeRect(kIconColumn, top, kDateColumn - kPadding, kRowHeight), false);
        // Below a width of 140 the title's cell becomes 0 wide rather than negative.
        drawText(context, controller_->logObjectValueForColumnRow(QStringLiteral("title"), row),
                 pf::makeRect(titleLeft, top, std::max(0.0, width - titleLeft - kCountColumn), kRowHeight), false);
        drawText(context, controller_->logObjectValueForColumnRow(QStringLiteral("count"), row),
                 pf::makeRect(width - kCountColumn, top, kCountColumn - kPadding, kRowHeight), true);
    }
}
