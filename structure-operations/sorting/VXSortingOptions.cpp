/*
 * Builds the default sorting options, turns options into a keyed dictionary and back, and keeps
 * the last used set in the user defaults. Writing and reading share one set of key strings, so
 * whatever dictionaryRepresentation stores, initWithDictionary must accept under the same key and
 * number kind. Reading collects everything in a local Values and makes an object only after every
 * check has passed, so a caller gets complete options or none.
 */
#include "structure-operations/sorting/VXSortingOptions.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

namespace {

// These strings are the stored format. Changing one, even the spelling of "sortItemDelimterType",
// makes initWithDictionary reject dictionaries saved earlier, because a required key would be
// missing.
const QString kSortAscending = QStringLiteral("sortAscending");
const QString kDelimiterType = QStringLiteral("sortItemDelimterType");
const QString kCustomDelimiter = QStringLiteral("customSortItemDelimiter");
const QString kSortingMethod = QStringLiteral("sortingMethod");
const QString kSecondaryActive = QStringLiteral("secondarySortActive");
const QString kSecondaryPrefix = QStringLiteral("secondarySortPrefix");
const QString kIgnoreActive = QStringLiteral("ignoreActive");
const QString kIgnoreList = QStringLiteral("ignoreList");
const QString kIgnoreEnclosure = QStringLiteral("ignoreEnclosure");
const QString kRemoveEnclosure = QStringLiteral("removeIgnoreEnclosure");
const QString kLanguage = QStringLiteral("languageIdentifier");

// Gives null both for a missing key and for a number of the wrong kind; a caller that must tell
// the two apart has to look up the key itself.
const pf::Number* numberOfKind(const pf::Dictionary* d, const QString& key, bool boolean)
{
    auto* n = pf::as<pf::Number>(d->objectForKey(key));
    // Booleans and integers are kept apart: without the kind test a stored true could pass for
    // delimiter type 1, a paragraph.
    if (!n || n->isFloatingPoint() || (n->kind() == pf::Number::Kind::Bool) != boolean)
        return nullptr;
    return n;
}

} // namespace

QStringList VXSortingOptions::defaultIgnoreList()
{
    // The key itself is the list where no translation exists.
    const QString list = QStringLiteral("the +a +an ");
    // The plus sign separates the entries so that the space ending each one survives the split.
    return list.split(QLatin1Char('+'));
}

pf::Ref<VXSortingOptions> VXSortingOptions::defaultAscendingSortOptions()
{
    // Fields not set here keep the defaults of Values. The ignore list is therefore filled in
    // while ignoreActive stays false.
    Values values;
    values.ignoreList = defaultIgnoreList();
    // Keeps only the language part of the system locale's name: "en_US" gives "en".
    values.languageIdentifier = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    return pf::make<VXSortingOptions>(std::move(values));
}

pf::Ref<VXSortingOptions> VXSortingOptions::defaultDescendingSortOptions()
{
    return defaultAscendingSortOptions()->sortingOptionsBySetting([](Values& v) { v.sortAscending = false; });
}

QLocale VXSortingOptions::locale() const
{
    // QLocale falls back to the C locale for a name it doesn't recognise, so only an empty
    // identifier means the system's locale.
    return values_.languageIdentifier.isEmpty() ? QLocale::system() : QLocale(values_.languageIdentifier);
}

pf::Ref<pf::Dictionary> VXSortingOptions::dictionaryRepresentation() const
{
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::numBool(values_.sortAscending), kSortAscending);
    d->setObjectForKey(pf::num(values_.sortItemDelimterType), kDelimiterType);
    d->setObjectForKey(pf::String::make(values_.customSortItemDelimiter), kCustomDelimiter);
    d->setObjectForKey(pf::num(values_.sortingMethod), kSortingMethod);
    d->setObjectForKey(pf::numBool(values_.secondarySortActive), kSecondaryActive);
    d->setObjectForKey(pf::String::make(values_.secondarySortPrefix), kSecondaryPrefix);
    d->setObjectForKey(pf::numBool(values_.ignoreActive), kIgnoreActive);
    auto list = pf::MutableArray::create();
    for (const QString& entry : values_.ignoreList)
        list->addObject(pf::String::make(entry));
    d->setObjectForKey(list, kIgnoreList);
    // A missing key is how "no enclosure" is stored; a null value is never written.
    if (values_.ignoreEnclosure)
        d->setObjectForKey(pf::num(values_.ignoreEnclosure->value()), kIgnoreEnclosure);
    d->setObjectForKey(pf::numBool(values_.removeIgnoreEnclosure), kRemoveEnclosure);
    d->setObjectForKey(pf::String::make(values_.languageIdentifier), kLanguage);
    return d;
}

