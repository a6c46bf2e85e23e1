#pragma once
// The text of a text box standing in a rich-text field's text, served to
// the field's text-box editor as it is stored; each change goes back into
// the box through the field's replacement at a text-box location.

#include "window/fields/VXHooterViewNestedText.h"

class VXHooterViewTextBoxText : public VXHooterViewNestedText {
public:
    // `boxLocation` is a text-box location (its fine offset is not used).
    VXHooterViewTextBoxText(VXHooterView& field, pf::Ref<VXDocumentTextRange> boxLocation)
        : VXHooterViewNestedText(field, std::move(boxLocation))
    {
    }

    // Where the box's character stands in the field's text.
    uint64_t boxOffset() const { return location()->inlineOffset(); }

    const char* className() const override { return "VXHooterViewTextBoxText"; }

protected:
    pf::Ref<pf::AttributedString> readContents() const override;
    bool writeBack(pf::Range replaced, const pf::AttributedString* shown) override;
};
