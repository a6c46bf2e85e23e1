/*
 * Holds a character style as a base dictionary plus sparse dictionaries for its variations, where
 * a key absent from a variation falls back to the base. Construction completes the base with
 * defaults, so lookups normally find a value. Changes go through one setter, which keeps the
 * variations sparse and clears the cache flags; the typed getters read a table of resolved values
 * that is rebuilt on the next read. The same dictionaries are compared, copied, written to XML and
 * restored from XML or older archives, and the decoders end in the ordinary constructor.
 */
#include "attributes/styles/character/VXCharacterStyle.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <QHash>

#include <cmath>
#include <mutex>

namespace {

// The encoder and the XML builder both use these two tags, so what is written can be read back;
// change them only together with the stored format.
const QString kVariations = QStringLiteral("variations");
const QString kVariation = QStringLiteral("variation");
const QString kCharacterStyleRegular = QStringLiteral("Regular");

// These numbers must follow the order of indexKeys(). VXAppliedCharacterAttributes also relies on
// 0 to 19 through literal indexes.
constexpr int kMainFont = 0, kMainSize = 1, kSecondaryScript = 2, kSecondaryFont = 3, kSecondaryScale = 4,
              kDirection = 5, kFillType = 6, kColor = 7, kStrokeType = 8, kStrokeColor = 9, kStrokeWeight = 10,
              kLineType = 11, kLineStrokeType = 12, kLineStrokeColor = 13, kLineStrokeWeight = 14,
              kBackgroundType = 15, kBackgroundColor = 16, kSupersub = 17, kBaselineShift = 18, kTracking = 19,
              kLigatures = 20, kKashida = 21, kOpenType = 22, kLanguageDeprecated = 23, kCaseType = 24,
              kTextLanguage = 25;

// The table is built on the first call, so it does not depend on the order in which key constants
// of other source files are initialized. A position in it is the attribute's index, so a new key
// belongs at the end, with the count raised to match.
const std::array<QString, VXCharacterAttributeIndexCount>& indexKeys()
{
    static const std::array<QString, VXCharacterAttributeIndexCount> keys = {
        kCharacterMainFontKey,         kCharacterMainSizeKey,         kCharacterSecondaryFontScriptKey,
        kCharacterSecondaryFontKey,    kCharacterSecondaryFontScaleKey, kCharacterDirectionKey,
        kCharacterFillTypeKey,         kCharacterColorKey,            kCharacterStrokeTypeKey,
        kCharacterStrokeColorKey,      kCharacterStrokeWeightKey,     kCharacterLineTypeKey,
        kCharacterLineStrokeTypeKey,   kCharacterLineStrokeColorKey,  kCharacterLineStrokeWeightKey,
        kCharacterBackgroundTypeKey,   kCharacterBackgroundColorKey,  kCharacterSupersubKey,
        kCharacterBaselineShiftKey,    kCharacterTrackingKey,         kCharacterLigaturesKey,
        kCharacterKashidaKey,          kCharacterOpenTypeFeatureKey,  kCharacterLanguageKey_deprecated,
        kCharacterCaseTypeKey,         kTextLanguageKey,
    };
    return keys;
}

// Accepts the base, 0, as well as the real variations.
bool validVariation(int v)
{
    return v >= 0 && v < VXCharacterStyleVariationCount;
}

// The casts are tried in turn because these classes have a readable stringDescription, while other
// values get the general description. A null value fails all three casts and reaches pf::describe.
QString displayText(const pf::Object* value)
{
    if (auto* e = dynamic_cast<const VXEnum*>(value))
        return e->stringDescription();
    if (auto* c = dynamic_cast<const VXColor*>(value))
        return c->stringDescription();
    if (auto* f = dynamic_cast<const VXOpenTypeFeatures*>(value))
        return f->stringDescription();
    return pf::describe(value);
}

} // namespace

// ---- making ----

VXCharacterStyle::VXCharacterStyle(const QString& name, const QString& shortcut, const QString& styleID,
                                   const pf::Array* variations)
    : VXBracketedStyle(name, styleID, VXModificationBracket::OpenRule::KeepFlag), shortcut_(shortcut)
{
    // The loop runs over the style's own slots, so surplus input is ignored and a missing or
    // non-dictionary entry becomes an empty dictionary. No slot is left null, which the other
    // methods rely on when they dereference them. The mutable copies keep later edits of this
    // style out of the caller's dictionaries.
    for (size_t i = 0; i < variations_.size(); ++i) {
        auto* given = variations && i < variations->count() ? pf::as<pf::Dictionary>(variations->objectAtIndex(i)) : nullptr;
        variations_[i] = given ? given->mutableCopy() : pf::MutableDictionary::create();
    }
    // Runs after the slots are filled, since it adds only the keys that the given base lacks.
    ensureBaseVariation();
}

// The font-based maker leaves the style ID empty, so a fresh one is set here.
pf::Ref<VXCharacterStyle> VXCharacterStyle::create()
{
    auto style = initWithMainFontFamilyFaceSizeColor(VXDefaultFontFamily, kCharacterStyleRegular, 12, VXColor::blackColor());
    style->setStyleID(generateUniqueStyleID());
    return style;
}

pf::Ref<VXCharacterStyle> VXCharacterStyle::initWithCharacterStyleName(const QString& name)
{
    auto style = create();
    style->setName(name);
    return style;
}

// The source's dictionaries are passed on as they are; the constructor copies them, so the two
// styles can be edited separately. Without uniqueID the copy has the same style ID as its source.
pf::Ref<VXCharacterStyle> VXCharacterStyle::initWithCharacterStyleUniqueID(const VXCharacterStyle* style, bool uniqueID)
{
    auto variations = pf::MutableArray::create();
    for (const auto& dictionary : style->variations_)
        variations->addObject(dictionary);
    return initWithNameShortcutStyleIDVariations(style->styleName(), style->shortcut_,
                                                 uniqueID ? generateUniqueStyleID() : style->styleID(), variations.get());
}

