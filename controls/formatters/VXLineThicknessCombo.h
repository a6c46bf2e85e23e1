#pragma once
// The line weight field of the inspectors: a combo of the common weights
// (the hairline first) that reads typed weights in points, and shows a
// selection of several weights as "<multiple>".

#include "pf/ui/ComboBox.h"

class VXLineThicknessCombo : public pf::ui::ComboBox {
public:
    explicit VXLineThicknessCombo(const pf::Rect& frame);
    bool isMultipleValues() const;
    void setMultpleValues();
    double lineThickness() const;
    void setLineThickness(double thickness);
};

// The table position field: 0, 25, 50, 75 and 100 percent, the ends and
// the middle by name, mirrored for right-to-left tables.
class VXRelativeTablePositionCombo : public pf::ui::ComboBox {
public:
    explicit VXRelativeTablePositionCombo(const pf::Rect& frame);
    bool rightToLeft() const;
    void setRightToLeft(bool rtl);
};
