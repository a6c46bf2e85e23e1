/*
 * Builds story points, turns them into placeholder text, compares and filters them, and writes
 * them to and reads them from XML. The constructor replaces absent arrays, comments and tags by
 * empty ones, and the other methods rely on that and use them without a null check. On saving,
 * plain values become attributes, comment and tags become references into a pool, and the
 * character and location keys become child elements written through short-lived identification
 * helpers. On loading, those children arrive as arrays of helpers and are turned back into plain
 * keys before the point is made. The runtime identification is not saved, so a loaded point takes
 * a fresh one.
 */
#include "structures/story/VXStoryPoint.h"

#include "structures/shared/VXRuntimeIdentifierCounter.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These names are the file format: encoding, decoding and the builder's child tags all use the
// same constants, so changing one makes values saved under the old name unreadable.
const QString kStoryPointName = QStringLiteral("name");
const QString kStoryPointTime = QStringLiteral("time");
const QString kStoryPointImportance = QStringLiteral("importance");
const QString kStoryPointComment = QStringLiteral("comment");
const QString kStoryPointTags = QStringLiteral("tags");
const QString kStoryPointCharacters = QStringLiteral("story-characters");
const QString kStoryPointLocations = QStringLiteral("story-locations");
const QString kStoryPointCharacter = QStringLiteral("character");
const QString kStoryPointLocation = QStringLiteral("location");
const QString kIdentificationAttribute = QStringLiteral("identification");

// The counter is created on first use, so a point can be made during static initialisation without
// depending on the order in which globals are set up.
VXRuntimeIdentifierCounter& storyPointIdentifiers()
{
    static VXRuntimeIdentifierCounter counter;
    return counter;
}

// The point takes a copy because the caller's array may be a mutable one, as the array made while
// decoding is. No array gives an empty one, which lets encodeKeys iterate without a check.
pf::Ref<pf::Array> copiedKeys(const pf::Array* keys)
{
    return keys ? pf::dynamicCast<pf::Array>(keys->copy()) : pf::Array::create();
}

// The soup keys carried by the helpers of a decoded array.
pf::Ref<pf::Array> identificationsOfHelpers(const pf::Object* helpers)
{
    // Anything but an array yields no keys, and members that are not helpers are skipped. The
    // order of the rest is kept, which matters because the arrays take part in equality.
    auto keys = pf::MutableArray::create();
    if (auto* array = pf::as<pf::Array>(helpers))
        for (const auto& member : *array)
            if (auto* helper = pf::as<VXIdentificationEncodingHelper>(member))
                keys->addObject(pf::str(helper->identification()));
    return keys;
}

// Writes one wrapper element with a child for each key, in array order: keys "a" and "b" under
// story-characters give two character children. An empty array still writes its wrapper. Each
// start needs its matching end, or whatever is encoded next lands inside the wrong element.
void encodeKeys(const pf::Array* keys, const QString& tag, const QString& elementTag, VXXMLEncoder* encoder)
{
    encoder->startChildWithTag(tag);
    for (const auto& key : *keys) {
        encoder->startChildWithTag(elementTag);
        // The helper adds its attribute to the child element just opened, so it has to run between
        // the start and the end of that child.
        VXIdentificationEncodingHelper(pf::stringValue(key)).encodeWithVXXMLCoder(encoder);
        encoder->endChild();
    }
    encoder->endChild();
}

} // namespace

// The counter is asked for a number only when the caller passes 0; a point made to replace another
// passes the old number and so keeps its identity. Comment and tags must not stay null here, since
// encoding and filtering dereference them directly.
VXStoryPoint::VXStoryPoint(Values values, uint64_t runtimeIdentification)
    : name_(std::move(values.name)),
      storyCharacters_(copiedKeys(values.storyCharacters.get())),
      storyLocations_(copiedKeys(values.storyLocations.get())),
      time_(values.time),
      importance_(values.importance),
      comment_(values.comment ? values.comment : VXMetadataComment::comment()),
      tags_(values.tags ? values.tags : VXTagSet::tagSet()),
      runtimeIdentification_(runtimeIdentification ? runtimeIdentification : storyPointIdentifiers().take())
{
}

pf::Ref<pf::AttributedString> VXStoryPoint::modelStringMarker(const pf::Dictionary* attributes, VXMarkerType* marker) const
{
    // Works on a mutable copy so that the caller's dictionary stays as it was.
    auto runAttributes = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXStoryPoint*>(this)), kInlineStoryPointKey);
    // Without a marker, or with value 0, the key is removed rather than left alone; otherwise a
    // marker already in the attributes would survive on a run that should have none.
    if (marker && marker->value() != 0)
        runAttributes->setObjectForKey(pf::Ref<pf::Object>(marker), kMarkerKey);
    else
        runAttributes->removeObjectForKey(kMarkerKey);
    // The extra placeholder keeps the run from being empty when the name is: "Duel" gives 5
    // placeholders, an empty name 1. The size counts UTF-16 units, so a character outside the
    // basic plane adds 2.
    return pf::AttributedString::create(stringWithUnicodeLength(VXStoryPointCharacter, size_t(name_.size()) + 1),
                                        pf::dynamicCast<pf::Dictionary>(runAttributes->copy()));
}

pf::Ref<pf::AttributedString> VXStoryPoint::modelString(const pf::Dictionary* attributes) const
{
    // The marker is read out and handed back in because modelStringMarker would otherwise remove
    // it from the attributes.
    return modelStringMarker(attributes, attributes ? pf::as<VXMarkerType>(attributes->objectForKey(kMarkerKey)) : nullptr);
}

