/*
 * Holds the look of a table as one attribute dictionary, keyed by cell type plus two alternate-row
 * keys, and a list of templates. Edits arrive through applyStyleOverrides, which merges cell type
 * entries and clears what they supersede in dependent types. For XML, the character keys inside
 * the cell entries are translated to XML names and the templates are rendered against the style;
 * reading undoes both. Rebinding to an environment takes the same translated form through the same
 * attribute builder, so writer and builder must change together.
 */
#include "attributes/styles/table/VXTableStyle.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/styles/table/VXTableCellAttributeDefaults.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

namespace {

// These strings are the tags of the stored XML, and the two alternate-row ones are also live keys
// in the attribute dictionary. Changing one would stop existing files from being read as before.
const QString kTableStyleAttributes = QStringLiteral("attributes");
const QString kTemplates = QStringLiteral("templates");
const QString kTemplate = QStringLiteral("template");
const QString kAlternateRowCount = QStringLiteral("alternate-row-count");
const QString kAlternateRowColor = QStringLiteral("alternate-row-color");

pf::Ref<pf::Array> stringArray(const QStringList& strings)
{
    auto array = pf::MutableArray::create();
    for (const QString& s : strings)
        array->addObject(pf::str(s));
    return array;
}

// Guarantees a list of at least one template: null and empty input both give a list holding the
// default template. The constructor and setTemplates both rely on it.
pf::Ref<pf::Array> templatesOrDefault(const pf::Array* templates)
{
    if (templates && !templates->isEmpty())
        return pf::dynamicCast<pf::Array>(templates->copy());
    return pf::Array::withObjects({VXTableTemplate::defaultTemplate()});
}

} // namespace

// Tells which cell types lose an attribute when a broader type sets it. The type at index 0 covers
// the other types in the list; 2 to 5 cover two types each, so that each of 6 to 9 lies under two
// of them, for example 6 under both 2 and 4. Types 1 and 6 to 9 have no entry, and the lookup for
// them gives no dependents.
const pf::Dictionary* cellTypeDependencyMap()
{
    static const pf::Ref<pf::Dictionary> map = [] {
        // The positions are tied to the order of allCellTypeAttributeKeys(), as they are in the
        // default attributes below; reordering that list would silently change both.
        const QStringList& types = allCellTypeAttributeKeys();
        return pf::Dictionary::withStringKeys({
            {types[0], stringArray(types.mid(1))},
            {types[2], stringArray({types[6], types[7]})},
            {types[3], stringArray({types[8], types[9]})},
            {types[4], stringArray({types[6], types[8]})},
            {types[5], stringArray({types[7], types[9]})},
        });
    }();
    return map.get();
}

// Null attributes become an empty dictionary, so the other methods can use attributes_ without a
// null check. The dictionary is copied, so later overrides on this style do not add or remove
// entries in the caller's.
VXTableStyle::VXTableStyle(const QString& name, const QString& styleID, const pf::Dictionary* attributes,
                           const pf::Array* templates)
    : VXStyle(name, styleID), attributes_(attributes ? attributes->mutableCopy() : pf::MutableDictionary::create()),
      templates_(templatesOrDefault(templates))
{
}

// Builds a full base entry for the type at index 0 and small entries with only a background for
// types 2 to 5. Types 1 and 6 to 9 get no entry of their own. Either style may be null, in which
// case its reference is left out.
pf::Ref<pf::Dictionary> VXTableStyle::defaultAttributesWithCharacterStyleParagraphStyle(VXCharacterStyle* characterStyle,
                                                                                       VXParagraphStyle* paragraphStyle)
{
    auto common = VXTableCellAttributeDefaults::defaultTableCellAttributes()->mutableCopy();
    // A table style describes borders by their position in the table, so the four side borders of
    // a single cell are replaced by the six positional ones set next.
    for (const char* key : {"cell-border-top", "cell-border-bottom", "cell-border-leading", "cell-border-trailing"})
        common->removeObjectForKey(key);
    for (const char* key : {"cell-border-inner-horizontal", "cell-border-inner-vertical", "cell-border-outer-horizontal",
                            "cell-border-outer-vertical", "cell-border-intertype-horizontal", "cell-border-intertype-vertical"})
        common->setObjectForKey(VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, VXColor::blackColor()), key);
    if (characterStyle)
        common->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
    if (paragraphStyle)
        common->setObjectForKey(pf::Ref<pf::Object>(paragraphStyle), xml_paragraph_style);

    // Colour components run from 0 to 1, so 179 / 255 gives about 0.70 for red, green and blue
    // alike, with full opacity.
    auto grey = pf::Dictionary::withStringKeys({{QStringLiteral("cell-background-color"),
                                                 VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(
                                                     179 / 255.0, 179 / 255.0, 179 / 255.0, 1.0))}});
    const QStringList& types = allCellTypeAttributeKeys();
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(common, types[0]);
    // The four types share one dictionary object. This works because
    // applyCellTypeAttributesForKeyAndClearFrom edits a copy and stores that, so a change to one
    // type leaves the other three alone.
    for (int i : {2, 3, 4, 5})
        attributes->setObjectForKey(grey, types[i]);
    attributes->setObjectForKey(pf::num(0), kAlternateRowCount);
    attributes->setObjectForKey(VXBackgroundColor::backgroundColorWithColor(
                                    VXColor::colorWithRedGreenBlueAlpha(220 / 255.0, 222 / 255.0, 221 / 255.0, 1.0)),
                                kAlternateRowColor);
    return attributes;
}

