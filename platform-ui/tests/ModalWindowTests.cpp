// A window run modally takes the keys and clicks of every other window for
// its whole run, whether it was shown by its run or just before it by its
// owner, and gives them back when the run ends; one of a fixed size offers
// no buttons to make it smaller or larger.

#include "pf/ui/Application.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ModalRun {
    bool blockedDuringRun = false;
    bool blockedAfterRun = true;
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
    }
}

TEST(ModalWindow, AFixedDialogOffersTheCloseButtonAloneAndAResizableOneKeepsItsOwn)
{
    uitest::application();
    for (const uint32_t style : {uint32_t(pf::ui::Window::Titled), uint32_t(pf::ui::Window::Titled | pf::ui::Window::Resizable)}) {
        pf::ui::Window dialog(pf::makeRect(100, 100, 200, 100), style, QStringLiteral("Dialog"));
        dialog.makeKeyAndShowModally();
        const Qt::WindowFlags flags = dialog.nativeWidget()->windowFlags();
        const bool fixed = !(style & pf::ui::Window::Resizable);
        EXPECT_EQ(bool(flags & Qt::CustomizeWindowHint), fixed) << style;
        EXPECT_FALSE(fixed && (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))) << style;
        EXPECT_TRUE(!fixed || (flags & Qt::WindowCloseButtonHint)) << style;
        dialog.orderOut();
        dialog.nativeWidget()->setWindowModality(Qt::NonModal);
    }
}

} // namespace

// A window set over another outlives it: the one beneath going takes the
// other off itself rather than deleting what its owner still holds.
TEST(ParentWindow, AWindowSetOverAnotherOutlivesItHiddenAndWhole)
{
    uitest::application();
    pf::ui::Window over(pf::makeRect(80, 80, 200, 100), pf::ui::Window::Floating);
    {
        pf::ui::Window beneath(pf::makeRect(40, 40, 300, 200), pf::ui::Window::Titled);
        beneath.makeKeyAndShow();
        over.setParentWindow(&beneath);
        over.show();
        EXPECT_TRUE(over.isVisible());
    }
    EXPECT_FALSE(over.isVisible());
    EXPECT_EQ(over.nativeWidget()->parentWidget(), nullptr);
    over.show();
    EXPECT_TRUE(over.isVisible());
}
