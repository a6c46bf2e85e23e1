#include "pf/ui/FocusKeeper.h"

#include "pf/ui/ViewWidget.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

namespace pf::ui {

FocusKeeper::FocusKeeper()
{
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    qApp->installEventFilter(this);
}

void FocusKeeper::focusChanged(QWidget* now)
{
    // Only our own views count: a menu bar or a popup holds the keyboard for
    // a moment, and gives it back here.
    if (!now || !dynamic_cast<ViewWidget*>(now) || now->focusPolicy() == Qt::NoFocus)
        return;
    QWidget* window = now->window();
    std::erase_if(lastFocused_, [](const auto& entry) { return !entry.first || !entry.second; });
    auto it = std::find_if(lastFocused_.begin(), lastFocused_.end(),
                           [window](const auto& entry) { return entry.first == window; });
    if (it == lastFocused_.end())
        lastFocused_.emplace_back(window, now);
    else
        it->second = now;
}

QWidget* FocusKeeper::lastFocusedViewOfWindow(const QWidget* window) const
{
    for (const auto& [shown, view] : lastFocused_)
        if (shown == window && view)
            return view;
    return nullptr;
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    if (!widget->isWindow() || (type != Qt::Popup && type != Qt::Dialog && type != Qt::Sheet))
        return false;
    // The window a dialog belonged to takes the keyboard back even where no
    // window manager makes it the active one again.
    if (QWidget* parent = widget->parentWidget())
        closedOver_ = parent->window();
    // Later: the closing is not over yet (a menu bar takes the keyboard
    // after its menu hid), and the window that comes forward is known then.
    if (!restoreScheduled_) {
        restoreScheduled_ = true;
        QTimer::singleShot(0, this, [this] { giveFocusBack(); });
    }
    return false;
}

void FocusKeeper::giveFocusBack()
{
    restoreScheduled_ = false;
    // Another popup still open keeps the keyboard.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QWidget* window = QApplication::activeWindow();
    if (!window && closedOver_ && closedOver_->isVisible()) {
        window = closedOver_;
        window->activateWindow();
    }
    closedOver_ = nullptr;
    QWidget* view = window ? lastFocusedViewOfWindow(window) : nullptr;
    if (!view || !view->isVisible() || !view->isEnabled())
        return;
    QWidget* holder = window->focusWidget();
    if (holder && holder != view && !qobject_cast<QMenuBar*>(holder))
        return;
    if (QApplication::focusWidget() != view)
        view->setFocus(Qt::PopupFocusReason);
}

} // namespace pf::ui
