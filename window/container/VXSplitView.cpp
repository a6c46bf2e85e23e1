/*
 * Lines up panes along one axis with a fixed gap between neighbours, and turns drags, resizes and
 * divider requests into new pane extents. These paths read the current extents from the pane
 * frames, change them, let a callback adjust a pair, and hand the list to layOut, which sets the
 * frames and then tells didResizeSubviews. The frames are the only record of the sizes. The view
 * tree owns the panes, while `panes_` keeps their order, which is also their order on screen.
 */
#include "window/container/VXSplitView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"

#include <algorithm>
#include <numeric>
#include <cmath>

namespace {

// Holds for drags only; setPositionOfDivider may shrink a pane to nothing.
constexpr double kMinimumPaneExtent = 20;

} // namespace

VXSplitView::VXSplitView(const pf::Rect& frame, bool vertical) : View(frame), vertical_(vertical) {}

void VXSplitView::setVertical(bool vertical)
{
    if (vertical == vertical_)
        return;
    vertical_ = vertical;
    // Extents along the old axis mean nothing on the new one, so the panes start again with even
    // shares.
    adjustSubviews();
}

pf::ui::View* VXSplitView::addPane(std::unique_ptr<pf::ui::View> pane)
{
    panes_.push_back(addSubview(std::move(pane)));
    // Adding a pane evens out all of them, so divider positions set earlier are lost.
    adjustSubviews();
    return panes_.back();
}

// The caller owns the returned pane, and dropping the result destroys it. A view that is not a
// pane here gives null and changes nothing.
std::unique_ptr<pf::ui::View> VXSplitView::removePane(pf::ui::View* pane)
{
    const auto it = std::find(panes_.begin(), panes_.end(), pane);
    if (it == panes_.end())
        return nullptr;
    panes_.erase(it);
    std::unique_ptr<pf::ui::View> removed = pane->removeFromSuperview();
    adjustSubviews();
    return removed;
}

double VXSplitView::extentOf(const pf::ui::View* pane) const
{
    return vertical_ ? pane->frame().size.width : pane->frame().size.height;
}

void VXSplitView::adjustSubviews()
{
    if (panes_.empty())
        return;
    // Rounding down leaves a remainder for the last pane: three panes in 1000 share 982, so two
    // get 327 and the last gets 328.
    const double total = (vertical_ ? bounds().size.width : bounds().size.height)
                         - kDividerThickness * double(panes_.size() - 1);
    layOut(std::vector<double>(panes_.size(), std::floor(total / double(panes_.size()))));
}

void VXSplitView::layOut(const std::vector<double>& extents)
{
    // The first pane at the left, or at the top (y grows upwards); the last
    // takes what rounding leaves.
    const double length = vertical_ ? bounds().size.width : bounds().size.height;
    double position = 0;
    for (size_t i = 0; i < panes_.size(); ++i) {
        // The last entry of `extents` is ignored: that pane always reaches the end of the view.
        // Negative extents become zero.
        const double extent = i + 1 == panes_.size() ? std::max(0.0, length - position) : std::max(0.0, extents[i]);
        if (vertical_)
            panes_[i]->setFrame(pf::makeRect(position, 0, extent, bounds().size.height));
        else
            panes_[i]->setFrame(pf::makeRect(0, length - position - extent, bounds().size.width, extent));
        position += extent + kDividerThickness;
    }
    setNeedsDisplay();
    // Runs after every layout, even one that changed no size, and only once all frames are set. A
    // handler that lays out this view again comes back here.
    if (didResizeSubviews)
        didResizeSubviews();
}

void VXSplitView::setPositionOfDivider(double position)
{
    if (panes_.size() < 2)
        return;
    std::vector<double> extents;
    for (const pf::ui::View* pane : panes_)
        extents.push_back(extentOf(pane));
    // Only the first two panes trade room. Their sum stays the same, so panes after them do not
    // move: 300 and 691 with the divider put at 400 become 400 and 591.
    const double pair = extents[0] + extents[1];
    extents[0] = std::clamp(position, 0.0, pair);
    extents[1] = pair - extents[0];
    // Comes after the clamp, so the callback has the last word on the pair.
    if (limitPair)
        limitPair(pair, extents[0], extents[1]);
    layOut(extents);
}

