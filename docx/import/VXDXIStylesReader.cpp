/*
 * Collects a document's style definitions while parsing and turns them into style objects
 * afterwards. The parser callbacks file each definition as a plain dictionary under its ID, with
 * the document defaults recast as definitions and table styles kept apart. makeObject then builds
 * everything into one cache, as a style may be based on one that comes later. Besides the styles,
 * the cache carries numbering, outline levels and page breaks under prefixed keys.
 * attachToParserAttributes has to come before parsing, because it creates the dictionaries the
 * callbacks write to.
 */
#include "docx/import/VXDXIStylesReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIParagraphAttributesReader.h"
#include "docx/import/VXDXIRunAttributesReader.h"
#include "docx/import/VXDXITableStyleReader.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/values/VXOptional.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <vector>
#include "docx/import/VXDXISectionAttributesReader.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

namespace {

const QString kStyleID = QStringLiteral("w:styleId");

// Gives null for a null style, an unset attribute or an empty optional, so it can be called
// straight on the result of a failed cast.
VXCharacterStyle* associatedCharacterStyle(const VXParagraphStyle* style)
{
    auto* optional = style ? pf::as<VXOptional>(style->attributeForKey(xml_x_associated_character_style)) : nullptr;
    return optional ? pf::as<VXCharacterStyle>(optional->object()) : nullptr;
}

} // namespace

void VXDXIStylesReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    stylesDictionary_ = pf::MutableDictionary::create();
    tableStyles_ = pf::MutableDictionary::create();
    // A null ID means that no table style is open; the end of a "w:style" tests it to tell which
    // reader holds the definition.
    tableStyleID_ = QString();
    order_.clear();
    parser->setDelegate(this);
}

bool VXDXIStylesReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                        pf::Dictionary* attributes)
{
    if (name == QLatin1String("w:style") && VXDXIAttribute(attributes, QStringLiteral("w:type")) == QLatin1String("table")) {
        tableStyleID_ = VXDXIAttribute(attributes, kStyleID);
        VXDXIMade(tableStyleReader_)->attachToParserAttributes(parser, attributes);
    } else if (name == QLatin1String("w:style")) {
        if (!styleReader_) {
            styleReader_ = VXDXIDictionaryReader::readerWithSubreaders({
                {QStringLiteral("w:name"), VXDXIStringValueReader::reader()},
                {QStringLiteral("w:basedOn"), VXDXIStringValueReader::reader()},
                {QStringLiteral("w:pPr"), VXDXIParagraphAttributesReader::initAsBaseless()},
                {QStringLiteral("w:rPr"), VXDXIRunAttributesReader::reader()},
            });
            // Keeps the element's own attributes in the definition beside its children:
            // "w:styleId", "w:type" and "w:default" are looked up there later.
            styleReader_->setRetainAttributes(true);
        }
        styleReader_->attachToParserAttributes(parser, attributes);
    } else if (name == QLatin1String("w:docDefaults")) {
        // The nested readers mirror the nesting of the elements, so the run defaults end up two
        // levels down, under "w:rPrDefault" and then "w:rPr".
        if (!docDefaultsReader_)
            docDefaultsReader_ = VXDXIDictionaryReader::readerWithSubreaders({
                {QStringLiteral("w:rPrDefault"),
                 VXDXIDictionaryReader::readerWithSubreaders({{QStringLiteral("w:rPr"), VXDXIRunAttributesReader::reader()}})},
                {QStringLiteral("w:pPrDefault"),
                 VXDXIDictionaryReader::readerWithSubreaders(
                     {{QStringLiteral("w:pPr"), VXDXIParagraphAttributesReader::initAsBaseless()}})},
            });
        docDefaultsReader_->attachToParserAttributes(parser, attributes);
    } else {
        if (!dummyReader_)
            dummyReader_ = VXDXIDummyReader::reader();
        dummyReader_->attachToParser(parser);
    }
    return true;
}

