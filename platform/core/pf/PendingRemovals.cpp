/*
 * Keeps a fixed table of paths that a SIGTERM or SIGINT handler deletes before the process ends.
 * Registering claims a slot, fills it and then marks it set; releasing takes the slot number back
 * and leaves the path on disk. The handler takes no lock and relies on the atomic flags alone.
 */
#include "pf/PendingRemovals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace pf {

namespace {

// Fixed buffers, since a handler may not allocate.
constexpr int kSlots = 32;
// `used` claims the slot among registering threads; `set` tells the handler that `folder` and
// `path` are completely written.
struct PendingPath {
    std::atomic<bool> used{false};
    std::atomic<bool> set{false};
    bool folder = false;
    char path[4096];
};
PendingPath pending[kSlots];

// Deep enough for an unpacked package; deeper entries stay for the next
// run to clear.
constexpr int kDeepest = 8;

// What the folder open at `fd` holds, removed by calls safe in a handler
// (getdents64 and unlinkat, no allocation). Closes `fd`.
void removeFolderContents(int fd, int depth)
{
    alignas(8) char buffer[4096];
    for (;;) {
        const long read = ::syscall(SYS_getdents64, fd, buffer, sizeof(buffer));
        if (read <= 0)
            break;
        for (long at = 0; at < read;) {
            struct Entry {
                unsigned long long inode;
                long long offset;
                unsigned short length;
                unsigned char type;
                char name[1];
            };
            const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
            // Records vary in length, so the step comes from the record itself, and it is taken
            // before the `continue` below.
            at += entry->length;
            if (std::strcmp(entry->name, ".") == 0 || std::strcmp(entry->name, "..") == 0)
                continue;
            if (entry->type == DT_DIR) {
                if (depth < kDeepest) {
                    // O_NOFOLLOW makes the open fail on a symbolic link, so nothing behind one is
                    // emptied.
                    const int child = ::openat(fd, entry->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (child >= 0)
                        removeFolderContents(child, depth + 1);
                }
                ::unlinkat(fd, entry->name, AT_REMOVEDIR);
            } else {
                ::unlinkat(fd, entry->name, 0);
            }
        }
    }
    ::close(fd);
}

void removePendingAndEnd(int signal)
{
    for (PendingPath& entry : pending) {
        if (!entry.set.load())
            continue;
        if (!entry.folder) {
            ::unlink(entry.path);
            continue;
        }
        const int fd = ::open(entry.path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            removeFolderContents(fd, 0);
        ::rmdir(entry.path);
    }
    // The signal is blocked while its handler runs, so the raised one waits until this returns;
    // the default action then ends the process by that signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlersOnce()
{
    static const bool installed = [] {
        for (int signal : {SIGTERM, SIGINT}) {
            struct sigaction current {};
            // Only a signal still at its default is taken over; one that is ignored or already
            // handled stays as it is.
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction action {};
            action.sa_handler = removePendingAndEnd;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

} // namespace

int registerPendingRemoval(const QByteArray& path, bool folder)
{
    // The terminating zero must fit as well: 4095 bytes are accepted, 4096 give -1.
    if (path.isEmpty() || path.size() + 1 > qsizetype(sizeof(PendingPath::path)))
        return -1;
    installHandlersOnce();
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (pending[i].used.compare_exchange_strong(expected, true)) {
            std::memcpy(pending[i].path, path.constData(), size_t(path.size()) + 1);
            pending[i].folder = folder;
            pending[i].set = true;
            return i;
        }
    }
    return -1;
}

void releasePendingRemoval(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    // `set` goes first: were `used` cleared before it, a new owner could claim the slot and have
    // its own `set` wiped.
    pending[slot].set = false;
    pending[slot].used = false;
}

} // namespace pf
