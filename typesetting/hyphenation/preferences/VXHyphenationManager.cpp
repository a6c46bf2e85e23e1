/*
 * Supplies hyphenation dictionaries and the user's exceptions, from an installed store or, without
 * one, straight from two folders. Both are read on first demand and cached; the dictionaries are
 * sorted by name and found by a linear scan, while the exceptions sit in one property list under a
 * versioned key. When the exceptions change, the manager tells the dictionaries it holds. The
 * concrete dictionary class at the end closes the circle: it looks names up in the shared manager
 * and takes its exception table from there.
 */
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "foundation/plist/VXPropertyList.h"

#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Paths.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const VXHyphenationDictionaryClass kHyphenationConcreteClass = {
    VXHyphenationDictionaryConcrete::allocInitWithPath,
    VXHyphenationDictionaryConcrete::hyphenationDictionaryWithName,
};

pf::Ref<pf::Dictionary> readHyphenationPropertyListDictionary(const QString& path)
{
    auto root = VXPropertyListFromFile(path, nullptr);
    // The cast yields null both for a null root and for a root of another type, such as an array,
    // so callers test one condition only.
    return pf::Ref<pf::Dictionary>(dynamic_cast<pf::Dictionary*>(root.get()));
}

} // namespace

VXHyphenationManager* VXHyphenationManager::sharedManager()
{
    static VXHyphenationManager* shared = [] {
        auto manager = pf::make<VXHyphenationManager>();
        // The local reference goes away when the lambda returns; without this extra retain the
        // object would die with it and the static pointer would dangle.
        manager->retain();   // never released
        return manager.get();
    }();
    return shared;
}

VXHyphenationManager::VXHyphenationManager()
{
    // The handler captures this, so the token has to be kept and the destructor has to remove the
    // observer before the object goes.
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXUserHyphenationDictionaryChanged, nullptr,
        [this](const pf::Notification&) { userHyphenationDictionaryChanged(); });
}

VXHyphenationManager::~VXHyphenationManager() { pf::NotificationCenter::defaultCenter().removeObserver(observer_); }

QString VXHyphenationManager::userFolder() const
{
    // The user's library folder (libraries/access keeps the same path).
    return pf::userDataDirectory() + QStringLiteral("/tarsin/Library/") + hyphenationFolderName();
}

void VXHyphenationManager::setStore(VXHyphenationStore* store)
{
    // Exceptions edited but not yet saved are dropped here, so call saveUserDictionary first if
    // they matter. Raw pointers handed out earlier are no longer kept alive by the manager.
    store_ = store;
    dictionaries_.clear();
    dictionariesRead_ = false;
    userDictionary_ = nullptr;
}

