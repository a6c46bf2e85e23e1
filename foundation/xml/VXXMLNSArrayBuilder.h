#pragma once
// Builders that collect the objects of an element's children of one name
// into an array or a set. A member that reads as none stops the read.

#include "VXXMLArchiveVocabulary.h"
#include "VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Set.h"

class VXXMLNSArrayBuilder : public VXXMLObjectBuilding {
public:
    VXXMLNSArrayBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder, const QString& elementTag);
    static pf::Ref<VXXMLNSArrayBuilder> initWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                         const QString& elementTag)
    {
        return pf::make<VXXMLNSArrayBuilder>(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSArrayBuilder> builderWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                            const QString& elementTag)
    {
        return initWithElementBuilderElementTag(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSArrayBuilder> builderWithElementBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder)
    {
        return initWithElementBuilderElementTag(elementBuilder, VXGenericArrayAlementTag);
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The collected array (mutable), or a new empty one.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLNSArrayBuilder"; }

private:
    pf::Ref<VXXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
    pf::Ref<pf::MutableArray> theArray_;
};

class VXXMLNSSetBuilder : public VXXMLObjectBuilding {
public:
    VXXMLNSSetBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder, const QString& elementTag);
    static pf::Ref<VXXMLNSSetBuilder> initWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                       const QString& elementTag)
    {
        return pf::make<VXXMLNSSetBuilder>(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSSetBuilder> builderWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                          const QString& elementTag)
    {
        return initWithElementBuilderElementTag(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSSetBuilder> builderWithElementBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder)
    {
        return initWithElementBuilderElementTag(elementBuilder, VXGenericArrayAlementTag);
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The collected set (mutable), or a new empty one.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLNSSetBuilder"; }

private:
    pf::Ref<VXXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
    pf::Ref<pf::MutableSet> theSet_;
};
