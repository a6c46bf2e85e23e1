#pragma once
// The one application of the interface tests (Qt's offscreen platform, set
// by the test environment), made on first use.

#include "pf/ui/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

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

// The times the mouse events a test makes carry, as the window system's
// do: clicks are counted by them, so presses a test makes in quick
// succession are a double click whatever the machine's load, and
// clickApart() makes the next press a single click without waiting.
inline quint64& mouseEventClock()
{
    static quint64 clock = 1;
    return clock;
}
inline void stampMouseEvent(QMouseEvent& event) { event.setTimestamp(mouseEventClock() += 10); }
inline void clickApart() { mouseEventClock() += quint64(QApplication::doubleClickInterval()) + 100; }

} // namespace uitest

// Makes the application before the first test of a program that includes
// this from one of its files (views made in a test's arguments need it).
#define UITEST_APPLICATION_ENVIRONMENT()                                                                     \
    namespace {                                                                                              \
    struct UiApplicationEnvironment : ::testing::Environment {                                               \
        void SetUp() override { uitest::application(); }                                                     \
    };                                                                                                       \
    [[maybe_unused]] ::testing::Environment* const uiApplicationEnvironment =                               \
        ::testing::AddGlobalTestEnvironment(new UiApplicationEnvironment);                                   \
    }
