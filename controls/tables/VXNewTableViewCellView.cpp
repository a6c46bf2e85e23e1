/*
 * Lays out and paints one row of a table around a content view that it owns. Changes of frame,
 * direction, indent and separator width pass through adjustContent, which works out the content
 * frame from the row's current bounds. drawRect then paints from the same state in a fixed order:
 * background, selection, the picture standing in for the content, separator. Mouse presses are not
 * handled here but converted and passed to the enclosing table, which is found by walking up the
 * superviews. During a size transition content_ still points at the content while detachedContent_
 * owns it, so code that removes or replaces the content has to deal with both.
 */
#include "controls/tables/VXNewTableViewCellView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXTableViewImages.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace {

constexpr double CellBoxRadius = 6;
constexpr double CellSelectionRadius = 4;

uint32_t cellColorFlags(bool dark) { return dark ? VXInterfaceColorDark : 0; }

// The collapse strip of an editor box: a pressed shade with rounded bottom
// corners, a line along its top and the collapse mark in its middle.
bool drawCollapseStrip(int state, const pf::Rect& r, pf::GraphicsContext& c)
{
    // A disabled button draws nothing at all and reports false; the other states report true after
    // drawing.
    if (state == VXBlockButtonDrawStateDisabled)
        return false;
    const bool dark = pf::ui::Appearance::isDark();
    if (state == VXBlockButtonDrawStatePressed) {
        // The same half-point inset and the same radius as the frame stroked in
        // drawCellBackground, so the pressed shade follows the bottom corners of the box.
        const pf::Rect box = pf::makeRect(r.origin.x + 0.5, r.origin.y + 0.5, r.size.width, r.size.height - 1);
        const double radius = CellBoxRadius;
        c.beginPath();
        c.moveTo({pf::minX(box), pf::maxY(box)});
        c.lineTo({pf::maxX(box), pf::maxY(box)});
        c.lineTo({pf::maxX(box), pf::minY(box) + radius});
        // Angle 0 points right and -pi/2 points down, so this arc runs from the right side into
        // the bottom edge and the next one from the bottom into the left side. For a strip 100
        // wide and 12 high the two centres lie at (94.5, 6.5) and (6.5, 6.5).
        c.addArc({pf::maxX(box) - radius, pf::minY(box) + radius}, radius, 0, -std::numbers::pi / 2, true);
        c.addArc({pf::minX(box) + radius, pf::minY(box) + radius}, radius, -std::numbers::pi / 2, -std::numbers::pi,
                 true);
        c.closePath();
        const double level = dark ? 1 : 0;
        c.setFillColor(level, level, level, 0.1);
        c.fillPath();
    }
    VXFColorSetFillIn(&c, VXFColor_InterfaceColor(4, cellColorFlags(dark)));
    // With y growing upwards, the last point of the height is the top edge, where the strip meets
    // the content.
    c.fillRect(pf::makeRect(r.origin.x, r.origin.y + r.size.height - 1, r.size.width, 1));
    const auto image = VXTableViewItemCollapseImage(dark);
    const pf::Size size = image->size();
    // Rounding keeps the mark on whole points, and it sits one point below the centre. In a strip
    // 12 high, a mark 7 high gives 6 - 3.5 = 2.5, rounded to 3, and is drawn at y = 2.
    image->drawInRect(c, pf::makeRect(std::round(pf::midX(r) - size.width / 2),
                                      std::round(pf::midY(r) - size.height / 2) - 1, size.width, size.height));
    return true;
}

} // namespace

VXNewTableViewCellView::VXNewTableViewCellView(const pf::Rect& frame) : View(frame) {}

VXNewTableViewCellView::~VXNewTableViewCellView() = default;

std::unique_ptr<VXNewTableViewCellView> VXNewTableViewCellView::viewWithContentView(
    std::unique_ptr<pf::ui::View> contentView)
{
    // The 100 by 100 frame is provisional. When the row gets its real frame, frameDidChange calls
    // adjustContent and the content is fitted again.
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 100, 100));
    cell->setContentView(std::move(contentView));
    return cell;
}

// Adds back the strip that frameForContentView takes off for type 1: content 30 high needs a row
// 42 high. For other types the height passes through unchanged.
double VXNewTableViewCellView::cellHeightForContentHeight(double contentHeight, int type)
{
    return type == 1 ? contentHeight + CollapseStripHeight : contentHeight;
}

