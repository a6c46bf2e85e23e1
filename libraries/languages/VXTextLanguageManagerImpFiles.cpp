// The language library: settings of built-in languages, custom languages
// and the language defaults, each a single-file archive of a dictionary; the
// first version's files brought over once; the two folders' copies.

#include "libraries/languages/VXTextLanguageManagerImp.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "attributes/xml/VXDocumentFormat.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QFileInfo>

namespace {

const QString kDefaultsName = QStringLiteral("defaults");
// A language file holds four short strings; anything much larger is not one.
constexpr qsizetype kLanguageFileSizeLimit = 64 * 1024;

// The two keys here are the ones loadDefaultsDictionary and the migration write: the identifier as
// a string, the switch as a number. A key added to the defaults file needs its builder here as
// well.
pf::Ref<VXXMLObjectBuilding> defaultsDictionaryBuilder()
{
    VXXMLBuilderMap builders;
    builders.insert(QStringLiteral("default-language"), VXXMLNSStringBuilder::builder());
    builders.insert(QStringLiteral("keyboard-synchronization-enabled"), VXXMLNSNumberBuilder::builder());
    return VXXMLDictionaryBuilder::builderWithElementBuilders(builders);
}

// Builds a dictionary of dictionaries: the outer keys are language identifiers and share one inner
// builder, which reads the three string settings. The migration walks the outer keys and stores
// each inner dictionary as its own file.
pf::Ref<VXXMLObjectBuilding> oldSettingsBuilder()
{
    VXXMLBuilderMap builders;
    for (const char* key : {"spelling-language", "open-type-language-tag", "input-method-id"})
        builders.insert(QString::fromLatin1(key), VXXMLNSStringBuilder::builder());
    return VXXMLDictionaryBuilder::builderWithSingleBuilder(VXXMLDictionaryBuilder::builderWithElementBuilders(builders));
}

// For the migration, which skips what it cannot read: the reason for a failure is not passed on,
// and delta only receives a value the call hands out. Callers cast the result to the type they
// expect.
pf::Ref<pf::Object> unarchived(const QByteArray& contents, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    int64_t delta = 0;
    auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
    return VXDocumentFormat::shared().unarchivedRootObject(wrapper.get(), builder, nullptr, &delta, false, nullptr);
}

QString itemBaseName(const VXAssetItem* item)
{
    // Undoes the joining in itemForLanguageWithID. The cut is at the last dot, so an identifier
    // with dots of its own survives: "a.b.cld" gives "a.b".
    const QString name = item->name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// In lower case, so "X.BILD" counts as a built-in language's file in the loops below.
QString extensionOf(const VXAssetItem* item) { return QFileInfo(item->name()).suffix().toLower(); }

} // namespace

QString VXTextLanguageManagerImp::languageFolderNameForVersion(unsigned version)
{
    const QString base = QStringLiteral("Languages");
    // Versions 0 and 1 give "Languages", version 2 gives "Languages/version.2". The newer folder
    // therefore lies inside the older one, and "Languages" exists as soon as the newer one does.
    return version < 2 ? base : QStringLiteral("%1/version.%2").arg(base).arg(version);
}

VXAssetAccessor* VXTextLanguageManagerImp::assetAccessor()
{
    // Made on first use, so that setAssetAccessor can put another one in place before that. The
    // change callback holds a plain pointer to this registry and must not run after the registry
    // is gone.
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            languageFolderNameForVersion(2), {builtInLanguageExtension(), customLanguageExtension(), defaultsFileExtension()},
            [this](VXAssetAccessor*) { libraryFolderChanged(); });
    return accessor_.get();
}

pf::Ref<VXAssetItem> VXTextLanguageManagerImp::itemForLanguageWithID(const QString& identifier, bool create)
{
    // The identifier alone decides the kind of file, so callers never say which they mean: "en"
    // becomes "en.bild", a "VXTL-" identifier gets "cld".
    const QString extension = isCustomLanguageID(identifier) ? customLanguageExtension() : builtInLanguageExtension();
    const QString name = identifier + QLatin1Char('.') + extension;
    // An identifier read from someone else's file may be anything: it names
    // a file only when it cannot reach outside the folder.
    if (!VXAssetNameIsSafe(name)) {
        VXLog_imp(1, "%s refused language id as file name: %s", __PRETTY_FUNCTION__, identifier.toUtf8().constData());
        return nullptr;
    }
    // The repository is asked for on each call and not kept, so the item belongs to whichever one
    // is current at that moment.
    auto folder = assetAccessor()->currentAssetRepo()->rootFolder();
    // An existing item is answered before create is looked at, so storing a language again writes
    // to the same file.
    if (auto item = folder->itemNamed(name))
        return item;
    return create ? folder->makeItemNamed(name) : nullptr;
}

