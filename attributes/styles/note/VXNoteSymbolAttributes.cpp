/*
 * Makes the text of a note's number and the attributes it is drawn with, and saves and restores
 * the settings behind both. A number runs through a numeral system chosen by the symbol type and
 * may be wrapped in brackets or followed by a mark chosen by the format. The attributes come from
 * laying the symbol's own dictionary over those of the surrounding text. A changed setting yields
 * a new object that shares the type and format with the old one. Equality and hashing treat the
 * type and format as shared instances and compare them by identity.
 */
#include "attributes/styles/note/VXNoteSymbolAttributes.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "foundation/numerals/VXNumeralSystems.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"

namespace {

// Encoding, decoding and the XML builder share these tags, so their spelling is part of the saved
// format: changing one would leave values in existing documents unread.
const QString kNoteSymbolType = QStringLiteral("note-symbol-type");
const QString kNoteSymbolFormat = QStringLiteral("note-symbol-fromat");
const QString kNoteSymbolCharacterAttributes = QStringLiteral("note-symbol-char-attributes");

// The case numbers must stay in step with the values of VXNoteSymbolType. Types 7 and 12 use the
// same Hebrew numerals, and types 10 and 11 the same Greek ones, each pair differing only in the
// flag passed along.
QString numberText(int32_t type, uint64_t n)
{
    // The numeral helpers get a signed number, while plain arabic digits are formatted from the
    // unsigned original.
    const auto v = int64_t(n);
    switch (type) {
    case 0: return pf::stringWithFormat("%lu", n);
    case 1: return asteriskNumeralsWithInt(v);
    case 2: return smallCapsRomanNumeralsWithInt(v);
    case 3: return capitalRomanNumeralsWithInt(v);
    case 4: return smallCapsLatinNumeralsWithInt(v);
    case 5: return capitalLatinNumeralsWithInt(v);
    case 6: return symbolNumeralsWithInt(v);
    case 7: return hebrewNumeralsWithIntAddGershayim(v, true);
    case 8: return arabicIndicNumeralsWithInt(v);
    case 9: return persianNumeralsWithInt(v);
    case 10: return greekNumeralsWithIntStandard(v, true);
    case 11: return greekNumeralsWithIntStandard(v, false);
    case 12: return hebrewNumeralsWithIntAddGershayim(v, false);
    // An unknown type gives an empty number, so a decorated symbol would consist of its decoration
    // alone, such as "()".
    default: return QString();
    }
}

// The decoration around the number: text before it and after it.
std::pair<QString, QString> decoration(int32_t format)
{
    // Either half may be empty: format 3 puts nothing before the number and a full stop after it.
    // Other values, including that of no format, leave both halves empty.
    switch (format) {
    case 1: return {QStringLiteral("("), QStringLiteral(")")};
    case 2: return {QStringLiteral("["), QStringLiteral("]")};
    case 3: return {QString(), QStringLiteral(".")};
    case 4: return {QString(), QStringLiteral("-")};
    default: return {};
    }
}

} // namespace

// The dictionary is copied, so later changes to the caller's one do not reach this object. Null
// becomes an empty dictionary, which lets the other methods use characterAttributes_ without a
// check. The type and format are held by reference and may be null.
VXNoteSymbolAttributes::VXNoteSymbolAttributes(const pf::Dictionary* characterAttributes, VXNoteSymbolType* symbolType,
                                               VXNoteSymbolFormat* symbolFormat)
    : characterAttributes_(characterAttributes ? pf::dynamicCast<pf::Dictionary>(characterAttributes->copy())
                                               : pf::Dictionary::create()),
      symbolType_(symbolType), symbolFormat_(symbolFormat)
{
}

pf::Ref<VXNoteSymbolAttributes> VXNoteSymbolAttributes::initWithNoteSymbolAttributes(const VXNoteSymbolAttributes* other)
{
    // The constructor copies the dictionary again, while the type and format stay the same
    // instances, so the result compares equal to its source. The source must not be null.
    return pf::make<VXNoteSymbolAttributes>(other->characterAttributes_.get(), other->symbolType_.get(),
                                            other->symbolFormat_.get());
}

