/*
 * Draws a row of tabs that share the width, and moves the selected tab's view in and out of the
 * content pane. rectForItemIndex() supplies the tab geometry for painting and hit testing alike,
 * so a click lands on the tab painted there. An item owns its view until setSelectedItemIndex()
 * hands it to the pane, and gets it back when the selection moves on. The content pane must be set
 * before a selection if a view is to appear. Painting works out one set of metrics from the widest
 * label and applies it to the whole row.
 */
#include "window/controls/VXDocumentAuxHeader.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// The interface colour table's roles and flags the header uses.
constexpr int32_t kSelectedContentRole = 6;
constexpr int32_t kContentRole = 10;
constexpr int32_t kBackgroundRole = 11;
constexpr int32_t kBottomLineRole = 5;
// Bits that are or-ed into one flags word: a hilighted tab in dark mode asks for 8 | 2 = 10.
constexpr uint32_t kDisabledFlag = 1;
constexpr uint32_t kDarkFlag = 2;
constexpr uint32_t kHilightedFlag = 8;

// What the measuring of the widest label starts from.
constexpr double kMeasuringFontSize = 13;
// Up to this much too wide, the paddings alone give way.
constexpr double kPaddingOnlyExcess = 20;
// Both paddings going from 12 to 2 gain the 20 points of the limit above, so the two ways of
// shrinking meet here.
constexpr double kSmallestPadding = 2;
constexpr double kSmallestGap = 2;
constexpr double kSmallestFontSize = 10;

double roundHalfAway(double value) { return std::round(value); }

// The quotient passes through float before the floor, so one that falls a hair short of a whole
// number in double still counts as whole. The count must not be 0; both callers return earlier
// when there are no items.
double tabSlotWidth(double width, size_t count) { return std::floor(float(width / double(count))); }

} // namespace

std::unique_ptr<VXDocumentAuxHeaderItem> VXDocumentAuxHeaderItem::auxHeaderItemWithIdentificationViewLocalizedNameIcon(
    const QString& identification, std::unique_ptr<pf::ui::View> view, const QString& localizedName,
    std::shared_ptr<const VXControlImage> icon)
{
    auto item = std::make_unique<VXDocumentAuxHeaderItem>();
    item->identification_ = identification;
    // The item starts out owning its view, which goes on screen when the item is selected.
    item->keptView_ = std::move(view);
    item->localizedName_ = localizedName;
    item->icon_ = std::move(icon);
    return item;
}

VXDocumentAuxHeader::VXDocumentAuxHeader(const pf::Rect& frame, bool rtlInterface)
    : View(frame), rtlInterface_(rtlInterface)
{
}

VXDocumentAuxHeader::~VXDocumentAuxHeader() = default;

void VXDocumentAuxHeader::setItems(std::vector<std::unique_ptr<VXDocumentAuxHeaderItem>> items)
{
    items_ = std::move(items);
    setNeedsDisplay();
}

const VXDocumentAuxHeaderItem* VXDocumentAuxHeader::itemAtIndex(size_t index) const
{
    return index < items_.size() ? items_[index].get() : nullptr;
}

// The index must be below the item count, since the mirroring for right-to-left subtracts unsigned
// numbers. For three tabs in a width of 200 the slot is 66: left to right they start at 0, 66 and
// 132, and the last is 68 wide. Right to left, item 0 sits at 132 and is the wide one.
pf::Rect VXDocumentAuxHeader::rectForItemIndex(uint64_t index) const
{
    const pf::Rect b = bounds();
    const size_t n = items_.size();
    if (n == 0)
        return pf::ZeroRect;
    const double slot = tabSlotWidth(b.size.width, n);
    const uint64_t visual = rtlInterface_ ? n - 1 - index : index;
    const double x = b.origin.x + double(visual) * slot;
    // The last tab takes what the equal shares leave over.
    const double width = visual == n - 1 ? b.origin.x + b.size.width - x : slot;
    return pf::makeRect(x, b.origin.y, width, b.size.height);
}

int64_t VXDocumentAuxHeader::hitTestItem(pf::Point point) const
{
    for (size_t index = 0; index < items_.size(); ++index)
        if (pf::rectContainsPoint(rectForItemIndex(index), point))
            return int64_t(index);
    return kNoItem;
}

// The will-change call goes out before any view moves and does not depend on notify; the changed
// call comes last, with the new view in place. Selecting the current index again does nothing, not
// even a call to the delegate.
void VXDocumentAuxHeader::setSelectedItemIndex(int64_t index, bool notify)
{
    if (index == selectedItemIndex_)
        return;
    if (delegate_)
        delegate_->selectedItemWillChangeForDocumentAuxHeader(*this);
    if (selectedItemIndex_ >= 0 && size_t(selectedItemIndex_) < items_.size()) {
        VXDocumentAuxHeaderItem& previous = *items_[size_t(selectedItemIndex_)];
        if (previous.shownView_) {
            // Taking the view off the pane gives its ownership back to the item. shownView_ is a
            // bare pointer and is cleared so that view() falls back to the kept one.
            previous.keptView_ = previous.shownView_->removeFromSuperview();
            previous.shownView_ = nullptr;
        }
    }
    selectedItemIndex_ = index;
    // Without a content pane the selection still changes, but the view stays with its item.
    if (index >= 0 && size_t(index) < items_.size() && contentPane_) {
        VXDocumentAuxHeaderItem& selected = *items_[size_t(index)];
        if (selected.keptView_) {
            // The frame is set while the item still owns the view; after the move keptView_ is
            // empty.
            selected.keptView_->setFrame(contentPane_->bounds());
            selected.shownView_ = contentPane_->addSubview(std::move(selected.keptView_));
        }
    }
    setNeedsDisplay();
    if (notify && delegate_)
        delegate_->selectedItemChangedForDocumentAuxHeader(*this);
}

