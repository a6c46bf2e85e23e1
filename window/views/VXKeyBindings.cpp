/*
 * Turns a key press into the name of an editing command by looking it up in two fixed tables, one
 * for named keys and one for letters held with Control. The key table is searched first, and a
 * match there ends the lookup even when its entry is empty. A press that neither table answers
 * gives an empty string, which leaves the key to type its text. Nothing is kept between calls.
 */
#include "window/views/VXKeyBindings.h"

namespace {

// The command of a key by the modifiers held: alone, with Shift, with
// Control, with Control and Shift.
struct KeyBindingRow {
    pf::ui::Key key;
    const char* plain;
    const char* shift;
    const char* control;
    const char* controlShift;
};

// An entry of "" leaves that combination unbound, as for Tab with Control. A key needs one row
// only, since the search stops at the first match.
const KeyBindingRow keyBindingRows[] = {
    {pf::ui::Key::Left, "moveLeft:", "moveLeftAndModifySelection:", "moveWordLeft:", "moveWordLeftAndModifySelection:"},
    {pf::ui::Key::Right, "moveRight:", "moveRightAndModifySelection:", "moveWordRight:",
     "moveWordRightAndModifySelection:"},
    {pf::ui::Key::Up, "moveUp:", "moveUpAndModifySelection:", "moveToBeginningOfParagraph:",
     "moveParagraphBackwardAndModifySelection:"},
    {pf::ui::Key::Down, "moveDown:", "moveDownAndModifySelection:", "moveToEndOfParagraph:",
     "moveParagraphForwardAndModifySelection:"},
    {pf::ui::Key::Home, "moveToBeginningOfLine:", "moveToBeginningOfLineAndModifySelection:",
     "moveToBeginningOfDocument:", "moveToBeginningOfDocumentAndModifySelection:"},
    {pf::ui::Key::End, "moveToEndOfLine:", "moveToEndOfLineAndModifySelection:", "moveToEndOfDocument:",
     "moveToEndOfDocumentAndModifySelection:"},
    {pf::ui::Key::PageUp, "scrollPageUp:", "scrollPageUp:", "scrollPageUp:", "scrollPageUp:"},
    {pf::ui::Key::PageDown, "scrollPageDown:", "scrollPageDown:", "scrollPageDown:", "scrollPageDown:"},
    {pf::ui::Key::Backspace, "deleteBackward:", "deleteBackward:", "deleteWordBackward:", "deleteWordBackward:"},
    {pf::ui::Key::Delete, "deleteForward:", "deleteForward:", "deleteWordForward:", "deleteWordForward:"},
    {pf::ui::Key::Return, "insertNewline:", "insertNewline:", "insertNewline:", "insertNewline:"},
    {pf::ui::Key::Enter, "insertNewline:", "insertNewline:", "insertNewline:", "insertNewline:"},
    {pf::ui::Key::Tab, "insertTab:", "insertBacktab:", "", ""},
    {pf::ui::Key::Escape, "cancelOperation:", "cancelOperation:", "cancelOperation:", "cancelOperation:"},
};

// Control with a letter: the editing commands every desktop shares.
struct KeyBindingLetter {
    char16_t letter;
    const char* plain;
    const char* shift;
};

// Letters must be lower case here, because the typed character is lowered before it is compared.
const KeyBindingLetter keyBindingLetters[] = {
    {'a', "selectAll:", "selectAll:"}, {'c', "copy:", "copy:"}, {'v', "paste:", "paste:"},
    {'x', "cut:", "cut:"},             {'y', "redo:", "redo:"}, {'z', "undo:", "redo:"},
};

} // namespace

QString VXKeyBindingSelectorForKeyEvent(const pf::ui::KeyEvent& event)
{
    const bool shift = event.modifiers & pf::ui::ModifierShift;
    const bool control = event.modifiers & pf::ui::ModifierControl;
    // Alt belongs to the keyboard layout's third level and the menus.
    const bool option = event.modifiers & pf::ui::ModifierOption;
    for (const KeyBindingRow& row : keyBindingRows) {
        if (row.key != event.key)
            continue;
        // Option with any other listed key has no command, whatever else is held:
        // Option+Control+Left ends here and never reaches "moveWordLeft:".
        if (option && event.key != pf::ui::Key::PageUp && event.key != pf::ui::Key::PageDown)
            return QString();
        if (option)
            return QString::fromLatin1(event.key == pf::ui::Key::PageUp ? "pageUp:" : "pageDown:");
        const char* name = control ? (shift ? row.controlShift : row.control) : (shift ? row.shift : row.plain);
        // An unbound entry gives an empty but not null QString, so callers must test isEmpty().
        return QString::fromLatin1(name);
    }
    if (control && !option && event.charactersIgnoringModifiers.size() == 1) {
        // Shift or Caps Lock may deliver a capital: Control+Shift+Z arrives as 'Z', is lowered to
        // 'z', and the shift column then gives "redo:".
        const char16_t c = event.charactersIgnoringModifiers.at(0).toLower().unicode();
        for (const KeyBindingLetter& letter : keyBindingLetters)
            if (letter.letter == c)
                return QString::fromLatin1(shift ? letter.shift : letter.plain);
    }
    return QString();
}
