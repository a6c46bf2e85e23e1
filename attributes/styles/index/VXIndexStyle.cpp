/*
 * Builds, converts, repairs and compares the attributes of an index style, kept in one mutable
 * dictionary under internal names. Defaults come from a style set or the built-in styles. Writing
 * converts a copy of the dictionary to encodable values and XML names; reading runs a builder per
 * key, and these map the names back. Reading ends in a repair step that swaps an unusable level or
 * locator list for the default one. Reloading in another environment sends the attributes through
 * the same conversion and the same readers, so a change to one direction needs its counterpart in
 * the other.
 */
#include "attributes/styles/index/VXIndexStyle.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/styles/index/VXIndexFormats.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/logging/VXLog.h"

#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <vector>

namespace {

const QString kIndexStyleAttributes = QStringLiteral("attributes");
// The key inside a single level or locator entry. The attributes of the index as a whole use
// "index-character-attributes" instead, and the two are translated in separate steps.
const QString kIndexStyleCharacterAttributes = QStringLiteral("character-attributes");
// The order matters: the defaults address these keys by position, 0 to 2 for the group headings
// and 3 and 4 for the "see" and "see also" prefixes. All five hold attributed texts, so the writer
// and the reader loop over this list to treat them alike.
const QStringList kHeadingKeys = {QStringLiteral("index-group-numbers-heading"), QStringLiteral("index-group-symbols-heading"),
                                  QStringLiteral("index-group-numbers-and-symbols-heading"),
                                  QStringLiteral("index-xref-see-prefix"), QStringLiteral("index-xref-see-also-prefix")};
const QString kCharacterAttributesKey = QStringLiteral("index-character-attributes");
const QString kSectionAttributesKey = QStringLiteral("index-section-attributes");
const QString kLevelAttributesKey = QStringLiteral("index-layout-level-attributes");
const QString kLocatorTypeAttributesKey = QStringLiteral("index-locator-type-attributes");

pf::Ref<pf::Object> boolean(bool value)
{
    return pf::Ref<pf::Object>(value ? VXBool::yes() : VXBool::no());
}

// The end-of-text mark is appended before the attributes are applied, so text and mark lie in one
// span with the same attributes. The attributes must not be null, as they are copied without a
// check.
pf::Ref<pf::Object> heading(const QString& text, const pf::Dictionary* attributes)
{
    return pf::AttributedString::create(stringByAppendingEOT(text), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

using Element = VXIndexRecordReferenceFormatElement;

// Each element gets the same character attributes; only type and text differ. The format's
// constructor copies the array, so the mutable one built here is not shared with the result.
pf::Ref<pf::Object> referenceFormat(std::initializer_list<std::pair<int32_t, QString>> elements, const pf::Dictionary* attributes)
{
    auto array = pf::MutableArray::create();
    for (const auto& [type, text] : elements)
        array->addObject(Element::formatElementWithTypeCharacterAttributesText(type, attributes, text));
    return VXIndexRecordReferenceFormat::formatWithElements(array.get());
}

// A dictionary whose "character-attributes" entry, when not empty, is
// translated with the mapping.
pf::Ref<pf::Object> withTranslatedCharacterAttributes(pf::Object* entry, bool toXML)
{
    // An entry that is not a dictionary leaves this null and is handed back unchanged below, so
    // the result has as many entries as the input and each keeps its position.
    auto* dictionary = pf::as<pf::Dictionary>(entry);
    auto* characterAttributes = dictionary ? pf::as<pf::Dictionary>(dictionary->objectForKey(kIndexStyleCharacterAttributes)) : nullptr;
    // Nothing to translate, so the entry itself is returned and not a copy. The empty default
    // entries of levels 2 to 10 take this path.
    if (!characterAttributes || characterAttributes->isEmpty())
        return pf::Ref<pf::Object>(entry);
    // The translation goes into a copy because the entry still belongs to the style, whose
    // dictionary must keep the internal names.
    auto translated = dictionary->mutableCopy();
    translated->setObjectForKey(translatedDictionaryWithMapping(characterAttributes, toXML ? character_internalToXMLMapping()
                                                                                           : character_xmlToInternalMapping()),
                                kIndexStyleCharacterAttributes);
    return translated;
}

// A minimum for the level list, whereas the locator count below must be met exactly. The defaults
// are built with the literal numbers 10 and 12 and have to change together with these constants.
constexpr size_t kIndexLevelCount = 10;
constexpr size_t kIndexLocatorTypeCount = 12;

// Accepts ten or more entries, each a dictionary of whatever content: 9 entries fail, 11 pass, and
// an empty dictionary is a valid level. A value that is not an array fails too.
bool levelsAreSound(const pf::Object* value)
{
    auto* levels = pf::as<pf::Array>(value);
    if (!levels || levels->count() < kIndexLevelCount)
        return false;
    for (const auto& entry : *levels)
        if (!pf::as<pf::Dictionary>(entry.get()))
            return false;
    return true;
}

// Accepts exactly twelve dictionaries whose sort priorities are the numbers 0 to 11 in some order.
// With twelve entries, none out of range and none repeated, each number must occur exactly once,
// so no final look at the seen flags is needed.
bool locatorTypesAreSound(const pf::Object* value)
{
    auto* types = pf::as<pf::Array>(value);
    if (!types || types->count() != kIndexLocatorTypeCount)
        return false;
    std::vector<bool> seen(kIndexLocatorTypeCount, false);
    for (const auto& entry : *types) {
        auto* type = pf::as<pf::Dictionary>(entry.get());
        // An entry that is not a dictionary and one without a priority both give null here, and
        // the number test below turns both down.
        pf::Object* priority = type ? type->objectForKey(QStringLiteral("sort-priority")) : nullptr;
        if (!pf::as<pf::Number>(priority))
            return false;
        const int64_t p = pf::integerValue(priority);
        // The range is tested first because p then serves as an index into the flags. For
        // priorities 0, 1, 1 the third entry finds flag 1 already set and the list is refused; a
        // priority of 12 is refused before the flags are read.
        if (p < 0 || p >= int64_t(kIndexLocatorTypeCount) || seen[size_t(p)])
            return false;
        seen[size_t(p)] = true;
    }
    return true;
}

// The dictionary reader of index display attributes, repairing what it read.
class VXIndexDisplayAttributesBuilder : public VXXMLDictionaryBuilder {
public:
    VXIndexDisplayAttributesBuilder() : VXXMLDictionaryBuilder(VXIndexStyle::index_attributeXMLBuilders(), nullptr, nullptr) {}
    VXIndexDisplayAttributesBuilder(const VXIndexDisplayAttributesBuilder& other) = default;
    // Repairs right after the dictionary is made, so whoever receives the result gets the level
    // and locator lists already checked. The repair works in place and therefore needs a mutable
    // dictionary; any other result is returned as it came.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        pf::Ref<pf::Object> made = VXXMLDictionaryBuilder::makeObject(context);
        if (auto* attributes = pf::as<pf::MutableDictionary>(made.get()))
            VXIndexStyle::repairDisplayAttributes(attributes);
        return made;
    }
    const char* className() const override { return "VXIndexDisplayAttributesBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXIndexDisplayAttributesBuilder>(*this); }
};

} // namespace

// The style keeps its own mutable copy, so later overrides do not add or change keys in the
// caller's dictionary. Null attributes give an empty dictionary, not the defaults.
VXIndexStyle::VXIndexStyle(const QString& name, const QString& styleID, const pf::Dictionary* attributes)
    : VXStyle(name, styleID), attributes_(attributes ? attributes->mutableCopy() : pf::MutableDictionary::create())
{
}

pf::Ref<VXIndexStyle> VXIndexStyle::initWithNameStyleSet(const QString& name, const VXStyleSet* styleSet)
{
    return initWithNameStyleIDAttributes(name, generateUniqueStyleID(), defaultAttributesWithStyleSet(styleSet).get());
}

// With uniqueID the duplicate gets a new ID and counts as a different style in a comparison that
// includes IDs. Without it the duplicate keeps the ID and stands for the same style.
pf::Ref<VXIndexStyle> VXIndexStyle::initWithIndexStyleUniqueID(const VXIndexStyle* style, bool uniqueID)
{
    return initWithNameStyleIDAttributes(style->styleName(), uniqueID ? generateUniqueStyleID() : style->styleID(),
                                         style->attributes_.get());
}

// Builds a new dictionary with a value for each display attribute. A null style set is allowed and
// gives the built-in styles throughout; the repair step relies on that.
pf::Ref<pf::Dictionary> VXIndexStyle::defaultAttributesWithStyleSet(const VXStyleSet* styleSet)
{
    // A set that lacks a kind (an empty list read from a file) lends the
    // built-in style of that kind: the headings are texts, and a text is only
    // written readably when every span names its character style.
    auto firstOr = [&](VXStyleKind kind, VXStyle* builtIn) {
        VXStyle* first = styleSet ? styleSet->styleArrayForKind(kind)->defaultStyle() : nullptr;
        return first ? first : builtIn;
    };
    VXStyle* characterStyle = firstOr(VXStyleKind::Character, VXCharacterStyle::defaultCharacterStyle());
    VXStyle* paragraphStyle = firstOr(VXStyleKind::Paragraph, VXParagraphStyle::defaultParagraphStyle());
    VXStyle* sectionStyle = firstOr(VXStyleKind::Section, VXSectionStyle::defaultSectionStyle());
    // Wraps a style in a dictionary under the given key, or returns an empty dictionary for a null
    // style, so the callers below need no null checks.
    auto keyed = [](const QString& key, VXStyle* style) {
        auto d = pf::MutableDictionary::create();
        if (style)
            d->setObjectForKey(pf::Ref<pf::Object>(style), key);
        return d;
    };
    // Used for the index text as a whole, for the headings and for the cross-reference formats, so
    // by default they all name the same character style.
    pf::Ref<pf::Dictionary> c = keyed(kCharacterStyleKey, characterStyle);
    pf::Ref<pf::Dictionary> paragraph = keyed(xml_paragraph_style, paragraphStyle);

    auto levels = pf::MutableArray::create();
    auto firstLevelCharacters = keyed(kCharacterStyleKey, characterStyle);
    // The first level also states its variation, with the value 0. The same dictionary is used
    // again below for locator type 0.
    firstLevelCharacters->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                          kCharacterStyleVariationKey);
    levels->addObject(pf::Dictionary::withStringKeys({{kIndexStyleCharacterAttributes, firstLevelCharacters},
                                                      {QStringLiteral("prefix"), pf::str(QString())},
                                                      {QStringLiteral("indent"), pf::num(18)},
                                                      {QStringLiteral("run-over"), pf::num(36)}}));
    // The other nine levels are present but empty. They bring the list to the ten entries that
    // levelsAreSound asks for; a shorter default would fail the very check it is meant to repair.
    for (int level = 2; level <= 10; ++level)
        levels->addObject(pf::Dictionary::create());

    auto locatorTypes = pf::MutableArray::create();
    // The position in the list is the locator type, and each type starts with its own number as
    // sort priority. Type 5, for example, gets the suffix " passim" and priority 5. The priorities
    // thus run from 0 to 11 without a repeat, as locatorTypesAreSound demands.
    for (int type = 0; type < 12; ++type) {
        const QString suffix = type == 2 ? QStringLiteral("ft") : type == 5 ? QStringLiteral(" passim")
                               : type == 6 ? QStringLiteral(" ff")
                                           : QString();
        auto entry = pf::MutableDictionary::create();
        // Only type 0 names character attributes; the other eleven entries leave the key out, and
        // the conversion for writing passes them through untouched.
        if (type == 0)
            entry->setObjectForKey(firstLevelCharacters, kIndexStyleCharacterAttributes);
        entry->setObjectForKey(boolean(false), "display-separately");
        entry->setObjectForKey(boolean(true), "join-marks-to-ranges");
        entry->setObjectForKey(pf::num(type), "sort-priority");
        entry->setObjectForKey(pf::str(QString()), "prefix");
        entry->setObjectForKey(pf::str(suffix), "suffix");
        locatorTypes->addObject(entry);
    }

    // The keys must match those in index_attributeXMLBuilders letter for letter, including the
    // spelling "seperator" in one of them. Each reference format closes with an EndOfText element
    // and shows its parts in order: the one used from a sub-entry consists of " (", the reference
    // body, ")" and the end.
    return pf::Dictionary::withStringKeys({
        {QStringLiteral("index-language"), pf::Ref<pf::Object>(VXTextLanguage::noneLanguage())},
        {QStringLiteral("index-sorting-type"), pf::Ref<pf::Object>(VXIndexSortingType::indexSortingTypeWithValue(1))},
        {QStringLiteral("index-group-on"), boolean(true)},
        {QStringLiteral("index-group-heading-format"), VXIndexGroupFormat::defaultFormatWithCharacterStyle(characterStyle)},
        {QStringLiteral("index-group-heading-paragraph-attributes"), paragraph},
        {QStringLiteral("index-group-heading-on-separate-line"), boolean(true)},
        {QStringLiteral("index-group-numbers-and-symbols-group-handling"),
         pf::Ref<pf::Object>(VXIndexNumbersAndSymbolsGroupHandlingType::indexNumbersAndSymbolsGroupHandlingTypeWithValue(4))},
        {kHeadingKeys[0], heading(QStringLiteral("Numbers"), c.get())},
        {kHeadingKeys[1], heading(QStringLiteral("Symbols"), c.get())},
        {kHeadingKeys[2], heading(QStringLiteral("Numbers & Symbols"), c.get())},
        {QStringLiteral("index-heading-on"), boolean(true)},
        {kCharacterAttributesKey, c},
        {kSectionAttributesKey, keyed(kSectionStyleKey, sectionStyle)},
        {QStringLiteral("index-paragraph-attributes"), paragraph},
        {QStringLiteral("index-layout-type"), pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(0))},
        {QStringLiteral("index-layout-run-in-first"), boolean(false)},
        {QStringLiteral("index-layout-run-in-first-separator"), pf::str(QStringLiteral(", "))},
        {QStringLiteral("index-layout-run-in-from-level"), pf::num(0)},
        {QStringLiteral("index-layout-indent-major-records"), boolean(false)},
        {QStringLiteral("index-layout-run-in-separator"), pf::str(QStringLiteral("; "))},
        {QStringLiteral("index-layout-run-in-seperator-no-locators"), pf::str(QStringLiteral(": "))},
        {kLevelAttributesKey, levels},
        {QStringLiteral("index-layout-last-level-indent-on"), boolean(false)},
        {QStringLiteral("index-layout-last-level-indent"), pf::num(54)},
        {QStringLiteral("index-layout-last-level-run-over"), pf::num(36)},
        {kHeadingKeys[3], heading(QStringLiteral("see "), c.get())},
        {kHeadingKeys[4], heading(QStringLiteral("see also "), c.get())},
        {QStringLiteral("index-xref-from-main-format"),
         referenceFormat({{Element::FreeText, QStringLiteral(". ")}, {Element::ReferenceBody, {}}, {Element::EndOfText, {}}}, c.get())},
        {QStringLiteral("index-xref-from-main-capitalize"), boolean(true)},
        {QStringLiteral("index-xref-from-sub-format"),
         referenceFormat({{Element::FreeText, QStringLiteral(" (")},
                          {Element::ReferenceBody, {}},
                          {Element::FreeText, QStringLiteral(")")},
                          {Element::EndOfText, {}}},
                         c.get())},
        {QStringLiteral("index-xref-from-sub-capitalize"), boolean(false)},
        {QStringLiteral("index-xref-to-main-format"), referenceFormat({{Element::RecordName, {}}, {Element::EndOfText, {}}}, c.get())},
        {QStringLiteral("index-xref-to-sub-format"),
         referenceFormat({{Element::SuperName, {}},
                          {Element::FreeText, QStringLiteral(":")},
                          {Element::RecordName, {}},
                          {Element::EndOfText, {}}},
                         c.get())},
        {QStringLiteral("index-xref-to-sub-same-name-on"), boolean(true)},
        {QStringLiteral("index-xref-to-sub-same-name-format"),
         referenceFormat({{Element::FreeText, QStringLiteral("under ")}, {Element::SuperName, {}}, {Element::EndOfText, {}}}, c.get())},
        {QStringLiteral("index-locator-range-abbreviation-type"),
         pf::Ref<pf::Object>(VXIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(3))},
        {QStringLiteral("index-locator-use-note-text-location"), boolean(false)},
        {QStringLiteral("index-locator-prefix"), pf::str(QStringLiteral(" "))},
        {QStringLiteral("index-locator-separator"), pf::str(QStringLiteral(", "))},
        {QStringLiteral("index-locator-range-separator"), pf::str(QStringLiteral("-"))},
        {kLocatorTypeAttributesKey, locatorTypes},
    });
}

