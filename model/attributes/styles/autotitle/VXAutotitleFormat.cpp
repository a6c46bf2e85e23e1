/*
 * Makes, compares, describes and archives title formats and the elements they consist of. Both
 * classes normalise their attributes in the constructor, and the factories and XML decoders all go
 * through it, so the same rules hold however an object comes about. For XML, the encoder, the
 * decoder and the builder of a class share the tag constants below; a new field has to be added to
 * all three. Styles named in the attributes are gathered through the shared dictionary helper.
 */
#include "VXAutotitleFormat.h"

#include "VXAttributeNameTables.h"
#include "VXAttributeValueBuilders.h"
#include "VXTextAttributeKeys.h"
#include "VXTextModelStyleAdditions.h"
#include "VXValueBuilders.h"
#include "VXXMLDictionaryBuilder.h"
#include "VXXMLNSArrayBuilder.h"
#include "VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <array>

namespace {

const QString kType = QStringLiteral("type");
const QString kText = QStringLiteral("text");
const QString kSpecifier = QStringLiteral("specifier");
const QString kCharacterAttributes = QStringLiteral("character-attributes");
const QString kElements = QStringLiteral("elements");
const QString kParagraphAttributes = QStringLiteral("paragraph-attributes");

// The name of type n is at index n - 1, so the order must follow the Type enum: "tab" at index 1
// belongs to Tab, which is 2.
constexpr std::array<const char*, 8> kTypeNames = {"free-text", "tab",         "curr-level", "prev-level",
                                                   "title",     "page-number", "line-break", "document-variable"};

pf::Ref<pf::Dictionary> nonEmptyCopy(const pf::Dictionary* d)
{
    // Null and empty both become null, so having no attributes takes a single form and the
    // comparisons need not tell the two apart.
    return d && !d->isEmpty() ? pf::dynamicCast<pf::Dictionary>(d->copy()) : nullptr;
}

} // namespace

// Keeps only the character attributes of the dictionary passed in; other keys are dropped. The
// type is stored unchecked: a value outside the enum is described as an empty string and archived
// as "free-text".
VXAutotitleFormatElement::VXAutotitleFormatElement(int32_t type, const QString& text, int64_t specifier,
                                                   const pf::Dictionary* characterAttributes)
    : type_(type), text_(text), specifier_(specifier),
      characterAttributes_(nonEmptyCopy(dictionaryByExtractingCharacterAttributes(characterAttributes).get()))
{
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::freeTextElementWithText(const QString& text)
{
    return pf::make<VXAutotitleFormatElement>(FreeText, text, 0, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::previousLevelNumberWithLevel(int64_t level)
{
    // The level travels in the specifier; the text stays empty.
    return pf::make<VXAutotitleFormatElement>(PreviousLevel, QString(), level, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::titleElement()
{
    return pf::make<VXAutotitleFormatElement>(Title, QString(), 0, nullptr);
}

pf::Ref<VXAutotitleFormatElement> VXAutotitleFormatElement::autotitleFormatElementByChangingCharacterAttributes(
    const pf::Dictionary* attributes) const
{
    // The new attributes replace the old ones as a whole, without merging, so null gives an
    // element that has none.
    return pf::make<VXAutotitleFormatElement>(type_, text_, specifier_, attributes);
}

QString VXAutotitleFormatElement::formatSpecElementTypeToString(int32_t type)
{
    // Type 1 needs no lookup, as the fallback is its name. Type 4 reads index 3, "prev-level"; 0
    // and 9 fall through to "free-text".
    if (type >= 2 && type <= 8)
        return QString::fromLatin1(kTypeNames[size_t(type - 1)]);
    return QStringLiteral("free-text");
}

int32_t VXAutotitleFormatElement::stringToformatSpecElementType(const QString& name)
{
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == QLatin1String(kTypeNames[i]))
            return int32_t(i + 1);
    return FreeText;
}

bool VXAutotitleFormatElement::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // A null or an object of another class fails the cast and compares unequal. The plain fields
    // are checked before the deeper walk through the attributes.
    auto* o = dynamic_cast<const VXAutotitleFormatElement*>(other);
    return o && o->type_ == type_ && o->specifier_ == specifier_ && o->text_ == text_
           && VXObjectsOrNilsDeeplyEqual(characterAttributes_.get(), o->characterAttributes_.get(), ignoreStyleIDs);
}

void VXAutotitleFormatElement::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfDictionaryToStyleSet(characterAttributes_.get(), styleSet);
}

QString VXAutotitleFormatElement::description() const
{
    switch (type_) {
    case FreeText: return text_;
    case Tab: return QStringLiteral("<tab>");
    case CurrentLevel: return QStringLiteral("<curr#>");
    case PreviousLevel: return pf::stringWithFormat("<prev#%ld>", specifier_);
    case Title: return QStringLiteral("<title>");
    case PageNumber: return QStringLiteral("<page#>");
    case LineBreak: return QStringLiteral("<br>");
    case DocumentVariable: return pf::stringWithFormat("<variable#%ld>", specifier_);
    default: return QString();
    }
}

void VXAutotitleFormatElement::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Type and specifier are written even when the specifier is 0; text and character attributes
    // are left out when there are none.
    encoder->encodeStringWithTag(formatSpecElementTypeToString(type_), kType);
    if (!text_.isEmpty())
        encoder->encodeStringWithTag(text_, kText);
    encoder->encodeIntegerWithTag(specifier_, kSpecifier);
    if (characterAttributes_)
        encoder->encodeDictionaryWithTagKeyMappings(characterAttributes_.get(), kCharacterAttributes,
                                                    character_internalToXMLMapping());
}

pf::Ref<pf::Object> VXAutotitleFormatElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Going through the constructor filters the decoded attributes as for a new element. A type
    // name outside the table is read as free text.
    return pf::make<VXAutotitleFormatElement>(
        stringToformatSpecElementType(pf::stringValue(decoder->decodeObjectForKey(kType))),
        pf::stringValue(decoder->decodeObjectForKey(kText)), decoder->decodeIntegerForKey(kSpecifier),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCharacterAttributes)));
}

