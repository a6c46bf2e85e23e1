#pragma once
// Operations on the attribute dictionaries of text runs: removing and taking
// out one kind of attributes, the attributes of a fresh text, annotations,
// resolving values through the styles, override tests, and converting fonts
// and OpenType features in place. The operations the styles share (removing
// non-character attributes, extracting character and paragraph attributes)
// stand in VXTextModelStyleAdditions.h.
//
// "None" answers are null Refs; a missing style makes a resolution answer
// none, and a missing key is ignored.

#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "pf/Dictionary.h"
#include "pf/Set.h"

#include <QHash>
#include <QString>

#include <functional>

class VXCharacterFont;
class VXListLevelAttributes;
class VXOpenTypeFeatures;
class VXParagraphDirection;
class VXStyle;
class VXStyleSet;
class VXTextLanguage;

// ---- removing from a mutable dictionary ----
void removeCharacterAttributes(pf::MutableDictionary* d);
void removeCharacterOverrides(pf::MutableDictionary* d);
void removeParagraphOverrides(pf::MutableDictionary* d);
void removeNonTextParagraphOverrides(pf::MutableDictionary* d);
void removeContinuationAttributes(pf::MutableDictionary* d);
// As removeListAttributes, but "listLevel" stays.
void removeAllListAttributesExceptLevel(pf::MutableDictionary* d);
void removeSectionOverrides(pf::MutableDictionary* d);
void removeNoteOverrides(pf::MutableDictionary* d);
void removeTrackChangesAttributes(pf::MutableDictionary* d);

// ---- new dictionaries from a dictionary ----
pf::Ref<pf::Dictionary> dictionaryByExtractingListAttributes(const pf::Dictionary* d, bool withLevel);
pf::Ref<pf::Dictionary> dictionaryByExtractingSectionAttributes(const pf::Dictionary* d, bool withChange);
pf::Ref<pf::Dictionary> dictionaryByExtractingSectionAttributes(const pf::Dictionary* d);
pf::Ref<pf::Dictionary> dictionaryByExtractingSectionRangingAttributes(const pf::Dictionary* d);
pf::Ref<pf::Dictionary> dictionaryByExtractingPageAttributes(const pf::Dictionary* d, bool withChange);
pf::Ref<pf::Dictionary> dictionaryByExtractingPageAttributes(const pf::Dictionary* d);
pf::Ref<pf::Dictionary> dictionaryByExtractingPageRangingAttributes(const pf::Dictionary* d);
// The paragraph keys, the list keys with the level, the paragraph and list
// change records and the continuation keys.
pf::Ref<pf::Dictionary> dictionaryByExtractingParagraphRangingAttributes(const pf::Dictionary* d);
// Whether two dictionaries hold the same paragraph-, section- or
// page-ranging attributes (what the extractions above would compare).
bool haveSameParagraphRangingAttributes(const pf::Dictionary* a, const pf::Dictionary* b);
bool haveSameSectionRangingAttributes(const pf::Dictionary* a, const pf::Dictionary* b);
bool haveSamePageRangingAttributes(const pf::Dictionary* a, const pf::Dictionary* b);
// Without the inline-object keys; tracked changes and annotations stay.
pf::Ref<pf::Dictionary> dictionaryByRemovingInlineAttributesStrict(const pf::Dictionary* d);
// Without inline objects, tracked insertions and deletions and annotations;
// with the flag also without "marker".
pf::Ref<pf::Dictionary> dictionaryByRemovingInlineAttributes(const pf::Dictionary* d, bool removeMarker);
pf::Ref<pf::Dictionary> dictionaryByRemovingCharacterAttributes(const pf::Dictionary* d);
pf::Ref<pf::Dictionary> dictionaryByRemovingNonTextParagraphOverrides(const pf::Dictionary* d);
// The entries whose value is neither the null object, nor a null font, nor a
// character style.
pf::Ref<pf::Dictionary> dictionaryByExtractingNonNullCharacterOverrides(const pf::Dictionary* d);
pf::Ref<pf::Dictionary> dictionaryByConvertingDeprecatedNoteAttributes(const pf::Dictionary* d);
// Every entry under the mapped key, or under its own key when the map has none.
pf::Ref<pf::Dictionary> dictionaryByMappingKeys(const pf::Dictionary* d, const QHash<QString, QString>& keyMap);

// ---- other operations ----
// The attributes of a fresh text: the set's default character style, the
// language when given, and with `paragraph` the default paragraph style and
// the direction; with both flags also the column order and the default
// section and page styles.
pf::Ref<pf::Dictionary> tarsinStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(
    const VXStyleSet* styleSet, VXParagraphDirection* direction, VXTextLanguage* textLanguage, bool pageAndSection,
    bool paragraph);
