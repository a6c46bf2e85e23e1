/*
 * Models the layout of index entries as lists of typed elements, each a type number, a text and a
 * dictionary of character attributes, and moves them to and from XML. Two parallel families exist,
 * one for group headings and one for record references; each pairs a format class with an element
 * class that has its own table of type names. Writing goes from the format to its array and then
 * to each element, which turns its number into a name. Reading runs the other way through nested
 * builders, whose decoded values end in the element constructors. Equality and the collecting of
 * related styles follow the same path from format to element.
 */
#include "attributes/styles/index/VXIndexFormats.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

namespace {

// These strings are the tags when writing and the keys of the builders and decoders when reading,
// so a changed value makes XML written earlier unreadable here.
const QString kIndexFormatType = QStringLiteral("type");
const QString kIndexFormatText = QStringLiteral("text");
const QString kIndexFormatCharacterAttributes = QStringLiteral("character-attributes");
const QString kIndexFormatElements = QStringLiteral("elements");

// The type is a plain index into the names. With the three group names, 2 gives "eot", while 3 or
// -1 is logged and gives an empty string.
QString nameOfType(const std::vector<const char*>& names, int32_t type, const char* operation)
{
    if (type >= 0 && size_t(type) < names.size())
        return QString::fromLatin1(names[size_t(type)]);
    VXLog_imp(1, "%s: unknown type: %d", operation, type);
    return QString();
}

// The inverse of nameOfType, by exact, case-sensitive comparison. An unknown name is logged and
// gives 0, which is "free-text" in both tables, so a caller can't tell a failed lookup from a real
// free text element.
int32_t typeOfName(const std::vector<const char*>& names, const QString& name, const char* operation)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i]))
            return int32_t(i);
    VXLog_imp(1, "%s: unknown string: %@", operation, name);
    return 0;
}

// Shared by both element classes, since they differ only in their type names. Each key here must
// match a tag that encodeWithVXXMLCoder writes and a key that the initWithVXXMLCoderAttributes
// methods ask for.
VXXMLBuilderMap elementBuilders()
{
    return {{kIndexFormatType, VXXMLStringBuilder()},
            {kIndexFormatText, VXXMLStringBuilder()},
            {kIndexFormatCharacterAttributes, VXCharacterAttributesDictionaryBuilder()}};
}

} // namespace

// The element keeps its own copy of the attributes, and null becomes an empty dictionary. The
// encoder relies on this when it calls isEmpty without a null check.
VXIndexFormatElement::VXIndexFormatElement(int32_t type, const pf::Dictionary* characterAttributes, const QString& text)
    : type_(type), characterAttributes_(characterAttributes ? pf::dynamicCast<pf::Dictionary>(characterAttributes->copy())
                                                            : pf::Dictionary::create()),
      text_(text)
{
}

bool VXIndexFormatElement::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // A null or foreign object fails the cast and compares unequal. The class names must match
    // too, because type 1 is "group-letter" in one family and "reference-body" in the other. The
    // ignoreStyleIDs flag matters only for the attributes.
    auto* o = dynamic_cast<const VXIndexFormatElement*>(other);
    return o && std::string(o->className()) == className() && o->type_ == type_ && o->text_ == text_
           && VXObjectsOrNilsDeeplyEqual(characterAttributes_.get(), o->characterAttributes_.get(), ignoreStyleIDs);
}

void VXIndexFormatElement::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfDictionaryToStyleSet(characterAttributes_.get(), styleSet);
}

QString VXIndexFormatElement::description() const
{
    return pf::stringWithFormat("element type: %@, text: %@, attributes: %@",
                                nameOfType(typeNames(), type_, "-[VXIndexFormatElement description]"), text_,
                                characterAttributes_.get());
}

void VXIndexFormatElement::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The type is written in every case, while empty text and empty attributes are left out. On
    // reading, absent attributes reach the constructor as null and become an empty dictionary
    // again.
    encoder->encodeStringWithTag(nameOfType(typeNames(), type_, "+[VXIndexFormatElement typeToString:]"), kIndexFormatType);
    if (!text_.isEmpty())
        encoder->encodeStringWithTag(text_, kIndexFormatText);
    if (!characterAttributes_->isEmpty())
        encoder->encodeDictionaryWithTagKeyMappings(characterAttributes_.get(), kIndexFormatCharacterAttributes,
                                                    character_internalToXMLMapping());
}

const std::vector<const char*>& VXIndexGroupFormatElement::names()
{
    // The position of a name is its type number and the name itself is what the XML holds.
    // Reordering changes the meaning of numbers in memory, and renaming breaks the reading of
    // existing XML. The order must agree with the enumerators used to create elements.
    static const std::vector<const char*> table = {"free-text", "group-letter", "eot"};
    return table;
}

QString VXIndexGroupFormatElement::indexGroupFormatElementTypeToString(int32_t type)
{
    return nameOfType(names(), type, "+[VXIndexGroupFormatElement indexGroupFormatElementTypeToString:]");
}

int32_t VXIndexGroupFormatElement::stringToIndexGroupFormatElementType(const QString& name)
{
    return typeOfName(names(), name, "+[VXIndexGroupFormatElement stringToIndexGroupFormatElementType:]");
}

