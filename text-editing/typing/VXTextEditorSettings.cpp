// The text editor's settings in the user defaults: typographer quotes, the
// Hebrew-quote fix and the spell-as-you-type mode, and each editor's cache
// of them.

#include "text-editing/typing/VXTextEditor.h"

#include "pf/Number.h"
#include "pf/UserDefaults.h"

namespace {

const QString kSpellAsYouTypeModeKey = QStringLiteral("vxSpellAsYouTypeMode");
const QString kFixHebrewQuotesKey = QStringLiteral("fix-hebrew-quotes");
const QString kTypographerQuotesEnabledKey = QStringLiteral("typographer quotes enabled");
const QString kDefaultTypographerQuotesOptionsKey = QStringLiteral("default typorgrapher quotes options");

// The three setters call this after writing, so a listener that reads the defaults in response
// already gets the new value.
void settingsChanged()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXTextEditorSettingsDidChangeNotification, nullptr);
}

} // namespace

void VXTextEditor::registerDefaults()
{
    // The initializer of a function-local static runs once, on the first call, and other threads
    // wait for it. Later calls cost next to nothing, so getters can call this every time.
    static const bool registered = [] {
        auto defaults = pf::MutableDictionary::create();
        // Spelling is checked word by word as the user types until they
        // turn it off.
        defaults->setObjectForKey(pf::Number::withInteger(1), kSpellAsYouTypeModeKey);
        defaults->setObjectForKey(pf::Number::withBool(true), kFixHebrewQuotesKey);
        pf::UserDefaults::standard()->registerDefaults(defaults.get());
        return true;
    }();
    (void)registered;
}

// registerDefaults() supplies no value for this key, so there is no need to call it before
// reading, unlike in fixHebrewQuotes().
bool VXTextEditor::typographerQuotesEnabled()
{
    return pf::UserDefaults::standard()->boolForKey(kTypographerQuotesEnabledKey);
}

void VXTextEditor::setTypographerQuotesEnabled(bool enabled)
{
    pf::UserDefaults::standard()->setBoolForKey(enabled, kTypographerQuotesEnabledKey);
    settingsChanged();
}

bool VXTextEditor::fixHebrewQuotes()
{
    // Has to come before the read, because the value true for this key is supplied by
    // registerDefaults().
    registerDefaults();
    return pf::UserDefaults::standard()->boolForKey(kFixHebrewQuotesKey);
}

pf::Ref<VXTypographerQuotesOptions> VXTextEditor::defaultTypographeQuotesOptions()
{
    pf::Ref<pf::Dictionary> stored = pf::UserDefaults::standard()->dictionaryForKey(kDefaultTypographerQuotesOptionsKey);
    pf::Ref<VXTypographerQuotesOptions> options = VXTypographerQuotesOptions::initWithDictionary(stored.get());
    // If initWithDictionary() gives null, a newly created options object stands in for the stored
    // one.
    return options ? options : VXTypographerQuotesOptions::create();
}

void VXTextEditor::setDefaultTypographeQuotesOptions(const VXTypographerQuotesOptions* options)
{
    // Null removes the entry instead of storing an empty one, which sends the next read to the
    // fallback in defaultTypographeQuotesOptions().
    if (options)
        pf::UserDefaults::standard()->setObjectForKey(options->dictionaryRepresentation(),
                                                      kDefaultTypographerQuotesOptionsKey);
    else
        pf::UserDefaults::standard()->removeObjectForKey(kDefaultTypographerQuotesOptionsKey);
    settingsChanged();
}

int32_t VXTextEditor::defaultSpellAsYouTypeMode()
{
    registerDefaults();
    return int32_t(pf::UserDefaults::standard()->integerForKey(kSpellAsYouTypeModeKey));
}

void VXTextEditor::setDefaultSpellAsYouTypeMode(int32_t mode)
{
    pf::UserDefaults::standard()->setIntegerForKey(mode, kSpellAsYouTypeModeKey);
    settingsChanged();
}

const VXTypographerQuotesOptions* VXTextEditor::typographerQuotesOptions()
{
    // Null is a valid cached answer, meaning the quotes are off, so a separate flag records
    // whether the cache is filled. The returned pointer belongs to the cache and may die when the
    // options are next rebuilt, so callers should not keep it.
    if (!typographerQuotesValid_) {
        typographerQuotesOptions_ = typographerQuotesEnabled() ? defaultTypographeQuotesOptions() : nullptr;
        typographerQuotesValid_ = true;
    }
    return typographerQuotesOptions_.get();
}

int32_t VXTextEditor::spellAsYouTypeMode()
{
    if (!spellAsYouTypeModeValid_) {
        // An editor that shows no spelling marks gets mode 0 whatever the user chose, and the
        // tests for a nonzero mode then skip its work.
        spellAsYouTypeMode_ = allowSpellingMarks_ ? defaultSpellAsYouTypeMode() : 0;
        spellAsYouTypeModeValid_ = true;
    }
    return spellAsYouTypeMode_;
}

void VXTextEditor::userDefaultsChanged()
{
    // Only the flags are cleared. Each value is read again when its getter is next called.
    typographerQuotesValid_ = false;
    spellAsYouTypeModeValid_ = false;
}