// Only fonts, size and colour are given here; the constructor fills in the rest. The style ID is
// left empty for the caller to set if it needs one.
pf::Ref<VXCharacterStyle> VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(const QString& family,
                                                                                const QString& face, double size,
                                                                                VXColor* color)
{
    pf::Ref<VXCharacterFont> font =
        VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str(face), true);
    auto base = pf::MutableDictionary::create();
    // If no font could be made, both font keys stay out and the base defaults supply them,
    // although the style's name still shows the requested family and face.
    if (font) {
        base->setObjectForKey(font, kCharacterMainFontKey);
        base->setObjectForKey(font, kCharacterSecondaryFontKey);
    }
    pf::Ref<pf::Number> sizeNumber = pf::Number::withFloat(float(size));
    base->setObjectForKey(sizeNumber, kCharacterMainSizeKey);
    base->setObjectForKey(pf::Ref<pf::Object>(color), kCharacterColorKey);
    const QString name = pf::stringWithFormat("%@ %@ %@", family, face, sizeNumber->description());
    return initWithNameShortcutStyleIDVariations(name, QString(), QString(), pf::Array::withObjects({base}).get());
}

// Existing entries are kept. A base holding only size 9 stays at 9 and gains the other defaults,
// such as black and a secondary scale of 100.
void VXCharacterStyle::ensureBaseVariation()
{
    pf::MutableDictionary* base = variations_[0].get();
    const pf::Ref<pf::Dictionary> defaults = defaultbaseVariationDict();
    for (const auto& entry : *defaults)
        if (!base->objectForKey(entry.key.get()))
            base->setObjectForKey(entry.value, entry.key);
}

// Makes a new dictionary on each call. The deprecated language key has no entry here, so its
// getter can return null even on a completed style, and the two font keys are missing if the
// default font cannot be made.
pf::Ref<pf::Dictionary> VXCharacterStyle::defaultbaseVariationDict()
{
    auto d = pf::MutableDictionary::create();
    auto font = VXCharacterFont::characterFontWithFamilyFace(VXDefaultFontFamily, kCharacterStyleRegular);
    if (font)
        d->setObjectForKey(font, kCharacterMainFontKey);
    d->setObjectForKey(pf::Number::withFloat(12.0f), kCharacterMainSizeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXScript::scriptWithValue(0)), kCharacterSecondaryFontScriptKey);
    if (font)
        d->setObjectForKey(font, kCharacterSecondaryFontKey);
    // The scale is a percentage of the main size: 100 gives the secondary font the same size as
    // the main one.
    d->setObjectForKey(pf::Number::withFloat(100.0f), kCharacterSecondaryFontScaleKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(0)), kCharacterDirectionKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1)), kCharacterFillTypeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXColor::blackColor()), kCharacterColorKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(0)), kCharacterStrokeTypeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXColor::blackColor()), kCharacterStrokeColorKey);
    d->setObjectForKey(VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100.0), kCharacterStrokeWeightKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(0)), kCharacterLineTypeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(0)), kCharacterLineStrokeTypeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXColor::blackColor()), kCharacterLineStrokeColorKey);
    d->setObjectForKey(VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100.0), kCharacterLineStrokeWeightKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(0)), kCharacterBackgroundTypeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXColor::whiteColor()), kCharacterBackgroundColorKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXSupersubType::none()), kCharacterSupersubKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXFloat::zero()), kCharacterBaselineShiftKey);
    d->setObjectForKey(pf::num(0), kCharacterTrackingKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kCharacterLigaturesKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kCharacterKashidaKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXOpenTypeFeatures::noFeatures()), kCharacterOpenTypeFeatureKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(0)), kCharacterCaseTypeKey);
    d->setObjectForKey(pf::Ref<pf::Object>(VXTextLanguage::noneLanguage()), kTextLanguageKey);
    return d;
}

// ---- built-in styles ----

namespace {

// The reference is detached so that no owner releases the style, which lets the callers hand out
// plain pointers from their statics.
VXCharacterStyle* builtIn(const QString& face, double size, VXColor* color)
{
    // Kept for the life of the process.
    return VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(VXDefaultFontFamily, face, size, color).detach();
}

} // namespace

// The built-in styles are made on first use and then shared, so a change made through the returned
// pointer is seen by all other users of that style.
VXCharacterStyle* VXCharacterStyle::systemCharacterStyle()
{
    static VXCharacterStyle* shared = builtIn(kCharacterStyleRegular, 13, VXColor::blackColor());
    return shared;
}

// Has the same face, size and colour as the system style but is a separate object, so changing one
// leaves the other as it was.
VXCharacterStyle* VXCharacterStyle::defaultCharacterStyle()
{
    static VXCharacterStyle* shared = builtIn(kCharacterStyleRegular, 13, VXColor::blackColor());
    return shared;
}

VXCharacterStyle* VXCharacterStyle::defaultLineNumberingCharactareStyle()
{
    static VXCharacterStyle* shared = builtIn(QStringLiteral("Bold"), 11, VXColor::blackColor());
    return shared;
}

VXCharacterStyle* VXCharacterStyle::annotationDefaultCharacterStyle()
{
    static VXCharacterStyle* shared = builtIn(kCharacterStyleRegular, 9, VXColor::blackColor());
    return shared;
}

// A copy, not the default itself, because setAnnotationCharacterStyle overwrites this object while
// annotationDefaultCharacterStyle keeps its built-in values.
VXCharacterStyle* VXCharacterStyle::annotationCharacterStyle()
{
    static VXCharacterStyle* shared =
        static_cast<VXCharacterStyle*>(annotationDefaultCharacterStyle()->copyStyle(true).detach());
    return shared;
}

