/*
 * Works on attribute dictionaries: it removes, extracts and compares groups of keys, resolves
 * values through the styles a dictionary names, and applies font and feature changes. Key groups
 * are VXKeySet objects in function-local statics, built on first use and reused by later calls.
 * Resolving looks at the dictionary's own entry first and then at its style; the editing functions
 * at the end can start from such a resolved value and write the result back as an own entry. The
 * remove and apply functions change their argument, while the dictionaryBy functions return a new
 * dictionary.
 */
#include "text/attributes/VXAttributeDictionaries.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/keys/VXKeySet.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/Null.h"
#include "pf/String.h"

namespace {

// A null dictionary becomes an empty one, so the dictionaryByRemoving functions built on this
// accept null and still return a dictionary.
pf::Ref<pf::MutableDictionary> mutableCopyOf(const pf::Dictionary* d)
{
    return d ? d->mutableCopy() : pf::MutableDictionary::create();
}

// Null when the dictionary is null, has no character style or holds something else under the key,
// so callers need to test only the result.
VXCharacterStyle* characterStyleOf(const pf::Dictionary* d)
{
    return d ? pf::as<VXCharacterStyle>(d->objectForKey(kCharacterStyleKey)) : nullptr;
}

// The integer value of the run's variation; 0 when missing or null.
int variationOf(const pf::Dictionary* d)
{
    auto* variation = d ? pf::as<VXCharacterStyleVariation>(d->objectForKey(kCharacterStyleVariationKey)) : nullptr;
    return variation ? variation->value() : 0;
}

} // namespace

// ---- removing ----

void removeCharacterAttributes(pf::MutableDictionary* d)
{
    // The change key is added so that the record of changed character attributes goes together
    // with the attributes. The override removers below add no such key to their lists.
    static const VXKeySet keys(allCharacterAttributeKeys() + QStringList{kCharacterAttributesChangeKey});
    keys.removeFrom(d);
}

void removeCharacterOverrides(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allCharacterOverrideKeys());
    keys.removeFrom(d);
}

void removeParagraphOverrides(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allParagraphOverrideKeys());
    keys.removeFrom(d);
}

void removeNonTextParagraphOverrides(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allNonTextParagraphOverrides());
    keys.removeFrom(d);
}

void removeContinuationAttributes(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allContinuationAttributeKeys());
    keys.removeFrom(d);
}

void removeAllListAttributesExceptLevel(pf::MutableDictionary* d)
{
    // Takes the list style, the overrides of the levels and the change record together. With the
    // style gone, resolveListLevelAttributesForLevel returns null for the dictionary, whatever
    // level is asked for.
    static const VXKeySet keys(QStringList{kListStyleKey} + allListLevelOverrideKeys()
                               + QStringList{kListAttributesChangeKey});
    keys.removeFrom(d);
}

void removeSectionOverrides(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allSectionOverrideKeys());
    keys.removeFrom(d);
}

void removeNoteOverrides(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allNoteOverrideKeys());
    keys.removeFrom(d);
}

void removeTrackChangesAttributes(pf::MutableDictionary* d)
{
    static const VXKeySet keys(allTrackChangesAttributes());
    keys.removeFrom(d);
}

// ---- extracting ----

pf::Ref<pf::Dictionary> dictionaryByExtractingListAttributes(const pf::Dictionary* d, bool withLevel)
{
    // Two sets are needed because a static is initialised only once: a single one built from
    // withLevel would keep the first caller's choice for all later calls.
    static const VXKeySet withLevelKeys(allListAttributeKeys(true));
    static const VXKeySet withoutLevelKeys(allListAttributeKeys(false));
    return (withLevel ? withLevelKeys : withoutLevelKeys).extractFrom(d);
}

namespace {

// Used both to extract and to compare, so two dictionaries that compare as the same also yield the
// same extracted entries. A key added here affects both uses. List attributes, with their level,
// and continuation attributes count as part of the paragraph.
const VXKeySet& paragraphRangingKeys()
{
    static const VXKeySet keys(allParagraphAttributeKeys() + allListAttributeKeys(true)
                               + QStringList{kParagraphAttributesChangeKey, kListAttributesChangeKey}
                               + allContinuationAttributeKeys());
    return keys;
}

// The section attributes plus their change record. Extraction with the change and
// haveSameSectionRangingAttributes share this set, so they must stay in agreement on what belongs
// to a section.
const VXKeySet& sectionRangingKeys()
{
    static const VXKeySet keys(allSectionAttributeKeys() + QStringList{kSectionAttributesChangeKey});
    return keys;
}

// The page counterpart of sectionRangingKeys, shared in the same way by extraction and comparison.
const VXKeySet& pageRangingKeys()
{
    static const VXKeySet keys(allPageAttributeKeys() + QStringList{kPageAttributesChangeKey});
    return keys;
}

} // namespace

