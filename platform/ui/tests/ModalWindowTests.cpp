// A window run modally holds the keyboard and the pointer of every other
// window for as long as it runs, whether or not its owner showed it first.

#include "pf/Geometry.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"
#include "platform/ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ModalWindow, RunningAWindowBlocksTheOthersWhetherOrNotItWasShownFirst)
{
    uitest::application();
    pf::ui::Window document(pf::makeRect(100, 100, 400, 300), pf::ui::Window::Titled);
    document.makeKeyAndShow();
    for (const bool shownFirst : {false, true}) {
        pf::ui::Window panel(pf::makeRect(150, 150, 200, 100), pf::ui::Window::Titled);
        if (shownFirst)
            panel.makeKeyAndShow();
        QWidget* modal = nullptr;
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            pf::ui::Application::shared()->stopModal(7);
        });
        EXPECT_EQ(pf::ui::Application::shared()->runModalForWindow(panel), 7);
        EXPECT_EQ(modal, panel.nativeWidget()) << (shownFirst ? "shown before it ran" : "shown by the run");
        EXPECT_FALSE(panel.nativeWidget()->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the other windows take input again";
    }
}

} // namespace