VXCharacterStyle* VXCharacterStyle::storyPointCharacterStyle()
{
    // The shift is set inside the initializer, so no caller can get the style before its baseline
    // has been raised by 3.
    static VXCharacterStyle* shared = [] {
        VXCharacterStyle* style = builtIn(kCharacterStyleRegular, 11, VXColor::whiteColor());
        style->setBaselineShiftInVariation(VXFloat::floatWithNumber(3.0).get(), 0);
        return style;
    }();
    return shared;
}

VXCharacterStyle* VXCharacterStyle::errorStyle()
{
    static std::once_flag once;
    static VXCharacterStyle* shared = nullptr;
    // The style is completed within call_once, so callers that arrive meanwhile wait until both
    // background settings are in place.
    std::call_once(once, [] {
        shared = builtIn(QStringLiteral("Italic"), 11, VXColor::colorWithWhite(0.9).get());
        // The default background type is 0, which the summary reports as no background, so the
        // type has to be set along with the colour.
        shared->setBackgroundTypeInVariation(VXFillType::fillTypeWithValue(1), 0);
        shared->setBackgroundColorInVariation(VXColor::colorWithWhite(0.5).get(), 0);
    });
    return shared;
}

// The shared object is changed in place, so pointers obtained earlier from
// annotationCharacterStyle stay valid and show the new values. The notification is posted even if
// applyStyle found nothing to change.
void VXCharacterStyle::setAnnotationCharacterStyle(const VXCharacterStyle* style)
{
    annotationCharacterStyle()->applyStyle(style);
    pf::NotificationCenter::defaultCenter().postNotification(VXCharacterStyleAnnotationCharacterStyleChanged, nullptr);
}

// ---- keys ----

const QString& VXCharacterStyle::key(int index)
{
    // There is no range check here, so pass only one of the index constants or a loop index below
    // the count; characterAttributeKeyForIndex is the checked form.
    return indexKeys()[size_t(index)];
}

// An index outside the table gives an empty QString.
QString VXCharacterStyle::characterAttributeKeyForIndex(int index)
{
    if (index >= 0 && index < VXCharacterAttributeIndexCount)
        return key(index);
    if (index == VXCharacterAttributeIndexCount)
        VXLog_imp(1, "characterAttributeForIndex: unknown index");
    return QString();
}

// Reverse lookup through a hash built once from the table. An unknown key gives 0, the same answer
// as the main font key, so callers that must tell them apart have to check the key first.
int VXCharacterStyle::indexForCharacterAttributeKey(const QString& k)
{
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> table;
        for (int i = 0; i < VXCharacterAttributeIndexCount; ++i)
            table.insert(key(i), i);
        return table;
    }();
    return indexes.value(k, 0);
}

// ---- values ----

pf::Object* VXCharacterStyle::attributeForKeyVariation(const QString& k, int variation) const
{
    if (pf::Object* own = variations_[size_t(variation)]->objectForKey(k))
        return own;
    return variations_[0]->objectForKey(k);
}

// Flattens base and variation into a new dictionary that no longer depends on this style. Keys
// without a value in either are left out.
pf::Ref<pf::Dictionary> VXCharacterStyle::allAttributesForVariaion(int variation) const
{
    auto all = pf::MutableDictionary::create();
    for (const QString& k : allCharacterStyleAttributeKeys())
        if (pf::Object* value = attributeForKeyVariation(k, variation))
            all->setObjectForKey(pf::Ref<pf::Object>(value), k);
    return all;
}

// For changes that can alter how text looks. Where only the storage changes and the resolved
// values stay the same, invalidateCaches alone is enough.
void VXCharacterStyle::markChange()
{
    markRenderingChanged();
    invalidateCaches();
}

// Only the flags are cleared; the old contents stay until the next read rebuilds them. Code that
// edits variations_ directly must get here, or the getters keep returning the former values.
void VXCharacterStyle::invalidateCaches()
{
    validVariations_ = false;
    validHasSubstitutedFonts_ = false;
    variationMatchingScoreValid_ = false;
}

// All single-value changes pass through here. In a variation, a value equal to the base is not
// stored but removes the override. Example: base size 12 and variation 2 at 14; setting 14 again
// does nothing, while setting 12 drops the entry, so variation 2 follows the base from then on.
void VXCharacterStyle::setAttributeForKeyInVariation(pf::Object* value, const QString& k, int variation)
{
    if (!validVariation(variation)) {
        VXLog_imp(1, "setAttribute:forKey:inVariation: bad variation");
        return;
    }
    pf::MutableDictionary* base = variations_[0].get();
    if (variation > 0) {
        pf::MutableDictionary* own = variations_[size_t(variation)].get();
        pf::Object* current = own->objectForKey(k);
        if (pf::isEqual(value, base->objectForKey(k))) {
            // Without an own entry the variation already shows the base's value, so nothing
            // changes and no change is marked.
            if (current) {
                own->removeObjectForKey(k);
                markChange();
            }
            return;
        }
        if (current && pf::isEqual(current, value))
            return;
        // Null removes the override, which brings the base's value back into view.
        if (!value)
            own->removeObjectForKey(k);
        else
            own->setObjectForKey(pf::Ref<pf::Object>(value), k);
        markChange();
        return;
    }
    pf::Ref<pf::Object> old(base->objectForKey(k));
    // Leaving early for an equal value avoids a needless change mark and cache rebuild.
    if (pf::isEqual(old.get(), value))
        return;
    if (k == kCharacterMainFontKey || k == kCharacterSecondaryFontKey) {
        // A variation that is another face of the base family follows the
        // base to its new family.
        auto* oldFont = pf::as<VXCharacterFont>(old);
        auto* newFont = pf::as<VXCharacterFont>(value);
        // A new face within the same family leaves the variations alone; only a change of family
        // is passed on. This has to happen before the base is overwritten below.
        if (oldFont && newFont && !pf::isEqual(oldFont->family(), newFont->family())) {
            for (size_t v = 1; v < variations_.size(); ++v) {
                auto* font = pf::as<VXCharacterFont>(variations_[v]->objectForKey(k));
                // A variation that uses some third family was chosen independently of the base and
                // keeps its font. With a base moving from family A to B, a variation in A is
                // converted and one in C is not.
                if (font && pf::isEqual(font->family(), oldFont->family())) {
                    // If the conversion yields no font, the variation keeps its old one.
                    if (auto converted = VXCharacterFont::convertCharacterFontToFamily(font, newFont->familyName()))
                        variations_[v]->setObjectForKey(converted, k);
                }
            }
        }
    }
    if (!value)
        base->removeObjectForKey(k);
    else
        base->setObjectForKey(pf::Ref<pf::Object>(value), k);
    // Variation entries that happen to equal the new base value are still stored;
    // cleanRedundantVariations removes them.
    markChange();
}

