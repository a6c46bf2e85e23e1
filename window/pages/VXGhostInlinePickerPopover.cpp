/*
 * Builds and runs a popover listing titled places in the text. Items must be set before
 * showFromPoint, and a chosen row is read through chosenLocation after closing.
 */
#include "window/pages/VXGhostInlinePickerPopover.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"

#include "foundation/records/VXGeometryFunctions.h"

#include <algorithm>

void VXGhostInlinePickerPopover::showFromPoint(pf::ui::View* parent, pf::Point point)
{
    if (popover())
        return;
    rectInParent_ = pf::makeRect(point.x - 5, point.y - 5, 10, 10);
    // Drops any earlier choice, so closing without one reports none.
    chosen_ = nullptr;
    setFocusRectGetterBlock([this](VXPopoverController&) { return rectInParent_; });
    showInParent(parent);
}

void VXGhostInlinePickerPopover::chooseItemAtIndex(uint64_t index)
{
    // Bounded by the rows shown, not the items: with 60 items, index 50 is refused.
    if (index >= shownRowCount())
        return;
    // Stored before dismiss(), so the choice is already readable while the popover closes.
    chosen_ = items_[size_t(index)].documentTextRange;
    dismiss();
}

std::unique_ptr<pf::ui::View> VXGhostInlinePickerPopover::popoverContentView()
{
    const uint64_t rows = shownRowCount();
    const bool more = items_.size() > rows;
    const double height = double(rows + (more ? 1 : 0)) * RowHeight + 8;
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, RowWidth + 8, height));
    // Top to bottom, in the items' order.
    for (uint64_t i = 0; i < rows; ++i) {
        // Row 0 gets the largest y: three items give height 83 and rows at 54, 29 and 4.
        const double y = height - 4 - double(i + 1) * RowHeight;
        content->addSubview(VXMakePanelButton(pf::makeRect(4, y + 1, RowWidth, RowHeight - 2), items_[size_t(i)].title,
                                              false, [this, i] { chooseItemAtIndex(i); }));
    }
    if (more)
        content->addSubview(std::make_unique<VXLabelView>(
            pf::makeRect(8, 4, RowWidth - 8, RowHeight - 6),
            VXLocalizedString("%u more").replace(QStringLiteral("%u"), QString::number(items_.size() - rows)), 11, false));
    return content;
}
