#include "pf/ui/FloatingKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

namespace pf::ui {

FloatingKeyboard::FloatingKeyboard(QWidget& window) : window_(window), lender_(QApplication::activeWindow())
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

bool FloatingKeyboard::isOurs(const QWidget* widget) const { return widget && widget->window() == &window_; }

bool FloatingKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isOurs(widget))
            return false;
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
        break;
    default:
        return false;
    }
    if (!lent_ || !isOurs(widget))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        giveBack();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The field takes the value first; the keyboard goes back after.
        if (takesTyping(widget))
            QTimer::singleShot(0, this, [this] {
                if (lent_)
                    giveBack();
            });
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (!moveToNextField(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)))
            giveBack();
        return true;
    default:
        return false;
    }
}

void FloatingKeyboard::activationChanged(QWidget* widget)
{
    if (!widget->isWindow() || !widget->isActiveWindow())
        return;
    if (widget != &window_) {
        // Another window took the keyboard (a click in the document).
        lender_ = widget;
        if (lent_)
            endLoan();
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

void FloatingKeyboard::endLoan()
{
    lent_ = false;
    setTakesFocus(false);
}

void FloatingKeyboard::focusChanged(QWidget* now)
{
    // A menu holds the keyboard for a moment and gives it back.
    if (!lent_ || givingBack_ || !now || now->window()->windowType() == Qt::Popup)
        return;
    if (!isOurs(now))
        endLoan();
    else if (!takesTyping(now))
        giveBack();
}

bool FloatingKeyboard::moveToNextField(bool forward)
{
    QWidget* from = window_.focusWidget();
    if (!from)
        return false;
    // The chain runs round through the window itself: reaching it means
    // there is no field further on.
    auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(from); w && w != from && w != &window_; w = step(w)) {
        if (isOurs(w) && takesTyping(w) && w->isVisible()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void FloatingKeyboard::setTakesFocus(bool takes)
{
    if (QWindow* handle = window_.windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
}

} // namespace pf::ui