// The size is wrapped the same way as the default size, as a float number, before the common
// setter compares and stores it.
void VXCharacterStyle::setMainFontSizeInVariation(float size, int v)
{
    setAttributeForKeyInVariation(pf::Number::withFloat(size).get(), key(kMainSize), v);
}

void VXCharacterStyle::setSecondaryFontScaleInVariation(float scale, int v)
{
    setAttributeForKeyInVariation(pf::Number::withFloat(scale).get(), key(kSecondaryScale), v);
}

// Resolves each attribute for each variation once, fallback included, so that the getters become
// plain array reads. The flag is set last, when the table is complete.
void VXCharacterStyle::buildVariationsCache() const
{
    for (int k = 0; k < VXCharacterAttributeIndexCount; ++k)
        for (int v = 0; v < VXCharacterStyleVariationCount; ++v)
            cacheVariations_[size_t(k)][size_t(v)] = pf::Ref<pf::Object>(attributeForKeyVariation(key(k), v));
    validVariations_ = true;
}

// Index and variation are not checked. The returned pointer is owned by the style, so take a
// reference if it must outlive a later change.
pf::Object* VXCharacterStyle::cached(int index, int variation) const
{
    if (!validVariations_)
        buildVariationsCache();
    return cacheVariations_[size_t(index)][size_t(variation)].get();
}

// Each getter reads the resolved table, so it returns the base's value where the variation has
// none. Callers should expect null, for instance for the deprecated language, which has no
// default.
#define VX_TYPED_GETTER(Name, Type, index)                                                                             \
    Type* VXCharacterStyle::Name(int v) const { return pf::as<Type>(cached(index, v)); }

VX_TYPED_GETTER(mainFontInVariation, VXCharacterFont, kMainFont)
VX_TYPED_GETTER(mainFontSizeInVariation, pf::Number, kMainSize)
VX_TYPED_GETTER(secondaryFontScriptInVariation, VXScript, kSecondaryScript)
VX_TYPED_GETTER(secondaryFontInVariation, VXCharacterFont, kSecondaryFont)
VX_TYPED_GETTER(secondaryFontScaleInVariation, pf::Number, kSecondaryScale)
VX_TYPED_GETTER(directionInVariation, VXCharacterDirection, kDirection)
VX_TYPED_GETTER(fillTypeInVariation, VXFillType, kFillType)
VX_TYPED_GETTER(fillColorInVariation, VXColor, kColor)
VX_TYPED_GETTER(strokeTypeInVariation, VXStrokeType, kStrokeType)
VX_TYPED_GETTER(strokeColorInVariation, VXColor, kStrokeColor)
VX_TYPED_GETTER(strokeWeightInVariation, VXAbsorelativeFloat, kStrokeWeight)
VX_TYPED_GETTER(lineTypeInVariation, VXLineType, kLineType)
VX_TYPED_GETTER(lineStrokeTypeInVariation, VXStrokeType, kLineStrokeType)
VX_TYPED_GETTER(lineStrokeColorInVariation, VXColor, kLineStrokeColor)
VX_TYPED_GETTER(lineStrokeWeightInVariation, VXAbsorelativeFloat, kLineStrokeWeight)
VX_TYPED_GETTER(backgroundTypeInVariation, VXFillType, kBackgroundType)
VX_TYPED_GETTER(backgroundColorInVariation, VXColor, kBackgroundColor)
VX_TYPED_GETTER(supersubTypeInVariation, VXSupersubType, kSupersub)
VX_TYPED_GETTER(baselineShiftInVariation, VXFloat, kBaselineShift)
VX_TYPED_GETTER(trackingInVariation, pf::Number, kTracking)
VX_TYPED_GETTER(ligaturesInVariation, VXBool, kLigatures)
VX_TYPED_GETTER(kashidaInVariation, VXBool, kKashida)
VX_TYPED_GETTER(opentypeFeaturesInVariation, VXOpenTypeFeatures, kOpenType)
VX_TYPED_GETTER(languageInVariation_deprecated, VXLanguage, kLanguageDeprecated)
VX_TYPED_GETTER(caseTypeInVariation, VXCaseType, kCaseType)
VX_TYPED_GETTER(textLanguageInVariation, VXTextLanguage, kTextLanguage)

#undef VX_TYPED_GETTER

pf::Ref<pf::Array> VXCharacterStyle::getFonts() const
{
    // Walks the stored dictionaries and not the resolved values, so a variation adds a font only
    // where it overrides one. Duplicates are kept: a base using one font for both roles
    // contributes it twice.
    auto fonts = pf::MutableArray::create();
    for (const auto& variation : variations_) {
        if (pf::Object* main = variation->objectForKey(kCharacterMainFontKey))
            fonts->addObject(pf::Ref<pf::Object>(main));
        if (pf::Object* secondary = variation->objectForKey(kCharacterSecondaryFontKey))
            fonts->addObject(pf::Ref<pf::Object>(secondary));
    }
    return fonts;
}

