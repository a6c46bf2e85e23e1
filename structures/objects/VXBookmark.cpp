/*
 * Makes bookmarks, turns them into a one-character text that carries the bookmark as an attribute,
 * tests them against the outline's filters, and writes and reads them. The methods here leave a
 * bookmark's fields as the constructor set them, so renaming makes another object with the same
 * runtime number. That number comes from a counter in memory and is not written. The document gets
 * the target identifier and, as pool references, the comment and the tags.
 */
#include "structures/objects/VXBookmark.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <limits>

namespace {
const QString kBookmarkTargetIDAttribute = QStringLiteral("target-id");
const QString kBookmarkCommentAttribute = QStringLiteral("comment");
const QString kBookmarkTagsAttribute = QStringLiteral("tags");

// The next number to give out. It starts at 1 because 0 asks the constructor for a new number.
uint64_t bookmarkRuntimeCounter = 1;
}

VXBookmark::VXBookmark(const QString& targetID, const pf::Ref<VXMetadataComment>& comment, const pf::Ref<VXTagSet>& tags,
                       uint64_t runtimeIdentification)
    : targetID_(targetID), comment_(comment ? comment : VXMetadataComment::comment()),
      tags_(tags ? tags : VXTagSet::tagSet()), runtimeIdentification_(runtimeIdentification)
{
    if (runtimeIdentification_ == 0) {
        runtimeIdentification_ = bookmarkRuntimeCounter;
        // After the largest value the counter goes back to 1, not 0, so that 0 keeps its meaning.
        bookmarkRuntimeCounter = bookmarkRuntimeCounter == std::numeric_limits<uint64_t>::max() ? 1 : bookmarkRuntimeCounter + 1;
    }
}

pf::Ref<VXBookmark> VXBookmark::bookmarkWithNewXrefTargetID(const QString& targetID) const
{
    // The runtime number passed on is not 0, so the constructor keeps it and the renamed bookmark
    // can still be recognised as the same one.
    return initWithTargetIDCommentTagsRuntimeIdentification(targetID, comment_, tags_, runtimeIdentification_);
}

pf::Ref<pf::AttributedString> VXBookmark::modelString(const pf::Dictionary* attributes) const
{
    return modelStringMarker(attributes, attributes ? pf::as<VXMarkerType>(attributes->objectForKey(kMarkerKey)) : nullptr);
}

pf::Ref<pf::AttributedString> VXBookmark::modelStringMarker(const pf::Dictionary* attributes, VXMarkerType* marker) const
{
    // Works on a mutable copy, so the caller's dictionary stays as it is. Other inline objects are
    // taken out first, because this character must stand for the bookmark alone.
    auto runAttributes = attributes ? dictionaryByRemovingInlineAttributesStrict(attributes)->mutableCopy()
                                    : pf::MutableDictionary::create();
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXBookmark*>(this)), kInlineBookmarkKey);
    // The marker argument wins over a marker already in the attributes. Null or value 0 removes
    // the key, so a run without a marker carries no marker attribute.
    if (marker && marker->value() != 0)
        runAttributes->setObjectForKey(pf::Ref<pf::Object>(marker), kMarkerKey);
    else
        runAttributes->removeObjectForKey(kMarkerKey);
    return pf::AttributedString::create(QString(QChar(VXBookmarkCharacter)), runAttributes);
}

pf::Ref<VXBookmarkAndMarkerPair> VXBookmark::wrapWithMarker(VXMarkerType* marker) const
{
    return VXBookmarkAndMarkerPair::initWithBookmarkMarker(pf::Ref<VXBookmark>(const_cast<VXBookmark*>(this)), marker);
}

bool VXBookmark::evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                               const pf::Set* markerFilter, const pf::Object* marker) const
{
    // The marker comes from the caller because the bookmark holds none; it lives in the attributes
    // of the text.
    return VXEvaluateFilter(filter, tagFilter, markerFilter, targetID_, comment_ ? comment_->content() : QString(),
                            QString(), tags_.get(), marker);
}

// The runtime number is left out, so a bookmark can equal its copy read back from a document. The
// style flag changes nothing, as no style is compared.
bool VXBookmark::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXBookmark*>(other);
    return o && o->targetID_ == targetID_ && pf::isEqual(o->tags_.get(), tags_.get())
           && pf::isEqual(o->comment_.get(), comment_.get());
}

void VXBookmark::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(kBookmarkTargetIDAttribute, targetID_);
    // Empty comments and tag sets are not written. On reading, the missing attribute gives null
    // and the constructor puts an empty object in its place.
    if (comment_ && !comment_->content().isEmpty())
        encoder->addAttributeStringValue(kBookmarkCommentAttribute,
                                         encoder->getPooledObjectReferenceForType(comment_.get(),
                                                                                  VXMetadataComment::pooledObjectTag()));
    if (tags_ && tags_->tags()->count() > 0)
        encoder->addAttributeStringValue(kBookmarkTagsAttribute,
                                         encoder->getPooledObjectReferenceForType(tags_.get(), VXTagSet::pooledObjectTag()));
}

pf::Ref<pf::Object> VXBookmark::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    auto attribute = [attributes](const QString& name) {
        return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
    };
    // Turns a reference attribute into its pooled object. An absent or empty reference gives null
    // without asking the decoder, which must exist in the other case.
    auto pooled = [&](const QString& name) -> pf::Object* {
        const QString reference = attribute(name);
        return reference.isEmpty() ? nullptr : decoder->decodePooledObjectForReference(reference);
    };
    // The final 0 gives the bookmark a new runtime number, so reading the same element twice makes
    // two bookmarks with different numbers that are still deeply equal.
    return initWithTargetIDCommentTagsRuntimeIdentification(
        attribute(kBookmarkTargetIDAttribute), pf::Ref<VXMetadataComment>(pf::as<VXMetadataComment>(pooled(kBookmarkCommentAttribute))),
        pf::Ref<VXTagSet>(pf::as<VXTagSet>(pooled(kBookmarkTagsAttribute))), 0);
}

const VXXMLClass* VXBookmark::xmlClass()
{
    // The pool entries are null because a bookmark is written in place, unlike its comment and
    // tags.
    static const VXXMLClass c{"VXBookmark", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXBookmark::xmlBuilder()
{
    // No builders for child elements are needed, since encoding writes attributes only.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}
