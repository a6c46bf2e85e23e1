/*
 * Reads, writes, copies and removes one library entry on disk, taking the library's folder lock
 * anew for each such step. Reads of an item go through read(), which locks, checks that the path
 * stays inside the library and then hands it to a block. Writes meet in writeLocked(), which adds
 * checks of the name and of write permission and can restore an earlier modification time. A copy
 * joins the two: the source is loaded into memory first, then written to the target with the
 * source's time.
 */
#include "libraries/assets/VXAssetItem.h"

#include "libraries/assets/VXAssetFolderLock.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"
#include "pf/FileError.h"
#include "pf/String.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

// 1 January 2001 GMT in seconds since the Unix epoch.
static constexpr double kReferenceDateOffset = 978307200.0;

static pf::Ref<pf::Error> assetError(int code, const QString& text, const QString& path)
{
    auto info = pf::make<pf::MutableDictionary>();
    info->setObjectForKey(pf::str(path), pf::FilePathErrorKey);
    return pf::Error::make(VXAssetRepoErrorDomain, code, text, info);
}

bool VXAssetFolderIsReadOnly(const QString& folder)
{
    // A folder whose write bits are all clear was made read-only on purpose,
    // and is treated so also by a process that could write it anyway.
    struct stat st;
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &st) != 0)
        return false;
    // Mode 0555 counts as read-only even for root, whom access() would let write; mode 0755 owned
    // by another user is caught by access().
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.constData(), W_OK) != 0;
}

bool VXAssetRepoCheckWritable(const QString& root, pf::Ref<pf::Error>* outError)
{
    // Makes a missing library folder before judging it, which also gives VXAssetFolderLock a
    // directory to open. The result is not needed here: if the folder still does not exist, taking
    // the lock fails and reports why.
    QDir().mkpath(root);
    if (!VXAssetFolderIsReadOnly(root))
        return true;
    static std::mutex lock;
    static std::set<QString> reported;
    bool first;
    {
        std::lock_guard<std::mutex> guard(lock);
        // insert() answers true only for a root not yet in the set, so later refusals still return
        // the error but log nothing.
        first = reported.insert(root).second;
    }
    const QString text = QStringLiteral("The library folder “%1” is read-only: the library can be used but not changed.").arg(root);
    if (first)
        VXLog_imp(1, "%s", text.toUtf8().constData());
    pf::setError(outError, assetError(VXAssetRepoReadOnly, text, root));
    return false;
}

pf::Ref<VXAssetItem> VXAssetItem::assetItemWithURLIsCloud(const QString& rawURL, bool isCloud, const QString& root)
{
    return pf::make<VXAssetItem>(rawURL, isCloud, root);
}

QString VXAssetItem::name() const { return QFileInfo(rawURL_).fileName(); }

bool VXAssetItem::isDirectory() const { return QFileInfo(rawURL_).isDir(); }

double VXAssetItem::modificationTimestamp() const
{
    struct stat st;
    if (::stat(QFile::encodeName(rawURL_).constData(), &st) != 0)
        return 0;
    // A file changed at Unix time 978307201.5 gives 1.5. The 0 returned above for a missing file
    // equals the reference date itself.
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9 - kReferenceDateOffset;
}

bool VXAssetItem::checkWithinLibrary(pf::Ref<pf::Error>* outError) const
{
    if (VXAssetPathLiesWithin(rawURL_, root_))
        return true;
    VXLog_imp(1, "%s refused an item that leads out of its library: %@", __PRETTY_FUNCTION__, this);
    pf::setError(outError, assetError(VXAssetRepoOutsideLibrary,
                                      QStringLiteral("“%1” leads out of the library folder.").arg(rawURL_), rawURL_));
    return false;
}

