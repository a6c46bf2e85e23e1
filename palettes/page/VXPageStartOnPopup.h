#pragma once
// On which page a page range starts: any, the next odd or the next even page.

#include "controls/popups/VXEnumPopup.h"

class VXPageStartOnPopup : public VXEnumPopup {
public:
    explicit VXPageStartOnPopup(const pf::Rect& frame);
};