pf::Ref<pf::Object> VXIndexGroupFormatElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return pf::make<VXIndexGroupFormatElement>(
        stringToIndexGroupFormatElementType(pf::stringValue(decoder->decodeObjectForKey(kIndexFormatType))),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kIndexFormatCharacterAttributes)),
        pf::stringValue(decoder->decodeObjectForKey(kIndexFormatText)));
}

const VXXMLClass* VXIndexGroupFormatElement::xmlClass()
{
    // The builder is stored as a function pointer and not called here. xmlBuilder itself calls
    // xmlClass, so calling it during this initialisation would re-enter the static.
    static const VXXMLClass c{"VXIndexGroupFormatElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexGroupFormatElement::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), elementBuilders());
}

const std::vector<const char*>& VXIndexRecordReferenceFormatElement::names()
{
    // Numbers are not interchangeable with the group table: "eot" is 4 here and 2 there.
    static const std::vector<const char*> table = {"free-text", "reference-body", "record-name", "super-name", "eot"};
    return table;
}

QString VXIndexRecordReferenceFormatElement::indexRecordReferenceFormatElementTypeToString(int32_t type)
{
    return nameOfType(names(), type, "+[VXIndexRecordReferenceFormatElement indexRecordReferenceFormatElementTypeToString:]");
}

int32_t VXIndexRecordReferenceFormatElement::stringToIndexGroupFormatElementType(const QString& name)
{
    // Searches the record reference table, whatever the method name suggests: "super-name" gives
    // 3, and "group-letter" is unknown here, so it is logged and gives 0.
    return typeOfName(names(), name, "+[VXIndexRecordReferenceFormatElement stringToIndexGroupFormatElementType:]");
}

pf::Ref<pf::Object> VXIndexRecordReferenceFormatElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return pf::make<VXIndexRecordReferenceFormatElement>(
        stringToIndexGroupFormatElementType(pf::stringValue(decoder->decodeObjectForKey(kIndexFormatType))),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kIndexFormatCharacterAttributes)),
        pf::stringValue(decoder->decodeObjectForKey(kIndexFormatText)));
}

const VXXMLClass* VXIndexRecordReferenceFormatElement::xmlClass()
{
    static const VXXMLClass c{"VXIndexRecordReferenceFormatElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexRecordReferenceFormatElement::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), elementBuilders());
}

// ---- formats ----

bool VXIndexFormat::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXIndexFormat*>(other);
    // The class check keeps a group format and a record reference format apart even when both have
    // no elements.
    return o && std::string(o->className()) == className()
           && VXObjectsOrNilsDeeplyEqual(elements_.get(), o->elements_.get(), ignoreStyleIDs);
}

void VXIndexFormat::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The array must not be null and may hold only VXIndexFormatElement objects, as the static
    // cast does no check at run time.
    for (const auto& element : *elements_)
        static_cast<const VXIndexFormatElement*>(element.get())->addRelatedStylesToStyleSet(styleSet);
}

void VXIndexFormat::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Both formats write the same tags, so the element class on reading is decided by the element
    // builder that each format's xmlBuilder nests.
    encoder->encodeArrayWithTagElementTags(elements_.get(), kIndexFormatElements, VXGenericArrayAlementTag);
}

pf::Ref<VXIndexGroupFormat> VXIndexGroupFormat::defaultFormatWithCharacterStyle(pf::Object* characterStyle)
{
    // One dictionary serves both elements below; each constructor copies it, so they don't share
    // it afterwards.
    auto attributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)}});
    return initWithElements(pf::Array::withObjects(
                                {pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::GroupLetter, attributes.get(), QString()),
                                 pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::EndOfText, attributes.get(), QString())})
                                .get());
}

pf::Ref<pf::Object> VXIndexGroupFormat::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The elements are already finished objects at this point, made by the nested array builder.
    return initWithElements(pf::as<pf::Array>(decoder->decodeObjectForKey(kIndexFormatElements)));
}

const VXXMLClass* VXIndexGroupFormat::xmlClass()
{
    static const VXXMLClass c{"VXIndexGroupFormat", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexGroupFormat::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kIndexFormatElements, VXXMLNSArrayBuilder::builderWithElementBuilder(VXIndexGroupFormatElement::xmlBuilder())}});
}

QString VXIndexRecordReferenceFormat::description() const
{
    return pf::stringWithFormat("index record reference format: %@", elements());
}

pf::Ref<pf::Object> VXIndexRecordReferenceFormat::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return formatWithElements(pf::as<pf::Array>(decoder->decodeObjectForKey(kIndexFormatElements)));
}

const VXXMLClass* VXIndexRecordReferenceFormat::xmlClass()
{
    static const VXXMLClass c{"VXIndexRecordReferenceFormat", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexRecordReferenceFormat::xmlBuilder()
{
    // The element builder must be the record reference one. With the group builder,
    // "reference-body" would be logged as unknown and read as type 0, free text.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(),
        {{kIndexFormatElements, VXXMLNSArrayBuilder::builderWithElementBuilder(VXIndexRecordReferenceFormatElement::xmlBuilder())}});
}
