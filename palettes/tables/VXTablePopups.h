#pragma once
// The small pop-ups of the table controls, each building its own menu and
// carrying its values as the items' represented objects: which header rows
// repeat on each page, the cells' inner padding and their vertical
// alignment. A value no item carries leaves the selection as it is (the
// alignment pop-up selects nothing).

#include "pf/ui/PopUpButton.h"

#include <cstdint>

class VXCellVerticalAlignment;
class VXNewTableRepeatingHeaderMode;

class VXRepeatingHeaderModePopup : public pf::ui::PopUpButton {
public:
    explicit VXRepeatingHeaderModePopup(const pf::Rect& frame);
    uint64_t headerRowCount() const { return headerRowCount_; }
    // The menu is made again when the count changes.
    void setHeaderRowCount(uint64_t count);
    // "Don't repeat"; with header rows also "Repeat All" and one item per row.
    void configureMenu();
    // None while nothing is selected.
    VXNewTableRepeatingHeaderMode* repeatingHeaderMode() const;
    void setRepeatingHeaderMode(const VXNewTableRepeatingHeaderMode* mode);

private:
    uint64_t headerRowCount_ = 0;
};

class VXCellPaddingPopup : public pf::ui::PopUpButton {
public:
    explicit VXCellPaddingPopup(const pf::Rect& frame);
    // Points; 0 while nothing is selected.
    double cellPadding() const;
    void setCellPadding(double padding);
};

class VXCellVerticalAlignmentPopup : public pf::ui::PopUpButton {
public:
    explicit VXCellVerticalAlignmentPopup(const pf::Rect& frame);
    VXCellVerticalAlignment* cellVerticalAlignment() const;
    void setCellVerticalAlignment(const VXCellVerticalAlignment* alignment);
};
