#pragma once
// Keeps the hyphenation dictionaries and the user's hyphenation exceptions
// and hands dictionaries out by name. The dictionaries are "mhyphen" files in
// the user's folder "Hyphenation Dictionaries" and in the program's factory
// folder "hyphenationDictionaries" among its resources (a user's file of the
// same name comes first); the user's exceptions are the file
// "User Dictionary.plist" in the user's folder.
//
// This is the part of the preferences' dictionary manager that typesetting
// needs; installing the factory files into the user's folder, cloud folders
// and the preferences pane come with the preferences.

#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/VXUserHyphenationDictionary.h"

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

    // The folders searched, in order: the user's, then the factory one.
    QStringList dictionaryFolders() const;
    QString userFolder() const;

    // Read on first demand, sorted by name.
    const std::vector<pf::Ref<VXHyphenationDictionary>>& hyphenatationDictionaries();
    void setHyphenatationDictionaries(std::vector<pf::Ref<VXHyphenationDictionary>> dictionaries);
    VXHyphenationDictionary* hyphenationDictionaryWithName(const QString& name);
    QString defaultHyphenationDictionaryName();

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
