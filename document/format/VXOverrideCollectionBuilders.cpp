/*
 * Makes the three override readers from the attribute tables, each in a function-local static that
 * the first call builds and later calls share.
 */
#include "VXOverrideCollectionBuilders.h"

#include "VXAttributeNameTables.h"
#include "VXAttributeValueBuilders.h"
#include "VXXMLDictionaryBuilder.h"

pf::Ref<VXXMLObjectBuilding> VXCharacterOverridesXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        character_attributeXMLBuilders(), character_xmlToInternalMapping());
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXParagraphOverridesXMLBuilder()
{
    // No tag mapping is passed here, unlike for characters and lists, so only the element builders
    // decide the keys.
    static const pf::Ref<VXXMLObjectBuilding> builder =
        VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders());
    return builder;
}

pf::Ref<VXXMLObjectBuilding> VXListOverridesXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        list_attributeXMLBuilders(), list_xmlToInternalMapping());
    return builder;
}
