#include "pf/ui/FloatingKeyboard.h"

#include "pf/ui/KeyboardStops.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace pf::ui {

FloatingKeyboard::FloatingKeyboard(QWidget& window, bool keepsWhileShown,
                                   std::function<bool(const QKeyEvent&)> offerKey)
    : window_(window), lender_(QApplication::activeWindow()), keepsWhileShown_(keepsWhileShown),
      offerKey_(std::move(offerKey))
{
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    qApp->installEventFilter(this);
}

FloatingKeyboard::~FloatingKeyboard() { qApp->removeEventFilter(this); }

bool FloatingKeyboard::takesTyping(const QWidget* widget)
{
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    return edit && edit->isEnabled() && !edit->isReadOnly();
}

bool FloatingKeyboard::pressesByKeys(const QWidget* widget) { return KeyboardStops::pressesByKeys(widget); }

bool FloatingKeyboard::isStop(const QWidget* widget) { return takesTyping(widget) || pressesByKeys(widget); }

bool FloatingKeyboard::isOurs(const QWidget* widget) const { return widget && widget->window() == &window_; }

bool FloatingKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Once the window system has the window: only then can it be given
        // the keyboard.
        if (keepsWhileShown_ && widget == &window_)
            QTimer::singleShot(0, this, [this] {
                if (!lent_ && window_.isVisible())
                    takeKeyboardAsShown();
            });
        return false;
    case QEvent::Hide:
        if (keepsWhileShown_ && widget == &window_ && lent_)
            giveBack();
        else if (keepsWhileShown_ && widget != &window_ && widget->isWindow() && window_.isVisible() &&
                 standsAbove(widget)) {
            reclaimFromChild_ = true;
            QTimer::singleShot(0, this, [this] { reclaimFromClosedChild(); });
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        reclaimFromChild_ = false;
        // A control pressed by keys keeps the keyboard where it is.
        if (pressingByKeys_)
            return false;
        if (keepsWhileShown_ && !isOurs(widget))
            return pressClosesWindow(widget);
        if (!isOurs(widget))
            return false;
        if (keepsWhileShown_) {
            // A press on one of its buttons ends the field's editing first
            // (the field sends its value) and leaves the keyboard here.
            if (lent_ && !takesTyping(widget))
                if (QWidget* focused = window_.focusWidget(); focused && takesTyping(focused))
                    window_.setFocus(Qt::MouseFocusReason);
            if (!lent_)
                lendTo(takesTyping(widget) ? widget : &window_);
            return false;
        }
        // A press on any other control ends the editing first, so that
        // what it opens or does leaves the keyboard with the page.
        if (!lent_ && takesTyping(widget))
            lendTo(widget);
        else if (lent_ && !takesTyping(widget))
            giveBack();
        return false;
    case QEvent::ActivationChange:
        activationChanged(widget);
        return false;
    case QEvent::KeyPress:
        // The key that closed the popover goes on through its hidden
        // window's widgets: only a key pressed since counts.
        if (widget->window()->isVisible())
            reclaimFromChild_ = false;
        break;
    default:
        return false;
    }
    if (!lent_ || !isOurs(widget))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        if (keepsWhileShown_) {
            if (!offerKey_ || !offerKey_(*key))
                closeWindow();
            return true;
        }
        giveBack();
        return true;
    case Qt::Key_Space:
        if (pressesByKeys(widget) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            pressByKeys(widget);
            return true;
        }
        return false;
    case Qt::Key_Down:
        // A pop-up opens by Down as by Space.
        if (KeyboardStops::opensByKeys(widget) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            pressByKeys(widget);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (pressesByKeys(widget)) {
            pressByKeys(widget);
            return true;
        }
        // The field takes the value first; the keyboard goes back after.
        if (takesTyping(widget) && !keepsWhileShown_)
            QTimer::singleShot(0, this, [this] {
                if (lent_)
                    giveBack();
            });
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool round = keepsWhileShown_ || goesRound_;
        if (!moveToNextField(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier), round) && !round)
            giveBack();
        return true;
    }
    case Qt::Key_F6:
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        return paneKey_ && paneKey_(!(key->modifiers() & Qt::ShiftModifier));
    default:
        return false;
    }
}

void FloatingKeyboard::activationChanged(QWidget* widget)
{
    if (!widget->isWindow() || !widget->isActiveWindow())
        return;
    if (widget != &window_ && keepsWhileShown_ && standsAbove(widget))
        return;
    if (widget != &window_ && reclaimFromChild_ && window_.isVisible()) {
        // The window manager's choice as the popover went, not the
        // person's: this window stays, and gives the keyboard back there.
        lender_ = widget;
        return;
    }
    if (widget != &window_) {
        // Another window took the keyboard (a click in the document).
        lender_ = widget;
        if (lent_)
            endLoan();
        if (keepsWhileShown_ && window_.isVisible())
            closeWindow();
        return;
    }
    // Made active while no field asked for it: a window system that does
    // not heed the window's hint (Qt's offscreen one activates every window
    // it shows). The keyboard goes back once the activation is over.
    if (!lent_)
        QTimer::singleShot(0, this, [this] {
            if (!lent_ && window_.isActiveWindow() && lender_ && lender_->isVisible())
                lender_->activateWindow();
        });
}

