#pragma once
// The one application of the interface tests (Qt's offscreen platform, set
// by the test environment), made on first use.

#include "pf/ui/Application.h"

#include <QApplication>

namespace uitest {

inline pf::ui::Application& application()
{
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    return pf::ui::Application::create(argc, argv);
}

// Lets posted events, paints and timers run for a while.
inline void settle(double seconds = 0.05) { application().runFor(seconds); }

} // namespace uitest