pf::Ref<pf::Dictionary> VXTextLanguageManagerImp::dictionaryFromData(const QByteArray& contents, bool defaultsFile,
                                                                      pf::Ref<pf::Error>* outError)
{
    // Cleared first, so a caller that reuses its error variable does not see an earlier failure.
    pf::setError(outError, nullptr);
    // Checked before the archive reader sees the bytes. The limit itself still passes: 65536 bytes
    // are read, 65537 are refused with code 1.
    if (contents.size() > kLanguageFileSizeLimit) {
        pf::setError(outError, pf::Error::make(QStringLiteral("VXTextLanguageManager"), 1,
                                               QStringLiteral("%1 bytes is no language file.").arg(contents.size())));
        return nullptr;
    }
    int64_t delta = 0;
    auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
    pf::Ref<pf::Error> error;
    auto dictionary = pf::dynamicCast<pf::Dictionary>(VXDocumentFormat::shared().unarchivedRootObject(
        wrapper.get(), defaultsFile ? defaultsDictionaryBuilder() : VXTextLanguage::dictionaryRepresentationXmlBuilder(),
        nullptr, &delta, false, &error));
    // An archive can be read without error and still hold something other than a dictionary; the
    // cast then gives none. Code 2 makes sure that a missing result comes with a reason.
    if (!dictionary && !error)
        error = pf::Error::make(QStringLiteral("VXTextLanguageManager"), 2, QStringLiteral("The file holds no language settings."));
    // The reason goes out only when there is no dictionary; anything reported beside a usable one
    // is dropped.
    pf::setError(outError, dictionary ? nullptr : error);
    return dictionary;
}

pf::Ref<pf::Dictionary> VXTextLanguageManagerImp::readDictionaryItem(const VXAssetItem* item, bool defaultsFile) const
{
    QByteArray contents;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Dictionary> dictionary;
    // A failed read and refused contents fill the same error, so one log line below serves both.
    // Callers get none in either case and carry on without the file.
    if (item->readData(&contents, &error))
        dictionary = dictionaryFromData(contents, defaultsFile, &error);
    if (!dictionary)
        VXLog_imp(1, "%s refused item %@: %@", __PRETTY_FUNCTION__, item, error.get());
    return dictionary;
}

bool VXTextLanguageManagerImp::writeDictionaryItem(const VXAssetItem* item, const pf::Dictionary* dictionary) const
{
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(dictionary, true);
    pf::Ref<pf::Error> error;
    // Only a completed write answers true. An archive that could not be made skips the write, and
    // the log line then has no error to show.
    if (archive && item->writeFileWrapper(*archive, &error))
        return true;
    VXLog_imp(1, "%s failed to write %@, error: %@", __PRETTY_FUNCTION__, item, error.get());
    return false;
}

bool VXTextLanguageManagerImp::storeLanguageDictionaryRepresentation(const pf::Dictionary* dictionary,
                                                                     const QString& identifier)
{
    // Creates the file the first time a language is stored. No item comes back for an identifier
    // refused as a file name, and then nothing is written.
    auto item = itemForLanguageWithID(identifier, true);
    if (!item) {
        VXLog_imp(1, "%s failed to create item for language: %s", __PRETTY_FUNCTION__, identifier.toUtf8().constData());
        return false;
    }
    return writeDictionaryItem(item.get(), dictionary);
}

void VXTextLanguageManagerImp::assignBuiltInLanguagesSettings()
{
    // Works on builtIn_ as it stands, so the list must be filled before this is called; with an
    // empty list the files are read but applied to nothing.
    for (const auto& item : assetAccessor()->currentAssetRepo()->rootFolder()->items()) {
        if (extensionOf(item.get()) != builtInLanguageExtension())
            continue;
        pf::Ref<pf::Dictionary> settings = readDictionaryItem(item.get(), false);
        if (!settings) {
            VXLog_imp(1, "%s failed to read built in language dict representation item %@", __PRETTY_FUNCTION__, item.get());
            continue;
        }
        // A file named after no built-in language is passed over and stays in the folder.
        if (VXTextLanguage* language = lookupLanguageWithIDInArray(itemBaseName(item.get()), builtIn_))
            language->applyDictionaryRepresentation(settings.get());
    }
    // Runs once after the loop, when the stored settings are in place, and also when the folder
    // holds no settings at all.
    assignDefaultInputSources();
}

