/*
 * Holds a named list style as an array of level objects, addressed from 1 by callers and from 0 in
 * storage. New styles, copies and both decoding paths go through one constructor, which copies the
 * array it is given. Edits either swap the whole array, which marks a rendering change when the
 * levels differ, or replace one slot silently. The XML form writes name, ID and levels under the
 * same tags its builder reads, while the older archive form is read strictly in sequence.
 */
#include "attributes/styles/list/VXListStyle.h"

#include "foundation/logging/VXLog.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

namespace {
const QString kLevels = QStringLiteral("levels");
const QString kLevelAttributes = QStringLiteral("level-attributes");
}

// The style keeps its own copy of the array, so replacing a level here leaves the caller's array
// as it was. Null gives a style with no levels.
VXListStyle::VXListStyle(const QString& name, const QString& styleID, const pf::Array* levelAttributes)
    : VXBracketedStyle(name, styleID),
      levelAttributes_(levelAttributes ? levelAttributes->mutableCopy() : pf::MutableArray::create())
{
}

// With uniqueID false the copy keeps the ID and compares equal to its source; with true the fresh
// ID makes the two differ unless the comparison ignores IDs.
pf::Ref<VXListStyle> VXListStyle::initWithListStyleUniqueID(const VXListStyle* style, bool uniqueID)
{
    return initWithNameeStyleIDLevelAttributes(style->styleName(), uniqueID ? generateUniqueStyleID() : style->styleID(),
                                               style->levelAttributes_.get());
}

pf::Ref<VXListStyle> VXListStyle::initWithListStyleNameCharacterStyle(const QString& name, VXCharacterStyle* characterStyle)
{
    auto symbolAttributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)}});
    auto levels = pf::MutableArray::create();
    for (int level = 1; level <= 9; ++level)
        levels->addObject(VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            9.0, 9.0, 0.0, 9, 0, symbolAttributes.get()));
    return initWithNameeStyleIDLevelAttributes(name, generateUniqueStyleID(), levels.get());
}

VXListStyle* VXListStyle::annotationListStyle()
{
    // Built on the first call and then shared, so its generated ID stays the same between calls
    // and a change made through the returned pointer reaches every user of it.
    static const pf::Ref<VXListStyle> shared =
        initWithListStyleNameCharacterStyle(QStringLiteral("annotationListStyle"), VXCharacterStyle::annotationCharacterStyle());
    return shared.get();
}

VXListStyle* VXListStyle::defaultListStyle()
{
    // The localized name is looked up once, on the first call, and kept from then on.
    static const pf::Ref<VXListStyle> shared =
        initWithListStyleNameCharacterStyle(VXLocalizedString("Default"), VXCharacterStyle::defaultCharacterStyle());
    return shared.get();
}

void VXListStyle::setLevelAttributes(const pf::Array* levels)
{
    // Null skips this comparison, so it empties the levels and marks a change even when there were
    // none.
    if (levels && levelAttributes_->isEqual(levels))
        return;
    // This installs a new array, so a pointer taken earlier from levelAttributes() does not follow
    // the change.
    levelAttributes_ = levels ? levels->mutableCopy() : pf::MutableArray::create();
    markRenderingChanged();
}

VXListLevelAttributes* VXListStyle::listLevelAttributesForLevel(int level) const
{
    // Level 1 is index 0 and level 9 index 8. Level 0 would wrap round to the largest size_t, so
    // callers must pass at least 1.
    return static_cast<VXListLevelAttributes*>(levelAttributes_->objectAtIndex(size_t(level - 1)));
}

void VXListStyle::setListLevelAttributesForLevel(VXListLevelAttributes* attributes, int level)
{
    // This replaces an existing slot and does not extend the array, so the level must already be
    // there.
    levelAttributes_->replaceObjectAtIndexWithObject(size_t(level - 1), pf::Ref<pf::Object>(attributes));
}

bool VXListStyle::equalLevels(const VXListStyle* other, bool ignoreStyleIDs) const
{
    return VXObjectsOrNilsDeeplyEqual(levelAttributes_.get(), other->levelAttributes_.get(), ignoreStyleIDs);
}

bool VXListStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXListStyle*>(other);
    if (!o || (!ignoreName && o->styleName() != styleName()) || (!ignoreID && o->styleID() != styleID()))
        return false;
    // ignoreID covers this style's own ID; IDs of styles named inside the levels are still
    // compared.
    return equalLevels(o, false);
}

bool VXListStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (!ignoreStyleIDs)
        return isEqualToStyleIgnoreNameIgnoreID(dynamic_cast<const VXStyle*>(other), false, false);
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXListStyle*>(other);
    // The name still counts here, though the style's ID does not. The flag is handed on to the
    // levels, but VXListLevelAttributes compares its symbol attributes' style IDs regardless.
    return o && o->styleName() == styleName() && equalLevels(o, true);
}

bool VXListStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXListStyle*>(other);
    // False means nothing was applied: the other is null, not a list style, this same object, or
    // already equal in name, ID and levels.
    if (!o || isEqualToStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    setLevelAttributes(o->levelAttributes_.get());
    return true;
}

void VXListStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddStyleToStyleSet(styleSet, this);
    for (const auto& level : *levelAttributes_)
        static_cast<const VXListLevelAttributes*>(level.get())->addRelatedStylesToStyleSet(styleSet);
}

void VXListStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    // The levels are wrapped in a one-entry dictionary because the rebinding works on a
    // dictionary, with the builder found under the same key.
    auto part = pf::Dictionary::withStringKeys({{kLevels, levelAttributes_}});
    VXXMLBuilderMap builders = {{kLevels, VXXMLNSArrayBuilder::builderWithElementBuilder(VXListLevelAttributes::xmlBuilder())}};
    pf::Ref<pf::Dictionary> read = VXStyleRebindPart(part.get(), builders, nullptr, environment);
    // When no array comes back the present levels stay. The assignment bypasses
    // setLevelAttributes, so it marks no rendering change itself.
    if (auto* levels = read ? pf::as<pf::Array>(read->objectForKey(kLevels)) : nullptr)
        levelAttributes_ = levels->mutableCopy();
}

pf::Ref<pf::Array> VXListStyle::collectRedundentOverrideKeys(const pf::Dictionary* attributes) const
{
    if (!attributes || !attributes->objectForKey(kListLevel))
        return nullptr;
    pf::Ref<pf::MutableArray> keys;
    // The second bound protects listLevelAttributesForLevel when the style has fewer than nine
    // levels: with three, only the overrides for levels 1 to 3 are looked at.
    for (int level = 1; level <= 9 && level <= int(levelAttributes_->count()); ++level) {
        const QString key = kListAttributeOverride(level);
        auto* override = pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(key));
        // An override with no active field also counts as redundant, so its key is collected too.
        if (override && override->isRedundantOverrideToStyleListLevel(this, level)) {
            // Created at the first hit, so a null result means no redundant key was found.
            if (!keys)
                keys = pf::MutableArray::create();
            keys->addObject(pf::str(key));
        }
    }
    return keys;
}

QString VXListStyle::description() const
{
    return pf::stringWithFormat("%@:%@", styleName(), styleID());
}

void VXListStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeArrayWithTagElementTags(levelAttributes_.get(), kLevels, kLevelAttributes);
}

pf::Ref<pf::Object> VXListStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Paragraphs name levels 1 to 9, so a style read with fewer levels (a
    // damaged or hand-made file) gets the default style's levels for the rest.
    auto levels = pf::MutableArray::create();
    if (auto* read = pf::as<pf::Array>(decoder->decodeObjectForKey(kLevels)))
        levels->addObjectsFromArray(read);
    if (levels->count() < 9)
        VXLog_imp(1, "+[VXListStyle initWithVXXMLCoder:attributes:] %lu list levels read, the missing ones take the default",
                  levels->count());
    // With six levels read, the loop starts at 7 and appends the default's levels 7, 8 and 9. The
    // level objects themselves are shared, which works because they are immutable.
    for (size_t level = levels->count() + 1; level <= 9; ++level)
        levels->addObject(pf::Ref<pf::Object>(defaultListStyle()->listLevelAttributesForLevel(int(level))));
    auto style = initWithNameeStyleIDLevelAttributes(VXStyleDecodedString(decoder, VXStyleNameTag),
                                                     VXStyleDecodedString(decoder, VXStyleUniqueIDTag), levels.get());
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXListStyle::xmlClass()
{
    // Only the builders' addresses are stored here, so pooledObjectXMLBuilder can call xmlClass
    // while setting up its own static without the two initialisations recursing.
    static const VXXMLClass c{"VXListStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::List).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::List).pooledObjectPrefix};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXListStyle::pooledObjectXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {VXStyleNameTag, VXXMLStringBuilder()},
                        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                        {kLevels, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXListLevelAttributes::xmlBuilder(),
                                                                                            kLevelAttributes)},
                    });
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXListStyle::xmlBuilder()
{
    // Where a style is used, a pooled reference is read; the full definition is read by
    // pooledObjectXMLBuilder.
    return VXXMLPooledReferenceBuilder();
}

pf::Ref<pf::Object> VXListStyle::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is sequential, so name, ID and levels must be read in exactly this order.
    const QString name = VXDecodeStringObject(coder, "style name");
    const QString styleID = VXDecodeStringObject(coder, "style ID");
    pf::Ref<pf::Array> levels = VXDecodeObjectOfClassOr<pf::Array>(coder, "list levels", pf::Array::create());
    // listLevelAttributesForLevel casts without checking, so each element's class is checked here
    // first.
    for (size_t i = 0; i < levels->count(); ++i)
        if (!dynamic_cast<VXListLevelAttributes*>(levels->objectAtIndex(i)))
            VXFailArchivedValueOfWrongClass(coder, "list level", levels->objectAtIndex(i));
    return VXStyleApplyStyleContext(initWithNameeStyleIDLevelAttributes(name, styleID, levels.get()));
}