// The block runs with the shared lock held, so it must not write to or remove from the same
// library: flock counts the second descriptor as another holder, and the exclusive request would
// wait for this one forever.
bool VXAssetItem::read(const std::function<void(const QString& path)>& block) const
{
    VXAssetFolderLock lock(root_, VXAssetFolderLock::Shared);
    if (!lock.isHeld()) {
        VXLog_imp(1, "%s coordinator error: %@", __PRETTY_FUNCTION__, pf::fileError(lock.error(), QStringLiteral("Could not lock “%1”").arg(root_), root_).get());
        return false;
    }
    if (!checkWithinLibrary(nullptr))
        return false;
    block(rawURL_);
    return true;
}

bool VXAssetReadBoundedFile(const QString& path, QByteArray* contents, pf::Ref<pf::Error>* outError)
{
    // Not blocking and only a regular file: a pipe or device named like a
    // library file must not hang the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        pf::setError(outError, pf::fileError(fd < 0 ? errno : EINVAL, QStringLiteral("Could not read “%1”").arg(path), path));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QFile file;
    // Once the open succeeds, the QFile owns the descriptor and closes it on every later return;
    // until then it has to be closed by hand.
    if (st.st_size > VXAssetItemSizeLimit || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        pf::setError(outError, assetError(VXAssetRepoItemTooLarge,
                                          QStringLiteral("“%1” is larger than a library file may be (%2 bytes).").arg(path).arg(VXAssetItemSizeLimit), path));
        return false;
    }
    // The size it has now and one byte more, never past one byte over the
    // limit: a file that grew meanwhile beyond the limit is refused as well,
    // and a small file costs no large buffer.
    QByteArray read = file.read(qMin<qint64>(st.st_size, VXAssetItemSizeLimit) + 1);
    // One read may return less than was asked, so only an empty one ends the loop. A 100-byte file
    // is first asked for 101 bytes and gives 100; the next request, for up to 16777117 more, comes
    // back empty.
    while (read.size() <= VXAssetItemSizeLimit) {
        const QByteArray more = file.read(VXAssetItemSizeLimit + 1 - read.size());
        if (more.isEmpty())
            break;
        read += more;
    }
    if (read.size() > VXAssetItemSizeLimit) {
        pf::setError(outError, assetError(VXAssetRepoItemTooLarge, QStringLiteral("“%1” is larger than a library file may be.").arg(path), path));
        return false;
    }
    *contents = std::move(read);
    return true;
}

bool VXAssetItem::readData(QByteArray* contents, pf::Ref<pf::Error>* outError) const
{
    pf::setError(outError, nullptr);
    bool done = false;
    pf::Ref<pf::Error> error;
    const bool ran = read([&](const QString& path) { done = VXAssetReadBoundedFile(path, contents, &error); });
    // The block never ran, so it left no error. A lock that could not be had and a path outside
    // the library both get this one; read() has logged which it was.
    if (!ran && !error)
        error = assetError(VXAssetRepoOutsideLibrary, QStringLiteral("“%1” could not be read from the library.").arg(rawURL_), rawURL_);
    if (error) {
        VXLog_imp(1, "%s %@", __PRETTY_FUNCTION__, error.get());
        pf::setError(outError, error);
    }
    return done;
}

pf::Ref<pf::FileWrapper> VXAssetItem::readFileWrapper(pf::Ref<pf::Error>* outError) const
{
    pf::Ref<pf::FileWrapper> wrapper;
    pf::Ref<pf::Error> error;
    const bool ran = read([&](const QString& path) { wrapper = pf::FileWrapper::readFromPath(path, &error); });
    if (!ran)
        error = assetError(VXAssetRepoOutsideLibrary, QStringLiteral("“%1” could not be read from the library.").arg(rawURL_), rawURL_);
    pf::setError(outError, error);
    return wrapper;
}