// Returns a copy ready for the encoder and leaves the argument as it is, which matters because
// callers pass the style's live dictionary. Null gives an empty dictionary. Paragraph attributes
// are not translated, and their readers accordingly take no name mapping.
pf::Ref<pf::Dictionary> VXIndexStyle::dictionaryByConvertingIndexAttributesToEncodableTypes(const pf::Dictionary* attributes)
{
    auto encodable = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    // Heading texts are wrapped for encoding under their own keys. A key that is absent or holds
    // something other than an attributed text is skipped.
    for (const QString& key : kHeadingKeys)
        if (auto* text = pf::as<pf::AttributedString>(encodable->objectForKey(key)))
            encodable->setObjectForKey(
                VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(pf::Ref<pf::AttributedString>(text), 0), key);
    if (auto* characters = pf::as<pf::Dictionary>(encodable->objectForKey(kCharacterAttributesKey)))
        encodable->setObjectForKey(translatedDictionaryWithMapping(characters, character_internalToXMLMapping()),
                                   kCharacterAttributesKey);
    if (auto* section = pf::as<pf::Dictionary>(encodable->objectForKey(kSectionAttributesKey)))
        encodable->setObjectForKey(translatedDictionaryWithMapping(section, section_internalToXMLMapping()),
                                   kSectionAttributesKey);
    for (const QString& key : {kLevelAttributesKey, kLocatorTypeAttributesKey}) {
        auto* entries = pf::as<pf::Array>(encodable->objectForKey(key));
        if (!entries)
            continue;
        // A new array is filled rather than the old one changed, since the style still holds the
        // old one. Entries keep their order, which for locator types is what tells one type from
        // another in the defaults.
        auto translated = pf::MutableArray::create();
        for (const auto& entry : *entries)
            translated->addObject(withTranslatedCharacterAttributes(entry.get(), true));
        encodable->setObjectForKey(translated, key);
    }
    return encodable;
}

