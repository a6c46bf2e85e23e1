#pragma once
// The interface's application object: the one window-system connection of
// the process and its main loop. Everything of the interface runs on the
// thread that made it.

#include "pf/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QEventLoop;
class QSocketNotifier;

namespace pf::ui {

// A screen of the desktop, in screen coordinates (points, origin at the
// bottom left of the first screen, y growing upwards).
struct Screen {
    Rect frame;
    Rect visibleFrame;      // without the desktop's panels
    double scaleFactor = 1; // device pixels a point
};

class Application {
public:
    // Makes the application once; later calls answer the same one. argc and
    // argv must outlive it (the window system keeps them).
    static Application& create(int& argc, char** argv);
    // The application made by create; none before.
    static Application* shared();
    ~Application();

    // Runs the main loop until quit; answers the exit code.
    int run();
    void quit(int code = 0);
    // Handles what is waiting, and what comes within the time, then returns
    // (tests and scripted drivers).
    void runFor(double seconds);
    // Runs the function on the main loop after what is waiting now.
    void performLater(std::function<void()> work);

    // Watches every mouse press of the application before it is delivered:
    // the monitor gets the window pressed in (none outside ours) and answers
    // true to consume the press. Answers a token for removeMonitor.
    using MouseDownMonitor = std::function<bool(class Window* pressedWindow)>;
    int addMouseDownMonitor(MouseDownMonitor monitor);
    void removeMonitor(int token);

    // Runs the window modally: only it takes events until stopModal; then
    // answers the code stopModal was given.
    int runModalForWindow(class Window& window);
    void stopModal(int code = 0);
    bool isRunningModal() const { return !modalLoops_.empty(); }
    // Whether anything waits for the person's answer now: a modal run, an
    // alert, a dialog or panel of the desktop.
    bool isAskingPerson() const;

    // The desktop asks the program to end: SIGTERM (a logout, a shutdown,
    // `kill`) or SIGHUP (its terminal went away), with mustEnd true; or the
    // session manager asks it to save its work before the session may end,
    // with mustEnd false (the manager ends the program itself, or the
    // session goes on). The handler runs on the main loop, never inside the
    // signal; nothing may be asked of the person. None restores the
    // signals' default (the process ends at once).
    void setTerminationHandler(std::function<void(bool mustEnd)> handler);

    // The warning sound of the desktop.
    static void beep();

    static std::vector<Screen> screens();
    static Screen mainScreen();

private:
    Application(int& argc, char** argv);
    friend class MonitorFilter;
    bool monitorsConsume(class Window* pressedWindow);

    std::unique_ptr<QApplication> app_;
    std::vector<std::pair<int, MouseDownMonitor>> monitors_;
    int nextMonitor_ = 1;
    std::unique_ptr<class MonitorFilter> filter_;
    std::unique_ptr<class RunLoopDriver> runLoopDriver_;
    // Hands the keyboard back to the page when a menu or dialog closes.
    std::unique_ptr<class FocusKeeper> focusKeeper_;
    std::vector<std::pair<QEventLoop*, int*>> modalLoops_;
    std::function<void(bool)> terminationHandler_;
    std::unique_ptr<QSocketNotifier> terminationNotifier_;
};

} // namespace pf::ui
