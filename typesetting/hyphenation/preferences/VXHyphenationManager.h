#pragma once
// Keeps the hyphenation dictionaries and the user's hyphenation exceptions
// and hands dictionaries out by name. The dictionaries are "mhyphen" files
// and the user's exceptions the file "User Dictionary.plist", in the store
// the application installs: the user's library "Hyphenation Dictionaries"
// (libraries/hyphenation). Without one, the manager reads that library
// folder directly and then the program's factory folder
// "hyphenationDictionaries" among its resources (a user's file of the same
// name comes first).

#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/VXUserHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationStore.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <vector>

class VXHyphenationManager : public pf::Object {
public:
    // Made on first use and never released.
    static VXHyphenationManager* sharedManager();

    static QString hyphenationFolderName() { return QStringLiteral("Hyphenation Dictionaries"); }
    static QString factoryFolderName() { return QStringLiteral("hyphenationDictionaries"); }
    static QString userDictionaryExtension() { return QStringLiteral("plist"); }
    static QString hyphenationDictionaryExtension() { return QStringLiteral("mhyphen"); }
    static QString userDictionaryFileName() { return QStringLiteral("User Dictionary.plist"); }
    static QString hyphenationDictionariesChangedNotificationName()
    {
        return QStringLiteral("VXHyphenationManager-hyphenation-dictionaries-changed-notification");
    }
    static QString userDictionaryKeyNameWithVersion(unsigned version)
    {
        return QStringLiteral("VXUserHyphenationDictionaryName:%1").arg(version);
    }

    // The folders searched without a store, in order: the user's library
    // folder, then the factory one.
    QStringList dictionaryFolders() const;
    QString userFolder() const;
    // Not owned; none goes back to the folders. Drops what was read, so the
    // next demand reads from the new store.
    void setStore(VXHyphenationStore* store);
    VXHyphenationStore* store() const { return store_; }

    // The first three digits of a version string weighted 100, 10 and 1
    // ("1.2" is 120, "1.10" is 110, "10" is 100); full stops are skipped and
    // anything else ends the reading.
    static int normalizedIntegerValueForHyphenationVersion(const QString& version);
    // -1, 0 or 1; 0 also for equal normalised values.
    static int compareHyphenationDictionaryVersionWithVersion(const QString& version, const QString& other);

    // Read on first demand, sorted by name.
    const std::vector<pf::Ref<VXHyphenationDictionary>>& hyphenatationDictionaries();
    void setHyphenatationDictionaries(std::vector<pf::Ref<VXHyphenationDictionary>> dictionaries);
    VXHyphenationDictionary* hyphenationDictionaryWithName(const QString& name);
    QString defaultHyphenationDictionaryName();

    // The user dictionary a file's property list holds, or none.
    static pf::Ref<VXUserHyphenationDictionary> userDictionaryFromFile(const pf::Dictionary* file);
    // Read on first demand; a new empty one when no file holds one.
    VXUserHyphenationDictionary* userDictionary();
    // Writes the loaded user dictionary, keeping the file's other keys.
    bool saveUserDictionary();
    // The folder changed: read the user's exceptions again and have every
    // dictionary take them before its next word.
    void reloadHyphenationDictionaries();
    // The handler of VXUserHyphenationDictionaryChanged.
    void userHyphenationDictionaryChanged();

    const char* className() const override { return "VXHyphenationManager"; }

    // Use sharedManager; public only for pf::make and tests' own managers.
    VXHyphenationManager();
    ~VXHyphenationManager() override;

private:
    pf::Ref<VXUserHyphenationDictionary> loadUserDictionaryFromFile() const;
    pf::Ref<pf::Dictionary> readUserDictionaryFile() const;
    std::vector<pf::Ref<VXHyphenationDictionary>> readDictionariesFromFolders() const;

    VXHyphenationStore* store_ = nullptr;

    pf::Ref<VXUserHyphenationDictionary> userDictionary_;
    std::vector<pf::Ref<VXHyphenationDictionary>> dictionaries_;
    bool dictionariesRead_ = false;
    pf::NotificationCenter::Token observer_ = 0;
};

// The application's dictionary class: dictionaries found by the shared
// manager, with the manager's user exceptions.
class VXHyphenationDictionaryConcrete : public VXHyphenationDictionary {
public:
    // The record the program registers with setConcreteSubclass.
    static const VXHyphenationDictionaryClass* concreteClass();
    static pf::Ref<VXHyphenationDictionary> allocInitWithPath(const QString& path);
    static pf::Ref<VXHyphenationDictionary> hyphenationDictionaryWithName(const QString& name);

    void loadUserDictionary() override;

    const char* className() const override { return "VXHyphenationDictionaryConcrete"; }
};
