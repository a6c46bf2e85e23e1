/*
 * Lays out a delegate's colours as a grid of boxes, draws them, and turns presses, drags, drops
 * and menu choices into delegate calls. reloadData() caches the counts and the grid's shape, which
 * drawing and hit testing rely on, so it must run again whenever the palette changes. The first
 * singleColumnRowCount() entries take a full-width row each, the others fill the columns, and one
 * empty box follows as the place to append. colorBoxRectForColorIndex() and hitTestLocalPoint() do
 * the same sums in opposite directions and must be changed together.
 */
#include "controls/pickers/VXColorTableView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "controls/pickers/VXColorPaletteStore.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/interface/VXPasteboardTypes.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TrackingLoop.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

void strokeInsetFrame(pf::GraphicsContext* context, const pf::Rect& rect, double white, double alpha)
{
    context->setStrokeColor(white, white, white, alpha);
    context->setLineWidth(1);
    context->beginPath();
    // A line of width 1 centred half a point inside the edge covers exactly the outermost point of
    // the rectangle and never spills over it.
    context->addRect(pf::insetRect(rect, 0.5, 0.5));
    context->strokePath();
}

void strokeRing(pf::GraphicsContext* context, const pf::Rect& rect, double width, double white, double alpha)
{
    context->setStrokeColor(white, white, white, alpha);
    context->setLineWidth(width);
    context->beginPath();
    context->addRect(rect);
    context->strokePath();
}

void drawAnyBox(pf::GraphicsContext* context, const pf::Rect& r, bool selected, bool darkMode, bool flipped)
{
    // In dark mode no ground is painted, so what lies beneath the box shows through around the
    // text.
    if (!darkMode) {
        context->setFillColor(1, 1, 1, 1);
        context->fillRect(r);
    }
    strokeInsetFrame(context, r, 0.5, 1);
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(11, selected);
    VXSetTextColor(attributes, VXFColor_InterfaceColor(10, darkMode ? 2 : 0));
    const QString text = VXLocalizedString("<any colour>");
    const pf::Size size = VXSizeOfString(text, attributes);
    const pf::Rect textRect =
        pf::makeRect(pf::midX(r) - size.width / 2, pf::midY(r) - size.height / 2, size.width + 1, size.height);
    VXDrawStringInRectTruncatingIfNeeded(*context, text, textRect, attributes, flipped);
}

// A red line from the lower left corner to the upper right one, as seen.
void drawNoneBox(pf::GraphicsContext* context, const pf::Rect& r, bool darkMode, bool flipped)
{
    if (!darkMode) {
        context->setFillColor(1, 1, 1, 1);
        context->fillRect(r);
    }
    const pf::Rect line = pf::insetRect(r, 0.5, 0.5);
    context->setStrokeColor(1, 59.0 / 255, 48.0 / 255, 1);
    context->setLineWidth(1);
    context->beginPath();
    context->moveTo({pf::minX(line), flipped ? pf::maxY(line) : pf::minY(line)});
    context->lineTo({pf::maxX(line), flipped ? pf::minY(line) : pf::maxY(line)});
    context->strokePath();
    strokeInsetFrame(context, r, 0.5, 1);
}

// White and black halves under the colour, so that a translucent colour
// shows as translucent.
void drawColorBox(pf::GraphicsContext* context, const VXColor* color, const pf::Rect& r, bool flipped)
{
    context->setFillColor(1, 1, 1, 1);
    context->fillRect(r);
    // In a flipped context y grows downwards, so the upper edge is minY; working with top and
    // bottom keeps the picture the same either way up.
    const double top = flipped ? pf::minY(r) : pf::maxY(r);
    const double bottom = flipped ? pf::maxY(r) : pf::minY(r);
    context->setFillColor(0, 0, 0, 1);
    // The triangle blackens the half above the diagonal from lower left to upper right. The colour
    // then goes over both halves: an opaque one hides them, while one with alpha 0.5 comes out
    // lighter on the white side than on the black.
    context->beginPath();
    context->moveTo({pf::minX(r), bottom});
    context->lineTo({pf::maxX(r), top});
    context->lineTo({pf::minX(r), top});
    context->closePath();
    context->fillPath();
    VXFColorSetFillIn(context, color->fColor());
    context->fillRect(r);
    strokeInsetFrame(context, r, 0, 0.25);
}

} // namespace

