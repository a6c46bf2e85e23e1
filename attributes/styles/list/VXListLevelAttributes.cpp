/*
 * Holds the layout and numbering of one list level, and the partial overrides a paragraph can lay
 * over it. A level turns an index into its finished label text, while an override stores the same
 * values plus a bit mask telling which of them count. Resolving an override against a list style
 * takes the active values from the override and the rest from the style's level, and gives a plain
 * level that can draw labels. Changes are made by building new objects, so the copying helpers
 * have to carry each field along. Both classes share their XML keys, field writer and value
 * readers, and both also read an older sequential archive, where the order of reads is the format.
 */
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// These names are the stored XML keys, shared by the writer, the decoders and the reader map.
// Renaming one would leave that value in existing documents unread.
const QString kMarginPos = QStringLiteral("margin-pos");
const QString kIndentPos = QStringLiteral("indent-pos");
const QString kSymbolPos = QStringLiteral("symbol-pos");
const QString kSymbolType = QStringLiteral("symbol-type");
const QString kSymbolFormatType = QStringLiteral("symbol-format-type");
const QString kSymbolCharacterAttributes = QStringLiteral("symbol-character-attributes");
const QString kShownEnclosingLevels = QStringLiteral("shown-enclosing-levels");
const QString kLabelPrefix = QStringLiteral("label-prefix");
const QString kLabelSuffix = QStringLiteral("label-suffix");
const QString kBulletCharacter = QStringLiteral("bullet-character");
// Words around a label and a bullet are short: longer texts are cut.
constexpr qsizetype kLongestLabelWords = 64;

// Null stays null, which a level takes to mean that its symbol has no character attributes of its
// own.
pf::Ref<pf::Dictionary> copied(const pf::Dictionary* d)
{
    return d ? pf::dynamicCast<pf::Dictionary>(d->copy()) : nullptr;
}

// Positions compare as numbers; one that is not a number equals nothing.
bool samePosition(double a, double b)
{
    // Plain equality also makes 0.0 and -0.0 the same position, and hash() has to agree with that.
    return !std::isnan(a) && a == b;
}

} // namespace

// The enclosing level count, label words and bullet are not parameters. A level made from another
// one gets them afterwards through takeLevelFieldsOf.
VXListLevelAttributes::VXListLevelAttributes(double marginPosition, double indentPosition, double symbolPosition,
                                             int32_t symbolType, int32_t symbolFormat,
                                             const pf::Dictionary* symbolCharacterAttributes)
    : marginPosition_(marginPosition), indentPosition_(indentPosition), symbolPosition_(symbolPosition),
      symbolType_(symbolType), symbolFormat_(symbolFormat), symbolCharacterAttributes_(copied(symbolCharacterAttributes))
{
}

// Carries over the fields the constructor does not take. A new field of that kind must be added
// here too, or each derived copy of a level would silently lose it.
void VXListLevelAttributes::takeLevelFieldsOf(const VXListLevelAttributes* other)
{
    shownEnclosingLevels_ = other->shownEnclosingLevels_;
    labelPrefix_ = other->labelPrefix_;
    labelSuffix_ = other->labelSuffix_;
    bulletCharacter_ = other->bulletCharacter_;
}

// Copies in two steps: the six constructor values first, then the remaining level fields.
pf::Ref<VXListLevelAttributes> VXListLevelAttributes::initWithListLevelAttributes(const VXListLevelAttributes* level)
{
    auto made = initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        level->marginPosition_, level->indentPosition_, level->symbolPosition_, level->symbolType_, level->symbolFormat_,
        level->symbolCharacterAttributes_.get());
    made->takeLevelFieldsOf(level);
    return made;
}

// Gives a copy that differs in the symbol's attributes alone; they replace the old dictionary
// whole and are not merged with it. Null gives a level without symbol attributes.
pf::Ref<VXListLevelAttributes> VXListLevelAttributes::listLevelAttributesWithSymbolCharacterAttributes(
    const pf::Dictionary* attributes) const
{
    auto made = initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        marginPosition_, indentPosition_, symbolPosition_, symbolType_, symbolFormat_, attributes);
    made->takeLevelFieldsOf(this);
    return made;
}

pf::Ref<VXListLevelAttributes> VXListLevelAttributes::listLevelAttributesWithShownEnclosingLevels(int32_t count) const
{
    auto level = initWithListLevelAttributes(this);
    // The count is kept within 0 to 8, so 12 becomes 8 and -3 becomes 0. The change is made on a
    // fresh copy and this level stays as it was.
    level->shownEnclosingLevels_ = std::clamp(count, 0, 8);
    return level;
}

