#pragma once
// Gives the keyboard back to the view that had it when a menu, a pop-up or
// a dialog closes. Qt leaves the focus where the closing put it: a menu bar
// dismissed with Escape keeps the keyboard for its own navigation, and a
// window whose popup took the focus may end with none, so the next key
// would never reach the page. The keeper remembers, for each window, the
// last of our views that took the focus, and once a popup or dialog has
// closed it hands the focus back to that view when nothing else of the
// window holds it (none, or the menu bar). Inside the interface layer only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace pf::ui {

class FocusKeeper : public QObject {
public:
    FocusKeeper();

    // The view that had the window's keyboard last, if it is still there.
    QWidget* lastFocusedViewOfWindow(const QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* now);
    void giveFocusBack();

    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> lastFocused_;
    // The window of the dialog that closed last, if it had one.
    QPointer<QWidget> closedOver_;
    bool restoreScheduled_ = false;
};

} // namespace pf::ui