uint64_t VXDocumentAuxHeader::indexOfItemWithID(const QString& identification) const
{
    for (size_t index = 0; index < items_.size(); ++index)
        if (items_[index]->identification_ == identification)
            return index;
    return 0;
}

void VXDocumentAuxHeader::selectItemWithID(const QString& identification)
{
    // An identification that no item has leads to the first tab, as the search then answers 0.
    setSelectedItemIndex(int64_t(indexOfItemWithID(identification)), false);
}

QString VXDocumentAuxHeader::selectedItemID() const
{
    const VXDocumentAuxHeaderItem* item = selectedItemIndex_ >= 0 ? itemAtIndex(size_t(selectedItemIndex_)) : nullptr;
    return item ? item->identification_ : QString();
}

void VXDocumentAuxHeader::setHilightedItemIndex(int64_t index)
{
    // A drag can report the same tab many times; the early return keeps that from asking for
    // redraws.
    if (index == hilightedItemIndex_)
        return;
    hilightedItemIndex_ = index;
    setNeedsDisplay();
}

uint64_t VXDocumentAuxHeader::minWidthForView() const
{
    // Three tabs give 62. The empty case is set apart because 0 - 1 in unsigned arithmetic would
    // be an enormous width.
    return items_.empty() ? 0 : 21 * uint64_t(items_.size()) - 1;
}

VXFColor VXDocumentAuxHeader::contentColorWithSelected(bool selected, bool hilighted, bool darkMode, bool drawDisabled)
{
    uint32_t flags = 0;
    if (hilighted)
        flags |= kHilightedFlag;
    if (darkMode)
        flags |= kDarkFlag;
    if (drawDisabled)
        flags |= kDisabledFlag;
    return VXFColor_InterfaceColor(selected ? kSelectedContentRole : kContentRole, flags);
}

pf::TextLabel::Run VXDocumentAuxHeader::textAttributesWithFontSize(double fontSize, bool selected, bool hilighted,
                                                                   bool darkMode, bool drawDisabled)
{
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(fontSize, selected);
    VXSetTextColor(attributes, contentColorWithSelected(selected, hilighted, darkMode, drawDisabled));
    return attributes;
}

const VXDocumentAuxHeaderItem* VXDocumentAuxHeader::maxWidthItem() const
{
    const pf::TextLabel::Run attributes = textAttributesWithFontSize(kMeasuringFontSize, true, false, false, false);
    const VXDocumentAuxHeaderItem* widest = nullptr;
    double widestWidth = 0;
    for (const auto& item : items_) {
        const double width = VXSizeOfString(item->localizedName_, attributes).width;
        // The test for null lets the first item win even when its label has no width.
        if (!widest || width > widestWidth) {
            widest = item.get();
            widestWidth = width;
        }
    }
    return widest;
}

// Labels are measured in the selected style whatever the tab's state, so picking a tab leaves the
// layout as it is. At font size 0 the label adds nothing, but the gap is still counted.
double VXDocumentAuxHeader::itemWidth(const VXDocumentAuxHeaderItem& item, const VXAuxHeaderItemMetrics& metrics)
{
    double label = 0;
    if (metrics.fontSize != 0)
        label = std::ceil(float(VXSizeOfString(item.localizedName_,
                                               textAttributesWithFontSize(metrics.fontSize, true, false, false, false))
                                    .width));
    const double icon = item.icon_ ? item.icon_->size().width : 0;
    return metrics.leadingPadding + metrics.trailingPadding + label + icon + metrics.gap;
}

