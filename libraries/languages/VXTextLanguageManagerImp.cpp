/*
 * Builds and caches the lists of text languages, maps languages to and from RTF codes and OpenType
 * tags, and offers them to menus and to the editor in front. The built-in table is read on demand;
 * allLanguages and fullLanguageList are put together from it and the custom languages, and again
 * after clearCaches. The lists hold plain pointers, the built-in ones kept alive by held_. A
 * change to a listed language is stored, then the caches are cleared, then the list notification
 * is posted, so observers read the new state.
 */
#include "libraries/languages/VXTextLanguageManagerImp.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/assets/VXAssetNames.h"
#include "libraries/languages/VXLanguageData.h"

#include "foundation/logging/VXLog.h"
#include "attributes/language/VXFourCharCode.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/NotificationCenter.h"
#include "pf/SpellChecker.h"
#include "pf/String.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

const QString kDefaultLanguageKey = QStringLiteral("default-language");
const QString kKeyboardSynchronisationKey = QStringLiteral("keyboard-synchronization-enabled");

// The none language keeps its own name. For the others QLocale gives the language without a
// region, and an identifier it does not know stands for itself.
QString displayNameForIdentifier(const QString& identifier)
{
    if (identifier == VXTextLanguage::noneLanguage()->identifier())
        return VXTextLanguage::noneLanguage()->name();
    const QLocale locale(identifier);
    return locale.language() == QLocale::C ? identifier : QLocale::languageToString(locale.language());
}

// The none language goes first whatever its name; fullLanguageList relies on this when it takes
// the front element. The rest are ordered by displayed name, ignoring case, and equal names keep
// the table's order.
void sortBuiltInLanguages(std::vector<VXTextLanguage*>* languages)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(languages->begin(), languages->end(), [&](VXTextLanguage* a, VXTextLanguage* b) {
        if (a->isNone() != b->isNone())
            return a->isNone();
        return collator.compare(a->name(), b->name()) < 0;
    });
}

// Reads the tag from its highest byte down: 0x41464B20 gives A, F, K and a space.
QString tagText(uint32_t tag)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(char16_t((tag >> shift) & 0xFF));
    return text;
}

// Compares addresses, so two objects with the same identifier count as different.
bool contains(const std::vector<VXTextLanguage*>& languages, const VXTextLanguage* language)
{
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

} // namespace

VXTextLanguageManagerImp::VXTextLanguageManagerImp(std::optional<QString> languageData,
                                                   std::optional<QStringList> spellingDictionaries)
    : languageData_(languageData ? *languageData : VXBuiltInLanguageData()),
      spellingDictionaries_(std::move(spellingDictionaries))
{
    auto& center = pf::NotificationCenter::defaultCenter();
    // Both kinds of change go to one handler. The block keeps a bare this, which is why the
    // destructor must remove the observers.
    for (int i = 0; i < 2; ++i)
        observers_[i] = center.addObserver(i == 0 ? VXTextLanguageDidChangeMiscNotification
                                                  : VXTextLanguageDidChangeRenderingNotification,
                                           nullptr, [this](const pf::Notification& n) { languageDidChange(n); });
}

VXTextLanguageManagerImp::~VXTextLanguageManagerImp()
{
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
}

VXTextLanguageRegistry* VXTextLanguageRegistry::shared() { return VXTextLanguageManagerImp::installShared(); }

VXTextLanguageManagerImp* VXTextLanguageManagerImp::installShared()
{
    // Never destroyed: its library watch belongs to a run loop that may be
    // gone at exit.
    // The holder stays reachable (the leak checker sees it kept).
    static pf::Ref<VXTextLanguageManagerImp>* const shared = [] {
        // Code run from this initializer must not come back to installShared or
        // VXTextLanguageRegistry::shared: re-entering the initialization of a static local is
        // undefined behavior.
        auto* made = new pf::Ref<VXTextLanguageManagerImp>(pf::make<VXTextLanguageManagerImp>());
        VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::TextLanguages, made->get());
        VXTextLanguageManager::setSharedManager(*made);
        (*made)->fullLanguageList();
        return made;
    }();
    return shared->get();
}

// Lists

