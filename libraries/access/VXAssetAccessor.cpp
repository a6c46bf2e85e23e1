/*
 * Picks the repository a library works on, and keeps it until something makes the choice stale.
 * The choice is lazy: currentAssetRepo makes it on first use, and the cloud notifications only
 * drop it and call the change block, so the next request chooses again. Every switch goes through
 * setEffectiveAssetRepo, which keeps a query running on the effective repository alone.
 */
#include "libraries/access/VXAssetAccessor.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"

#include "pf/Paths.h"

#include <QDir>
#include <QFileInfo>

pf::Ref<VXAssetAccessor> VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(const QString& folderName,
                                                                                             const QStringList& extensions,
                                                                                             ChangedBlock changed)
{
    return pf::make<VXAssetAccessor>(folderName, extensions, std::move(changed));
}

VXAssetAccessor::VXAssetAccessor(QString folderName, QStringList extensions, ChangedBlock changed)
    : folderName_(std::move(folderName)), extensions_(std::move(extensions)), changed_(std::move(changed))
{
    auto& center = pf::NotificationCenter::defaultCenter();
    // No sender is given, because the effective repository changes over time;
    // assetRepoUpdatedNotification compares the sender itself. The callbacks hold a bare this, so
    // the tokens are kept for the destructor.
    tokens_[0] = center.addObserver(VXAssetRepo::repoChangedNotificationName(), nullptr,
                                    [this](const pf::Notification& n) { assetRepoUpdatedNotification(n); });
    tokens_[1] = center.addObserver(VXCloudManager::cloudAvailabilityStatusChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { cloudAvailabilityStatusChangedNotification(); });
    tokens_[2] = center.addObserver(VXCloudManager::cloudSyncStatusChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { cloudSyncStatusChangedNotification(); });
}

VXAssetAccessor::~VXAssetAccessor()
{
    // The observers go first, so no notification can reach a half-destroyed accessor. Clearing the
    // repository then stops its query even if someone else still holds a reference to it.
    for (auto token : tokens_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    setEffectiveAssetRepo(nullptr);
}

QString VXAssetAccessor::libraryFolder()
{
    return pf::userDataDirectory() + QStringLiteral("/tarsin/Library");
}

pf::Ref<VXAssetRepo> VXAssetAccessor::currentAssetRepo()
{
    if (effective_)
        return effective_;
    auto* cloud = VXCloudManager::sharedManager();
    // Both conditions are needed: with the switch on but the shared folder unmounted, the library
    // falls back to its local folder.
    setEffectiveAssetRepo(cloud->cloudSyncOn() && cloud->availabilityStatus() == VXCloudAvailable ? cloudAssetRepo()
                                                                                                  : localAssetRepo());
    return effective_;
}

bool VXAssetAccessor::localFolderLeadsOutOfLibrary() const
{
    const QString root = libraryFolder();
    QString at = root;
    // Checks the path one step at a time: for "New Find Sets/version.2", first "New Find Sets",
    // then "version.2" in it, so a link at either level is noticed.
    for (const QString& part : folderName_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        const QFileInfo info(at);
        // exists() follows links and is false for a dangling one, so isSymLink keeps such a link
        // from passing as a part still to be made.
        if (!info.exists() && !info.isSymLink())
            return false;   // the rest is made inside
        if (!VXAssetPathLiesWithin(at, root))
            return true;
    }
    return false;
}

QString VXAssetAccessor::localFolderURL() const
{
    const QString path = libraryFolder() + QLatin1Char('/') + folderName_;
    // The library folder is made before the check, and the library's own folder only after it,
    // since mkpath would follow a link and make folders at its target.
    QDir().mkpath(libraryFolder());
    // A read-only place still gives its path: the library is then read-only.
    // Nothing is made through a link that leads elsewhere.
    if (!localFolderLeadsOutOfLibrary())
        QDir().mkpath(path);
    return path;
}

QString VXAssetAccessor::cloudFolderURL() const
{
    return VXCloudManager::sharedManager()->cloudSubFolderURLWithName(folderName_);
}

pf::Ref<VXAssetRepo> VXAssetAccessor::localAssetRepo() const
{
    const QString folder = localFolderURL();
    // A library's folder that is a link out of the library folder is
    // someone else's: a library on no folder, which lists and stores nothing.
    if (localFolderLeadsOutOfLibrary()) {
        // exchange returns the old value, so only the first refusal is logged, however many
        // repositories are asked for.
        if (!refusedLocalFolder_.exchange(true))
            VXLog_imp(1, "%s refused the folder %s: it leads out of the library", __PRETTY_FUNCTION__, folder.toUtf8().constData());
        return VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(QString(), false, extensions_);
    }
    return VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(folder, false, extensions_);
}

pf::Ref<VXAssetRepo> VXAssetAccessor::cloudAssetRepo() const
{
    return VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(cloudFolderURL(), true, extensions_);
}

bool VXAssetAccessor::hasLocalFolder() const
{
    // Builds the path itself, because localFolderURL would create the folder being asked about.
    return QFileInfo(libraryFolder()).isDir() && QFileInfo(libraryFolder() + QLatin1Char('/') + folderName_).isDir();
}

void VXAssetAccessor::setEffectiveAssetRepo(pf::Ref<VXAssetRepo> repo)
{
    // Setting the repository already in use must not restart its query.
    if (repo == effective_)
        return;
    if (effective_)
        effective_->stopQuery();
    effective_ = std::move(repo);
    if (effective_)
        effective_->startQuery();
}

void VXAssetAccessor::invokeChangeBlock()
{
    if (changed_)
        changed_(this);
}

void VXAssetAccessor::assetRepoUpdatedNotification(const pf::Notification& notification)
{
    // Other repositories, such as those made for copies and summaries, may post too; only the one
    // in use concerns the library.
    if (effective_ && notification.object == effective_.get())
        invokeChangeBlock();
}

void VXAssetAccessor::cloudSyncStatusChangedNotification()
{
    // Dropped before the block runs, so a block that calls currentAssetRepo gets a choice made
    // under the new switch setting.
    setEffectiveAssetRepo(nullptr);
    invokeChangeBlock();
}

void VXAssetAccessor::cloudAvailabilityStatusChangedNotification()
{
    auto* cloud = VXCloudManager::sharedManager();
    if (!cloud->cloudSyncOn())
        return;
    const bool usingCloud = effective_ && effective_->isCloud();
    // Nothing changes when the kind in use already fits: on the shared folder while it is
    // available, or on the local one while it is not. With no repository chosen yet usingCloud is
    // false, so a folder becoming available still calls the block.
    if (usingCloud == (cloud->availabilityStatus() == VXCloudAvailable))
        return;
    setEffectiveAssetRepo(nullptr);
    invokeChangeBlock();
}
