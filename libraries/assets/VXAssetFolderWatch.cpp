#include "libraries/assets/VXAssetFolderWatch.h"

#include "pf/RunLoop.h"

#include <QDir>
#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

// How often the watch looks at what inotify gathered; changes are announced
// after the repository's own delay anyway.
static constexpr double kPollInterval = 0.25;

static constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                                           | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

VXAssetFolderWatch::VXAssetFolderWatch(const QString& folder, std::function<void()> changed)
    : folder_(folder), changed_(std::move(changed))
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    watchFolders();
    timer_ = pf::RunLoop::main().addTimer(kPollInterval, true, [this] {
        if (poll())
            changed_();
    });
}

VXAssetFolderWatch::~VXAssetFolderWatch()
{
    if (timer_)
        pf::RunLoop::main().invalidateTimer(timer_);
    if (fd_ >= 0)
        ::close(fd_);
}

void VXAssetFolderWatch::watchFolders()
{
    // The tree has two levels; a watch added again for a folder already
    // watched is the same watch. Links are not followed.
    rootWatched_ = ::inotify_add_watch(fd_, QFile::encodeName(folder_).constData(), kWatchedEvents | IN_DONT_FOLLOW) >= 0;
    if (!rootWatched_)
        return;   // the folder is not there yet: looked for again at each poll
    const QStringList children = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& child : children) {
        const QString path = folder_ + QLatin1Char('/') + child;
        ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), kWatchedEvents | IN_DONT_FOLLOW | IN_ONLYDIR);
    }
}

bool VXAssetFolderWatch::poll()
{
    if (fd_ < 0)
        return false;
    bool changed = false;
    if (!rootWatched_) {
        watchFolders();
        changed = rootWatched_;
    }
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        changed = true;
        // A watched folder that went away may come back under the same name.
        for (ssize_t at = 0; at < got;) {
            auto event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                rootWatched_ = false;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    if (changed)
        watchFolders();   // a new subfolder is watched from now on
    return changed;
}
