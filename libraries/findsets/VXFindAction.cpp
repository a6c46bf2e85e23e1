/*
 * Keeps one stored find-and-replace: the expressions, the character attributes and styles to look
 * for and to apply, and the match settings. An action is built from a Fields value, either with
 * defaults by findAction or from XML, and the constructor fills in missing objects so that the
 * rest can rely on them. Before use, the stored style names and overrides are resolved against a
 * style set and an environment into full attribute dictionaries. Decoder, builder and encoder form
 * a round trip over the same tags.
 */
#include "libraries/findsets/VXFindAction.h"

#include "find/matching/VXMatchOptionDictionaries.h"
#include "find/xml/VXRegexGroupXMLBuilder.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/String.h"

namespace {

// These tags are what saved actions contain, so changing one makes that field of existing files
// read as missing. The decoder, the builder and the encoder all use them. The find side's style
// set tag has no "find-" in front, unlike its neighbours.
const QString kFindExpressionTag = QStringLiteral("find-expression");
const QString kFindOverridesTag = QStringLiteral("find-overrides");
const QString kFindStyleNameTag = QStringLiteral("find-character-style-name");
const QString kFindStyleSetTag = QStringLiteral("style-set-name");
const QString kReplaceExpressionTag = QStringLiteral("replace-expression");
const QString kReplaceOverridesTag = QStringLiteral("replace-overrides");
const QString kReplaceStyleNameTag = QStringLiteral("replace-character-style-name");
const QString kReplaceStyleIDTag = QStringLiteral("replace-character-style-id");
const QString kReplaceStyleSetTag = QStringLiteral("replace-style-set-name");
const QString kMatchLocationTag = QStringLiteral("match-location");
const QString kMatchOptionsTag = QStringLiteral("match-options");
const QString kCommentTag = QStringLiteral("comment");

pf::Ref<pf::Dictionary> findActionEmptyDictionary() { return pf::Dictionary::create(); }

// Two nulls are equal, and a null never equals an object; isEqual is called only when both are
// there.
bool findActionSameObjects(const pf::Object* a, const pf::Object* b)
{
    return a == b || (a && b && a->isEqual(b));
}

QString findActionDecodedString(VXXMLDecoder* decoder, const QString& key)
{
    const pf::Object* value = decoder->decodeObjectForKey(key);
    return value ? pf::stringValue(value) : QString();
}

// A read expression as a plain group of the nodes read; a missing one is
// the empty expression.
pf::Ref<VXRegexGroup> findActionDecodedExpression(VXXMLDecoder* decoder, const QString& key)
{
    auto* group = dynamic_cast<VXRegexGroup*>(decoder->decodeObjectForKey(key));
    // A new group is made around the elements, so the action does not hold the decoder's own
    // group, and a value of another class counts as missing.
    return VXRegexGroup::groupWithElements(group ? group->elements() : VXRegexGroup::Elements{});
}

pf::Ref<pf::Dictionary> findActionDecodedDictionary(VXXMLDecoder* decoder, const QString& key)
{
    auto* dictionary = dynamic_cast<pf::Dictionary*>(decoder->decodeObjectForKey(key));
    // Copied, so that the action has a dictionary of its own; a missing or wrongly typed value
    // becomes an empty one.
    return dictionary ? pf::dynamicCast<pf::Dictionary>(dictionary->copy()) : findActionEmptyDictionary();
}

QString findActionDefaultStyleSetName()
{
    // No delegate may be set, and a delegate may have no default style set; both lead to a null
    // name.
    VXEditGlobalDelegate* delegate = VXEditGlobalDelegateManager::delegateIfSet();
    pf::Ref<VXStyleSet> styleSet = delegate ? delegate->getDefaultStyleSet() : nullptr;
    return styleSet ? styleSet->name() : QString();
}

} // namespace