pf::Ref<VXTableStyle> VXTableStyle::initWithNameStyleSet(const QString& name, const VXStyleSet* styleSet)
{
    // The downcasts are unchecked and rely on each array of the set holding styles of its own
    // kind. Without a set, or with an empty array, the new table style simply carries no such
    // reference.
    auto* characterStyle = static_cast<VXCharacterStyle*>(styleSet ? styleSet->characterStylesArray()->defaultStyle() : nullptr);
    auto* paragraphStyle = static_cast<VXParagraphStyle*>(styleSet ? styleSet->paragraphStylesArray()->defaultStyle() : nullptr);
    return initWithNameStyleIDAttributesTemplates(
        name, generateUniqueStyleID(), defaultAttributesWithCharacterStyleParagraphStyle(characterStyle, paragraphStyle).get(),
        nullptr);
}

pf::Ref<VXTableStyle> VXTableStyle::defaultTableStyle()
{
    return initWithNameStyleIDAttributesTemplates(
        VXLocalizedString("Default Table Style"), generateUniqueStyleID(),
        defaultAttributesWithCharacterStyleParagraphStyle(VXCharacterStyle::defaultCharacterStyle(),
                                                          VXParagraphStyle::defaultParagraphStyle())
            .get(),
        nullptr);
}

pf::Ref<VXTableStyle> VXTableStyle::defaultTableStyleInContext()
{
    // Null means that no context is installed for table styles, so callers must be ready for it;
    // defaultTableStyle() works without one.
    VXStyleContext* context = VXStyleContextOverride(VXStyleKind::Table);
    if (!context)
        return nullptr;
    pf::Ref<VXTableStyle> fresh = defaultTableStyle();
    // The context's answer takes precedence, so that a style it already holds can stand in for the
    // new one; the new style is returned when the context gives none.
    pf::Ref<VXStyle> matched = context->matchStyleAndRegisterInContextMethod(fresh.get(), 6);
    return matched ? pf::dynamicCast<VXTableStyle>(matched) : fresh;
}

void VXTableStyle::setAttributes(const pf::Dictionary* attributes)
{
    attributes_ = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
}

void VXTableStyle::setTemplates(const pf::Array* templates)
{
    templates_ = templatesOrDefault(templates);
}

// Cell type entries are merged into what the style has, and their dependents are cleaned up; other
// keys, such as the alternate row colour, simply replace the old value. Null changes do nothing.
void VXTableStyle::applyStyleOverrides(const pf::Dictionary* changes)
{
    if (!changes)
        return;
    for (const auto& entry : *changes) {
        const QString key = pf::stringValue(entry.key);
        if (allCellTypeAttributeKeys().contains(key))
            applyCellTypeAttributesForKeyAndClearFrom(pf::as<pf::Dictionary>(entry.value), key,
                                                      pf::as<pf::Array>(cellTypeDependencyMap()->objectForKey(key)));
        else
            attributes_->setObjectForKey(entry.value, key);
    }
}

