#pragma once
// Floating windows without a parent window (palettes) stand above the
// program's main window, whichever it is: window managers keep a utility
// window above only the window it is transient for, so each time a window
// becomes main the visible free floating windows become transient for it
// and are raised over it.

class QWidget;

namespace pf::ui {

void floatFreeFloatingWindowsAbove(QWidget* main);

} // namespace pf::ui