// After this the two expressions and the two override dictionaries are never null, whichever way
// the action was made. An empty expression and an empty dictionary stand for "nothing given".
VXFindAction::VXFindAction(Fields fields) : fields_(std::move(fields))
{
    if (!fields_.findExpression)
        fields_.findExpression = VXRegexGroup::groupWithElements({});
    if (!fields_.replaceExpression)
        fields_.replaceExpression = VXRegexGroup::groupWithElements({});
    if (!fields_.findCharacterOverrides)
        fields_.findCharacterOverrides = findActionEmptyDictionary();
    if (!fields_.replaceOverrides)
        fields_.replaceOverrides = findActionEmptyDictionary();
}

pf::Ref<VXFindAction> VXFindAction::findAction()
{
    Fields fields;
    fields.findStyleSetName = findActionDefaultStyleSetName();
    // Both sides start with the same style set, so a new action looks for and applies styles from
    // one set until it is changed.
    fields.replaceStyleSetName = fields.findStyleSetName;
    return initWithFields(std::move(fields));
}

// Every field counts, the comment included, so two actions that search alike but carry different
// comments are not equal. Expressions and overrides are compared by content, not by identity.
bool VXFindAction::isEqualToFindAction(const VXFindAction* other) const
{
    if (!other)
        return false;
    const Fields& a = fields_;
    const Fields& b = other->fields_;
    return findActionSameObjects(a.findExpression.get(), b.findExpression.get())
           && findActionSameObjects(a.findCharacterOverrides.get(), b.findCharacterOverrides.get())
           && a.findCharacterStyleName == b.findCharacterStyleName && a.findStyleSetName == b.findStyleSetName
           && findActionSameObjects(a.replaceExpression.get(), b.replaceExpression.get())
           && findActionSameObjects(a.replaceOverrides.get(), b.replaceOverrides.get())
           && a.replaceCharacterStyleName == b.replaceCharacterStyleName
           && a.replaceCharacterStyleID == b.replaceCharacterStyleID && a.replaceStyleSetName == b.replaceStyleSetName
           && a.matchLocation == b.matchLocation && a.matchOptions == b.matchOptions && a.comment == b.comment;
}

bool VXFindAction::isEqual(const pf::Object* other) const
{
    // An object of another class, or null, becomes null in the cast and so compares as unequal.
    return isEqualToFindAction(dynamic_cast<const VXFindAction*>(other));
}

pf::Ref<pf::Dictionary> VXFindAction::resolvedFindAttributesWithStyleSetEnvironment(const VXStyleSet* styleSet,
                                                                                    VXStyleEnvironment* environment) const
{
    // No style ID is kept for the find side, so the lookup goes by name alone. Creation is always
    // on: were an unknown style left out, its key would stay at the "any" placeholder and the
    // search would match text in every style.
    return resolvedAttributesWithUnresolvedAttributes(fields_.findCharacterOverrides.get(), fields_.findCharacterStyleName,
                                                      QString(), styleSet, environment, true);
}

namespace {

const VXStyleSet* styleSetNamed(const QString& name, const VXStyleSet* documentStyleSet)
{
    // The document's own set goes before the library's set of the same name, since the document
    // may have changed its styles.
    if (documentStyleSet && documentStyleSet->name() == name)
        return documentStyleSet;
    return VXStyleSetManager::sharedManager()->styleSetWithNameMustReturn(name, true);
}

} // namespace

const VXStyleSet* VXFindAction::findStyleSet(const VXStyleSet* documentStyleSet) const
{
    return styleSetNamed(fields_.findStyleSetName, documentStyleSet);
}

const VXStyleSet* VXFindAction::replaceStyleSet(const VXStyleSet* documentStyleSet) const
{
    return styleSetNamed(fields_.replaceStyleSetName, documentStyleSet);
}

// Here the caller decides about unknown styles. With createStyle false, a style found nowhere
// leaves its key at the placeholder, so a replacement leaves the text's character style unchanged.
pf::Ref<pf::Dictionary> VXFindAction::resolvedReplaceAttributesWithStyleSetEnvironmentCreateStyle(
    const VXStyleSet* styleSet, VXStyleEnvironment* environment, bool createStyle) const
{
    return resolvedAttributesWithUnresolvedAttributes(fields_.replaceOverrides.get(), fields_.replaceCharacterStyleName,
                                                      fields_.replaceCharacterStyleID, styleSet, environment, createStyle);
}