pf::Ref<pf::Dictionary> dictionaryByExtractingSectionAttributes(const pf::Dictionary* d, bool withChange)
{
    // The set without the change key, used when only the attributes themselves are wanted, as in
    // the one-argument form.
    static const VXKeySet keys(allSectionAttributeKeys());
    return (withChange ? sectionRangingKeys() : keys).extractFrom(d);
}

pf::Ref<pf::Dictionary> dictionaryByExtractingSectionAttributes(const pf::Dictionary* d)
{
    return dictionaryByExtractingSectionAttributes(d, false);
}

pf::Ref<pf::Dictionary> dictionaryByExtractingSectionRangingAttributes(const pf::Dictionary* d)
{
    return dictionaryByExtractingSectionAttributes(d, true);
}

pf::Ref<pf::Dictionary> dictionaryByExtractingPageAttributes(const pf::Dictionary* d, bool withChange)
{
    static const VXKeySet keys(allPageAttributeKeys());
    return (withChange ? pageRangingKeys() : keys).extractFrom(d);
}

pf::Ref<pf::Dictionary> dictionaryByExtractingPageAttributes(const pf::Dictionary* d)
{
    return dictionaryByExtractingPageAttributes(d, false);
}

pf::Ref<pf::Dictionary> dictionaryByExtractingPageRangingAttributes(const pf::Dictionary* d)
{
    return dictionaryByExtractingPageAttributes(d, true);
}


pf::Ref<pf::Dictionary> dictionaryByExtractingParagraphRangingAttributes(const pf::Dictionary* d)
{
    return paragraphRangingKeys().extractFrom(d);
}

// Entries outside the set play no part: two dictionaries that differ only in a key it lacks are
// the same here.
bool haveSameParagraphRangingAttributes(const pf::Dictionary* a, const pf::Dictionary* b)
{
    return paragraphRangingKeys().sameEntriesIn(a, b);
}

bool haveSameSectionRangingAttributes(const pf::Dictionary* a, const pf::Dictionary* b)
{
    return sectionRangingKeys().sameEntriesIn(a, b);
}

bool haveSamePageRangingAttributes(const pf::Dictionary* a, const pf::Dictionary* b)
{
    return pageRangingKeys().sameEntriesIn(a, b);
}

pf::Ref<pf::Dictionary> dictionaryByRemovingInlineAttributesStrict(const pf::Dictionary* d)
{
    // Goes strictly by the key list, whereas dictionaryByRemovingInlineAttributes leaves the work
    // to removeInlineAttributes and treats the marker as a separate choice.
    static const VXKeySet keys(allInlineAttributes());
    auto copy = mutableCopyOf(d);
    keys.removeFrom(copy.get());
    return copy;
}

pf::Ref<pf::Dictionary> dictionaryByRemovingInlineAttributes(const pf::Dictionary* d, bool removeMarker)
{
    auto copy = mutableCopyOf(d);
    removeInlineAttributes(copy.get(), true);
    // The marker key is removed by this step only when the caller asks, independently of the flag
    // passed to removeInlineAttributes, which is fixed.
    if (removeMarker)
        copy->removeObjectForKey(kMarkerKey);
    return copy;
}

pf::Ref<pf::Dictionary> dictionaryByRemovingCharacterAttributes(const pf::Dictionary* d)
{
    auto copy = mutableCopyOf(d);
    removeCharacterAttributes(copy.get());
    return copy;
}

pf::Ref<pf::Dictionary> dictionaryByRemovingNonTextParagraphOverrides(const pf::Dictionary* d)
{
    auto copy = mutableCopyOf(d);
    removeNonTextParagraphOverrides(copy.get());
    return copy;
}

