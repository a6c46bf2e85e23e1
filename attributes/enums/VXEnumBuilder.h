#pragma once
// Reads an enumerated value's element: the attribute "value" names the
// instance, resolved at once; anything nested in the element is ignored.

#include "attributes/enums/VXEnum.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

class VXEnumBuilder : public VXXMLObjectBuilding {
public:
    explicit VXEnumBuilder(const VXEnumClass* theClass) : theClass_(theClass) {}
    static pf::Ref<VXEnumBuilder> initWithClass(const VXEnumClass* theClass) { return pf::make<VXEnumBuilder>(theClass); }

    // An unknown or missing name resolves to the class's first value.
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCDATA(VXXMLParser*, const QByteArray&) override { return true; }
    bool parserFoundComment(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString&, const QString&) override
    {
        return true;
    }
    const char* className() const override { return "VXEnumBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXEnumBuilder>(theClass_); }

private:
    const VXEnumClass* theClass_;
    VXEnum* result_ = nullptr;   // a shared instance, not owned
};
