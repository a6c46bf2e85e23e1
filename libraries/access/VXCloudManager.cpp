/*
 * Keeps the switch and the shared folder's path in the user defaults and works out availability
 * from the disk on each call, so no state here can go stale. Changes are announced by
 * notifications that carry no value; observers ask the shared manager again.
 */
#include "libraries/access/VXCloudManager.h"

#include "foundation/logging/VXLog.h"
#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

VXCloudManager* VXCloudManager::sharedManager()
{
    // Never destroyed: its timer belongs to a run loop that may be gone at exit.
    static auto* shared = new pf::Ref<VXCloudManager>(pf::make<VXCloudManager>());
    return shared->get();
}

bool VXCloudManager::cloudSyncOn() const
{
    return pf::UserDefaults::standard()->boolForKey(VXCloudSyncOnKey);
}

void VXCloudManager::setCloudSyncOn(bool on)
{
    if (on == cloudSyncOn())
        return;
    // Stored before posting, because observers read cloudSyncOn while they handle the
    // notification.
    pf::UserDefaults::standard()->setBoolForKey(on, VXCloudSyncOnKey);
    pf::NotificationCenter::defaultCenter().postNotification(VXCloudManagerCloudSyncStatusChangedNotification, this);
}

QString VXCloudManager::cloudFolder() const
{
    const QString path = pf::UserDefaults::standard()->stringForKey(VXCloudSyncFolderKey);
    // The path is stored as given and cleaned on each reading: "/mnt/a/../share" reads as
    // "/mnt/share", and "share" reads as empty.
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

void VXCloudManager::setCloudFolder(const QString& path)
{
    if (path == cloudFolder())
        return;
    pf::UserDefaults::standard()->setStringForKey(path, VXCloudSyncFolderKey);
    iCloudIdentityDidChange();
}

int32_t VXCloudManager::availabilityStatus() const
{
    const QString folder = cloudFolder();
    if (folder.isEmpty())
        return VXCloudNoFolder;
    return QFileInfo(folder).isDir() ? VXCloudAvailable : VXCloudUnreachable;
}

QString VXCloudManager::cloudSubFolderURLWithName(const QString& name) const
{
    if (availabilityStatus() != VXCloudAvailable) {
        VXLog_imp(1, "%s failed to get the shared folder for folder: %s", __PRETTY_FUNCTION__, name.toUtf8().constData());
        return QString();
    }
    // The names are the libraries' own ("New Find Sets/version.2"), yet one
    // that climbs out of the shared folder is never made.
    const QString path = QDir::cleanPath(cloudFolder() + QLatin1Char('/') + name);
    // The path was cleaned first so that ".." is resolved before the comparison: with
    // "/mnt/share", the name "../other" becomes "/mnt/other" and is refused. The slash in the
    // prefix also keeps out a sibling such as "/mnt/share2".
    if (name.isEmpty() || !path.startsWith(cloudFolder() + QLatin1Char('/')))
        return QString();
    return QDir().mkpath(path) ? path : QString();
}

void VXCloudManager::iCloudIdentityDidChange()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXCloudManagerCloudAvailabilityStatusChangedNotification, this);
}
