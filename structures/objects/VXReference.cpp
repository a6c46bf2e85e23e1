/*
 * Builds cross-reference objects, turns them into text runs and reads and writes them as XML. A
 * reference holds a target, a shared format, a unique identifier and a run length; the
 * referenceWith... methods leave the receiver as it is and return a fresh object with one of the
 * four replaced. When saved, the format goes out as a pooled reference in an attribute and the
 * target as a child element, and decoding looks both up through the decoder. modelString makes the
 * run that carries the object inside the text.
 */
#include "structures/objects/VXReference.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

namespace {
const QString kReferenceFormatAttribute = QStringLiteral("format");
const QString kReferenceUniqueIDAttribute = QStringLiteral("unique-id");
const QString kReferenceLengthAttribute = QStringLiteral("model-string-length");
const QString kReferenceTargetTag = QStringLiteral("target-id");
// Files from before the length was stored show a run this long until
// layout has measured the text.
constexpr uint64_t kReferenceLengthOfOlderFiles = 50;
}

VXReference::VXReference(const QString& targetID, const pf::Ref<VXReferenceFormat>& format, const QString& uniqueID,
                         uint64_t modelStringLength)
    : targetID_(targetID), format_(format), uniqueID_(uniqueID), modelStringLength_(modelStringLength)
{
}

QString VXReference::generateReferenceUniqueID()
{
    return generateUUIDWithFormat("xr-%@");
}

// The unique identifier is carried over, so the new object still stands for the same reference
// after its text has grown or shrunk.
pf::Ref<VXReference> VXReference::referenceWithNewModelLength(uint64_t length) const
{
    return initWithTargetIDFormatUniqueIDModelStringLength(targetID_, format_, uniqueID_, length);
}

pf::Ref<VXReference> VXReference::referenceWithNewTargetID(const QString& targetID) const
{
    return initWithTargetIDFormatUniqueIDModelStringLength(targetID, format_, uniqueID_, modelStringLength_);
}

pf::Ref<VXReference> VXReference::referenceWithNewUniqueID(const QString& uniqueID) const
{
    return initWithTargetIDFormatUniqueIDModelStringLength(targetID_, format_, uniqueID, modelStringLength_);
}

pf::Ref<VXReference> VXReference::referenceWithNewFormat(const pf::Ref<VXReferenceFormat>& format) const
{
    return initWithTargetIDFormatUniqueIDModelStringLength(targetID_, format, uniqueID_, modelStringLength_);
}

pf::Ref<pf::AttributedString> VXReference::modelString(const pf::Dictionary* attributes) const
{
    // A reference without text gives null and not an empty string, so callers have to test the
    // result before they insert it.
    if (modelStringLength_ == 0)
        return nullptr;
    // With no attributes given the run starts from an empty dictionary; otherwise from a mutable
    // copy, because keys are set on it below.
    auto runAttributes = attributes ? dictionaryByRemovingInlineAttributes(attributes, false)->mutableCopy()
                                    : pf::MutableDictionary::create();
    for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey, kAnnotationsKey})
        if (pf::Object* value = attributes ? attributes->objectForKey(key) : nullptr)
            runAttributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    // Set after the other attributes, so that the run ends up with this object under the key
    // whatever the dictionary held before.
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXReference*>(this)), kInlineReferenceKey);
    return pf::AttributedString::create(stringWithUnicodeLength(VXReferenceCharacter, modelStringLength_), runAttributes);
}

bool VXReference::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // The cast gives null for a null `other` and for an object of another class, and both compare
    // as different.
    auto* o = dynamic_cast<const VXReference*>(other);
    return o && o->targetID_ == targetID_ && o->uniqueID_ == uniqueID_
           && VXObjectsOrNilsDeeplyEqual(format_.get(), o->format_.get(), ignoreStyleIDs);
}

void VXReference::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A missing format leaves the attribute out, which the decoder reads back as no format.
    if (format_)
        encoder->addAttributeStringValue(kReferenceFormatAttribute,
                                         encoder->getPooledObjectReferenceForType(format_.get(), VXReferenceFormat::pooledObjectTag()));
    encoder->addAttributeStringValue(kReferenceUniqueIDAttribute, uniqueID_);
    encoder->addAttributeIntValue(kReferenceLengthAttribute, int64_t(modelStringLength_));
    encoder->encodeStringWithTag(targetID_, kReferenceTargetTag);
}

pf::Ref<pf::Object> VXReference::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    auto attribute = [attributes](const QString& name) -> pf::Object* {
        return attributes ? attributes->objectForKey(name) : nullptr;
    };
    const QString formatReference = pf::stringValue(attribute(kReferenceFormatAttribute));
    // A missing or empty attribute skips the lookup in the pool and gives a reference without a
    // format.
    auto* format = formatReference.isEmpty() ? nullptr
                                             : pf::as<VXReferenceFormat>(decoder->decodePooledObjectForReference(formatReference));
    pf::Object* length = attribute(kReferenceLengthAttribute);
    // The length is stored as a 32-bit integer; what no run can be long
    // enough for reads as no text.
    const int64_t stored = length ? int64_t(int32_t(VXLeadingIntegerValue(pf::stringValue(length)))) : int64_t(kReferenceLengthOfOlderFiles);
    // The clamp to 0 comes before the conversion to unsigned: a stored -3 becomes 0, where
    // converting it directly would give 18446744073709551613. A file without the attribute gives
    // 50.
    return initWithTargetIDFormatUniqueIDModelStringLength(pf::stringValue(decoder->decodeObjectForKey(kReferenceTargetTag)),
                                                          pf::Ref<VXReferenceFormat>(format),
                                                          pf::stringValue(attribute(kReferenceUniqueIDAttribute)),
                                                          uint64_t(std::max<int64_t>(stored, 0)));
}

const VXXMLClass* VXReference::xmlClass()
{
    static const VXXMLClass c{"VXReference", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXReference::xmlBuilder()
{
    // Only the target has a builder here, since it is the one child element; the other three
    // values are attributes.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(),
                                                                     {{kReferenceTargetTag, VXXMLNSStringBuilder::builder()}});
}