pf::Ref<VXNoteSymbolAttributes> VXNoteSymbolAttributes::noteSymbolAttributesWithCharacterAttributes(
    const pf::Dictionary* attributes) const
{
    // Null attributes give a symbol with an empty dictionary; they do not keep the present one.
    return pf::make<VXNoteSymbolAttributes>(attributes, symbolType_.get(), symbolFormat_.get());
}

pf::Ref<VXNoteSymbolAttributes> VXNoteSymbolAttributes::noteSymbolAttributesWithSymbolFormat(VXNoteSymbolFormat* format) const
{
    return pf::make<VXNoteSymbolAttributes>(characterAttributes_.get(), symbolType_.get(), format);
}

pf::Ref<VXNoteSymbolAttributes> VXNoteSymbolAttributes::noteSymbolAttributesWithSymbolType(VXNoteSymbolType* type) const
{
    return pf::make<VXNoteSymbolAttributes>(characterAttributes_.get(), type, symbolFormat_.get());
}

pf::Ref<pf::Dictionary> VXNoteSymbolAttributes::noteSymbolAttributesWithSurroundingAttributes(
    const pf::Dictionary* surrounding) const
{
    // Order matters: entries added later replace earlier ones, so the symbol's own values win over
    // the surrounding text, and the reduction to character attributes then applies to both
    // sources.
    auto attributes = pf::MutableDictionary::create();
    attributes->addEntriesFromDictionary(surrounding);
    attributes->addEntriesFromDictionary(characterAttributes_.get());
    removeNonCharacterAttributes(attributes.get(), true);
    // The change marks are put back last and come from the surroundings alone, so a deleted or
    // inserted stretch of text marks its note symbol too, whatever the symbol's own dictionary
    // holds under these keys.
    for (const QString& key : {kCharacterDeletionKey, kCharacterInsertionKey})
        if (pf::Object* mark = surrounding ? surrounding->objectForKey(key) : nullptr)
            attributes->setObjectForKey(pf::Ref<pf::Object>(mark), key);
    return attributes;
}

pf::Ref<pf::AttributedString> VXNoteSymbolAttributes::generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(
    uint64_t index, const pf::Dictionary* baseAttributes, bool format, pf::Range* symbolRange) const
{
    // Decoration needs both the caller's request and a format; without either the symbol is the
    // bare number.
    const auto [before, after] = format && symbolFormat_ ? decoration(symbolFormat_->value()) : std::pair<QString, QString>{};
    // A missing type counts as 0, arabic digits.
    const QString number = numberText(symbolType_ ? symbolType_->value() : 0, index);
    // The range covers the number without its decoration, counted in QString's UTF-16 units.
    // Number 12 in format 2 gives "[12]" with location 1 and length 2; in format 3 it gives "12."
    // with location 0 and length 2.
    if (symbolRange)
        *symbolRange = pf::makeRange(uint64_t(before.size()), uint64_t(number.size()));
    return pf::AttributedString::create(before + number + after,
                                        noteSymbolAttributesWithSurroundingAttributes(baseAttributes));
}

bool VXNoteSymbolAttributes::isEqualToNoteSymbolAttributes(const VXNoteSymbolAttributes* other) const
{
    if (other == this)
        return true;
    // Type and format are compared by identity: two separately made type objects would differ even
    // with the same value. Only the dictionaries are compared by content.
    return other && other->symbolType_ == symbolType_ && other->symbolFormat_ == symbolFormat_
           && characterAttributes_->isEqual(other->characterAttributes_.get());
}

bool VXNoteSymbolAttributes::isEqual(const pf::Object* other) const
{
    // The cast gives null for an object of another class, which then compares as unequal.
    return isEqualToNoteSymbolAttributes(dynamic_cast<const VXNoteSymbolAttributes*>(other));
}

size_t VXNoteSymbolAttributes::hash() const
{
    // The character attributes are left out, so symbols differing only in them share a hash and
    // isEqual() tells them apart. Equal symbols share type and format instances and therefore hash
    // alike.
    return pf::hashCombine(std::hash<const void*>()(symbolType_.get()), std::hash<const void*>()(symbolFormat_.get()));
}

