/*
 * Routes the children of a pair element to their own builders and joins the two results at the
 * end. The start of a child attaches its builder, the end asks that builder for the object.
 */
#include "foundation/xml/VXXMLKVPairBuilder.h"

#include "foundation/containers/VXKVPair.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"

VXXMLObjectBuilding* VXXMLKVPairBuilder::builderFor(const QString& name)
{
    if (name == VXXMLKey)
        return childReader(keyBuilder_.get());
    if (name == VXXMLValue)
        return childReader(valueBuilder_.get());
    // Any other name has no builder; start and end then answer true, so it does not stop the read.
    return nullptr;
}

void VXXMLKVPairBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    key_ = nullptr;
    value_ = nullptr;
    parser->setDelegate(this);
}

bool VXXMLKVPairBuilder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    if (VXXMLObjectBuilding* builder = builderFor(name))
        builder->attachToParserAttributes(parser, attributes);
    return true;
}

bool VXXMLKVPairBuilder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXXMLObjectBuilding* builder = builderFor(name);
    if (!builder)
        return true;
    // A repeated child replaces the earlier object, even when it reads as none.
    pf::Ref<pf::Object> object = builder->makeObject(parser->context());
    (name == VXXMLKey ? key_ : value_) = object;
    return true;
}

pf::Ref<pf::Object> VXXMLKVPairBuilder::makeObject(pf::Object*)
{
    // Both fields are emptied as they are handed over.
    return VXKVPair::pairWithKeyValue(std::exchange(key_, nullptr), std::exchange(value_, nullptr));
}
