#pragma once
// Handing work to the main thread's run loop (the main queue) and to the
// shared pool of worker threads.

#include <functional>

namespace pf {

// Whether the caller is the process's main thread.
bool isMainThread();

// Runs fn in the main run loop's next pass; safe from any thread.
void dispatchAsyncMain(std::function<void()> fn);
// Runs fn on a thread of the global pool (QThreadPool::globalInstance()).
void dispatchAsyncGlobal(std::function<void()> fn);
// Runs fn on the main thread and waits for it. On the main thread itself it
// runs at once (waiting for the loop there would wait forever). An exception
// thrown by fn is rethrown to the caller.
void dispatchSyncMain(std::function<void()> fn);

} // namespace pf