// Selects by value, not by key: an entry is dropped when its value is null, a null font or a
// character style, and kept otherwise. A null dictionary gives an empty result.
pf::Ref<pf::Dictionary> dictionaryByExtractingNonNullCharacterOverrides(const pf::Dictionary* d)
{
    auto extracted = pf::MutableDictionary::create();
    if (!d)
        return extracted;
    for (const auto& entry : *d) {
        // A null font is a real VXCharacterFont object, so pf::isNull does not cover it and it
        // needs its own test.
        pf::Object* value = entry.value.get();
        auto* font = pf::as<VXCharacterFont>(value);
        if (pf::isNull(value) || (font && font->isNullFont()) || pf::as<VXCharacterStyle>(value))
            continue;
        extracted->setObjectForKey(entry.value, entry.key);
    }
    return extracted;
}

// Moves two old note entries to their present keys. An entry already under a present key wins, and
// the old one is then just dropped.
pf::Ref<pf::Dictionary> dictionaryByConvertingDeprecatedNoteAttributes(const pf::Dictionary* d)
{
    auto copy = mutableCopyOf(d);
    if (!copy->objectForKey(kNoteSymbolSuffixOverride)) {
        // The old tab value is reduced to two cases: 0 gives the suffix with value 0, and any
        // other value, say 3, gives the one with value 1.
        if (auto* tab = pf::as<VXEnum>(copy->objectForKey(kNoteSymbolTabOverride_deprecated)))
            copy->setObjectForKey(pf::Ref<pf::Object>(VXNoteSymbolSuffix::noteSymbolSuffixWithValue(tab->value() != 0 ? 1 : 0)),
                                  kNoteSymbolSuffixOverride);
    }
    // Stands outside the condition so that the old key disappears even when nothing was converted
    // from it.
    copy->removeObjectForKey(kNoteSymbolTabOverride_deprecated);
    // The value is carried over unchanged, only its key differs. It is set under the new key
    // before the old entry is removed, so the dictionary holds it throughout.
    if (!copy->objectForKey(kNotePositionTypeOverride))
        if (pf::Object* position = copy->objectForKey(kNotePositionOverride_deprecated))
            copy->setObjectForKey(pf::Ref<pf::Object>(position), kNotePositionTypeOverride);
    copy->removeObjectForKey(kNotePositionOverride_deprecated);
    return copy;
}

// Renames keys and keeps values: with a map from a to b, the entries a=1 and c=2 become b=1 and
// c=2. If the source has both a and b, they meet under one key and the entry visited later stays.
pf::Ref<pf::Dictionary> dictionaryByMappingKeys(const pf::Dictionary* d, const QHash<QString, QString>& keyMap)
{
    auto mapped = pf::MutableDictionary::create();
    if (!d)
        return mapped;
    for (const auto& entry : *d) {
        const QString key = pf::stringValue(entry.key);
        auto at = keyMap.find(key);
        if (at != keyMap.end())
            mapped->setObjectForKey(entry.value, *at);
        else
            mapped->setObjectForKey(entry.value, entry.key);
    }
    return mapped;
}

// ---- other operations ----

pf::Ref<pf::Dictionary> tarsinStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(
    const VXStyleSet* styleSet, VXParagraphDirection* direction, VXTextLanguage* textLanguage, bool pageAndSection,
    bool paragraph)
{
    auto attributes = pf::MutableDictionary::create();
    // Skips null values, so a missing style set, language or direction leaves its key out instead
    // of storing an empty entry.
    auto put = [&](pf::Object* value, const QString& key) {
        if (value)
            attributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    };
    put(styleSet ? styleSet->characterStylesArray()->defaultStyle() : nullptr, kCharacterStyleKey);
    put(textLanguage, kTextLanguageKey);
    // The page and section entries are nested in this block, so pageAndSection has no effect
    // unless paragraph is also true.
    if (paragraph) {
        put(styleSet ? styleSet->paragraphStylesArray()->defaultStyle() : nullptr, xml_paragraph_style);
        put(direction, xml_direction);
        if (pageAndSection) {
            // Without a direction the columns run left to right.
            const bool rtl = direction && direction->isRTL();
            put(rtl ? VXColumnOrder::rightToLeft() : VXColumnOrder::leftToRight(), kColumnOrderKey);
            put(styleSet ? styleSet->sectionStylesArray()->defaultStyle() : nullptr, kSectionStyleKey);
            put(styleSet ? styleSet->pageStylesArray()->defaultStyle() : nullptr, kPageStyleKey);
        }
    }
    return attributes;
}

