#pragma once
// The inspector's own pop-ups of character values: the writing direction and
// the line (underline, strikethrough, overline) of the text. Items stand for
// the values' shared instances; while mixed values are allowed the menu
// starts with the item for any value (the null object).

#include "controls/popups/VXAttributePopups.h"

#include "attributes/enums/VXCharacterEnums.h"

class VXCharacterDirectionPopup : public VXMixablePopup<VXCharacterDirection> {
public:
    explicit VXCharacterDirectionPopup(const pf::Rect& frame);
    // A direction, or the null object for "<any direction>".
    pf::Object* characterDirection() const;
    void setCharacterDirection(const pf::Object* direction);
    void configureMenu() override;
};

class VXLineTypePopup : public VXMixablePopup<VXLineType> {
public:
    explicit VXLineTypePopup(const pf::Rect& frame);
    // A line type, or the null object for "<any line>".
    pf::Object* lineType() const;
    void setLineType(const pf::Object* type);
    void configureMenu() override;
};
