// The document preferences: user-defaults keys the document class owns,
// registered once per process, with their accessors.

#include "window/document/VXTarsinDocument.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace {

// Keeps the application-wide document settings in the user-defaults store and supplies the value
// each one has until the user chooses another. The public accessors reach the store through
// defaults(), which first runs initializeClass(), so no getter can read a key before its default
// is registered. Code that runs during that registration uses store() instead, because going
// through defaults() would enter the same once-flag again. Autosave mode and interval exist twice:
// as a preference that can change at any time, and as the values in ClassState, taken once and
// used for the rest of the run. Values are brought into range by the validate functions or a
// clamp, partly when written and partly when read.
const QString kStoryPointFontSizeKey = QStringLiteral("default-story-point-font-size");
const QString kAutosaveModeKey = QStringLiteral("VXAutosaveModeKey");
const QString kAutosaveIntervalKey = QStringLiteral("VXOldStyleAutosaveInterval");
const QString kOldAutosaveEnabledKey = QStringLiteral("vxAutosaveEnabled");
const QString kOldAutosaveIntervalKey = QStringLiteral("vxAutosaveInterval");
const QString kMatchingMethodKey = QStringLiteral("VXChangedStylesMatchingMethodPrefKey");
const QString kOldGlobalStylesKey = QStringLiteral("Always Use Global Styles");
const QString kAuthorNameKey = QStringLiteral("default author name");
const QString kAuthorColorKey = QStringLiteral("default author color identification");
const QString kClearsUndoKey = QStringLiteral("VXClearsUndoWhenSaving");
const QString kUndoStepsKey = QStringLiteral("VXUndoStepsLimit");
const QString kPackagesKey = QStringLiteral("VXSaveDocumentsAsPackages");
const QString kZoomModeKey = QStringLiteral("defaultZoomMode");
const QString kZoomValueKey = QStringLiteral("defaultZoomValue");
const QString kSpreadModeKey = QStringLiteral("VXDefaultSpreadMode");
const QString kRTFResolutionKey = QStringLiteral("default image resolution for rtf export");
const QString kIgnoreLanguageKey = QStringLiteral("ignore-language-settings-for-imported-documents");
const QString kLightAppearanceKey = QStringLiteral("VXAlwaysUseLightAppearanceForDocumentDisplay");

// The store itself, before the class has registered its defaults.
pf::UserDefaults* store() { return pf::UserDefaults::standard(); }

// What is fixed when the class is initialised. The two autosave values are a snapshot of the
// preferences; the setters write to the store and leave these alone.
struct ClassState {
    std::once_flag once;
    int64_t actualAutosaveMode = VXTarsinDocument::kAutosaveInPlace;
    int64_t actualAutosaveInterval = 15;
};

// Held through a pointer because a std::once_flag can be neither copied nor assigned: a fresh
// state, with a fresh flag, can only take the place of the old one as a new object.
std::unique_ptr<ClassState>& classStateSlot()
{
    static std::unique_ptr<ClassState> state = std::make_unique<ClassState>();
    return state;
}

ClassState* classState() { return classStateSlot().get(); }

// The store once the class's defaults are registered.
pf::UserDefaults* defaults()
{
    // Costs next to nothing after the first call, as the once-flag is then set.
    VXTarsinDocument::initializeClass();
    return store();
}

// Whether the user's file holds the key (a registered default is no value
// of the user's).
bool isStored(const QString& key)
{
    // Reads the defaults file by its path rather than asking the shared store, whose objectForKey
    // would also answer with a registered default.
    return pf::UserDefaults::withPath(store()->path())->objectForKey(key) != nullptr;
}

// Registers a fallback for one key. A value the user has stored for the key still wins over it.
void registerOne(const QString& key, const pf::Ref<pf::Object>& value)
{
    store()->registerDefaults(pf::Dictionary::withStringKeys({{key, value}}).get());
}