// Replaces the content and ends a size transition if one is on. A null argument just leaves the
// row empty.
void VXNewTableViewCellView::setContentView(std::unique_ptr<pf::ui::View> contentView)
{
    // Has to come before detachedContent_ is reset: during a transition that pointer owns the very
    // view content_ points at, and the reset destroys it.
    if (content_)
        content_->removeFromSuperview();
    detachedContent_.reset();
    cachedContent_.reset();
    content_ = nullptr;
    if (!contentView)
        return;
    contentView->setFrame(frameForContentView());
    // Drawn with the row; controls inside it still draw themselves.
    contentView->setDrawsIntoSuperview(true);
    content_ = addSubview(std::move(contentView));
}

// In a size transition the content is held by detachedContent_ rather than by the superview, so
// that owner is asked first. The picture is dropped as well, which ends the transition; otherwise
// the row would go on showing content that now belongs to the caller.
std::unique_ptr<pf::ui::View> VXNewTableViewCellView::takeContentView()
{
    std::unique_ptr<pf::ui::View> taken = detachedContent_ ? std::move(detachedContent_)
                                                           : (content_ ? content_->removeFromSuperview() : nullptr);
    cachedContent_.reset();
    content_ = nullptr;
    setNeedsDisplay();
    return taken;
}

void VXNewTableViewCellView::setType(int type)
{
    if (type_ == type)
        return;
    type_ = type;
    adjustForType();
}

// Marks the subviews too, since the views inside the content that draw themselves lie over the
// background that changes.
void VXNewTableViewCellView::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    recursivelySetNeedsDisplay();
}

void VXNewTableViewCellView::setMouseOver(bool over)
{
    if (mouseOver_ == over)
        return;
    mouseOver_ = over;
    recursivelySetNeedsDisplay();
}

void VXNewTableViewCellView::setIsAlternateRow(bool alternate)
{
    if (alternateRow_ == alternate)
        return;
    alternateRow_ = alternate;
    setNeedsDisplay();
}

void VXNewTableViewCellView::setIsRTL(bool rtl)
{
    if (rtl_ == rtl)
        return;
    rtl_ = rtl;
    adjustContent();
}

void VXNewTableViewCellView::setIndent(double indent)
{
    if (indent_ == indent)
        return;
    indent_ = indent;
    adjustContent();
}

void VXNewTableViewCellView::setSeparatorWidth(double width)
{
    if (separatorWidth_ == width)
        return;
    separatorWidth_ = width;
    adjustContent();
}

void VXNewTableViewCellView::setSeparatorColor(std::optional<VXFColor> color)
{
    // The colours are compared only when both sides hold one. Two unset colours count as the same,
    // and a set one against an unset one as a change.
    const bool same = color.has_value() == separatorColor_.has_value() &&
                      (!color || VXFColorsEqual(*color, *separatorColor_));
    if (same)
        return;
    separatorColor_ = color;
    setNeedsDisplay();
}

// Turning hover off clears it at once, so the row does not stay painted as hovered when moves are
// no longer tracked.
void VXNewTableViewCellView::setMouseOverEnabled(bool enabled)
{
    mouseOverEnabled_ = enabled;
    setTracksMouseMoves(enabled);
    if (!enabled)
        setMouseOver(false);
}

// The content gets what is left after the indent on the leading side and, at the bottom, the
// separator and the collapse strip. In a right-to-left row the origin stays at 0 and only the
// width shrinks, which leaves the indent on the right.
pf::Rect VXNewTableViewCellView::frameForContentView() const
{
    pf::Rect frame = bounds();
    const double w = frame.size.width;
    double lead = indent_;
    // The indent gives way to the minimum width. In a row 100 wide with an indent of 40 and a
    // minimum of 80, only 60 would be left, so the indent drops to 20. A minimum wider than the
    // row drops it to 0, and the content takes the full width.
    if (minContentWidth_ > w - lead)
        lead = std::max(0.0, w - minContentWidth_);
    if (!rtl_)
        frame.origin.x += lead;
    frame.size.width = w - lead;
    if (separatorWidth_ > 0) {
        frame.origin.y += separatorWidth_;
        frame.size.height -= separatorWidth_;
    }
    if (type_ == 1) {
        frame.origin.y += CollapseStripHeight;
        frame.size.height -= CollapseStripHeight;
    }
    return frame;
}

pf::Rect VXNewTableViewCellView::frameForCollapseButton() const
{
    return pf::makeRect(0, 0, bounds().size.width, CollapseStripHeight);
}

