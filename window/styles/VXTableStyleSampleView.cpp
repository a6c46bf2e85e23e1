/*
 * Lays the chosen template of a table style out as a table, keeps it as an image and draws it with
 * a frame round the cells of the current type. A change of style, template or direction goes
 * through update, which rebuilds the image together with the row and column positions. These
 * positions are in unscaled picture units measured from the top left; pictureRect and rectOfCell
 * turn them into view coordinates. Drawing and clicks both go through rectOfCell, so the frame and
 * the hit areas agree with the picture. Clicks are reported through the two callbacks, and the
 * view itself does not change the selected type on a click.
 */
#include "window/styles/VXTableStyleSampleView.h"

#include "window/styles/VXTableStyleRegions.h"
#include "palettes/tables/VXTableTemplateItem.h"

#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "strikes/box/VXStrikeBox.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/lines/VXLineStrike.h"
#include "table-editing/grid/VXEditableTable.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXTableTemplateRowGroups.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/Appearance.h"

#include <algorithm>
#include <cmath>

namespace {

// The margin on each side of the picture; layoutWidth and pictureRect both subtract it twice, so
// they must use the same value.
constexpr double tssInset = 10;
// Strike markup and backgrounds, as on screen.
constexpr uint32_t tssRenderOptions = 0x45;

} // namespace

VXTableStyleSampleView::VXTableStyleSampleView(const pf::Rect& frame)
    : pf::ui::View(frame), direction_(VXParagraphDirection::leftToRight())
{
}

VXTableStyleSampleView::~VXTableStyleSampleView() = default;

void VXTableStyleSampleView::setTableStyle(VXTableStyle* style)
{
    style_ = pf::Ref<VXTableStyle>(style);
    // The old index may lie beyond the new style's templates, so it goes back to the first before
    // update lays out.
    templateIndex_ = 0;
    update();
}

void VXTableStyleSampleView::setTemplateIndex(uint64_t index)
{
    // An index out of range is ignored and the template shown so far stays.
    if (!style_ || !style_->templates() || index >= style_->templates()->count())
        return;
    templateIndex_ = index;
    update();
}

VXTableTemplate* VXTableStyleSampleView::currentTemplate() const
{
    if (!style_ || !style_->templates() || templateIndex_ >= style_->templates()->count())
        return nullptr;
    return dynamic_cast<VXTableTemplate*>(style_->templates()->objectAtIndex(templateIndex_));
}

void VXTableStyleSampleView::setDirection(VXParagraphDirection* direction)
{
    direction_ = direction ? direction : VXParagraphDirection::leftToRight();
    update();
}

bool VXTableStyleSampleView::isRTL() const { return direction_ && direction_->isRTL(); }

void VXTableStyleSampleView::setCurrentCellType(VXTableCellType type)
{
    // The type kept is the one that can be framed, not the one asked for. Asking for footer cells
    // of a template without footer rows stores all cells, and a later template with footers does
    // not bring the footer type back by itself.
    const VXTableCellType shown = VXTableTemplateShownCellType(currentTemplate(), type);
    if (shown == currentCellType_)
        return;
    currentCellType_ = shown;
    setNeedsDisplay();
}

void VXTableStyleSampleView::update()
{
    layOut();
    // The template may have lost the rows or columns of the type.
    currentCellType_ = VXTableTemplateShownCellType(currentTemplate(), currentCellType_);
    setNeedsDisplay();
}

// Whole units, so the conversion to int for the image width loses nothing: a frame 321.5 wide
// gives 301.
double VXTableStyleSampleView::layoutWidth() const { return std::floor(frame().size.width - 2 * tssInset); }

// Builds a new table on each call, from the same template, style, width and direction that layOut
// uses. Null when there is no template, no room or no row groups.
pf::Ref<VXEditableTable> VXTableStyleSampleView::editableTable() const
{
    VXTableTemplate* shown = currentTemplate();
    if (!shown || layoutWidth() < 1)
        return nullptr;
    const VXTableRowGroupArray groups = VXTableTemplateRowGroupsWithStyle(shown, style_.get(), layoutWidth(), direction_,
                                                                          nullptr, VXGridSizeMake(0, 0), false);
    if (groups.empty())
        return nullptr;
    return VXEditableTable::initWithRowGroups(groups);
}

