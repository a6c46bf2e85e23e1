/*
 * Runs a list of equal-height rows whose contents come from the data source on demand; the view
 * keeps the row count, the selection and an indent step. reloadData() takes the count anew, drops
 * a selection that no longer holds and resizes the view, and drawing and hit testing work from
 * that count until the next reload. Row geometry comes from itemRectForRowIndex() and its inverse
 * localPointToRowIndex(). mouseDown() tells a click from a drag, and clicks go through
 * setSelectedRowNotify(), which reports the new row to the data source.
 */
#include "controls/tables/VXTableView.h"

#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/tables/VXTableViewImages.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "controls/colors/VXInterfaceColors.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TrackingLoop.h"

#include <cmath>

namespace {

constexpr double SimpleListDragThreshold = 2;

// Stops at the nearest scroll view: a list that is not itself that scroll view's document gets
// null, even if another scroll view lies further out.
pf::ui::ScrollView* enclosingScrollViewOfList(const pf::ui::View& view)
{
    for (pf::ui::View* v = view.superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(v))
            return scroll->documentView() == &view ? scroll : nullptr;
    return nullptr;
}

// The desktop's colours of a list: its background, text, disabled text and
// the selected rows' text.
VXFColor simpleListTextColor(bool dark) { return dark ? VXFColorMakeGray(0.9, 1) : VXFColorBlack(); }
VXFColor simpleListDisabledTextColor(bool dark) { return VXFColorMakeGray(dark ? 0.55 : 0.5, 1); }

} // namespace

VXTableView::VXTableView(const pf::Rect& frame) : View(frame) {}

void VXTableView::awakeFromNib()
{
    if (pf::ui::ScrollView* scroll = enclosingScrollViewOfList(*this)) {
        const double level = pf::ui::Appearance::isDark() ? 0.12 : 1;
        scroll->setBackgroundColor(level, level, level, 1);
    }
    adjustSize();
}

void VXTableView::reloadData()
{
    validEffectiveIndentUnit_ = false;
    numberOfRows_ = dataSource_ ? dataSource_->numberOfRowsForVXTableView(*this) : 0;
    // The range test comes first, so the data source is asked just about rows that exist. Without
    // a data source the count is 0, which makes that test true and spares the null pointer. The
    // selection is held by index, so one that survives may now stand for another item.
    if (selectedRow_ >= 0 &&
        (uint64_t(selectedRow_) >= numberOfRows_ || !dataSource_->tableViewRowEnabled(*this, selectedRow_))) {
        selectedRow_ = -1;
        if (!blocksSelectionChangeWhenReloading_ && dataSource_)
            dataSource_->tableViewSelectedRowIndex(*this, -1);
    }
    adjustSize();
    setNeedsDisplay();
}

void VXTableView::adjustSize()
{
    const double width = enclosingScrollViewOfList(*this) ? enclosingScrollViewOfList(*this)->contentSize().width : frame().size.width;
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, width, double(rowHeight_) * double(numberOfRows_)));
    if (pf::ui::ScrollView* scroll = enclosingScrollViewOfList(*this))
        scroll->documentSizeDidChange();
}

bool VXTableView::setSelectedRowNotify(int64_t row, bool notify)
{
    // Clearing with -1 needs no consent; any other row needs a data source that calls it both
    // enabled and selectable. A refusal leaves the old selection in place.
    if (row != -1 && (!dataSource_ || !dataSource_->tableViewRowEnabled(*this, row) ||
                      !dataSource_->tableViewCanSelectRow(*this, row)))
        return false;
    // Counts as success without a second notification, which lets the second press of a
    // double-click go through.
    if (row == selectedRow_)
        return true;
    if (selectedRow_ >= 0)
        setNeedsDisplayInRect(itemRectForRowIndex(selectedRow_));
    if (row >= 0)
        setNeedsDisplayInRect(itemRectForRowIndex(row));
    // Set before the notification, so a data source that reads selectedRow() in its callback gets
    // the new row.
    selectedRow_ = row;
    if (notify && dataSource_)
        dataSource_->tableViewSelectedRowIndex(*this, row);
    return true;
}