// Makes a setting on a broad cell type visible in the narrower ones by removing their own values
// for the same keys, then merges it into the entry for the key. For example, a new background on
// the type at index 2 removes "cell-background-color" from types 6 and 7 but leaves their other
// attributes in place. Null dependents skip the first step.
void VXTableStyle::applyCellTypeAttributesForKeyAndClearFrom(const pf::Dictionary* attributes, const QString& key,
                                                             const pf::Array* dependents)
{
    // A newly set character or paragraph style also displaces the loose attributes of that sort
    // already present, which would otherwise remain as overrides on top of it.
    const bool setsCharacterStyle = attributes && attributes->objectForKey(kCharacterStyleKey);
    const bool setsParagraphStyle = attributes && attributes->objectForKey(xml_paragraph_style);
    auto clearStyled = [&](pf::MutableDictionary* entry) {
        if (setsCharacterStyle)
            for (const QString& k : allCharacterAttributeKeys())
                entry->removeObjectForKey(k);
        if (setsParagraphStyle)
            for (const QString& k : allParagraphAttributeKeys())
                entry->removeObjectForKey(k);
    };

    if (dependents) {
        for (const auto& dependent : *dependents) {
            auto* existing = pf::as<pf::Dictionary>(attributes_->objectForKey(dependent.get()));
            if (!existing)
                continue;
            // Work on a copy, since the stored entry may be shared with other cell types or with
            // whoever supplied it.
            auto entry = existing->mutableCopy();
            if (attributes)
                for (const auto& a : *attributes)
                    entry->removeObjectForKey(a.key.get());
            if (!entry->isEmpty())
                clearStyled(entry.get());
            // An entry with nothing left is dropped rather than stored empty. With the default
            // grey entries, setting a background on the type at index 0 therefore removes the
            // entries of types 2 to 5 completely.
            if (entry->isEmpty())
                attributes_->removeObjectForKey(dependent.get());
            else
                attributes_->setObjectForKey(entry, dependent);
        }
    }
    // The entry's own loose attributes are cleared before the merge, not after it. If the change
    // brings a character style together with one loose character attribute, the old loose
    // attributes go and the new one stays.
    auto* current = pf::as<pf::Dictionary>(attributes_->objectForKey(key));
    auto entry = current ? current->mutableCopy() : pf::MutableDictionary::create();
    if (!entry->isEmpty())
        clearStyled(entry.get());
    entry->addEntriesFromDictionary(attributes);
    attributes_->setObjectForKey(entry, key);
}

// ---- the style interface ----

pf::Ref<VXStyle> VXTableStyle::copyStyle(bool newID) const
{
    // The constructor makes its own dictionary from attributes_, so overriding an attribute on the
    // copy does not alter this style.
    return initWithNameStyleIDAttributesTemplates(styleName(), newID ? generateUniqueStyleID() : styleID(), attributes_.get(),
                                                  templates_.get());
}

// Compares class, then name and ID unless told to ignore them, then attributes and templates. Null
// or a style of another class is unequal.
bool VXTableStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXTableStyle*>(other);
    if (!o || (!ignoreName && o->styleName() != styleName()) || (!ignoreID && o->styleID() != styleID()))
        return false;
    // The same flag is passed down, so ignoring this style's ID also ignores the IDs of the styles
    // nested in its attributes.
    return VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), ignoreID)
           && VXObjectsOrNilsDeeplyEqual(templates_.get(), o->templates_.get(), ignoreID);
}

bool VXTableStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    // The name counts here whatever the flag says. An object that is not a style casts to null and
    // so compares unequal.
    return isEqualToStyleIgnoreNameIgnoreID(dynamic_cast<const VXStyle*>(other), false, ignoreStyleIDs);
}

// Makes this object take over the other style's name, ID and contents while keeping its own
// identity, so references to it stay valid. The result tells whether anything was taken over.
bool VXTableStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXTableStyle*>(other);
    // The equality test also catches a style applied to itself, which returns false before any
    // member is touched.
    if (!o || isEqualToStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    setAttributes(o->attributes_.get());
    setTemplates(o->templates_.get());
    return true;
}

void VXTableStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddStyleToStyleSet(styleSet, this);
    for (const auto& entry : *attributes_)
        if (auto* cellAttributes = pf::as<pf::Dictionary>(entry.value))
            VXAddRelatedStylesOfDictionaryToStyleSet(cellAttributes, styleSet);
}

// Translates the character keys inside the cell type entries to their XML names and passes the
// other entries through unchanged. It fills a new dictionary, so the style keeps its internal
// keys. Null gives an empty dictionary.
pf::Ref<pf::Dictionary> VXTableStyle::dictionaryByConvertingTableStyleAttributesToEncodableTypes(const pf::Dictionary* attributes)
{
    auto encodable = pf::MutableDictionary::create();
    if (!attributes)
        return encodable;
    for (const auto& entry : *attributes) {
        if (allCellTypeAttributeKeys().contains(pf::stringValue(entry.key)))
            encodable->setObjectForKey(
                translatedDictionaryWithMapping(pf::as<pf::Dictionary>(entry.value), character_internalToXMLMapping()),
                entry.key);
        else
            encodable->setObjectForKey(entry.value, entry.key);
    }
    return encodable;
}

