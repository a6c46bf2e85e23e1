/*
 * Collects the objects read from children of one tag, once into an array and once into a set, by
 * the same steps. The start callback attaches the element builder, the end callback adds the
 * object it gives, and makeObject hands the collection over. The collection is made with the first
 * member.
 */
#include "VXXMLNSArrayBuilder.h"

VXXMLNSArrayBuilder::VXXMLNSArrayBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder, const QString& elementTag)
    : elementBuilder_(elementBuilder), elementTag_(elementTag)
{
}

void VXXMLNSArrayBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // Drops members left by a read that stopped before makeObject.
    theArray_ = nullptr;
    parser->setDelegate(this);
}

bool VXXMLNSArrayBuilder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    // Without an element builder every child is passed over and the result is empty.
    if (name == elementTag_ && elementBuilder_)
        elementBuilder_->attachToParserAttributes(parser, attributes);
    return true;
}

bool VXXMLNSArrayBuilder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    // The same test as at the start, so an object is asked only of a builder that was attached.
    if (name != elementTag_ || !elementBuilder_)
        return true;
    pf::Ref<pf::Object> member = elementBuilder_->makeObject(parser->context());
    if (!member)
        return false;   // an array cannot hold nothing: the read stops
    if (!theArray_)
        theArray_ = pf::MutableArray::create();
    theArray_->addObject(member);
    return true;
}

pf::Ref<pf::Object> VXXMLNSArrayBuilder::makeObject(pf::Object*)
{
    // The field is emptied here, so a later read cannot add to an array already given out.
    pf::Ref<pf::MutableArray> array = std::exchange(theArray_, nullptr);
    return array ? array : pf::MutableArray::create();
}

VXXMLNSSetBuilder::VXXMLNSSetBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder, const QString& elementTag)
    : elementBuilder_(elementBuilder), elementTag_(elementTag)
{
}

void VXXMLNSSetBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    theSet_ = nullptr;
    parser->setDelegate(this);
}

bool VXXMLNSSetBuilder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    if (name == elementTag_ && elementBuilder_)
        elementBuilder_->attachToParserAttributes(parser, attributes);
    return true;
}

bool VXXMLNSSetBuilder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (name != elementTag_ || !elementBuilder_)
        return true;
    pf::Ref<pf::Object> member = elementBuilder_->makeObject(parser->context());
    // As with the array, a member that reads as none ends the read.
    if (!member)
        return false;
    if (!theSet_)
        theSet_ = pf::MutableSet::create();
    theSet_->addObject(member);
    return true;
}

pf::Ref<pf::Object> VXXMLNSSetBuilder::makeObject(pf::Object*)
{
    pf::Ref<pf::MutableSet> set = std::exchange(theSet_, nullptr);
    // An element without matching children gives an empty set, not null.
    return set ? set : pf::MutableSet::create();
}