const std::vector<VXTextLanguage*>& VXTextLanguageManagerImp::customLanguages()
{
    if (customLoaded_)
        return custom_;
    // Emptied before reading, so that a second load does not list the same languages twice.
    custom_.clear();
    for (const auto& item : assetAccessor()->currentAssetRepo()->rootFolder()->items()) {
        if (extensionOf(item.get()) != customLanguageExtension())
            continue;
        pf::Ref<pf::Dictionary> settings = readDictionaryItem(item.get(), false);
        if (!settings) {
            VXLog_imp(1, "%s failed to read custom language from item: %@", __PRETTY_FUNCTION__, item.get());
            continue;
        }
        // The identifier comes from the file's name, not its contents, so renaming a file makes it
        // another language.
        VXTextLanguage* language = VXTextLanguage::registeredTextLanguageWithID(itemBaseName(item.get()));
        // The none language and the built-in ones are no one's custom language.
        if (language->isNone() || lookupLanguageWithIDInArray(language->identifier(), builtInLanguages()))
            continue;
        // Applied only after the test above: a stray "en.cld" would otherwise change the settings
        // of the built-in "en".
        language->applyDictionaryRepresentation(settings.get());
        // custom_ holds plain pointers; the reference taken here keeps the language alive for as
        // long as it is listed.
        hold(language);
        custom_.push_back(language);
    }
    // Set once the whole folder was gone through. A file that was skipped does not prevent it, so
    // it is not tried again until the lists are read anew.
    customLoaded_ = true;
    return custom_;
}

pf::Ref<VXAssetItem> VXTextLanguageManagerImp::defaultsFileItem(bool create) const
{
    // The accessor is made on first use, which a const method may not do by itself; the cast lets
    // the const loading and storing methods reach it.
    auto folder = const_cast<VXTextLanguageManagerImp*>(this)->assetAccessor()->currentAssetRepo()->rootFolder();
    const QString name = kDefaultsName + QLatin1Char('.') + defaultsFileExtension();
    if (auto item = folder->itemNamed(name))
        return item;
    return create ? folder->makeItemNamed(name) : nullptr;
}

pf::Ref<pf::Dictionary> VXTextLanguageManagerImp::loadDefaultsDictionary() const
{
    pf::Ref<pf::Dictionary> stored;
    // Looks without creating, so merely asking for the defaults leaves no file behind.
    if (auto item = defaultsFileItem(false)) {
        stored = readDictionaryItem(item.get(), true);
        if (!stored)
            VXLog_imp(1, "%s failed to read defaults dictionary", __PRETTY_FUNCTION__);
    }
    if (stored)
        return stored;
    // Callers always get a dictionary, for a missing file as for an unreadable one. It has no
    // "default-language" key, which stands for no default language.
    auto missing = pf::MutableDictionary::create();
    missing->setObjectForKey(pf::Number::withBool(false), QStringLiteral("keyboard-synchronization-enabled"));
    return missing;
}

bool VXTextLanguageManagerImp::storeDefaultsDictionary(const pf::Dictionary* dictionary) const
{
    auto item = defaultsFileItem(true);
    if (!item || !writeDictionaryItem(item.get(), dictionary)) {
        VXLog_imp(1, "%s failed to write defaults dictionary", __PRETTY_FUNCTION__);
        return false;
    }
    return true;
}

void VXTextLanguageManagerImp::modifyDefaultsDictionary(const std::function<bool(pf::MutableDictionary*)>& change) const
{
    // Changes are made to a copy of what is stored now, so a change of one key writes the other
    // back as it was read. When the function answers false, nothing is written.
    auto copy = pf::MutableDictionary::create();
    copy->addEntriesFromDictionary(loadDefaultsDictionary().get());
    if (change(copy.get()))
        storeDefaultsDictionary(copy.get());
}