bool VXNoteSymbolAttributes::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    auto* o = dynamic_cast<const VXNoteSymbolAttributes*>(other);
    // When style IDs count, ordinary equality decides. Only the lenient comparison needs to go
    // deep into the dictionaries.
    if (!ignoreStyleIDs || o == this)
        return isEqualToNoteSymbolAttributes(o);
    return o && o->symbolType_ == symbolType_ && o->symbolFormat_ == symbolFormat_
           && VXObjectsOrNilsDeeplyEqual(characterAttributes_.get(), o->characterAttributes_.get(), true);
}

void VXNoteSymbolAttributes::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // Only the entry under the character style key is followed. A missing entry, or one that does
    // not collect related styles, adds nothing.
    if (auto* style = dynamic_cast<const VXRelatedStylesCollecting*>(characterAttributes_->objectForKey(kCharacterStyleKey)))
        style->addRelatedStylesToStyleSet(styleSet);
}

void VXNoteSymbolAttributes::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(symbolType_.get(), kNoteSymbolType);
    encoder->encodeObjectWithTag(symbolFormat_.get(), kNoteSymbolFormat);
    // The mapping turns the internal attribute keys into their XML names, so the dictionary is not
    // written under its own keys.
    encoder->encodeDictionaryWithTagKeyMappings(characterAttributes_.get(), kNoteSymbolCharacterAttributes,
                                                character_internalToXMLMapping());
}

// Missing parts take what a new note symbol has: arabic numbers, no
// decoration, no attributes of its own.
pf::Ref<pf::Object> VXNoteSymbolAttributes::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* type = pf::as<VXNoteSymbolType>(decoder->decodeObjectForKey(kNoteSymbolType));
    auto* format = pf::as<VXNoteSymbolFormat>(decoder->decodeObjectForKey(kNoteSymbolFormat));
    // An absent dictionary is passed on as null, which the constructor turns into an empty one.
    return pf::make<VXNoteSymbolAttributes>(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kNoteSymbolCharacterAttributes)),
                                            type ? type : VXNoteSymbolType::noteSymbolTypeWithValue(0),
                                            format ? format : VXNoteSymbolFormat::none());
}

const VXXMLClass* VXNoteSymbolAttributes::xmlClass()
{
    // The record holds the address of xmlBuilder() and does not call it. This matters because
    // xmlBuilder() itself calls xmlClass().
    static const VXXMLClass c{"VXNoteSymbolAttributes", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNoteSymbolAttributes::xmlBuilder()
{
    // The tags here must match those written by encodeWithVXXMLCoder() and asked for when
    // decoding; a new value needs an entry in all three places.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kNoteSymbolType, VXXMLBuilderFor<VXNoteSymbolType>()},
                     {kNoteSymbolFormat, VXXMLBuilderFor<VXNoteSymbolFormat>()},
                     {kNoteSymbolCharacterAttributes, VXCharacterAttributesDictionaryBuilder()}});
}

// Missing values take those of a symbol without decoration: no attributes,
// arabic numbers, no format.
pf::Ref<pf::Object> VXNoteSymbolAttributes::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is read in sequence, so attributes, type and format must be taken in this order.
    // Separate statements fix it; as arguments of one call they could be evaluated in any order.
    pf::Ref<pf::Dictionary> attributes = VXDecodeObjectOfClassOr<pf::Dictionary>(coder, "symbol attributes", pf::Dictionary::create());
    pf::Ref<VXNoteSymbolType> type = VXDecodeObjectOfClassOr<VXNoteSymbolType>(
        coder, "symbol type", pf::Ref<VXNoteSymbolType>(VXNoteSymbolType::noteSymbolTypeWithValue(0)));
    pf::Ref<VXNoteSymbolFormat> format =
        VXDecodeObjectOfClassOr<VXNoteSymbolFormat>(coder, "symbol format", pf::Ref<VXNoteSymbolFormat>(VXNoteSymbolFormat::none()));
    return initWithCharacterAttributesSymbolTypeSymbolFormat(attributes.get(), type.get(), format.get());
}