pf::Ref<VXStoryPointAndMarkerPair> VXStoryPoint::wrapWithMarker(VXMarkerType* marker) const
{
    return pf::make<VXStoryPointAndMarkerPair>(pf::Ref<VXStoryPoint>(const_cast<VXStoryPoint*>(this)),
                                               pf::Ref<VXMarkerType>(marker));
}

bool VXStoryPoint::evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                                 const pf::Set* markerFilter, VXMarkerType* marker) const
{
    // Name, comment text and tags are what the filters get to see; the keys, time and importance
    // are not passed on.
    return VXEvaluateFilter(filter, tagFilter, markerFilter, name_, QString(), comment_->content(), tags_.get(), marker);
}

// The flag has no effect here. A null or foreign object fails the cast and compares unequal. Times
// are compared exactly, without tolerance.
bool VXStoryPoint::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXStoryPoint*>(other);
    return o && o->name_ == name_ && pf::isEqual(o->storyCharacters_.get(), storyCharacters_.get())
           && pf::isEqual(o->storyLocations_.get(), storyLocations_.get()) && pf::isEqual(o->comment_.get(), comment_.get())
           && pf::isEqual(o->tags_.get(), tags_.get()) && o->time_ == time_ && o->importance_ == importance_;
}

// Stricter than the deep comparison, which also accepts a subclass: here both objects must have
// the same dynamic type. Equal points have equal names, so the hash over the name agrees with
// this.
bool VXStoryPoint::isEqual(const pf::Object* other) const
{
    return other && typeid(*other) == typeid(*this) && isDeeplyEqualIgnoreStyleIDs(other, false);
}

void VXStoryPoint::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The attributes belong to the point's own element, so they are added before encodeKeys opens
    // the first child.
    encoder->addAttributeStringValue(kStoryPointName, name_);
    encoder->addAttributeDoubleValue(kStoryPointTime, time_);
    encoder->addAttributeIntValue(kStoryPointImportance, int64_t(importance_));
    // An empty comment or tag set is left out altogether; on loading, the constructor puts the
    // empty one back.
    if (!comment_->content().isEmpty())
        encoder->addAttributeStringValue(kStoryPointComment,
                                         encoder->getPooledObjectReferenceForType(comment_.get(), VXMetadataComment::pooledObjectTag()));
    if (tags_->tags() && tags_->tags()->count() > 0)
        encoder->addAttributeStringValue(kStoryPointTags,
                                         encoder->getPooledObjectReferenceForType(tags_.get(), VXTagSet::pooledObjectTag()));
    encodeKeys(storyCharacters_.get(), kStoryPointCharacters, kStoryPointCharacter, encoder);
    encodeKeys(storyLocations_.get(), kStoryPointLocations, kStoryPointLocation, encoder);
}

pf::Ref<pf::Object> VXStoryPoint::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    auto attribute = [attributes](const QString& name) {
        return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
    };
    Values values;
    values.name = attribute(kStoryPointName);
    values.time = attribute(kStoryPointTime).toDouble();
    // Negative numbers are raised to 0 before the cast; -1 would otherwise wrap round to
    // 18446744073709551615.
    values.importance = uint64_t(std::max<int64_t>(0, VXLeadingIntegerValue(attribute(kStoryPointImportance))));
    values.storyCharacters = identificationsOfHelpers(decoder->decodeObjectForKey(kStoryPointCharacters));
    values.storyLocations = identificationsOfHelpers(decoder->decodeObjectForKey(kStoryPointLocations));
    // The pool is asked only when the attribute is present. A pooled object of another type leaves
    // the value null, which the constructor turns into an empty comment; tags work the same way.
    if (attributes && attributes->objectForKey(kStoryPointComment))
        values.comment = pf::as<VXMetadataComment>(decoder->decodePooledObjectForReference(attribute(kStoryPointComment)));
    if (attributes && attributes->objectForKey(kStoryPointTags))
        values.tags = pf::as<VXTagSet>(decoder->decodePooledObjectForReference(attribute(kStoryPointTags)));
    return initWithValuesRuntimeIdentification(std::move(values), 0);
}

const VXXMLClass* VXStoryPoint::xmlClass()
{
    static const VXXMLClass c{"VXStoryPoint", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXStoryPoint::xmlBuilder()
{
    // The keys given here must be those initWithVXXMLCoderAttributes asks the decoder for, and the
    // element tags those encodeKeys writes.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(),
        {{kStoryPointCharacters,
          VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXIdentificationEncodingHelper::xmlBuilder(),
                                                                   kStoryPointCharacter)},
         {kStoryPointLocations,
          VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXIdentificationEncodingHelper::xmlBuilder(),
                                                                   kStoryPointLocation)}});
}

// ---- identification carrier ----

void VXIdentificationEncodingHelper::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(kIdentificationAttribute, identification_);
}

pf::Ref<pf::Object> VXIdentificationEncodingHelper::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder,
                                                                                 pf::Dictionary* attributes)
{
    // The element's text is used when the attribute is missing or empty: no attribute and the text
    // "k7" give the key "k7". A null string from both places becomes a non-null empty one.
    QString identification = attributes ? pf::stringValue(attributes->objectForKey(kIdentificationAttribute)) : QString();
    if (identification.isEmpty())
        identification = decoder->contentsString();
    return initWithIdentification(identification.isNull() ? QStringLiteral("") : identification);
}

const VXXMLClass* VXIdentificationEncodingHelper::xmlClass()
{
    static const VXXMLClass c{"VXIdentificationEncodingHelper", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIdentificationEncodingHelper::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}
