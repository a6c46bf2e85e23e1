#pragma once
// One folder of a library repository: the top folder (named "") or one of
// its direct subfolders. A value made on demand; every listing reads the
// disk again, so callers keep their own models and use folders to load and
// store.

#include "libraries/assets/VXAssetItem.h"

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <vector>

class VXAssetFolder : public pf::Object {
public:
    static pf::Ref<VXAssetFolder> assetFolderWithURLNameIsCloudAssetExtensions(const QString& url, const QString& name,
                                                                               bool isCloud, const QStringList& extensions,
                                                                               const QString& root);
    VXAssetFolder(QString url, QString name, bool isCloud, QStringList extensions, QString root)
        : url_(std::move(url)), name_(std::move(name)), isCloud_(isCloud), extensions_(std::move(extensions)),
          root_(std::move(root)) {}

    const QString& name() const { return name_; }
    const QString& url() const { return url_; }
    bool isCloud() const { return isCloud_; }
    const QStringList& assetExtensions() const { return extensions_; }

    // Whether the path's extension is one of the library's, ignoring case.
    bool isItemURL(const QString& path) const;
    // The direct children with an asset extension, in the order the
    // directory lists them; links that lead out of the library are skipped
    // (with a log line), as are our own writers' temporary siblings.
    std::vector<pf::Ref<VXAssetItem>> items() const;
    // The item of exactly that name (extension included), or none.
    pf::Ref<VXAssetItem> itemNamed(const QString& name) const;
    // An item for a new file of that name, not yet on disk; none when the
    // name could reach outside the folder (see VXAssetNames.h).
    pf::Ref<VXAssetItem> makeItemNamed(const QString& name) const;

    const char* className() const override { return "VXAssetFolder"; }
    QString description() const override;

private:
    QString url_;
    QString name_;
    bool isCloud_;
    QStringList extensions_;
    QString root_;
};

// The entries of a folder one level down, as the directory lists them, with
// links out of the library and temporary siblings left out; under the
// shared lock of the library. Shared by the folder and the repository.
struct VXAssetDirectoryEntry {
    QString path;
    QString name;
    bool isDirectory;
};
std::vector<VXAssetDirectoryEntry> VXAssetListDirectory(const QString& folder, const QString& root);