// The scan runs once and its answer is kept until a change clears the flag. The result is reset to
// false first, since the loop can only turn it to true.
bool VXCharacterStyle::hasSubstitutedFonts() const
{
    if (!validHasSubstitutedFonts_) {
        cacheHasSubstitutedFonts_ = false;
        const pf::Ref<pf::Array> fonts = getFonts();
        for (const auto& font : *fonts)
            if (auto* f = pf::as<VXCharacterFont>(font); f && f->isSubstituted())
                cacheHasSubstitutedFonts_ = true;
        validHasSubstitutedFonts_ = true;
    }
    return cacheHasSubstitutedFonts_;
}

// Starts at 1 because the base always holds values and does not count as a variation.
bool VXCharacterStyle::hasVariations() const
{
    for (int v = 1; v < VXCharacterStyleVariationCount; ++v)
        if (hasVariation(v))
            return true;
    return false;
}

// Out-of-range numbers, and 0 for the base, give false, so callers need not check the number
// first.
bool VXCharacterStyle::hasVariation(int variation) const
{
    return variation >= 1 && variation < VXCharacterStyleVariationCount && !variations_[size_t(variation)]->isEmpty();
}

// Removes overrides equal to the base, which arise when the base moves to a variation's value.
// Example: variation 1 has size 14 and the base goes from 12 to 14. After the cleaning, a later
// base size of 16 also applies to variation 1, which would otherwise have stayed at 14.
void VXCharacterStyle::cleanRedundantVariations()
{
    for (int v = 1; v < VXCharacterStyleVariationCount; ++v) {
        for (const QString& k : allCharacterStyleAttributeKeys()) {
            pf::Object* own = variations_[size_t(v)]->objectForKey(k);
            if (own && own->isEqual(variations_[0]->objectForKey(k))) {
                variations_[size_t(v)]->removeObjectForKey(k);
                // The resolved values are the same before and after, so rendering is not marked as
                // changed; only the caches are dropped.
                invalidateCaches();
            }
        }
    }
}

// Leaves early when there is nothing to clear, so that no change is marked. The base is kept.
void VXCharacterStyle::clearAllVariations()
{
    if (!hasVariations())
        return;
    for (int v = 1; v < VXCharacterStyleVariationCount; ++v)
        variations_[size_t(v)]->removeAllObjects();
    markChange();
}

void VXCharacterStyle::clearVariation(int variation)
{
    // The base is refused here, because emptying it would take away the values the variations fall
    // back to.
    if (variation < 1 || variation >= VXCharacterStyleVariationCount)
        return;
    variations_[size_t(variation)]->removeAllObjects();
    markChange();
}

// Copies only the keys present in overrides, so it can set values but not remove them by absence.
// Keys that are not character style attributes are ignored. The sets are bracketed as one
// modification, and the result is whatever endModification reports for it.
bool VXCharacterStyle::applyCharacterOverridesFromDictionaryVariation(const pf::Dictionary* overrides, int variation)
{
    startModification();
    if (overrides)
        for (const QString& k : allCharacterStyleAttributeKeys())
            if (pf::Object* value = overrides->objectForKey(k))
                setAttributeForKeyInVariation(value, k, variation);
    return endModification();
}

// Finds the text attributes that repeat what the style gives anyway in the text's variation. With
// size 12 in the style, an explicit size 12 in the text is listed and a size 14 is not. Returns
// null, not an empty array, if nothing is redundant or attributes is null.
pf::Ref<pf::Array> VXCharacterStyle::collectRedundentOverrideKeys(const pf::Dictionary* attributes) const
{
    if (!attributes)
        return nullptr;
    // The loop reads the table directly instead of through cached(), so it has to make sure that
    // the table is current.
    if (!validVariations_)
        buildVariationsCache();
    int v = 0;
    if (auto* variation = pf::as<VXCharacterStyleVariation>(attributes->objectForKey(kCharacterStyleVariationKey)))
        v = variation->value();
    // A variation number out of range is treated as the base, which keeps the array index below
    // valid.
    if (!validVariation(v))
        v = 0;
    pf::Ref<pf::MutableArray> keys;
    for (int k = 0; k < VXCharacterAttributeIndexCount; ++k) {
        pf::Object* value = attributes->objectForKey(key(k));
        if (value && value->isEqual(cacheVariations_[size_t(k)][size_t(v)].get())) {
            if (!keys)
                keys = pf::MutableArray::create();
            keys->addObject(pf::str(key(k)));
        }
    }
    return keys;
}

// Packs the traits into bits: bold is bit 0, italic bit 1, the line type bits 2 and 3, the
// position bits 4 and 5. Bold italic with line type 1 and position 2 gives 1 + 2 + 4 + 32 = 39.
uint64_t VXCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(const VXCharacterFont* font,
                                                                                        int32_t lineTypeValue,
                                                                                        int32_t supersubTypeValue)
{
    uint64_t value = 0;
    if (font) {
        const uint32_t traits = font->fontTraits();
        if (traits & VXCharacterFontBoldTrait)
            value |= 1;
        if (traits & VXCharacterFontItalicTrait)
            value |= 2;
    }
    // The mask keeps a larger value from spilling into the neighbouring bits; a line type of 5,
    // for example, counts as 1.
    value |= uint64_t(lineTypeValue & 3) << 2;
    value |= uint64_t(supersubTypeValue & 3) << 4;
    return value;
}

// Works on resolved values, so a variation that overrides only the line type still counts the
// base's bold or italic. Missing objects count as 0.
void VXCharacterStyle::fillVariationsMatchingScores() const
{
    for (int v = 0; v < VXCharacterStyleVariationCount; ++v) {
        VXLineType* line = lineTypeInVariation(v);
        VXSupersubType* position = supersubTypeInVariation(v);
        variationMatchingScores_[size_t(v)] = calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(
            mainFontInVariation(v), line ? line->value() : 0, position ? position->value() : 0);
    }
    variationMatchingScoreValid_ = true;
}