pf::Ref<VXSortingOptions> VXSortingOptions::initWithDictionary(const pf::Dictionary* d)
{
    if (!d)
        return nullptr;
    const pf::Number* ascending = numberOfKind(d, kSortAscending, true);
    const pf::Number* type = numberOfKind(d, kDelimiterType, false);
    const pf::Number* method = numberOfKind(d, kSortingMethod, false);
    const pf::Number* secondary = numberOfKind(d, kSecondaryActive, true);
    const pf::Number* ignore = numberOfKind(d, kIgnoreActive, true);
    const pf::Number* remove = numberOfKind(d, kRemoveEnclosure, true);
    auto* custom = pf::as<pf::String>(d->objectForKey(kCustomDelimiter));
    auto* prefix = pf::as<pf::String>(d->objectForKey(kSecondaryPrefix));
    auto* language = pf::as<pf::String>(d->objectForKey(kLanguage));
    auto* list = pf::as<pf::Array>(d->objectForKey(kIgnoreList));
    // Tests the pointers, not the values, so a stored false, 0 or empty string passes. The
    // enclosure is left out here because it may rightly be absent.
    if (!ascending || !type || !method || !secondary || !ignore || !remove || !custom || !prefix || !language || !list)
        return nullptr;
    Values values;
    values.sortAscending = ascending->boolValue();
    values.sortItemDelimterType = type->intValue();
    values.customSortItemDelimiter = custom->value();
    values.sortingMethod = method->intValue();
    values.secondarySortActive = secondary->boolValue();
    values.secondarySortPrefix = prefix->value();
    values.ignoreActive = ignore->boolValue();
    for (uint64_t i = 0; i < list->count(); ++i) {
        auto* entry = pf::as<pf::String>(list->objectAtIndex(i));
        // One entry that is not a string rejects the whole dictionary, not just that entry.
        if (!entry)
            return nullptr;
        values.ignoreList << entry->value();
    }
    // Presence is checked first because numberOfKind returns null for absent and for wrong kind
    // alike: absent means no enclosure, while a wrong kind or an unknown value fails the read.
    if (d->objectForKey(kIgnoreEnclosure)) {
        const pf::Number* enclosure = numberOfKind(d, kIgnoreEnclosure, false);
        values.ignoreEnclosure = enclosure ? VXIgnoreEnclosureType::ignoreEnclosureTypeWithValue(enclosure->intValue())
                                           : nullptr;
        if (!values.ignoreEnclosure)
            return nullptr;
    }
    values.removeIgnoreEnclosure = remove->boolValue();
    values.languageIdentifier = language->value();
    return pf::make<VXSortingOptions>(std::move(values));
}

pf::Ref<VXSortingOptions> VXSortingOptions::lastSortingOptions()
{
    // The temporary that owns the dictionary lives until this full expression ends, and the result
    // holds its own strings, so the raw pointer is needed only during the call.
    return initWithDictionary(pf::UserDefaults::standard()->dictionaryForKey(VXSortingOptionsLastSortingOptionsKey).get());
}

void VXSortingOptions::setLastSortingOptions(const VXSortingOptions* options)
{
    // Null clears the stored entry instead of saving defaults.
    if (options)
        pf::UserDefaults::standard()->setObjectForKey(options->dictionaryRepresentation(),
                                                      VXSortingOptionsLastSortingOptionsKey);
    else
        pf::UserDefaults::standard()->removeObjectForKey(VXSortingOptionsLastSortingOptionsKey);
}

bool VXSortingOptions::isEqual(const pf::Object* other) const
{
    // The cast gives null for a null argument as well as for another class, so both compare
    // unequal.
    auto* o = dynamic_cast<const VXSortingOptions*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // Compares stored values, not their effect: sorting methods 1 and 2 are both numeric yet
    // unequal, and the same ignore words in another order differ. Enclosures are compared by
    // address, which relies on each being a single shared object.
    return a.sortAscending == b.sortAscending && a.sortItemDelimterType == b.sortItemDelimterType &&
           a.customSortItemDelimiter == b.customSortItemDelimiter && a.sortingMethod == b.sortingMethod &&
           a.secondarySortActive == b.secondarySortActive && a.secondarySortPrefix == b.secondarySortPrefix &&
           a.ignoreActive == b.ignoreActive && a.ignoreList == b.ignoreList && a.ignoreEnclosure == b.ignoreEnclosure &&
           a.removeIgnoreEnclosure == b.removeIgnoreEnclosure && a.languageIdentifier == b.languageIdentifier;
}
