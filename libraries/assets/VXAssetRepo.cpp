/*
 * Presents a folder on disk as a library of one top folder and its direct subfolders, and merges
 * one library into another. Listings are built from the disk at each call, so changes show up
 * without any refresh. Between startQuery() and stopQuery(), a folder watch reports changes; each
 * report restarts a one-shot timer, and when that runs out a notification is posted with the
 * repository as its object. The timers and the watch call back into this object, so the destructor
 * ends both.
 */
#include "libraries/assets/VXAssetRepo.h"

#include "libraries/assets/VXAssetFolderLock.h"
#include "libraries/assets/VXAssetFolderWatch.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"
#include "pf/FileError.h"
#include "pf/NotificationCenter.h"
#include "pf/RunLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

pf::Ref<VXAssetRepo> VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(const QString& folderURL, bool isCloud,
                                                                          const QStringList& extensions)
{
    return pf::make<VXAssetRepo>(folderURL, isCloud, extensions);
}

pf::Ref<VXAssetRepo> VXAssetRepo::initWithFolderURLIsCloudAssetExtension(const QString& folderURL, bool isCloud,
                                                                         const QString& extension)
{
    return pf::make<VXAssetRepo>(folderURL, isCloud, QStringList{extension});
}

VXAssetRepo::VXAssetRepo(QString folderURL, bool isCloud, QStringList extensions)
    : folderURL_(QDir::cleanPath(folderURL)), isCloud_(isCloud), extensions_(std::move(extensions))
{
}

VXAssetRepo::~VXAssetRepo()
{
    // The timer's callback holds a bare pointer to this object, so a pending one must not outlive
    // it.
    if (changeTimer_)
        pf::RunLoop::main().invalidateTimer(changeTimer_);
    if (watch_) {
        VXLog_imp(1, "%s query still active for repo: %@", __PRETTY_FUNCTION__, this);
        watch_.reset();
    }
}

pf::Ref<VXAssetFolder> VXAssetRepo::rootFolder() const
{
    return VXAssetFolder::assetFolderWithURLNameIsCloudAssetExtensions(folderURL_, QString(), isCloud_, extensions_, folderURL_);
}

std::vector<pf::Ref<VXAssetFolder>> VXAssetRepo::subfolders() const
{
    std::vector<pf::Ref<VXAssetFolder>> result;
    for (const VXAssetDirectoryEntry& entry : VXAssetListDirectory(folderURL_, folderURL_)) {
        if (entry.isDirectory)
            result.push_back(VXAssetFolder::assetFolderWithURLNameIsCloudAssetExtensions(entry.path, entry.name, isCloud_,
                                                                                        extensions_, folderURL_));
    }
    return result;
}

std::vector<pf::Ref<VXAssetFolder>> VXAssetRepo::allSubfolders() const
{
    // The top folder comes first, under its empty name, which is how
    // overwriteWithRepoAbortBlockError() recognises it.
    std::vector<pf::Ref<VXAssetFolder>> result{rootFolder()};
    for (auto& folder : subfolders())
        result.push_back(std::move(folder));
    return result;
}

pf::Ref<VXAssetFolder> VXAssetRepo::subfolderNamed(const QString& name) const
{
    for (const auto& folder : subfolders()) {
        if (folder->name() == name)
            return folder;
    }
    return nullptr;
}

pf::Ref<VXAssetFolder> VXAssetRepo::makeSubfolderNamedError(const QString& name, pf::Ref<pf::Error>* outError) const
{
    pf::setError(outError, nullptr);
    if (!VXAssetNameIsSafe(name)) {
        VXLog_imp(1, "%s failed to create folder: %s, in repo: %@, error: unsafe name", __PRETTY_FUNCTION__,
                  name.toUtf8().constData(), this);
        pf::setError(outError, pf::Error::make(VXAssetRepoErrorDomain, VXAssetRepoUnsafeName,
                                               QStringLiteral("“%1” is not a name a library folder may have.").arg(name)));
        return nullptr;
    }
    // Comes before the lock because it also creates a missing library folder, which the lock has
    // to open.
    if (!VXAssetRepoCheckWritable(folderURL_, outError))
        return nullptr;
    const QString url = folderURL_ + QLatin1Char('/') + name;
    VXAssetFolderLock lock(folderURL_, VXAssetFolderLock::Exclusive);
    if (!lock.isHeld()) {
        pf::failWithFileError(outError, lock.error(), "Could not lock the library folder “%1”", folderURL_);
        VXLog_imp(1, "%s failed to coordinate creation: %s, in repo: %@, error: %@", __PRETTY_FUNCTION__,
                  name.toUtf8().constData(), this, outError ? outError->get() : nullptr);
        return nullptr;
    }
    // mkpath() accepts a folder that is already there, also through a link, so a link out of the
    // library has to be caught first. An existing plain folder is simply returned as if new.
    const QFileInfo existing(url);
    if (existing.isSymLink() && !VXAssetPathLiesWithin(url, folderURL_)) {
        pf::setError(outError, pf::Error::make(VXAssetRepoErrorDomain, VXAssetRepoOutsideLibrary,
                                               QStringLiteral("“%1” leads out of the library folder.").arg(url)));
        return nullptr;
    }
    if (!QDir().mkpath(url)) {
        pf::failWithFileError(outError, EACCES, "Could not create the folder “%1”", url);
        VXLog_imp(1, "%s failed to create folder: %s, in repo: %@", __PRETTY_FUNCTION__, name.toUtf8().constData(), this);
        return nullptr;
    }
    return VXAssetFolder::assetFolderWithURLNameIsCloudAssetExtensions(url, name, isCloud_, extensions_, folderURL_);
}

