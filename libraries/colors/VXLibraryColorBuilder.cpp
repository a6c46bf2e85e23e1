/*
 * Keeps the attributes handed over by attachToParserAttributes until makeObject turns them into a
 * colour.
 */
#include "libraries/colors/VXLibraryColorBuilder.h"

#include "attributes/colors/VXColor.h"

void VXLibraryColorBuilder::attachToParserAttributes(VXXMLParser*, pf::Dictionary* attributes)
{
    attributes_ = pf::Ref<pf::Dictionary>(attributes);
}

pf::Ref<pf::Object> VXLibraryColorBuilder::makeObject(pf::Object*)
{
    // Moved out of the member, so an element's attributes are used once and cannot leak into the
    // next.
    pf::Ref<pf::Dictionary> attributes = std::exchange(attributes_, nullptr);
    if (!attributes || (!attributes->objectForKey(QStringLiteral("model-type")) && !attributes->objectForKey(QStringLiteral("type"))))
        return nullptr;
    return VXColor::initWithDictionaryRepresentation(attributes.get());
}