pf::Ref<VXListLevelAttributes> VXListLevelAttributes::listLevelAttributesWithLabelPrefixSuffixBulletCharacter(
    const QString& prefix, const QString& suffix, const QString& bullet) const
{
    auto level = initWithListLevelAttributes(this);
    // Each text is cut on its own to 64 UTF-16 units, so a prefix of 70 keeps its first 64. Texts
    // read from XML pass through here as well and get the same limit.
    level->labelPrefix_ = prefix.left(kLongestLabelWords);
    level->labelSuffix_ = suffix.left(kLongestLabelWords);
    level->bulletCharacter_ = bullet.left(kLongestLabelWords);
    return level;
}

// Gives the symbol without the label words, which the caller puts around it. A custom bullet comes
// first, then the bare number if there are label words, and last the number decorated by the
// symbol format.
QString VXListLevelAttributes::decoratedSymbolForNumber(int64_t number) const
{
    VXNumericNotationType* type = VXNumericNotationType::numericNotationTypeWithValue(symbolType_);
    // The custom bullet replaces only static symbols, and type 19 is excepted although it may be
    // static. On a numbered type a stored bullet has no effect. Returning here also passes by the
    // symbol format.
    if (type && type->isStaticSymbol() && symbolType_ != 19 && !bulletCharacter_.isEmpty())
        return bulletCharacter_;
    // An unknown symbol type has no notation object and gives an empty symbol instead of failing.
    const QString symbol = type ? type->stringWithInt(number) : QString();
    // Label words take the place of the format's decoration. With prefix "(" and suffix ")" the
    // number 3 leaves here as "3" and becomes "(3)" in the caller; applying the format as well
    // would decorate it twice. One non-empty word is enough to switch the format off.
    if (!labelPrefix_.isEmpty() || !labelSuffix_.isEmpty())
        return symbol;
    return VXListSymbolFormatType::applyFormatOfTypeSymbol(symbolFormat_, symbol);
}

pf::Ref<pf::AttributedString> VXListLevelAttributes::symbolStringForIndexIsRTLStartIndex(int64_t index, bool isRTL,
                                                                                          int64_t startIndex) const
{
    // The plain form shows no enclosing numbers, whatever shownEnclosingLevels_ says; a caller
    // that wants them has to pass them as text.
    return symbolStringForIndexIsRTLStartIndexEnclosingNumbers(index, isRTL, startIndex, QString());
}

pf::Ref<pf::AttributedString> VXListLevelAttributes::symbolStringForIndexIsRTLStartIndexEnclosingNumbers(
    int64_t index, bool isRTL, int64_t startIndex, const QString& enclosing) const
{
    // The number shown is the sum of both arguments: index 2 with startIndex 5 gives 7.
    const QString symbol = decoratedSymbolForNumber(index + startIndex);
    // Enclosing numbers stand inside the label words: prefix "Step ", enclosing "2.1.", symbol "3"
    // and suffix ":" give "Step 2.1.3:". The words surround a custom bullet in the same way.
    auto text = pf::MutableAttributedString::create(stringByAppendingEOT(labelPrefix_ + enclosing + symbol + labelSuffix_));
    // Measured on the finished text, so the attributes also cover what stringByAppendingEOT added.
    const pf::Range all = pf::makeRange(0, text->length());
    text->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), all);
    text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(isRTL)),
                                 all);
    // Without symbol attributes the label carries just the paragraph style and the writing
    // direction.
    if (symbolCharacterAttributes_)
        text->addAttributesRange(symbolCharacterAttributes_.get(), all);
    return text;
}

// Compares each stored field, including those an override cannot hold. A position that is not a
// number makes two levels differ even if one was copied from the other.
bool VXListLevelAttributes::isEqualToListLevelAttributes(const VXListLevelAttributes* other) const
{
    return other && samePosition(marginPosition_, other->marginPosition_)
           && samePosition(indentPosition_, other->indentPosition_)
           && samePosition(symbolPosition_, other->symbolPosition_) && symbolType_ == other->symbolType_
           && symbolFormat_ == other->symbolFormat_ && shownEnclosingLevels_ == other->shownEnclosingLevels_
           && labelPrefix_ == other->labelPrefix_ && labelSuffix_ == other->labelSuffix_
           && bulletCharacter_ == other->bulletCharacter_
           && VXObjectsOrNilsDeeplyEqual(symbolCharacterAttributes_.get(), other->symbolCharacterAttributes_.get(), false);
}

bool VXListLevelAttributes::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    // The cast also accepts an override, which derives from this class, so the class names are
    // compared too. Otherwise a plain level could equal an override whose mask gives the same
    // values another meaning.
    auto* o = dynamic_cast<const VXListLevelAttributes*>(other);
    return o && std::strcmp(o->className(), className()) == 0 && isEqualToListLevelAttributes(o);
}