void VXTextLanguageManagerImp::hold(VXTextLanguage* language)
{
    // A language is held once however often it is loaded. held_ is what keeps the plain pointers
    // in the lists valid.
    for (const auto& held : held_)
        if (held.get() == language)
            return;
    held_.push_back(pf::Ref<VXTextLanguage>(language));
}

void VXTextLanguageManagerImp::loadLanguageData()
{
    // Asked for once and then kept, even across forgetWhatWasRead, just like a list given to the
    // constructor.
    if (!spellingDictionaries_)
        spellingDictionaries_ = pf::SpellChecker::shared().availableDictionaries();
    builtIn_.clear();
    codeToLanguage_.clear();
    languageToCode_.clear();
    for (const VXLanguageDataLine& line : VXParseLanguageData(languageData_)) {
        // A dictionary that is not available is left out: "da_DK" is passed on only if the list
        // names it, otherwise the language gets a null spelling language.
        const QString spelling = spellingDictionaries_->contains(line.spellingLanguage) ? line.spellingLanguage : QString();
        auto made = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
            displayNameForIdentifier(line.identifier), line.identifier, vxxml_FourCharCodeValue(line.openTypeTag),
            spelling, QString());
        // When a matching language is already registered, that object is used and the new one
        // dropped, so code holding it and the lists share one object.
        VXTextLanguage* known = VXTextLanguage::matchAndRegisterInContext(made);
        VXTextLanguage* language = known ? known : made.get();
        hold(language);
        if (!contains(builtIn_, language))
            builtIn_.push_back(language);
        // Each code reads as the language, but just the first is written: 2070 and 1046 both give
        // "pt", and "pt" is written as 2070. A code found on two lines would go to the later one.
        for (int32_t code : line.rtfCodes)
            codeToLanguage_[code] = language;
        if (!line.rtfCodes.empty())
            languageToCode_[language->identifier()] = line.rtfCodes.front();
    }
    sortBuiltInLanguages(&builtIn_);
    // Set before the settings are assigned, so that a call to builtInLanguages from there would
    // get the finished list instead of loading again.
    builtInLoaded_ = true;
    assignBuiltInLanguagesSettings();
}

const std::vector<VXTextLanguage*>& VXTextLanguageManagerImp::builtInLanguages()
{
    if (!builtInLoaded_)
        loadLanguageData();
    return builtIn_;
}

// Built-in languages come first, so searches that stop at the first hit prefer them to custom
// ones.
const std::vector<VXTextLanguage*>& VXTextLanguageManagerImp::allLanguages()
{
    if (!allValid_) {
        all_ = builtInLanguages();
        for (VXTextLanguage* language : customLanguages())
            all_.push_back(language);
        allValid_ = true;
    }
    return all_;
}

std::vector<VXTextLanguage*> VXTextLanguageManagerImp::favoriteLanguages()
{
    assignDefaultInputSources();
    const QStringList sources = activeInputMethodIDList();
    std::vector<VXTextLanguage*> favorites;
    VXTextLanguage* preferred = defaultLanguage();
    // The default language leads even if it has no enabled input source; the others qualify by
    // having one. The contains test below keeps the default from appearing twice.
    if (preferred && !preferred->isNone())
        favorites.push_back(preferred);
    for (VXTextLanguage* language : allLanguages())
        if (!language->inputMethodID().isEmpty() && sources.contains(language->inputMethodID()) &&
            !contains(favorites, language))
            favorites.push_back(language);
    return favorites;
}

// The order is none, favorites, other built-in languages, other custom ones, with a null entry as
// separator between groups. With German and French as favorites it starts none, null, German,
// French, null. The favorites and the custom group disappear together with their separator when
// empty. VXTextLanguagePopupModel counts on none and a separator being the first two entries.
const std::vector<VXTextLanguage*>& VXTextLanguageManagerImp::fullLanguageList()
{
    if (fullListValid_)
        return fullList_;
    const std::vector<VXTextLanguage*>& builtIn = builtInLanguages();
    const std::vector<VXTextLanguage*> favorites = favoriteLanguages();
    fullList_.clear();
    if (!builtIn.empty())
        fullList_.push_back(builtIn.front());
    if (!favorites.empty()) {
        fullList_.push_back(nullptr);
        fullList_.insert(fullList_.end(), favorites.begin(), favorites.end());
    }
    fullList_.push_back(nullptr);
    for (VXTextLanguage* language : builtIn)
        if (!language->isNone() && !contains(favorites, language))
            fullList_.push_back(language);
    std::vector<VXTextLanguage*> others;
    for (VXTextLanguage* language : customLanguages())
        if (!contains(favorites, language))
            others.push_back(language);
    if (!others.empty()) {
        fullList_.push_back(nullptr);
        fullList_.insert(fullList_.end(), others.begin(), others.end());
    }
    fullListValid_ = true;
    return fullList_;
}

