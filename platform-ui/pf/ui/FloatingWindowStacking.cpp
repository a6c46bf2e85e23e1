#include "pf/ui/FloatingWindowStacking.h"

#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace pf::ui {

namespace {

xcb_connection_t* x11Connection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Qt writes a window's transient parent to the X server only when the window
// is mapped; a palette already on screen is told by a new property, which
// window managers follow at once.
void setTransientFor(QWidget* floating, QWidget* main)
{
    floating->windowHandle()->setTransientParent(main->windowHandle());
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto parent = static_cast<xcb_window_t>(main->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(floating->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
    xcb_flush(connection);
}

} // namespace

void floatFreeFloatingWindowsAbove(QWidget* main)
{
    // A modal dialog stays in front of everything.
    if (QGuiApplication::modalWindow() || !main->windowHandle())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        Window* window = Window::windowOfWidget(widget);
        if (!window || !window->isFloating() || !widget->isVisible() || widget->parentWidget() ||
            !widget->windowHandle())
            continue;
        if (widget->windowHandle()->transientParent() != main->windowHandle())
            setTransientFor(widget, main);
        widget->raise();
    }
}

} // namespace pf::ui
