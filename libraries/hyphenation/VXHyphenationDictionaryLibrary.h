#pragma once
// The hyphenation dictionaries and the user's exceptions as a library of
// the user's: "mhyphen" files and "User Dictionary.plist" in the library
// folder "Hyphenation Dictionaries". It is the store the hyphenation
// manager reads through (so every read and write holds the library's lock,
// and a change by any program reloads the user's exceptions), installs the
// program's factory dictionaries once, newer versions over older ones, and
// answers the sync manager as the last of its libraries.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"

#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "typesetting/hyphenation/preferences/VXHyphenationStore.h"

#include "pf/Object.h"

#include <QString>

class VXHyphenationDictionaryLibrary : public pf::Object, public VXHyphenationStore, public VXCloudSyncClientProtocol {
public:
    // Made on first use, installed as the shared manager's store, never
    // destroyed (its folder watch runs on the main loop).
    static VXHyphenationDictionaryLibrary* sharedLibrary();
    // The library of a manager; a test's own manager and library.
    explicit VXHyphenationDictionaryLibrary(VXHyphenationManager* manager);
    ~VXHyphenationDictionaryLibrary() override;

    // 68101 once the factory dictionaries were installed.
    static QString factoryCheckMarkKey() { return QStringLiteral("hyphenation-dictionary-factory-check-mark"); }
    static constexpr int64_t kFactoryCheckMark = 68101;
    QString factoryFolderPath() const;

    VXAssetAccessor* assetAccessor();
    pf::Ref<VXAssetItem> itemForUserDictionaryWithCreate(bool create);
    QString summaryForAssetRepo(const VXAssetRepo* repo);

    // ---- VXHyphenationStore ----
    std::vector<pf::Ref<VXHyphenationDictionary>> readDictionaries() override;
    pf::Ref<pf::Dictionary> readUserDictionaryFile() override;
    bool writeUserDictionaryFile(const pf::Dictionary* file, pf::Ref<pf::Error>* outError) override;

    // ---- VXCloudSyncClientProtocol ----
    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override;
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override { assetAccessor()->currentAssetRepo(); }
    QString cloudSyncClientName() override { return QStringLiteral("Hyphenation"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXHyphenationDictionaryLibrary"; }

private:
    static QString versionOfItem(const VXAssetItem* item);

    VXHyphenationManager* manager_;
    pf::Ref<VXAssetAccessor> accessor_;
};