void VXTableView::scrollToShowSelection()
{
    if (selectedRow_ < 0)
        return;
    if (pf::ui::ScrollView* scroll = enclosingScrollViewOfList(*this))
        scroll->scrollRectToVisible(itemRectForRowIndex(selectedRow_));
}

pf::Rect VXTableView::itemRectForRowIndex(int64_t row) const
{
    const pf::Rect b = bounds();
    return pf::makeRect(b.origin.x, double(row) * rowHeight_, b.size.width, rowHeight_);
}

int64_t VXTableView::localPointToRowIndex(pf::Point point) const
{
    // Negative y has to go before the cast, which cuts toward zero: -5 / 13 would come out as row
    // 0. In range, y = 40 with 13-point rows gives row 3.
    if (point.y < 0 || rowHeight_ == 0)
        return -1;
    const auto row = int64_t(point.y / rowHeight_);
    return uint64_t(row) < numberOfRows_ ? row : -1;
}

void VXTableView::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
    adjustSize();
}

void VXTableView::setDrawsImages(bool draws)
{
    // The data source is asked at this moment, so it has to be set before images are turned on.
    drawsImages_ = draws && dataSource_ && dataSource_->implementsImageForRow();
}

void VXTableView::setDrawsIndented(bool indented)
{
    drawsIndented_ = indented;
    validEffectiveIndentUnit_ = false;
}

// Finds one indent step for the whole list: it starts at 10 points and shrinks until the indented
// rows fit, but not below 1. The result is kept until reloadData() or setDrawsIndented() marks it
// stale, which saves measuring the titles on each draw.
double VXTableView::effectiveIndentUnit()
{
    if (validEffectiveIndentUnit_ || !drawsIndented_ || !dataSource_)
        return cacheEffectiveIndentUnit_;
    const double width = bounds().size.width;
    // 23 is the width of both columns, 10 + 13; a column that is switched off is taken away again.
    const double fixed = 23 - (drawsCheckmarks_ ? 0 : CheckmarkColumnWidth) - (drawsImages_ ? 0 : ImageColumnWidth);
    const pf::TextLabel::Run font = VXInterfaceTextAttributes(FontSize);
    double unit = 10;
    for (uint64_t row = 0; row < numberOfRows_; ++row) {
        const auto level = double(dataSource_->indentForRowTableView(int64_t(row), *this));
        if (level <= 0)
            continue;
        const double text = VXSizeOfString(dataSource_->stringForRowTableView(int64_t(row), *this), font).width;
        // With width 100, both columns on, level 3 and 60 points of text, 3 × 10 + 60 + 23 = 113
        // does not fit, so the step becomes floor(17 / 3) = 5. Later rows are tested against the
        // smaller step, so it can only shrink.
        if (width < level * unit + text + fixed)
            unit = std::floor((width - (text + fixed)) / level);
        if (unit < 1) {
            unit = 1;
            break;
        }
    }
    cacheEffectiveIndentUnit_ = unit;
    validEffectiveIndentUnit_ = true;
    return unit;
}

void VXTableView::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    if (!dataSource_ || rowHeight_ == 0)
        return;
    // Limits the work to rows the dirty rectangle touches: y from 30 to 60 at height 13 gives rows
    // 2 to 4. With no rows, last is -1 and the loop does not run.
    const int64_t first = std::max<int64_t>(0, int64_t(dirtyRect.origin.y / rowHeight_));
    const int64_t last = std::min<int64_t>(int64_t(numberOfRows_) - 1, int64_t(pf::maxY(dirtyRect) / rowHeight_));
    for (int64_t row = first; row <= last; ++row) {
        const pf::Rect rect = itemRectForRowIndex(row);
        context.saveGState();
        context.translate(rect.origin.x, rect.origin.y);
        drawItemInRectIndexSelected(pf::makeRect(0, 0, rect.size.width, rect.size.height), row,
                                    row == selectedRow_ && enabled_, context);
        context.restoreGState();
    }
}