// Gives the reader for each attribute key. Every key of the defaults has one here, and
// "index-style" is added, which the defaults do not set. A new attribute needs an entry here as
// well as a default, and a conversion step if its value is not encodable as it stands.
VXXMLBuilderMap VXIndexStyle::index_attributeXMLBuilders()
{
    VXXMLBuilderMap builders;
    for (const char* key : {"index-group-on", "index-group-heading-on-separate-line", "index-heading-on",
                            "index-layout-run-in-first", "index-layout-indent-major-records",
                            "index-layout-last-level-indent-on", "index-xref-from-main-capitalize",
                            "index-xref-from-sub-capitalize", "index-xref-to-sub-same-name-on",
                            "index-locator-use-note-text-location"})
        builders.insert(QString::fromLatin1(key), VXXMLBuilderFor<VXBool>());
    for (const char* key : {"index-layout-run-in-first-separator", "index-layout-run-in-separator",
                            "index-layout-run-in-seperator-no-locators", "index-locator-prefix", "index-locator-separator",
                            "index-locator-range-separator"})
        builders.insert(QString::fromLatin1(key), VXXMLStringBuilder());
    for (const char* key : {"index-layout-run-in-from-level", "index-layout-last-level-indent", "index-layout-last-level-run-over"})
        builders.insert(QString::fromLatin1(key), VXXMLNumberBuilder());
    // These texts are read with the flag for a closing end-of-text mark, in keeping with
    // heading(), which appends the mark to the default texts.
    for (const QString& key : kHeadingKeys)
        builders.insert(key, VXDocumentFormat::shared().textDecoderWithFlags(VXStringCodingTerminateWithEOT));
    for (const char* key : {"index-xref-from-main-format", "index-xref-from-sub-format", "index-xref-to-main-format",
                            "index-xref-to-sub-format", "index-xref-to-sub-same-name-format"})
        builders.insert(QString::fromLatin1(key), VXIndexRecordReferenceFormat::xmlBuilder());
    // The index style and the language are read as references to pooled objects, not as values
    // written in place.
    builders.insert(QStringLiteral("index-style"), VXXMLPooledReferenceBuilder());
    builders.insert(QStringLiteral("index-language"), VXXMLPooledReferenceBuilder());
    builders.insert(QStringLiteral("index-sorting-type"), VXXMLBuilderFor<VXIndexSortingType>());
    builders.insert(QStringLiteral("index-group-heading-format"), VXIndexGroupFormat::xmlBuilder());
    builders.insert(QStringLiteral("index-group-numbers-and-symbols-group-handling"),
                    VXXMLBuilderFor<VXIndexNumbersAndSymbolsGroupHandlingType>());
    builders.insert(QStringLiteral("index-layout-type"), VXXMLBuilderFor<VXIndexLayoutType>());
    builders.insert(QStringLiteral("index-locator-range-abbreviation-type"),
                    VXXMLBuilderFor<VXIndexLocatorRangeAbbreviationType>());
    for (const char* key : {"index-group-heading-paragraph-attributes", "index-paragraph-attributes"})
        builders.insert(QString::fromLatin1(key), VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders()));
    builders.insert(kCharacterAttributesKey, VXCharacterAttributesDictionaryBuilder());
    // The mapping from XML to internal names is the counterpart of the one applied to section
    // attributes for writing. The two must stay paired, or the attributes come back under names
    // the style does not use.
    builders.insert(kSectionAttributesKey, VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
                                               section_attributeXMLBuilders(), section_xmlToInternalMapping()));
    // One element reader serves all levels, so a level has the same four possible keys whatever
    // its position. The reader of the character attributes stands here because the writer
    // translates their names inside each entry.
    builders.insert(kLevelAttributesKey, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLDictionaryBuilder::builderWithElementBuilders(
                                             {{kIndexStyleCharacterAttributes, VXCharacterAttributesDictionaryBuilder()},
                                              {QStringLiteral("prefix"), VXXMLStringBuilder()},
                                              {QStringLiteral("indent"), VXXMLNumberBuilder()},
                                              {QStringLiteral("run-over"), VXXMLNumberBuilder()}})));
    // Works like the level list, with the keys the defaults give a locator type. The sort priority
    // is read as a plain number; its range and uniqueness are checked only once the whole
    // dictionary has been made.
    builders.insert(kLocatorTypeAttributesKey,
                    VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLDictionaryBuilder::builderWithElementBuilders(
                        {{kIndexStyleCharacterAttributes, VXCharacterAttributesDictionaryBuilder()},
                         {QStringLiteral("display-separately"), VXXMLBuilderFor<VXBool>()},
                         {QStringLiteral("join-marks-to-ranges"), VXXMLBuilderFor<VXBool>()},
                         {QStringLiteral("sort-priority"), VXXMLNumberBuilder()},
                         {QStringLiteral("prefix"), VXXMLStringBuilder()},
                         {QStringLiteral("suffix"), VXXMLStringBuilder()}})));
    return builders;
}