// Builds the result in layers: placeholders for all the keys, then the named style, then the
// overrides. The style is looked for in the style set, then in the environment, and is made new
// only if both fail and createStyle allows it. Either source may be null and is then skipped.
pf::Ref<pf::Dictionary> VXFindAction::resolvedAttributesWithUnresolvedAttributes(
    const pf::Dictionary* overrides, const QString& characterStyleName, const QString& characterStyleID,
    const VXStyleSet* styleSet, VXStyleEnvironment* environment, bool createStyle)
{
    // Every key present: a key the action leaves alone must read as "any"
    // when searching and as "unchanged" when replacing.
    pf::Ref<pf::MutableDictionary> resolved = nullCharacterAttributesDictionary(true)->mutableCopy();
    // The name decides whether there is a style at all; an ID without a name is ignored.
    if (!characterStyleName.isEmpty()) {
        pf::Ref<VXStyle> style;
        if (styleSet && styleSet->characterStylesArray())
            style = pf::Ref<VXStyle>(styleSet->characterStylesArray()->styleWithName(characterStyleName));
        if (!style && environment) {
            // The ID is passed only when there is one, as null and not as an empty string, so that
            // the environment is not asked for a style with an empty ID.
            const QString* styleID = characterStyleID.isEmpty() ? nullptr : &characterStyleID;
            style = environment->styleWithNameOrIDOfClass(&characterStyleName, styleID, VXStyleKind::Character);
        }
        if (!style && createStyle) {
            pf::Ref<VXCharacterStyle> made = VXCharacterStyle::initWithCharacterStyleName(characterStyleName);
            // Gives the new style the stored ID, so that it carries the same identity as the style
            // the action was saved with.
            if (!characterStyleID.isEmpty())
                made->setStyleID(characterStyleID);
            style = made;
        }
        if (style)
            resolved->setObjectForKey(style, kCharacterStyleKey);
    }
    // Applied last, so an override wins over what is already there, even over the style itself if
    // it uses the style key. With a style "Strong" and one override for another key, the result
    // holds the style, that one value, and placeholders elsewhere.
    if (overrides)
        for (const auto& entry : *overrides)
            if (entry.key && entry.value)
                resolved->setObjectForKey(entry.value, entry.key);
    return resolved;
}

// Accepts any subset of the elements: missing strings become null, and missing expressions and
// dictionaries become empty. An action saved without some tag therefore still loads.
pf::Ref<pf::Object> VXFindAction::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    Fields fields;
    fields.findExpression = findActionDecodedExpression(decoder, kFindExpressionTag);
    fields.findCharacterOverrides = findActionDecodedDictionary(decoder, kFindOverridesTag);
    fields.findCharacterStyleName = findActionDecodedString(decoder, kFindStyleNameTag);
    fields.findStyleSetName = findActionDecodedString(decoder, kFindStyleSetTag);
    fields.replaceExpression = findActionDecodedExpression(decoder, kReplaceExpressionTag);
    fields.replaceOverrides = findActionDecodedDictionary(decoder, kReplaceOverridesTag);
    fields.replaceCharacterStyleName = findActionDecodedString(decoder, kReplaceStyleNameTag);
    fields.replaceCharacterStyleID = findActionDecodedString(decoder, kReplaceStyleIDTag);
    fields.replaceStyleSetName = findActionDecodedString(decoder, kReplaceStyleSetTag);
    // The match settings are stored as dictionaries; a missing one is turned into an empty
    // dictionary first, so the conversion always has one to read.
    fields.matchLocation = regexMatchLocationFromDictionary(findActionDecodedDictionary(decoder, kMatchLocationTag).get());
    fields.matchOptions = regexMatchOptionsFromDictionary(findActionDecodedDictionary(decoder, kMatchOptionsTag).get());
    fields.comment = findActionDecodedString(decoder, kCommentTag);
    return initWithFields(std::move(fields));
}