// Every character key set to the null object (ligatures, kashida and
// OpenType features left out with the flag), the two fonts to the null font.
pf::Ref<pf::Dictionary> nullCharacterAttributesDictionary(bool excludeUnsupportedByRegex);
bool hasNonNullCharacterAttributes(const pf::Dictionary* d);
// The first annotation under "annotations" with the identifier.
pf::Object* annotationWithID(const pf::Dictionary* d, uint64_t annotationID);
pf::Object* annotationWithID(const pf::Set* annotations, uint64_t annotationID);
pf::Object* annotationWithIDString(const pf::Set* annotations, const QString& annotationID);

// ---- resolution through the styles ----
pf::Object* resolveCharacterAttribute(const pf::Dictionary* d, const QString& key);
pf::Object* resolveParagraphAttribute(const pf::Dictionary* d, const QString& key);
pf::Object* resolveSectionAttribute(const pf::Dictionary* d, const QString& key);
pf::Object* resolvePageAttribute(const pf::Dictionary* d, const QString& key);
VXCharacterFont* resolveMainFont(const pf::Dictionary* d);
VXCharacterFont* resolveSecondaryFont(const pf::Dictionary* d);
VXOpenTypeFeatures* opentypeFeatures(const pf::Dictionary* d);
// The none language when neither the run nor its style names one.
VXTextLanguage* resolveTextLanguage(const pf::Dictionary* d);
pf::Ref<VXListLevelAttributes> resolveListLevelAttributesForLevel(const pf::Dictionary* d, int level);
// The nine levels' attributes; empty without a list style.
std::vector<pf::Ref<VXListLevelAttributes>> resolveListLevelAttributes(const pf::Dictionary* d);

// ---- overrides ----
bool hasCharacterStyleOverrides(const pf::Dictionary* d);
bool hasParagraphStyleOverrides(const pf::Dictionary* d);
bool hasSectionStyleOverrides(const pf::Dictionary* d);
bool hasPageStyleOverrides(const pf::Dictionary* d);
bool hasNoteStyleOverrides(const pf::Dictionary* d);
bool hasListStyleOverrides(const pf::Dictionary* d);
uint64_t countCharacterStyleOverrides(const pf::Dictionary* d);
uint64_t countParagraphStyleOverrides(const pf::Dictionary* d);
pf::Object* getCharacterStyle(const pf::Dictionary* d, bool* hasOverrides);
pf::Object* getParagraphStyle(const pf::Dictionary* d, bool* hasOverrides);
pf::Object* getSectionStyle(const pf::Dictionary* d, bool* hasOverrides);
pf::Object* getPageStyle(const pf::Dictionary* d, bool* hasOverrides);
pf::Object* getListStyle(const pf::Dictionary* d, bool* hasOverrides);

// ---- fonts and features, in place ----
using VXFontConversion = std::function<pf::Ref<VXCharacterFont>(VXCharacterFont* current)>;
void applyFontConversionWithKeysApplyByResolvingBlock(pf::MutableDictionary* d, const QStringList& keys,
                                                      bool applyByResolving, const VXFontConversion& conversion);
void applyMainFontFamilyApplyByResolving(pf::MutableDictionary* d, const QString& family, bool applyByResolving);
void applySecondaryFontFamilyApplyByResolving(pf::MutableDictionary* d, const QString& family, bool applyByResolving);
void convertFontFaceToBoldApplyByResolving(pf::MutableDictionary* d, bool on, bool applyByResolving);
void convertFontFaceToItalicApplyByResolving(pf::MutableDictionary* d, bool on, bool applyByResolving);
void applyOpentypeFeatureBitsMask(pf::MutableDictionary* d, uint32_t bits, uint32_t mask);

// The text languages met in documents by their OpenType tag, made as needed.
class VXTextLanguageManager_min : public pf::Object {
public:
    static VXTextLanguageManager_min* sharedManager();
    // None for the tag of the none language; otherwise the first known
    // language with the tag, or a new "unknown" one that is kept.
    VXTextLanguage* languageForOpenTypeLanguage(uint32_t openTypeLanguage);
    // The language of text whose language is not known. Until the user can
    // choose one, it is the none language, as for a user who chose none.
    VXTextLanguage* defaultLanguage() const;
    const char* className() const override { return "VXTextLanguageManager_min"; }

private:
    std::vector<pf::Ref<VXTextLanguage>> languages_;
};
