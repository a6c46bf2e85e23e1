/*
 * Implements the immutable record of one tracked insertion or deletion, from creation through
 * comparison to archiving. The factories and both copy methods end in the same full constructor,
 * which copies the text and attributes it is given. There are two notions of equality: the strict
 * one, which the hash follows, wants the identical author object, while the deep one compares
 * authors by value. In the archive a record is a pooled element made of attributes alone, and its
 * author is a reference to another pooled element, resolved while the record is decoded.
 */
#include "structures/changes/VXCharacterInsertionDeletion.h"

#include "structures/changes/VXChangeRecordXML.h"
#include "attributes/xml/VXXMLStringValues.h"
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

#include <typeinfo>

namespace {

const QString kInsertionDeletionType = QStringLiteral("type");
const QString kInsertionDeletionIsReplace = QStringLiteral("is-replace");
const QString kInsertionDeletionHidden = QStringLiteral("hidden");

// The names of the types, by value.
const QString kInsertionDeletionTypeNames[] = {QStringLiteral("none"), QStringLiteral("insertion"),
                                               QStringLiteral("deletion")};

// The record keeps its own copy, so later edits to a mutable string or dictionary held by the
// caller do not change a record that is already in use. Null stays null.
template <class T> pf::Ref<T> immutableCopyOf(const T* value)
{
    return value ? pf::dynamicCast<T>(value->copy()) : nullptr;
}

} // namespace

VXCharacterInsertionDeletion::VXCharacterInsertionDeletion(VXCharacterInsertionDeletionType type, bool isReplace,
                                                           pf::Ref<VXChangeAuthor> author, double timeStamp, bool hidden,
                                                           const pf::AttributedString* contents,
                                                           const pf::Dictionary* nextRangingAttributes)
    : type_(type), isReplace_(isReplace), author_(std::move(author)), timeStamp_(timeStamp), hidden_(hidden),
      contents_(immutableCopyOf(contents)), nextRangingAttributes_(immutableCopyOf(nextRangingAttributes))
{
}

pf::Ref<VXCharacterInsertionDeletion> VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
    VXCharacterInsertionDeletionType type, bool isReplace, VXChangeAuthor* author, double timeStamp, bool hidden,
    const pf::AttributedString* contents, const pf::Dictionary* nextRangingAttributes)
{
    return pf::make<VXCharacterInsertionDeletion>(type, isReplace, pf::Ref<VXChangeAuthor>(author), timeStamp, hidden,
                                                  contents, nextRangingAttributes);
}

pf::Ref<VXCharacterInsertionDeletion> VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
    VXCharacterInsertionDeletionType type, bool isReplace, VXChangeAuthor* author, double timeStamp)
{
    return initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(type, isReplace, author, timeStamp,
                                                                                   false, nullptr, nullptr);
}

pf::Ref<VXCharacterInsertionDeletion> VXCharacterInsertionDeletion::copyByRemovingContents() const
{
    // The author object itself is shared with the copy, not duplicated. Strict equality depends on
    // that, since it compares authors by address.
    return initWithTypeIsReplaceAuthorTimeStamp(type_, isReplace_, author_.get(), timeStamp_);
}

pf::Ref<VXCharacterInsertionDeletion> VXCharacterInsertionDeletion::copyBySettingContentsNextRangingAttributes(
    const pf::AttributedString* contents, const pf::Dictionary* nextRangingAttributes) const
{
    // The copy is marked hidden whatever the arguments are, even when the contents are null.
    return initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(type_, isReplace_, author_.get(),
                                                                                   timeStamp_, true, contents,
                                                                                   nextRangingAttributes);
}

bool VXCharacterInsertionDeletion::sameChangeAs(const VXCharacterInsertionDeletion* other) const
{
    // The part shared by both equality tests. It does not check for null, so callers test the
    // pointer first. Time stamps must match exactly, with no tolerance.
    return type_ == other->type_ && isReplace_ == other->isReplace_ && timeStamp_ == other->timeStamp_
           && hidden_ == other->hidden_;
}

bool VXCharacterInsertionDeletion::isEqualToCharacterInsertionDeletion(const VXCharacterInsertionDeletion* other) const
{
    // The final false makes style IDs count when the contents are compared.
    return other && sameChangeAs(other) && author_ == other->author_
           && VXObjectsOrNilsDeeplyEqual(contents_.get(), other->contents_.get(), false);
}

bool VXCharacterInsertionDeletion::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    return other && typeid(*other) == typeid(*this)
           && isEqualToCharacterInsertionDeletion(static_cast<const VXCharacterInsertionDeletion*>(other));
}

size_t VXCharacterInsertionDeletion::hash() const
{
    // Hashing the author's address agrees with strict equality, but deeply equal records with
    // separate author objects will usually hash differently. Do not use this hash to look up
    // records across two archives.
    size_t h = std::hash<const void*>()(author_.get());
    // Type and flags pack into one number without overlap: a hidden deletion that is a replacement
    // gives 2 * 4 + 2 + 1 = 11. Contents are left out, so records that differ only there share a
    // hash and isEqual tells them apart.
    h = pf::hashCombine(h, size_t(type_) * 4 + (isReplace_ ? 2 : 0) + (hidden_ ? 1 : 0));
    return pf::hashCombine(h, VXHashOfDouble(timeStamp_));
}