// Sends the attributes through their XML form and reads them back under the given environment, so
// that references to other styles inside them are resolved anew.
void VXTableStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    // The translation is needed even though nothing is saved here, because the builder below
    // expects XML names and maps them back to internal keys.
    auto part = pf::Dictionary::withStringKeys(
        {{kTableStyleAttributes, dictionaryByConvertingTableStyleAttributesToEncodableTypes(attributes_.get())}});
    pf::Ref<pf::Dictionary> read =
        VXStyleRebindPart(part.get(), {{kTableStyleAttributes, tableStyleAttributesXMLBuilder()}}, nullptr, environment);
    // The old attributes stay in place when the read yields no dictionary.
    if (auto* attributes = read ? pf::as<pf::Dictionary>(read->objectForKey(kTableStyleAttributes)) : nullptr)
        attributes_ = attributes->mutableCopy();
}

QString VXTableStyle::description() const
{
    return pf::stringWithFormat("table style: %@  (%@)\nattributes: %@", styleName(), styleID(), attributes_.get());
}

// ---- XML ----

pf::Ref<VXXMLObjectBuilding> VXTableStyle::tableStyleAttributesXMLBuilder()
{
    // Numbers and colours have builders of their own, while every cell type uses the one shared
    // cell builder. The keys must match those that the conversion above passes through.
    VXXMLBuilderMap builders = {{kAlternateRowCount, VXXMLNumberBuilder()},
                                {kAlternateRowColor, VXXMLBuilderFor<VXBackgroundColor>()}};
    for (const QString& type : allCellTypeAttributeKeys())
        builders.insert(type, VXTableCellAttributeDefaults::cellAttributesXMLBuilder());
    return VXXMLDictionaryBuilder::builderWithElementBuilders(builders);
}

// Writes the full body of the style. The tags used here must be the ones pooledObjectXMLBuilder()
// knows.
void VXTableStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeObjectWithTag(dictionaryByConvertingTableStyleAttributesToEncodableTypes(attributes_.get()).get(),
                                 kTableStyleAttributes);
    encoder->startChildWithTag(kTemplates);
    // Templates are written as rendered with this style, and templates_ itself is not replaced.
    // The reader has to reverse the rendering.
    for (const auto& member : *templates_)
        encoder->encodeObjectWithTag(
            static_cast<const VXTableTemplate*>(member.get())->templateByRenderingCellContentsWithStyle(this).get(), kTemplate);
    encoder->endChild();
}

pf::Ref<pf::Object> VXTableStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The style is built first with the templates as stored, because unrendering them needs a
    // style that already has its attributes.
    auto style = initWithNameStyleIDAttributesTemplates(VXStyleDecodedString(decoder, VXStyleNameTag),
                                                        VXStyleDecodedString(decoder, VXStyleUniqueIDTag),
                                                        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kTableStyleAttributes)),
                                                        pf::as<pf::Array>(decoder->decodeObjectForKey(kTemplates)));
    auto unrendered = pf::MutableArray::create();
    // Reverses the rendering done on encoding, template by template and in the same order.
    for (const auto& member : *style->templates_)
        unrendered->addObject(static_cast<const VXTableTemplate*>(member.get())->templateByUnrenderingCellContentsWithStyle(style.get()));
    style->templates_ = unrendered;
    // Comes last, so that the context receives a style with its final attributes and templates.
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXTableStyle::xmlClass()
{
    // The builders are given as function pointers because pooledObjectXMLBuilder() itself calls
    // xmlClass(); calling it here would re-enter this initialization.
    static const VXXMLClass c{"VXTableStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Table).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Table).pooledObjectPrefix};
    return &c;
}

// Reads the style's body from the pool, in contrast to xmlBuilder(), which reads a reference to
// it. It is built once and reused.
pf::Ref<VXXMLObjectBuilding> VXTableStyle::pooledObjectXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {VXStyleNameTag, VXXMLStringBuilder()},
                        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                        {kTableStyleAttributes, tableStyleAttributesXMLBuilder()},
                        {kTemplates, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXTableTemplate::xmlBuilder(),
                                                                                               kTemplate)},
                    });
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXTableStyle::xmlBuilder()
{
    // Where other objects hold a table style, the XML contains a reference into the pool, so a
    // style used in several places has its body stored apart from them.
    return VXXMLPooledReferenceBuilder();
}
