#pragma once
// Text fields of the panels: one that sends its action only after the user
// changed its text, and ones that insert a special character (or a
// variable) chosen from a menu in place of the selection.

#include "pf/ui/Menu.h"
#include "pf/ui/TextField.h"

#include <functional>

class VXTextField : public pf::ui::TextField {
public:
    explicit VXTextField(const pf::Rect& frame, const QString& text = QString());
    // Sent on Return only when the text changed since the last time.
    std::function<void(VXTextField&)> changedAction;
    bool textChanged() const { return textChanged_; }
    // Sends the action when the text changed; answers whether it did.
    bool sendAction();

private:
    bool textChanged_ = false;
};

class VXTextFieldWithInsert : public pf::ui::TextField {
public:
    using TextField::TextField;
    // The menu item's represented object (a string) in place of the selection.
    void tarsinInsertSpacialCharacter(const pf::ui::MenuItem& sender);
};

class VXTextFieldWithCustomInsert : public VXTextFieldWithInsert {
public:
    using VXTextFieldWithInsert::VXTextFieldWithInsert;
    void tarsinInsertCustomCharacter(const pf::ui::MenuItem& sender) { tarsinInsertSpacialCharacter(sender); }
    void tarsinInsertVariable(const pf::ui::MenuItem& sender) { tarsinInsertSpacialCharacter(sender); }
};