// The person's full name as the system knows it, else the login name.
QString systemFullName()
{
    // The entry is null when the user id is unknown to the system; the USER variable is then the
    // last resort.
    if (const passwd* entry = getpwuid(getuid())) {
        // The field may hold more than the name, parted by commas, and only the first part is
        // taken: "Full Name,Room 12,555" gives "Full Name". A field of blanks counts as empty and
        // leads on to the login name.
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "").section(QLatin1Char(','), 0, 0);
        if (!gecos.trimmed().isEmpty())
            return gecos.trimmed();
        if (entry->pw_name)
            return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

// Runs inside the once-flag of initializeClass(), so everything here must use store(); a call to
// defaults() or to one of the public getters would wait on the flag that this very call holds.
void initializeOnce(ClassState* state)
{
    // Autosave: documents of versions that only knew the timed save keep it.
    if (!isStored(kAutosaveModeKey)) {
        if (isStored(kOldAutosaveEnabledKey)) {
            registerOne(kAutosaveModeKey, pf::Number::withInteger(VXTarsinDocument::kAutosaveTimed));
            // The old interval is brought into 1 to 60 minutes before it becomes the default, so
            // an old value of 90 is registered as 60, and a missing one, read as 0, as 1.
            registerOne(kAutosaveIntervalKey, pf::Number::withInteger(VXTarsinDocument::validateOldStyleAutosaveIntervalValue(
                                                  store()->integerForKey(kOldAutosaveIntervalKey))));
        } else {
            registerOne(kAutosaveModeKey, pf::Number::withInteger(VXTarsinDocument::kAutosaveInPlace));
            registerOne(kAutosaveIntervalKey, pf::Number::withInteger(15));
        }
    } else {
        registerOne(kAutosaveIntervalKey, pf::Number::withInteger(15));
    }
    // Taken only after the defaults above are registered, since otherwise a user without a stored
    // mode would get 0 from the store instead of the chosen default. The clamp keeps a stray
    // stored number within the known modes: 7 becomes 2.
    state->actualAutosaveMode = std::clamp<int64_t>(store()->integerForKey(kAutosaveModeKey), 0, 2);
    state->actualAutosaveInterval = VXTarsinDocument::validateOldStyleAutosaveIntervalValue(
        store()->integerForKey(kAutosaveIntervalKey));

    registerOne(VXTarsinDocument::AutoBackupEnabledKey, pf::Number::withBool(true));
    registerOne(VXTarsinDocument::AutoBackupIntervalKey, pf::Number::withDouble(1.0));
    // Carries the older yes/no setting over to the newer number, yes as 1 and no as 0. The result
    // is set as a value of the user's, not registered, so once it is in the user's file isStored()
    // finds it and the step is skipped from then on.
    if (!isStored(kMatchingMethodKey)) {
        registerOne(kMatchingMethodKey, pf::Number::withInteger(0));
        if (isStored(kOldGlobalStylesKey))
            store()->setIntegerForKey(store()->boolForKey(kOldGlobalStylesKey) ? 1 : 0, kMatchingMethodKey);
    }
    // Null when the list of colours is empty; an empty text is then registered, and
    // defaultAuthorColor() deals with a text that names no colour.
    auto* firstColor = static_cast<VXAuthorColor*>(VXAuthorColor::allInstances()->firstObject());
    store()->registerDefaults(
        pf::Dictionary::withStringKeys(
            {{kStoryPointFontSizeKey, pf::Number::withDouble(11)},
             {kAuthorNameKey, pf::String::make(systemFullName())},
             {kAuthorColorKey, pf::String::make(firstColor ? firstColor->vxxmlValue() : QString())},
             {kClearsUndoKey, pf::Number::withBool(false)},   // saving keeps the undo history
             {kUndoStepsKey, pf::Number::withInteger(30)},
             {kPackagesKey, pf::Number::withBool(false)},
             {kZoomModeKey, pf::Number::withInteger(0)},
             {kZoomValueKey, pf::Number::withDouble(128.0)},
             {kSpreadModeKey, pf::String::make(VXSpreadMode::defaultInstance()->vxxmlValue())},
             {kRTFResolutionKey, pf::Number::withInteger(300)},
             {kIgnoreLanguageKey, pf::Number::withBool(false)},
             {kLightAppearanceKey, pf::Number::withBool(false)}})
            .get());
}

} // namespace

// Safe to call as often as wanted and from several threads: std::call_once lets one caller do the
// work while the others wait until it is finished. The story point size is applied after
// initializeOnce(), because it is read from a default registered there.
void VXTarsinDocument::initializeClass()
{
    ClassState* state = classState();
    std::call_once(state->once, [state] {
        initializeOnce(state);
        if (annotationsCharacterAttributes()->count() > 0)
            applyAnnotationCharacterAttributes();
        // The store itself: the class is being initialised here.
        VXCharacterStyle::storyPointCharacterStyle()->setMainFontSizeInVariation(
            float(store()->doubleForKey(kStoryPointFontSizeKey)), 0);
    });
}