const VXXMLClass* VXAutotitleFormatElement::xmlClass()
{
    // Made on first use and then shared. It stores only the address of xmlBuilder, which in turn
    // calls xmlClass(), so the two do not recurse.
    static const VXXMLClass c{"VXAutotitleFormatElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleFormatElement::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kType, VXXMLStringBuilder()},
                     {kText, VXXMLStringBuilder()},
                     {kSpecifier, VXXMLNumberBuilder()},
                     {kCharacterAttributes, VXCharacterAttributesDictionaryBuilder()}});
}

// ---- formats ----

VXAutotitleFormat::VXAutotitleFormat(const pf::Array* formatElements, const pf::Dictionary* paragraphAttributes)
    : formatElements_(formatElements ? pf::dynamicCast<pf::Array>(formatElements->copy()) : pf::Array::create())
{
    if (paragraphAttributes) {
        // The paragraph extraction returns a dictionary even when nothing matches, so it can be
        // copied without a check. The direction is removed before the emptiness test, so
        // attributes that held only a direction end up as none.
        auto attributes = dictionaryByExtractingParagraphAttributes(paragraphAttributes)->mutableCopy();
        attributes->removeObjectForKey(xml_direction);
        paragraphAttributes_ = nonEmptyCopy(attributes.get());
    }
}

bool VXAutotitleFormat::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleFormat*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(paragraphAttributes_.get(), o->paragraphAttributes_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(formatElements_.get(), o->formatElements_.get(), ignoreStyleIDs);
}

void VXAutotitleFormat::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfDictionaryToStyleSet(paragraphAttributes_.get(), styleSet);
    // The cast is unchecked, so the array must hold nothing but VXAutotitleFormatElement objects.
    for (const auto& element : *formatElements_)
        static_cast<const VXAutotitleFormatElement*>(element.get())->addRelatedStylesToStyleSet(styleSet);
}

QString VXAutotitleFormat::description() const
{
    QString text;
    // The parts are joined without separators: previous level 1, the text "." and the title give
    // "<prev#1>.<title>".
    for (const auto& element : *formatElements_)
        text += element->description();
    return text;
}

void VXAutotitleFormat::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The elements are written even when the array is empty, the paragraph attributes only when
    // present. The latter pass no key mapping, unlike the character attributes of an element.
    encoder->encodeArrayWithTagElementTags(formatElements_.get(), kElements, VXGenericArrayAlementTag);
    if (paragraphAttributes_)
        encoder->encodeDictionaryWithTagKeyMappings(paragraphAttributes_.get(), kParagraphAttributes, nullptr);
}

pf::Ref<pf::Object> VXAutotitleFormat::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return pf::make<VXAutotitleFormat>(pf::as<pf::Array>(decoder->decodeObjectForKey(kElements)),
                                       pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kParagraphAttributes)));
}

const VXXMLClass* VXAutotitleFormat::xmlClass()
{
    static const VXXMLClass c{"VXAutotitleFormat", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleFormat::xmlBuilder()
{
    // Nesting the element's builder in the array's makes the array members come back as elements,
    // the type that addRelatedStylesToStyleSet casts to.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kElements, VXXMLNSArrayBuilder::builderWithElementBuilder(VXAutotitleFormatElement::xmlBuilder())},
                     {kParagraphAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders())}});
}
