#pragma once
// The pop-up of how a paragraph's line spacing is counted: "Lines" (method
// 0) or "Points" (method 1), each item tagged with its method.

#include "pf/ui/PopUpButton.h"

#include <cstdint>

class VXLineSpacingMethodPopup : public pf::ui::PopUpButton {
public:
    explicit VXLineSpacingMethodPopup(const pf::Rect& frame);
    int32_t lineSpacingMethod() const;
    // An unknown method leaves the selection as it is.
    void setLineSpacingMethod(int32_t method);
};
