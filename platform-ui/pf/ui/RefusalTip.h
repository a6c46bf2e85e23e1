#pragma once
// Why something typed was not taken, in a tip under the widget it was typed
// into. A tool tip of the desktop's own goes as soon as the focus moves, and
// Return often hands the focus back to the text: this one stays when the
// focus moves on, for ten seconds or until it is hidden (the next key typed,
// the widget hidden). A tip is drawn over every window, so it also goes as
// soon as the person turns elsewhere: the keyboard going to a window other
// than the field's own and the one it hands the keyboard back to, to a
// modal alert, sheet or panel, or away from the program; and a modal window
// blocking either of those two.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;
class QWindow;

namespace pf::ui {

class RefusalTip {
public:
    // The anchor owns the tip's window, which goes with it.
    explicit RefusalTip(QWidget* anchor);
    ~RefusalTip();
    RefusalTip(const RefusalTip&) = delete;
    RefusalTip& operator=(const RefusalTip&) = delete;

    // Shows the reason under the anchor; an empty reason hides the tip.
    void show(const QString& reason);
    void hide();
    bool isShown() const;

private:
    QLabel* makeLabel();
    void watchWhereTheKeyboardGoes();
    void stopWatching();
    void keyboardWentTo(QWindow* window);
    bool isHome(const QWindow* window) const;

    QWidget* anchor_;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
    // The field's window, and the window that lent it the keyboard (the
    // page a palette's Return gives it back to): the tip may stay while
    // either has it.
    QPointer<QWindow> ownWindow_;
    QPointer<QWindow> lenderWindow_;
    QMetaObject::Connection focusConnection_;
    QObject* blockWatcher_ = nullptr;
};

} // namespace pf::ui
