/*
 * Keeps the language that newly typed text gets and ties it to the keyboard's input source.
 * Languages are made from their codes on demand and held by the manager, and the favourites,
 * cycling and toggling work on those objects. A change of the current language goes through
 * setCurrentInputLanguageValue, which also updates the toggle pair and posts the notification.
 * With synchronisation on, a chosen language selects its keyboard, while a synchronised read goes
 * the other way, from the active source to a language. The installed manager and the platform
 * callbacks are shared by the process behind one mutex, which does not cover a manager's own
 * members.
 */
#include "attributes/language/VXTextLanguageManager.h"

#include "attributes/language/VXFourCharCode.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/SpellChecker.h"
#include "pf/String.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

const QString kFavoriteLanguagesKey = QStringLiteral("favorite-languages");
const QString kDefaultLanguageKey = QStringLiteral("default-language");
const QString kKeyboardSynchronisationKey = QStringLiteral("keyboard-synchronization-enabled");

// The shaping tags of the languages people write most; any other language
// shapes with the script's default system.
struct InputLanguageTag {
    const char* code;
    const char* tag;
};

// Codes are lowercase base codes, since the lookup compares them with the result of
// inputLanguageBaseCode. Tags are padded with a space to four characters.
const InputLanguageTag inputLanguageTags[] = {
    {"ar", "ARA "}, {"de", "DEU "}, {"el", "ELL "}, {"en", "ENG "}, {"es", "ESP "}, {"fa", "FAR "},
    {"fr", "FRA "}, {"he", "IWR "}, {"it", "ITA "}, {"nl", "NLD "}, {"pl", "PLK "}, {"pt", "PTG "},
    {"ru", "RUS "}, {"syr", "SYR "}, {"ur", "URD "}, {"yi", "JII "},
};

// Cuts at the first hyphen or underscore, so both "en-GB" and "en_GB" give "en"; a code without
// either is only lowercased.
QString inputLanguageBaseCode(const QString& code)
{
    const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return (cut < 0 ? code : code.left(cut)).toLower();
}

uint32_t inputLanguageTagForCode(const QString& code)
{
    const QString base = inputLanguageBaseCode(code);
    for (const InputLanguageTag& entry : inputLanguageTags)
        if (base == QLatin1String(entry.code))
            return vxxml_FourCharCodeValue(QString::fromLatin1(entry.tag));
    return vxxml_FourCharCodeValue(QStringLiteral("dflt"));
}

// QLocale falls back to the C locale for a code it does not recognise, and the code itself then
// serves as the name. The region is not part of the name: "en-GB" gives "English".
QString inputLanguageNameForCode(const QString& code)
{
    const QLocale locale(code);
    return locale.language() == QLocale::C ? code : QLocale::languageToString(locale.language());
}

// The dictionary that spells the code's language: the code itself, else
// the first of its regions.
QString inputLanguageSpellingFor(const QString& code, const QStringList& dictionaries)
{
    const QString base = inputLanguageBaseCode(code);
    // The exact match needs a pass of its own, or an earlier region would win: for "en-GB" with
    // "en-US" and "en-GB" listed, a single pass by base code would return "en-US".
    for (const QString& dictionary : dictionaries)
        if (dictionary.compare(code, Qt::CaseInsensitive) == 0)
            return dictionary;
    for (const QString& dictionary : dictionaries)
        if (inputLanguageBaseCode(dictionary) == base)
            return dictionary;
    return QString();
}

// The lock guards the five other members. It is not recursive, so nothing that may come back to
// this state can be called while it is held.
struct InputLanguageShared {
    std::mutex lock;
    pf::Ref<VXTextLanguageManager> installed;
    pf::Ref<VXTextLanguageManager> least;
    VXTextLanguageManager::InputSourceQuery query;
    VXTextLanguageManager::EnabledInputSourcesQuery enabled;
    VXTextLanguageManager::InputSourceSelection selection;
};

InputLanguageShared& inputLanguageShared()
{
    static InputLanguageShared shared;
    return shared;
}

} // namespace

VXTextLanguageManager::VXTextLanguageManager(pf::UserDefaults* defaults,
                                             std::optional<QStringList> spellingDictionaries)
    : defaults_(defaults), spellingDictionaries_(std::move(spellingDictionaries))
{
}

// The pointer is borrowed: the shared state holds the reference, so a caller that keeps the
// manager past a later setSharedManager needs a reference of its own. Creation happens under the
// lock so that two first callers get the same manager.
VXTextLanguageManager* VXTextLanguageManager::sharedManager()
{
    InputLanguageShared& shared = inputLanguageShared();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.installed)
        return shared.installed.get();
    if (!shared.least)
        shared.least = pf::make<VXTextLanguageManager>();
    return shared.least.get();
}

