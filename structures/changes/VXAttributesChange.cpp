/*
 * Makes, compares and archives tracked attribute changes, looking up whatever differs between
 * kinds in a Kind record of function pointers. A record made from full attributes passes them
 * through the kind's extractor to its make function, and the constructor keeps a copy. Writing
 * happens in two parts: the text gets a reference, and the pooled element gets the author, time
 * stamp and originals. Reading the pooled element ends in the same make function, after the
 * archived originals have been converted for their format version.
 */
#include "structures/changes/VXAttributesChange.h"

#include "structures/changes/VXChangeRecordXML.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "attributes/values/VXXMLReading.h"

#include "pf/AttributedString.h"
#include "pf/Error.h"
#include "pf/String.h"

#include <typeinfo>

namespace {

// Serves as the child tag on writing, and on reading as both the sub-builder's name and the key to
// decode; these uses must agree or the originals aren't found again.
const QString kAttributesChangeOriginals = QStringLiteral("original-attributes");

// Raised when a kind lacks an answer: a programming error, not bad input.
[[noreturn]] void raiseAttributesChangeNotImplemented(const VXAttributesChange::Kind& kind, const char* operation)
{
    throw pf::Exception(VXInternalInconsistencyExceptionName,
                        QStringLiteral("%1 %2 not implemented by subclass")
                            .arg(QString::fromLatin1(kind.className), QString::fromLatin1(operation)));
}

// Decoding through the abstract kind reads the author, time stamp and originals, then raises for
// "init", because that kind has no make function.
pf::Ref<pf::Object> decodeThroughAbstractKind(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    return VXAttributesChange::initWithKindVXXMLCoderAttributes(VXAttributesChange::abstractKind(), decoder, attributes);
}

const VXXMLClass* abstractAttributesChangeClass()
{
    static const VXXMLClass xmlClass{"VXAttributesChange", &decodeThroughAbstractKind, &VXAttributesChange::xmlBuilder,
                                     nullptr, nullptr, nullptr};
    return &xmlClass;
}

// Original texts (header and footer overrides of a page range) are written
// as text elements, like every attributed text held as a value.
class AttributesChangeTextHelper : public pf::Object, public VXXMLEncoderHelper {
public:
    void encodeObjectWithTagToEncoder(const pf::Object* object, const QString& tag, VXXMLEncoder* encoder) override
    {
        encoder->startChildWithTag(tag);
        // The cast is unchecked, so this helper may be registered only for keys whose value is an
        // attributed text, as textHelpersForAttributes does.
        VXEncodeAttributedStringValue(static_cast<const pf::AttributedString*>(object), encoder);
        encoder->endChild();
    }
};

// The helpers for the entries whose values are texts, or none.
pf::Ref<pf::Dictionary> textHelpersForAttributes(const pf::Dictionary* attributes)
{
    pf::Ref<pf::MutableDictionary> helpers;
    for (const auto& entry : *attributes) {
        if (!pf::as<pf::AttributedString>(entry.value))
            continue;
        // Made on the first text found, so a dictionary without texts gives a null result, not an
        // empty one.
        if (!helpers)
            helpers = pf::MutableDictionary::create();
        helpers->setObjectForKey(pf::make<AttributesChangeTextHelper>(), entry.key);
    }
    return helpers;
}

} // namespace

const VXAttributesChange::Kind& VXAttributesChange::abstractKind()
{
    // The entries are positional: only the class name and the XML class are set, and the functions
    // below test for the eight nulls between them.
    static const Kind kind{"VXAttributesChange", nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr,              nullptr, nullptr, &abstractAttributesChangeClass};
    return kind;
}

// Copying keeps the record unchanged when the caller later edits a mutable dictionary. Null
// originals become an empty dictionary, which encoding relies on when it walks the entries. Only
// the kind's address is stored, so the kind must outlive the record, as the static ones do.
VXAttributesChange::VXAttributesChange(const Kind& kind, pf::Ref<VXChangeAuthor> author, double timeStamp,
                                       const pf::Dictionary* originalAttributes)
    : kind_(&kind), author_(std::move(author)), timeStamp_(timeStamp),
      originalAttributes_(originalAttributes ? pf::dynamicCast<pf::Dictionary>(originalAttributes->copy())
                                             : pf::Dictionary::create())
{
}

