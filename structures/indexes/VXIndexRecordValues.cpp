/*
 * Compares, hashes and stores as XML the two values of an index record. In each class the encoder
 * and the decoder mirror each other, and a static VXXMLClass record ties the class name to the
 * decoding function and the builder. A cross-reference is written as child elements, a manual
 * locator as one attribute plus the element's own text. Decoding ends in the same factory that
 * direct callers use, so a decoded value is set up like one made in memory.
 */
#include "structures/indexes/VXIndexRecordValues.h"

#include "attributes/values/VXDeepEquality.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <QHash>

namespace {

const QString kCrossReferenceType = QStringLiteral("type");
const QString kCrossReferenceDirectID = QStringLiteral("direct-reference-id");
const QString kCrossReferenceGenericText = QStringLiteral("generic-text");
const QString kManualLocatorType = QStringLiteral("type");

// Index texts: written without style references and with every variation.
constexpr int32_t kIndexTextEncodingFlags = 20;
constexpr int32_t kIndexTextDecodingFlags = 28;

} // namespace

// ---- cross-references ----

VXIndexRecordCrossReference::VXIndexRecordCrossReference(VXIndexRecordReferenceType* type, const QString& directReferenceID,
                                                         const pf::AttributedString* genericText)
    : type_(type),
      directReferenceID_(directReferenceID),
      genericText_(genericText ? pf::dynamicCast<pf::AttributedString>(genericText->copy()) : nullptr)
{
}

// The ID is stored as given; nothing here looks up whether a record with that ID exists.
pf::Ref<VXIndexRecordCrossReference> VXIndexRecordCrossReference::directReferenceWithRecordID(const QString& recordID)
{
    return initWithTypeDirectReferenceIDGenericText(VXIndexRecordReferenceType::indexRecordReferenceTypeWithValue(0),
                                                    recordID, nullptr);
}

pf::Ref<VXIndexRecordCrossReference> VXIndexRecordCrossReference::genericReferenceWithText(const pf::AttributedString* text)
{
    // QString() is null and not merely empty, which keeps the header's promise for
    // directReferenceID() of a generic reference.
    return initWithTypeDirectReferenceIDGenericText(VXIndexRecordReferenceType::indexRecordReferenceTypeWithValue(1),
                                                    QString(), text);
}

bool VXIndexRecordCrossReference::isEqualToIndexRecordReference(const VXIndexRecordCrossReference* other) const
{
    if (!other)
        return false;
    // Qt's == treats a null and an empty string as equal, so a reference made with an empty ID
    // still equals the same one read back with a null ID.
    const bool idsEqual = (directReferenceID_.isNull() && other->directReferenceID_.isNull())
                          || directReferenceID_ == other->directReferenceID_;
    // Types are compared by pointer, so two references are equal only if they hold the same type
    // instance.
    return other->type_ == type_ && idsEqual
           && VXObjectsOrNilsDeeplyEqual(genericText_.get(), other->genericText_.get(), false);
}

bool VXIndexRecordCrossReference::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXIndexRecordCrossReference*>(other);
    // The typeid test demands the same dynamic class, so equality gives the same answer whichever
    // side is asked, even if a subclass is added.
    return o && typeid(*o) == typeid(*this) && isEqualToIndexRecordReference(o);
}

size_t VXIndexRecordCrossReference::hash() const
{
    // The text is left out of the hash. Generic references of one type with different texts
    // therefore share a hash, and isEqual tells them apart; equal references still hash alike.
    return qHash(directReferenceID_) ^ size_t(type_ ? type_->value() : 0);
}

void VXIndexRecordCrossReference::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(type_.get(), kCrossReferenceType);
    // An empty ID writes no element, and the decoder turns the absent element into a null string.
    if (!directReferenceID_.isEmpty())
        encoder->encodeStringWithTag(directReferenceID_, kCrossReferenceDirectID);
    if (genericText_ && genericText_->length() > 0) {
        // The text is encoded between startChildWithTag and endChild so that it lands inside the
        // generic-text element; the two calls must stay paired.
        encoder->startChildWithTag(kCrossReferenceGenericText);
        VXDocumentFormat::shared().encodeText(genericText_.get(), encoder, kIndexTextEncodingFlags);
        encoder->endChild();
    }
}

pf::Ref<pf::Object> VXIndexRecordCrossReference::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Each key is a tag the encoder writes, and xmlBuilder() names a builder for each of them. A
    // new child element needs a change in all three places.
    auto* type = pf::as<VXIndexRecordReferenceType>(decoder->decodeObjectForKey(kCrossReferenceType));
    pf::Object* directID = decoder->decodeObjectForKey(kCrossReferenceDirectID);
    return initWithTypeDirectReferenceIDGenericText(
        type, directID ? pf::stringValue(directID) : QString(),
        pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kCrossReferenceGenericText)));
}

const VXXMLClass* VXIndexRecordCrossReference::xmlClass()
{
    // Built once, on the first call. It holds just the address of xmlBuilder, which itself calls
    // xmlClass(), so the two functions don't recurse.
    static const VXXMLClass c{"VXIndexRecordCrossReference", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexRecordCrossReference::xmlBuilder()
{
    // The builder given for a tag decides what kind of object the decoder finds under it: a string
    // for the ID, a text for generic-text.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kCrossReferenceType, VXXMLBuilderFor<VXIndexRecordReferenceType>()},
                     {kCrossReferenceDirectID, VXXMLStringBuilder()},
                     {kCrossReferenceGenericText, VXDocumentFormat::shared().textDecoderWithFlags(kIndexTextDecodingFlags)}});
}

// ---- manual locators ----

bool VXIndexManualLocator::isEqualToIndexManualLocator(const VXIndexManualLocator* other) const
{
    return other && other->type_ == type_ && other->content_ == content_;
}

bool VXIndexManualLocator::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXIndexManualLocator*>(other);
    return o && typeid(*o) == typeid(*this) && isEqualToIndexManualLocator(o);
}

size_t VXIndexManualLocator::hash() const
{
    // The type is left out, so locators with the same content and different types share a hash and
    // are told apart by isEqual.
    return qHash(content_);
}

void VXIndexManualLocator::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Without a type the attribute is omitted, and the decoder then looks up the mark type with an
    // empty name.
    if (type_)
        encoder->addAttributeStringValue(kManualLocatorType, type_->vxxmlValue());
    encoder->pushString(content_);
}

pf::Ref<pf::Object> VXIndexManualLocator::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    const QString typeName = attributes ? pf::stringValue(attributes->objectForKey(kManualLocatorType)) : QString();
    const QString content = decoder->contentsString();
    // Null contents become an empty string, so a locator read from XML never has a null content().
    return initWithTypeContent(VXIndexMarkType::instanceWithXMLValue(typeName), content.isNull() ? QStringLiteral("") : content);
}

const VXXMLClass* VXIndexManualLocator::xmlClass()
{
    static const VXXMLClass c{"VXIndexManualLocator", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexManualLocator::xmlBuilder()
{
    // The list of child builders is empty because a locator has no child elements: its type is an
    // attribute and its content the element's text.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}