VXColorTableView::VXColorTableView(const pf::Rect& frame) : View(frame)
{
    // performDragOperation() reads this same type, so the two must agree.
    registerForDraggedTypes({VXPasteboardTypeColor});
}

VXColorTableView::~VXColorTableView() = default;

// Takes the width of the nearest enclosing scroll view, or the view's own width when it is in
// none.
double VXColorTableView::scrollContentWidth() const
{
    for (const View* v = superview(); v; v = v->superview())
        if (const auto* scroll = dynamic_cast<const pf::ui::ScrollView*>(v))
            return scroll->contentSize().width;
    return frame().size.width;
}

// Outside a scroll view the answer is 0, which leaves the height in adjustSize() to the rows
// alone.
double VXColorTableView::scrollContentHeight() const
{
    for (const View* v = superview(); v; v = v->superview())
        if (const auto* scroll = dynamic_cast<const pf::ui::ScrollView*>(v))
            return scroll->contentSize().height;
    return 0;
}

void VXColorTableView::reloadData()
{
    if (delegate_) {
        allowsAnyValue_ = delegate_->allowsAnyValueForColorTable(this);
        allowsNoneValue_ = delegate_->allowsNoneValueForColorTable(this);
        colorCount_ = delegate_->colorCountForColorTable(this);
    } else {
        allowsAnyValue_ = allowsNoneValue_ = false;
        colorCount_ = 0;
    }
    const double width = scrollContentWidth();
    // At least one column, however narrow the view: the row count and the index sums divide by
    // this number.
    columnCount_ = size_t(std::floor(std::max(1.0, (width - (LeadingNominalPadding + TrailingNominalPadding)) / ColumnStep)));
    const size_t s = singleColumnRowCount();
    // The added 1 guarantees a row for the empty box. With one full-width row, 4 columns and 9
    // entries this gives 1 + 8 / 4 + 1 = 4 rows: the 8 colours fill two, and the empty box opens
    // the last. The min() keeps the unsigned subtraction from wrapping when there are fewer
    // entries than full-width rows.
    rowCount_ = s + (colorCount_ - std::min(colorCount_, s)) / columnCount_ + 1;
    adjustSize();
}

void VXColorTableView::adjustSize()
{
    // Never shorter than the visible area, so the table also receives clicks and drops below its
    // last row.
    const double height = std::max(scrollContentHeight(), TopPadding + rowCount_ * RowStep + BottomPadding + 1);
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, scrollContentWidth(), height));
    for (View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(v)) {
            // The scroll view is told after the frame is set, and only the nearest one, as that is
            // the one whose document this is.
            scroll->documentSizeDidChange();
            break;
        }
    setNeedsDisplay();
}

void VXColorTableView::setHighlightedColorIndex(int64_t index)
{
    // Mouse tracking sets the same index over and over; only a real change causes a redraw. The
    // value -1 stands for no box.
    if (index == highlightedColorIndex_)
        return;
    highlightedColorIndex_ = index;
    setNeedsDisplay();
}

void VXColorTableView::setDropHighlightColorIndex(int64_t index)
{
    if (index == dropHighlightColorIndex_)
        return;
    dropHighlightColorIndex_ = index;
    setNeedsDisplay();
}

double VXColorTableView::leadingEffectivePadding() const
{
    // Splits the width the columns leave over evenly between both sides. Rounding keeps the boxes
    // on whole points.
    return std::round((frame().size.width - columnCount_ * ColumnStep) / 2);
}

pf::Rect VXColorTableView::colorBoxRectForRow(size_t row, size_t column, bool) const
{
    return pf::makeRect(leadingEffectivePadding() + column * ColumnStep, TopPadding + row * RowStep, BoxWidth, BoxHeight);
}