pf::Ref<VXAttributesChange> VXAttributesChange::initWithKindAuthorTimeStampOriginalAttributes(
    const Kind& kind, VXChangeAuthor* author, double timeStamp, const pf::Dictionary* originals)
{
    // Creation from full attributes, copying and decoding all end here, so this one check covers
    // them.
    if (!kind.make)
        raiseAttributesChangeNotImplemented(kind, "init");
    return kind.make(author, timeStamp, originals);
}

pf::Ref<VXAttributesChange> VXAttributesChange::initWithKindAuthorTimeStampOriginalFullAttributes(
    const Kind& kind, VXChangeAuthor* author, double timeStamp, const pf::Dictionary* fullAttributes)
{
    return initWithKindAuthorTimeStampOriginalAttributes(kind, author, timeStamp,
                                                         extractOriginalAttributesForKind(kind, fullAttributes).get());
}

pf::Ref<VXAttributesChange> VXAttributesChange::copyBySettingAuthorTimeStamp(VXChangeAuthor* author,
                                                                             double timeStamp) const
{
    return initWithKindAuthorTimeStampOriginalAttributes(*kind_, author, timeStamp, originalAttributes_.get());
}

pf::Ref<pf::Dictionary> VXAttributesChange::extractOriginalAttributesForKind(const Kind& kind,
                                                                             const pf::Dictionary* full)
{
    if (!kind.extractOriginalAttributes)
        raiseAttributesChangeNotImplemented(kind, "extractOriginalAttributes");
    // Null full attributes give empty originals without calling the extractor, but the check above
    // comes first, so a kind without an extractor raises even for null.
    return full ? kind.extractOriginalAttributes(full) : pf::Dictionary::create();
}

QString VXAttributesChange::pooledObjectTagForKind(const Kind& kind)
{
    if (!kind.pooledObjectTag)
        raiseAttributesChangeNotImplemented(kind, "pooledObjectTag");
    return QString::fromLatin1(kind.pooledObjectTag);
}

QString VXAttributesChange::pooledObjectPrefixForKind(const Kind& kind)
{
    if (!kind.pooledObjectPrefix)
        raiseAttributesChangeNotImplemented(kind, "pooledObjectPrefix");
    return QString::fromLatin1(kind.pooledObjectPrefix);
}

const pf::Dictionary* VXAttributesChange::internalToXMLMappingForKind(const Kind& kind)
{
    // A missing function and a function that returns null both raise, so callers can use the
    // result without a test.
    const pf::Dictionary* mapping = kind.internalToXMLMapping ? kind.internalToXMLMapping() : nullptr;
    if (!mapping)
        raiseAttributesChangeNotImplemented(kind, "internalToXMLMapping");
    return mapping;
}

const pf::Dictionary* VXAttributesChange::xmlToInternalMappingForKind(const Kind& kind)
{
    const pf::Dictionary* mapping = kind.xmlToInternalMapping ? kind.xmlToInternalMapping() : nullptr;
    if (!mapping)
        raiseAttributesChangeNotImplemented(kind, "xmlToInternalMapping");
    return mapping;
}

VXXMLBuilderMap VXAttributesChange::attributeXMLBuildersForKind(const Kind& kind)
{
    if (!kind.attributeXMLBuilders)
        raiseAttributesChangeNotImplemented(kind, "attributeXMLBuilders");
    return kind.attributeXMLBuilders();
}

pf::Ref<pf::Dictionary> VXAttributesChange::convertArchivedAttributesForKind(const Kind& kind,
                                                                             const pf::Dictionary* attributes,
                                                                             uint64_t formatVersion)
{
    // Returns the same dictionary, not a copy, and null stays null; the const_cast only serves to
    // hold it in a Ref.
    if (!kind.convertArchivedAttributes)
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    return kind.convertArchivedAttributes(attributes, formatVersion);
}

bool VXAttributesChange::isEqualToAttributesChange(const VXAttributesChange* other) const
{
    // Time stamps are compared exactly, with no tolerance. The kind isn't looked at here; isEqual
    // adds that.
    return other && timeStamp_ == other->timeStamp_ && pf::isEqual(author_.get(), other->author_.get())
           && pf::isEqual(originalAttributes_.get(), other->originalAttributes_.get());
}

