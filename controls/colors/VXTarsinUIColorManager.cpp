/*
 * Keeps the chosen colour of each type in the settings and carries it over to the colours that
 * drawing uses. A choice is stored as an identifier under one key, a custom colour as a dictionary
 * under another. The two setters write to the settings and then call changed, which reads the
 * choice back, pushes it with syncColorOfType and posts the notification; startup makes the same
 * push without notifying. The two backgrounds have no branch in that push, so for them changed
 * only notifies.
 */
#include "controls/colors/VXTarsinUIColorManager.h"

#include "attributes/interface/VXLocalization.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

namespace {

// These words are saved in the settings, so a changed spelling would orphan choices already made.
// The classic caret is saved as "black" and the classic citation as "classic", though both are
// listed as Classic.
const QString kDefault = QStringLiteral("default");
const QString kCustom = QStringLiteral("custom");
const QString kBlack = QStringLiteral("black");
const QString kClassic = QStringLiteral("classic");

// The name is looked up for translation and the image names the pattern. The identifier is what
// the settings keep, so it must stay the same when a pattern is renamed.
struct Pattern {
    const char* name;
    const char* image;
    const char* identifier;
};

// The choices of the two backgrounds, in the order the pop-up lists them.
constexpr Pattern kPatterns[] = {
    {"Default background", "Pat_textured", "default"},
    {"Light Grey (old default)", "Pat_Tarsin_Tradition", "light-grey"},
    {"Almost White", "Pat_almost_white", "almost-white"},
    {"Black and Snow", "Pat_black_and_snow", "black-and-snow"},
    {"Blue fibers", "Pat_blue_fibers", "blue-fibers"},
    {"Bluish Canvas", "Pat_texturedb", "bluish-canvas"},
    {"Can't Concentrate", "Pat_cant_concentrate", "cant-concentrate"},
    {"Dark Grey fiber", "Pat_fibers", "dark-grey-fiber"},
    {"Deep Blue", "Pat_deep_blue", "deep-blue"},
    {"Grey Cloth", "Pat_cloth", "grey-cloth"},
    {"Grey Crumpled paper", "Pat_crumpled", "grey-crumpled-paper"},
    {"Grey fibers", "Pat_light_fibers", "grey-fibers"},
    {"Marble and Leaves", "Pat_marbleleaves", "marble-and-leaves"},
    {"Notebook", "Pat_notebook", "notebook"},
    {"On the wall", "Pat_flies", "On the wall"},
    {"Parchment", "Pat_parchment", "parchment"},
    {"Light purple", "Pat_Tarsin_purple", "light-purple"},
    {"Purplish texture", "Pat_purplish_text", "purplish-texture"},
    {"Set in Stone", "Pat_set_in_stone", "set-in-stone"},
    {"Simply Black", "Pat_Black", "simply-black"},
    {"Quite White", "Pat_quite_white", "quite-white"},
    {"White with texture", "Pat_white_text", "white-with-texture"},
    {"Yellow texture", "Pat_yellow_text", "yellow-texture"},
};

pf::Ref<VXColor> lightGray() { return VXColor::colorWithWhite(2.0 / 3.0); }

bool isBackground(const QString& type)
{
    return type == VXTarsinUIColorManager::colorTypeDocumentBackground() ||
           type == VXTarsinUIColorManager::colorTypeFullscreenBackground();
}

VXTarsinUIColor plain(pf::Ref<VXColor> color) { return {std::move(color), QString()}; }

} // namespace

// The one list of known types. A type left out would get no registered default, no choices from
// colorDictionariesForType and no push at startup.
QStringList VXTarsinUIColorManager::allColorTypes()
{
    return {colorTypeDocumentBackground(), colorTypeFullscreenBackground(), colorTypeHyperlink(), colorTypeCaret(),
            colorTypeCitation(), colorTypeAutotitle(), colorTypeReference(), colorTypeFormula()};
}

QString VXTarsinUIColorManager::defaultsKeyForDefaultColorOfType(const QString& type)
{
    return QStringLiteral("%1-%2").arg(type, QStringLiteral("default-color"));
}

// For a type "t" the secondary key is "t-custom-color-definition-secondary". All parts go in with
// one arg call, so a percent sign in the type is not taken for a place marker.
QString VXTarsinUIColorManager::defaultsKeyForCustomColorOfTypeSecondary(const QString& type, bool secondary)
{
    return QStringLiteral("%1-%2%3").arg(type, QStringLiteral("custom-color-definition"), secondary ? QStringLiteral("-secondary") : QString());
}

