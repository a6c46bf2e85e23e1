#pragma once
// The keyboard as the X server holds it: the layouts of its keymap (one a
// group, as setxkbmap sets them, e.g. "us,il"), the one now in use, and
// whether Caps Lock is locked. Typing follows the active layout, so each
// layout is an input source of its own; a layout is named as setxkbmap names
// it ("us", "il", "ara", with its variant in brackets: "il(phonetic)").
//
// On a platform without an X server (offscreen, tests) there are no
// layouts, none is current, nothing can be selected and Caps Lock is off.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace pf::ui {

struct KeyboardLayout {
    QString identifier;     // "il", "us", "il(phonetic)"
    // The ISO 639-1 code of the first language the layout is made for
    // ("he"), as the system's layout registry lists it; empty when it lists
    // none.
    QString languageCode;
};

// The layouts of the keymap, in group order.
std::vector<KeyboardLayout> keyboardLayouts();
// The layout of the group in effect; a null string without an X server.
QString currentKeyboardLayout();
// Locks the first group whose layout has the identifier; false when no
// group has it.
bool selectKeyboardLayout(const QString& identifier);
// Whether Caps Lock is locked on the server's keyboard now.
bool capsLockIsOn();

// The layouts named by the value of the root window's keymap-names
// property, as setxkbmap writes it: rules, model, layouts, variants and
// options, each ended by a NUL, the lists separated by commas. Layouts
// without a name are left out; anything beyond the fields is ignored.
QStringList keyboardLayoutsFromRulesNames(const QByteArray& property);

// The ISO 639-1 code of a layout's first language, from the layout
// registry ("il" → "he"); empty when it lists none or the layout is unknown.
QString languageCodeOfKeyboardLayout(const QString& identifier);

} // namespace pf::ui
