#pragma once
// Collects the objects of an element's children into a dictionary keyed by
// element name (or by the name's entry in the tag mappings). Each child is
// read by the single element builder when there is one, else by the builder
// registered for its name; children without a builder are transparent. A
// child that reads as none stops the read.

#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Dictionary.h"

class VXXMLDictionaryBuilder : public VXXMLObjectBuilding {
public:
    VXXMLDictionaryBuilder(const VXXMLBuilderMap& elementBuilders, const pf::Dictionary* tagMappings,
                           const pf::Ref<VXXMLObjectBuilding>& singleElementBuilder);
    static pf::Ref<VXXMLDictionaryBuilder> initWithElementBuildersTagMappingsSingleElementBuilder(
        const VXXMLBuilderMap& elementBuilders, const pf::Dictionary* tagMappings,
        const pf::Ref<VXXMLObjectBuilding>& singleElementBuilder)
    {
        return pf::make<VXXMLDictionaryBuilder>(elementBuilders, tagMappings, singleElementBuilder);
    }
    static pf::Ref<VXXMLDictionaryBuilder> builderWithElementBuilders(const VXXMLBuilderMap& elementBuilders)
    {
        return initWithElementBuildersTagMappingsSingleElementBuilder(elementBuilders, nullptr, nullptr);
    }
    static pf::Ref<VXXMLDictionaryBuilder> builderWithElementBuildersTagMappings(const VXXMLBuilderMap& elementBuilders,
                                                                                const pf::Dictionary* tagMappings)
    {
        return initWithElementBuildersTagMappingsSingleElementBuilder(elementBuilders, tagMappings, nullptr);
    }
    static pf::Ref<VXXMLDictionaryBuilder> builderWithSingleBuilder(const pf::Ref<VXXMLObjectBuilding>& builder)
    {
        return initWithElementBuildersTagMappingsSingleElementBuilder({}, nullptr, builder);
    }

    // A copy is made as this builder was and has read nothing.
    VXXMLDictionaryBuilder(const VXXMLDictionaryBuilder& other)
        : VXXMLObjectBuilding(other),
          tagMappings_(other.tagMappings_),
          elementBuilders_(other.elementBuilders_),
          singleElementBuilder_(other.singleElementBuilder_)
    {
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The collected dictionary (mutable), or a new empty one.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLDictionaryBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLDictionaryBuilder>(*this); }

private:
    VXXMLObjectBuilding* builderFor(const QString& name);

    pf::Ref<pf::MutableDictionary> dictionary_;
    pf::Ref<pf::Dictionary> tagMappings_;
    VXXMLBuilderMap elementBuilders_;
    pf::Ref<VXXMLObjectBuilding> singleElementBuilder_;
};