void VXNewTableViewCellView::adjustContent()
{
    if (content_)
        content_->setFrame(frameForContentView());
    if (collapseButton_)
        collapseButton_->setFrame(frameForCollapseButton());
}

void VXNewTableViewCellView::adjustForType()
{
    if (type_ == 0) {
        if (collapseButton_) {
            // The row owns the button as a subview, and the result of the removal is discarded, so
            // the plain pointer must be cleared along with it.
            collapseButton_->removeFromSuperview();
            collapseButton_ = nullptr;
        }
        adjustContent();
    } else if (type_ == 1 && !collapseButton_) {
        auto button = std::make_unique<VXBlockBasedButton>(frameForCollapseButton());
        button->setDrawBlock(drawCollapseStrip);
        // Capturing this relies on the button being a subview of this row and so not outliving it.
        button->setAction([this](VXBlockBasedButton& sender) { collapseButtonAction(sender); });
        collapseButton_ = static_cast<VXBlockBasedButton*>(addSubview(std::move(button)));
    }
}

void VXNewTableViewCellView::collapseButtonAction(VXBlockBasedButton& sender)
{
    if (collapseBlock_)
        collapseBlock_(*this, sender);
}

// The highlight starts 4 points before the content on the leading side, or at the content's own
// edge when the gap is under 4, and stops one point short of the row's other side. For a row 200
// wide with a gap of 20, d is 16: the highlight spans 16 to 199, or 1 to 184 from right to left.
pf::Rect VXNewTableViewCellView::selectionRect() const
{
    const pf::Rect b = bounds();
    const pf::Rect content = frameForContentView();
    const double gap = rtl_ ? pf::maxX(b) - pf::maxX(content) : content.origin.x - b.origin.x;
    const double d = gap >= 4 ? gap - 4 : gap;
    return pf::makeRect(rtl_ ? 1 : d, b.origin.y, b.size.width - (d + 1), b.size.height);
}

VXNewTableView* VXNewTableViewCellView::enclosingNewTableView() const
{
    for (pf::ui::View* v = superview(); v; v = v->superview())
        if (auto* table = dynamic_cast<VXNewTableView*>(v))
            return table;
    return nullptr;
}

bool VXNewTableViewCellView::isFocused() const
{
    pf::ui::Window* w = window();
    // Only a window that could be main but is not counts as inactive. One that can never become
    // main goes on to the focus test.
    if (!w || (w->canBecomeMain() && !w->isMainWindow()))
        return false;
    VXNewTableView* table = enclosingNewTableView();
    if (!table)
        return false;
    if (table->isFirstResponder())
        return true;
    // A field inside one of the rows (a name being edited) has the keys.
    QWidget* focus = QApplication::focusWidget();
    QWidget* tableWidget = table->nativeWidget();
    return focus && tableWidget && (focus == tableWidget || tableWidget->isAncestorOf(focus));
}

std::unique_ptr<pf::GraphicsContext> VXNewTableViewCellView::cachedDisplayForContent() const
{
    return content_ ? content_->drawIntoImage(backingScaleFactor()) : nullptr;
}

void VXNewTableViewCellView::setSizeTransitionMode(bool on)
{
    if (!content_ || on == sizeTransitionMode())
        return;
    if (on) {
        // The picture is taken while the content is still in place. If none can be made, the row
        // returns unchanged and stays out of the mode, since sizeTransitionMode only asks whether
        // a picture exists.
        cachedContent_ = cachedDisplayForContent();
        if (!cachedContent_)
            return;
        cachedContentSize_ = content_->bounds().size;
        detachedContent_ = content_->removeFromSuperview();
    } else {
        cachedContent_.reset();
        if (detachedContent_) {
            // The row may have changed size meanwhile, so the content is fitted before it returns.
            // content_ needs no update, as it kept pointing at this view.
            detachedContent_->setFrame(frameForContentView());
            addSubview(std::move(detachedContent_));
        }
    }
    setNeedsDisplay();
}

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// argument.
void VXNewTableViewCellView::recursivelySetNeedsDisplay() { ::recursivelySetNeedsDisplay(this); }

void VXNewTableViewCellView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    drawCellBackground(context, dark);
    // An editor box shows no selection, even when it is marked selected.
    if (selected_ && type_ != 1)
        drawCellSelection(context, dark);
    if (cachedContent_) {
        const pf::Rect b = bounds();
        // The picture keeps its recorded size and hangs from the row's top edge, so it is
        // uncovered or cut off from below as the height changes. A picture 30 high is drawn at y =
        // 20 in a row 50 high, and at y = -10 in a row 20 high.
        context.drawImageOf(*cachedContent_,
                            pf::makeRect(frameForContentView().origin.x, pf::maxY(b) - cachedContentSize_.height,
                                         cachedContentSize_.width, cachedContentSize_.height));
    }
    if (separatorWidth_ > 0)
        drawCellSeparator(context);
}

