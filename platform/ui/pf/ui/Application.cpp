/*
 * Wraps the QApplication behind a single shared instance and passes the event loop, deferred work
 * and screen queries on to Qt. shared() gives null until create() has run, and again once that
 * instance is destroyed.
 */
#include "pf/ui/Application.h"

#include "pf/ui/ScreenGeometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

namespace pf::ui {
namespace {
Application* theApplication = nullptr;
}

Application& Application::create(int& argc, char** argv)
{
    // A later call returns the first instance and ignores its arguments. QApplication keeps using
    // argc and argv, so those of the first call must outlive it.
    if (!theApplication)
        theApplication = new Application(argc, argv);
    return *theApplication;
}

Application* Application::shared() { return theApplication; }

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv))
{
    // Our views draw their own text with our own fonts; the widgets of
    // panels and menus follow the desktop.
    QApplication::setQuitOnLastWindowClosed(true);
}

Application::~Application()
{
    if (theApplication == this)
        theApplication = nullptr;
}

int Application::run() { return QApplication::exec(); }

void Application::quit(int code) { QApplication::exit(code); }

void Application::runFor(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = static_cast<qint64>(seconds * 1000);
    // The body runs before the clock is checked, so even zero seconds process events once. The 10
    // is a limit in milliseconds for one pass, not for the whole run.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < limit);
}

void Application::performLater(std::function<void()> work)
{
    // A zero timer fires from the event loop, not inside this call; with app_ as its context, the
    // work is dropped if the application goes first.
    QTimer::singleShot(0, app_.get(), std::move(work));
}

void Application::beep() { QApplication::beep(); }

std::vector<Screen> Application::screens()
{
    std::vector<Screen> found;
    for (QScreen* screen : QGuiApplication::screens()) {
        Screen s;
        s.frame = screenRectFromQt(screen->geometry());
        s.visibleFrame = screenRectFromQt(screen->availableGeometry());
        s.scaleFactor = screen->devicePixelRatio();
        found.push_back(s);
    }
    return found;
}

Screen Application::mainScreen()
{
    std::vector<Screen> all = screens();
    return all.empty() ? Screen{} : all.front();
}

} // namespace pf::ui
