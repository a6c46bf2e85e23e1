/*
 * Owns the QApplication and runs everything that waits on its main loop. Mouse presses pass
 * through an application-wide event filter to the monitors before a widget gets them. Modal runs
 * nest: each puts its own event loop and result on modalLoops_, and stopModal reaches the
 * innermost through that stack. Termination signals travel from the handler through a socket pair
 * to a notifier, which calls the stored handler on the main loop.
 */
#include "pf/ui/Application.h"

#include "pf/ui/FocusKeeper.h"
#include "pf/ui/RunLoopDriver.h"
#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/Window.h"

#include <algorithm>

#include <QApplication>
#include <QWidget>
#include <QElapsedTimer>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pf::ui {
namespace {
Application* theApplication = nullptr;

// The signals of termination reach the main loop through a socket pair:
// the handler only writes a byte, which is all a signal handler may do.
int terminationSockets[2] = {-1, -1};
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP};

extern "C" void noteTerminationSignal(int)
{
    // The signal may land between a failed call and the code that reads its errno, and write could
    // change it; the value is put back before returning.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSockets[1], &byte, 1);
    errno = saved;
}

void setTerminationSignalsCaught(bool caught)
{
    struct sigaction action = {};
    action.sa_handler = caught ? noteTerminationSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts resume where they can, rather than failing with
    // EINTR in code that does not expect it.
    action.sa_flags = SA_RESTART;
    for (int signal : kTerminationSignals)
        sigaction(signal, &action, nullptr);
}
} // namespace

// Sees presses before their widgets do, for the mouse-down monitors.
class MonitorFilter : public QObject {
public:
    explicit MonitorFilter(Application& app) : app_(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        // Answering true from an event filter ends the event there: the widget never gets the
        // press.
        return app_.monitorsConsume(Window::windowOfWidget(static_cast<QWidget*>(watched)));
    }

private:
    Application& app_;
};

Application& Application::create(int& argc, char** argv)
{
    // Only the first call uses argc and argv; later ones ignore theirs.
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
    filter_ = std::make_unique<MonitorFilter>(*this);
    app_->installEventFilter(filter_.get());
    runLoopDriver_ = std::make_unique<RunLoopDriver>();
    focusKeeper_ = std::make_unique<FocusKeeper>();
}

int Application::addMouseDownMonitor(MouseDownMonitor monitor)
{
    // Tokens count up from 1 and are not used again after a removal, so an old token cannot remove
    // a newer monitor.
    monitors_.emplace_back(nextMonitor_, std::move(monitor));
    return nextMonitor_++;
}

void Application::removeMonitor(int token)
{
    std::erase_if(monitors_, [token](const auto& m) { return m.first == token; });
}

bool Application::monitorsConsume(Window* pressedWindow)
{
    // A monitor may remove itself (or others) while it runs.
    const auto monitors = monitors_;
    bool consumed = false;
    for (const auto& [token, monitor] : monitors) {
        // The copy still holds monitors that an earlier one removed during this press, so each is
        // looked up by token in the current list before it is called. One added meanwhile waits
        // for the next press.
        const bool live = std::any_of(monitors_.begin(), monitors_.end(), [t = token](const auto& m) { return m.first == t; });
        if (live && monitor(pressedWindow))
            consumed = true;
        if (consumed)
            break;
    }
    return consumed;
}

Application::~Application()
{
    // Both go while shared() still answers this object and the QApplication lives; app_, the first
    // member declared, is destroyed last.
    focusKeeper_.reset();
    runLoopDriver_.reset();
    if (theApplication == this)
        theApplication = nullptr;
}

int Application::run() { return QApplication::exec(); }

void Application::quit(int code) { QApplication::exit(code); }

void Application::runFor(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    // In milliseconds: 0.25 seconds gives 250. The loop tests the clock after its body, so even 0
    // handles what is waiting once.
    const qint64 limit = static_cast<qint64>(seconds * 1000);
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < limit);
}

void Application::performLater(std::function<void()> work)
{
    // With the QApplication as its context, the work is dropped if that object is destroyed before
    // the timer fires.
    QTimer::singleShot(0, app_.get(), std::move(work));
}

// The modal stack knows only the runs of runModalForWindow; Qt's active modal widget covers
// dialogs that run their own loop, such as the box of an Alert.
bool Application::isAskingPerson() const { return isRunningModal() || QApplication::activeModalWidget() != nullptr; }

int Application::runModalForWindow(Window& window)
{
    QWidget* widget = window.nativeWidget();
    // A window run above another is that window's sheet.
    SheetOfWindow sheet(widget->parentWidget() ? Window::windowOfWidget(widget->parentWidget()) : nullptr);
    if (!widget->isVisible())
        window.makeKeyAndShowModally();
    else
        window.makeKeyAndShow();
    QEventLoop loop;
    int code = 0;
    // The entry points at the two locals above, so it must be popped before this method returns. A
    // run started from inside this one adds its entry on top and removes it before control comes
    // back here.
    modalLoops_.emplace_back(&loop, &code);
    loop.exec();
    modalLoops_.pop_back();
    window.orderOut();
    // Qt applies a change of modality only when the window is shown again, so it is cleared after
    // hiding; a later plain show then blocks no other window.
    widget->setWindowModality(Qt::NonModal);
    return code;
}

void Application::stopModal(int code)
{
    // Only the innermost run ends, and its entry stays until its exec returns: a second call
    // before then overwrites the code of that same run and does not reach the one below.
    if (modalLoops_.empty())
        return;
    *modalLoops_.back().second = code;
    modalLoops_.back().first->quit();
}

void Application::setTerminationHandler(std::function<void(bool)> handler)
{
    terminationHandler_ = std::move(handler);
    if (!terminationHandler_) {
        // The sockets and the notifier are kept, ready for the next handler.
        setTerminationSignalsCaught(false);
        return;
    }
    // The plumbing is made once. Its callbacks look up terminationHandler_ when they run, so a new
    // handler needs no new connection.
    if (!terminationNotifier_) {
        // If no pair can be made, the signals stay as they were, since a caught one would have
        // nowhere to write. The writing end is set not to block, so a full buffer cannot hang the
        // signal handler.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationSockets) != 0)
            return;
        ::fcntl(terminationSockets[1], F_SETFL, O_NONBLOCK);
        terminationNotifier_ = std::make_unique<QSocketNotifier>(terminationSockets[0], QSocketNotifier::Read);
        QObject::connect(terminationNotifier_.get(), &QSocketNotifier::activated, [this] {
            // Signals that gather before the loop turns are taken together: three leave three
            // bytes, one read empties them, and the handler runs once.
            char bytes[16];
            [[maybe_unused]] const ssize_t read = ::read(terminationSockets[0], bytes, sizeof bytes);
            if (terminationHandler_)
                terminationHandler_(true);
        });
        QObject::connect(app_.get(), &QGuiApplication::commitDataRequest, [this](QSessionManager&) {
            if (terminationHandler_)
                terminationHandler_(false);
        });
    }
    // Comes last, because the signal handler writes to a socket that must exist by then.
    setTerminationSignalsCaught(true);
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
    // With no screen connected, the answer is a default Screen with a scale factor of 1.
    return all.empty() ? Screen{} : all.front();
}

} // namespace pf::ui