void VXTableStyleSampleView::layOut()
{
    // Everything is cleared before the first early return, so a failed layout leaves no cell
    // positions from the previous template.
    picture_.reset();
    rows_.clear();
    columns_.clear();
    pictureWidth_ = pictureHeight_ = 0;
    VXTableTemplate* shown = currentTemplate();
    const double width = layoutWidth();
    if (!shown || width < 1)
        return;
    const VXTableRowGroupArray groups =
        VXTableTemplateRowGroupsWithStyle(shown, style_.get(), width, direction_, nullptr, VXGridSizeMake(0, 0), false);
    if (groups.empty())
        return;
    const std::optional<VXTableTemplateLayout> laidOut = VXTableTemplateLayout::of(groups, direction_, width);
    if (!laidOut)
        return;
    const int height = int(std::ceil(laidOut->height));
    const double frameHeight = laidOut->height;
    picture_ = pf::GraphicsContext::createImage(int(width), height);
    if (!picture_)
        return;
    picture_->saveGState();
    const bool dark = pf::ui::Appearance::isDark();
    laidOut->box->renderInRectContextRenderOptionsRenderingDelegate(
        pf::makeRect(0, 0, width, frameHeight), picture_.get(),
        tssRenderOptions | (dark ? uint32_t(VXRenderOptionDarkAppearance) : 0u), nullptr);
    picture_->restoreGState();
    pictureWidth_ = width;
    pictureHeight_ = frameHeight;

    // One line a row, from the top.
    double top = 0;
    for (const pf::Ref<VXStrike>& line : laidOut->lines->strikes()) {
        auto* tableLine = dynamic_cast<VXLineStrike*>(line.get());
        // Other strikes are skipped without moving top, so that an index into rows_ stays the
        // table's row number.
        if (!tableLine || !tableLine->isTableLineStrike())
            continue;
        const double rowHeight = line->bounds().size.height;
        rows_.emplace_back(top, rowHeight);
        top += rowHeight;
    }
    // The columns from the table's leading edge, the right one when the
    // table runs right to left.
    if (VXNewTableHorizontalMetrics* metrics = groups.front()->horizontalMetrics()) {
        // With a width of 400, leading space 10 and columns of 100 and 50, the left edges are 10
        // and 110. From right to left they are 290 and 240: column 0 is still first in columns_
        // but stands furthest right.
        double leading = metrics->leadingSpace();
        for (double columnWidth : metrics->columnWidthValues()) {
            const double left = isRTL() ? width - leading - columnWidth : leading;
            columns_.emplace_back(left, columnWidth);
            leading += columnWidth;
        }
    }
}

pf::Rect VXTableStyleSampleView::pictureRect() const
{
    const pf::Rect bounds = this->bounds();
    const double room = bounds.size.height - 2 * tssInset;
    // Only shrinks, never enlarges. In bounds 220 high the room is 200, so a picture 300 by 400
    // gets scale 0.5 and is drawn 150 by 200. The lower limit of 0.01 keeps the scale positive
    // when the view is lower than its margins.
    const double scale = pictureHeight_ > room && pictureHeight_ > 0 ? std::max(0.01, room / pictureHeight_) : 1.0;
    const double w = pictureWidth_ * scale, h = pictureHeight_ * scale;
    // Along the top, in the middle.
    return pf::makeRect(bounds.origin.x + (bounds.size.width - w) / 2, bounds.origin.y + bounds.size.height - tssInset - h,
                        w, h);
}

