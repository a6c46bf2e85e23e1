#pragma once
// The keys of a bar of drawn controls (View::makeKeyboardBar) in a window
// whose Tab stays with its text, such as a document window's toolbar: a key
// of the window's (F6) gives the bar's first control the keyboard; then Tab,
// Shift+Tab, Left and Right (mirrored right to left) go round the bar's
// controls in reading order, Space and Return press the control reached
// (Down, Space and Return open a pop-up), and Escape leaves the bar by its
// own way back. A control reached so shows the shared focus ring and reads
// as focused on the accessibility bus (ViewWidget). Inside the interface
// layer only.

#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace pf::ui {

class View;

class KeyboardBar {
public:
    // The bar's shown controls the keys press, and the one holding the
    // keyboard, in reading order.
    static std::vector<QWidget*> controls(View& bar);
    // Gives the bar's first control (its last, going backward) the
    // keyboard; false when it has none.
    static bool enter(View& bar, bool forward);
    // Gives the control after `from` (before it, going backward) the
    // keyboard, round the bar's ends; false when the bar has none.
    static bool step(View& bar, const QWidget* from, bool forward);
    // Whether a control of the bar holds the keyboard.
    static bool holdsKeyboard(const View& bar);
    // A key on a control given the keyboard by keys: true when the bar
    // that holds the control took it.
    static bool handleKey(View& control, const QKeyEvent& key);
};

} // namespace pf::ui
