#pragma once
// The font size pop-up: the common sizes, one slot that holds the last size
// it was given that is not among them, and "Other..." that asks for any size.

#include "pf/ui/PopUpButton.h"

#include <functional>
#include <vector>

class VXSizePopup : public pf::ui::PopUpButton {
public:
    explicit VXSizePopup(const pf::Rect& frame);

    // The marker "Other..." stands for ("VXSizePopupOtherItemTag").
    static pf::Object* otherItemMarker();

    bool allowNilValue() const { return allowNilValue_; }
    void setAllowNilValue(bool allow);
    void configureMenu();

    // 0 selects the "any" item (nothing without one); a listed size its item;
    // any other size goes into the slot, which is selected.
    void adjustToSize(double size);
    // 0 for "any", the chosen size, or for "Other..." the size asked for
    // (applied); -1 when that was cancelled, and the current size is shown again.
    double getSizeWithCurrentSize(double currentSize);

    // Asks for another size, starting from the current one; 0 when cancelled.
    // The font size panel by default.
    std::function<double(double currentSize)> askOtherSize;

private:
    std::vector<float> cacheSizes_;
    bool allowNilValue_ = false;
    bool didConfigureMenu_ = false;
};
