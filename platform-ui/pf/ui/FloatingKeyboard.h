#pragma once
// The keyboard of a floating window (a palette, a popover). Such a window
// takes no focus, so that pressing its buttons leaves typing in the
// document; but a text field in it needs the keys. The window lends itself
// the keyboard when one of its editable fields is pressed, and gives it
// back to the window that had it when the field's editing ends: Return,
// Escape, Tab past its last field, a press on another of its controls or
// the focus going to one. A click in another window ends the loan by
// itself; a menu opened for a moment does not. Tab and Backtab go from
// control to control in the order a person reads them (lines from the top,
// each in the interface's direction): the fields, and the buttons, check
// boxes and pop-ups, which Space or Return then press.
//
// A window that keeps the keyboard (a panel standing for a popover) is lent
// it as it shows, its first field selected, and keeps it until it hides:
// Tab and Backtab go round its fields, Return leaves the keyboard in it,
// Escape is offered to the window's own keys and else closes it, and a
// press in another of the program's windows (swallowed in a palette), or
// another window taking the keyboard, closes it. The keyboard goes back as
// it hides.
// Inside the interface layer only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;

namespace pf::ui {

class FloatingKeyboard : public QObject {
public:
    // The window's widget must outlive the keeper. offerKey is given the
    // keys a window that keeps the keyboard answers itself (Escape); true
    // when it took the key.
    FloatingKeyboard(QWidget& window, bool keepsWhileShown = false,
                     std::function<bool(const QKeyEvent&)> offerKey = nullptr);
    ~FloatingKeyboard() override;

    // Whether the window holds the keyboard for one of its fields.
    bool isLent() const { return lent_; }

    // A control that takes typed text: an editable, enabled line edit.
    static bool takesTyping(const QWidget* widget);
    // A control that a view draws and the keys press: an enabled button,
    // check box, radio button or pop-up (View::accessibleControl).
    static bool pressesByKeys(const QWidget* widget);

    // Lent the keyboard by keys (F6, a palette shown from its menu): the
    // first field takes it, its text selected; Tab and Backtab go round
    // the fields until Escape or another window ends the loan.
    void takeKeyboard();
    // Given F6 (true) and Shift+F6 while lent; true when it took the key.
    void setPaneKey(std::function<bool(bool forward)> paneKey) { paneKey_ = std::move(paneKey); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOurs(const QWidget* widget) const;
    void activationChanged(QWidget* widget);
    void lendTo(QWidget* field);
    void takeKeyboardAsShown();
    void closeWindow();
    bool pressClosesWindow(QWidget* pressed);
    bool standsAbove(const QWidget* window) const;
    QWidget* firstField() const;
    void giveBack();
    void endLoan();
    void focusChanged(QWidget* now);
    static bool isStop(const QWidget* widget);
    std::vector<QWidget*> stopsInReadingOrder() const;
    bool moveToNextField(bool forward, bool roundTheEnds);
    void pressByKeys(QWidget* control);
    void setTakesFocus(bool takes);
    void reclaimFromClosedChild();

    QWidget& window_;
    // The other window that had the keyboard last: it gets it back.
    QPointer<QWidget> lender_;
    bool lent_ = false;
    bool givingBack_ = false;
    bool pressingByKeys_ = false;
    // Lent by keys: Tab goes round rather than back to the page.
    bool goesRound_ = false;
    // A window standing above this one (its popover) closed while this
    // one keeps the keyboard: it asks for the keyboard back, and until the
    // person's next press or key another window the window manager
    // activates (the document, as its choice when the popover went) does
    // not close it.
    bool reclaimFromChild_ = false;
    const bool keepsWhileShown_;
    std::function<bool(const QKeyEvent&)> offerKey_;
    std::function<bool(bool forward)> paneKey_;
};

} // namespace pf::ui