pf::ui::View* VXSplitView::leadingPane(bool rightToLeft) const
{
    if (panes_.size() < 2)
        return nullptr;
    return rightToLeft ? panes_.back() : panes_.front();
}

void VXSplitView::limitLeadingPane(bool rightToLeft, std::function<double(double proposed, double total)> constrain)
{
    // The pair's total leaves the divider out, but `constrain` expects it included. For a pair of
    // 991 it is given 1000, and if it answers 250 the other pane gets 741. This replaces any
    // limitPair set before.
    limitPair = [rightToLeft, constrain = std::move(constrain)](double total, double& first, double& second) {
        double& leading = rightToLeft ? second : first;
        double& trailing = rightToLeft ? first : second;
        leading = constrain(leading, total + kDividerThickness);
        trailing = total - leading;
    };
}

void VXSplitView::resizeLeadingPane(bool rightToLeft, std::function<double(double kept, double total)> resize)
{
    // The same bridge as in limitLeadingPane, but used only when the view itself is resized; drags
    // still go through limitPair.
    resizePair = [rightToLeft, resize = std::move(resize)](double total, double& first, double& second) {
        double& leading = rightToLeft ? second : first;
        double& trailing = rightToLeft ? first : second;
        leading = resize(leading, total + kDividerThickness);
        trailing = total - leading;
    };
}

double VXSplitView::constrainLeadingExtent(double proposed, double total, double dividerThickness, double minLeading,
                                           double minTrailing)
{
    // With a total of 1000, a divider of 9 and minimums of 200 and 300, a proposed 100 becomes 200
    // and 800 becomes 691. If both minimums do not fit, the trailing one wins: a total of 400
    // gives 91, below the leading minimum.
    const double position = std::max(proposed, minLeading);
    if (total - position < minTrailing + dividerThickness)
        return total - minTrailing - dividerThickness;
    return position;
}

pf::Rect VXSplitView::dividerRect(size_t index) const
{
    // The last pane has no divider after it. Adding to the index, not subtracting from the size,
    // keeps the test right for an empty list.
    if (index + 1 >= panes_.size())
        return pf::ZeroRect;
    const pf::Rect pane = panes_[index]->frame();
    if (vertical_)
        return pf::makeRect(pane.origin.x + pane.size.width, 0, kDividerThickness, bounds().size.height);
    // The divider lies below its pane, as y grows upwards.
    return pf::makeRect(0, pane.origin.y - kDividerThickness, bounds().size.width, kDividerThickness);
}

void VXSplitView::frameDidChange()
{
    if (panes_.empty())
        return;
    // The panes keep their shares of the room.
    const double old = std::accumulate(panes_.begin(), panes_.end(), 0.0,
                                       [this](double sum, const pf::ui::View* pane) { return sum + extentOf(pane); });
    const double total = (vertical_ ? bounds().size.width : bounds().size.height)
                         - kDividerThickness * double(panes_.size() - 1);
    std::vector<double> extents;
    // With no old extent there is nothing to keep, so this path is skipped. When taken, it returns
    // without asking limitPair.
    if (panes_.size() == 2 && resizePair && old > 0) {
        extents = {extentOf(panes_[0]), extentOf(panes_[1])};
        resizePair(total, extents[0], extents[1]);
        layOut(extents);
        return;
    }
    // Panes of 300 and 691 in a view that grows from 1000 to 1200 share 1191 and become 361 and
    // 830. What rounding adds or loses falls to the last pane.
    for (const pf::ui::View* pane : panes_)
        extents.push_back(old > 0 ? std::round(extentOf(pane) / old * total) : std::floor(total / double(panes_.size())));
    if (extents.size() == 2 && limitPair)
        limitPair(total, extents[0], extents[1]);
    layOut(extents);
}

