// A window run modally takes the keys and clicks of every other window for
// its whole run, whether it was shown by its run or just before it by its
// owner, and gives them back when the run ends.

#include "pf/ui/Application.h"
#include "pf/ui/Window.h"
#include "platform/ui/testing/UiTestApplication.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ModalRun {
    bool blockedDuringRun = false;
    bool blockedAfterRun = true;
    bool shownAfterRun = false;
};

ModalRun runModally(const std::function<void(pf::ui::Window&)>& showBeforeRun)
{
    uitest::application();
    pf::ui::Window document(pf::makeRect(40, 40, 300, 200), pf::ui::Window::Titled);
    pf::ui::Window dialog(pf::makeRect(80, 80, 200, 100), pf::ui::Window::Titled);
    document.makeKeyAndShow();
    ModalRun result;
    if (showBeforeRun)
        showBeforeRun(dialog);
    pf::ui::Application* application = pf::ui::Application::shared();
    application->performLater([&] {
        result.blockedDuringRun = QGuiApplication::modalWindow() != nullptr
            && QGuiApplication::modalWindow() == dialog.nativeWidget()->windowHandle()
            && document.nativeWidget()->windowHandle() != QGuiApplication::modalWindow();
        application->stopModal(1);
    });
    EXPECT_EQ(application->runModalForWindow(dialog), 1);
    result.blockedAfterRun = QGuiApplication::modalWindow() != nullptr;
    result.shownAfterRun = dialog.isVisible();
    dialog.orderOut();
    document.orderOut();
    return result;
}

TEST(ModalWindow, BlocksTheOtherWindowsHoweverItWasShown)
{
    const struct {
        const char* name;
        std::function<void(pf::ui::Window&)> showBeforeRun;
    } cases[] = {
        {"shown by its run", nullptr},
        {"shown modally by its owner first", [](pf::ui::Window& w) { w.makeKeyAndShowModally(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ModalRun run = runModally(c.showBeforeRun);
        EXPECT_TRUE(run.blockedDuringRun);
        EXPECT_FALSE(run.blockedAfterRun);
        EXPECT_FALSE(run.shownAfterRun) << "a window shown for its run goes with it";
    }
}

TEST(ModalWindow, AWindowOnScreenBeforeItsRunStaysThere)
{
    // A tool window whose button starts a long task runs modally for it:
    // its log and controls are still to be read when the task ends.
    const ModalRun run = runModally([](pf::ui::Window& w) { w.makeKeyAndShow(); });
    EXPECT_TRUE(run.shownAfterRun);
    EXPECT_FALSE(run.blockedAfterRun);
}

} // namespace
