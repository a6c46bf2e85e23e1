#pragma once
// Builders that read only an element's attributes: the attribute map itself,
// and the number of a scalar element's "value" attribute.

#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

class VXXMLTagAttributesRetainer : public VXXMLObjectBuilding {
public:
    static pf::Ref<VXXMLTagAttributesRetainer> builder() { return pf::make<VXXMLTagAttributesRetainer>(); }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The attributes, or a new empty map when the element had none.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXXMLTagAttributesRetainer"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLTagAttributesRetainer>(); }

protected:
    pf::Ref<pf::Dictionary> dictionary_;   // none when the element had no attributes
};

// Reads the "value" attribute: "yes" and "no" in any case as booleans, a
// text with '.' as a single-precision float, anything else as a 32-bit
// integer (its leading digits). Numbers of one digit, yes and no are shared.
class VXXMLNSNumberBuilder : public VXXMLTagAttributesRetainer {
public:
    static pf::Ref<VXXMLNSNumberBuilder> builder();   // shared per thread
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    const char* className() const override { return "VXXMLNSNumberBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLNSNumberBuilder>(); }
};

// Reads a size from the attributes "width" and "height", and writes a boxed
// size the same way where a dictionary holds one (as an encoder helper).
class VXXMLCGSizeBuilderAndEncoder : public VXXMLTagAttributesRetainer, public VXXMLEncoderHelper {
public:
    static pf::Ref<VXXMLCGSizeBuilderAndEncoder> builder() { return pf::make<VXXMLCGSizeBuilderAndEncoder>(); }
    // A boxed size.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    void encodeObjectWithTagToEncoder(const pf::Object* object, const QString& tag, VXXMLEncoder* encoder) override;
    const char* className() const override { return "VXXMLCGSizeBuilderAndEncoder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLCGSizeBuilderAndEncoder>(); }
};