void VXTarsinDocument::resetClassForTesting()
{
    // A once-flag cannot be reset: the state is made anew.
    classStateSlot() = std::make_unique<ClassState>();
}

double VXTarsinDocument::defaultStoryPointFontSize() { return defaults()->doubleForKey(kStoryPointFontSizeKey); }
// Puts the stored size on the shared style object, so it counts for the whole application and not
// for one document.
void VXTarsinDocument::applyStoryPointFontSize()
{
    VXCharacterStyle::storyPointCharacterStyle()->setMainFontSizeInVariation(float(defaultStoryPointFontSize()), 0);
}

void VXTarsinDocument::setDefaultStoryPointFontSize(double size)
{
    // The order matters: applyStoryPointFontSize() reads the size back from the store, so it must
    // be stored first, and the documents are told to refresh only when the shared style already
    // has the new size.
    defaults()->setDoubleForKey(size, kStoryPointFontSizeKey);
    applyStoryPointFontSize();
    pf::NotificationCenter::defaultCenter().postNotification(VXTarsinDocumentRefreshAllDocuments, nullptr);
}

// The mode the user has chosen, which may differ from the one in force; actualAutosaveMode() gives
// the latter.
int64_t VXTarsinDocument::autosaveModePreference() { return defaults()->integerForKey(kAutosaveModeKey); }
void VXTarsinDocument::setAutosaveModePreference(int64_t mode)
{
    // Out-of-range modes are moved to the nearest valid one before storing, so -1 is kept as 0 and
    // 5 as 2. The running mode stays as it was until the class state is built again.
    defaults()->setIntegerForKey(std::clamp<int64_t>(mode, 0, 2), kAutosaveModeKey);
}
int64_t VXTarsinDocument::actualAutosaveMode()
{
    // The state holds only its built-in starting values until the class is initialised, so this
    // call must come before the read.
    initializeClass();
    return classState()->actualAutosaveMode;
}
int64_t VXTarsinDocument::autosaveIntervalPreference() { return defaults()->integerForKey(kAutosaveIntervalKey); }
void VXTarsinDocument::setAutosaveIntervalPreference(int64_t minutes)
{
    defaults()->setIntegerForKey(validateOldStyleAutosaveIntervalValue(minutes), kAutosaveIntervalKey);
}
int64_t VXTarsinDocument::actualAutosaveInterval()
{
    initializeClass();
    return classState()->actualAutosaveInterval;
}
int64_t VXTarsinDocument::validateOldStyleAutosaveIntervalValue(int64_t minutes)
{
    // Brings minutes into 1 to 60: 0 and negative numbers give 1, 45 stays 45, and 90 gives 60.
    return minutes < 2 ? 1 : std::min<int64_t>(minutes, 60);
}

int32_t VXTarsinDocument::changedStylesMatchingMethod() { return int32_t(defaults()->integerForKey(kMatchingMethodKey)); }
void VXTarsinDocument::setChengedStylesMatchingMethod(int32_t method) { defaults()->setIntegerForKey(method, kMatchingMethodKey); }

QString VXTarsinDocument::defaultAuthorName() { return defaults()->stringForKey(kAuthorNameKey); }
void VXTarsinDocument::setDefaultAuthorName(const QString& name) { defaults()->setStringForKey(name, kAuthorNameKey); }
VXAuthorColor* VXTarsinDocument::defaultAuthorColor()
{
    // The stored text may name a colour that is not known here, or be empty; the first colour of
    // the list then stands in, and the result is null only when that list is empty.
    VXAuthorColor* color = VXAuthorColor::instanceWithXMLValue(defaults()->stringForKey(kAuthorColorKey));
    return color ? color : static_cast<VXAuthorColor*>(VXAuthorColor::allInstances()->firstObject());
}
void VXTarsinDocument::setDefaultAuthorColor(VXAuthorColor* color)
{
    // A null colour is ignored and the earlier choice stays.
    if (color)
        defaults()->setStringForKey(color->vxxmlValue(), kAuthorColorKey);
}

