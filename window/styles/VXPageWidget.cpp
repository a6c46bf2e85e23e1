#include "window/styles/VXPageWidget.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/values/VXFloat.h"
#include "layout/pages/VXNewPageModel.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Application.h"

#include <algorithm>
#include <cmath>

namespace {

// Room round the paper for the grips and the shadow.
constexpr double kPwPageInset = 14;
constexpr int32_t kPwMarginLineRole = 47;

double pwRoundHalfAway(double value) { return double(std::round(float(value))); }

bool pwAnyNegative(const VXPageMargins& m)
{
    for (double value : {m.top, m.bottom, m.innerOrLeft, m.outerOrRight})
        if (!(value >= 0))
            return true;
    return false;
}

} // namespace

VXPageWidget::VXPageWidget(const pf::Rect& frame) : pf::ui::View(frame)
{
    for (VXPageWidgetBorder& border : borders_)
        border.setColorType(kPwMarginLineRole);
    positionBorders();
}

void VXPageWidget::setPageSizeLandscapeInnerSideOnLeft(pf::Size paper, bool landscape, bool innerSideOnLeft)
{
    const double shorter = std::min(paper.width, paper.height), longer = std::max(paper.width, paper.height);
    pageSize_ = landscape ? pf::Size{longer, shorter} : pf::Size{shorter, longer};
    innerSideOnLeft_ = innerSideOnLeft;
    margins_ = VXNewPageModel::limitPageMarginsPageSize(margins_, pageSize_);
    positionBorders();
}

void VXPageWidget::setSpreadPartAttributesPageMargins(VXSpreadPartAttributes* part, const VXPageMargins& margins)
{
    hasHeader_ = part && part->hasHeader() && part->hasHeader()->boolValue();
    hasFooter_ = part && part->hasFooter() && part->hasFooter()->boolValue();
    headerHeight_ = part && part->headerHeight() ? std::max(0.0, part->headerHeight()->floatValue()) : 0;
    footerHeight_ = part && part->footerHeight() ? std::max(0.0, part->footerHeight()->floatValue()) : 0;
    VXColor* color = part ? part->backgroundColor() : nullptr;
    pageColor_ = color && !color->isWhite() ? std::optional<VXFColor>(color->fColor()) : std::nullopt;
    margins_ = VXNewPageModel::limitPageMarginsPageSize(margins, pageSize_);
    positionBorders();
}

void VXPageWidget::setEditable(bool editable)
{
    editable_ = editable;
    for (VXPageWidgetBorder& border : borders_)
        border.setEnabled(editable);
    if (!editable)
        resetSelection();
    setNeedsDisplay();
}

void VXPageWidget::resetSelection() { selectBorder(NoBorder); }

void VXPageWidget::selectBorder(int which)
{
    selected_ = which >= 0 && which < int(borders_.size()) ? which : NoBorder;
    for (int i = 0; i < int(borders_.size()); ++i)
        borders_[size_t(i)].setSelected(i == selected_);
    setNeedsDisplay();
}

// ---- geometry ----

double VXPageWidget::scale() const
{
    const pf::Rect bounds = this->bounds();
    const double room = std::min((bounds.size.width - 2 * kPwPageInset) / pageSize_.width,
                                 (bounds.size.height - 2 * kPwPageInset) / pageSize_.height);
    return std::max(0.01, room);
}

pf::Rect VXPageWidget::pageRectInView() const
{
    const pf::Rect bounds = this->bounds();
    const double s = scale();
    const double width = std::floor(pageSize_.width * s), height = std::floor(pageSize_.height * s);
    return pf::makeRect(std::floor(bounds.origin.x + (bounds.size.width - width) / 2),
                        std::floor(bounds.origin.y + (bounds.size.height - height) / 2), width, height);
}

pf::Rect VXPageWidget::contentRectInView() const
{
    const pf::Rect page = pageRectInView();
    const double sx = page.size.width / pageSize_.width, sy = page.size.height / pageSize_.height;
    const double x = std::round(page.origin.x + sx * leftMargin()), y = std::round(page.origin.y + sy * margins_.bottom);
    const double right = std::round(page.origin.x + sx * (pageSize_.width - rightMargin()));
    const double top = std::round(page.origin.y + sy * (pageSize_.height - margins_.top));
    return pf::makeRect(x, y, std::max(0.0, right - x), std::max(0.0, top - y));
}