bool VXCharacterInsertionDeletion::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // The cast gives null for a null or foreign object, so testing the result first is what allows
    // typeid to dereference other afterwards.
    auto* record = dynamic_cast<const VXCharacterInsertionDeletion*>(other);
    return record && typeid(*other) == typeid(*this) && sameChangeAs(record)
           && pf::isEqual(author_.get(), record->author_.get())
           && VXObjectsOrNilsDeeplyEqual(contents_.get(), record->contents_.get(), ignoreStyleIDs);
}

QString VXCharacterInsertionDeletion::description() const
{
    // An unknown type is printed as its number instead of raising an exception as
    // characterInsertionDeletionTypeToString does, so a record can be described whatever its type.
    // The time stamp is shown with three decimals, 12.5 as 12.500.
    const QString typeName = type_ >= 0 && type_ <= 2 ? kInsertionDeletionTypeNames[type_] : QString::number(type_);
    return QStringLiteral("<VXCharacterInsertionDeletion %1%2 by %3 at %4%5>")
        .arg(typeName, isReplace_ ? QStringLiteral(" (replace)") : QString(), pf::describe(author_.get()))
        .arg(timeStamp_, 0, 'f', 3)
        .arg(hidden_ ? QStringLiteral(" hidden, %1 characters").arg(contents_ ? contents_->length() : 0) : QString());
}

QString VXCharacterInsertionDeletion::characterInsertionDeletionTypeToString(VXCharacterInsertionDeletionType type)
{
    // This check also guards the array access below. The name table is indexed by type, so a new
    // type needs its name at the matching position and a higher limit here, in the loop of
    // characterInsertionDeletionTypeFromString and in description().
    if (type < 0 || type > 2)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("unknown value for VXCharacterInsertionDeletionType"));
    return kInsertionDeletionTypeNames[type];
}

VXCharacterInsertionDeletionType VXCharacterInsertionDeletion::characterInsertionDeletionTypeFromString(const QString& name)
{
    // The comparison is case-sensitive, so "Insertion" yields none. Reading is lenient where
    // writing is strict: an unknown name does not stop the document from loading.
    for (VXCharacterInsertionDeletionType type = 0; type <= 2; ++type)
        if (kInsertionDeletionTypeNames[type] == name)
            return type;
    return VXCharacterInsertionDeletionTypeNone;
}

const QString& VXCharacterInsertionDeletion::pooledObjectTag()
{
    static const QString tag = QStringLiteral("insertion-deletion");
    return tag;
}

const QString& VXCharacterInsertionDeletion::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("cid");
    return prefix;
}

pf::Ref<VXXMLObjectBuilding> VXCharacterInsertionDeletion::xmlBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}

pf::Ref<VXXMLObjectBuilding> VXCharacterInsertionDeletion::pooledObjectXMLBuilder()
{
    // No child builders are given, because the element consists of attributes only.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

pf::Ref<pf::Object> VXCharacterInsertionDeletion::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder,
                                                                              pf::Dictionary* attributes)
{
    const VXCharacterInsertionDeletionType type =
        characterInsertionDeletionTypeFromString(VXXMLAttributeText(attributes, kInsertionDeletionType));
    const bool isReplace = vxxml_boolValue(VXXMLAttributeText(attributes, kInsertionDeletionIsReplace));
    const QString authorReference = VXXMLAttributeText(attributes, kChangeRecordAuthorAttribute);
    // A pooled object that is not an author leaves the record without one. While an author list is
    // the decoding context, authors of the same name resolve to the list's object, which lets
    // records of one document compare by author address.
    auto* author = pf::as<VXChangeAuthor>(decoder->decodePooledObjectForReference(authorReference));
    const double timeStamp = vxfloatValue(VXXMLAttributeText(attributes, kChangeRecordTimeStampAttribute));
    const bool hidden = vxxml_boolValue(VXXMLAttributeText(attributes, kInsertionDeletionHidden));
    // The hidden flag is taken from the file, but the packed text is not stored there. A record
    // can therefore be hidden with null contents, so test contents() before using it, as
    // description() does.
    return initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(type, isReplace, author, timeStamp,
                                                                                   hidden, nullptr, nullptr);
}

const VXXMLClass* VXCharacterInsertionDeletion::xmlClass()
{
    // The tag and prefix are repeated here as literals and must stay equal to pooledObjectTag()
    // and pooledObjectPrefix(), since the encoder is given the tag from the former.
    static const VXXMLClass xmlClass{"VXCharacterInsertionDeletion",
                                     &VXCharacterInsertionDeletion::initWithVXXMLCoderAttributes,
                                     &VXCharacterInsertionDeletion::xmlBuilder,
                                     &VXCharacterInsertionDeletion::pooledObjectXMLBuilder, "insertion-deletion", "cid"};
    return &xmlClass;
}

void VXCharacterInsertionDeletion::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXCharacterInsertionDeletion::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // For an unknown type this throws before any attribute of the record has been added.
    encoder->addAttributeStringValue(kInsertionDeletionType, characterInsertionDeletionTypeToString(type_));
    encoder->addAttributeBoolValue(kInsertionDeletionIsReplace, isReplace_);
    // Without an author the attribute is omitted altogether. The reference is requested under the
    // author's tag, not the record's, because that is the tag authors use when they encode their
    // own references.
    if (author_)
        encoder->addAttributeStringValue(kChangeRecordAuthorAttribute,
                                         encoder->getPooledObjectReferenceForType(author_.get(),
                                                                                  VXChangeAuthor::pooledObjectTag()));
    encoder->addAttributeDoubleValue(kChangeRecordTimeStampAttribute, timeStamp_);
    encoder->addAttributeBoolValue(kInsertionDeletionHidden, hidden_);
}
