#pragma once
// The number systems of page numbers, grouped as the menu order of the
// page number type gives them; each item stands for its value.

#include "pf/ui/PopUpButton.h"

class VXPageNumberType;

class VXPageNumberTypePopup : public pf::ui::PopUpButton {
public:
    explicit VXPageNumberTypePopup(const pf::Rect& frame);
    VXPageNumberType* pageNumberType() const;
    void setPageNumberType(const VXPageNumberType* type);
};