VXTextLanguage* VXTextLanguageManagerImp::lookupLanguageWithIDInArray(const QString& identifier,
                                                                      const std::vector<VXTextLanguage*>& languages)
{
    // Null entries are passed over, so a list with separators can be searched too.
    for (VXTextLanguage* language : languages)
        if (language && language->identifier() == identifier)
            return language;
    return nullptr;
}

VXTextLanguage* VXTextLanguageManagerImp::languageWithID(const QString& identifier)
{
    return lookupLanguageWithIDInArray(identifier, allLanguages());
}

bool VXTextLanguageManagerImp::isBuiltInLanguage(const VXTextLanguage* language)
{
    return contains(builtInLanguages(), language);
}

VXTextLanguage* VXTextLanguageManagerImp::languageForOpenTypeLanguage(uint32_t tag)
{
    // The none tag gives null, not the none language, so callers have to test the result.
    if (tag == VXNoOpenTypeLanguageTag)
        return nullptr;
    for (VXTextLanguage* language : allLanguages())
        if (language->openTypeLanguage() == tag)
            return language;
    const QString text = tagText(tag);
    auto made = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("Custom OT '%1'").arg(text), VXTextLanguage::generateUniqueIdentifier(), tag,
        QString(QLatin1String("")), QString());
    VXTextLanguage* known = VXTextLanguage::matchAndRegisterInContext(made);
    openTypeCustoms_.push_back(known ? pf::Ref<VXTextLanguage>(known) : made);
    return openTypeCustoms_.back().get();
}

void VXTextLanguageManagerImp::addCustomLanguage(VXTextLanguage* language)
{
    if (!language)
        return;
    pf::Ref<VXTextLanguage> kept(language);
    VXTextLanguage* known = VXTextLanguage::matchAndRegisterInContext(kept);
    hold(known ? known : language);
    // Written before the custom list is marked unread and the observers are told, so a list read
    // again in response can include the new language.
    storeLanguageDictionaryRepresentation(language->extractDictionaryRepresentation().get(), language->identifier());
    customLoaded_ = false;
    clearCaches();
    postListChanged();
}

void VXTextLanguageManagerImp::deleteCustomLanguage(VXTextLanguage* language)
{
    if (!language)
        return;
    // The file of a custom language is a ".cld" whatever its identifier
    // looks like, as the list reads it.
    const QString name = language->identifier() + QLatin1Char('.') + customLanguageExtension();
    // A name the check refuses, or one without a file, removes nothing; the lists are marked stale
    // and the change is announced all the same.
    if (VXAssetNameIsSafe(name))
        if (auto item = assetAccessor()->currentAssetRepo()->rootFolder()->itemNamed(name))
            item->removeFromStorage();
    customLoaded_ = false;
    clearCaches();
    postListChanged();
}

// Default language and the keyboard switch

VXTextLanguage* VXTextLanguageManagerImp::defaultLanguage()
{
    // Reading can write: when the stored identifier names no known language, for instance a custom
    // one since deleted, the none language is stored in its place. This posts no notification, as
    // fullLanguageList comes through here while it is still building its list.
    const pf::Ref<pf::Dictionary> stored = loadDefaultsDictionary();
    if (VXTextLanguage* found = languageWithID(pf::stringValue(stored->objectForKey(kDefaultLanguageKey))))
        return found;
    const QString none = VXTextLanguage::noneLanguage()->identifier();
    modifyDefaultsDictionary([&](pf::MutableDictionary* defaults) {
        defaults->setObjectForKey(pf::str(none), kDefaultLanguageKey);
        return true;
    });
    VXTextLanguage* found = languageWithID(none);
    return found ? found : VXTextLanguage::noneLanguage();
}

