/*
 * Lays out, draws and tracks a row of segments. rectForItemIndex is the one source of geometry:
 * drawing and hit testing both use it, so mirroring and rounding agree between them. The selected
 * and the highlighted segment are kept as indices, with NotFound for none, and a change of either
 * asks for a redraw. A click highlights first and selects only when the button is released over
 * the same segment.
 */
#include "controls/buttons/VXSegmentedControl.h"

#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/Window.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include <cmath>

namespace {

// The titles' look: the interface font at 11 points in the text colour,
// cut at the tail when too long.
std::unique_ptr<pf::TextLabel> titleLabel(const QString& title, double width, bool dark, bool rtl)
{
    pf::TextLabel::Run run;
    run.length = int(title.size());
    run.family = "DejaVu Sans";
    run.size = 11;
    const double level = dark ? 1.0 : 0.0;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = level;
    pf::TextLabel::Layout layout;
    layout.rtl = rtl;
    // A width of 0 means no limit, which drawItem uses to measure the natural width of a title.
    if (width > 0) {
        layout.width = width;
        layout.ellipsize = true;
    }
    return std::make_unique<pf::TextLabel>(title, std::vector<pf::TextLabel::Run>{run}, layout);
}

} // namespace

// The interface direction is read once, here; drawing and hit testing then use the stored value.
VXSegmentedControl::VXSegmentedControl(const pf::Rect& frame)
    : View(frame), rtlInterface_(pf::ui::Appearance::interfaceIsRTL())
{
}

void VXSegmentedControl::addItemWithIdentificationTitleIcon(const QString& identification, const QString& title,
                                                            std::shared_ptr<const VXControlImage> icon)
{
    items_.push_back({identification, title, std::move(icon)});
    setNeedsDisplay();
}

// With duplicate identifications the first item wins.
size_t VXSegmentedControl::indexOfItemWithIdentification(const QString& identification) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].identification == identification)
            return i;
    return NotFound;
}

void VXSegmentedControl::selectItemWithIdentification(const QString& identification)
{
    setSelectedItemIndexNotify(indexOfItemWithIdentification(identification), false);
}

QString VXSegmentedControl::selectedItemIdentification() const
{
    return selected_ < items_.size() ? items_[selected_].identification : QString();
}

// An index equal to the current one returns early, so choosing the selected segment again sends no
// action. The index is not checked against the items; one past the end counts as no selection, as
// the readers compare it with items_.size().
void VXSegmentedControl::setSelectedItemIndexNotify(size_t index, bool notify)
{
    if (index == selected_)
        return;
    selected_ = index;
    setNeedsDisplay();
    if (notify && action_)
        action_(*this);
}

void VXSegmentedControl::setHilightedItemIndex(size_t index)
{
    if (index == hilighted_)
        return;
    hilighted_ = index;
    setNeedsDisplay();
}

pf::Rect VXSegmentedControl::rectForItemIndex(size_t index) const
{
    const pf::Rect inset = pf::insetRect(bounds(), 1, 1);
    const size_t n = items_.size();
    if (n == 0 || index >= n)
        return pf::ZeroRect;
    // Widths are whole points and the last place takes the rest: an inset width of 100 with 3
    // items gives 33, 33 and 34. The rest goes by place and not by index, so in a right-to-left
    // row it is item 0, at place 2, that gets 34.
    const double w = std::floor(inset.size.width / double(n));
    const size_t place = rtlInterface_ ? n - 1 - index : index;
    const double x = inset.origin.x + double(place) * w;
    const double width = place == n - 1 ? pf::maxX(inset) - x : w;
    return pf::makeRect(x, inset.origin.y, width, inset.size.height);
}

size_t VXSegmentedControl::hitTestItem(pf::Point point) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (pf::rectContainsPoint(rectForItemIndex(i), point))
            return i;
    return NotFound;
}

void VXSegmentedControl::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    pf::ui::Window* w = window();
    // A view without a window, or in a window that can't become main, is not dimmed.
    const bool disabled = w && w->canBecomeMain() && !w->isMainWindow();
    context.saveGState();
    if (disabled)
        context.setAlpha(0.5);
    const bool dark = pf::ui::Appearance::isDark();
    VXUIDrawing::drawRecessedFrameInRectCornerRadius(&context, bounds(), 4);
    for (size_t i = 0; i < items_.size(); ++i)
        drawItem(items_[i], rectForItemIndex(i), i == selected_, i == hilighted_, dark, disabled, context);
    context.restoreGState();
}

void VXSegmentedControl::drawItem(const Item& item, const pf::Rect& rect, bool selected, bool hilighted, bool dark,
                                  bool drawDisabled, pf::GraphicsContext& context) const
{
    if (selected || hilighted)
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, rect, 4, hilighted);
    const pf::Size iconSize = item.icon ? item.icon->size() : pf::ZeroSize;
    double titleWidth = titleLabel(item.title, 0, dark, rtlInterface_)->size().width;
    double contentWidth = iconSize.width + 4 + titleWidth;
    // The content needs a margin of 4 on both sides, and only the title gives way. In a segment 60
    // wide, an icon of 16 and a title of 50 make 70, too much for 60 - 8, so the content becomes
    // 52 and the title 52 - 16 - 4 = 32. The title's width stops at 0 when the icon alone fills
    // the space.
    if (rect.size.width < contentWidth + 8) {
        contentWidth = rect.size.width - 8;
        titleWidth = std::max(0.0, contentWidth - iconSize.width - 4);
    }
    const double centre = pf::midX(rect);
    const double iconX = rtlInterface_ ? VXRoundToPixel(centre + contentWidth / 2 - iconSize.width)
                                       : VXRoundToPixel(centre - contentWidth / 2);
    const double iconY = VXRoundToPixel(pf::midY(rect) - iconSize.height / 2);
    if (item.icon)
        item.icon->drawAsButtonImageInRect(context, pf::makeRect(iconX, iconY, iconSize.width, iconSize.height),
                                           hilighted ? 2 : drawDisabled ? 0 : 1, dark);
    // The extra point keeps the width above 0, which titleLabel would take as no limit.
    auto label = titleLabel(item.title, titleWidth + 1, dark, rtlInterface_);
    const double titleHeight = label->size().height;
    // The gap of 4 is kept even without an icon. Right to left, the title lies left of the icon,
    // and the extra 1 is the point added to the label's width.
    const double titleX = rtlInterface_ ? iconX - 4 - titleWidth - 1 : iconX + iconSize.width + 4;
    const double titleY = VXRoundToPixel(pf::midY(rect) - titleHeight / 2);
    label->draw(&context, {titleX, titleY + titleHeight});
}

void VXSegmentedControl::mouseDown(const pf::ui::MouseEvent& event)
{
    const size_t hit = hitTestItem(event.location);
    if (hit == NotFound)
        return;
    setHilightedItemIndex(hit);
    pf::ui::TrackingLoop loop(*this);
    // The loop takes the events itself until the button is released. Dragging off the pressed
    // segment clears the highlight, even over a neighbour, and coming back restores it.
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::MouseDragged)
            setHilightedItemIndex(hitTestItem(e.location) == hit ? hit : NotFound);
    }
    // A highlight gone by now means the click was called off. The action runs inside the
    // selection, while the segment is still highlighted.
    if (hilighted_ == hit) {
        setSelectedItemIndexNotify(hit, true);
        setHilightedItemIndex(NotFound);
    }
}

// The value keeps its default when nothing is selected.
pf::ui::AccessibleControl VXSegmentedControl::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::PopUpButton;
    if (selected_ < items_.size())
        control.value = items_[selected_].title;
    return control;
}