size_t VXListLevelAttributes::hash() const
{
    // Turns -0.0 into 0.0, because the two compare equal and equal levels need equal hashes. The
    // fields left out can only cause collisions, not wrong results.
    return pf::hashCombine(std::hash<double>()(marginPosition_ == 0 ? 0.0 : marginPosition_), size_t(symbolType_));
}

void VXListLevelAttributes::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    if (symbolCharacterAttributes_)
        VXAddRelatedStylesOfDictionaryToStyleSet(symbolCharacterAttributes_.get(), styleSet);
}

QString VXListLevelAttributes::description() const
{
    // Shows the three positions alone, so levels that differ in symbol, format or label words can
    // print the same text.
    return pf::stringWithFormat("marginPosition:%.3f, indentPosition:%.3f ,symbolPosition:%.3f", marginPosition_,
                                indentPosition_, symbolPosition_);
}

// Writes the fields whose bit is set in `include`. A level passes all bits and an override its
// active ones, so one routine fixes tags and order for both.
void VXListLevelAttributes::encodeFields(VXXMLEncoder* encoder, uint32_t include) const
{
    if (include & VXListOverrideMarginPosition)
        encoder->encodeFloatWithTag(marginPosition_, kMarginPos);
    if (include & VXListOverrideIndentPosition)
        encoder->encodeFloatWithTag(indentPosition_, kIndentPos);
    if (include & VXListOverrideSymbolPosition)
        encoder->encodeFloatWithTag(symbolPosition_, kSymbolPos);
    if (include & VXListOverrideSymbolType)
        encoder->encodeObjectWithTag(VXNumericNotationType::numericNotationTypeWithValue(symbolType_), kSymbolType);
    if (include & VXListOverrideSymbolFormat)
        encoder->encodeObjectWithTag(VXListSymbolFormatType::listSymbolFormatTypeWithValue(symbolFormat_), kSymbolFormatType);
    // The dictionary's internal attribute keys are written under their XML names through the
    // mapping.
    if (include & VXListOverrideSymbolCharacterAttributes)
        encoder->encodeDictionaryWithTagKeyMappings(symbolCharacterAttributes_.get(), kSymbolCharacterAttributes,
                                                    character_internalToXMLMapping());
}

void VXListLevelAttributes::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A level writes all six values, zeros included, because for a level a missing value does not
    // mean that it is inherited.
    encodeFields(encoder, VXListOverrideAllBits);
    // Written only when shown, so levels without it read as before.
    if (shownEnclosingLevels_ > 0)
        encoder->encodeIntegerWithTag(shownEnclosingLevels_, kShownEnclosingLevels);
    // Empty texts are left out, and the decoder treats a missing text and an empty one alike.
    if (!labelPrefix_.isEmpty())
        encoder->encodeStringWithTag(labelPrefix_, kLabelPrefix);
    if (!labelSuffix_.isEmpty())
        encoder->encodeStringWithTag(labelSuffix_, kLabelSuffix);
    if (!bulletCharacter_.isEmpty())
        encoder->encodeStringWithTag(bulletCharacter_, kBulletCharacter);
}

// Rebuilds the level in stages: the six values first, then the enclosing count if it was written,
// then the label words and bullet if one of them has text.
pf::Ref<pf::Object> VXListLevelAttributes::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* type = pf::as<VXEnum>(decoder->decodeObjectForKey(kSymbolType));
    auto* format = pf::as<VXEnum>(decoder->decodeObjectForKey(kSymbolFormatType));
    // A type or format that is missing, or did not decode to an enum value, becomes 0.
    auto level = initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        decoder->decodeFloatForKey(kMarginPos), decoder->decodeFloatForKey(kIndentPos),
        decoder->decodeFloatForKey(kSymbolPos), type ? type->value() : 0, format ? format->value() : 0,
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kSymbolCharacterAttributes)));
    // The clamp runs on the 64-bit value before it is narrowed. The number 4294967297 thus becomes
    // 8, whereas narrowing first would turn it into 1.
    if (decoder->containsValueForKey(kShownEnclosingLevels))
        level = level->listLevelAttributesWithShownEnclosingLevels(
            int32_t(std::clamp<int64_t>(decoder->decodeIntegerForKey(kShownEnclosingLevels), 0, 8)));
    const QString prefix = pf::stringValue(decoder->decodeObjectForKey(kLabelPrefix));
    const QString suffix = pf::stringValue(decoder->decodeObjectForKey(kLabelSuffix));
    const QString bullet = pf::stringValue(decoder->decodeObjectForKey(kBulletCharacter));
    // With all three texts empty there is nothing to set, so the further copy is spared.
    if (prefix.isEmpty() && suffix.isEmpty() && bullet.isEmpty())
        return level;
    return level->listLevelAttributesWithLabelPrefixSuffixBulletCharacter(prefix, suffix, bullet);
}