void VXTextLanguageManagerImp::setDefaultLanguage(VXTextLanguage* language)
{
    const QString identifier = (language ? language : VXTextLanguage::noneLanguage())->identifier();
    modifyDefaultsDictionary([&](pf::MutableDictionary* defaults) {
        defaults->setObjectForKey(pf::str(identifier), kDefaultLanguageKey);
        return true;
    });
    // The favorites begin with the default language, so the full list is out of date after this
    // change.
    clearCaches();
    postListChanged();
}

bool VXTextLanguageManagerImp::languageKeyboardSynchronisationEnabled() const
{
    // Read once and kept until synchronisationCache_ is reset. A missing entry counts as off.
    if (!synchronisationCache_) {
        const pf::Object* value = loadDefaultsDictionary()->objectForKey(kKeyboardSynchronisationKey);
        synchronisationCache_ = value && pf::boolValue(value);
    }
    return *synchronisationCache_;
}

void VXTextLanguageManagerImp::setLanguageKeyboardSynchronisationEnabled(bool enabled)
{
    if (enabled == languageKeyboardSynchronisationEnabled())
        return;
    modifyDefaultsDictionary([&](pf::MutableDictionary* defaults) {
        defaults->setObjectForKey(pf::Number::withBool(enabled), kKeyboardSynchronisationKey);
        return true;
    });
    // Dropped rather than set to the new value, so the next read shows what the defaults really
    // hold.
    synchronisationCache_.reset();
}

// RTF codes

int32_t VXTextLanguageManagerImp::rtfLanguageCodeForLanguage(const VXTextLanguage* language)
{
    // Called for its side effect: loading the table fills the code maps.
    builtInLanguages();
    if (!language)
        return 0;
    const auto found = languageToCode_.find(language->identifier());
    // 0 means no code: for null, for a table line without codes and for a language whose
    // identifier is not in the table.
    return found == languageToCode_.end() ? 0 : found->second;
}

VXTextLanguage* VXTextLanguageManagerImp::languageForRTFLanguageCode(int32_t code)
{
    builtInLanguages();
    const auto found = codeToLanguage_.find(code);
    // An unknown code gives the none language, not null. Reading and writing need not give the
    // same code back: 2057 reads as "en", which is written as 1033.
    return found == codeToLanguage_.end() ? VXTextLanguage::noneLanguage() : found->second;
}

QString VXTextLanguageManagerImp::nameForRTFLanguageCode(int32_t code) { return QStringLiteral("Custom (%1)").arg(code); }

// Input sources

QStringList VXTextLanguageManagerImp::activeInputMethodIDList() const
{
    QStringList identifiers;
    for (const InputSource& source : enabledInputSources())
        if (!source.identifier.isEmpty())
            identifiers << source.identifier;
    return identifiers;
}

void VXTextLanguageManagerImp::refreshInputMethodList()
{
    // Which languages are favorites depends on the enabled sources, so the caches go before the
    // notification, on which the pop-up models rebuild their menus.
    clearCaches();
    assignDefaultInputSources();
    pf::NotificationCenter::defaultCenter().postNotification(VXTextLanguageManagerInputMethodListChangedNotification, this);
}

// The editor in front

void VXTextLanguageManagerImp::resignFrontLanguageUIClient(VXTextLanguageUIClient* client)
{
    // A client that resigns late must not displace one that has come to the front since.
    if (frontClient_ == client)
        frontClient_ = nullptr;
}

void VXTextLanguageManagerImp::adjustForLanguageUIClient(VXTextLanguageUIClient* client)
{
    if (!client || client != frontClient_)
        return;
    // Text of no language (or a selection of several) tells nothing of what
    // comes next: the input language stays the keyboard's or the last one.
    pf::Ref<pf::Object> shown = client->currentTextLanguage();
    auto* language = pf::as<VXTextLanguage>(shown.get());
    if (!language || language == VXTextLanguage::noneLanguage())
        return;
    setCurrentInputLanguage(language);
}

