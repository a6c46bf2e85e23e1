#include "pf/FileReplacement.h"

#include "pf/Descriptor.h"
#include "pf/FileError.h"
#include "pf/FileWrapperTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace pf {

namespace {

std::atomic<fileWrapperTesting::SaveStepHook> saveStepHook{nullptr};
std::atomic<bool> atomicExchangeAllowed{true};
std::atomic<int> listingFailure{0};

constexpr int MaximumLinksFollowed = 40;   // as the kernel allows in one path

// A stable tag of the target's name (64-bit FNV-1a), so that the leftovers of
// one document can be found among those of its neighbours.
QByteArray targetTag(const QByteArray& target)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : target)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return QByteArray::number(h, 16).rightJustified(16, '0');
}

QByteArray siblingPrefix(const char* purpose, const QByteArray& target)
{
    return QByteArray(".tarsin-") + purpose + '-' + targetTag(target) + '-';
}

QByteArray siblingName(const char* purpose, const QByteArray& target)
{
    return siblingPrefix(purpose, target) +
           QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
}

QString siblingPath(const ItemPlace& place, const QByteArray& name)
{
    return place.parent + QLatin1Char('/') + QFile::decodeName(name);
}

// Renames only when nothing is at the new name, so that putting an old item
// back can never replace what another process has just saved.
bool renameWithoutReplacing(int dirfd, const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(dirfd, from.constData(), dirfd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    struct stat st;
    if (::fstatat(dirfd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    return ::renameat(dirfd, from.constData(), dirfd, to.constData()) == 0;
}

bool exchangeNames(int dirfd, const QByteArray& a, const QByteArray& b)
{
    if (!atomicExchangeAllowed.load()) {
        errno = EINVAL;
        return false;
    }
    return ::renameat2(dirfd, a.constData(), dirfd, b.constData(), RENAME_EXCHANGE) == 0;
}

struct Leftover {
    QByteArray name;
    bool movedAside;        // an old item, not a new one
    FileDescriptor lock;    // held while we deal with it
};

// The siblings of the target that no live writer holds.
std::vector<Leftover> abandonedSiblings(int parentfd, const QByteArray& target)
{
    std::vector<Leftover> found;
    const QByteArray savePrefix = siblingPrefix("save", target);
    const QByteArray oldPrefix = siblingPrefix("old", target);
    int listing = ::openat(parentfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return found;
    }
    while (dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const bool movedAside = name.startsWith(oldPrefix);
        if (!movedAside && !name.startsWith(savePrefix))
            continue;
        FileDescriptor fd(::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // One that cannot be opened cannot be judged; one that is locked is in use.
        if (fd.isOpen() && lockItem(fd.get()))
            found.push_back({name, movedAside, std::move(fd)});
    }
    ::closedir(dir);
    return found;
}

// The tags of the targets that had leftovers when this process first listed a
// folder, by the folder's identity.
struct FolderLeftoverTags {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::set<QByteArray>> byFolder;
};

FolderLeftoverTags& folderLeftoverTags()
{
    static FolderLeftoverTags tags;
    return tags;
}

std::set<QByteArray> leftoverTagsIn(int parentfd)
{
    std::set<QByteArray> tags;
    int listing = ::openat(parentfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return tags;
    }
    while (dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        for (const QByteArray& start : {QByteArrayLiteral(".tarsin-save-"), QByteArrayLiteral(".tarsin-old-")})
            if (name.startsWith(start))
                tags.insert(name.mid(start.size(), 16));
    }
    ::closedir(dir);
    return tags;
}

} // namespace

namespace fileWrapperTesting {
void setSaveStepHook(SaveStepHook hook) { saveStepHook.store(hook); }
void setAtomicExchangeAllowed(bool allowed) { atomicExchangeAllowed.store(allowed); }
void setListingFailure(int errorNumber) { listingFailure.store(errorNumber); }
} // namespace fileWrapperTesting

void reportSaveStep(const char* step)
{
    if (auto hook = saveStepHook.load())
        hook(step);
}

int listingFailureForTesting() { return listingFailure.load(); }

bool resolveItemPlace(const QString& path, ItemPlace* place, Ref<Error>* outError)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int followed = 0;; ++followed) {
        const QByteArray encoded = QFile::encodeName(current);
        struct stat st;
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;   // the item itself, or nothing yet: this is the place
        if (followed == MaximumLinksFollowed)
            return failWithFileError(outError, ELOOP, "Could not follow the links to “%1”", path);
        char target[PATH_MAX];
        ssize_t length = ::readlink(encoded.constData(), target, sizeof target);
        if (length < 0 || length == ssize_t(sizeof target))
            return failWithFileError(outError, length < 0 ? errno : ENAMETOOLONG, "Could not follow the link “%1”",
                                     current);
        const QString linked = QFile::decodeName(QByteArray(target, length));
        current = QDir::cleanPath(QDir::isAbsolutePath(linked) ? linked
                                                               : QFileInfo(current).path() + QLatin1Char('/') + linked);
    }
    const QFileInfo info(current);
    place->path = current;
    place->parent = info.path();
    place->name = QFile::encodeName(info.fileName());
    return true;
}

QByteArray temporarySiblingName(const QByteArray& target) { return siblingName("save", target); }

bool lockItem(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

void recoverInterruptedSaves(int parentfd, const ItemPlace& place)
{
    std::vector<Leftover> leftovers = abandonedSiblings(parentfd, place.name);
    if (leftovers.empty())
        return;
    struct stat st;
    bool targetExists = ::fstatat(parentfd, place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!targetExists) {
        // Killed between moving the old item aside and moving the new one in.
        for (Leftover& leftover : leftovers) {
            if (leftover.movedAside && renameWithoutReplacing(parentfd, leftover.name, place.name)) {
                leftover.name.clear();
                targetExists = true;
                break;
            }
        }
    }
    for (const Leftover& leftover : leftovers) {
        // An old item is only deleted once something stands in its place.
        if (!leftover.name.isEmpty() && (targetExists || !leftover.movedAside))
            removeTree(siblingPath(place, leftover.name));
    }
    ::fsync(parentfd);
}

void recoverInterruptedSavesOfFile(int parentfd, const ItemPlace& place)
{
    // A folder's size grows with its entries: about a thousand come to this
    // many bytes on the usual file systems.
    constexpr off_t listedOnEveryWriteUpTo = 64 * 1024;
    struct stat folder, target;
    if (::fstat(parentfd, &folder) != 0 || folder.st_size <= listedOnEveryWriteUpTo ||
        (::fstatat(parentfd, place.name.constData(), &target, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(target.st_mode))) {
        recoverInterruptedSaves(parentfd, place);
        return;
    }
    FolderLeftoverTags& known = folderLeftoverTags();
    {
        std::lock_guard<std::mutex> guard(known.lock);
        auto [at, first] = known.byFolder.try_emplace({folder.st_dev, folder.st_ino});
        if (first)
            at->second = leftoverTagsIn(parentfd);
        if (at->second.erase(targetTag(place.name)) == 0)
            return;
    }
    recoverInterruptedSaves(parentfd, place);
}

bool replaceWithTemporary(int parentfd, const QByteArray& temporary, const ItemPlace& place, bool isDirectory,
                          Ref<Error>* outError)
{
    const QByteArray& target = place.name;
    struct stat st;
    const bool exists = ::fstatat(parentfd, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists || (!isDirectory && !S_ISDIR(st.st_mode))) {
        // Nothing there, or a file over a file: one atomic rename.
        if (::renameat(parentfd, temporary.constData(), parentfd, target.constData()) != 0)
            return failWithFileError(outError, errno, "Could not replace “%1”", place.path);
        reportSaveStep("replaced");
        return true;
    }
    // A folder cannot be renamed over a non-empty folder (nor a file over a
    // folder): exchange the two names in one step where the file system can.
    if (exchangeNames(parentfd, temporary, target)) {
        reportSaveStep("replaced");
        removeTree(siblingPath(place, temporary));   // now the old item
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failWithFileError(outError, errno, "Could not replace “%1”", place.path);

    // Otherwise the old item goes aside first, locked so that nobody takes it
    // for a leftover, and comes back if the new one cannot be moved in.
    FileDescriptor oldLock(::openat(parentfd, target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (oldLock.isOpen())
        lockItem(oldLock.get());
    const QByteArray aside = siblingName("old", target);
    if (::renameat(parentfd, target.constData(), parentfd, aside.constData()) != 0)
        return failWithFileError(outError, errno, "Could not move “%1” aside to replace it", place.path);
    reportSaveStep("moved-aside");
    if (::renameat(parentfd, temporary.constData(), parentfd, target.constData()) != 0) {
        int reason = errno;
        ::renameat(parentfd, aside.constData(), parentfd, target.constData());
        return failWithFileError(outError, reason, "Could not replace “%1”", place.path);
    }
    reportSaveStep("replaced");
    removeTree(siblingPath(place, aside));
    return true;
}

void removeTree(const QString& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

} // namespace pf