// Merges one way: items missing from the target folder are added, older ones replaced, and those
// found only in the target stay. It stops at the first failure, and what was copied before then
// remains. The caller tells an abort from a failure by the aborted flag, since both return false.
bool VXAssetRepo::copyFolderItems(const VXAssetFolder& from, const VXAssetFolder& to, const std::function<bool()>& abortBlock,
                                  bool* aborted, pf::Ref<pf::Error>* outError) const
{
    for (const auto& item : from.items()) {
        pf::Ref<VXAssetItem> target = to.itemNamed(item->name());
        bool failed = false;
        if (!target) {
            target = to.makeItemNamed(item->name());
            failed = !target || !target->overwriteWithItemError(item.get(), outError);
        } else if (item->modificationTimestamp() > target->modificationTimestamp()) {
            // Equal times count as up to date. With a source at 200, a target at 150 is replaced,
            // while one at 200 or 250 is left as it is.
            failed = !target->overwriteWithItemError(item.get(), outError);
        }
        if (failed)
            return false;
        // Asked after each item, skipped ones included, so an abort never cuts a single copy
        // short.
        if (abortBlock && abortBlock()) {
            *aborted = true;
            return false;
        }
    }
    return true;
}

bool VXAssetRepo::overwriteWithRepoAbortBlockError(const VXAssetRepo* source, const std::function<bool()>& abortBlock,
                                                   pf::Ref<pf::Error>* outError) const
{
    pf::setError(outError, nullptr);
    for (const auto& folder : source->allSubfolders()) {
        pf::Ref<VXAssetFolder> destination;
        if (folder->name().isEmpty()) {
            destination = rootFolder();
        } else {
            // An existing subfolder is looked up first, so a new one is made only when the listing
            // has none of that name.
            destination = subfolderNamed(folder->name());
            if (!destination)
                destination = makeSubfolderNamedError(folder->name(), outError);
            if (!destination)
                return false;
        }
        bool aborted = false;
        pf::Ref<pf::Error> error;
        if (!copyFolderItems(*folder, *destination, abortBlock, &aborted, &error)) {
            // An abort returns false with no error, which lets the caller tell a cancelled copy
            // from a failed one.
            pf::setError(outError, aborted ? nullptr : error);
            return false;
        }
    }
    return true;
}

bool VXAssetRepo::isWritable() const
{
    // For "/a/b/c" where only "/a" exists, the loop climbs to "/a" and judges that. Unlike
    // VXAssetRepoCheckWritable(), this creates nothing.
    QString folder = folderURL_;
    // A folder not made yet is judged by the nearest one that exists.
    while (!QFileInfo::exists(folder) && folder != QLatin1String("/"))
        folder = QFileInfo(folder).absolutePath();
    return !VXAssetFolderIsReadOnly(folder);
}

void VXAssetRepo::triggerChangeNotification()
{
    auto& loop = pf::RunLoop::main();
    // Each new change starts the delay afresh, so a burst of changes ends in one notification,
    // sent once the folder has been quiet for changeDelay_.
    if (changeTimer_)
        loop.invalidateTimer(changeTimer_);
    changeTimer_ = loop.addTimer(changeDelay_, false, [this] { sendChangeNotification(); });
}

void VXAssetRepo::sendChangeNotification()
{
    // The one-shot timer has fired, so its number is forgotten before observers run; a change they
    // trigger then starts a new timer.
    changeTimer_ = 0;
    pf::NotificationCenter::defaultCenter().postNotification(VXAssetRepoRepoChangedNotification, this);
}

void VXAssetRepo::startQuery()
{
    // A second start keeps the running watch, so starts are not counted and one stopQuery() ends
    // them all.
    if (watch_)
        return;
    watch_ = std::make_unique<VXAssetFolderWatch>(folderURL_, [this] { triggerChangeNotification(); });
}

void VXAssetRepo::stopQuery()
{
    // Only the watch ends here: a notification already waiting on changeTimer_ is still posted.
    watch_.reset();
}

QString VXAssetRepo::description() const
{
    return QStringLiteral("<VXAssetRepo> %1%2").arg(folderURL_, isCloud_ ? QStringLiteral(" (shared folder)") : QString());
}
