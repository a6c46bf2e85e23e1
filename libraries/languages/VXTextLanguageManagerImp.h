#pragma once
// The application's registry of text languages: the built-in languages of
// the program's language table, the user's own ("VXTL-" identifiers), the
// default and the favourite languages, the list every language menu shows,
// and the Windows language identifiers RTF reads and writes. The input
// language, Control+L and keyboard synchronisation are the base class's.
//
// What the user changes is kept in the language library
// ("Languages/version.2"): one "<identifier>.bild" archive of the settings
// of each changed built-in language, one "<identifier>.cld" archive of each
// custom language, and "defaults.defaults" with the default language and the
// keyboard-synchronisation switch. Identifiers become file names only
// through the library's checked names, so a language file from elsewhere
// never writes outside the folder.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/languages/VXTextLanguageRegistry.h"

#include "attributes/language/VXTextLanguageManager.h"
#include "structures/shared/VXContextualActionItem.h"
#include "structures/shared/VXTextLanguageUI.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>


class VXTextLanguageManagerImp : public VXTextLanguageManager,
                                 public VXTextLanguageRegistry,
                                 public VXCloudSyncClientProtocol,
                                 public VXTextLanguageUI {
public:
    // Over the program's language table and the installed spelling
    // dictionaries unless others are given (tests).
    explicit VXTextLanguageManagerImp(std::optional<QString> languageData = std::nullopt,
                                      std::optional<QStringList> spellingDictionaries = std::nullopt);
    ~VXTextLanguageManagerImp() override;

    // Makes the application's registry, installs it as the shared text
    // language manager and registers it with the sync manager; later calls
    // answer the same one. Start-up calls it once the document format is
    // registered (the library's files are its archives).
    static VXTextLanguageManagerImp* installShared();
    VXTextLanguageManager* manager() override { return this; }

    // Lists. A null entry of fullLanguageList stands where a menu puts a
    // separator.
    const std::vector<VXTextLanguage*>& builtInLanguages();
    const std::vector<VXTextLanguage*>& customLanguages();
    const std::vector<VXTextLanguage*>& allLanguages();
    std::vector<VXTextLanguage*> favoriteLanguages() override;
    const std::vector<VXTextLanguage*>& fullLanguageList() override;

    // The first language of allLanguages with the identifier, or none.
    VXTextLanguage* languageWithID(const QString& identifier) override;
    static VXTextLanguage* lookupLanguageWithIDInArray(const QString& identifier,
                                                       const std::vector<VXTextLanguage*>& languages);
    bool isBuiltInLanguage(const VXTextLanguage* language) override;
    // None for the none tag; else the first language with the tag; else a
    // new registered language "Custom OT 'TAG'" that joins no list.
    VXTextLanguage* languageForOpenTypeLanguage(uint32_t tag);

    void addCustomLanguage(VXTextLanguage* language) override;
    // Removes its file; the language stays registered for the documents
    // that use it.
    void deleteCustomLanguage(VXTextLanguage* language) override;

    // From the defaults file; an identifier no language has any more resets
    // it to none.
    VXTextLanguage* defaultLanguage() override;
    void setDefaultLanguage(VXTextLanguage* language) override;
    bool languageKeyboardSynchronisationEnabled() const override;
    void setLanguageKeyboardSynchronisationEnabled(bool enabled) override;

    // RTF: an unknown code answers the none language, a language without a
    // code 0.
    int32_t rtfLanguageCodeForLanguage(const VXTextLanguage* language) override;
    VXTextLanguage* languageForRTFLanguageCode(int32_t code) override;
    static QString nameForRTFLanguageCode(int32_t code);

    // The identifiers of the enabled keyboard input sources.
    QStringList activeInputMethodIDList() const;
    static std::vector<InputSource> enabledKeyboardInputSources() { return enabledInputSources(); }
    void refreshInputMethodList();

    // The editor in front: its language becomes the input language when it
    // asks, and with keyboard synchronisation on the keyboard switches to
    // it; a mixed selection or text of no language changes nothing.
    void registerFrontLanguageUIClient(VXTextLanguageUIClient* client) override { frontClient_ = client; }
    void resignFrontLanguageUIClient(VXTextLanguageUIClient* client) override;
    void adjustForLanguageUIClient(VXTextLanguageUIClient* client) override;
    // The context menu's "Language": one item a language, sending
    // the text-language command with the language to the editor in front
    // (on while it may change the language), the input language checked.
    pf::Ref<VXContextualActionItem> contextualActionItem() override;

    void clearCaches();
    // Also forgets what was read from the table and the files, and the
    // input-language state.
    void clearAll();
    void reloadLanguages();

    // Storage.
    static QString builtInLanguageExtension() { return QStringLiteral("bild"); }
    static QString customLanguageExtension() { return QStringLiteral("cld"); }
    static QString defaultsFileExtension() { return QStringLiteral("defaults"); }
    static QString languageFolderNameForVersion(unsigned version);
    // The user default set once the library of this version was prepared.
    static QString migratedVersionKey() { return QStringLiteral("did-migrate-languges-to-version"); }
    VXAssetAccessor* assetAccessor();
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { accessor_ = std::move(accessor); }
    // None when missing and not asked to create, or when the identifier is
    // no safe file name.
    pf::Ref<VXAssetItem> itemForLanguageWithID(const QString& identifier, bool create);
    // A language file's (or the defaults file's) bytes read as its
    // dictionary, or none with the reason: too large, no such archive.
    static pf::Ref<pf::Dictionary> dictionaryFromData(const QByteArray& contents, bool defaultsFile,
                                                      pf::Ref<pf::Error>* outError);
    bool storeLanguageDictionaryRepresentation(const pf::Dictionary* dictionary, const QString& identifier);
    // Without a readable file: only the switch, off.
    pf::Ref<pf::Dictionary> loadDefaultsDictionary() const;
    bool storeDefaultsDictionary(const pf::Dictionary* dictionary) const;
    void modifyDefaultsDictionary(const std::function<bool(pf::MutableDictionary*)>& change) const;
    // The first version's files in "Languages" of the library folder.
    bool migrateLanguagesFromVersion(unsigned version);
    QString summaryForAssetRepo(const VXAssetRepo* repo) const;

    void upgradeAssetsIfNeeded() override;
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override { assetAccessor()->currentAssetRepo(); }
    QString cloudSyncClientName() override { return QStringLiteral("Languages"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXTextLanguageManagerImp"; }

protected:
    std::vector<VXTextLanguage*> knownLanguages() override { return allLanguages(); }

private:
    void loadLanguageData();
    void forgetWhatWasRead();
    // Keeps a listed language alive (once) until the lists are read again.
    void hold(VXTextLanguage* language);
    // The folder watch sees this process's own writes as well as those of
    // other programs: the lists are read again, while typing keeps its
    // input language and Control+L the language before.
    void libraryFolderChanged();
    void assignBuiltInLanguagesSettings();
    void languageDidChange(const pf::Notification& notification);
    void postListChanged();
    pf::Ref<VXAssetItem> defaultsFileItem(bool create) const;
    // The dictionary of a language or defaults file; none with a log line
    // for a file that is unreadable, too large or no such archive.
    pf::Ref<pf::Dictionary> readDictionaryItem(const VXAssetItem* item, bool defaultsFile) const;
    bool writeDictionaryItem(const VXAssetItem* item, const pf::Dictionary* dictionary) const;

    VXTextLanguageUIClient* frontClient_ = nullptr;   // not owned
    // What the context menu's language items are sent to: the editor in
    // front when it is chosen.
    class LanguageItemsTarget;
    pf::Ref<pf::Object> itemsTarget_;
    QString languageData_;
    std::optional<QStringList> spellingDictionaries_;
    pf::Ref<VXAssetAccessor> accessor_;
    // Every language the lists hold, kept alive while listed.
    std::vector<pf::Ref<VXTextLanguage>> held_;
    std::vector<VXTextLanguage*> builtIn_;
    bool builtInLoaded_ = false;
    std::vector<VXTextLanguage*> custom_;
    bool customLoaded_ = false;
    std::vector<VXTextLanguage*> all_;
    bool allValid_ = false;
    std::vector<VXTextLanguage*> fullList_;
    bool fullListValid_ = false;
    std::vector<pf::Ref<VXTextLanguage>> openTypeCustoms_;
    std::map<int32_t, VXTextLanguage*> codeToLanguage_;
    std::map<QString, int32_t> languageToCode_;
    mutable std::optional<bool> synchronisationCache_;
    pf::NotificationCenter::Token observers_[2] = {};
};