// Picks the variation whose bits overlap most with the wanted value, where the overlap is compared
// as a number. Higher bits therefore weigh more: position before line type, line type before
// italic, italic before bold. For a wanted value of 3, a variation with score 1 loses to one with
// score 2. Extra bits in a variation are masked away and do not count against it.
VXCharacterStyleVariation* VXCharacterStyle::matchVariationWithVariationMatcingValue(uint64_t value) const
{
    if (!variationMatchingScoreValid_)
        fillVariationsMatchingScores();
    int best = 0;
    uint64_t bestScore = 0;
    for (int v = 0; v < VXCharacterStyleVariationCount; ++v) {
        const uint64_t score = variationMatchingScores_[size_t(v)] & value;
        // The strict comparison lets the lowest variation win a tie, and without any overlap the
        // result stays at the base.
        if (score > bestScore) {
            best = v;
            bestScore = score;
        }
    }
    return VXCharacterStyleVariation::characterStyleVariationWithValue(best);
}

// Builds a text of several lines from the resolved values of one variation, which must be in
// range. The literals are passed to the localization functions, so changing their wording also
// changes what is looked up.
QString VXCharacterStyle::summeryForVariation(int v) const
{
    auto number = [](const pf::Number* n) { return n ? n->doubleValue() : 0.0; };
    // A relative weight is a percentage and an absolute one is in points; a missing weight is
    // shown as 0 with a percent sign.
    auto weightUnit = [](const VXAbsorelativeFloat* w) { return QString::fromLatin1(w && w->isAbsolute() ? " pt" : "%"); };
    auto valueOf = [](const VXEnum* e) { return e ? e->value() : 0; };

    QString summary;
    VXCharacterFont* main = mainFontInVariation(v);
    const double mainSize = number(mainFontSizeInVariation(v));
    summary += VXLocalizedStringWithFormat("Main font: %@ %@ %.3f\n", main ? main->familyName() : QString(),
                           main ? main->faceName() : QString(), mainSize);
    // Script 0 means that no secondary font is in use, even though the base defaults do store one.
    if (valueOf(secondaryFontScriptInVariation(v)) != 0) {
        VXCharacterFont* secondary = secondaryFontInVariation(v);
        const double scale = number(secondaryFontScaleInVariation(v));
        // The secondary size is derived from the main size and rounded to whole points: 12 at 90%
        // is 10.8 and is shown as 11.
        summary += VXLocalizedStringWithFormat("Secondary font: %@ %@ %.0f (%.0f%%), Script: %@\n",
                               secondary ? secondary->familyName() : QString(),
                               secondary ? secondary->faceName() : QString(), std::round(mainSize * scale / 100.0), scale,
                               displayText(secondaryFontScriptInVariation(v)));
    } else {
        summary += VXLocalizedString("No secondary font\n");
    }
    // Only type 1 has its colour shown as a fill; other values are reported as no fill.
    if (valueOf(fillTypeInVariation(v)) == 1)
        summary += VXLocalizedStringWithFormat("Fill colour: %@\n", displayText(fillColorInVariation(v)));
    else
        summary += VXLocalizedString("No fill\n");
    if (valueOf(strokeTypeInVariation(v)) != 0) {
        VXAbsorelativeFloat* weight = strokeWeightInVariation(v);
        summary += VXLocalizedStringWithFormat("Stroke type: %@, Colour: %@, Weight: %.2f%@\n", displayText(strokeTypeInVariation(v)),
                               displayText(strokeColorInVariation(v)), weight ? weight->value() : 0.0, weightUnit(weight));
    } else {
        summary += VXLocalizedString("No stroke\n");
    }
    if (valueOf(lineTypeInVariation(v)) != 0) {
        summary += VXLocalizedStringWithFormat("Line: %@\n", displayText(lineTypeInVariation(v)));
        // The stroke of the line is mentioned only if there is a line and it has a stroke type of
        // its own.
        if (valueOf(lineStrokeTypeInVariation(v)) != 0) {
            VXAbsorelativeFloat* weight = lineStrokeWeightInVariation(v);
            summary += VXLocalizedStringWithFormat("Line stroke type: %@, Colour: %@, Weight: %.2f %@\n",
                                   displayText(lineStrokeTypeInVariation(v)), displayText(lineStrokeColorInVariation(v)),
                                   weight ? weight->value() : 0.0, weightUnit(weight));
        }
    } else {
        summary += VXLocalizedString("No line\n");
    }
    if (valueOf(backgroundTypeInVariation(v)) != 0)
        summary += VXLocalizedStringWithFormat("Background colour: %@\n", displayText(backgroundColorInVariation(v)));
    else
        summary += VXLocalizedString("No background\n");
    if (valueOf(directionInVariation(v)) != 0)
        summary += VXLocalizedStringWithFormat("Direction: %@\n", displayText(directionInVariation(v)));
    else
        summary += VXLocalizedString("Default direction\n");
    summary += VXLocalizedStringWithFormat("Position: %@\n", displayText(supersubTypeInVariation(v)));
    VXFloat* shift = baselineShiftInVariation(v);
    summary += VXLocalizedStringWithFormat("Baseline shift: %.0f pt\n", shift ? shift->number() : 0.0);
    VXBool* ligatures = ligaturesInVariation(v);
    summary += VXLocalizedString(ligatures && ligatures->boolValue() ? "Ligatures on\n" : "Ligatures off\n");
    VXBool* kashida = kashidaInVariation(v);
    summary += VXLocalizedString(kashida && kashida->boolValue() ? "Kashida on\n" : "Kashida off\n");
    summary += VXLocalizedStringWithFormat("OpenType: %@\n", displayText(opentypeFeaturesInVariation(v)));
    // The last entry has no line break, so the text does not end in an empty line.
    summary += VXLocalizedStringWithFormat("Case: %@", displayText(caseTypeInVariation(v)));
    return summary;
}