// Lists a builder for each tag that the decoder asks for. The kinds must fit: the decoding helpers
// cast to a group or a dictionary, and a value built as something else would silently read as
// empty. A new field needs an entry here as well as in the decoder and the encoder.
pf::Ref<VXXMLObjectBuilding> VXFindAction::xmlBuilder()
{
    // A function rather than one shared builder, so the find and the replace overrides each get a
    // builder of their own and share no parsing state.
    auto overrides = [] {
        return VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(character_attributeXMLBuilders(),
                                                                            character_xmlToInternalMapping());
    };
    auto booleans = [] { return VXXMLDictionaryBuilder::builderWithSingleBuilder(VXXMLNSNumberBuilder::builder()); };
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kFindExpressionTag, VXRegexGroupXMLBuilder::create()},
                     {kFindOverridesTag, overrides()},
                     {kFindStyleNameTag, VXXMLNSStringBuilder::builder()},
                     {kFindStyleSetTag, VXXMLNSStringBuilder::builder()},
                     {kReplaceExpressionTag, VXRegexGroupXMLBuilder::create()},
                     {kReplaceOverridesTag, overrides()},
                     {kReplaceStyleNameTag, VXXMLNSStringBuilder::builder()},
                     {kReplaceStyleIDTag, VXXMLNSStringBuilder::builder()},
                     {kReplaceStyleSetTag, VXXMLNSStringBuilder::builder()},
                     {kMatchLocationTag, booleans()},
                     {kMatchOptionsTag, booleans()},
                     {kCommentTag, VXXMLNSStringBuilder::builder()}});
}

const VXXMLClass* VXFindAction::xmlClass()
{
    // One static description for the whole run, so the pointer handed out stays valid. It refers
    // to xmlBuilder by address only, which is why the two functions can name each other without
    // looping.
    static const VXXMLClass xmlClass{"VXFindAction", &VXFindAction::initWithVXXMLCoderAttributes,
                                     &VXFindAction::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

void VXFindAction::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(fields_.findExpression.get(), kFindExpressionTag);
    // Keys are translated from the program's names to the XML names, the reverse of the mapping
    // xmlBuilder uses; both directions must cover an attribute for it to survive a save and a
    // load.
    encoder->encodeDictionaryWithTagKeyMappings(fields_.findCharacterOverrides.get(), kFindOverridesTag,
                                                character_internalToXMLMapping());
    encoder->encodeStringWithTag(fields_.findCharacterStyleName, kFindStyleNameTag);
    encoder->encodeStringWithTag(fields_.findStyleSetName, kFindStyleSetTag);
    encoder->encodeObjectWithTag(fields_.replaceExpression.get(), kReplaceExpressionTag);
    encoder->encodeDictionaryWithTagKeyMappings(fields_.replaceOverrides.get(), kReplaceOverridesTag,
                                                character_internalToXMLMapping());
    encoder->encodeStringWithTag(fields_.replaceCharacterStyleName, kReplaceStyleNameTag);
    encoder->encodeStringWithTag(fields_.replaceCharacterStyleID, kReplaceStyleIDTag);
    encoder->encodeStringWithTag(fields_.replaceStyleSetName, kReplaceStyleSetTag);
    // No key mapping is given here, in step with the plain number dictionaries that xmlBuilder
    // sets up for the two match tags.
    encoder->encodeDictionaryWithTagKeyMappings(dictionaryWithRegexMatchLocation(fields_.matchLocation).get(),
                                                kMatchLocationTag, nullptr);
    encoder->encodeDictionaryWithTagKeyMappings(dictionaryWithRegexMatchOptions(fields_.matchOptions).get(),
                                                kMatchOptionsTag, nullptr);
    // Left out when empty; it then reads back as a null string, which Qt compares as equal to an
    // empty one, so the reloaded action still equals the saved one in this field.
    if (!fields_.comment.isEmpty())
        encoder->encodeStringWithTag(fields_.comment, kCommentTag);
}
