/*
 * Passes closures to the main run loop or to Qt's global thread pool, and builds the blocking call
 * from a queued block plus a promise.
 */
#include "pf/Dispatch.h"

#include "pf/RunLoop.h"

#include <QThreadPool>

#include <future>

#include <sys/syscall.h>
#include <unistd.h>

namespace pf {

bool isMainThread()
{
    // On Linux the main thread's id is the process id.
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

void dispatchAsyncMain(std::function<void()> fn) { RunLoop::main().enqueueBlock(std::move(fn)); }

void dispatchAsyncGlobal(std::function<void()> fn) { QThreadPool::globalInstance()->start(std::move(fn)); }

void dispatchSyncMain(std::function<void()> fn)
{
    if (isMainThread()) {
        fn();
        return;
    }
    // Shared ownership keeps the promise alive until set_value has returned, even if the waiter
    // wakes and leaves first.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    RunLoop::main().enqueueBlock([done, fn = std::move(fn)] {
        try {
            fn();
            done->set_value();
        } catch (...) {
            // Carries the exception to the waiter's get() instead of letting it unwind into the
            // run loop.
            done->set_exception(std::current_exception());
        }
    });
    finished.get();
}

} // namespace pf
