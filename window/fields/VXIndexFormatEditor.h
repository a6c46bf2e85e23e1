#pragma once
// What the two fields of an index's small formats share (the group heading
// format and the cross-reference formats): one line of free text with
// character attributes of its own and placeholder elements as tokens,
// inserted from the pop-up at the field's leading edge. The pop-up's menu
// holds its title item and then one item per element the owner offers.
// Whatever comes in, typed, pasted or dropped, loses at once the tokens the
// field does not take (a token of the other format, a placeholder that lost
// its element, an element the owner refuses) and keeps the rest; the text
// editor hands pasted text to no owner first, so the field mends its text
// after each change.

#include "window/fields/VXTarsinTextField.h"

#include "attributes/styles/index/VXIndexFormats.h"

#include <functional>
#include <vector>

class VXIndexFormatElementRendering;

class VXIndexFormatEditor : public VXTarsinTextField {
public:
    explicit VXIndexFormatEditor(const pf::Rect& frame);

    static VXHooterViewFlags defaultFlags();
    // Once placed: the frame view, with the insert pop-up shown.
    void embed() override;

    // The elements the insert menu offers, in order; set again, the old
    // ones go.
    void setPopupElements(const std::vector<pf::Ref<VXIndexFormatElement>>& elements);
    // Inserts a copy of the element at the selection, the selection left
    // after it; nothing without an editor or for an element the field does
    // not take.
    void insertFormatElement(const VXIndexFormatElement* element);

    // Told after each change the person makes, never after setFormat.
    std::function<void()> formatDidChange;

    void hooterViewTextDidChange() override;

protected:
    // Shows an editor string; the owner hears nothing of it.
    void showEditorString(const pf::AttributedString* string);
    // The field's text ending in its end of text, as the format readers
    // take it.
    pf::Ref<pf::AttributedString> textWithEnd() const;
    virtual bool isOwnElement(const pf::Object* element) const = 0;
    // Whether a token holding the object stays in the field.
    virtual bool keepsToken(const pf::Object* element) const { return isOwnElement(element); }
    virtual pf::Ref<VXIndexFormatElementRendering> renderingForElement(const VXIndexFormatElement* element) const = 0;

private:
    // Takes out the tokens the field does not keep; whether there were any.
    bool removeRefusedTokens();

    bool settingFormat_ = false;
};
