#pragma once
// One library's tree of files: a top folder whose items are its direct
// children with one of the library's extensions, and the direct subfolders
// with their items; deeper folders are never visited. The repository object
// is cheap and holds no listing; each call reads the disk again.
//
// A repository that is being watched (startQuery) tells the default
// notification centre of changes, by VXAssetRepo-repo-changed-notification,
// once a burst of changes has been quiet for the change delay.

#include "libraries/assets/VXAssetFolder.h"

#include "pf/Error.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class VXAssetFolderWatch;

inline const QString VXAssetRepoRepoChangedNotification = QStringLiteral("VXAssetRepo-repo-changed-notification");

class VXAssetRepo : public pf::Object {
public:
    // No disk access, no watch.
    static pf::Ref<VXAssetRepo> initWithFolderURLIsCloudAssetExtensions(const QString& folderURL, bool isCloud,
                                                                        const QStringList& extensions);
    static pf::Ref<VXAssetRepo> initWithFolderURLIsCloudAssetExtension(const QString& folderURL, bool isCloud,
                                                                       const QString& extension);
    VXAssetRepo(QString folderURL, bool isCloud, QStringList extensions);
    ~VXAssetRepo() override;

    static QString repoChangedNotificationName() { return VXAssetRepoRepoChangedNotification; }

    const QString& folderURL() const { return folderURL_; }
    bool isCloud() const { return isCloud_; }
    const QStringList& assetExtensions() const { return extensions_; }

    pf::Ref<VXAssetFolder> rootFolder() const;
    std::vector<pf::Ref<VXAssetFolder>> subfolders() const;
    std::vector<pf::Ref<VXAssetFolder>> allSubfolders() const;
    pf::Ref<VXAssetFolder> subfolderNamed(const QString& name) const;
    // Refuses a name that could reach outside the library (VXAssetNames.h).
    pf::Ref<VXAssetFolder> makeSubfolderNamedError(const QString& name, pf::Ref<pf::Error>* outError) const;

    // Copies the source's items over this repository's, the newer file
    // winning name by name; nothing is deleted. The abort block is asked
    // after each item; when it answers true the copy ends, answering false
    // without an error.
    bool overwriteWithRepoAbortBlockError(const VXAssetRepo* source, const std::function<bool()>& abortBlock,
                                          pf::Ref<pf::Error>* outError) const;

    // Whether the library's folder can be changed (a folder not made yet can).
    bool isWritable() const;

    void triggerChangeNotification();
    void sendChangeNotification();
    // Seconds of quiet before a change is told; 3 unless a test sets less.
    double changeNotificationDelay() const { return changeDelay_; }
    void setChangeNotificationDelay(double seconds) { changeDelay_ = seconds; }

    // Watching the folder for changes by any program.
    void startQuery();
    void stopQuery();
    bool isWatching() const { return watch_ != nullptr; }

    const char* className() const override { return "VXAssetRepo"; }
    QString description() const override;

private:
    bool copyFolderItems(const VXAssetFolder& from, const VXAssetFolder& to, const std::function<bool()>& abortBlock,
                         bool* aborted, pf::Ref<pf::Error>* outError) const;

    QString folderURL_;
    bool isCloud_;
    QStringList extensions_;
    uint64_t changeTimer_ = 0;
    double changeDelay_ = 3.0;
    std::unique_ptr<VXAssetFolderWatch> watch_;
};
