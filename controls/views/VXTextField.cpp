/*
 * Holds an action back until an edit has set a flag, and puts a menu item's string in place of the
 * selection.
 */
#include "controls/views/VXTextField.h"

#include "pf/String.h"

VXTextField::VXTextField(const pf::Rect& frame, const QString& text) : TextField(frame, text)
{
    textDidChange = [this] { textChanged_ = true; };
    action = [this] { sendAction(); };
}

bool VXTextField::sendAction()
{
    if (!textChanged_)
        return false;
    // Cleared before the handler runs, so a handler that calls sendAction again does not send
    // twice for one edit.
    textChanged_ = false;
    if (changedAction)
        changedAction(*this);
    return true;
}

void VXTextFieldWithInsert::tarsinInsertSpacialCharacter(const pf::ui::MenuItem& sender)
{
    if (const auto* text = dynamic_cast<const pf::String*>(sender.representedObject.get()))
        replaceSelection(text->value());
}