// Builds a dictionary in which the character attributes are present but explicitly null, which
// differs from their being absent: resolveCharacterAttribute returns such a null and does not go
// on to the style.
pf::Ref<pf::Dictionary> nullCharacterAttributesDictionary(bool excludeUnsupportedByRegex)
{
    auto attributes = pf::MutableDictionary::create();
    const QStringList excluded = excludeUnsupportedByRegex ? allCharacterOverridesUnsupportedByRegex() : QStringList();
    for (const QString& key : allCharacterAttributeKeys())
        if (!excluded.contains(key))
            attributes->setObjectForKey(pf::Ref<pf::Object>(pf::Null::null()), key);
    // Fonts are represented by a null font object, not by pf::Null. This must follow the loop, so
    // that it replaces a pf::Null the loop has put under the font keys.
    pf::Ref<pf::Object> nullObject(pf::Null::null());
    if (pf::Ref<VXCharacterFont> nullFont = VXCharacterFont::characterFontWithFamilyFace(nullObject, nullObject)) {
        attributes->setObjectForKey(nullFont, kCharacterMainFontKey);
        attributes->setObjectForKey(nullFont, kCharacterSecondaryFontKey);
    }
    return attributes;
}

// Uses the same two null tests as dictionaryByExtractingNonNullCharacterOverrides but lets a
// character style count. A dictionary holding just a character style gives true here and an empty
// dictionary there.
bool hasNonNullCharacterAttributes(const pf::Dictionary* d)
{
    if (d)
        for (const auto& entry : *d) {
            auto* font = pf::as<VXCharacterFont>(entry.value);
            if (!pf::isNull(entry.value.get()) && !(font && font->isNullFont()))
                return true;
        }
    return false;
}

// Walks the set and skips members that are not annotations. The pointer returned is borrowed from
// the set, so it must be retained if it is to outlive the set's hold on it.
pf::Object* annotationWithID(const pf::Set* annotations, uint64_t annotationID)
{
    if (annotations)
        for (const auto& member : *annotations)
            if (auto* annotation = pf::as<VXAnnotationInterface>(member))
                if (annotation->annotationID() == annotationID)
                    return member.get();
    return nullptr;
}

pf::Object* annotationWithID(const pf::Dictionary* d, uint64_t annotationID)
{
    // A dictionary without an annotations entry passes a null set on, which the other overload
    // answers with null.
    return d ? annotationWithID(pf::as<pf::Set>(d->objectForKey(kAnnotationsKey)), annotationID) : nullptr;
}

pf::Object* annotationWithIDString(const pf::Set* annotations, const QString& annotationID)
{
    if (annotations)
        for (const auto& member : *annotations)
            if (auto* annotation = pf::as<VXAnnotationInterface>(member))
                if (annotation->annotationIDString() == annotationID)
                    return member.get();
    return nullptr;
}

// ---- resolution ----

pf::Object* resolveCharacterAttribute(const pf::Dictionary* d, const QString& key)
{
    if (!d)
        return nullptr;
    // An explicit pf::Null is an object too, so it is returned as the value and hides the style's
    // attribute. Only an absent key falls through to the style.
    if (pf::Object* own = d->objectForKey(key))
        return own;
    VXCharacterStyle* style = characterStyleOf(d);
    // A character style answers per variation, so the variation stored beside it must be passed
    // along; without one it is 0.
    return style ? style->attributeForKeyVariation(key, variationOf(d)) : nullptr;
}

pf::Object* resolveParagraphAttribute(const pf::Dictionary* d, const QString& key)
{
    if (!d)
        return nullptr;
    if (pf::Object* own = d->objectForKey(key))
        return own;
    // Paragraph styles are asked by key alone, with no variation as for character styles. Without
    // a style the result is null.
    auto* style = pf::as<VXParagraphStyle>(d->objectForKey(xml_paragraph_style));
    return style ? style->attributeForKey(key) : nullptr;
}

pf::Object* resolveSectionAttribute(const pf::Dictionary* d, const QString& key)
{
    if (!d)
        return nullptr;
    if (pf::Object* own = d->objectForKey(key))
        return own;
    // Reached only when the dictionary has no entry of its own, so a section's own value, even a
    // null one, goes before the style's.
    auto* style = pf::as<VXSectionStyle>(d->objectForKey(kSectionStyleKey));
    return style ? style->attributeForKey(key) : nullptr;
}

