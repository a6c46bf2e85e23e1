#pragma once
// Where a section starts: on the same page, the next page, or the next even
// or odd page.

#include "controls/popups/VXEnumPopup.h"

class VXSectionStartOnPopup : public VXEnumPopup {
public:
    explicit VXSectionStartOnPopup(const pf::Rect& frame);
};