bool VXDXIStylesReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    // A repeated ID replaces the earlier definition but keeps its place: A, B, A gives the order
    // A, B with the second A's content. A definition without an ID is dropped.
    auto store = [&](const pf::Ref<pf::Dictionary>& definition) {
        const QString identification = VXDXIAttribute(definition.get(), kStyleID);
        if (identification.isNull())
            return;
        if (!stylesDictionary_->containsKey(identification))
            order_ << identification;
        stylesDictionary_->setObjectForKey(definition, identification);
    };
    if (name == QLatin1String("w:style") && !tableStyleID_.isNull()) {
        if (tableStyleReader_)
            if (auto definition = pf::dynamicCast<pf::Dictionary>(tableStyleReader_->makeObject(VXDXIContext(parser))))
                tableStyles_->setObjectForKey(definition, tableStyleID_);
        tableStyleID_ = QString();
    } else if (name == QLatin1String("w:style") && styleReader_) {
        if (auto definition = pf::dynamicCast<pf::Dictionary>(styleReader_->makeObject(VXDXIContext(parser))))
            store(definition);
    } else if (name == QLatin1String("w:docDefaults") && docDefaultsReader_) {
        auto defaults = pf::dynamicCast<pf::Dictionary>(docDefaultsReader_->makeObject(VXDXIContext(parser)));
        auto* run = defaults ? pf::as<pf::Dictionary>(defaults->objectForKey(QStringLiteral("w:rPrDefault"))) : nullptr;
        auto* paragraph = defaults ? pf::as<pf::Dictionary>(defaults->objectForKey(QStringLiteral("w:pPrDefault"))) : nullptr;
        const auto defaultName = pf::str(QStringLiteral("Document default"));
        // The defaults take the shape of an ordinary "w:style" definition, so
        // instantiateStyleWithID needs no separate path for them. They have no "w:basedOn", and
        // where the properties are absent no definition is stored.
        if (pf::Object* properties = run ? run->objectForKey(QStringLiteral("w:rPr")) : nullptr)
            store(pf::Dictionary::withStringKeys({{QStringLiteral("w:name"), defaultName},
                                                  {kStyleID, pf::str(kDXIDocumentDefaultCharacterStyleID)},
                                                  {QStringLiteral("w:type"), pf::str(QStringLiteral("character"))},
                                                  {QStringLiteral("w:rPr"), pf::Ref<pf::Object>(properties)}}));
        if (pf::Object* properties = paragraph ? paragraph->objectForKey(QStringLiteral("w:pPr")) : nullptr)
            store(pf::Dictionary::withStringKeys({{QStringLiteral("w:name"), defaultName},
                                                  {kStyleID, pf::str(kDXIDocumentDefaultParagraphStyleID)},
                                                  {QStringLiteral("w:type"), pf::str(QStringLiteral("paragraph"))},
                                                  {QStringLiteral("w:pPr"), pf::Ref<pf::Object>(properties)}}));
    }
    return true;
}

pf::Ref<pf::Object> VXDXIStylesReader::makeObject(VXDXIBuilderContext*)
{
    auto cache = pf::MutableDictionary::create();
    instantiating_.clear();
    // The defaults first, so that every style finds its base made; the
    // character defaults before the paragraph defaults, whose text they set.
    for (const QString& identification : {kDXIDocumentDefaultCharacterStyleID, kDXIDocumentDefaultParagraphStyleID})
        if (stylesDictionary_ && stylesDictionary_->containsKey(identification))
            instantiateStyleWithID(identification, cache.get());
    // The defaults, and styles already made as the base of another, are found in the cache and not
    // made twice.
    for (const QString& identification : order_)
        instantiateStyleWithID(identification, cache.get());
    // Table styles, each over its bases (a chain that comes back stops).
    if (tableStyles_) {
        const pf::Ref<pf::Array> identifications = tableStyles_->allKeys();
        for (const pf::Ref<pf::Object>& key : identifications->objects()) {
            const QString identification = pf::stringValue(key.get());
            QSet<QString> seen;
            // The chain runs from the style to its root and is resolved backwards: for C on B on A
            // it holds C, B, A, so A is laid down first, B over it and C last. If A and B name
            // each other, the chain for A is A, B.
            std::vector<pf::Dictionary*> chain;
            for (QString at = identification; !at.isEmpty() && !seen.contains(at);) {
                seen.insert(at);
                auto* definition = pf::as<pf::Dictionary>(tableStyles_->objectForKey(at));
                if (!definition)
                    break;
                chain.push_back(definition);
                at = pf::stringValue(definition->objectForKey(kDXITableStyleBasedOnKey));
            }
            pf::Ref<pf::Dictionary> resolved;
            for (auto step = chain.rbegin(); step != chain.rend(); ++step)
                resolved = VXDXITableStyleReader::styleOverBase(*step, resolved.get());
            // The prefix keeps a table style from replacing a paragraph or character style that
            // has the same ID.
            if (resolved)
                cache->setObjectForKey(resolved, kDXITableStylePrefix + identification);
        }
    }
    return cache;
}