pf::Rect VXColorTableView::colorBoxRectForColorIndex(size_t index, bool rtl) const
{
    const size_t s = singleColumnRowCount();
    if (index < s) {
        pf::Rect r = colorBoxRectForRow(index, 0, rtl);
        // Stretches the box over all the columns, less 1 point.
        r.size.width = ColumnStep * columnCount_ - 1;
        return r;
    }
    const size_t j = index - s;
    // With 2 full-width rows and 4 columns, index 7 gives j = 5, hence row 2 + 1 = 3 and column 1.
    return colorBoxRectForRow(s + j / columnCount_, j % columnCount_, rtl);
}

// Turns a point into an index, or -1 outside the grid. The gap after a box counts as part of it,
// and in a full-width row the horizontal position is ignored. The result can lie past the last
// colour, since the last row need not be full; mouseDown() checks for both cases itself.
int64_t VXColorTableView::hitTestLocalPoint(pf::Point p) const
{
    const double row = std::floor((p.y - TopPadding) / RowStep);
    // Tested while still a double: a point above the first row gives a negative number, which
    // would turn into a huge index as size_t.
    if (row < 0 || row >= double(rowCount_))
        return -1;
    const size_t s = singleColumnRowCount();
    if (size_t(row) < s)
        return int64_t(row);
    const double column = std::floor((p.x - leadingEffectivePadding()) / ColumnStep);
    if (column < 0 || column >= double(columnCount_))
        return -1;
    // Row 3 and column 1 with 2 full-width rows and 4 columns give 2 + 1 * 4 + 1 = 7, the reverse
    // of the example for the box rectangle.
    return int64_t(s + (size_t(row) - s) * columnCount_ + size_t(column));
}

void VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
    pf::GraphicsContext* context, const pf::Object* color, const pf::Rect& rect, bool highlighted, bool selected,
    bool dropIndicator, bool darkMode, bool flipped, bool nilMeansNone)
{
    const pf::Rect r = pf::integralRect(rect);
    // The helpers change fill, stroke and line width; saving and restoring the state keeps that
    // from reaching the caller's next drawing.
    context->saveGState();
    if (color == pf::Null::null())
        drawAnyBox(context, r, selected, darkMode, flipped);
    else if (const auto* value = dynamic_cast<const VXColor*>(color))
        drawColorBox(context, value, r, flipped);
    else if (nilMeansNone)
        drawNoneBox(context, r, darkMode, flipped);
    else
        strokeInsetFrame(context, r, 0, 0.5);
    // A half-transparent veil over the finished box, white in light mode and black in dark mode,
    // so it has to be painted last.
    if (highlighted || dropIndicator) {
        const double white = darkMode ? 0 : 1;
        context->setFillColor(white, white, white, 0.5);
        context->fillRect(r);
    }
    context->restoreGState();
}

void VXColorTableView::drawColorBoxSelectionForColorBoxRectDarkMode(pf::GraphicsContext* context, const pf::Rect& rect,
                                                                      bool darkMode)
{
    const pf::Rect r = pf::integralRect(rect);
    const double edge = darkMode ? 1 : 0;
    context->saveGState();
    // Three rings that touch without overlapping: the first covers the outermost point inside the
    // box, the second the 2 points around it, the third 1 point beyond. The marking thus reaches 3
    // points outside the box.
    strokeRing(context, pf::insetRect(r, 0.5, 0.5), 1, edge, 0.5);
    strokeRing(context, pf::insetRect(r, -1, -1), 2, darkMode ? 0.2 : 1, 1);
    strokeRing(context, pf::insetRect(r, -2.5, -2.5), 1, edge, 0.5);
    context->restoreGState();
}

void VXColorTableView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const int64_t selected = delegate_ ? delegate_->selectedColorIndexForColorTable(this) : -1;
    // Runs one step past the last colour: index colorCount_ is the empty box, drawn as a plain
    // frame because the final flag is false there. It lights up like the others when a drop hovers
    // over it.
    for (size_t i = 0; i <= colorCount_; ++i) {
        pf::Object* color = i < colorCount_ && delegate_ ? delegate_->colorForColorIndexForColorTable(i, this) : nullptr;
        drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            &context, color, colorBoxRectForColorIndex(i), int64_t(i) == highlightedColorIndex_,
            int64_t(i) == selected, int64_t(i) == dropHighlightColorIndex_, dark, true, i < colorCount_);
    }
    // Drawn after the loop, since the rings extend beyond their box and a neighbour drawn later
    // could paint over them.
    if (selected != -1)
        drawColorBoxSelectionForColorBoxRectDarkMode(&context, colorBoxRectForColorIndex(size_t(selected)), dark);
}

