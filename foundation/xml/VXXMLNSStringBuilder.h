#pragma once
// Builders that read an element's text: as a string, or as a pooled or
// binary reference that the archive context resolves. Nested elements are
// transparent: their text joins the element's text.

#include "foundation/xml/VXXMLObjectBuilding.h"

class VXXMLNSStringBuilder : public VXXMLObjectBuilding {
public:
    // The shared instance of the calling thread (it keeps one element's text).
    static pf::Ref<VXXMLNSStringBuilder> builder();

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The text, an empty string when there was none.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    const char* className() const override { return "VXXMLNSStringBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLNSStringBuilder>(); }

protected:
    // The collected text, forgotten.
    QString takeString();

private:
    QString string_;
};

class VXXMLPooledObjectReferenceBuilder : public VXXMLNSStringBuilder {
public:
    static pf::Ref<VXXMLPooledObjectReferenceBuilder> builder();   // shared per thread
    static pf::Ref<VXXMLPooledObjectReferenceBuilder> create() { return pf::make<VXXMLPooledObjectReferenceBuilder>(); }
    // The pooled object of the text's reference.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    const char* className() const override { return "VXXMLPooledObjectReferenceBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLPooledObjectReferenceBuilder>(); }
};

class VXXMLBinaryObjectReferenceBuilder : public VXXMLNSStringBuilder {
public:
    static pf::Ref<VXXMLBinaryObjectReferenceBuilder> builder() { return pf::make<VXXMLBinaryObjectReferenceBuilder>(); }
    // The binary descriptor {"object": data, "extension": text} of the reference.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    const char* className() const override { return "VXXMLBinaryObjectReferenceBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLBinaryObjectReferenceBuilder>(); }
};
