#pragma once
// Reads an element's text as pairs of hexadecimal digits, one byte each.

#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QByteArray>

#include <optional>

class VXXMLNSDataBuilder : public VXXMLObjectBuilding {
public:
    static pf::Ref<VXXMLNSDataBuilder> create() { return pf::make<VXXMLNSDataBuilder>(); }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The bytes as data, or none when no text came.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    // A piece of an odd number of characters stops the read.
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    const char* className() const override { return "VXXMLNSDataBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLNSDataBuilder>(); }

private:
    std::optional<QByteArray> data_;
};
