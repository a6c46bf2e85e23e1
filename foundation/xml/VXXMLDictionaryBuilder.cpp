/*
 * Acts as the parser's delegate while an element's children are read. A child's start tag passes
 * control to the builder found for its name; its end tag looks the builder up again and stores the
 * object it makes. The dictionary exists only from the first stored child until makeObject gives
 * it away.
 */
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/String.h"

VXXMLDictionaryBuilder::VXXMLDictionaryBuilder(const VXXMLBuilderMap& elementBuilders, const pf::Dictionary* tagMappings,
                                               const pf::Ref<VXXMLObjectBuilding>& singleElementBuilder)
    : tagMappings_(tagMappings ? pf::dynamicCast<pf::Dictionary>(tagMappings->copy()) : nullptr),
      elementBuilders_(elementBuilders),
      singleElementBuilder_(singleElementBuilder)
{
}

VXXMLObjectBuilding* VXXMLDictionaryBuilder::builderFor(const QString& name)
{
    if (singleElementBuilder_)
        return childReader(singleElementBuilder_.get());
    const auto found = elementBuilders_.constFind(name);
    return found == elementBuilders_.constEnd() ? nullptr : childReader(found.value().get());
}

void VXXMLDictionaryBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // Drops what an earlier read left behind if it stopped before makeObject.
    dictionary_ = nullptr;
    parser->setDelegate(this);
}

bool VXXMLDictionaryBuilder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    if (VXXMLObjectBuilding* builder = builderFor(name))
        builder->attachToParserAttributes(parser, attributes);
    // Without a builder the delegate stays as it is, so with one for "b" alone, the b inside an a
    // is still collected here.
    return true;
}

bool VXXMLDictionaryBuilder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXXMLObjectBuilding* builder = builderFor(name);
    if (!builder)
        return true;
    pf::Object* mapped = tagMappings_ ? tagMappings_->objectForKey(name) : nullptr;
    // The mapping changes only the key: with "a" mapped to "x", the builder is still found under
    // "a".
    const QString key = mapped ? pf::stringValue(mapped) : name;
    pf::Ref<pf::Object> value = builder->makeObject(parser->context());
    if (!value)
        return false;
    if (!dictionary_)
        dictionary_ = pf::MutableDictionary::create();
    dictionary_->setObjectForKey(value, key);
    return true;
}

pf::Ref<pf::Object> VXXMLDictionaryBuilder::makeObject(pf::Object*)
{
    // Emptying the member keeps a later read from adding to a dictionary already handed out.
    pf::Ref<pf::MutableDictionary> dictionary = std::exchange(dictionary_, nullptr);
    return dictionary ? dictionary : pf::MutableDictionary::create();
}