bool VXAttributesChange::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    auto* change = dynamic_cast<const VXAttributesChange*>(other);
    // Comparing the dynamic types keeps equality symmetric between a class and a subclass of it.
    // Kinds are compared by address, which works because each is one static record.
    return change && typeid(*other) == typeid(*this) && change->kind_ == kind_ && isEqualToAttributesChange(change);
}

size_t VXAttributesChange::hash() const
{
    // The originals are left out: records that differ only in them share a hash and are told apart
    // by isEqual, while equal records still hash alike.
    return pf::hashCombine(pf::hashOf(author_.get()), VXHashOfDouble(timeStamp_));
}

bool VXAttributesChange::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* change = dynamic_cast<const VXAttributesChange*>(other);
    // Only the originals are compared deeply, and only they are affected by ignoreStyleIDs; the
    // author is compared with plain equality.
    return change && typeid(*other) == typeid(*this) && change->kind_ == kind_ && timeStamp_ == change->timeStamp_
           && pf::isEqual(author_.get(), change->author_.get())
           && VXObjectsOrNilsDeeplyEqual(originalAttributes_.get(), change->originalAttributes_.get(), ignoreStyleIDs);
}

QString VXAttributesChange::description() const
{
    return QStringLiteral("<%1 by %2 at %3, originals %4>")
        .arg(QString::fromLatin1(kind_->className), pf::describe(author_.get()))
        .arg(timeStamp_, 0, 'f', 3)
        .arg(pf::describe(originalAttributes_.get()));
}

pf::Ref<VXXMLObjectBuilding> VXAttributesChange::xmlBuilder()
{
    // A record met in the text is just a reference, whatever its kind;
    // pooledObjectXMLBuilderForKind reads the contents.
    return VXXMLPooledObjectReferenceBuilder::builder();
}

pf::Ref<VXXMLObjectBuilding> VXAttributesChange::pooledObjectXMLBuilderForKind(const Kind& kind)
{
    // Builders are registered by XML name, and the mapping passed below leads from those names to
    // the internal keys. The abstract kind raises at this line.
    const VXXMLBuilderMap builders = attributeXMLBuildersForKind(kind);
    auto originals = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(builders,
                                                                                  xmlToInternalMappingForKind(kind));
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(kind.xmlClass(),
                                                                     {{kAttributesChangeOriginals, originals}});
}

pf::Ref<pf::Object> VXAttributesChange::initWithKindVXXMLCoderAttributes(const Kind& kind, VXXMLDecoder* decoder,
                                                                        pf::Dictionary* attributes)
{
    const QString authorReference = VXXMLAttributeText(attributes, kChangeRecordAuthorAttribute);
    // A reference that resolves to something other than an author leaves the author null, which
    // encoding allows for.
    auto* author = pf::as<VXChangeAuthor>(decoder->decodePooledObjectForReference(authorReference));
    const double timeStamp = vxfloatValue(VXXMLAttributeText(attributes, kChangeRecordTimeStampAttribute));
    pf::Ref<pf::Dictionary> originals(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kAttributesChangeOriginals)));
    // Conversion has to come before the record is made, since the record can't be changed
    // afterwards.
    originals = convertArchivedAttributesForKind(kind, originals.get(), decoder->archiveFormatVersion());
    return initWithKindAuthorTimeStampOriginalAttributes(kind, author, timeStamp, originals.get());
}

void VXAttributesChange::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTagForKind(*kind_));
}

void VXAttributesChange::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A record without an author gets no author attribute at all, rather than an empty reference.
    if (author_)
        encoder->addAttributeStringValue(kChangeRecordAuthorAttribute,
                                         encoder->getPooledObjectReferenceForType(author_.get(),
                                                                                  VXChangeAuthor::pooledObjectTag()));
    encoder->addAttributeDoubleValue(kChangeRecordTimeStampAttribute, timeStamp_);
    // Keys go out under the kind's XML names, and attributed texts through their helpers; the
    // helper dictionary is null when no value is a text.
    encoder->encodeDictionaryWithTagKeyMappingsEncoderHelpers(originalAttributes_.get(), kAttributesChangeOriginals,
                                                              internalToXMLMappingForKind(*kind_),
                                                              textHelpersForAttributes(originalAttributes_.get()).get());
}
