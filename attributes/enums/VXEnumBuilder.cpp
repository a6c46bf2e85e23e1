/*
 * Resolves an enumerated value from its element's attributes: attaching looks up the name and
 * stores the shared instance, which makeObject then hands out, so until attaching has run
 * makeObject yields a null reference.
 */
#include "attributes/enums/VXEnumBuilder.h"

#include "foundation/xml/VXXMLArchiveVocabulary.h"

#include "pf/String.h"

void VXEnumBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    const pf::Object* name = attributes ? attributes->objectForKey(VXXMLValue) : nullptr;
    // A missing attribute becomes a null string, which the class lookup answers with its default
    // instance.
    result_ = theClass_->instanceWithXMLValue(name ? pf::stringValue(name) : QString());
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXEnumBuilder::makeObject(pf::Object*)
{
    return pf::Ref<pf::Object>(result_);
}

pf::Ref<VXXMLObjectBuilding> VXEnumClassBuilder(const VXEnumClass* theClass)
{
    return VXEnumBuilder::initWithClass(theClass);
}