// Receives the command of the items contextualActionItem makes. It asks for the front editor when
// an item is validated or performed, not when the menu is built, so the choice goes to whichever
// editor is in front then. The manager is kept as a plain reference and must outlive the target.
class VXTextLanguageManagerImp::LanguageItemsTarget : public pf::Object, public VXContextualActionTarget {
public:
    explicit LanguageItemsTarget(VXTextLanguageManagerImp& manager) : manager_(manager) {}
    const char* className() const override { return "VXTextLanguageItemsTarget"; }
    bool respondsToContextualCommand(VXCommand command) const override { return command == VXCommand::SetTextLanguage; }
    bool validatesContextualActionItems() const override { return true; }
    bool validateContextualActionItem(VXContextualActionItem*) override
    {
        return manager_.frontClient_ && manager_.frontClient_->canEditTextLanguage();
    }
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override
    {
        auto* language = item ? pf::as<VXTextLanguage>(item->representedObject()) : nullptr;
        // Validation also establishes that frontClient_ is set, which the call below depends on.
        if (!respondsToContextualCommand(command) || !language || !validateContextualActionItem(item))
            return false;
        manager_.frontClient_->setCurrentTextLanguage(language);
        return true;
    }

private:
    VXTextLanguageManagerImp& manager_;
};

pf::Ref<VXContextualActionItem> VXTextLanguageManagerImp::contextualActionItem()
{
    // One target serves all the items and is kept here, because the items are handed a plain
    // pointer to it.
    if (!itemsTarget_)
        itemsTarget_ = pf::make<LanguageItemsTarget>(*this);
    VXTextLanguage* current = currentInputLanguage(false);
    auto items = pf::MutableArray::create();
    for (VXTextLanguage* language : allLanguages()) {
        auto item = VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
            language->name(), QString(), itemsTarget_.get(), VXCommand::SetTextLanguage,
            pf::Ref<pf::Object>(language));
        // The state marks the current input language by address, so at most one object in the menu
        // carries 1.
        item->setState(language == current ? 1 : 0);
        items->addObject(item);
    }
    return VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(VXCommand::SetTextLanguage,
                                                                                        items, true);
}

// Caches

void VXTextLanguageManagerImp::clearCaches()
{
    // Only the combined lists become stale; the built-in and custom languages stay loaded. The old
    // entries remain in the vectors until the next call rebuilds them.
    fullListValid_ = false;
    allValid_ = false;
}

void VXTextLanguageManagerImp::clearAll()
{
    forgetWhatWasRead();
    clearInputLanguageState();
}

void VXTextLanguageManagerImp::forgetWhatWasRead()
{
    // The vectors behind allLanguages and fullLanguageList are marked stale but not emptied, and
    // releasing held_ below can destroy languages they point to. Pointers taken from a list
    // earlier must not be used after this unless the caller holds a reference.
    clearCaches();
    synchronisationCache_.reset();
    builtInLoaded_ = false;
    customLoaded_ = false;
    builtIn_.clear();
    custom_.clear();
    codeToLanguage_.clear();
    languageToCode_.clear();
    // Languages that others hold stay registered and are found again.
    held_.clear();
}

void VXTextLanguageManagerImp::reloadLanguages()
{
    clearAll();
    postListChanged();
}

void VXTextLanguageManagerImp::libraryFolderChanged()
{
    // Unlike reloadLanguages, this leaves the input language state alone.
    forgetWhatWasRead();
    postListChanged();
}

void VXTextLanguageManagerImp::postListChanged()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXTextLanguageManagerLanguageListChangedNotification, this);
}

// Stores a changed language if this registry lists it. Once the custom list is loaded, membership
// in it decides; before that, an existing file for the identifier is enough.
void VXTextLanguageManagerImp::languageDidChange(const pf::Notification& notification)
{
    auto* language = pf::as<VXTextLanguage>(notification.object);
    if (!language) {
        VXLog_imp(1, "%s notification object not a language, this is unexpected. Object = %@", __PRETTY_FUNCTION__,
                  notification.object);
        return;
    }
    // Languages this registry does not list (a document's own, a tag's
    // stand-in) are not ours to store. The custom list is not read again
    // here: that would put the file's old values over the change.
    const bool listed = contains(builtInLanguages(), language) ||
                        (customLoaded_ ? contains(custom_, language)
                                       : itemForLanguageWithID(language->identifier(), false) != nullptr);
    // Stored before the notification below, so observers that read the lists again find the
    // changed values.
    if (listed)
        storeLanguageDictionaryRepresentation(language->extractDictionaryRepresentation().get(), language->identifier());
    // A change of an unlisted language is neither stored nor announced, but the caches are cleared
    // for it as well.
    clearCaches();
    if (listed)
        postListChanged();
}