// With an icon of 16 and a label of 70 the widest tab needs 12 + 12 + 70 + 16 + 4 = 114 points. A
// slot of 99 is 15 short, and the paddings become 5 and 4. A slot of 90 is 24 short: paddings of 2
// leave 4 to find, the gap gives 2 of them, and the label shrinks until it fits.
VXAuxHeaderItemMetrics VXDocumentAuxHeader::effectiveItemMetrics() const
{
    VXAuxHeaderItemMetrics metrics;
    const VXDocumentAuxHeaderItem* widest = maxWidthItem();
    if (!widest)
        return metrics;
    const double slot = tabSlotWidth(bounds().size.width, items_.size());
    auto fits = [&] { return itemWidth(*widest, metrics) <= slot; };
    if (fits())
        return metrics;
    const double excess = itemWidth(*widest, metrics) - slot;
    if (excess <= kPaddingOnlyExcess) {
        const double half = std::floor(float(excess / 2));
        metrics.leadingPadding -= half;
        metrics.trailingPadding -= excess - half;
        return metrics;
    }
    // No test follows directly: more than 20 points were missing and this gains 20, so the tab
    // cannot fit yet.
    metrics.leadingPadding = kSmallestPadding;
    metrics.trailingPadding = kSmallestPadding;
    while (metrics.gap > kSmallestGap) {
        metrics.gap -= 1;
        if (fits())
            return metrics;
    }
    // Up to six steps, from 12.5 down to 10. The lift shrinks with the size, from 2 to about 0.2.
    while (metrics.fontSize > kSmallestFontSize) {
        metrics.fontSize -= 0.5;
        metrics.labelLift -= 0.3;
        if (fits())
            return metrics;
    }
    // Not even the smallest label fits: icons alone.
    metrics.fontSize = 0;
    return metrics;
}

bool VXDocumentAuxHeader::drawsInactive() const
{
    const pf::ui::Window* w = window();
    // A bar without a window, or in one that cannot become main, draws as active.
    return w && w->canBecomeMain() && !w->isMainWindow();
}

void VXDocumentAuxHeader::drawItem(const VXDocumentAuxHeaderItem& item, const pf::Rect& r,
                                   const VXAuxHeaderItemMetrics& metrics, bool selected, bool hilighted,
                                   bool drawDisabled, bool darkMode, pf::GraphicsContext& context) const
{
    const VXFColor color = contentColorWithSelected(selected, hilighted, darkMode, drawDisabled);
    const pf::Size icon = item.icon_ ? item.icon_->size() : pf::ZeroSize;
    double total = icon.width;
    if (metrics.fontSize > 0) {
        const pf::TextLabel::Run attributes =
            textAttributesWithFontSize(metrics.fontSize, selected, hilighted, darkMode, drawDisabled);
        const pf::Size label = VXSizeOfString(item.localizedName_, attributes);
        total += metrics.gap + label.width;
        if (label.width < r.size.width - 4) {
            // With an icon of 16, a gap of 4 and a label of 60 the group is 80 wide: in a tab
            // centred on 50 the icon starts at 10 and the label at 30.
            const pf::Rect at = pf::makeRect(pf::midX(r) - total / 2 + metrics.gap + icon.width,
                                             roundHalfAway(pf::midY(r) - icon.height / 2) - metrics.labelLift,
                                             label.width + 1, label.height);
            VXDrawStringInRectTruncatingIfNeeded(context, item.localizedName_, at, attributes);
        } else {
            // A label too wide for the tab leaves the centred group and is fitted to the tab less
            // 2 points on either side.
            const pf::Rect at =
                pf::makeRect(r.origin.x + 2, roundHalfAway(pf::midY(r) - label.height / 2 + metrics.labelLift),
                             r.size.width - 4, label.height);
            VXDrawStringInRectTruncatingIfNeeded(context, item.localizedName_, at, attributes);
        }
    }
    // Icon and label form one group centred in the tab, the icon first in
    // either direction.
    if (item.icon_)
        item.icon_->drawTintedWithFColorInRect(
            context, color,
            pf::makeRect(roundHalfAway(pf::midX(r) - total / 2), roundHalfAway(pf::midY(r) - icon.height / 2),
                         icon.width, icon.height));
}

void VXDocumentAuxHeader::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool inactive = drawsInactive();
    const uint32_t flags = (inactive ? kDisabledFlag : 0) | (dark ? kDarkFlag : 0);
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kBackgroundRole, flags));
    context.fillRect(bounds());
    const VXAuxHeaderItemMetrics metrics = effectiveItemMetrics();
    for (size_t index = 0; index < items_.size(); ++index)
        drawItem(*items_[index], rectForItemIndex(index), metrics, int64_t(index) == selectedItemIndex_,
                 int64_t(index) == hilightedItemIndex_, inactive, dark, context);
    const pf::Rect b = bounds();
    // Filled after the tabs, so the line lies over them.
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kBottomLineRole, flags));
    context.fillRect(pf::makeRect(b.origin.x, b.origin.y, b.size.width, 1));
}

// The loop runs inside this call until the button comes up. Dragging off the pressed tab takes the
// hilight away and dragging back restores it; no other tab lights up meanwhile. The hilight left
// at release decides whether the tab is selected, so letting go elsewhere cancels the click.
void VXDocumentAuxHeader::mouseDown(const pf::ui::MouseEvent& event)
{
    const int64_t pressed = hitTestItem(event.location);
    if (pressed == kNoItem)
        return;
    setHilightedItemIndex(pressed);
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent next = loop.nextEvent(); next.type != pf::ui::EventType::MouseUp; next = loop.nextEvent())
        if (next.type == pf::ui::EventType::MouseDragged)
            setHilightedItemIndex(hitTestItem(next.location) == pressed ? pressed : kNoItem);
    if (hilightedItemIndex_ == pressed) {
        setSelectedItemIndex(pressed, true);
        setHilightedItemIndex(kNoItem);
    }
}