void VXPageWidget::positionBorders()
{
    const pf::Rect page = pageRectInView();
    const pf::Rect c = contentRectInView();
    const double cx = c.origin.x, cy = c.origin.y, cw = c.size.width, ch = c.size.height;
    const double toRight = page.origin.x + page.size.width - (cx + cw), toLeft = cx - page.origin.x;
    const double toTop = page.origin.y + page.size.height - (cy + ch), toBottom = cy - page.origin.y;
    auto& top = borders_[size_t(Border::Top)];
    auto& bottom = borders_[size_t(Border::Bottom)];
    auto& left = borders_[size_t(Border::Left)];
    auto& right = borders_[size_t(Border::Right)];
    // The lines run on to the outer edge of the page.
    top.setStartLengthPrefixLengthSuffixLength({cx + 0.5, cy + ch - 0.5}, cw - 1, innerSideOnLeft_ ? 0 : toLeft,
                                               innerSideOnLeft_ ? toRight : 0);
    bottom.setStartLengthPrefixLengthSuffixLength({cx + 0.5, cy + 0.5}, cw - 1, innerSideOnLeft_ ? 0 : toLeft,
                                                  innerSideOnLeft_ ? toRight : 0);
    left.setStartLengthPrefixLengthSuffixLength({cx + 0.5, cy + 0.5}, ch - 1, innerSideOnLeft_ ? 0 : toBottom, toTop);
    right.setStartLengthPrefixLengthSuffixLength({cx + cw - 0.5, cy + 0.5}, ch - 1, innerSideOnLeft_ ? toBottom : 0, toTop);
    setNeedsDisplay();
}

VXPageMargins VXPageWidget::marginsForBorderAtPoint(Border which, pf::Point point) const
{
    const pf::Rect page = pageRectInView();
    const double sx = page.size.width / pageSize_.width, sy = page.size.height / pageSize_.height;
    double dx = point.x - page.origin.x, dy = point.y - page.origin.y;
    switch (which) {
    case Border::Top: dy += 0.5; break;
    case Border::Bottom: dy -= 0.5; break;
    case Border::Left: dx -= 0.5; break;
    case Border::Right: dx += 0.5; break;
    }
    dx /= sx;
    dy /= sy;
    auto atLeastZero = [](double value) { return std::max(0.0, pwRoundHalfAway(value)); };
    VXPageMargins m = margins_;
    double& leftSide = innerSideOnLeft_ ? m.innerOrLeft : m.outerOrRight;
    double& rightSide = innerSideOnLeft_ ? m.outerOrRight : m.innerOrLeft;
    switch (which) {
    case Border::Top: m.top = atLeastZero(pageSize_.height - dy); break;
    case Border::Bottom: m.bottom = atLeastZero(dy); break;
    case Border::Left: leftSide = atLeastZero(dx); break;
    case Border::Right: rightSide = atLeastZero(pageSize_.width - dx); break;
    }
    // A line cannot cross its opposite: the page model keeps the text its least room.
    return VXNewPageModel::limitPageMarginsPageSize(m, pageSize_);
}

void VXPageWidget::send(VXPageMargins margins)
{
    if (owner_ && !VXPageMarginsEqual(margins, margins_))
        owner_->setMarginsForPageWidget(margins, *this);
}

// ---- drawing ----