void VXColorTableView::mouseDown(const pf::ui::MouseEvent& event)
{
    const int64_t hit = hitTestLocalPoint(event.location);
    // The empty box at colorCount_ has nothing to select or drag, so a press on it ends here.
    if (hit < 0 || size_t(hit) >= colorCount_)
        return;
    const size_t index = size_t(hit);
    const pf::Rect box = colorBoxRectForColorIndex(index);
    // The hit test also accepts the gap beside a box; a press has to be inside the box itself.
    if (!pf::rectContainsPoint(box, event.location))
        return;
    setHighlightedColorIndex(hit);

    // Released at once selects; moved, the press is followed until the
    // release; held still, the colour is dragged out.
    bool select = true;
    bool tracking = false;
    QElapsedTimer held;
    held.start();
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        // Small jitters do not count as movement: a shift of (1, 1) is about 1.4 points and is
        // ignored, while (3, 0) starts tracking. Once set, tracking stays on until the release, so
        // a moved press can no longer turn into a drag.
        if (!tracking && e.type == pf::ui::EventType::MouseDragged &&
            std::hypot(e.location.x - event.location.x, e.location.y - event.location.y) > 2)
            tracking = true;
        if (tracking) {
            // Leaving the box withdraws the selection and coming back restores it, so the place of
            // release decides.
            select = pf::rectContainsPoint(box, e.location);
            setHighlightedColorIndex(select ? hit : -1);
        } else if (held.elapsed() >= DragHoldSeconds * 1000) {
            setHighlightedColorIndex(-1);
            // The offset is that of the original press within the box, so the dragged image can
            // sit under the pointer just as the box did. The return skips the selection.
            dragColorAtIndex(index, {event.location.x - box.origin.x, event.location.y - box.origin.y});
            return;
        }
    }
    setHighlightedColorIndex(-1);
    if (select && delegate_)
        delegate_->selectColorAtIndexForColorTable(index, this);
}

std::unique_ptr<pf::ui::MemoryPasteboard> VXColorTableView::pasteboardForColorAtIndex(size_t index)
{
    auto* color = delegate_ && index < colorCount_
                      ? dynamic_cast<VXColor*>(delegate_->colorForColorIndexForColorTable(index, this))
                      : nullptr;
    // Null also covers the any and none entries, which are not colours, as well as an index past
    // the end or no delegate.
    if (!color)
        return nullptr;
    auto contents = std::make_unique<pf::ui::MemoryPasteboard>();
    contents->clearContents();
    contents->setDataForType(VXColorPaletteStore::pasteboardDataForInstalledColor(color), VXPasteboardTypeColor);
    // A text description goes along with the colour data, so targets that accept only text can
    // take the drop too.
    contents->setStringForType(color->stringDescription(), pf::ui::PasteboardTypeString);
    return contents;
}

void VXColorTableView::dragColorAtIndex(size_t index, pf::Point offsetInBox)
{
    std::unique_ptr<pf::ui::MemoryPasteboard> contents = pasteboardForColorAtIndex(index);
    // Contents exist only when there is a delegate, so the call to it below needs no test of its
    // own.
    if (!contents)
        return;
    std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(int(BoxWidth), int(BoxHeight));
    if (image)
        drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            image.get(), delegate_->colorForColorIndexForColorTable(index, this), pf::makeRect(0, 0, BoxWidth, BoxHeight),
            false, false, false, pf::ui::Appearance::isDark(), false, false);
    // The image may be null here; the drag then starts without one.
    beginDragging(*contents, image.get(), offsetInBox);
}