// Used both for reading a pooled style and for reloading one, so the lists are repaired on either
// path.
pf::Ref<VXXMLObjectBuilding> VXIndexStyle::displayAttributesXMLBuilder()
{
    return pf::make<VXIndexDisplayAttributesBuilder>();
}

// Returns true only when something was replaced. A list that is absent is left absent, since the
// checks apply to values that are present. The dictionary is changed in place, and null is
// answered with false.
bool VXIndexStyle::repairDisplayAttributes(pf::MutableDictionary* attributes)
{
    if (!attributes)
        return false;
    pf::Object* levels = attributes->objectForKey(kLevelAttributesKey);
    pf::Object* types = attributes->objectForKey(kLocatorTypeAttributesKey);
    // The two lists are judged separately: a locator list with priority 3 twice is replaced while
    // a sound level list beside it stays. A bad list is replaced as a whole, because its entries
    // belong together by position and priority.
    const bool badLevels = levels && !levelsAreSound(levels);
    const bool badTypes = types && !locatorTypesAreSound(types);
    if (!badLevels && !badTypes)
        return false;
    // The defaults are built only when a list has failed. No style set is at hand here, so the
    // replacements name the built-in styles.
    pf::Ref<pf::Dictionary> defaults = defaultAttributesWithStyleSet(nullptr);
    if (badLevels) {
        // The count for the log is taken before the new value is set, because setting it may
        // release the old list this pointer refers to. A value that is not an array is logged with
        // 0 entries.
        auto* array = pf::as<pf::Array>(levels);
        VXLog_imp(1, "%s index level attributes of %lu entries replaced by the defaults",
                  "+[VXIndexStyle repairDisplayAttributes:]", uint64_t(array ? array->count() : 0));
        attributes->setObjectForKey(pf::Ref<pf::Object>(defaults->objectForKey(kLevelAttributesKey)), kLevelAttributesKey);
    }
    if (badTypes) {
        auto* array = pf::as<pf::Array>(types);
        VXLog_imp(1, "%s index locator type attributes of %lu entries without the sort priorities 0 to 11 replaced by the defaults",
                  "+[VXIndexStyle repairDisplayAttributes:]", uint64_t(array ? array->count() : 0));
        attributes->setObjectForKey(pf::Ref<pf::Object>(defaults->objectForKey(kLocatorTypeAttributesKey)),
                                    kLocatorTypeAttributesKey);
    }
    return true;
}

