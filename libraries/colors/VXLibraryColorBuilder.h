#pragma once
// Reads a colour element of a library file strictly: only an element that
// names its colour model (or the older colour type) is a colour. Any other
// element reads as none, which stops the read, so a file of strings or of
// bare elements is refused rather than read as grey colours.

#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Dictionary.h"

class VXLibraryColorBuilder : public VXXMLObjectBuilding {
public:
    static pf::Ref<VXLibraryColorBuilder> builder() { return pf::make<VXLibraryColorBuilder>(); }

    void attachToParserAttributes(VXXMLParser*, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXLibraryColorBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return builder(); }

private:
    pf::Ref<pf::Dictionary> attributes_;
};
