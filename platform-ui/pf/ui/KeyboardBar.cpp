#include "pf/ui/KeyboardBar.h"

#include "pf/ui/KeyboardStops.h"
#include "pf/ui/View.h"

#include <QApplication>

#include <algorithm>

namespace pf::ui {

namespace {

View* barHolding(View& control)
{
    for (View* v = &control; v; v = v->superview())
        if (v->isKeyboardBar())
            return v;
    return nullptr;
}

// The control after (or before) `from` round the bar's ends; from a widget
// that is none of them, the first (or the last).
QWidget* stepFrom(View& bar, const QWidget* from, bool forward)
{
    const std::vector<QWidget*> all = KeyboardBar::controls(bar);
    if (all.empty())
        return nullptr;
    const auto at = std::find(all.begin(), all.end(), from);
    const long count = long(all.size());
    long index = at == all.end() ? (forward ? 0 : count - 1) : (at - all.begin()) + (forward ? 1 : -1);
    index = (index + count) % count;
    return all[size_t(index)];
}

} // namespace

std::vector<QWidget*> KeyboardBar::controls(View& bar)
{
    QWidget* widget = bar.nativeWidget();
    if (!widget || bar.isHidden())
        return {};
    // The control holding the keyboard stays among them while it takes the
    // keys itself (a bar's box given the keyboard for typed entries).
    const QWidget* focus = QApplication::focusWidget();
    return KeyboardStops::inReadingOrder(
        *widget, [focus](const QWidget* w) { return w == focus || KeyboardStops::pressesByKeys(w); });
}

bool KeyboardBar::enter(View& bar, bool forward)
{
    QWidget* to = stepFrom(bar, nullptr, forward);
    if (!to)
        return false;
    KeyboardStops::focus(to, forward);
    return true;
}

bool KeyboardBar::step(View& bar, const QWidget* from, bool forward)
{
    QWidget* to = stepFrom(bar, from, forward);
    if (!to)
        return false;
    KeyboardStops::focus(to, forward);
    return true;
}

bool KeyboardBar::holdsKeyboard(const View& bar)
{
    const QWidget* widget = bar.nativeWidget();
    const QWidget* focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

bool KeyboardBar::handleKey(View& control, const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    View* bar = barHolding(control);
    QWidget* widget = control.nativeWidget();
    if (!bar || !widget)
        return false;
    const bool rightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    bool forward = true;
    switch (key.key()) {
    case Qt::Key_Tab: forward = !(key.modifiers() & Qt::ShiftModifier); break;
    case Qt::Key_Backtab: forward = false; break;
    case Qt::Key_Right: forward = !rightToLeft; break;
    case Qt::Key_Left: forward = rightToLeft; break;
    case Qt::Key_Escape:
        bar->keyboardBarLeave()();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A bar has no default button: Return presses the control, as
        // Space does.
        if (!KeyboardStops::pressesByKeys(widget))
            return false;
        if (!key.isAutoRepeat())
            KeyboardStops::pressByKeys(widget);
        return true;
    default: return false;
    }
    step(*bar, widget, forward);
    return true;
}

} // namespace pf::ui