void VXTableView::drawItemInRectIndexSelected(const pf::Rect& rect, int64_t row, bool selected,
                                              pf::GraphicsContext& context)
{
    const bool dark = pf::ui::Appearance::isDark();
    const double level = drawsIndented_ ? double(dataSource_->indentForRowTableView(row, *this)) : 0;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    if (selected) {
        VXFColorSetFillIn(&context, VXFColor_AccentColor(false));
        context.fillRect(rect);
    }
    const double c = drawsCheckmarks_ ? CheckmarkColumnWidth : 0;
    const double i = drawsImages_ ? ImageColumnWidth : 0;
    const double u = drawsIndented_ ? effectiveIndentUnit() : 0;
    const double h = rect.size.height, w = rect.size.width;
    // Columns run from the leading edge and mirror for right-to-left. With both columns on, level
    // 2, step 10 and width 200, the image column starts at 30 and the text at 46; mirrored, the
    // image column starts at 157 and the text ends at 154.
    pf::Rect checkColumn, imageColumn, textRect;
    if (!rtl) {
        checkColumn = pf::makeRect(0, 0, c, h);
        imageColumn = pf::makeRect(c + level * u, 0, i, h);
        textRect = pf::makeRect(c + level * u + i + TextGap, 0, w - (c + level * u + i), h);
    } else {
        checkColumn = pf::makeRect(w - c, 0, c, h);
        imageColumn = pf::makeRect(w - c - level * u - i, 0, i, h);
        textRect = pf::makeRect(0, 0, imageColumn.origin.x - TextGap, h);
    }
    const bool rowEnabled = dataSource_->tableViewRowEnabled(*this, row);
    context.saveGState();
    if (!rowEnabled)
        context.setAlpha(0.5);
    // Pictures are drawn upright in the row's flipped space.
    auto drawImage = [&context](const VXControlImage& image, double x, double y, double alpha) {
        const pf::Size s = image.size();
        context.saveGState();
        // The origin goes to the picture's bottom edge first, so that after the flip the picture
        // fills y to y + height.
        context.translate(x, y + s.height);
        context.scale(1, -1);
        if (alpha < 1)
            image.drawInRectFittingType(context, pf::makeRect(0, 0, s.width, s.height), 0, alpha);
        else
            image.drawInRect(context, pf::makeRect(0, 0, s.width, s.height));
        context.restoreGState();
    };
    if (drawsCheckmarks_ && enabled_) {
        const int state = dataSource_->cellStateForRowTableView(row, *this);
        if (state == 1 || state == -1) {
            const auto image = VXTableViewStateImage(state == -1, selected);
            const pf::Size s = image->size();
            const double x = rtl ? pf::maxX(checkColumn) - 1 - s.width : 2;
            drawImage(*image, x, std::round(pf::midY(checkColumn) - s.height / 2) - 1, 1);
        }
    }
    if (drawsImages_)
        if (const auto image = dataSource_->tableViewImageForRowSelected(*this, row, selected)) {
            const pf::Size s = image->size();
            drawImage(*image, pf::midX(imageColumn) - s.width / 2, std::round(pf::midY(imageColumn) - s.height / 2),
                      enabled_ ? 1 : 0.3);
        }
    if (const auto trailing = dataSource_->tableViewTrailingImageForRowSelected(*this, row, selected)) {
        const double x = rtl ? 2 : w - 18;
        // Fitted into its 16-point square: a tag picture of another size
        // would run over the title and into the next row.
        context.saveGState();
        context.translate(x, std::round(h / 2 - 8) + 16);
        context.scale(1, -1);
        trailing->drawInRectFittingType(context, pf::makeRect(0, 0, 16, 16), 0, enabled_ ? 1 : 0.3);
        context.restoreGState();
        // The text gives up the picture's 16 points and 2 on either side. In the width-200 example
        // both directions leave 134 points: 182 - 2 - 46, or 154 - 20. The max keeps a narrow list
        // from getting a negative width.
        if (rtl)
            textRect = pf::makeRect(20, 0, std::max(0.0, textRect.size.width - 20), h);
        else
            textRect.size.width = std::max(0.0, x - 2 - textRect.origin.x);
    }
    // A selected row's white wins over the data source's colour, and a disabled list does not ask
    // for one; an empty answer falls back to the default text colour below.
    std::optional<VXFColor> color;
    if (selected)
        color = VXFColorWhite();
    else if (enabled_)
        color = dataSource_->tableViewColorForRowDarkMode(*this, row, dark);
    else
        color = simpleListDisabledTextColor(dark);
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(FontSize);
    // Bold has to be set before the underline is measured, as it changes the text's width.
    attributes.bold = dataSource_->tableViewRowIsBold(*this, row);
    VXSetTextColor(attributes, color.value_or(simpleListTextColor(dark)));
    const QString text = dataSource_->stringForRowTableView(row, *this);
    if (const std::optional<VXFColor> underline = dataSource_->tableViewUnderlineColorForRow(*this, row); underline && !text.isEmpty()) {
        // At the foot of the text's line, centred as the text is.
        const pf::Size size = VXSizeOfString(text, attributes);
        const double foot = std::round(h / 2 + size.height / 2);
        VXFColorSetFillIn(&context, *underline);
        context.fillRect(pf::makeRect(rtl ? pf::maxX(textRect) - size.width : textRect.origin.x, foot - 2, size.width, 2));
    }
    VXDrawStringInRectTruncatingIfNeeded(context, text, textRect, attributes, true);
    context.restoreGState();
}

