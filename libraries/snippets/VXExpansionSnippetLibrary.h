#pragma once
// The user's snippets, one file "<identification>.snippet" each in the
// snippet library ("Auto Expansion Snippet Sets/version.2"); the snippets of
// the first version's single set file are brought over once.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/snippets/VXExpansionSnippet.h"

#include "pf/Object.h"

#include <QString>

#include <vector>

inline const QString VXExpansionSnippetLibraryExpansionSetChangedNotification =
    QStringLiteral("VXExpansionSnippetLibrary-expansionSetChangedNotification");

class VXExpansionSnippetLibrary : public pf::Object, public VXCloudSyncClientProtocol {
public:
    static VXExpansionSnippetLibrary* sharedLibrary();
    VXExpansionSnippetLibrary();
    ~VXExpansionSnippetLibrary() override;

    static QString expansionSetChangedNotificationName() { return VXExpansionSnippetLibraryExpansionSetChangedNotification; }
    static QString expansionSnippetFileExtension() { return QStringLiteral("snippet"); }
    static QString expansionSetsFolderName() { return QStringLiteral("Auto Expansion Snippet Sets"); }
    static QString expansionSnippetsFolderNameForVersion(int64_t version);

    VXAssetAccessor* assetAccessor();
    // Read anew from the files each time, in the order of the listing;
    // files that cannot be read are skipped with a log line.
    std::vector<pf::Ref<VXExpansionSnippet>> loadSnippets();
    pf::Ref<VXExpansionSnippet> loadSnippetFromItem(const VXAssetItem* item);
    static pf::Ref<VXExpansionSnippet> snippetFromData(const QByteArray& contents);
    // None for an identification that is no plain file name.
    pf::Ref<VXAssetItem> itemForSnippetWithIdentificationCreate(const QString& identification, bool create);
    void storeSnippet(const VXExpansionSnippet* snippet);
    void deleteSnippet(const VXExpansionSnippet* snippet);
    void snippetsModified();
    bool migrateSnippetsActionsFromVersion(uint64_t version);
    QString summaryForAssetRepo(const VXAssetRepo* repo);

    void upgradeAssetsIfNeeded() override;
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override { assetAccessor()->currentAssetRepo(); }
    QString cloudSyncClientName() override { return QStringLiteral("Auto Expander"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXExpansionSnippetLibrary"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
};