// Replaces the whole dictionary instead of merging; null empties it. The copy is made before the
// assignment, so passing the style's own attributes also works.
void VXIndexStyle::setAttributes(const pf::Dictionary* attributes)
{
    attributes_ = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
}

void VXIndexStyle::applyOverrides(const pf::Dictionary* overrides)
{
    if (!overrides)
        return;
    // Only keys known as index display attributes are taken over; anything else in the overrides
    // is ignored. A key missing from the overrides keeps its present value, so this can change or
    // add an attribute but not remove one.
    for (const QString& key : allIndexDisplayAttributeKeys())
        if (pf::Object* value = overrides->objectForKey(key))
            attributes_->setObjectForKey(pf::Ref<pf::Object>(value), key);
}

bool VXIndexStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    if (other == this)
        return true;
    // The cast gives null for a null argument as well as for a style of another kind, so both
    // count as unequal.
    auto* o = dynamic_cast<const VXIndexStyle*>(other);
    if (!o || (!ignoreName && o->styleName() != styleName()) || (!ignoreID && o->styleID() != styleID()))
        return false;
    // Passing ignoreID on extends it to the styles named within the attributes. Otherwise two
    // index styles with the same content would differ merely because their character styles have
    // different IDs.
    return VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), ignoreID);
}