// The secondary flag matters for citations only. The caret and the link take the light variant of
// the system colour, and a type without a branch, such as a background, gets the light gray.
pf::Ref<VXColor> VXTarsinUIColorManager::hardcodedDefaultColorForTypeSecondary(const QString& type, bool secondary)
{
    if (type == colorTypeCaret())
        return VXColor::colorWithFColor(VXFColor_SystemColors().insertionPoint.light);
    if (type == colorTypeHyperlink())
        return VXColor::colorWithFColor(VXFColor_SystemColors().link.light);
    if (type == colorTypeCitation())
        return VXColor::colorWithFColor(VXFColor_DefaultCitationColor(secondary));
    if (type == colorTypeAutotitle())
        return VXColor::colorWithFColor(VXFColor_DefaultAutotitleColor(false));
    if (type == colorTypeReference())
        return VXColor::colorWithFColor(VXFColor_DefaultReferenceBackgroundColor());
    if (type == colorTypeFormula())
        return VXColor::colorWithFColor(VXFColor_DefaultFormulaBackgroundColor(false));
    return lightGray();
}

pf::Ref<VXColor> VXTarsinUIColorManager::classicCitationColor(bool secondary)
{
    return VXColor::colorWithFColor(VXFColor_ClassicCitationColor(secondary));
}

VXTarsinUIColorManager* VXTarsinUIColorManager::sharedManager()
{
    static auto* shared = new VXTarsinUIColorManager();
    return shared;
}

VXTarsinUIColorManager::VXTarsinUIColorManager()
{
    auto registered = pf::MutableDictionary::create();
    for (const QString& type : allColorTypes())
        registered->setObjectForKey(pf::str(kDefault), defaultsKeyForDefaultColorOfType(type));
    pf::UserDefaults::standard()->registerDefaults(registered.get());
}

// No value means an unknown type; a known one has at least one choice. The custom colour is never
// listed, so code that looks up an identifier here must handle "custom" beforehand.
std::optional<std::vector<VXTarsinUIColorManager::Choice>> VXTarsinUIColorManager::colorDictionariesForType(const QString& type) const
{
    if (!allColorTypes().contains(type))
        return std::nullopt;
    std::vector<Choice> choices;
    const QString defaultName = VXLocalizedString("Default");
    if (isBackground(type)) {
        for (const Pattern& p : kPatterns)
            choices.push_back({VXLocalizedString(p.name), QString::fromUtf8(p.identifier), {lightGray(), QString::fromUtf8(p.image)}});
    } else if (type == colorTypeCaret()) {
        choices.push_back({defaultName, kDefault, plain(hardcodedDefaultColorForTypeSecondary(type, false))});
        choices.push_back({VXLocalizedString("Classic"), kBlack, plain(VXColor::colorWithWhite(0))});
    } else if (type == colorTypeCitation()) {
        choices.push_back({defaultName, kDefault, plain(hardcodedDefaultColorForTypeSecondary(type, false))});
        choices.push_back({VXLocalizedString("Classic"), kClassic, plain(classicCitationColor(false))});
    } else {
        choices.push_back({defaultName, kDefault, plain(hardcodedDefaultColorForTypeSecondary(type, false))});
    }
    return choices;
}

QStringList VXTarsinUIColorManager::colorIdentifiersForType(const QString& type) const
{
    QStringList identifiers;
    // value_or returns the vector by value, which the loop keeps alive; a reference into the
    // temporary optional would dangle before C++23. An unknown type gives an empty list.
    for (const Choice& choice : colorDictionariesForType(type).value_or(std::vector<Choice>{}))
        identifiers << choice.identifier;
    return identifiers;
}

QString VXTarsinUIColorManager::colorNameWithIdentifierForType(const QString& identifier, const QString& type) const
{
    if (identifier == kCustom)
        return VXLocalizedString("Custom");
    for (const Choice& choice : colorDictionariesForType(type).value_or(std::vector<Choice>{})) {
        if (choice.identifier == identifier)
            return choice.name;
    }
    return QString();
}

// Tries custom first, then citations, then the listed choices, and falls back to the light gray
// for an unlisted identifier. The fallbacks matter because syncColorOfType reads the colour
// without a check.
VXTarsinUIColor VXTarsinUIColorManager::colorWithIdentifierForTypeSecondary(const QString& identifier, const QString& type,
                                                                           bool secondary) const
{
    if (identifier == kCustom) {
        // Kept as the colour's dictionary form; the older archive key of
        // other systems is not read.
        auto stored = pf::UserDefaults::standard()->objectForKey(defaultsKeyForCustomColorOfTypeSecondary(type, secondary));
        auto* dictionary = pf::as<pf::Dictionary>(stored.get());
        auto color = dictionary ? VXColor::colorWithDictionaryRepresentation(dictionary) : nullptr;
        // A missing entry, one that is not a dictionary and one that yields no colour all end in
        // the built-in colour.
        return plain(color ? color : hardcodedDefaultColorForTypeSecondary(type, secondary));
    }
    // Citations skip the list because it holds only their primary colours. Any identifier but
    // custom and classic gives the default one.
    if (type == colorTypeCitation())
        return plain(identifier == kClassic ? classicCitationColor(secondary) : hardcodedDefaultColorForTypeSecondary(type, secondary));
    for (const Choice& choice : colorDictionariesForType(type).value_or(std::vector<Choice>{})) {
        if (choice.identifier == identifier)
            return choice.color;
    }
    return plain(lightGray());
}