const VXXMLClass* VXListLevelAttributes::xmlClass()
{
    // Holds xmlBuilder by address and does not call it: xmlBuilder calls xmlClass in turn, and a
    // call here would re-enter this static while it is still being initialised.
    static const VXXMLClass c{"VXListLevelAttributes", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

namespace {

// One reader map serves levels and overrides. A new stored field needs its entry here as well as
// its lines in the writer and the decoder.
VXXMLBuilderMap levelBuilders()
{
    return {
        {kMarginPos, VXXMLNumberBuilder()},
        {kIndentPos, VXXMLNumberBuilder()},
        {kSymbolPos, VXXMLNumberBuilder()},
        {kSymbolType, VXXMLBuilderFor<VXNumericNotationType>()},
        {kSymbolFormatType, VXXMLBuilderFor<VXListSymbolFormatType>()},
        {kSymbolCharacterAttributes, VXCharacterAttributesDictionaryBuilder()},
        {kShownEnclosingLevels, VXXMLNumberBuilder()},
        {kLabelPrefix, VXXMLStringBuilder()},
        {kLabelSuffix, VXXMLStringBuilder()},
        {kBulletCharacter, VXXMLStringBuilder()},
    };
}

} // namespace

pf::Ref<VXXMLObjectBuilding> VXListLevelAttributes::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), levelBuilders());
}

// ---- overrides ----

VXListLevelAttributesOverride::VXListLevelAttributesOverride(double marginPosition, double indentPosition,
                                                             double symbolPosition, int32_t symbolType, int32_t symbolFormat,
                                                             const pf::Dictionary* symbolCharacterAttributes,
                                                             uint32_t activeOverrides)
    : VXListLevelAttributes(marginPosition, indentPosition, symbolPosition, symbolType, symbolFormat,
                            symbolCharacterAttributes),
      activeOverrides_(activeOverrides & VXListOverrideAllBits)
{
}

// The shared override without active bits: it changes nothing when resolved and counts as
// redundant against any level. The static keeps it alive, so callers get a pointer they do not
// own. The adding methods can start from it because they build new objects.
VXListLevelAttributesOverride* VXListLevelAttributesOverride::emptyOverride()
{
    static const pf::Ref<VXListLevelAttributesOverride> shared =
        pf::make<VXListLevelAttributesOverride>(0, 0, 0, 0, 0, nullptr, 0);
    return shared.get();
}

// Common path of the adding methods: copies the current values, lets `change` alter them by
// reference, and makes a new override with `bit` added to the mask. Values and bits that `change`
// leaves alone carry over, so overrides can be built up step by step. Adding the same kind of
// value twice keeps the later one.
template <class F>
pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::with(uint32_t bit, F change) const
{
    double margin = marginPosition_, indent = indentPosition_, symbol = symbolPosition_;
    int32_t type = symbolType_, format = symbolFormat_;
    pf::Ref<pf::Dictionary> attributes = symbolCharacterAttributes_;
    change(margin, indent, symbol, type, format, attributes);
    return pf::make<VXListLevelAttributesOverride>(margin, indent, symbol, type, format, attributes.get(),
                                                   activeOverrides_ | bit);
}

pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::listLevelAttributesOverrideByAddingMarginPosition(
    double position) const
{
    // The unnamed parameters are the values that stay as they are; only the named one is written.
    // The order must match the call of `change` in with(), and since neighbouring parameters share
    // a type, the compiler would not notice a swap.
    return with(VXListOverrideMarginPosition, [&](double& m, double&, double&, int32_t&, int32_t&, auto&) { m = position; });
}

pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::listLevelAttributesOverrideByAddingIndentPosition(
    double position) const
{
    return with(VXListOverrideIndentPosition, [&](double&, double& i, double&, int32_t&, int32_t&, auto&) { i = position; });
}

pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolPosition(
    double position) const
{
    return with(VXListOverrideSymbolPosition, [&](double&, double&, double& s, int32_t&, int32_t&, auto&) { s = position; });
}

pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolType(
    int32_t type) const
{
    return with(VXListOverrideSymbolType, [&](double&, double&, double&, int32_t& t, int32_t&, auto&) { t = type; });
}

pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolFormat(
    int32_t format) const
{
    return with(VXListOverrideSymbolFormat, [&](double&, double&, double&, int32_t&, int32_t& f, auto&) { f = format; });
}

