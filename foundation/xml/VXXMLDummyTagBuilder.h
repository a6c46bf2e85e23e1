#pragma once
// Two builders that swallow an element and everything in it. The dummy tag
// builder answers yes (the element was there); the null builder answers the
// null object, which the unarchiver does not store, so a pooled element of a
// type nobody reads is skipped.

#include "foundation/xml/VXXMLObjectBuilding.h"

class VXXMLDummyTagBuilder : public VXXMLObjectBuilding {
public:
    // One shared instance (it keeps no state).
    static pf::Ref<VXXMLDummyTagBuilder> builder();

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLDummyTagBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLDummyTagBuilder>(); }
};

class VXXMLNullBuilder : public VXXMLObjectBuilding {
public:
    static pf::Ref<VXXMLNullBuilder> builder() { return pf::make<VXXMLNullBuilder>(); }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLNullBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLNullBuilder>(); }
};
