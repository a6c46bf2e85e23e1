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
// with this process. A child may inherit a lock another thread held at the
// fork (an allocator's, Qt's, ours) and wait on it for ever: the write
// tells its progress down the same pipe as it goes (pf::noteWorkProgress),
// and the wait kills a child that told none for stallSeconds(), unless it
// is waiting for the disk. The caller then knows it stood still (stalled())
// and may write another way. An alarm ends a child that hangs anyway.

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
    // Seconds without progress after which a child is taken for stuck.
    // The 15,865-page book's writer, in an optimised build on a loaded
    // machine, went at most about a fifth of a second between two marks:
    // a write that goes on is not taken for stuck, and a stuck one costs
    // the person two seconds. TARSIN_WRITER_STALL_SECONDS sets another
    // (the window test that holds a writer stopped).
    static constexpr double kStallSeconds = 2.0;
    static double stallSeconds();
    // Overrides stallSeconds() in the tests; 0 goes back to the default.
    static void setStallSecondsForTesting(double seconds);

    VXSnapshotWriteProcess() = default;
    VXSnapshotWriteProcess(const VXSnapshotWriteProcess&) = delete;
    VXSnapshotWriteProcess& operator=(const VXSnapshotWriteProcess&) = delete;
    ~VXSnapshotWriteProcess();

    // Forks the child that runs `write`. False when no child could be made
    // (the reason in `failure`); nothing was written then.
    bool start(const Write& write, QString* failure);
    // Blocks until the child has ended, or was killed for standing still
    // (on any thread), and tells whether its write succeeded; once only.
    bool wait(QString* failure);
    // After wait: the child told no progress in time and was killed.
    bool stalled() const { return stalled_; }

private:
    // Reads what the child tells until it ends or stands still too long;
    // the outcome's bytes are added to `message`.
    pid_t watch(QByteArray* message, int* status);
    void readTold(QByteArray* message, bool* progressed, bool* closed);

    pid_t child_ = -1;
    int outcome_ = -1;   // the pipe's end the child's progress and outcome are read from
    bool outcomeStarted_ = false;
    bool stalled_ = false;
};