pf::Ref<VXListLevelAttributesOverride>
VXListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolCharacterAttributes(const pf::Dictionary* attributes) const
{
    return with(VXListOverrideSymbolCharacterAttributes, [&](double&, double&, double&, int32_t&, int32_t&, auto& a) {
        // The cast is there because the reference holds a non-const pointer; the constructor then
        // stores what copied() returns. Null still sets the bit, and resolving then falls back on
        // the level's style and variation.
        a = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    });
}

// Adds one value from `other` to this override: the first active one in the order tested below. An
// `other` with a single active bit is therefore taken over in full, and its value wins over one
// already held here.
pf::Ref<VXListLevelAttributesOverride> VXListLevelAttributesOverride::listLevelAttributeOverrideByAddingOverride(
    const VXListLevelAttributesOverride* other) const
{
    // Null, or an `other` with no active bit, gives null and not this override unchanged, so
    // callers have to test the result.
    if (!other)
        return nullptr;
    const uint32_t bits = other->activeOverrides_;
    if (bits & VXListOverrideMarginPosition)
        return listLevelAttributesOverrideByAddingMarginPosition(other->marginPosition_);
    if (bits & VXListOverrideIndentPosition)
        return listLevelAttributesOverrideByAddingIndentPosition(other->indentPosition_);
    if (bits & VXListOverrideSymbolPosition)
        return listLevelAttributesOverrideByAddingSymbolPosition(other->symbolPosition_);
    if (bits & VXListOverrideSymbolType)
        return listLevelAttributesOverrideByAddingSymbolType(other->symbolType_);
    if (bits & VXListOverrideSymbolFormat)
        return listLevelAttributesOverrideByAddingSymbolFormat(other->symbolFormat_);
    if (bits & VXListOverrideSymbolCharacterAttributes)
        return listLevelAttributesOverrideByAddingSymbolCharacterAttributes(other->symbolCharacterAttributes_.get());
    return nullptr;
}

// Gives the same margin as a full resolve without building a level. The style is used only if the
// margin is not overridden, but then it must not be null.
double VXListLevelAttributesOverride::resolvedMarginPositionWithStyleListLevel(const VXListStyle* style, int level) const
{
    if (activeOverrides_ & VXListOverrideMarginPosition)
        return marginPosition_;
    return style->listLevelAttributesForLevel(level)->marginPosition();
}

// Merges in three parts: the symbol's attributes, then the positions, type and format chosen bit
// by bit, then the label words and bullet. `style` must not be null and must have a level for
// `level`.
pf::Ref<VXListLevelAttributes> VXListLevelAttributesOverride::resolveListLevelAttributesWithStyleListLevel(
    const VXListStyle* style, int level) const
{
    const VXListLevelAttributes* base = style->listLevelAttributesForLevel(level);
    const uint32_t bits = activeOverrides_;
    pf::Ref<pf::Dictionary> attributes(base->symbolCharacterAttributes());
    if (bits & VXListOverrideSymbolCharacterAttributes) {
        const pf::Dictionary* own = symbolCharacterAttributes_.get();
        // An override that names a character style is complete: its dictionary is used whole, and
        // the level's variation is not mixed in.
        if (own && own->objectForKey(kCharacterStyleKey)) {
            attributes = symbolCharacterAttributes_;
        } else {
            // The level's style, with the variation this override names (or
            // the level's, or the base one).
            const pf::Dictionary* levelAttributes = base->symbolCharacterAttributes();
            // If the level has style A with variation 1 and the override names only variation 2,
            // the result is style A with variation 2. If the override names none either, variation
            // 1 stays.
            pf::Object* variation = own ? own->objectForKey(kCharacterStyleVariationKey) : nullptr;
            if (!variation && levelAttributes)
                variation = levelAttributes->objectForKey(kCharacterStyleVariationKey);
            if (!variation)
                variation = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
            // A new dictionary is made so that the level's own is not touched. It receives the
            // style and the variation and no other entries.
            auto resolved = pf::MutableDictionary::create();
            // Inside this `if` the name `style` means the character style and hides the list style
            // parameter. A level without a character style leaves the key out.
            if (pf::Object* style = levelAttributes ? levelAttributes->objectForKey(kCharacterStyleKey) : nullptr)
                resolved->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
            resolved->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
            attributes = resolved;
        }
    }
    // The enclosing levels shown are the level's: no override holds them.
    // Nor the label's words and bullet: an override of the format gives the
    // format's decoration, one of the type the type's own symbol.
    auto resolved = initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
                        (bits & VXListOverrideMarginPosition) ? marginPosition_ : base->marginPosition(),
                        (bits & VXListOverrideIndentPosition) ? indentPosition_ : base->indentPosition(),
                        (bits & VXListOverrideSymbolPosition) ? symbolPosition_ : base->symbolPosition(),
                        (bits & VXListOverrideSymbolType) ? symbolType_ : base->symbolType(),
                        (bits & VXListOverrideSymbolFormat) ? symbolFormat_ : base->symbolFormat(), attributes.get())
                        ->listLevelAttributesWithShownEnclosingLevels(base->shownEnclosingLevels());
    // An override that merely repeats the level's format is not a change, so the label words stay.
    // If the level has format 1 and the prefix "Step ", an override with format 1 keeps the prefix
    // and one with format 2 drops it.
    const bool ownFormat = (bits & VXListOverrideSymbolFormat) && symbolFormat_ != base->symbolFormat();
    const bool ownType = (bits & VXListOverrideSymbolType) && symbolType_ != base->symbolType();
    // With no words or bullet to pass on, the level made above is already complete.
    if (base->labelPrefix().isEmpty() && base->labelSuffix().isEmpty() && base->bulletCharacter().isEmpty())
        return resolved;
    // Both words have to go together: if one were left, decoratedSymbolForNumber would still
    // return the bare symbol and the new format would not show. The bullet depends on the type
    // alone, so a new format keeps it.
    return resolved->listLevelAttributesWithLabelPrefixSuffixBulletCharacter(
        ownFormat ? QString() : base->labelPrefix(), ownFormat ? QString() : base->labelSuffix(),
        ownType ? QString() : base->bulletCharacter());
}

