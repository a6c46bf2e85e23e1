#pragma once
// The framed one-line field of a short rich text whose character
// attributes may be left unset (an index name, a record's name, a
// reference's text): the person may set character attributes, the field
// lays its own character style under them and keeps its paragraph
// attributes to itself, and takes no objects, no second paragraph and no
// Tab. Its trailing button clears every character attribute at once; it is
// on only while the text carries any.

#include "window/fields/VXTarsinTextField.h"

class VXTarsinPartialAttributesTextField : public VXTarsinTextField {
public:
    explicit VXTarsinPartialAttributesTextField(const pf::Rect& frame);

    static VXHooterViewFlags defaultFlags();

    // Also adds the clear-formatting button to the frame.
    void embed() override;
    // Replaces the text as VXHooterView does, then has the button follow it.
    void setText(const pf::AttributedString* text);
    void setEnabled(bool enabled) override;

    // Whether the text carries a character attribute the person could clear:
    // anything but the spelling marks and the language the field gives new
    // text.
    bool hasFormatting() const;
    // The same characters without their attributes, as one step of undo;
    // the owner hears of it as of any edit.
    void clearFormattingButtonAction();
    VXIconButton* clearFormattingButton() const { return frameView() ? frameView()->auxiliaryButton() : nullptr; }

    void hooterViewTextDidChange() override;

private:
    void adjustClearFormattingButton();
};