int VXHyphenationManager::normalizedIntegerValueForHyphenationVersion(const QString& version)
{
    static constexpr int kWeights[] = {100, 10, 1};
    int value = 0;
    int digits = 0;
    for (QChar c : version) {
        if (c == QLatin1Char('.'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Each digit counts by itself, wherever the full stops are: "12.3" gives 100 + 20 + 3 =
        // 123, the same as "1.2.3".
        value += (c.unicode() - u'0') * kWeights[digits];
        // Leaves before a fourth digit could index past the three weights.
        if (++digits == 3)
            break;
    }
    return value;
}

int VXHyphenationManager::compareHyphenationDictionaryVersionWithVersion(const QString& version, const QString& other)
{
    if (version == other)
        return 0;
    const int a = normalizedIntegerValueForHyphenationVersion(version);
    const int b = normalizedIntegerValueForHyphenationVersion(other);
    return a < b ? -1 : a > b ? 1 : 0;
}

QStringList VXHyphenationManager::dictionaryFolders() const
{
    // The order matters: it decides which of two dictionaries with one name comes first after the
    // stable sort, and so which one a lookup finds.
    return {userFolder(), pf::resourceDirectory() + QLatin1Char('/') + factoryFolderName()};
}

std::vector<pf::Ref<VXHyphenationDictionary>> VXHyphenationManager::readDictionariesFromFolders() const
{
    std::vector<pf::Ref<VXHyphenationDictionary>> dictionaries;
    const QStringList filter{QStringLiteral("*.") + hyphenationDictionaryExtension()};
    for (const QString& folder : dictionaryFolders()) {
        const QFileInfoList items = QDir(folder).entryInfoList(filter, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& item : items) {
            // One unreadable file costs only its own dictionary; the others still load.
            if (auto dictionary = VXHyphenationDictionary::initWithPath(item.filePath()))
                dictionaries.push_back(dictionary);
            else
                VXLog_imp(1, "%s unable to read hyphenation dictionary from item: %@", __func__, item.filePath());
        }
    }
    return dictionaries;
}

const std::vector<pf::Ref<VXHyphenationDictionary>>& VXHyphenationManager::hyphenatationDictionaries()
{
    if (dictionariesRead_)
        return dictionaries_;
    // A flag rather than an emptiness test, so that an empty result also counts as read and the
    // folders are not scanned on every call. As it is set before the read, a nested call would get
    // the still empty list instead of recursing.
    dictionariesRead_ = true;
    dictionaries_ = store_ ? store_->readDictionaries() : readDictionariesFromFolders();
    // Stable, so of two dictionaries with one name the user's stays first.
    static const QCollator collator;   // the user's locale, made once
    std::stable_sort(dictionaries_.begin(), dictionaries_.end(), [](const auto& a, const auto& b) {
        return collator.compare(a->name(), b->name()) < 0;
    });
    return dictionaries_;
}

void VXHyphenationManager::setHyphenatationDictionaries(std::vector<pf::Ref<VXHyphenationDictionary>> dictionaries)
{
    // The given list is kept in the caller's order, without sorting. Lookup by name and the
    // default name both follow that order.
    dictionaries_ = std::move(dictionaries);
    dictionariesRead_ = true;
}

VXHyphenationDictionary* VXHyphenationManager::hyphenationDictionaryWithName(const QString& name)
{
    for (const auto& dictionary : hyphenatationDictionaries()) {
        // An exact comparison, so case counts, unlike the collator's ordering. The first match
        // wins, and the result stays owned by the list.
        if (dictionary->name() == name)
            return dictionary.get();
    }
    return nullptr;
}

QString VXHyphenationManager::defaultHyphenationDictionaryName()
{
    const auto& dictionaries = hyphenatationDictionaries();
    return dictionaries.empty() ? VXLocalizedString("default hyphenation dictionary") : dictionaries.front()->name();
}

pf::Ref<pf::Dictionary> VXHyphenationManager::readUserDictionaryFile() const
{
    if (store_)
        return store_->readUserDictionaryFile();
    return readHyphenationPropertyListDictionary(userFolder() + QLatin1Char('/') + userDictionaryFileName());
}

pf::Ref<VXUserHyphenationDictionary> VXHyphenationManager::loadUserDictionaryFromFile() const
{
    auto file = readUserDictionaryFile();
    return file ? userDictionaryFromFile(file.get()) : nullptr;
}

pf::Ref<VXUserHyphenationDictionary> VXHyphenationManager::userDictionaryFromFile(const pf::Dictionary* file)
{
    // Our keyed form: a property list holding the dictionary's coded keys.
    auto archive = dynamic_cast<const pf::Data*>(file->objectForKey(userDictionaryKeyNameWithVersion(1)));
    // A missing key and a value that is not data both end here as null.
    if (!archive)
        return nullptr;
    // The value is a property list inside the property list, so its bytes need a second parse
    // before the coder can be read.
    auto coded = VXPropertyListFromData(archive->bytes(), nullptr);
    auto coder = dynamic_cast<const pf::Dictionary*>(coded.get());
    return coder ? VXUserHyphenationDictionary::initWithCoder(coder) : nullptr;
}

VXUserHyphenationDictionary* VXHyphenationManager::userDictionary()
{
    if (!userDictionary_) {
        userDictionary_ = loadUserDictionaryFromFile();
        // The empty dictionary is cached too, so a missing file is not looked for again until the
        // cache is reset.
        if (!userDictionary_)
            userDictionary_ = VXUserHyphenationDictionary::initWithEntries({});
    }
    return userDictionary_.get();
}

bool VXHyphenationManager::saveUserDictionary()
{
    // Nothing was loaded, so nothing can have changed; this counts as success and leaves the file
    // untouched.
    if (!userDictionary_)
        return true;
    pf::Ref<pf::MutableDictionary> file;
    // Read afresh at save time, so that other keys written since the load survive.
    if (auto existing = readUserDictionaryFile())
        file = existing->mutableCopy();
    else
        file = pf::MutableDictionary::create();
    auto coder = pf::MutableDictionary::create();
    userDictionary_->encodeWithCoder(coder.get());
    file->setObjectForKey(pf::data(VXPropertyListData(coder.get())), userDictionaryKeyNameWithVersion(1));
    pf::Ref<pf::Error> error;
    bool written = false;
    if (store_) {
        written = store_->writeUserDictionaryFile(file.get(), &error);
    } else {
        // The folder may not exist before the first save. The result is not checked here, because
        // a folder that cannot be made shows up as a failed write.
        QDir().mkpath(userFolder());
        written = VXWritePropertyListToFile(file.get(), userFolder() + QLatin1Char('/') + userDictionaryFileName(), &error);
    }
    if (!written)
        VXLog_imp(1, "%s failed to write user dictionary resource file: %@", __func__, error.get());
    return written;
}

void VXHyphenationManager::reloadHyphenationDictionaries()
{
    // Only the exceptions are read again; the cached dictionary list stays. They are loaded before
    // the dictionaries are told, and the notification goes out last, so its observers find the new
    // state.
    userDictionary_ = nullptr;
    userDictionary();
    for (const auto& dictionary : hyphenatationDictionaries())
        dictionary->userDictionaryChanged();
    pf::NotificationCenter::defaultCenter().postNotification(hyphenationDictionariesChangedNotificationName(), this);
}

void VXHyphenationManager::userHyphenationDictionaryChanged()
{
    for (const auto& dictionary : hyphenatationDictionaries())
        dictionary->userDictionaryChanged();
}

const VXHyphenationDictionaryClass* VXHyphenationDictionaryConcrete::concreteClass() { return &kHyphenationConcreteClass; }

pf::Ref<VXHyphenationDictionary> VXHyphenationDictionaryConcrete::allocInitWithPath(const QString& path)
{
    auto dictionary = pf::make<VXHyphenationDictionaryConcrete>();
    // On failure the local reference drops the half-made dictionary.
    if (!dictionary->initializeWithPath(path))
        return nullptr;
    return dictionary;
}

pf::Ref<VXHyphenationDictionary> VXHyphenationDictionaryConcrete::hyphenationDictionaryWithName(const QString& name)
{
    return pf::Ref<VXHyphenationDictionary>(VXHyphenationManager::sharedManager()->hyphenationDictionaryWithName(name));
}

void VXHyphenationDictionaryConcrete::loadUserDictionary()
{
    // Asks the shared manager even when the dictionary was read by another manager instance.
    VXUserHyphenationDictionary* user = VXHyphenationManager::sharedManager()->userDictionary();
    setUserDictionary(pf::Ref<VXUnicharStateTable>(user->table()));
    setNeedToCheckUserDictionary(false);
}