// True if each active value already equals the level's, and so also if none is active. An active
// position that is not a number is never redundant.
bool VXListLevelAttributesOverride::isRedundantOverrideToStyleListLevel(const VXListStyle* style, int level) const
{
    const VXListLevelAttributes* base = style->listLevelAttributesForLevel(level);
    const uint32_t bits = activeOverrides_;
    if ((bits & VXListOverrideMarginPosition) && !samePosition(marginPosition_, base->marginPosition()))
        return false;
    if ((bits & VXListOverrideIndentPosition) && !samePosition(indentPosition_, base->indentPosition()))
        return false;
    if ((bits & VXListOverrideSymbolPosition) && !samePosition(symbolPosition_, base->symbolPosition()))
        return false;
    if ((bits & VXListOverrideSymbolType) && symbolType_ != base->symbolType())
        return false;
    if ((bits & VXListOverrideSymbolFormat) && symbolFormat_ != base->symbolFormat())
        return false;
    // Compares the dictionary as stored, not as resolving would complete it. An override holding
    // only a variation therefore differs from a level that has both style and variation, even if
    // the two would resolve alike.
    if ((bits & VXListOverrideSymbolCharacterAttributes)
        && !pf::isEqual(symbolCharacterAttributes_.get(), base->symbolCharacterAttributes()))
        return false;
    return true;
}

// Two overrides are equal if the same values are active and those values match. Inactive values do
// not count: margins of 10 and 20 are no difference while the margin bit is clear.
bool VXListLevelAttributesOverride::isEqualToListLevelAttributesOverrideIgnoreIDs(const VXListLevelAttributesOverride* other,
                                                                                  bool ignoreIDs) const
{
    if (other == this)
        return true;
    if (!other || !VXActiveListLevelAttributeOverridesEqual(activeOverrides_, other->activeOverrides_))
        return false;
    const uint32_t bits = activeOverrides_;
    return (!(bits & VXListOverrideMarginPosition) || samePosition(marginPosition_, other->marginPosition_))
           && (!(bits & VXListOverrideIndentPosition) || samePosition(indentPosition_, other->indentPosition_))
           && (!(bits & VXListOverrideSymbolPosition) || samePosition(symbolPosition_, other->symbolPosition_))
           && (!(bits & VXListOverrideSymbolType) || symbolType_ == other->symbolType_)
           && (!(bits & VXListOverrideSymbolFormat) || symbolFormat_ == other->symbolFormat_)
           && (!(bits & VXListOverrideSymbolCharacterAttributes)
               || VXObjectsOrNilsDeeplyEqual(symbolCharacterAttributes_.get(), other->symbolCharacterAttributes_.get(),
                                             ignoreIDs));
}

bool VXListLevelAttributesOverride::isEqual(const pf::Object* other) const
{
    // Anything that is not an override, a plain level included, becomes null in the cast and
    // compares unequal. Style IDs count here.
    return isEqualToListLevelAttributesOverrideIgnoreIDs(dynamic_cast<const VXListLevelAttributesOverride*>(other), false);
}

size_t VXListLevelAttributesOverride::hash() const
{
    // Equality ignores inactive values, so hashing a value without testing its bit could give
    // equal overrides different hashes. Overrides with the same mask share a bucket whatever their
    // values are.
    return size_t(activeOverrides_);
}

bool VXListLevelAttributesOverride::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    return isEqualToListLevelAttributesOverrideIgnoreIDs(dynamic_cast<const VXListLevelAttributesOverride*>(other),
                                                         ignoreStyleIDs);
}