bool VXIndexStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    // Only the IDs can be ignored on this path; the names are still compared.
    return isEqualToStyleIgnoreNameIgnoreID(dynamic_cast<const VXStyle*>(other), false, ignoreStyleIDs);
}

bool VXIndexStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXIndexStyle*>(other);
    // False means that nothing was changed: the argument was null, of another kind, or already
    // equal in name, ID and attributes. Callers can use the result to tell whether the style was
    // modified.
    if (!o || isEqualToStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    setAttributes(o->attributes_.get());
    return true;
}

// Adds this style and then the styles its attribute values refer to, so that a set collected from
// it also holds the styles that the headings, formats and levels depend on.
void VXIndexStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddStyleToStyleSet(styleSet, this);
    for (const auto& entry : *attributes_) {
        pf::Object* value = entry.value.get();
        // The value's type decides how it is searched. The two kinds of format collect for
        // themselves, dictionaries and texts go to helpers, and in arrays each level or locator
        // entry is searched only through its character attributes. Plain numbers and strings match
        // no branch and name no styles.
        if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(value))
            collecting->addRelatedStylesToStyleSet(styleSet);
        else if (auto* dictionary = pf::as<pf::Dictionary>(value))
            VXAddRelatedStylesOfDictionaryToStyleSet(dictionary, styleSet);
        else if (auto* text = pf::as<pf::AttributedString>(value))
            VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(text, styleSet, false);
        else if (auto* array = pf::as<pf::Array>(value))
            for (const auto& member : *array)
                if (auto* d = pf::as<pf::Dictionary>(member))
                    VXAddRelatedStylesOfDictionaryToStyleSet(pf::as<pf::Dictionary>(d->objectForKey(kIndexStyleCharacterAttributes)),
                                                             styleSet);
    }
}

void VXIndexStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    // The attributes must be converted first, because the readers used below expect XML names and
    // encoded texts. Handing them the internal dictionary would not fit their name mappings.
    auto part = pf::Dictionary::withStringKeys({{kIndexStyleAttributes, dictionaryByConvertingIndexAttributesToEncodableTypes(attributes_.get())}});
    VXXMLBuilderMap builders = {{kIndexStyleAttributes, displayAttributesXMLBuilder()}};
    pf::Ref<pf::Dictionary> read = VXStyleRebindPart(part.get(), builders, nullptr, environment);
    // The new attributes are adopted only when the reading gave a dictionary; otherwise the style
    // keeps what it had.
    if (auto* attributes = read ? pf::as<pf::Dictionary>(read->objectForKey(kIndexStyleAttributes)) : nullptr)
        attributes_ = attributes->mutableCopy();
}

QString VXIndexStyle::description() const
{
    return pf::stringWithFormat("%@ ID:%@", pf::Object::description(), styleID());
}

// Writes the full definition of the style. The three tags are the ones pooledObjectXMLBuilder
// reads, so a part added here needs a reader there.
void VXIndexStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeObjectWithTag(dictionaryByConvertingIndexAttributesToEncodableTypes(attributes_.get()).get(), kIndexStyleAttributes);
}

