#pragma once
// The switch that moves the user's libraries from their local folder into a
// second folder the user names (one that a sync tool of theirs may share
// between machines), and whether that folder can be reached now.

#include "pf/Object.h"

#include <QString>

#include <cstdint>

inline const QString VXCloudSyncOnKey = QStringLiteral("cloud-sync-on");
// The shared folder the user named, an absolute path.
inline const QString VXCloudSyncFolderKey = QStringLiteral("cloud-sync-folder");
inline const QString VXCloudManagerCloudSyncStatusChangedNotification =
    QStringLiteral("VXCloudManager-cloud-sync-status-changed-notification");
inline const QString VXCloudManagerCloudAvailabilityStatusChangedNotification =
    QStringLiteral("VXCloudManager-cloud-availability-status-changed-notification");

// availabilityStatus
enum : int32_t {
    VXCloudNoFolder = 0,        // no shared folder named
    VXCloudUnreachable = 1,     // named, but not a folder that is there now
    VXCloudAvailable = 2,
};

class VXCloudManager : public pf::Object {
public:
    static VXCloudManager* sharedManager();
    static QString cloudSyncOnKey() { return VXCloudSyncOnKey; }
    static QString cloudSyncStatusChangedNotificationName() { return VXCloudManagerCloudSyncStatusChangedNotification; }
    static QString cloudAvailabilityStatusChangedNotificationName() { return VXCloudManagerCloudAvailabilityStatusChangedNotification; }

    bool cloudSyncOn() const;
    // Writes and tells only a changed value.
    void setCloudSyncOn(bool on);

    QString cloudFolder() const;
    // A relative path names no folder. A changed folder is told as a change
    // of availability.
    void setCloudFolder(const QString& path);

    int32_t availabilityStatus() const;
    // The shared folder with the name appended, made when missing; empty
    // when the shared folder cannot be reached or the folder not made.
    QString cloudSubFolderURLWithName(const QString& name) const;
    // Tells the availability notification; called when the shared folder
    // changed (named anew, mounted or gone).
    void iCloudIdentityDidChange();

    const char* className() const override { return "VXCloudManager"; }
};