// An empty reference uninstalls the manager. The least manager, once made, is kept meanwhile and
// comes back with the state it had.
void VXTextLanguageManager::setSharedManager(pf::Ref<VXTextLanguageManager> manager)
{
    InputLanguageShared& shared = inputLanguageShared();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.installed = std::move(manager);
}

void VXTextLanguageManager::setInputSourceQuery(InputSourceQuery query)
{
    InputLanguageShared& shared = inputLanguageShared();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.query = std::move(query);
}

void VXTextLanguageManager::setEnabledInputSourcesQuery(EnabledInputSourcesQuery query)
{
    InputLanguageShared& shared = inputLanguageShared();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.enabled = std::move(query);
}

void VXTextLanguageManager::setInputSourceSelection(InputSourceSelection selection)
{
    InputLanguageShared& shared = inputLanguageShared();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.selection = std::move(selection);
}

// The settings passed to the constructor are held as a plain pointer, so they must outlive the
// manager.
pf::UserDefaults* VXTextLanguageManager::defaults() const
{
    return defaults_ ? defaults_ : pf::UserDefaults::standard();
}

// Returns the same object for the same code, which lets the other methods compare languages by
// pointer. The match on the identifier is exact, including case.
VXTextLanguage* VXTextLanguageManager::languageWithID(const QString& identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    VXTextLanguage* none = VXTextLanguage::noneLanguage();
    if (identifier == none->identifier())
        return none;
    for (const auto& language : languages_)
        if (language->identifier() == identifier)
            return language.get();
    // Fetched once and then kept, so dictionaries that appear later are not seen by this manager.
    // A list given to the constructor, even an empty one, is used as it is.
    if (!spellingDictionaries_)
        spellingDictionaries_ = pf::SpellChecker::shared().availableDictionaries();
    pf::Ref<VXTextLanguage> made = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        inputLanguageNameForCode(identifier), identifier, inputLanguageTagForCode(identifier),
        inputLanguageSpellingFor(identifier, *spellingDictionaries_), QString());
    // A document may have brought the language already: that one stands.
    VXTextLanguage* known = VXTextLanguage::matchAndRegisterInContext(made);
    // Holding a reference here keeps the returned plain pointer valid while the manager lives;
    // growth of the vector moves the references, not the languages.
    languages_.push_back(known ? pf::Ref<VXTextLanguage>(known) : made);
    return languages_.back().get();
}

VXTextLanguage* VXTextLanguageManager::defaultLanguage()
{
    VXTextLanguage* chosen = languageWithID(defaults()->stringForKey(kDefaultLanguageKey));
    return chosen ? chosen : VXTextLanguage::noneLanguage();
}

QStringList VXTextLanguageManager::defaultFavoriteCodes() const
{
    // A system locale "en_US" with dictionaries "en_GB" and "de_DE" gives "en", "en", "de". The
    // repeats may stay, because favoriteLanguages drops them.
    QStringList codes{inputLanguageBaseCode(QLocale::system().name())};
    const QStringList dictionaries =
        spellingDictionaries_ ? *spellingDictionaries_ : pf::SpellChecker::shared().availableDictionaries();
    for (const QString& dictionary : dictionaries)
        codes << inputLanguageBaseCode(dictionary);
    // The C locale is named "C", which the base code turns into "c"; it stands for no language.
    codes.removeAll(QStringLiteral("c"));
    return codes;
}

std::vector<VXTextLanguage*> VXTextLanguageManager::favoriteLanguages()
{
    QStringList codes;
    // A stored array replaces the default codes even when it is empty; entries that are not
    // strings are skipped.
    if (pf::Ref<pf::Array> stored = defaults()->arrayForKey(kFavoriteLanguagesKey)) {
        for (size_t i = 0; i < stored->count(); ++i)
            if (auto* code = pf::as<pf::String>(stored->objectAtIndex(i)))
                codes << code->value();
    } else {
        codes = defaultFavoriteCodes();
    }
    std::vector<VXTextLanguage*> favorites;
    // Drops null (from an empty code), the none language and repeats. With default "de" and stored
    // codes "en", "de", " fr " the result is de, en, fr.
    auto add = [&](VXTextLanguage* language) {
        if (language && !language->isNone() && std::find(favorites.begin(), favorites.end(), language) == favorites.end())
            favorites.push_back(language);
    };
    add(defaultLanguage());
    for (const QString& code : codes)
        add(languageWithID(code.trimmed()));
    return favorites;
}

