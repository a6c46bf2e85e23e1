#pragma once
// The advisory lock every Tarsin process takes on a library's top folder for
// the length of one access: shared to read, exclusive to write. Writers
// replace files whole (a temporary sibling renamed into place), so the lock
// is what keeps two processes from interleaving a read-modify-write, and a
// reader from listing a folder halfway through another's copy.

#include <QString>

class VXAssetFolderLock {
public:
    enum Mode { Shared, Exclusive };
    // Waits for the lock. A folder that does not exist is not locked.
    VXAssetFolderLock(const QString& folder, Mode mode);
    ~VXAssetFolderLock();
    VXAssetFolderLock(const VXAssetFolderLock&) = delete;
    VXAssetFolderLock& operator=(const VXAssetFolderLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    // errno of the failed open or lock, 0 when held.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};
