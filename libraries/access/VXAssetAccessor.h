#pragma once
// One library's way to its files: which repository it uses now (its local
// folder, or the shared folder when the switch is on and the folder is
// there), and the call of the library's change block whenever that
// repository's contents change or another repository takes its place.

#include "libraries/assets/VXAssetRepo.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class VXAssetAccessor : public pf::Object {
public:
    using ChangedBlock = std::function<void(VXAssetAccessor*)>;
    static pf::Ref<VXAssetAccessor> initWithFolderNameAssetExtensionsAssetChangedBlock(const QString& folderName,
                                                                                       const QStringList& extensions,
                                                                                       ChangedBlock changed);
    VXAssetAccessor(QString folderName, QStringList extensions, ChangedBlock changed);
    ~VXAssetAccessor() override;

    // "$XDG_DATA_HOME/tarsin/Library", where every library's local folder lies.
    static QString libraryFolder();

    const QString& folderName() const { return folderName_; }
    const QStringList& assetExtensions() const { return extensions_; }

    pf::Ref<VXAssetRepo> currentAssetRepo();
    // Made when missing.
    QString localFolderURL() const;
    // Empty when the shared folder cannot be reached.
    QString cloudFolderURL() const;
    // New repositories each call, not watched: for copies and summaries.
    pf::Ref<VXAssetRepo> localAssetRepo() const;
    pf::Ref<VXAssetRepo> cloudAssetRepo() const;
    // Whether the library's local folder exists (nothing is made).
    bool hasLocalFolder() const;

    VXAssetRepo* effectiveAssetRepo() const { return effective_.get(); }
    void setEffectiveAssetRepo(pf::Ref<VXAssetRepo> repo);
    void invokeChangeBlock();

    const char* className() const override { return "VXAssetAccessor"; }

private:
    // Whether the library's folder, or a folder on the way to it, is a link
    // out of the library folder.
    bool localFolderLeadsOutOfLibrary() const;
    void assetRepoUpdatedNotification(const pf::Notification& notification);
    void cloudAvailabilityStatusChangedNotification();
    void cloudSyncStatusChangedNotification();

    QString folderName_;
    QStringList extensions_;
    ChangedBlock changed_;
    pf::Ref<VXAssetRepo> effective_;
    pf::NotificationCenter::Token tokens_[3] = {};
    mutable std::atomic<bool> refusedLocalFolder_{false};   // said once
};