void VXNewTableViewCellView::drawCellBackground(pf::GraphicsContext& context, bool dark)
{
    const uint32_t flags = cellColorFlags(dark);
    const pf::Rect b = bounds();
    if (type_ == 1) {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(13, flags));
        context.fillRect(b);
        VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(4, flags));
        context.setLineWidth(1);
        VXStrokeRoundedRect(&context, CellBoxRadius,
                            pf::makeRect(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width, b.size.height - 1));
        // Returning here keeps the hover and alternate-row colours off an editor box.
        return;
    }
    if (mouseOver_ || alternateRow_) {
        // Hover wins over the alternate shade when both apply.
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(mouseOver_ ? 26 : 25, flags));
        context.fillRect(b);
    }
}

void VXNewTableViewCellView::drawCellSelection(pf::GraphicsContext& context, bool dark)
{
    VXFColor color = VXFColor_InterfaceColor(24, cellColorFlags(dark));
    // The stronger colours are for a row whose table has the keys; otherwise the first colour
    // stays. A row outside any table is never focused.
    if (isFocused())
        color = useTarsinSelectionColor_ ? VXFColor_InterfaceColor(23, cellColorFlags(dark))
                                         : VXFColor_AccentColor(false);
    VXFColorSetFillIn(&context, color);
    VXFillRoundedRect(&context, CellSelectionRadius, selectionRect());
}

void VXNewTableViewCellView::drawCellSeparator(pf::GraphicsContext& context)
{
    if (separatorColor_)
        VXFColorSetStrokeIn(&context, *separatorColor_);
    else
        context.setStrokeColor(2.0 / 3, 2.0 / 3, 2.0 / 3, 1);
    context.setLineWidth(1);
    const pf::Rect b = bounds();
    context.beginPath();
    // The half-point inset keeps the one-point stroke within the separator's band. At a width of 1
    // the rectangle collapses to a line at y = 0.5 that covers 0 to 1; at a width of 5 it is an
    // outline from 0.5 to 4.5, not a filled bar.
    context.addRect(insetRect(pf::makeRect(b.origin.x, 0, b.size.width, separatorWidth_), 0.5, 0.5));
    context.strokePath();
}

std::optional<pf::ui::MouseEvent> VXNewTableViewCellView::eventForTable(const pf::ui::MouseEvent& event,
                                                                        VXNewTableView*& table) const
{
    table = enclosingNewTableView();
    if (!table)
        return std::nullopt;
    // Only the location changes in the copy. The table compares the points of a press and a later
    // drag, so both have to be in its coordinates.
    pf::ui::MouseEvent inTable = event;
    inTable.location = convertPointToView(event.location, table);
    return inTable;
}

void VXNewTableViewCellView::mouseDown(const pf::ui::MouseEvent& event)
{
    VXNewTableView* table = nullptr;
    if (auto e = eventForTable(event, table))
        table->mouseDown(*e);
}

void VXNewTableViewCellView::mouseDragged(const pf::ui::MouseEvent& event)
{
    VXNewTableView* table = nullptr;
    if (auto e = eventForTable(event, table))
        table->mouseDragged(*e);
}

void VXNewTableViewCellView::mouseUp(const pf::ui::MouseEvent& event)
{
    VXNewTableView* table = nullptr;
    if (auto e = eventForTable(event, table))
        table->mouseUp(*e);
}

void VXNewTableViewCellView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    VXNewTableView* table = nullptr;
    if (auto e = eventForTable(event, table))
        table->rightMouseDown(*e);
}

VXNewTableViewCellView* enclosingTableViewCellView(pf::ui::View* view)
{
    for (pf::ui::View* v = view; v; v = v->superview())
        if (auto* cell = dynamic_cast<VXNewTableViewCellView*>(v))
            return cell;
    return nullptr;
}

// The view must not be null. It is marked first, then its subviews down to the leaves.
void recursivelySetNeedsDisplay(pf::ui::View* view)
{
    view->setNeedsDisplay();
    for (const auto& sub : view->subviews())
        recursivelySetNeedsDisplay(sub.get());
}