bool VXTarsinDocument::clearUndoWhenSaving() { return defaults()->boolForKey(kClearsUndoKey); }
void VXTarsinDocument::setClearsWhenSaving(bool clear) { defaults()->setBoolForKey(clear, kClearsUndoKey); }
int64_t VXTarsinDocument::undoCacheStepsLimit() { return defaults()->integerForKey(kUndoStepsKey); }
void VXTarsinDocument::setUndoCacheStepsLimit(int64_t steps) { defaults()->setIntegerForKey(steps, kUndoStepsKey); }
bool VXTarsinDocument::saveDocumentsAsPackages() { return defaults()->boolForKey(kPackagesKey); }
void VXTarsinDocument::setSaveDocumentsAsPackages(bool packages) { defaults()->setBoolForKey(packages, kPackagesKey); }

// One number carries two kinds of answer: 1 and 2 are modes and not percentages, while any other
// value is the zoom itself. With mode 0 and a stored value of 128 the result is 128; with mode 2
// it is 2, whatever the stored value says.
double VXTarsinDocument::defaultNominalZoomPercent()
{
    const double mode = defaults()->doubleForKey(kZoomModeKey);
    if (mode == 2)
        return 2;
    if (mode == 1)
        return 1;
    return defaults()->doubleForKey(kZoomValueKey);
}

void VXTarsinDocument::setDefaultNominalZoomPercent(double zoom)
{
    // The counterpart of the getter: 2 is stored as mode 2 with a neutral value of 100, and 150 as
    // mode 0 with the value 150. A real zoom of exactly 1 or 2 percent can therefore not be
    // expressed.
    if (zoom == 2 || zoom == 1) {
        defaults()->setIntegerForKey(int64_t(zoom), kZoomModeKey);
        defaults()->setDoubleForKey(100.0, kZoomValueKey);
        return;
    }
    // The mode must go back to 0, or the getter would go on returning the earlier mode and never
    // look at the new value.
    defaults()->setIntegerForKey(0, kZoomModeKey);
    defaults()->setDoubleForKey(zoom, kZoomValueKey);
}

VXSpreadMode* VXTarsinDocument::defaultSpreadMode()
{
    // A stored text that matches no spread mode falls back to the default one.
    VXSpreadMode* mode = VXSpreadMode::instanceWithXMLValue(defaults()->stringForKey(kSpreadModeKey));
    return mode ? mode : VXSpreadMode::defaultInstance();
}
void VXTarsinDocument::setDefaultSpreadMode(VXSpreadMode* mode)
{
    if (mode)
        defaults()->setStringForKey(mode->vxxmlValue(), kSpreadModeKey);
}

int64_t VXTarsinDocument::validateDefaultResolutionForRTFExport(int64_t resolution)
{
    // Keeps the resolution within 72 to 2400: 50 gives 72, 300 stays 300, and 5000 gives 2400.
    return resolution < 73 ? 72 : std::min<int64_t>(resolution, 2400);
}
int64_t VXTarsinDocument::defaultImageResolutionForRTFExport()
{
    // Checked on reading as well as on writing, because the key can hold a number that did not
    // come through the setter.
    return validateDefaultResolutionForRTFExport(defaults()->integerForKey(kRTFResolutionKey));
}
void VXTarsinDocument::setDefaultImageResolutionForRTFExport(int64_t resolution)
{
    defaults()->setIntegerForKey(validateDefaultResolutionForRTFExport(resolution), kRTFResolutionKey);
}

bool VXTarsinDocument::ignoreLanguageSettingsForImportedDocuments() { return defaults()->boolForKey(kIgnoreLanguageKey); }
void VXTarsinDocument::setIgnoreLanguageSettingsForImportedDocuments(bool ignore)
{
    defaults()->setBoolForKey(ignore, kIgnoreLanguageKey);
}
bool VXTarsinDocument::alwaysUseLightAppearanceForDocumentDisplay() { return defaults()->boolForKey(kLightAppearanceKey); }
void VXTarsinDocument::setAlwaysUseLightAppearanceForDocumentDisplay(bool light)
{
    defaults()->setBoolForKey(light, kLightAppearanceKey);
    // Sent after the value is stored, so that a receiver asking for the setting gets the new one.
    pf::NotificationCenter::defaultCenter().postNotification(VXTarsinDocumentUseDarkModeSettingChangedNotification, nullptr);
}

// Goes by the mode fixed at initialisation and not by the preference, so the answer does not
// change under open documents when the user picks another mode.
bool VXTarsinDocument::autosavesInPlace() { return actualAutosaveMode() == kAutosaveInPlace; }