// ---- the style interface ----

bool VXCharacterStyle::isEqualToCharacterStyleIgnoreNameIgnoreIDIgnoreShortcut(const VXCharacterStyle* other,
                                                                               bool ignoreName, bool ignoreID,
                                                                               bool ignoreShortcut) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    if (!namesAndIDsMatch(other, ignoreName, ignoreID))
        return false;
    if (!ignoreShortcut && other->shortcut_ != shortcut_)
        return false;
    // Compares the stored dictionaries and not the resolved values, so a redundant override makes
    // two styles differ even if they look alike. Running cleanRedundantVariations on both first
    // avoids that.
    for (size_t v = 0; v < variations_.size(); ++v)
        if (!variations_[v]->isEqual(other->variations_[v].get()))
            return false;
    return true;
}

// Shortcuts are left out of this comparison. A style of another kind fails the cast and becomes
// null, which compares as unequal.
bool VXCharacterStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    return isEqualToCharacterStyleIgnoreNameIgnoreIDIgnoreShortcut(dynamic_cast<const VXCharacterStyle*>(other),
                                                                   ignoreName, ignoreID, true);
}

// The name is always compared here and the shortcut never is; only the style ID is up to the
// caller.
bool VXCharacterStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    return isEqualToCharacterStyleIgnoreNameIgnoreIDIgnoreShortcut(dynamic_cast<const VXCharacterStyle*>(other), false,
                                                                   ignoreStyleIDs, true);
}

// Makes this style match the other while remaining the same object, so existing pointers to it
// keep working. Returns false if the other is null, of another kind or already equal, here
// including name, ID and shortcut.
bool VXCharacterStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXCharacterStyle*>(other);
    if (!o || isEqualToCharacterStyleIgnoreNameIgnoreIDIgnoreShortcut(o, false, false, false))
        return false;
    setStyleName(o->styleName());
    setShortcut(o->shortcut_);
    setStyleID(o->styleID());
    for (size_t v = 0; v < variations_.size(); ++v) {
        // Equal dictionaries are skipped, so a difference in name, ID or shortcut alone does not
        // reach markChange here.
        if (variations_[v]->isEqual(o->variations_[v].get()))
            continue;
        // A copy is taken so that the two styles do not share a dictionary and later edits stay
        // separate.
        variations_[v] = o->variations_[v]->mutableCopy();
        markChange();
    }
    return true;
}

// This style contributes only itself; none of its attributes is followed to another style.
void VXCharacterStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddStyleToStyleSet(styleSet, this);
}

QString VXCharacterStyle::description() const
{
    return pf::stringWithFormat("%@ Name:%@, ID:%@", pf::Object::description(), styleName(), styleID());
}

// ---- XML ----

void VXCharacterStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(shortcut_, VXStyleShortcutTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    // All variations are passed on in order, empty ones included, because the reader assigns them
    // by position: leaving out an empty variation 1 would turn variation 2 into variation 1.
    encoder->startChildWithTag(kVariations);
    for (const auto& variation : variations_)
        encoder->encodeDictionaryWithTagKeyMappings(variation.get(), kVariation, character_internalToXMLMapping());
    encoder->endChild();
}

// Reads the fields by the same tags that the encoder writes. The constructor then completes the
// base, so a style stored with few values gains today's defaults.
pf::Ref<pf::Object> VXCharacterStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // A style needs eight variations: missing ones (and missing strings) are
    // empty, surplus ones dropped.
    auto style = initWithNameShortcutStyleIDVariations(
        VXStyleDecodedString(decoder, VXStyleNameTag), VXStyleDecodedString(decoder, VXStyleShortcutTag),
        VXStyleDecodedString(decoder, VXStyleUniqueIDTag), pf::as<pf::Array>(decoder->decodeObjectForKey(kVariations)));
    // Callers must use the object returned from here, which is the outcome of applying the style
    // context.
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXCharacterStyle::xmlClass()
{
    // The two builder functions are stored as pointers and not called. Calling
    // pooledObjectXMLBuilder here would come back to xmlClass while this static is still being
    // initialized.
    static const VXXMLClass c{"VXCharacterStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Character).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Character).pooledObjectPrefix};
    return &c;
}

// Describes the full content of a style in the pool. The tags must match those in
// encodeAsPooledObjectWithVXXMLCoder, and each variation is read with the character attributes
// builder.
pf::Ref<VXXMLObjectBuilding> VXCharacterStyle::pooledObjectXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {VXStyleNameTag, VXXMLStringBuilder()},
                        {VXStyleShortcutTag, VXXMLStringBuilder()},
                        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                        {kVariations, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                                          VXCharacterAttributesDictionaryBuilder(), kVariation)},
                    });
    return builder;
}

// Where a style is used inside other content, a reference to the pooled object stands in for it;
// the content itself is described by pooledObjectXMLBuilder.
pf::Ref<VXXMLObjectBuilding> VXCharacterStyle::xmlBuilder()
{
    return VXXMLPooledReferenceBuilder();
}

// ---- the cache of very old documents ----

VXCharacterStyle* VXCharacterStyleCache::addOrMatchStyleIgnoreID(VXCharacterStyle* style, bool ignoreID)
{
    for (const auto& member : *styles_) {
        auto* cachedStyle = static_cast<VXCharacterStyle*>(member.get());
        if (cachedStyle->isEqualToStyleIgnoreNameIgnoreID(style, false, ignoreID))
            return cachedStyle;
    }
    styles_->addObject(pf::Ref<pf::Object>(style));
    return style;
}

// ---- older archives ----