bool VXTextLanguageManagerImp::migrateLanguagesFromVersion(unsigned version)
{
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s version: %lu", __PRETTY_FUNCTION__, (unsigned long)version);
    // Version 0 has nothing to bring over and ends quietly; a number above 1 is logged as
    // unsupported.
    if (version == 0)
        return false;
    if (version != 1) {
        VXLog_imp(1, "%s unsupported version: %lu", __PRETTY_FUNCTION__, (unsigned long)version);
        return false;
    }
    const QString folder = VXAssetAccessor::libraryFolder() + QLatin1Char('/') + languageFolderNameForVersion(1);
    if (!QFileInfo(folder).isDir())
        return false;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s found folder for version: %lu", __PRETTY_FUNCTION__, (unsigned long)version);
    auto old = VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(folder, false,
                                                                    {QStringLiteral("settings"), QStringLiteral("languages")});
    QByteArray contents;
    // The name is matched as spelled here, "lanugage" included; any other spelling would look for
    // a different file.
    if (auto item = old->rootFolder()->itemNamed(QStringLiteral("built in lanugage settings.v1.settings"));
        item && item->readData(&contents, nullptr) && contents.size() <= kLanguageFileSizeLimit) {
        if (auto settings = pf::dynamicCast<pf::Dictionary>(unarchived(contents, oldSettingsBuilder()))) {
            // The first version kept all settings in one file, keyed by identifier. Each entry
            // becomes a file of its own, and an entry that is no dictionary is skipped.
            pf::Ref<pf::Array> identifiers = settings->allKeys();
            for (size_t i = 0; i < identifiers->count(); ++i) {
                const QString identifier = pf::stringValue(identifiers->objectAtIndex(i));
                if (auto* one = pf::as<pf::Dictionary>(settings->objectForKey(identifier)))
                    storeLanguageDictionaryRepresentation(one, identifier);
            }
        }
    }
    // Here the old file holds whole language objects, not settings. Each is reduced to its
    // dictionary and stored under its own identifier, in the form customLanguages reads back.
    if (auto item = old->rootFolder()->itemNamed(QStringLiteral("Custom Languages.v1.languages"));
        item && item->readData(&contents, nullptr)) {
        auto builder = VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXTextLanguage::xmlBuilder(),
                                                                                VXGenericArrayAlementTag);
        if (auto languages = pf::dynamicCast<pf::Array>(unarchived(contents, builder)))
            for (size_t i = 0; i < languages->count(); ++i)
                if (auto* language = pf::as<VXTextLanguage>(languages->objectAtIndex(i)))
                    storeLanguageDictionaryRepresentation(language->extractDictionaryRepresentation().get(),
                                                          language->identifier());
    }
    // The first version kept these two values in the user defaults; from here on they live in the
    // library's defaults file.
    auto* defaults = pf::UserDefaults::standard();
    auto migrated = pf::MutableDictionary::create();
    const QString chosen = defaults->stringForKey(QStringLiteral("VXDefaultTextLanguage.v1"));
    // Without a chosen language the key is left out, the same form loadDefaultsDictionary gives
    // for none.
    if (!chosen.isEmpty())
        migrated->setObjectForKey(pf::str(chosen), QStringLiteral("default-language"));
    migrated->setObjectForKey(
        pf::Number::withBool(defaults->boolForKey(QStringLiteral("VXTextLanguageManagerLanguageKeyboardSynchronisationEnabled"))),
        QStringLiteral("keyboard-synchronization-enabled"));
    // Replaces the defaults file as a whole instead of merging into it, so running the migration
    // again would overwrite later choices. The caller's version key prevents that.
    storeDefaultsDictionary(migrated.get());
    return true;
}

void VXTextLanguageManagerImp::upgradeAssetsIfNeeded()
{
    auto* defaults = pf::UserDefaults::standard();
    if (defaults->integerForKey(migratedVersionKey()) >= 2)
        return;
    // With cloud sync on, the first version's local files are not brought over; the steps after
    // this block run all the same.
    if (!VXCloudManager::sharedManager()->cloudSyncOn()) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "No languages this version (%lu), trying to migrate older version", (unsigned long)2);
        if (!migrateLanguagesFromVersion(1))
            migrateLanguagesFromVersion(0);
    }
    // Lists read before this point do not know the migrated files; forgetting them makes the next
    // request read the folder again.
    clearAll();
    // Recorded last, and also when there was nothing to migrate, so later starts return at the
    // top.
    defaults->setIntegerForKey(2, migratedVersionKey());
}

QString VXTextLanguageManagerImp::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    size_t settings = 0;
    size_t custom = 0;
    for (const auto& item : repo->rootFolder()->items()) {
        const QString extension = extensionOf(item.get());
        // The comparison adds 1 or 0. The defaults file matches neither extension and is not
        // counted.
        settings += extension == builtInLanguageExtension();
        custom += extension == customLanguageExtension();
    }
    // A folder that holds only the defaults file ends here too.
    if (settings == 0 && custom == 0)
        return QStringLiteral("");
    return QStringLiteral("%1 language settings, %2 custom languages").arg(settings).arg(custom);
}

pf::Ref<VXAssetRepoCopyOperation> VXTextLanguageManagerImp::localToCloudCopyOperation()
{
    // Source first, destination second. Both repositories are named outright, so the direction
    // does not depend on which one is current.
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXTextLanguageManagerImp::cloudToLocalCopyOperation()
{
    // The same call with the two repositories exchanged; mixing up the order would copy over the
    // side meant to be the source.
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

QString VXTextLanguageManagerImp::cloudSyncClientLocalSummary()
{
    return summaryForAssetRepo(assetAccessor()->localAssetRepo().get());
}

QString VXTextLanguageManagerImp::cloudSyncClientCloudSummary()
{
    // Answered before the cloud repository is asked for, so an unavailable cloud is never listed.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