void VXListLevelAttributesOverride::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The bit has to be tested because an inactive override can still hold a dictionary: reading
    // an older archive stores one regardless of the flags. Without the test, styles the override
    // does not use would enter the set.
    if (activeOverrides_ & VXListOverrideSymbolCharacterAttributes)
        VXListLevelAttributes::addRelatedStylesToStyleSet(styleSet);
}

// Localised text listing the active values, separated by commas and empty if none is active.
// Positions are rounded to whole points, so 12.6 reads 13.
QString VXListLevelAttributesOverride::stringDescription() const
{
    QStringList parts;
    if (activeOverrides_ & VXListOverrideMarginPosition)
        parts << VXLocalizedStringWithFormat("Margin pos: %.f pt", marginPosition_);
    if (activeOverrides_ & VXListOverrideIndentPosition)
        parts << VXLocalizedStringWithFormat("Indent pos: %.f pt", indentPosition_);
    if (activeOverrides_ & VXListOverrideSymbolPosition)
        parts << VXLocalizedStringWithFormat("Symbol pos: %.f pt", symbolPosition_);
    if (activeOverrides_ & VXListOverrideSymbolType) {
        VXNumericNotationType* type = VXNumericNotationType::numericNotationTypeWithValue(symbolType_);
        parts << VXLocalizedStringWithFormat("Symbol type: %@", type ? type->stringDescription() : QString());
    }
    if (activeOverrides_ & VXListOverrideSymbolFormat) {
        VXListSymbolFormatType* format = VXListSymbolFormatType::listSymbolFormatTypeWithValue(symbolFormat_);
        parts << VXLocalizedStringWithFormat("Symbol format: %@",
                                      format ? format->stringDescription() : QString());
    }
    // Names the entry only; the attributes themselves are not listed.
    if (activeOverrides_ & VXListOverrideSymbolCharacterAttributes)
        parts << VXLocalizedString("Symbol character attributes:");
    return parts.join(QStringLiteral(", "));
}

QString VXListLevelAttributesOverride::description() const
{
    // The address tells apart overrides that are equal in value. Only active values follow it,
    // with positions to three decimals.
    QString text = pf::stringWithFormat("VXListLevelAttributesOverride : %p", static_cast<const void*>(this));
    if (activeOverrides_ & VXListOverrideMarginPosition)
        text += pf::stringWithFormat(", marginPosition: %.3f", marginPosition_);
    if (activeOverrides_ & VXListOverrideIndentPosition)
        text += pf::stringWithFormat(", indentPosition: %.3f", indentPosition_);
    if (activeOverrides_ & VXListOverrideSymbolPosition)
        text += pf::stringWithFormat(", symbolPosition: %.3f", symbolPosition_);
    if (activeOverrides_ & VXListOverrideSymbolType)
        text += pf::stringWithFormat(", symbolType: %@", VXNumericNotationType::numericNotationTypeWithValue(symbolType_));
    if (activeOverrides_ & VXListOverrideSymbolFormat)
        text += pf::stringWithFormat(", symbolFormat: %@", VXListSymbolFormatType::listSymbolFormatTypeWithValue(symbolFormat_));
    if (activeOverrides_ & VXListOverrideSymbolCharacterAttributes)
        text += pf::stringWithFormat(", symbolCharacterStyle: %@", symbolCharacterAttributes_.get());
    return text;
}

void VXListLevelAttributesOverride::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Leaving out the inactive values is what stores the mask: the decoder sets a bit when it
    // finds the value, and no mask is written by itself.
    encodeFields(encoder, activeOverrides_);
}

pf::Ref<pf::Object> VXListLevelAttributesOverride::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Rebuilds the mask from the keys that are present. A margin written as 0 is thus an active
    // override to 0, while a missing margin is inherited from the level.
    uint32_t bits = 0;
    if (decoder->containsValueForKey(kMarginPos))
        bits |= VXListOverrideMarginPosition;
    if (decoder->containsValueForKey(kIndentPos))
        bits |= VXListOverrideIndentPosition;
    if (decoder->containsValueForKey(kSymbolPos))
        bits |= VXListOverrideSymbolPosition;
    if (decoder->containsValueForKey(kSymbolType))
        bits |= VXListOverrideSymbolType;
    if (decoder->containsValueForKey(kSymbolFormatType))
        bits |= VXListOverrideSymbolFormat;
    // Here the decoded object decides and not the key: the bit is set only if the value really is
    // a dictionary.
    auto* attributes = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kSymbolCharacterAttributes));
    if (attributes)
        bits |= VXListOverrideSymbolCharacterAttributes;
    auto* type = pf::as<VXEnum>(decoder->decodeObjectForKey(kSymbolType));
    auto* format = pf::as<VXEnum>(decoder->decodeObjectForKey(kSymbolFormatType));
    // Values for absent keys are stored too, but their clear bits keep resolving and comparing
    // from using them.
    return pf::make<VXListLevelAttributesOverride>(decoder->decodeFloatForKey(kMarginPos),
                                                   decoder->decodeFloatForKey(kIndentPos),
                                                   decoder->decodeFloatForKey(kSymbolPos), type ? type->value() : 0,
                                                   format ? format->value() : 0, attributes, bits);
}