pf::Object* resolvePageAttribute(const pf::Dictionary* d, const QString& key)
{
    if (!d)
        return nullptr;
    if (pf::Object* own = d->objectForKey(key))
        return own;
    // Follows the same order as for sections, with the page style as the fallback.
    auto* style = pf::as<VXPageStyle>(d->objectForKey(kPageStyleKey));
    return style ? style->attributeForKey(key) : nullptr;
}

VXCharacterFont* resolveMainFont(const pf::Dictionary* d)
{
    // The entry must really be a font. Unlike in resolveCharacterAttribute, a pf::Null here does
    // not hide the style's font, but a null font object does, being a VXCharacterFont.
    if (auto* own = d ? pf::as<VXCharacterFont>(d->objectForKey(kCharacterMainFontKey)) : nullptr)
        return own;
    VXCharacterStyle* style = characterStyleOf(d);
    return style ? style->mainFontInVariation(variationOf(d)) : nullptr;
}

VXCharacterFont* resolveSecondaryFont(const pf::Dictionary* d)
{
    if (auto* own = d ? pf::as<VXCharacterFont>(d->objectForKey(kCharacterSecondaryFontKey)) : nullptr)
        return own;
    VXCharacterStyle* style = characterStyleOf(d);
    return style ? style->secondaryFontInVariation(variationOf(d)) : nullptr;
}

VXOpenTypeFeatures* opentypeFeatures(const pf::Dictionary* d)
{
    // A typed lookup as for the fonts, so an entry of another type is passed over and the style is
    // asked.
    if (auto* own = d ? pf::as<VXOpenTypeFeatures>(d->objectForKey(kCharacterOpenTypeFeatureKey)) : nullptr)
        return own;
    VXCharacterStyle* style = characterStyleOf(d);
    return style ? style->opentypeFeaturesInVariation(variationOf(d)) : nullptr;
}

VXTextLanguage* resolveTextLanguage(const pf::Dictionary* d)
{
    if (auto* own = d ? pf::as<VXTextLanguage>(d->objectForKey(kTextLanguageKey)) : nullptr)
        return own;
    VXCharacterStyle* style = characterStyleOf(d);
    VXTextLanguage* fromStyle = style ? style->textLanguageInVariation(variationOf(d)) : nullptr;
    // Ends with the none language where the other resolvers end with null.
    return fromStyle ? fromStyle : VXTextLanguage::noneLanguage();
}

pf::Ref<VXListLevelAttributes> resolveListLevelAttributesForLevel(const pf::Dictionary* d, int level)
{
    auto* style = d ? pf::as<VXListStyle>(d->objectForKey(kListStyleKey)) : nullptr;
    // Level 0 stands for no list level, and without a list style there is nothing to resolve
    // against, even if the dictionary holds an override for the level.
    if (level == 0 || !style)
        return nullptr;
    std::optional<QString> key = listLevelOverrideKeyForListLevel(level);
    // An override does not replace the style's level but is combined with it, so it is given both
    // the style and the level number. A level without an override key falls through to the plain
    // style level.
    if (auto* override_ = key ? pf::as<VXListLevelAttributesOverride>(d->objectForKey(*key)) : nullptr)
        return override_->resolveListLevelAttributesWithStyleListLevel(style, level);
    return pf::Ref<VXListLevelAttributes>(style->listLevelAttributesForLevel(level));
}

std::vector<pf::Ref<VXListLevelAttributes>> resolveListLevelAttributes(const pf::Dictionary* d)
{
    std::vector<pf::Ref<VXListLevelAttributes>> levels;
    if (!d || !pf::as<VXListStyle>(d->objectForKey(kListStyleKey)))
        return levels;
    // Levels count from 1 and the vector from 0, so level 3 is at index 2. Starting at 0 would put
    // a null in front and shift them all.
    for (int level = 1; level <= 9; ++level)
        levels.push_back(resolveListLevelAttributesForLevel(d, level));
    return levels;
}

// ---- overrides ----

namespace {

// Shared by the test and the count of overrides, so that hasCharacterStyleOverrides and
// countCharacterStyleOverrides go by the same keys.
const VXKeySet& characterOverrideKeys()
{
    static const VXKeySet keys(allCharacterOverrideKeys());
    return keys;
}

const VXKeySet& paragraphOverrideKeys()
{
    static const VXKeySet keys(allParagraphOverrideKeys());
    return keys;
}

} // namespace

