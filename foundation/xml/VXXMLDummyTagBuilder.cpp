/*
 * Builders that ignore attributes and answer a constant, so the element's presence is itself the
 * value.
 */
#include "foundation/xml/VXXMLDummyTagBuilder.h"

#include "pf/Null.h"
#include "pf/Number.h"

pf::Ref<VXXMLDummyTagBuilder> VXXMLDummyTagBuilder::builder()
{
    // One instance can be shared because these methods keep no state between elements.
    static const pf::Ref<VXXMLDummyTagBuilder> shared = pf::make<VXXMLDummyTagBuilder>();
    return shared;
}

void VXXMLDummyTagBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*) { parser->setDelegate(this); }

pf::Ref<pf::Object> VXXMLDummyTagBuilder::makeObject(pf::Object*) { return pf::Number::yes(); }

void VXXMLNullBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*) { parser->setDelegate(this); }

// A null object, not none, which would make VXXMLDictionaryBuilder stop the read.
pf::Ref<pf::Object> VXXMLNullBuilder::makeObject(pf::Object*) { return pf::Null::null(); }
