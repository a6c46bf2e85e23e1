#include "pf/ui/KeyboardStops.h"

#include "pf/ui/AccessibleControl.h"
#include "pf/ui/View.h"
#include "pf/ui/ViewWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRect>

#include <algorithm>

namespace pf::ui {

namespace {

AccessibleControl drawnControlOf(const QWidget* widget)
{
    auto* viewWidget = dynamic_cast<const ViewWidget*>(widget);
    if (!viewWidget || !widget->isEnabled())
        return {};
    auto& view = const_cast<ViewWidget*>(viewWidget)->view();
    // A view that takes the keyboard itself answers its own keys.
    if (view.acceptsFirstResponder())
        return {};
    return view.accessibleControl();
}

} // namespace

bool KeyboardStops::pressesByKeys(const QWidget* widget)
{
    const AccessibleControl control = drawnControlOf(widget);
    if (!control.enabled)
        return false;
    switch (control.role) {
    case AccessibleRole::Button:
    case AccessibleRole::CheckBox:
    case AccessibleRole::RadioButton:
    case AccessibleRole::PopUpButton:
        return true;
    default:
        return false;
    }
}

bool KeyboardStops::opensByKeys(const QWidget* widget)
{
    const AccessibleControl control = drawnControlOf(widget);
    return control.enabled && control.role == AccessibleRole::PopUpButton;
}

bool KeyboardStops::isWindowStop(const QWidget* widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    // As the desktop's own Tab chooses: a widget whose focus goes to
    // another (its proxy) is reached through that one.
    if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy())
        return true;
    return pressesByKeys(widget);
}

std::vector<QWidget*> KeyboardStops::inReadingOrder(QWidget& window, const IsStop& isStop)
{
    struct Stop {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Stop> stops;
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->isVisible() && w->window() == window.window() && isStop(w))
            stops.push_back({w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size())});
    // Lines from the top; a control whose middle lies within the height of
    // a line's first control stands on that line.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.rect.top() < b.rect.top(); });
    const bool rightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    std::vector<QWidget*> ordered;
    ordered.reserve(stops.size());
    for (size_t first = 0; first < stops.size();) {
        const QRect& head = stops[first].rect;
        size_t end = first + 1;
        while (end < stops.size() && stops[end].rect.center().y() <= head.bottom())
            ++end;
        std::stable_sort(stops.begin() + long(first), stops.begin() + long(end), [rightToLeft](const Stop& a, const Stop& b) {
            return rightToLeft ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
        });
        for (size_t i = first; i < end; ++i)
            ordered.push_back(stops[i].widget);
        first = end;
    }
    return ordered;
}

QWidget* KeyboardStops::next(QWidget& window, const IsStop& isStop, bool forward, bool roundTheEnds)
{
    const std::vector<QWidget*> stops = inReadingOrder(window, isStop);
    if (stops.empty())
        return nullptr;
    // The focus may be on a part of a stop (the field inside a combo box).
    auto at = stops.end();
    for (QWidget* w = window.focusWidget(); w && w != &window && at == stops.end(); w = w->parentWidget())
        at = std::find(stops.begin(), stops.end(), w);
    long index;
    if (at == stops.end())
        index = forward ? 0 : long(stops.size()) - 1;
    else
        index = (at - stops.begin()) + (forward ? 1 : -1);
    if (index < 0 || index >= long(stops.size())) {
        if (!roundTheEnds)
            return nullptr;
        index = forward ? 0 : long(stops.size()) - 1;
    }
    return stops[size_t(index)];
}

void KeyboardStops::focus(QWidget* stop, bool forward)
{
    stop->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(stop))
        edit->selectAll();
}

void KeyboardStops::pressByKeys(QWidget* control)
{
    // A control with a press of its own (a segmented control, whose middle
    // is just one of its segments) is pressed as a screen reader presses it.
    if (auto* viewWidget = dynamic_cast<ViewWidget*>(control)) {
        View& view = viewWidget->view();
        if (view.accessibleControl().pressable) {
            view.accessiblePress();
            return;
        }
    }
    const QPointF middle(control->width() / 2.0, control->height() / 2.0);
    const QPointF global = control->mapToGlobal(middle);
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                                                         Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
}

} // namespace pf::ui
