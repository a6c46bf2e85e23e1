#include "libraries/access/VXAssetAccessor.h"

#include "libraries/access/VXCloudManager.h"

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
    tokens_[0] = center.addObserver(VXAssetRepo::repoChangedNotificationName(), nullptr,
                                    [this](const pf::Notification& n) { assetRepoUpdatedNotification(n); });
    tokens_[1] = center.addObserver(VXCloudManager::cloudAvailabilityStatusChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { cloudAvailabilityStatusChangedNotification(); });
    tokens_[2] = center.addObserver(VXCloudManager::cloudSyncStatusChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { cloudSyncStatusChangedNotification(); });
}

VXAssetAccessor::~VXAssetAccessor()
{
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
    setEffectiveAssetRepo(cloud->cloudSyncOn() && cloud->availabilityStatus() == VXCloudAvailable ? cloudAssetRepo()
                                                                                                  : localAssetRepo());
    return effective_;
}

QString VXAssetAccessor::localFolderURL() const
{
    const QString path = libraryFolder() + QLatin1Char('/') + folderName_;
    QDir().mkpath(path);   // a read-only place still gives its path: the library is then read-only
    return path;
}

QString VXAssetAccessor::cloudFolderURL() const
{
    return VXCloudManager::sharedManager()->cloudSubFolderURLWithName(folderName_);
}

pf::Ref<VXAssetRepo> VXAssetAccessor::localAssetRepo() const
{
    return VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(localFolderURL(), false, extensions_);
}

pf::Ref<VXAssetRepo> VXAssetAccessor::cloudAssetRepo() const
{
    return VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(cloudFolderURL(), true, extensions_);
}

bool VXAssetAccessor::hasLocalFolder() const
{
    return QFileInfo(libraryFolder()).isDir() && QFileInfo(libraryFolder() + QLatin1Char('/') + folderName_).isDir();
}

void VXAssetAccessor::setEffectiveAssetRepo(pf::Ref<VXAssetRepo> repo)
{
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
    if (effective_ && notification.object == effective_.get())
        invokeChangeBlock();
}

void VXAssetAccessor::cloudSyncStatusChangedNotification()
{
    setEffectiveAssetRepo(nullptr);
    invokeChangeBlock();
}

void VXAssetAccessor::cloudAvailabilityStatusChangedNotification()
{
    auto* cloud = VXCloudManager::sharedManager();
    if (!cloud->cloudSyncOn())
        return;
    const bool usingCloud = effective_ && effective_->isCloud();
    if (usingCloud == (cloud->availabilityStatus() == VXCloudAvailable))
        return;
    setEffectiveAssetRepo(nullptr);
    invokeChangeBlock();
}