pf::Ref<pf::Object> VXIndexStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Readers map the character names of the level and locator entries back.
    auto attributes = pf::MutableDictionary::create();
    // A missing or unusable attributes element leaves the dictionary empty; the defaults are not
    // filled in. What is read here has already passed through the repairing reader.
    if (auto* read = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kIndexStyleAttributes)))
        attributes->addEntriesFromDictionary(read);
    auto style = initWithNameStyleIDAttributes(VXStyleDecodedString(decoder, VXStyleNameTag),
                                               VXStyleDecodedString(decoder, VXStyleUniqueIDTag), attributes.get());
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXIndexStyle::xmlClass()
{
    // Two readers are registered: xmlBuilder for places that refer to an index style and
    // pooledObjectXMLBuilder for its definition. Only their addresses are stored, so xmlClass can
    // be called while the pooled builder is being set up without entering that function again.
    static const VXXMLClass c{"VXIndexStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Index).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Index).pooledObjectPrefix};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexStyle::pooledObjectXMLBuilder()
{
    // Built on the first call and shared from then on.
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{VXStyleNameTag, VXXMLStringBuilder()},
                     {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                     {kIndexStyleAttributes, displayAttributesXMLBuilder()}});
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXIndexStyle::xmlBuilder()
{
    // Where a style is used, only a reference is read; the name, ID and attributes come from the
    // pooled definition.
    return VXXMLPooledReferenceBuilder();
}