// Follows the highlighted box, so the operation shown to the user and the box that
// performDragOperation() will fill cannot disagree.
pf::ui::DragOperation VXColorTableView::dropOperation() const
{
    return dropHighlightColorIndex_ != -1 ? pf::ui::DragOperation::Copy : pf::ui::DragOperation::None;
}

pf::ui::DragOperation VXColorTableView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    // Clears whatever an earlier drag left before judging the new one. The pasteboard type is
    // checked only on entry; draggingUpdated() relies on the flag.
    dropContainsGoodStuff_ = false;
    setDropHighlightColorIndex(-1);
    if (pasteboard.hasType(VXPasteboardTypeColor)) {
        dropContainsGoodStuff_ = true;
        const int64_t hit = hitTestLocalPoint(location);
        // No colour goes on the any or none slot.
        setDropHighlightColorIndex(hit < int64_t(singleColumnRowCount()) ? -1 : hit);
    }
    return dropOperation();
}

pf::ui::DragOperation VXColorTableView::draggingUpdated(const pf::ui::Pasteboard&, pf::Point location)
{
    if (dropContainsGoodStuff_) {
        const int64_t hit = hitTestLocalPoint(location);
        // The count is cast to a signed type so that a miss, -1, compares as smaller even when
        // there are no full-width rows.
        setDropHighlightColorIndex(hit < int64_t(singleColumnRowCount()) ? -1 : hit);
    }
    return dropOperation();
}

void VXColorTableView::draggingExited()
{
    dropContainsGoodStuff_ = false;
    setDropHighlightColorIndex(-1);
}

bool VXColorTableView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    bool accepted = false;
    // The target is the box highlighted last, not the drop's own location. Data that yields no
    // colour leaves the palette untouched and the drop is refused.
    if (dropContainsGoodStuff_ && dropHighlightColorIndex_ != -1 && delegate_) {
        if (pf::Ref<VXColor> color = VXColorPaletteStore::installedColorFromPasteboardData(pasteboard.dataForType(VXPasteboardTypeColor)))
            accepted = delegate_->setColorForColorIndexInsertForColorTable(color.get(), size_t(dropHighlightColorIndex_),
                                                                           false, this);
    }
    dropContainsGoodStuff_ = false;
    setDropHighlightColorIndex(-1);
    return accepted;
}

std::unique_ptr<pf::ui::Menu> VXColorTableView::menuForEvent(const pf::ui::MouseEvent& event)
{
    const int64_t hit = hitTestLocalPoint(event.location);
    // Also covers a miss, as -1 is below any count: no menu appears off the grid or on the
    // full-width rows.
    if (hit < int64_t(singleColumnRowCount()))
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    pf::ui::MenuItem* insert =
        menu->addItemWithTitle(VXLocalizedString("Insert Colour Here"), [this](pf::ui::MenuItem& item) { insertColorHereAction(item); });
    // The index travels with the item, so the action applies to the box that was clicked, wherever
    // the pointer is by then.
    insert->representedObject = pf::Number::withInteger(hit);
    pf::ui::MenuItem* remove =
        menu->addItemWithTitle(VXLocalizedString("Delete Colour"), [this](pf::ui::MenuItem& item) { deleteColorAction(item); });
    remove->representedObject = pf::Number::withInteger(hit);
    return menu;
}

void VXColorTableView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (std::unique_ptr<pf::ui::Menu> menu = menuForEvent(event))
        menu->popUp(*this, event.location);
}

void VXColorTableView::insertColorHereAction(pf::ui::MenuItem& item)
{
    // No colour together with the insert flag asks the delegate to choose one; the picker's
    // controller uses its current colour or grey.
    if (auto* index = pf::as<pf::Number>(item.representedObject); index && delegate_)
        delegate_->setColorForColorIndexInsertForColorTable(nullptr, size_t(index->longLongValue()), true, this);
}

void VXColorTableView::deleteColorAction(pf::ui::MenuItem& item)
{
    // The same call without the insert flag, where a missing colour means removal.
    if (auto* index = pf::as<pf::Number>(item.representedObject); index && delegate_)
        delegate_->setColorForColorIndexInsertForColorTable(nullptr, size_t(index->longLongValue()), false, this);
}