// Makes one style and, by recursion, its bases first, whatever their order in the file. The
// cache's entry keeps the returned style alive. Null means that there is no definition, that the
// type is neither paragraph nor character, or that the chain has come back to a style still being
// made; a style that asked for it as a base then falls back to the defaults.
VXStyle* VXDXIStylesReader::instantiateStyleWithID(const QString& identification, pf::MutableDictionary* cache)
{
    if (auto* made = pf::as<VXStyle>(cache->objectForKey(identification)))
        return made;
    auto* definition = stylesDictionary_ ? pf::as<pf::Dictionary>(stylesDictionary_->objectForKey(identification)) : nullptr;
    if (!definition)
        return nullptr;
    const QString type = VXDXIAttribute(definition, QStringLiteral("w:type"));
    const bool paragraph = type == QLatin1String("paragraph");
    if (!paragraph && type != QLatin1String("character"))
        return nullptr;
    // With A on B and B on A, making A asks for B, and B asks for A, which gets null here; B is
    // then made on the defaults and A on B. The cache cannot catch this, since a style enters it
    // only when complete.
    if (instantiating_.contains(identification)) {
        VXLog_imp(1, "style %@ is its own base; the chain of bases is broken there", identification);
        return nullptr;
    }
    // No return lies between this line and the matching remove, so the mark does not outlast the
    // call.
    instantiating_.insert(identification);

    // The base.
    VXStyle* base = nullptr;
    const QString basedOn = VXDXIAttribute(definition, QStringLiteral("w:basedOn"));
    if (!basedOn.isEmpty()) {
        VXStyle* baseStyle = instantiateStyleWithID(basedOn, cache);
        // A paragraph style cannot stand on a character style: the cast gives null and the default
        // is used. A character style based on a paragraph style takes the character style
        // associated with it.
        if (paragraph)
            base = dynamic_cast<VXParagraphStyle*>(baseStyle);
        else if (auto* paragraphBase = dynamic_cast<VXParagraphStyle*>(baseStyle))
            base = associatedCharacterStyle(paragraphBase);
        else
            base = baseStyle;
    }
    if (!base) {
        const QString& defaultID = paragraph ? kDXIDocumentDefaultParagraphStyleID : kDXIDocumentDefaultCharacterStyleID;
        // This only looks in the cache, so it relies on makeObject having made the defaults before
        // the other styles.
        if (identification != defaultID)
            base = pf::as<VXStyle>(cache->objectForKey(defaultID));
    }
    // A style on none of the file's own takes the file's character defaults
    // for its text, not this program's.
    const bool baseOfTheFile = base != nullptr;
    if (!base)
        base = paragraph ? static_cast<VXStyle*>(VXParagraphStyle::defaultParagraphStyle())
                         : static_cast<VXStyle*>(VXCharacterStyle::defaultCharacterStyle());
    // The overrides below go to a copy, because the base may be shared by other styles.
    pf::Ref<VXStyle> style = base->copyStyle(true);
    const QString name = VXDXIAttribute(definition, QStringLiteral("w:name"));
    style->setStyleName(name);
    auto* readRun = pf::as<pf::Dictionary>(definition->objectForKey(QStringLiteral("w:rPr")));

    if (auto* paragraphStyle = dynamic_cast<VXParagraphStyle*>(style.get())) {
        bool bodyText = false;   // an explicit "w:outlineLvl" of 9
        if (auto* properties = pf::as<pf::Dictionary>(definition->objectForKey(QStringLiteral("w:pPr")))) {
            // The style's numbering is kept beside it, not in its overrides.
            pf::Ref<pf::MutableDictionary> overrides = properties->mutableCopy();
            // The list level is kept only along with a numbering ID; a level on its own is lost
            // when the keys are removed below.
            if (pf::Object* numID = overrides->objectForKey(kDXIStyleNumberingIDKey)) {
                auto numbering = pf::MutableDictionary::create();
                numbering->setObjectForKey(pf::Ref<pf::Object>(numID), kDXIStyleNumberingIDKey);
                if (pf::Object* level = overrides->objectForKey(kListLevel))
                    numbering->setObjectForKey(pf::Ref<pf::Object>(level), kListLevel);
                cache->setObjectForKey(numbering, kDXIStyleNumberingPrefix + identification);
            }
            if (auto* level = pf::as<pf::Number>(overrides->objectForKey(kDXIOutlineLevelKey))) {
                // A level up to 8 is recorded. A higher one sets bodyText, which keeps the style's
                // name and its base from supplying a level further down.
                if (level->longLongValue() <= 8)
                    cache->setObjectForKey(pf::Ref<pf::Object>(level), kDXIStyleOutlinePrefix + identification);
                else
                    bodyText = true;
            }
            if (pf::Object* breaks = overrides->objectForKey(kDXIPageBreakBeforeKey))
                cache->setObjectForKey(pf::Ref<pf::Object>(breaks), kDXIStylePageBreakPrefix + identification);
            // Removed before the overrides are applied, so that they do not reach the paragraph
            // style. The removal is done on the mutable copy, and the stored definition keeps its
            // keys.
            for (const QString& key : {kDXIStyleNumberingIDKey, kListLevel, kListStyleKey, kDXIOutlineLevelKey,
                                       kDXIPageBreakBeforeKey})
                overrides->removeObjectForKey(key);
            paragraphStyle->applyOverridesFromDictionary(overrides.get());
        }
        if (!cache->containsKey(kDXIStyleOutlinePrefix + identification) && !bodyText) {
            // An explicit level comes first, then the one the name implies, then the base's. The
            // base's entry can be looked up by now because the base was instantiated above.
            const int32_t named = VXDXOutlineLevelOfHeadingName(name);
            if (named >= 0)
                cache->setObjectForKey(pf::numLongLong(named), kDXIStyleOutlinePrefix + identification);
            else if (!basedOn.isEmpty())
                if (pf::Object* inherited = cache->objectForKey(kDXIStyleOutlinePrefix + basedOn))
                    cache->setObjectForKey(pf::Ref<pf::Object>(inherited), kDXIStyleOutlinePrefix + identification);
        }
        // The test is whether a value was given, not what it is, so a style that switches the
        // break off does not inherit its base's setting.
        if (!cache->containsKey(kDXIStylePageBreakPrefix + identification) && !basedOn.isEmpty())
            if (pf::Object* inherited = cache->objectForKey(kDXIStylePageBreakPrefix + basedOn))
                cache->setObjectForKey(pf::Ref<pf::Object>(inherited), kDXIStylePageBreakPrefix + identification);
        // The entry is inherited whole: a style with its own numbering ID but no level does not
        // get the level from its base.
        if (!cache->containsKey(kDXIStyleNumberingPrefix + identification) && !basedOn.isEmpty())
            if (pf::Object* inherited = cache->objectForKey(kDXIStyleNumberingPrefix + basedOn))
                cache->setObjectForKey(pf::Ref<pf::Object>(inherited), kDXIStyleNumberingPrefix + identification);
        // The base's character style comes first, then the file's character defaults, then the
        // program's. The program's default paragraph style is passed over here, or its text
        // settings would hide the file's.
        VXCharacterStyle* characterBase =
            baseOfTheFile ? associatedCharacterStyle(dynamic_cast<VXParagraphStyle*>(base)) : nullptr;
        if (!characterBase)
            characterBase = pf::as<VXCharacterStyle>(cache->objectForKey(kDXIDocumentDefaultCharacterStyleID));
        if (!characterBase)
            characterBase = VXCharacterStyle::defaultCharacterStyle();
        auto characterStyle = pf::dynamicCast<VXCharacterStyle>(characterBase->copyStyle(true));
        characterStyle->setName(name);
        if (readRun) {
            // The run properties are resolved against the copied character style, which at this
            // point still has the base's settings, and the result is then laid over that same
            // copy.
            auto resolved = VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(
                readRun, pf::Dictionary::withStringKeys({{kCharacterStyleKey, characterStyle}}).get());
            characterStyle->applyCharacterOverridesFromDictionaryVariation(resolved.get(), 0);
        }
        // Set even when the definition has no run properties, so that styles based on this one
        // find a character style to build on. It is wrapped in the optional that
        // associatedCharacterStyle unwraps.
        paragraphStyle->setAttributeForKey(VXOptional::optionalWithObjectOrNil(characterStyle).get(),
                                           xml_x_associated_character_style);
    } else if (auto* characterStyle = dynamic_cast<VXCharacterStyle*>(style.get())) {
        if (readRun) {
            auto resolved = VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(
                readRun, pf::Dictionary::withStringKeys({{kCharacterStyleKey, style}}).get());
            characterStyle->applyCharacterOverridesFromDictionaryVariation(resolved.get(), 0);
        }
    }
    instantiating_.remove(identification);
    cache->setObjectForKey(style, identification);
    // The same style object is entered a second time under a fixed key for its type. If several
    // styles of one type claim to be the default, the one made last takes the key.
    if (VXDXIntegerValue(VXDXIAttribute(definition, QStringLiteral("w:default"))) > 0
        || VXDXIAttribute(definition, QStringLiteral("w:default")) == QLatin1String("true")
        || VXDXIAttribute(definition, QStringLiteral("w:default")) == QLatin1String("on"))
        cache->setObjectForKey(style, paragraph ? kDXIDefaultParagraphStyleID : kDXIDefaultCharacterStyleID);
    return style.get();
}
