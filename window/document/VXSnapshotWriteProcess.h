#pragma once

// A write that reads the document as it stands at one moment while the main
// loop goes on: a child process, a copy of this one made by fork at that
// moment, runs the write on its own copy of the memory (the kernel copies a
// page only when one side changes it) and ends; the main loop may edit the
// model meanwhile without the write seeing it. The child is this process's
// main thread alone, so the model is still read where it lives.
//
// The child runs nothing but the write: no event, no timer, no log (its
// outcome comes back through a pipe), no destructor at its end. It dies
// with this process, and of its alarm if it ever hangs (a lock another
// thread held at the fork), so a wait for it always ends.

#include <QString>

#include <functional>
#include <sys/types.h>

class VXSnapshotWriteProcess {
public:
    // The write, in the child: true when it succeeded, or false with the
    // reason.
    using Write = std::function<bool(QString* failure)>;
    // Seconds a child may take before its alarm ends it: the longest book
    // is written in about 3 s, and everything that saves or closes waits
    // for the child, so a hung one must end soon.
    static constexpr unsigned kLongestWriteSeconds = 120;

    VXSnapshotWriteProcess() = default;
    VXSnapshotWriteProcess(const VXSnapshotWriteProcess&) = delete;
    VXSnapshotWriteProcess& operator=(const VXSnapshotWriteProcess&) = delete;
    ~VXSnapshotWriteProcess();

    // Forks the child that runs `write`. False when no child could be made
    // (the reason in `failure`); nothing was written then.
    bool start(const Write& write, QString* failure);
    // Blocks until the child has ended (on any thread) and tells whether
    // its write succeeded; once only.
    bool wait(QString* failure);

private:
    pid_t child_ = -1;
    int outcome_ = -1;   // the pipe's end the child's outcome is read from
};