VXTextLanguage* VXTextLanguageManager::nextFavoriteLanguageForLanguage(VXTextLanguage* language)
{
    const std::vector<VXTextLanguage*> favorites = favoriteLanguages();
    if (favorites.empty())
        return nullptr;
    // With favourites de, en, fr: after en comes fr, after fr comes de, and a null or unlisted
    // language gives de.
    const auto at = std::find(favorites.begin(), favorites.end(), language);
    if (at == favorites.end() || at + 1 == favorites.end())
        return favorites.front();
    return *(at + 1);
}

int32_t VXTextLanguageManager::rtfLanguageCodeForLanguage(const VXTextLanguage*) { return 0; }

VXTextLanguage* VXTextLanguageManager::languageForRTFLanguageCode(int32_t) { return nullptr; }

std::vector<VXTextLanguage*> VXTextLanguageManager::knownLanguages()
{
    std::vector<VXTextLanguage*> known;
    for (const auto& language : languages_)
        known.push_back(language.get());
    return known;
}

// Posts no notification, and keeps the languages made so far with the keyboards they were given.
// Dropping the assigned sources makes the next assignment go through the enabled ones again.
void VXTextLanguageManager::clearInputLanguageState()
{
    current_ = nullptr;
    togglePrevious_ = nullptr;
    toggleCurrent_ = nullptr;
    toggleStoreMade_ = false;
    needToStoreInputSourceAssociation_ = false;
    lastKnownInputSource_ = QString();
    lastLanguageForInputSource_.clear();
    assignedInputSources_.clear();
}

bool VXTextLanguageManager::languageKeyboardSynchronisationEnabled() const
{
    return defaults()->boolForKey(kKeyboardSynchronisationKey);
}

void VXTextLanguageManager::setLanguageKeyboardSynchronisationEnabled(bool enabled)
{
    if (enabled != languageKeyboardSynchronisationEnabled())
        defaults()->setBoolForKey(enabled, kKeyboardSynchronisationKey);
}

QString VXTextLanguageManager::currentInputSource() const
{
    InputLanguageShared& shared = inputLanguageShared();
    // The callback is copied under the lock and called after its release, so it may use the
    // manager's static functions without a deadlock.
    InputSourceQuery query;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        query = shared.query;
    }
    return query ? query() : QString();
}

std::vector<VXTextLanguageManager::InputSource> VXTextLanguageManager::enabledInputSources()
{
    EnabledInputSourcesQuery query;
    {
        InputLanguageShared& shared = inputLanguageShared();
        std::lock_guard<std::mutex> guard(shared.lock);
        query = shared.enabled;
    }
    return query ? query() : std::vector<InputSource>();
}

// Each enabled source, in the platform's order, becomes the keyboard of its
// first language unless that language has one; a source goes to one
// language at most. Run again whenever the enabled sources change.
void VXTextLanguageManager::assignDefaultInputSources()
{
    const std::vector<InputSource> enabled = enabledInputSources();
    QStringList identifiers;
    for (const InputSource& source : enabled)
        identifiers << source.identifier;
    // An unchanged list, order included, ends here, so a language whose keyboard was changed since
    // is not given one again on each call.
    if (identifiers == assignedInputSources_)
        return;
    assignedInputSources_ = identifiers;
    // Sources that known languages already use count as taken. With "us" and "gb" both for English
    // and "il" for Hebrew, and no keyboards set yet, English gets "us", "gb" goes to no language
    // and Hebrew gets "il".
    QStringList collected;
    for (VXTextLanguage* language : knownLanguages())
        if (!language->inputMethodID().isEmpty())
            collected << language->inputMethodID();
    for (const InputSource& source : enabled) {
        if (source.identifier.isEmpty() || collected.contains(source.identifier))
            continue;
        collected << source.identifier;
        VXTextLanguage* language = languageWithID(source.languageCode);
        if (language && !language->isNone() && language->inputMethodID().isEmpty())
            language->setInputMethodIDNotify(source.identifier, false);
    }
}

std::vector<VXTextLanguage*> VXTextLanguageManager::languagesForInputSource(const QString& identifier)
{
    std::vector<VXTextLanguage*> found;
    // Languages without a keyboard have an empty inputMethodID, so an empty identifier would match
    // them.
    if (identifier.isEmpty())
        return found;
    for (VXTextLanguage* language : knownLanguages())
        if (language->inputMethodID() == identifier)
            found.push_back(language);
    return found;
}