QString VXTarsinUIColorManager::defaultColorIdentifierForType(const QString& type) const
{
    // "default" is registered, and stands also where the registration was
    // dropped (settings read again).
    const QString stored = pf::UserDefaults::standard()->stringForKey(defaultsKeyForDefaultColorOfType(type));
    return stored.isEmpty() ? kDefault : stored;
}

VXTarsinUIColor VXTarsinUIColorManager::defaultColorForType(const QString& type) const
{
    return colorWithIdentifierForTypeSecondary(defaultColorIdentifierForType(type), type, false);
}

void VXTarsinUIColorManager::changed(const QString& type)
{
    // The push comes first so that an observer that redraws at once finds the new colour. The type
    // itself is the sender, which lets observers tell which colour changed.
    syncColorOfType(type);
    auto sender = pf::str(type);
    pf::NotificationCenter::defaultCenter().postNotification(VXTarsinUIColorManagerColorChanged, sender.get());
}

void VXTarsinUIColorManager::setDefaultColorForType(const QString& identifier, const QString& type)
{
    // Must be saved before the call to changed, which reads the identifier back from the settings.
    // It is not checked against the choices.
    pf::UserDefaults::standard()->setStringForKey(identifier, defaultsKeyForDefaultColorOfType(type));
    changed(type);
}

// Saves the colour but does not choose it: until setDefaultColorForType sets "custom" for the
// type, drawing keeps its former colour. Each call with a colour notifies, so setting both
// citation colours sends two notifications. A null colour is ignored.
void VXTarsinUIColorManager::setCustomColorForTypeSecondary(const VXColor* color, const QString& type, bool secondary)
{
    if (!color)
        return;
    pf::UserDefaults::standard()->setObjectForKey(color->dictionaryRepresentation(), defaultsKeyForCustomColorOfTypeSecondary(type, secondary));
    changed(type);
}

// The default is passed on as null, not as the hard-coded colour, except for citations, which get
// both their colours in full.
void VXTarsinUIColorManager::syncColorOfType(const QString& type)
{
    const QString identifier = defaultColorIdentifierForType(type);
    const VXFColor color = defaultColorForType(type).color->fColor();
    if (type == colorTypeHyperlink()) {
        VXFColor_SetHyperlinkTextColor(identifier == kDefault ? nullptr : &color);
    } else if (type == colorTypeCaret()) {
        if (identifier == kCustom) {
            VXFColor_SetInsertionPointColor(&color);
        } else if (identifier == kBlack) {
            const VXFColor placeholder = VXFColor_ClassicInsertionPointColorPlaceholder();
            VXFColor_SetInsertionPointColor(&placeholder);
        } else if (identifier == kDefault) {
            VXFColor_SetInsertionPointColor(nullptr);
        }
    } else if (type == colorTypeCitation()) {
        // An unlisted identifier leaves this empty and the citations as they were, as with the
        // caret; the other pushed types would take the light gray.
        std::optional<std::pair<VXFColor, VXFColor>> colors;
        if (identifier == kCustom || identifier == kClassic || identifier == kDefault)
            colors = {colorWithIdentifierForTypeSecondary(identifier, type, false).color->fColor(),
                      colorWithIdentifierForTypeSecondary(identifier, type, true).color->fColor()};
        if (colors) {
            VXFColor_SetCitationColor(colors->first, false);
            VXFColor_SetCitationColor(colors->second, true);
        }
    } else if (type == colorTypeAutotitle()) {
        VXColor_SetAutotitleBackground(identifier == kDefault ? nullptr : &color);
    } else if (type == colorTypeReference()) {
        VXColor_SetReferenceBackgroundColor(identifier == kDefault ? nullptr : &color);
    } else if (type == colorTypeFormula()) {
        VXColor_SetFormulaBackgroundColor(identifier == kDefault ? nullptr : &color);
    }
}

// Needed before the first drawing, since saved choices reach the drawing colours only through this
// push or a later change.
void VXTarsinUIColorManager::startup()
{
    for (const QString& type : allColorTypes())
        syncColorOfType(type);
}