const VXXMLClass* VXListLevelAttributesOverride::xmlClass()
{
    static const VXXMLClass c{"VXListLevelAttributesOverride", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXListLevelAttributesOverride::xmlBuilder()
{
    // The shared map also knows the enclosing count, label words and bullet, but this decoder does
    // not ask for them, so they have no effect on an override.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), levelBuilders());
}

// ---- older archives ----

namespace {

// The level's values as both classes store them, under the version of
// "VXListLevelAttributes" (version 0 had one more integer, read and dropped).
struct ListLevelArchivedValues {
    double margin = 0, indent = 0, symbol = 0;
    int32_t symbolType = 0, symbolFormat = 0;
    pf::Ref<pf::Dictionary> symbolAttributes;
    // Kept with the values because the override's decoder needs it after them, to know whether one
    // more flag follows.
    int64_t version = 1;
};

// Values are read by position, without keys, so the order of these calls is the format. One read
// too many or too few would shift everything after it, including the flags an override reads next.
ListLevelArchivedValues decodeListLevelArchivedValues(VXSequentialArchiveReader& coder)
{
    ListLevelArchivedValues v;
    v.version = VXArchivedClassVersion(coder, "VXListLevelAttributes", 1);
    v.margin = coder.decodeFloat();
    v.indent = coder.decodeFloat();
    v.symbol = coder.decodeFloat();
    v.symbolType = coder.decodeInt();
    v.symbolFormat = coder.decodeInt();
    // The default character style is the fallback, so that the dictionary built below has a style
    // to hold.
    pf::Ref<VXCharacterStyle> style = VXDecodeObjectOfClassOr<VXCharacterStyle>(
        coder, "symbol character style", pf::Ref<VXCharacterStyle>(VXCharacterStyle::defaultCharacterStyle()));
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(style, kCharacterStyleKey);
    // The integer is read inside the condition and so is consumed even if it names no known
    // variation; then just the key is left out.
    if (VXCharacterStyleVariation* variation = VXCharacterStyleVariation::characterStyleVariationWithValue(coder.decodeInt()))
        attributes->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
    // This read has to stay although its result is unused: it moves the reader past the old
    // integer to the data that follows.
    if (v.version == 0)
        coder.decodeInt();
    v.symbolAttributes = attributes;
    return v;
}

} // namespace

pf::Ref<pf::Object> VXListLevelAttributes::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The version matters only inside the helper here, since a plain level has no flags after its
    // values.
    const ListLevelArchivedValues v = decodeListLevelArchivedValues(coder);
    return initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        v.margin, v.indent, v.symbol, v.symbolType, v.symbolFormat, v.symbolAttributes.get());
}

// Seven flags follow the level's values: margin, indent, symbol position,
// symbol type, symbol format, and two that each stand for the symbol's
// attributes (version 0 had one flag more, read and dropped).
pf::Ref<pf::Object> VXListLevelAttributesOverride::initWithCoder(VXSequentialArchiveReader& coder)
{
    const ListLevelArchivedValues v = decodeListLevelArchivedValues(coder);
    uint32_t active = 0;
    // The flag at position n sets bit n, so the flags 1, 0, 0, 1, 0 give 1 + 8 = 9. This relies on
    // the override bits having the same order as the flags in the archive.
    for (uint32_t bit = 0; bit < 5; ++bit)
        if (coder.decodeChar())
            active |= 1u << bit;
    // Both flags are read into variables before they are combined. Reading them inside the ||
    // would skip the second read whenever the first flag is set, and the reader would then be one
    // value behind.
    const bool firstAttributesFlag = coder.decodeChar() != 0;
    const bool secondAttributesFlag = coder.decodeChar() != 0;
    if (firstAttributesFlag || secondAttributesFlag)
        active |= 1u << 5;
    if (v.version == 0)
        coder.decodeChar();
    // The symbol attributes are passed on even if neither flag was set; the mask decides whether
    // they count.
    return pf::make<VXListLevelAttributesOverride>(v.margin, v.indent, v.symbol, v.symbolType, v.symbolFormat,
                                                   v.symbolAttributes.get(), active);
}