namespace {

// An object of the expected class put into the base, or nothing for nil.
template <class T>
void decodeCharacterStyleBaseValue(VXSequentialArchiveReader& coder, pf::MutableDictionary* base, const QString& key,
                                   const char* what)
{
    // When nothing is decoded the key stays absent, and the base defaults fill it in later.
    if (pf::Ref<T> value = VXDecodeObjectOfClass<T>(coder, what))
        base->setObjectForKey(value, key);
}

// A null enum is left out as well, so the default for that key applies.
void setCharacterStyleBaseEnum(pf::MutableDictionary* base, const QString& key, VXEnum* value)
{
    if (value)
        base->setObjectForKey(pf::Ref<pf::Object>(value), key);
}

// A font from the family and face strings of the oldest version.
void decodeCharacterStyleFontNames(VXSequentialArchiveReader& coder, pf::MutableDictionary* base, const QString& key)
{
    // Both strings are read before the font is tried, so the reader moves on by the same amount
    // whether or not a font can be made.
    const QString family = VXDecodeStringObject(coder, "font family");
    const QString face = VXDecodeStringObject(coder, "font face");
    if (auto font = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str(face), true))
        base->setObjectForKey(font, key);
}

} // namespace

// Versions 3 and later keep the eight variation dictionaries as they are;
// versions 0 to 2 held a handful of base values, which the base defaults
// complete.
pf::Ref<pf::Object> VXCharacterStyle::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The reader is sequential: the decode calls below must keep the order of the stored fields,
    // and a field has to be read even if its value is not used. Skipping or swapping one would
    // make the later reads take the wrong data.
    const int64_t version = VXArchivedClassVersion(coder, "VXCharacterStyle", 8);
    const QString name = VXDecodeStringObject(coder, "style name");
    const QString shortcut = VXDecodeStringObject(coder, "style shortcut");
    const QString styleID = VXDecodeStringObject(coder, "style ID");
    auto variations = pf::MutableArray::create();
    if (version >= 3) {
        // With no stored array the list stays empty, and the constructor builds a style from the
        // defaults alone.
        if (pf::Ref<pf::Array> stored = VXDecodeObjectOfClass<pf::Array>(coder, "variations")) {
            for (size_t i = 0; i < stored->count(); ++i) {
                // The class is checked here because the constructor would quietly replace an entry
                // that is not a dictionary by an empty one.
                if (!dynamic_cast<pf::Dictionary*>(stored->objectAtIndex(i)))
                    VXFailArchivedValueOfWrongClass(coder, "variation", stored->objectAtIndex(i));
                variations->addObject(stored->objectAtIndex(i));
            }
        }
    } else {
        auto base = pf::MutableDictionary::create();
        // The colour comes first in versions 0 to 2, before the fields in which they differ.
        base->setObjectForKey(VXDecodePlatformColor(coder, "colour", VXColor::blackColor()), kCharacterColorKey);
        if (version == 0) {
            decodeCharacterStyleFontNames(coder, base.get(), kCharacterMainFontKey);
            base->setObjectForKey(pf::Number::withFloat(coder.decodeFloat()), kCharacterMainSizeKey);
            // The flag only decides whether the script is used. The secondary font, scale and
            // script are read in either case to keep the reader in step, and without a secondary
            // font the script is set to 0.
            const bool hasSecondary = coder.decodeChar() != 0;
            decodeCharacterStyleFontNames(coder, base.get(), kCharacterSecondaryFontKey);
            base->setObjectForKey(pf::Number::withFloat(coder.decodeFloat()), kCharacterSecondaryFontScaleKey);
            const int32_t script = coder.decodeInt();
            setCharacterStyleBaseEnum(base.get(), kCharacterSecondaryFontScriptKey, VXScript::scriptWithValue(hasSecondary ? script : 0));
            setCharacterStyleBaseEnum(base.get(), kCharacterDirectionKey, VXCharacterDirection::characterDirectionWithValue(coder.decodeInt()));
            setCharacterStyleBaseEnum(base.get(), kCharacterLineTypeKey, VXLineType::lineTypeWithValue(coder.decodeInt()));
        } else {
            // Versions 1 and 2 store fonts and enumerated values as objects, where version 0 has
            // strings and integers; the two sizes remain plain floats.
            decodeCharacterStyleBaseValue<VXCharacterFont>(coder, base.get(), kCharacterMainFontKey, "main font");
            base->setObjectForKey(pf::Number::withFloat(coder.decodeFloat()), kCharacterMainSizeKey);
            decodeCharacterStyleBaseValue<VXCharacterFont>(coder, base.get(), kCharacterSecondaryFontKey, "secondary font");
            base->setObjectForKey(pf::Number::withFloat(coder.decodeFloat()), kCharacterSecondaryFontScaleKey);
            decodeCharacterStyleBaseValue<VXScript>(coder, base.get(), kCharacterSecondaryFontScriptKey, "secondary script");
            decodeCharacterStyleBaseValue<VXCharacterDirection>(coder, base.get(), kCharacterDirectionKey, "direction");
            decodeCharacterStyleBaseValue<VXLineType>(coder, base.get(), kCharacterLineTypeKey, "line type");
        }
        // Only version 2 among these has a stored position, so reading one for version 0 or 1
        // would consume data that is not there.
        if (version == 2)
            decodeCharacterStyleBaseValue<VXSupersubType>(coder, base.get(), kCharacterSupersubKey, "position");
        else
            base->setObjectForKey(pf::Ref<pf::Object>(VXSupersubType::none()), kCharacterSupersubKey);
        // The single dictionary becomes variation 0; the constructor adds the missing defaults and
        // leaves the other variations empty.
        variations->addObject(base);
    }
    return VXStyleApplyStyleContext(initWithNameShortcutStyleIDVariations(name, shortcut, styleID, variations.get()));
}