bool hasCharacterStyleOverrides(const pf::Dictionary* d) { return characterOverrideKeys().intersects(d); }
bool hasParagraphStyleOverrides(const pf::Dictionary* d) { return paragraphOverrideKeys().intersects(d); }

bool hasSectionStyleOverrides(const pf::Dictionary* d)
{
    static const VXKeySet keys(allSectionOverrideKeys());
    return keys.intersects(d);
}

bool hasPageStyleOverrides(const pf::Dictionary* d)
{
    static const VXKeySet keys(allPageOverrideKeys());
    return keys.intersects(d);
}

bool hasNoteStyleOverrides(const pf::Dictionary* d)
{
    static const VXKeySet keys(allNoteOverrideKeys());
    return keys.intersects(d);
}

bool hasListStyleOverrides(const pf::Dictionary* d)
{
    static const VXKeySet keys(allListLevelOverrideKeys());
    // Level overrides count only where the text is at a list level. Only the presence of
    // kListLevel is tested, not its value.
    return d && d->objectForKey(kListLevel) && keys.intersects(d);
}

uint64_t countCharacterStyleOverrides(const pf::Dictionary* d) { return characterOverrideKeys().countIn(d); }
uint64_t countParagraphStyleOverrides(const pf::Dictionary* d) { return paragraphOverrideKeys().countIn(d); }

namespace {

// Common tail of the style getters. The flag is written whether or not a style is found, so a null
// result can come with true when overrides stand without a style. Callers not interested in the
// flag pass null.
pf::Object* styleWithFlag(const pf::Dictionary* d, const QString& key, bool overrides, bool* hasOverrides)
{
    if (hasOverrides)
        *hasOverrides = overrides;
    return d ? d->objectForKey(key) : nullptr;
}

} // namespace

pf::Object* getCharacterStyle(const pf::Dictionary* d, bool* hasOverrides)
{
    return styleWithFlag(d, kCharacterStyleKey, hasCharacterStyleOverrides(d), hasOverrides);
}

pf::Object* getParagraphStyle(const pf::Dictionary* d, bool* hasOverrides)
{
    return styleWithFlag(d, xml_paragraph_style, hasParagraphStyleOverrides(d), hasOverrides);
}

pf::Object* getSectionStyle(const pf::Dictionary* d, bool* hasOverrides)
{
    return styleWithFlag(d, kSectionStyleKey, hasSectionStyleOverrides(d), hasOverrides);
}

pf::Object* getPageStyle(const pf::Dictionary* d, bool* hasOverrides)
{
    return styleWithFlag(d, kPageStyleKey, hasPageStyleOverrides(d), hasOverrides);
}

pf::Object* getListStyle(const pf::Dictionary* d, bool* hasOverrides)
{
    // Without a list level the list style is ignored even if its key is present. The flag still
    // has to be written on this early return, or the caller would read whatever its variable held
    // before.
    if (!d || !d->objectForKey(kListLevel)) {
        if (hasOverrides)
            *hasOverrides = false;
        return nullptr;
    }
    return styleWithFlag(d, kListStyleKey, hasListStyleOverrides(d), hasOverrides);
}

// ---- fonts and features ----

void applyFontConversionWithKeysApplyByResolvingBlock(pf::MutableDictionary* d, const QStringList& keys,
                                                      bool applyByResolving, const VXFontConversion& conversion)
{
    // Runs the conversion once for each key and stores only real changes. When resolving, a key
    // other than the main font's is taken to be the secondary one, so keys should name only those
    // two.
    if (!d)
        return;
    for (const QString& key : keys) {
        // When resolving, the starting point is the font in effect, perhaps from the style, and
        // can be null. Otherwise it is the dictionary's own font, or the null font if it has none,
        // so the conversion then works on the override alone.
        pf::Ref<VXCharacterFont> current;
        if (applyByResolving)
            current = key == kCharacterMainFontKey ? resolveMainFont(d) : resolveSecondaryFont(d);
        else if (auto* own = pf::as<VXCharacterFont>(d->objectForKey(key)))
            current = own;
        else
            current = VXCharacterFont::nullFont();
        pf::Ref<VXCharacterFont> converted = conversion(current.get());
        // Skipping an unchanged font keeps a style's font from being copied into the dictionary as
        // an override that says nothing new.
        if (!converted || converted == current)
            continue;
        // A null font would override nothing useful, so the entry is removed and the style's font
        // shows through again.
        if (converted->isNullFont())
            d->removeObjectForKey(key);
        else
            d->setObjectForKey(converted, key);
    }
}