void VXSplitView::mouseDown(const pf::ui::MouseEvent& event)
{
    // The pane count stands for "no divider hit".
    size_t divider = panes_.size();
    for (size_t i = 0; i + 1 < panes_.size(); ++i)
        if (pf::rectContainsPoint(dividerRect(i), event.location))
            divider = i;
    if (divider == panes_.size())
        return;
    setCursor(vertical_ ? pf::ui::Cursor::ResizeLeftRight : pf::ui::Cursor::ResizeUpDown);
    // The loop takes the events until the button is released, so this method returns only when the
    // drag has ended.
    pf::ui::TrackingLoop loop(*this);
    for (;;) {
        const pf::ui::MouseEvent next = loop.nextEvent();
        if (next.type == pf::ui::EventType::MouseUp)
            break;
        if (next.type != pf::ui::EventType::MouseDragged)
            continue;
        // Read afresh at each move, because the last layout or limitPair may have set other
        // extents than the pointer asked for.
        std::vector<double> extents;
        for (const pf::ui::View* pane : panes_)
            extents.push_back(extentOf(pane));
        // The divider's start follows the pointer; the pane after it gives.
        double before = 0;
        for (size_t i = 0; i < divider; ++i)
            before += extents[i] + kDividerThickness;
        const double along = vertical_ ? next.location.x : bounds().size.height - next.location.y;
        // Centres the divider on the pointer and subtracts what lies ahead of the pair. With a
        // first pane of 300, dragging the second divider to 404.5 gives 400 - 309 = 91 for the
        // second pane.
        const double wanted = std::round(along - kDividerThickness / 2) - before;
        const double pair = extents[divider] + extents[divider + 1];
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A pair of 30 then becomes 20 and 10.
        extents[divider] = std::clamp(wanted, kMinimumPaneExtent, std::max(kMinimumPaneExtent, pair - kMinimumPaneExtent));
        extents[divider + 1] = pair - extents[divider];
        if (limitPair)
            limitPair(pair, extents[divider], extents[divider + 1]);
        layOut(extents);
    }
    setCursor(pf::ui::Cursor::Arrow);
}

void VXSplitView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    for (size_t i = 0; i + 1 < panes_.size(); ++i)
        drawDividerInRect(context, dividerRect(i));
}

void VXSplitView::drawDividerInRect(pf::GraphicsContext& context, const pf::Rect& r) const
{
    // The saved state keeps the colours, line width and caps set here from reaching later drawing.
    context.saveGState();
    const uint32_t flags = pf::ui::Appearance::isDark() ? 2 : 0;
    const double maxX = r.origin.x + r.size.width;
    const double maxY = r.origin.y + r.size.height;
    const double midX = r.origin.x + r.size.width / 2;
    const double midY = r.origin.y + r.size.height / 2;
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(54, flags));
    context.fillRect(r);
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(53, flags));
    // The edge lines go over the band already filled, along the two long sides.
    if (vertical_) {
        context.fillRect(pf::makeRect(r.origin.x, r.origin.y, 1, r.size.height));
        context.fillRect(pf::makeRect(maxX - 1, r.origin.y, 1, r.size.height));
    } else {
        context.fillRect(pf::makeRect(r.origin.x, r.origin.y, r.size.width, 1));
        context.fillRect(pf::makeRect(r.origin.x, maxY - 1, r.size.width, 1));
    }
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(34, flags));
    context.setLineWidth(1);
    context.setLineCapRound();
    context.beginPath();
    // Half-point insets let each one-point line fill whole points. In a divider from 300 to 309
    // the lines lie at 305.5 and 303.5, evenly about the middle at 304.5, and are 10 long before
    // their caps.
    for (double inset : {3.5, 5.5}) {
        if (vertical_) {
            context.moveTo({maxX - inset, midY - 5});
            context.lineTo({maxX - inset, midY + 5});
        } else {
            context.moveTo({midX - 5, maxY - inset});
            context.lineTo({midX + 5, maxY - inset});
        }
    }
    context.strokePath();
    context.restoreGState();
}
