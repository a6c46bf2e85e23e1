#pragma once
// The controls of a window that Tab and Shift+Tab go through, in the order
// a person reads them (lines from the top, each in the interface's
// direction, worked out from the controls' places, not the order they were
// made), and the press that the keys make on a control a view draws. One order for every window: a floating window (FloatingKeyboard)
// goes through its fields and drawn controls while it holds the keyboard,
// any other window (its widget's Tab) through its fields, its views that
// take the keyboard, the desktop's own controls and the drawn buttons,
// check boxes and pop-ups. A drawn control reached so shows the focus ring
// and reads as focused on the accessibility bus (ViewWidget).
// Inside the interface layer only.

#include <QWidget>

#include <functional>
#include <vector>

namespace pf::ui {

class KeyboardStops {
public:
    using IsStop = std::function<bool(const QWidget*)>;

    // A control that a view draws and the keys press: an enabled button,
    // check box, radio button or pop-up (View::accessibleControl) of a view
    // that does not take the keyboard itself.
    static bool pressesByKeys(const QWidget* widget);
    // A pop-up a view draws: Down opens it too.
    static bool opensByKeys(const QWidget* widget);
    // A stop of a window that is not floating: what the desktop's Tab
    // reaches (fields, views that take the keyboard, the desktop's
    // controls) and the controls the keys press.
    static bool isWindowStop(const QWidget* widget);

    // The shown stops of the window, or of a part of one (not those of
    // windows standing over it), in reading order.
    static std::vector<QWidget*> inReadingOrder(QWidget& window, const IsStop& isStop);

    // The stop after (or before) the one holding the focus, round the ends
    // when roundTheEnds; null when there is none. From no stop, the first
    // (or the last).
    static QWidget* next(QWidget& window, const IsStop& isStop, bool forward, bool roundTheEnds);
    // Gives the stop the focus as Tab would; a field's text is selected,
    // so that what is typed replaces it.
    static void focus(QWidget* stop, bool forward);

    // A click at the control's middle, as the mouse would make it: its
    // release waits in the queue, where the control's own mouse loop finds
    // it. A control that a screen reader can press is pressed so instead.
    static void pressByKeys(QWidget* control);
};

} // namespace pf::ui