// Rows are measured downwards but view y grows upwards, hence the subtraction from the picture's
// top edge. With scale 0.5 and a picture from y = 10 to 210, a row with top 40 and height 20 lies
// from y = 180 to 190. No value for a cell outside the laid out grid or when there is no picture.
std::optional<pf::Rect> VXTableStyleSampleView::rectOfCell(VXGridPoint cell) const
{
    if (!picture_ || cell.x < 0 || cell.y < 0 || size_t(cell.x) >= columns_.size() || size_t(cell.y) >= rows_.size())
        return std::nullopt;
    const pf::Rect picture = pictureRect();
    const double scale = pictureWidth_ > 0 ? picture.size.width / pictureWidth_ : 1;
    const auto [left, width] = columns_[size_t(cell.x)];
    const auto [top, height] = rows_[size_t(cell.y)];
    return pf::makeRect(picture.origin.x + left * scale,
                        picture.origin.y + picture.size.height - (top + height) * scale, width * scale, height * scale);
}

std::optional<VXGridPoint> VXTableStyleSampleView::cellAtPoint(pf::Point point) const
{
    // Left and bottom edges belong to a cell, right and top edges do not, so a point on a shared
    // border matches one cell only.
    for (int64_t row = 0; row < int64_t(rows_.size()); ++row)
        for (int64_t column = 0; column < int64_t(columns_.size()); ++column)
            if (const std::optional<pf::Rect> cell = rectOfCell(VXGridPointMake(column, row));
                cell && point.x >= cell->origin.x && point.x < cell->origin.x + cell->size.width &&
                point.y >= cell->origin.y && point.y < cell->origin.y + cell->size.height)
                return VXGridPointMake(column, row);
    return std::nullopt;
}

void VXTableStyleSampleView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    context.saveGState();
    // The sample stands on paper.
    if (dark)
        context.setFillColor(0.12, 0.12, 0.12, 1);
    else
        context.setFillColor(1, 1, 1, 1);
    context.fillRect(bounds());
    context.setStrokeColor(0.6, 0.6, 0.6, 1);
    context.setLineWidth(1);
    // The half-unit offset centres the 1-wide line inside the outermost unit of the bounds, so
    // none of it is cut off.
    context.addRect(pf::makeRect(0.5, 0.5, bounds().size.width - 1, bounds().size.height - 1));
    context.strokePath();
    if (picture_)
        context.drawImageOf(*picture_, pictureRect());

    // The frame round the chosen type's cells.
    const VXGridRect region = VXTableTemplateRegionOfCellType(currentTemplate(), currentCellType_);
    if (region.size.width > 0 && region.size.height > 0) {
        const std::optional<pf::Rect> first = rectOfCell(region.origin);
        const std::optional<pf::Rect> last = rectOfCell(
            VXGridPointMake(region.origin.x + region.size.width - 1, region.origin.y + region.size.height - 1));
        if (first && last) {
            // The first cell of the region is not always the left one: from right to left it is
            // the rightmost. Taking the minimum and maximum of both corner cells covers either
            // direction.
            const double x0 = std::min(first->origin.x, last->origin.x);
            const double x1 = std::max(first->origin.x + first->size.width, last->origin.x + last->size.width);
            const double y0 = std::min(first->origin.y, last->origin.y);
            const double y1 = std::max(first->origin.y + first->size.height, last->origin.y + last->size.height);
            context.setStrokeColor(0.1, 0.45, 0.95, 1);
            context.setLineWidth(2);
            context.addRect(pf::makeRect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2));
            context.strokePath();
        }
    }
    context.restoreGState();
}

void VXTableStyleSampleView::mouseDown(const pf::ui::MouseEvent& event)
{
    const std::optional<VXGridPoint> cell = cellAtPoint(event.location);
    if (!cell)
        return;
    const VXTableCellType type = VXTableTemplateCellTypeAtGridPoint(currentTemplate(), *cell);
    // Runs for both presses of a double click, so the type is reported before the cell's double
    // click is. A third press in a row has count 3 and reports the type alone.
    if (type != 0 && cellTypeClicked)
        cellTypeClicked(type);
    if (event.clickCount == 2 && cellDoubleClicked)
        cellDoubleClicked(*cell);
}
