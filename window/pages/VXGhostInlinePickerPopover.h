#pragma once
// The small popover a click on a page's indicator of hidden inline objects
// (index marks, story points) opens: one row per object at that place, each
// a button with the object's title. Choosing a row closes the popover and
// hands the row's location to the chooser; Escape or a click elsewhere
// closes it with no choice. At most MaximumRows rows are shown; a last line
// tells how many more there are.

#include "controls/popovers/VXPopover.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct VXGhostInlinePickerItem {
    QString title;
    pf::Ref<VXDocumentTextRange> documentTextRange;
};

class VXGhostInlinePickerPopover : public pf::Object, public VXPopoverController {
public:
    static constexpr double RowWidth = 300;
    static constexpr double RowHeight = 25;
    static constexpr uint64_t MaximumRows = 50;
    static pf::Ref<VXGhostInlinePickerPopover> create() { return pf::make<VXGhostInlinePickerPopover>(); }

    // Set before showing.
    void setPickerItems(std::vector<VXGhostInlinePickerItem> items) { items_ = std::move(items); }
    const std::vector<VXGhostInlinePickerItem>& pickerItems() const { return items_; }
    // Once only: the popover points at a small square around the point.
    void showFromPoint(pf::ui::View* parent, pf::Point point);
    // The row's choice; the popover closes.
    void chooseItemAtIndex(uint64_t index);
    // The chosen row's location once closed; none without a choice.
    VXDocumentTextRange* chosenLocation() const { return chosen_.get(); }
    uint64_t shownRowCount() const { return std::min<uint64_t>(items_.size(), MaximumRows); }

    const char* className() const override { return "VXGhostInlinePickerPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;

private:
    std::vector<VXGhostInlinePickerItem> items_;
    pf::Ref<VXDocumentTextRange> chosen_;
    pf::Rect rectInParent_{};
};
