#pragma once
// Watches a library's top folder and its direct subfolders for files that
// come, go or change (by this or another program), with inotify, read on
// the main run loop's timer: the library sees a file copied in or deleted
// without a restart.

#include <QString>

#include <cstdint>
#include <functional>

class VXAssetFolderWatch {
public:
    // `changed` is called on the main run loop after changes were seen.
    VXAssetFolderWatch(const QString& folder, std::function<void()> changed);
    ~VXAssetFolderWatch();
    VXAssetFolderWatch(const VXAssetFolderWatch&) = delete;
    VXAssetFolderWatch& operator=(const VXAssetFolderWatch&) = delete;

    bool isWatching() const { return fd_ >= 0; }
    // Reads what inotify has gathered; answers whether anything changed.
    bool poll();

private:
    void watchFolders();

    QString folder_;
    std::function<void()> changed_;
    int fd_ = -1;
    bool rootWatched_ = false;
    uint64_t timer_ = 0;
};
