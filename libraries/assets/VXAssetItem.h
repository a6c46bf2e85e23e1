#pragma once
// One item of a library: a file, or a package folder such as a template,
// inside a folder of a repository. A value made on demand; nothing is cached.
//
// Every access holds the repository's advisory lock (VXAssetFolderLock):
// shared to read, exclusive to write. Writes put a whole new file or package
// in place in one rename, so a reader (or a writer killed halfway) never
// leaves or sees a torn item. An item that is a symbolic link leading out of
// the library is neither read nor written.

#include "pf/Error.h"
#include "pf/FileWrapper.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The largest single-file item read into memory (snippet sets, colour lists,
// language files are small archives; more than this is a hostile file).
inline constexpr qint64 VXAssetItemSizeLimit = qint64(16) << 20;

inline const QString VXAssetRepoErrorDomain = QStringLiteral("VXAssetRepoErrorDomain");
enum VXAssetRepoErrorCode : int {
    VXAssetRepoOutsideLibrary = 1,   // a link or name that leads out of the library
    VXAssetRepoReadOnly = 2,         // the library's folder cannot be written
    VXAssetRepoItemTooLarge = 3,
    VXAssetRepoUnsafeName = 4,
};

class VXAssetItem : public pf::Object {
public:
    // `root` is the repository's top folder, whose lock guards the item.
    static pf::Ref<VXAssetItem> assetItemWithURLIsCloud(const QString& rawURL, bool isCloud, const QString& root);

    const QString& rawURL() const { return rawURL_; }
    bool isCloud() const { return isCloud_; }
    const QString& root() const { return root_; }
    QString name() const;
    bool isDirectory() const;
    // Seconds since 1 January 2001 GMT of the last change of the contents.
    double modificationTimestamp() const;

    // Runs the block with the item's path under the shared lock; false (and
    // the block not run) when the lock cannot be had or the item leads out of
    // the library.
    bool read(const std::function<void(const QString& path)>& block) const;
    // The bytes of a file item, refused past VXAssetItemSizeLimit.
    [[nodiscard]] bool readData(QByteArray* contents, pf::Ref<pf::Error>* outError) const;
    // A file or package item as a wrapper (links inside a package are skipped).
    pf::Ref<pf::FileWrapper> readFileWrapper(pf::Ref<pf::Error>* outError) const;

    // Puts the new contents in place whole, under the exclusive lock.
    [[nodiscard]] bool writeData(const QByteArray& contents, pf::Ref<pf::Error>* outError) const;
    [[nodiscard]] bool writeFileWrapper(const pf::FileWrapper& contents, pf::Ref<pf::Error>* outError) const;

    bool removeFromStorage() const;
    // Replaces this item by a copy of the source, keeping the source's time.
    [[nodiscard]] bool overwriteWithItemError(const VXAssetItem* source, pf::Ref<pf::Error>* outError) const;

    // Files on the local disk are always there to read.
    bool isAvailableForReading() const { return true; }
    bool startDownloading() const { return true; }

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXAssetItem"; }
    QString description() const override;

    VXAssetItem(QString rawURL, bool isCloud, QString root)
        : rawURL_(std::move(rawURL)), isCloud_(isCloud), root_(std::move(root)) {}

private:

    bool checkWithinLibrary(pf::Ref<pf::Error>* outError) const;
    bool writeLocked(const pf::FileWrapper& contents, double keepTimestamp, pf::Ref<pf::Error>* outError) const;

    QString rawURL_;
    bool isCloud_;
    QString root_;
};

// Refuses a change to a library whose folder is read-only: the error, and
// one log line per folder for the life of the process.
[[nodiscard]] bool VXAssetRepoCheckWritable(const QString& root, pf::Ref<pf::Error>* outError);
// No write bit at all, or no write access for this process.
bool VXAssetFolderIsReadOnly(const QString& folder);
// Reads a regular file of at most VXAssetItemSizeLimit bytes (never a pipe
// or device); for files inside a package item, within its read().
[[nodiscard]] bool VXAssetReadBoundedFile(const QString& path, QByteArray* contents, pf::Ref<pf::Error>* outError);