void FloatingKeyboard::reclaimFromClosedChild()
{
    if (!reclaimFromChild_ || !window_.isVisible() || window_.isActiveWindow())
        return;
    QWidget* field = window_.focusWidget();
    if (!isOurs(field))
        field = firstField();
    lendTo(field ? field : &window_);
}

void FloatingKeyboard::lendTo(QWidget* field)
{
    if (QWidget* active = QApplication::activeWindow(); active && active != &window_)
        lender_ = active;
    lent_ = true;
    // Only the window system's flag changes: setting the widget's flags
    // would hide the shown window.
    setTakesFocus(true);
    window_.activateWindow();
    field->setFocus(Qt::MouseFocusReason);
}

QWidget* FloatingKeyboard::firstField() const
{
    for (QWidget* w = window_.nextInFocusChain(); w && w != &window_; w = w->nextInFocusChain())
        if (isOurs(w) && takesTyping(w) && w->isVisible())
            return w;
    return nullptr;
}

void FloatingKeyboard::takeKeyboardAsShown()
{
    QWidget* field = firstField();
    if (!field) {
        // A window of buttons alone: its first control.
        const std::vector<QWidget*> stops = stopsInReadingOrder();
        lendTo(stops.empty() ? &window_ : stops.front());
        return;
    }
    lendTo(field);
    // What is typed first replaces the value, as in a field reached by Tab.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

// The window's own close, which may keep it (its shouldClose hides it).
void FloatingKeyboard::closeWindow()
{
    if (window_.isVisible())
        window_.close();
}

bool FloatingKeyboard::pressClosesWindow(QWidget* pressed)
{
    // A menu or a list the window opened belongs to it for the while.
    if (!window_.isVisible() || pressed->window()->windowType() == Qt::Popup)
        return false;
    if (standsAbove(pressed->window()))
        return false;
    closeWindow();
    // A press in another floating window (the palette that opened it, on
    // the button that did) only closes it; one in a window that takes the
    // keyboard goes on, as the window manager has already given it that
    // window on the press.
    return pressed->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// A window this one opened over itself (a popover of one of its buttons).
bool FloatingKeyboard::standsAbove(const QWidget* window) const
{
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w->window() == &window_)
            return true;
    return false;
}

void FloatingKeyboard::giveBack()
{
    givingBack_ = true;
    QWidget* field = window_.focusWidget();
    endLoan();
    // Losing the focus ends the field's editing, which sends its value.
    if (field)
        field->clearFocus();
    if (lender_ && lender_->isVisible())
        lender_->activateWindow();
    givingBack_ = false;
}

void FloatingKeyboard::takeKeyboard()
{
    takeKeyboardAsShown();
    goesRound_ = true;
}

void FloatingKeyboard::endLoan()
{
    lent_ = false;
    goesRound_ = false;
    setTakesFocus(false);
}

void FloatingKeyboard::focusChanged(QWidget* now)
{
    // A menu holds the keyboard for a moment and gives it back.
    if (!lent_ || givingBack_ || !now || now->window()->windowType() == Qt::Popup)
        return;
    // A popover this window opened over itself has the keyboard for a
    // while: the loan stays, so the keyboard can come back here when it
    // closes rather than to the document (which would close this window).
    if (!isOurs(now) && keepsWhileShown_ && standsAbove(now->window()))
        return;
    if (!isOurs(now))
        endLoan();
    else if (!isStop(now) && !keepsWhileShown_)
        giveBack();
}

std::vector<QWidget*> FloatingKeyboard::stopsInReadingOrder() const
{
    return KeyboardStops::inReadingOrder(window_, [](const QWidget* w) { return isStop(w); });
}

bool FloatingKeyboard::moveToNextField(bool forward, bool roundTheEnds)
{
    if (!window_.focusWidget())
        return false;
    // Past either end there is no stop further on; a window that keeps the
    // keyboard goes on round from its other end.
    QWidget* to = KeyboardStops::next(window_, [](const QWidget* w) { return isStop(w); }, forward, roundTheEnds);
    if (!to)
        return false;
    KeyboardStops::focus(to, forward);
    return true;
}

void FloatingKeyboard::pressByKeys(QWidget* control)
{
    QPointer<QWidget> pressed(control);
    pressingByKeys_ = true;
    KeyboardStops::pressByKeys(control);
    pressingByKeys_ = false;
    // Whatever the press showed, the control keeps the focus in this window.
    if (pressed && lent_ && window_.isVisible() && pressed->isVisible() && !window_.focusWidget())
        pressed->setFocus(Qt::OtherFocusReason);
}

void FloatingKeyboard::setTakesFocus(bool takes)
{
    if (QWindow* handle = window_.windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
}

} // namespace pf::ui