void VXTextLanguageManager::setCurrentInputLanguageValue(VXTextLanguage* language)
{
    if (language == current_.get())
        return;
    // The pair starts from the default language, so the first switch already has something to
    // toggle back to: default de, then en, gives (de, en). Choosing the default first leaves the
    // pair as it is.
    if (!toggleStoreMade_) {
        toggleCurrent_ = pf::Ref<VXTextLanguage>(defaultLanguage());
        toggleStoreMade_ = true;
    }
    // The new reference is taken before the pair moves, because the language may be the one that
    // togglePrevious_ holds.
    current_ = pf::Ref<VXTextLanguage>(language);
    // Only marks the association as due; the next synchronised read stores it, once it knows the
    // active source.
    needToStoreInputSourceAssociation_ = true;
    if (language != toggleCurrent_.get()) {
        togglePrevious_ = std::move(toggleCurrent_);
        toggleCurrent_ = current_;
    }
    pf::NotificationCenter::defaultCenter().postNotification(VXTextLanguageManagerCurrentInputLanguageChangedNotification,
                                                             this);
}

VXTextLanguage* VXTextLanguageManager::currentInputLanguage(bool synchronise)
{
    if (!synchronise || !languageKeyboardSynchronisationEnabled())
        return current_.get();
    const QString source = currentInputSource();
    // The lookup runs once per change of source. If English was last used with "us" and the user
    // returns to "us" from "il", the remembered English comes back; a source without a remembered
    // or assigned language leaves the current one alone.
    if (source != lastKnownInputSource_) {
        lastKnownInputSource_ = source;
        if (!source.isEmpty()) {
            const auto remembered = lastLanguageForInputSource_.find(source);
            if (remembered != lastLanguageForInputSource_.end()) {
                setCurrentInputLanguageValue(remembered->second.get());
            } else {
                assignDefaultInputSources();
                const std::vector<VXTextLanguage*> own = languagesForInputSource(source);
                VXTextLanguage* preferred = defaultLanguage();
                if (std::find(own.begin(), own.end(), preferred) != own.end())
                    setCurrentInputLanguageValue(preferred);
                else if (!own.empty())
                    setCurrentInputLanguageValue(own.front());
            }
        }
    }
    // Reached also when the source did not change, which is how a language picked by the user gets
    // tied to the active source. Without a source or a language the mark stays set for a later
    // read.
    if (needToStoreInputSourceAssociation_ && !source.isEmpty() && current_) {
        lastLanguageForInputSource_[source] = current_;
        needToStoreInputSourceAssociation_ = false;
    }
    return current_.get();
}

void VXTextLanguageManager::setCurrentInputLanguage(VXTextLanguage* language)
{
    if (!languageKeyboardSynchronisationEnabled()) {
        setCurrentInputLanguageValue(language);
        return;
    }
    if (language == currentInputLanguage(false))
        return;
    // Must come before the keyboard is read below, since this may be what gives the language its
    // inputMethodID.
    assignDefaultInputSources();
    InputSourceSelection selection;
    {
        InputLanguageShared& shared = inputLanguageShared();
        std::lock_guard<std::mutex> guard(shared.lock);
        selection = shared.selection;
    }
    // The keyboard changes with the language; a source no longer enabled
    // selects nothing and the language changes all the same.
    if (language && !language->inputMethodID().isEmpty() && selection)
        selection(language->inputMethodID());
    setCurrentInputLanguageValue(language);
    // Records the switch made here as already seen. Otherwise the next synchronised read would
    // take it for the user's change of keyboard and could replace the language just chosen with
    // the one remembered for that source.
    lastKnownInputSource_ = currentInputSource();
}

// Reads the current language without synchronising, so the step starts from the language last set;
// before one is set, it goes to the first favourite.
void VXTextLanguageManager::cycleInputLanguage()
{
    if (VXTextLanguage* next = nextFavoriteLanguageForLanguage(currentInputLanguage(false)))
        setCurrentInputLanguage(next);
}

void VXTextLanguageManager::toggleInputLanguage()
{
    if (!toggleStoreMade_) {
        toggleCurrent_ = pf::Ref<VXTextLanguage>(defaultLanguage());
        toggleStoreMade_ = true;
    }
    VXTextLanguage* target = togglePrevious_.get();
    // With favourites de, en, fr and no language chosen yet, the inner call gives de and the outer
    // one en. Once a previous language exists, setting it swaps the pair, so repeated toggles
    // alternate between the two.
    if (!target)
        target = nextFavoriteLanguageForLanguage(nextFavoriteLanguageForLanguage(currentInputLanguage(false)));
    if (target)
        setCurrentInputLanguage(target);
}