bool VXAssetItem::writeLocked(const pf::FileWrapper& contents, double keepTimestamp, pf::Ref<pf::Error>* outError) const
{
    if (!VXAssetNameIsSafe(name())) {
        pf::setError(outError, assetError(VXAssetRepoUnsafeName, QStringLiteral("“%1” is not a name a library file may have.").arg(name()), rawURL_));
        return false;
    }
    if (!VXAssetRepoCheckWritable(root_, outError))
        return false;
    QDir().mkpath(QFileInfo(rawURL_).absolutePath());
    VXAssetFolderLock lock(root_, VXAssetFolderLock::Exclusive);
    if (!lock.isHeld())
        return pf::failWithFileError(outError, lock.error(), "Could not lock the library folder “%1”", root_);
    // Checked under the lock and after the parent folder was made: a target that does not exist
    // yet is judged by its parent, and a missing parent would be refused.
    if (!checkWithinLibrary(outError))
        return false;
    if (!contents.writeToPath(rawURL_, outError))
        return false;
    // Zero means that the item keeps the time of this write.
    if (keepTimestamp != 0) {
        const double unix = keepTimestamp + kReferenceDateOffset;
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        // Splits the time into whole seconds and nanoseconds: 1.5 becomes 978307201 s and
        // 500000000 ns. UTIME_OMIT above leaves the access time alone.
        times[1].tv_sec = time_t(unix);
        times[1].tv_nsec = long((unix - double(time_t(unix))) * 1e9);
        ::utimensat(AT_FDCWD, QFile::encodeName(rawURL_).constData(), times, 0);
    }
    return true;
}

bool VXAssetItem::writeData(const QByteArray& contents, pf::Ref<pf::Error>* outError) const
{
    return writeFileWrapper(*pf::FileWrapper::regularFileWithContents(contents), outError);
}

bool VXAssetItem::writeFileWrapper(const pf::FileWrapper& contents, pf::Ref<pf::Error>* outError) const
{
    pf::setError(outError, nullptr);
    return writeLocked(contents, 0, outError);
}

bool VXAssetItem::removeFromStorage() const
{
    pf::Ref<pf::Error> error;
    if (!VXAssetRepoCheckWritable(root_, &error))
        return false;
    VXAssetFolderLock lock(root_, VXAssetFolderLock::Exclusive);
    // The parent folder is checked, not the item, so that a link inside the library can be removed
    // even when its target lies outside or is gone.
    if (!lock.isHeld() || !VXAssetPathLiesWithin(QFileInfo(rawURL_).absolutePath(), root_))
        return false;
    // A link is removed itself, never what it points at.
    const QFileInfo info(rawURL_);
    // isDir() follows links, so without the isSymLink() test a link to a folder would take the
    // recursive branch.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(rawURL_).removeRecursively() : QFile::remove(rawURL_);
    if (!removed)
        VXLog_imp(1, "%s failed to remove item: %@", __PRETTY_FUNCTION__, this);
    return removed;
}

bool VXAssetItem::overwriteWithItemError(const VXAssetItem* source, pf::Ref<pf::Error>* outError) const
{
    pf::setError(outError, nullptr);
    // The source is read whole under its own lock, which is let go before
    // this library's lock is taken: two copies in opposite directions never
    // wait for each other.
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> contents = source->readFileWrapper(&error);
    if (!contents) {
        VXLog_imp(1, "%s failed to copy item: %@", __PRETTY_FUNCTION__, this);
        pf::setError(outError, error);
        return false;
    }
    // The source's time goes along because VXAssetRepo replaces only targets older than their
    // source; with the time of writing, a copy would look newer than it is.
    if (!writeLocked(*contents, source->modificationTimestamp(), &error)) {
        VXLog_imp(1, "%s failed to replace item: %@, error: %@", __PRETTY_FUNCTION__, this, error.get());
        pf::setError(outError, error);
        return false;
    }
    return true;
}

bool VXAssetItem::isEqual(const pf::Object* other) const
{
    auto item = pf::as<VXAssetItem>(other);
    return item && item->rawURL_ == rawURL_ && item->isCloud_ == isCloud_;
}

// The cloud flag is left out, so items differing only in it share a hash, while equal items always
// hash alike.
size_t VXAssetItem::hash() const { return qHash(rawURL_); }

QString VXAssetItem::description() const
{
    return QStringLiteral("<VXAssetItem>, url: %1").arg(rawURL_);
}
