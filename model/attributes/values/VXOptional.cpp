/*
 * Wraps an object that may be null, and passes equality, deep comparison and related styles on to
 * it. An empty wrapper is written without an "object" child.
 */
#include "VXOptional.h"

#include "pf/Format.h"

bool VXOptional::isEqual(const pf::Object* other) const
{
    auto optional = dynamic_cast<const VXOptional*>(other);
    return optional && pf::isEqual(object_.get(), optional->object_.get());
}

bool VXOptional::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    auto optional = dynamic_cast<const VXOptional*>(other);
    return optional && VXObjectsOrNilsDeeplyEqual(object_.get(), optional->object_.get(), ignoreStyleIDs);
}

void VXOptional::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The cast gives null both for an empty wrapper and for an object that collects no styles, so
    // neither adds anything.
    if (auto referring = dynamic_cast<const VXRelatedStylesCollecting*>(object_.get()))
        referring->addRelatedStylesToStyleSet(styleSet);
}

pf::Ref<pf::Object> VXOptional::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Whatever the decoder holds under "object" is wrapped as it is, whatever its class.
    return initWithObject(pf::Ref<pf::Object>(decoder->decodeObjectForKey(QStringLiteral("object"))));
}

void VXOptional::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (object_)
        encoder->encodeObjectWithTag(object_.get(), QStringLiteral("object"));
}

QString VXOptional::description() const
{
    return pf::stringWithFormat("%@ %@", pf::Object::description(), object_);
}