void applyMainFontFamilyApplyByResolving(pf::MutableDictionary* d, const QString& family, bool applyByResolving)
{
    // Only the main font's key is listed, so the secondary font keeps its family.
    applyFontConversionWithKeysApplyByResolvingBlock(d, {kCharacterMainFontKey}, applyByResolving,
                                                     [&](VXCharacterFont* font) {
                                                         return VXCharacterFont::convertCharacterFontToFamily(font, family);
                                                     });
}

void applySecondaryFontFamilyApplyByResolving(pf::MutableDictionary* d, const QString& family, bool applyByResolving)
{
    applyFontConversionWithKeysApplyByResolvingBlock(d, {kCharacterSecondaryFontKey}, applyByResolving,
                                                     [&](VXCharacterFont* font) {
                                                         return VXCharacterFont::convertCharacterFontToFamily(font, family);
                                                     });
}

void convertFontFaceToBoldApplyByResolving(pf::MutableDictionary* d, bool on, bool applyByResolving)
{
    // Main and secondary font are converted separately, each from its own current face. The null
    // test matters when resolving finds no font at all: the empty result makes the caller skip
    // that key.
    applyFontConversionWithKeysApplyByResolvingBlock(
        d, {kCharacterMainFontKey, kCharacterSecondaryFontKey}, applyByResolving,
        [on](VXCharacterFont* font) { return font ? font->convertMakeBold(on) : pf::Ref<VXCharacterFont>(); });
}

void convertFontFaceToItalicApplyByResolving(pf::MutableDictionary* d, bool on, bool applyByResolving)
{
    applyFontConversionWithKeysApplyByResolvingBlock(
        d, {kCharacterMainFontKey, kCharacterSecondaryFontKey}, applyByResolving,
        [on](VXCharacterFont* font) { return font ? font->convertMakeItalic(on) : pf::Ref<VXCharacterFont>(); });
}

void applyOpentypeFeatureBitsMask(pf::MutableDictionary* d, uint32_t bits, uint32_t mask)
{
    if (!d)
        return;
    // Starts from the features in effect, so when they come from the style the changed set is
    // stored as the dictionary's own entry and the style object stays as it is. With no features
    // in either place nothing is done.
    VXOpenTypeFeatures* current = opentypeFeatures(d);
    if (!current)
        return;
    pf::Ref<VXOpenTypeFeatures> changed = current->featuresWithBitsMask(bits, mask);
    // Compares identity: getting the same object back means no change, and no override is written.
    if (changed && changed.get() != current)
        d->setObjectForKey(changed, kCharacterOpenTypeFeatureKey);
}

// ---- languages by OpenType tag ----

VXTextLanguageManager_min* VXTextLanguageManager_min::sharedManager()
{
    // Created on the first call and kept until the program ends. The pointer handed out is
    // borrowed.
    static const pf::Ref<VXTextLanguageManager_min> manager = pf::make<VXTextLanguageManager_min>();
    return manager.get();
}

// Gives one language object per tag: the first request for an unknown tag creates and keeps it,
// later ones find it again. The none tag yields null and adds nothing to the list.
VXTextLanguage* VXTextLanguageManager_min::languageForOpenTypeLanguage(uint32_t openTypeLanguage)
{
    // "!!!!" is the tag of the none language.
    if (openTypeLanguage == 0x21212121)
        return nullptr;
    for (const auto& language : languages_)
        if (language->openTypeLanguage() == openTypeLanguage)
            return language.get();
    // Each new tag gets a generated identifier, since the name "unknown" is the same for all of
    // them and cannot tell them apart.
    languages_.push_back(VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("unknown"), VXTextLanguage::generateUniqueIdentifier(), openTypeLanguage, QString(), QString()));
    // Registered, so that a text holding it and written out reads back with
    // this very language rather than a second one of the same identifier.
    VXTextLanguage::matchAndRegisterInContext(languages_.back());
    // The list holds references, so a pointer returned earlier stays valid when the vector grows
    // and moves its elements.
    return languages_.back().get();
}

VXTextLanguage* VXTextLanguageManager_min::defaultLanguage() const
{
    // The same language that resolveTextLanguage falls back to.
    return VXTextLanguage::noneLanguage();
}