void VXPageWidget::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect page = pageRectInView();
    context.saveGState();
    VXFColorSetFillIn(&context, VXFColorMakeGray(0.55, 1));
    context.fillRect(pf::makeRect(page.origin.x + 3, page.origin.y - 3, page.size.width, page.size.height));
    VXFColorSetFillIn(&context, pageColor_ ? *pageColor_ : VXFColorWhite());
    context.fillRect(page);
    const pf::Rect c = contentRectInView();
    const double sy = page.size.height / pageSize_.height;
    // The header hangs from the top margin line and the footer stands on the
    // bottom one, inside the text area, as the pages lay them out; neither
    // takes more than a third of it. A height the text sets alone shows as 12.
    const double third = std::floor(c.size.height / 3);
    const double header = hasHeader_ ? std::min(std::round(std::max(headerHeight_, 12.0) * sy), third) : 0;
    const double footer = hasFooter_ ? std::min(std::round(std::max(footerHeight_, 12.0) * sy), third) : 0;
    VXFColorSetFillIn(&context, VXFColorMakeSRGB(0.86, 0.9, 0.97, 1));
    if (header > 0)
        context.fillRect(pf::makeRect(c.origin.x, c.origin.y + c.size.height - header, c.size.width, header));
    if (footer > 0)
        context.fillRect(pf::makeRect(c.origin.x, c.origin.y, c.size.width, footer));
    // Lines of grey for the text between them.
    VXFColorSetFillIn(&context, VXFColorMakeGray(0.88, 1));
    for (double y = c.origin.y + c.size.height - header - 6; y > c.origin.y + footer + 2; y -= 6)
        context.fillRect(pf::makeRect(c.origin.x + 3, y, std::max(0.0, c.size.width - 6), 2));
    for (int i = 0; i < int(borders_.size()); ++i)
        if (i != selected_)
            borders_[size_t(i)].drawInContextDarkMode(&context, false);
    if (selected_ != NoBorder)
        borders_[size_t(selected_)].drawInContextDarkMode(&context, false);
    context.restoreGState();
}

// ---- events ----

void VXPageWidget::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!editable_)
        return;
    makeFirstResponder();
    dragged_ = NoBorder;
    for (int i = 0; i < int(borders_.size()); ++i)
        if (borders_[size_t(i)].hitTest(event.location)) {
            dragged_ = i;
            break;
        }
    selectBorder(dragged_);
    if (dragged_ != NoBorder) {
        const pf::Point reference = borders_[size_t(dragged_)].referencePoint();
        // The grip keeps its place under the pointer.
        dragOffset_ = {reference.x - event.location.x, reference.y - event.location.y};
    }
}

void VXPageWidget::mouseDragged(const pf::ui::MouseEvent& event)
{
    if (dragged_ == NoBorder || !editable_)
        return;
    send(marginsForBorderAtPoint(Border(dragged_),
                                 {event.location.x + dragOffset_.x, event.location.y + dragOffset_.y}));
}

void VXPageWidget::mouseUp(const pf::ui::MouseEvent&) { dragged_ = NoBorder; }

bool VXPageWidget::stepSelectedBorder(pf::ui::Key key)
{
    if (selected_ == NoBorder || !editable_)
        return false;
    VXPageMargins m = margins_;
    double& leftSide = innerSideOnLeft_ ? m.innerOrLeft : m.outerOrRight;
    double& rightSide = innerSideOnLeft_ ? m.outerOrRight : m.innerOrLeft;
    auto step = [](double value, int count) { return VXMeasureUnit::incrementPointValueWithCountSnap(value, count, true); };
    const auto which = Border(selected_);
    switch (key) {
    case pf::ui::Key::Up:
        if (which == Border::Top) m.top = step(m.top, -1);
        else if (which == Border::Bottom) m.bottom = step(m.bottom, 1);
        break;
    case pf::ui::Key::Down:
        if (which == Border::Top) m.top = step(m.top, 1);
        else if (which == Border::Bottom) m.bottom = step(m.bottom, -1);
        break;
    case pf::ui::Key::Left:
        if (which == Border::Left) leftSide = step(leftSide, -1);
        else if (which == Border::Right) rightSide = step(rightSide, 1);
        break;
    case pf::ui::Key::Right:
        if (which == Border::Left) leftSide = step(leftSide, 1);
        else if (which == Border::Right) rightSide = step(rightSide, -1);
        break;
    default: return false;
    }
    if (VXPageMarginsEqual(m, margins_))
        return false;
    if (pwAnyNegative(m)) {
        pf::ui::Application::beep();
        return true;
    }
    // A step that would leave the text no room stops at its opposite.
    send(VXNewPageModel::limitPageMarginsPageSize(m, pageSize_));
    return true;
}

void VXPageWidget::keyDown(const pf::ui::KeyEvent& event)
{
    if (event.key == pf::ui::Key::Tab) {
        selectNextKeyView();
        return;
    }
    if (!stepSelectedBorder(event.key))
        pf::ui::View::keyDown(event);
}