bool VXTableView::waitForMouseUpOrMove(pf::Point from)
{
    pf::ui::TrackingLoop loop(*this, false);
    // The distance is taken from the press, not from the previous event, so a slow drag adds up;
    // exactly 2 points still counts as a click.
    for (pf::ui::MouseEvent e = loop.nextEvent();; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::MouseUp)
            return false;
        if (std::hypot(e.location.x - from.x, e.location.y - from.y) > SimpleListDragThreshold)
            return true;
    }
}

void VXTableView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    // Nothing is selected until the button is released, so dragging a row leaves the selection
    // alone. Both paths use the press position, not where the pointer ended up.
    if (waitForMouseUpOrMove(event.location)) {
        handleMouseDragWithEvent(event);
        return;
    }
    const int64_t row = localPointToRowIndex(event.location);
    if (row < 0) {
        setSelectedRow(-1);
        return;
    }
    if (setSelectedRowNotify(row, true) && event.clickCount == 2 && dataSource_)
        dataSource_->tableViewDoubleClickInRowIndexEvent(*this, selectedRow_, event);
}

void VXTableView::handleMouseDragWithEvent(const pf::ui::MouseEvent& event)
{
    const int64_t row = localPointToRowIndex(event.location);
    if (!enabled_ || !dataSource_ || row < 0 || !dataSource_->tableViewCanDragItems(*this))
        return;
    pf::ui::MemoryPasteboard pasteboard;
    dataSource_->tableViewWriteToDragPasboardForRowIndex(*this, pasteboard, row);
    const pf::Rect rect = itemRectForRowIndex(row);
    // At least 1 each way, so an empty rectangle does not ask for a zero-sized image. If none is
    // created, the drag still starts, with a null image.
    auto image = pf::GraphicsContext::createImage(std::max(1, int(rect.size.width)), std::max(1, int(rect.size.height)));
    if (image) {
        image->translate(0, rect.size.height);
        image->scale(1, -1);
        drawItemInRectIndexSelected(pf::makeRect(0, 0, rect.size.width, rect.size.height), row, false, *image);
    }
    beginDragging(pasteboard, image.get(), {event.location.x - rect.origin.x, event.location.y - rect.origin.y});
}

void VXTableView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    // The menu is owned here and lives until popUp() returns. A press off the rows, or a row
    // without a menu, shows nothing.
    if (std::unique_ptr<pf::ui::Menu> menu = menuForEvent(event))
        menu->popUp(*this, event.location);
}

std::unique_ptr<pf::ui::Menu> VXTableView::menuForEvent(const pf::ui::MouseEvent& event)
{
    const int64_t row = localPointToRowIndex(event.location);
    return row >= 0 && dataSource_ ? dataSource_->tableViewMenuForRow(*this, row) : nullptr;
}
